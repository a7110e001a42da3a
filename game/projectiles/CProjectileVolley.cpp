// Volleys and chains: construction (see the header for what is not built yet).
#include "CProjectileVolley.h"

#include "CGameObjectArray.h"

namespace {

constexpr const char* MISSILE_SPRITE = "SPMAGMIS";

// What every volley and chain sets after the BAM construction.
void InitLauncher(CProjectileBAM& p)
{
    p.m_pAnimation->SetSequence(0);
    p.m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    p.m_travelEffect.Empty();
    p.m_travelEffectId = CGameObjectArray::INVALID_INDEX;
}

// The look of the missiles and the strikes: no light tint or height shift, a glow of radii 10
// and 7 at grey level 128, no shadow, one direction, no fire sound.
void InitMissileLook(CProjectileBAM& p)
{
    p.m_bTintByLight = FALSE;
    p.m_bLightShift = FALSE;
    p.m_bLightSpot = TRUE;
    p.m_nLightSpotWidth = 10;
    p.m_nLightSpotHeight = 7;
    p.m_wLightSpotBrightness = 128;
    p.m_bShadow = FALSE;
    p.m_nDirections = 1;
    p.m_fireSound = CResRef();
}

} // namespace

CProjectileVolley::CProjectileVolley(const CResRef& sprite, SHORT nCount, WORD nTypeIndex, INT nColourMode)
    : CProjectileBAM(sprite)
    , m_nCount(nCount)
    , m_nTypeIndex(nTypeIndex)
{
    InitLauncher(*this);
    m_dwRenderFlags |= RENDER_BRIGHTEST;
    if (nColourMode == 1) {
        SetColorRange(0, 33);
    }
}

CProjectileVolley::~CProjectileVolley() = default;

CProjectileMagicMissiles::CProjectileMagicMissiles(SHORT nCount, INT nColourMode)
    : CProjectileVolley(CResRef(MISSILE_SPRITE), nCount, MISSILE_TYPE_INDEX, nColourMode)
{
    InitMissileLook(*this);
}

CProjectileMagicMissiles::~CProjectileMagicMissiles() = default;

CProjectileChain::CProjectileChain(const CResRef& sprite, SHORT nCount, SHORT nInterval, LONG nChainSwitch,
    WORD nTypeIndex, const CAIObjectType& targetType)
    : CProjectileBAM(sprite)
    , m_nRemaining(nCount)
    , m_nInterval(nInterval)
    , m_nChainSwitch(nChainSwitch)
    , m_nTypeIndex(nTypeIndex)
    , m_targetType(targetType)
    , m_nSearchValue(0)
{
    InitLauncher(*this);
    m_bArrivalFlag16 = FALSE;
}

CProjectileChain::~CProjectileChain() = default;

CProjectileChainStrike::CProjectileChainStrike(SHORT nCount)
    : CProjectileChain(CResRef(MISSILE_SPRITE), nCount, STRIKE_INTERVAL, 1, STRIKE_TYPE_INDEX, CAIObjectType())
{
    InitMissileLook(*this);
    m_targetType.m_ea = 31;
    m_nSearchValue = 1;
}

CProjectileChainStrike::~CProjectileChainStrike() = default;
