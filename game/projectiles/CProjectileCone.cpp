// The cone projectiles: the colour spray, the burning hands, the flame cone and its flame pieces.
#include "CProjectileCone.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectileFamily.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::DenyRetry;
using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Undeny;
using ProjectileAccess::Unshare;

constexpr const char* SPRAY_SPRITE = "COLRSPRY";
constexpr const char* FLAME_SPRITE = "SPBRNHND";

// The lattice's step: 14 pixels sideways, 32 forward. 32 is also the length of one step of n.
constexpr LONGLONG LATTICE_SIDE = 14;
constexpr LONGLONG LATTICE_FORWARD = 32;

// Thousandths of cos(d * 22.5 degrees); the sine of d is COS_1000[(d + 12) % 16].
constexpr LONGLONG COS_1000[16]
    = { 1000, 924, 707, 383, 0, -383, -707, -924, -1000, -924, -707, -383, 0, 383, 707, 924 };

// One step to the left or right of direction d with a sideways and b forward, in thousandths of
// a pixel.
struct SStep {
    LONGLONG x;
    LONGLONG y;
};

SStep Step(WORD d, LONGLONG a, LONGLONG b, BOOL bLeft)
{
    // Forward is (-sin, cos), so direction 0 points down the screen and direction 4 to the left.
    // With a = 14 and b = 32, direction 0 gives (-14000, 32000) for the left step and (14000,
    // 32000) for the right. The mask keeps d + 12 inside the table.
    const LONGLONG c = COS_1000[d & 15];
    const LONGLONG s = COS_1000[(d + 12) & 15];
    if (bLeft) {
        return { -c * a - s * b, -s * a + c * b };
    }
    return { c * a - s * b, s * a + c * b };
}

// n steps, each component divided by 1000 toward zero.
CPoint Steps(const SStep& step, LONGLONG n)
{
    // Multiplying before dividing keeps the fractions. The right step of direction 1 has x = 924 *
    // 14 - 383 * 32 = 680, so three steps give 2040 / 1000 = 2, where three separately truncated
    // steps would give 0.
    return CPoint(static_cast<LONG>(step.x * n / 1000), static_cast<LONG>(step.y * n / 1000));
}

// The distance between the points without the 4/3 vertical scale, truncated.
LONGLONG PlainDistance(const CPoint& a, const CPoint& b)
{
    // Widened before subtracting, so neither the difference nor the squares overflow 32 bits.
    const LONGLONG dx = static_cast<LONGLONG>(b.x) - a.x;
    const LONGLONG dy = static_cast<LONGLONG>(b.y) - a.y;
    return ProjectileAccess::ISqrt(dx * dx + dy * dy);
}

// Appends the ids inside the cone's triangle: apex p0, n steps toward d, the extensions (w, h).
void CollectTriangle(CGameArea& area, const CPoint& p0, WORD n, WORD d, const CPoint& extension,
    const BYTE* terrainTable, CPtrList& ids)
{
    // Each far corner lies n times the lattice step plus n times the extension from the apex. For
    // direction 0, n = 3 and extension (45, 70) that is 3 * (14 + 45) = 177 to each side and 3 *
    // (32 + 70) = 306 forward, well past the 96 pixels that the three lattice steps cover. With n
    // = 0 all three corners fall on the apex.
    const CPoint left1 = Steps(Step(d, LATTICE_SIDE, LATTICE_FORWARD, TRUE), n);
    const CPoint left2 = Steps(Step(d, extension.x, extension.y, TRUE), n);
    const CPoint right1 = Steps(Step(d, LATTICE_SIDE, LATTICE_FORWARD, FALSE), n);
    const CPoint right2 = Steps(Step(d, extension.x, extension.y, FALSE), n);
    const POINT corners[3] = {
        { p0.x, p0.y },
        { p0.x + left1.x + left2.x, p0.y + left1.y + left2.y },
        { p0.x + right1.x + right2.x, p0.y + right1.y + right2.y },
    };
    RECT bounds = { corners[0].x, corners[0].y, corners[0].x, corners[0].y };
    for (const POINT& pt : corners) {
        bounds.left = pt.x < bounds.left ? pt.x : bounds.left;
        bounds.top = pt.y < bounds.top ? pt.y : bounds.top;
        bounds.right = pt.x > bounds.right ? pt.x : bounds.right;
        bounds.bottom = pt.y > bounds.bottom ? pt.y : bounds.bottom;
    }
    area.GetAllInPolygon(bounds, corners, 3, terrainTable, ids);
}

LONG IdAt(POSITION& pos, CPtrList& ids)
{
    // The list holds the ids themselves cast to pointers, so its entries must not be dereferenced.
    // The call also moves pos on, so use it once per pass.
    return static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
}

// What every cone and piece sets after the BAM construction: sequence 0, no light tint, no
// height shift, no glow, no shadow, five directions and the lifetime.
void InitConeLook(CProjectileBAM& p, SHORT* pnLifetime, SHORT nLifetime)
{
    p.m_pAnimation->SetSequence(0);
    p.m_bTintByLight = FALSE;
    p.m_bLightShift = FALSE;
    p.m_bLightSpot = FALSE;
    p.m_bShadow = FALSE;
    p.m_nDirections = 5;
    *pnLifetime = nLifetime;
}

// The cones add: no attached object or travelling effect, and the extensions.
void InitCone(CProjectileBAM& p, SHORT* pnLifetime, SHORT nLifetime, LONG nSide, LONG nLength)
{
    InitConeLook(p, pnLifetime, nLifetime);
    p.m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    p.m_travelEffect.Empty();
    p.m_travelEffectId = CGameObjectArray::INVALID_INDEX;
    // The extra sideways and forward distance per step, which CollectTriangle adds to the lattice
    // step.
    p.m_ptSpecial = CPoint(nSide, nLength);
}

// The glow values the spray and the burning hands keep (the glow itself stays off).
void SetGlowValues(CProjectileBAM& p)
{
    p.m_nLightSpotWidth = 20;
    p.m_nLightSpotHeight = 15;
    p.m_wLightSpotBrightness = 128;
}

// One update's count down and frame; TRUE when the lifetime ran out and the object is gone.
BOOL CountDown(CProjectileBAM& p, SHORT* pnLifetime)
{
    (*pnLifetime)--;
    p.m_pAnimation->FrameAdvance();
    // The count drops before the test: a lifetime of 3 lasts two updates and the third removes the
    // object. On TRUE the caller must return without touching the projectile again.
    if (*pnLifetime < 1) {
        p.RemoveAndDelete();
        return TRUE;
    }
    return FALSE;
}

// Turns the projectile and its caster toward the target (reached under shared access).
void FollowTarget(CProjectileBAM& p, CGameObject& target)
{
    p.m_ptTarget = target.GetPos();
    p.m_nDirection = p.GetDirection(p.m_ptTarget.x, p.m_ptTarget.y);
    // The caller's share on the target ends here, so the caller must neither release it again nor
    // use the target afterwards. It is dropped before exclusive access to the source is requested,
    // and the two may be the same object.
    Unshare(p.m_targetId);
    CGameObject* pSource = nullptr;
    // If the caster cannot be reached the projectile itself has still been turned; only the
    // caster's turn is left out.
    if (DenyRetry(p.m_sourceId, &pSource) == CGameObjectArray::SUCCESS) {
        if (pSource->GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite*>(pSource)->SetDirection(p.m_nDirection);
        }
        Undeny(p.m_sourceId);
    }
    p.m_sound.SetPosition3D(p.m_pos.x, p.m_pos.y, p.m_posZ);
}

} // namespace

// ---- CProjectileColorSpray ------------------------------------------------------------------------

CProjectileColorSpray::CProjectileColorSpray()
    : CProjectileBAM(CResRef(SPRAY_SPRITE))
    , m_nLifetime(0)
{
    // The helper sees only the base class, so the lifetime is set through a pointer to this
    // class's own counter. The extensions 45 and 70 make a wider and longer triangle than the 23
    // and 50 of the flame cone.
    InitCone(*this, &m_nLifetime, LIFETIME, 45, 70);
    SetGlowValues(*this);
}

CProjectileColorSpray::~CProjectileColorSpray() = default;

void CProjectileColorSpray::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD /*extra2*/)
{
    if (!Launch(pArea, sourceId, targetId, targetX, targetY)) {
        return;
    }
    // Whole steps only: a target 100 pixels away gives n = 3, and one nearer than 32 gives 0.
    const WORD n = static_cast<WORD>(PlainDistance(m_pos, m_ptTarget) / LATTICE_FORWARD);
    CPtrList ids;
    CollectTriangle(*m_pArea, m_pos, n, static_cast<WORD>(m_nDirection), m_ptSpecial, m_terrainTable, ids);
    // One flag is passed through all the strikes of this shot, so what one strike does to it
    // carries over to the next.
    BOOL bFirstObject = TRUE;
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = IdAt(pos, ids);
        // The caster stands at the cone's apex and is left out.
        if (id != m_sourceId) {
            ProjectileFamily::StrikeObject(*this, id, &bFirstObject, ProjectileFamily::FIRST_CLEARED_BY_ANY);
        }
    }
    ids.RemoveAll();
    DeliverEffects();
}

void CProjectileColorSpray::AIUpdate()
{
    // The order matters: a held update must not use up lifetime, so the hold is tested before
    // CountDown.
    if (ProjectileFamily::IsUpdateHeld(m_id) || CountDown(*this, &m_nLifetime)) {
        return;
    }
    CGameObject* pTarget = nullptr;
    // The spray ends early when its target is gone or has left the area.
    if (ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        RemoveSelf();
        return;
    }
    if (pTarget->GetArea() != m_pArea) {
        Unshare(m_targetId);
        RemoveSelf();
        return;
    }
    FollowTarget(*this, *pTarget);
}

// ---- CProjectileBurningHands ----------------------------------------------------------------------

CProjectileBurningHands::CProjectileBurningHands()
    : CProjectileBAM(CResRef(FLAME_SPRITE))
    , m_nLifetime(0)
{
    InitCone(*this, &m_nLifetime, LIFETIME, 23, 50);
    SetGlowValues(*this);
    SetColorRange(0, 67);
}

CProjectileBurningHands::~CProjectileBurningHands() = default;

void CProjectileBurningHands::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD /*extra2*/)
{
    // No triangle is searched here: the effects are delivered once on a successful launch, and
    // later updates only animate and turn the flames.
    if (Launch(pArea, sourceId, targetId, targetX, targetY)) {
        DeliverEffects();
    }
}

void CProjectileBurningHands::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id) || CountDown(*this, &m_nLifetime)) {
        return;
    }
    CGameObject* pTarget = nullptr;
    // Unlike the spray, a lost target does not end the flames. They keep their last direction
    // until the lifetime runs out.
    if (ShareRetry(m_targetId, &pTarget) == CGameObjectArray::SUCCESS) {
        FollowTarget(*this, *pTarget);
    }
}

// ---- CProjectileFlameCone -------------------------------------------------------------------------

CProjectileFlameCone::CProjectileFlameCone()
    : CProjectileBAM(CResRef(FLAME_SPRITE))
    , m_nLifetime(0)
{
    InitCone(*this, &m_nLifetime, LIFETIME, 23, 50);
    SetColorRange(0, 71);
}

CProjectileFlameCone::~CProjectileFlameCone() = default;

void CProjectileFlameCone::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG extra1, WORD /*extra2*/)
{
    m_targetId = targetId;
    m_sourceId = sourceId;
    COmnGame* pGame = Game();
    CGameObject* pSource = nullptr;
    // The pointers are tested before the share is requested, so this exit has no share to release.
    // Past this point the source stays shared until the strikes are done, and every way out has to
    // release it.
    if (pGame == nullptr || pArea == nullptr || ShareRetry(sourceId, &pSource) != CGameObjectArray::SUCCESS) {
        // Nothing is fired: the cone and its effects go.
        delete this;
        return;
    }
    CPoint ptLaunch = pSource->GetPos();
    GetLaunchPoint(sourceId, &ptLaunch, TRUE);
    auto near = [](LONG nLaunch, LONG nTarget) {
        // Each axis moves 10 pixels toward the target only when the target is more than 10 away.
        // From 100, a target at 111 gives 110, one at 89 gives 90, and anything from 90 to 110
        // leaves 100.
        const LONGLONG delta = static_cast<LONGLONG>(nTarget) - nLaunch;
        return delta < -10 ? nLaunch - 10 : (delta < 11 ? nLaunch : nLaunch + 10);
    };
    const CPoint ptStart(near(ptLaunch.x, targetX), near(ptLaunch.y, targetY));
    // The cone needs its id before it enters the area. If registering fails, the share goes back
    // and the cone deletes itself.
    if (pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        Unshare(sourceId);
        delete this;
        return;
    }
    AddToArea(pArea, ptStart, extra1, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    m_posExact = CPoint(static_cast<LONG>(static_cast<LONGLONG>(ptStart.x) * 1024),
        static_cast<LONG>(static_cast<LONGLONG>(ptStart.y) * 4096 / 3));
    m_ptTarget = CPoint(targetX, targetY);
    m_nDirection = GetDirection(targetX, targetY);
    const LONGLONG nSteps = PlainDistance(ptStart, m_ptTarget) / LATTICE_FORWARD;
    // Capped before the cast to WORD, so a large distance cannot wrap, and this also bounds the
    // number of pieces created. The same n sets both the lattice and the strike triangle.
    const WORD n = static_cast<WORD>(nSteps > MAX_FLAME_STEPS ? MAX_FLAME_STEPS : nSteps);
    const WORD nDirection = static_cast<WORD>(m_nDirection);
    SpawnLattice(ptStart, n, nDirection, FALSE);
    CPtrList ids;
    CollectTriangle(*pArea, ptStart, n, nDirection, m_ptSpecial, m_terrainTable, ids);
    BOOL bFirstObject = TRUE;
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        ProjectileFamily::StrikeObject(
            *this, IdAt(pos, ids), &bFirstObject, ProjectileFamily::FIRST_CLEARED_BY_SCRIPTED, FALSE, 0x4);
    }
    ids.RemoveAll();
    Unshare(sourceId);
    DeliverEffects();
}

void CProjectileFlameCone::SpawnLattice(CPoint pt, WORD n, WORD nDirection, BOOL bLeftOnly)
{
    // Positions are narrowed to 16 bits, so lattice coordinates have to stay within the range of a
    // SHORT.
    auto stepFrom = [&](BOOL bLeft) {
        const CPoint delta = Steps(Step(nDirection, LATTICE_SIDE, LATTICE_FORWARD, bLeft), 1);
        return CPoint(static_cast<SHORT>(pt.x + delta.x), static_cast<SHORT>(pt.y + delta.y));
    };
    auto place = [&](const CPoint& at) {
        // No pointer to the piece is kept: once placed, it runs on its own updates and lifetime.
        auto* pPiece = new CProjectileFlamePiece(*this);
        pPiece->m_bUseTargetHeight = m_bUseTargetHeight;
        pPiece->PlaceAt(m_pArea, at, m_posZ);
    };
    const CPoint ptLeft = stepFrom(TRUE);
    const CPoint ptRight = stepFrom(FALSE);
    // Row k ends up with k + 1 pieces, each placed once. The right branch spawns both ways while
    // the left branch only continues left, so the spot reached by left then right is not filled a
    // second time. For n = 3 the rows hold 2 + 3 + 4 = 9 pieces. The starting point gets none, and
    // n = 0 still places the first two.
    place(ptLeft);
    if (!bLeftOnly) {
        place(ptRight);
    }
    // True from n = 2 upward. n is unsigned, so 0 must not get through: n - 1 would become 65535.
    if (n != 1 && n >= 1) {
        SpawnLattice(ptLeft, static_cast<WORD>(n - 1), nDirection, TRUE);
        if (!bLeftOnly) {
            SpawnLattice(ptRight, static_cast<WORD>(n - 1), nDirection, FALSE);
        }
    }
}

void CProjectileFlameCone::AIUpdate()
{
    // The cone does not follow its target after firing: its direction stays that of the lattice
    // laid out in Fire.
    if (ProjectileFamily::IsUpdateHeld(m_id) || CountDown(*this, &m_nLifetime)) {
        return;
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectileFlamePiece ------------------------------------------------------------------------

CProjectileFlamePiece::CProjectileFlamePiece(const CProjectileFlameCone& cone)
    : CProjectileBAM(cone.m_pAnimation->m_cResCell.GetResRef())
    , m_nLifetime(0)
{
    // Fire creates the pieces before the cone has counted down at all, so they start with its full
    // lifetime.
    InitConeLook(*this, &m_nLifetime, cone.m_nLifetime);
    // A copy of the entries, not a share: the piece may outlive its cone by part of an update.
    const CVidPalette& from = cone.m_palette;
    // The copy's length comes from the cone's palette, so both palettes must have the same number
    // of entries. Otherwise the piece keeps its own entries and takes over only the range colours.
    if (m_palette.m_pPalette != nullptr && from.m_pPalette != nullptr && from.m_nEntries > 0
        && m_palette.m_nEntries == from.m_nEntries) {
        std::memcpy(m_palette.m_pPalette, from.m_pPalette, sizeof(RGBQUAD) * static_cast<size_t>(from.m_nEntries));
    }
    std::memcpy(m_palette.m_rangeColors, from.m_rangeColors, sizeof(m_palette.m_rangeColors));
    // Set after both copies, so that the animation is given the finished palette.
    m_pAnimation->SetPalette(m_palette);
    // The direction has to be in place before the sequence is chosen from it.
    m_nDirection = cone.m_nDirection;
    SetDirectionalSequence(nullptr);
}

CProjectileFlamePiece::~CProjectileFlamePiece() = default;

void CProjectileFlamePiece::PlaceAt(CGameArea* pArea, const CPoint& pt, LONG nHeight)
{
    // The sound plays only for a piece that was registered and placed. After a failure the piece
    // is not used again here.
    if (ProjectileAccess::RegisterAndPlace(*this, pArea, pt, nHeight)) {
        PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    }
}

void CProjectileFlamePiece::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id) || CountDown(*this, &m_nLifetime)) {
        return;
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}
