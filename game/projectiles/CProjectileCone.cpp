// The cone projectiles' construction (see the header for what is not built yet).
#include "CProjectileCone.h"

#include "CGameObjectArray.h"

namespace {

constexpr const char* SPRAY_SPRITE = "COLRSPRY";
constexpr const char* FLAME_SPRITE = "SPBRNHND";

// What every cone sets after the BAM construction: sequence 0, no light tint, no height shift, no
// glow, no shadow, five directions, no attached object or travelling effect, the lifetime and
// the extensions.
void InitCone(CProjectileBAM& p, SHORT* pnLifetime, SHORT nLifetime, LONG nSide, LONG nLength)
{
    p.m_pAnimation->SetSequence(0);
    p.m_bTintByLight = FALSE;
    p.m_bLightShift = FALSE;
    p.m_bLightSpot = FALSE;
    p.m_bShadow = FALSE;
    p.m_nDirections = 5;
    p.m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    p.m_travelEffect.Empty();
    p.m_travelEffectId = CGameObjectArray::INVALID_INDEX;
    p.m_ptSpecial = CPoint(nSide, nLength);
    *pnLifetime = nLifetime;
}

// The glow values the spray and the burning hands keep (the glow itself stays off).
void SetGlowValues(CProjectileBAM& p)
{
    p.m_nLightSpotWidth = 20;
    p.m_nLightSpotHeight = 15;
    p.m_wLightSpotBrightness = 128;
}

} // namespace

CProjectileColorSpray::CProjectileColorSpray()
    : CProjectileBAM(CResRef(SPRAY_SPRITE))
    , m_nLifetime(0)
{
    InitCone(*this, &m_nLifetime, 55, 45, 70);
    SetGlowValues(*this);
}

CProjectileColorSpray::~CProjectileColorSpray() = default;

CProjectileBurningHands::CProjectileBurningHands()
    : CProjectileBAM(CResRef(FLAME_SPRITE))
    , m_nLifetime(0)
{
    InitCone(*this, &m_nLifetime, 30, 23, 50);
    SetGlowValues(*this);
    SetColorRange(0, 67);
}

CProjectileBurningHands::~CProjectileBurningHands() = default;

CProjectileFlameCone::CProjectileFlameCone()
    : CProjectileBAM(CResRef(FLAME_SPRITE))
    , m_nLifetime(0)
{
    InitCone(*this, &m_nLifetime, 55, 23, 50);
    SetColorRange(0, 71);
}

CProjectileFlameCone::~CProjectileFlameCone() = default;
