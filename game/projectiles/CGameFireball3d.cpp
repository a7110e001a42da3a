// CGameFireball3d: the ring of flame of an area-effect explosion (see the header).
#include "CGameFireball3d.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "AnimationObjectSupport.h"
#include "CGameArea.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CVidPoly.h"
#include "CVisibilityMap.h"
#include "CreatureRenderServices.h"
#include "ProjectileAccess.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "vidmode/EllipseSteps.h"

namespace {

using AnimationObjectSupport::Draw;

using ProjectileAccess::Game;
using ProjectileAccess::ISqrt;

// TickPoint compares entries of these tables with 255. In WAVE_TERRAIN a 255 stops a point of the
// ring for good; in SPAWN_TERRAIN it merely keeps a trail flame from being left there. The tables
// differ at entries 8, 12 and 14, where the ring passes but leaves no trail.
const BYTE SPAWN_TERRAIN[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
const BYTE WAVE_TERRAIN[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };

constexpr INT DETAIL_3D_ANIMATIONS = 11;
// m_nTicksLeft is a BYTE, so a longer run has to be capped here or the cast would wrap it.
constexpr LONG TICKS_MOST = 255;

// What the types share whatever the checks say. Cells are shown from sequence 0, frame 0.
struct SFireballType {
    // Distance between neighbouring directions on the rim, and also the side of a grid cell in
    // TickPoint. The density option rescales it in the constructor.
    WORD nSpacing;
    const char* szSound;
    // Played by the one standing flame the constructor puts at the centre, so it has no effect for
    // types with bRandomFlames or without trail flames.
    const char* szAmbient;
    // Animation of the flames that fly outward with the ring.
    WORD nLead;
    // Animation of the flames the ring leaves behind it.
    WORD nTrail;
    const char* szCell; // empty: none (the checks may still set one)
    BOOL bRecolour;
    BOOL bNoLeadFlames;
    // Flames get scattered velocities and lifetimes, and the centre flame is left out.
    BOOL bRandomFlames;
    BOOL bBlend200;
    // Drops the duration the caller asked for, so a trail flame lasts just twice the ticks left.
    BOOL bNoFlameDuration;
    // Check B: 1 brightest, else blend 2000; 2 brightest only.
    BYTE nCheckB;
};

// The row number is the type, and the switch in ApplyType uses the same numbers, so rows can't be
// reordered on their own. A row missing at the end would be zero-filled, and ApplyType would read
// through its null szSound.
const SFireballType TYPES[CGameFireball3d::TYPE_COUNT] = {
    { 24, "EFF_M21", "", 0, 0, "SPBOOM", TRUE, FALSE, FALSE, FALSE, TRUE, 0 },
    { 64, "EFF_M18a", "ARE_M02", 0x520, 0x520, "", FALSE, FALSE, FALSE, FALSE, FALSE, 1 },
    { 64, "EFF_M18a", "ARE_M02", 0x520, 0x520, "", FALSE, FALSE, FALSE, FALSE, FALSE, 1 },
    { 144, "EFF_M34", "ARE_M04", 0x600, 0x610, "SPBOOM", TRUE, TRUE, FALSE, FALSE, FALSE, 0 },
    { 80, "EFF_M31b", "ARE_M01", 0x700, 0x710, "", FALSE, FALSE, FALSE, FALSE, FALSE, 0 },
    { 64, "EFF_M19", "ARE_M03", 0x800, 0x810, "", FALSE, FALSE, FALSE, FALSE, FALSE, 0 },
    { 240, "EFF_M34", "ARE_P14", 0x900, 0x910, "", FALSE, TRUE, FALSE, FALSE, FALSE, 1 },
    { 64, "EFF_M34", "", 0xA00, 0xA10, "SPHORWIL", FALSE, TRUE, FALSE, FALSE, FALSE, 0 },
    { 80, "EFF_M34", "ARE_M11", 0xA01, 0xA11, "SPWRDFLD", FALSE, TRUE, FALSE, FALSE, FALSE, 0 },
    { 64, "EFF_M19", "ARE_P01", 0xA02, 0xA12, "SPgflsh1", FALSE, TRUE, FALSE, TRUE, FALSE, 1 },
    { 24, "EFF_M19", "", 0xB00, 0xB00, "", FALSE, FALSE, TRUE, FALSE, FALSE, 2 },
    { 48, "EFF_M19", "", 0xB01, 0xB01, "", FALSE, FALSE, TRUE, FALSE, FALSE, 1 },
    { 32, "EFF_M34", "", 0xA03, 0xA13, "", FALSE, TRUE, FALSE, FALSE, FALSE, 2 },
    { 32, "EFF_M34", "", 0xA04, 0xA14, "", FALSE, TRUE, FALSE, FALSE, FALSE, 2 },
    { 24, "EFF_M34", "", 0xB02, 0xB02, "", FALSE, FALSE, TRUE, FALSE, FALSE, 2 },
    { 24, "EFF_M21", "", 2, 2, "sprdrde2", FALSE, FALSE, FALSE, FALSE, TRUE, 0 },
    { 80, "", "", 0xC00, 0xC10, "", FALSE, TRUE, FALSE, FALSE, FALSE, 1 },
    { 24, "EFF_M21", "", 0, 0, "SPBOOM", TRUE, FALSE, FALSE, FALSE, TRUE, 0 },
    { 24, "EFF_M21", "", 4, 4, "", FALSE, FALSE, FALSE, FALSE, TRUE, 0 },
};

void LogFault(const char* szWhat, LONG nValue)
{
    CString s;
    s.Format("CGameFireball3d: %s %ld, no fireball", szWhat, static_cast<long>(nValue));
    LogLineEndedWhenOn(&g_errFile, s);
}

// A random flame's velocity component: |c| / q1 plus up to |c| / q2, with the sign of c.
LONG Scatter(LONG c, LONG q1, LONG q2)
{
    if (c == 0) {
        return 0;
    }
    // Works on the size and puts the sign back at the end, so a flame stays on its own side: c =
    // -300 with q1 = 2 and q2 = 1 gives -(150 + Draw(300)).
    const LONG a = c < 0 ? -c : c;
    const LONG v = a / q1 + Draw(a / q2);
    return c < 0 ? -v : v;
}

} // namespace

// Sets up the whole explosion: the type's look, the directions of the ring, then registration and
// the centre flame. AIUpdate afterwards drives it until it removes itself. The object owns itself
// and deletes itself on failure, so it must come from new. The cone angle is held to 1 to 359,
// which keeps the 360 - angle in MakeFlame above zero.
CGameFireball3d::CGameFireball3d(BYTE type, const BYTE colours[7], CGameArea* pArea, const CPoint& pos,
    SHORT radius, BYTE speed, BYTE stopAtWalls, LONG flameDuration, LONG coneOnly, WORD coneAngle,
    const CPoint& coneTarget)
    : m_nAnimIdLead(0)
    , m_nAnimIdTrail(0)
    , m_nStep(24)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_nFlameDuration(static_cast<WORD>(std::clamp<LONG>(flameDuration, 0, 0x7FFF)))
    , m_nTicksLeft(0)
    , m_bStopAtWalls(stopAtWalls)
    , m_nGridHalfWidth(0)
    , m_nGridHalfHeight(0)
    , m_pGrid(nullptr)
    , m_nOctant1(0)
    , m_nOctant2(0)
    , m_pPoints(nullptr)
    , m_pPointStates(nullptr)
    , m_bBlend200(FALSE)
    , m_bBrightest(FALSE)
    , m_bLeadFlames(TRUE)
    , m_bTrailFlames(TRUE)
    , m_bRandomFlames(FALSE)
    , m_bConeOnly(coneOnly)
    , m_nConeAngle(static_cast<WORD>(std::clamp<WORD>(coneAngle, 1, 359)))
    , m_ptConeTarget(coneTarget)
    , m_bBlend2000(FALSE)
    , m_bUseNewPalette(FALSE)
{
    std::memcpy(m_spawnTerrainTable, SPAWN_TERRAIN, sizeof(m_spawnTerrainTable));
    std::memcpy(m_waveTerrainTable, WAVE_TERRAIN, sizeof(m_waveTerrainTable));
    std::memcpy(m_colorRanges, colours, sizeof(m_colorRanges));
    // ApplyType indexes TYPES with this number, so it must be checked first.
    if (type >= TYPE_COUNT) {
        LogFault("type", type);
        delete this;
        return;
    }
    // The first direction's distance would be 0.
    if (radius <= 0) {
        LogFault("radius", radius);
        delete this;
        return;
    }
    const LONG r = std::min<LONG>(radius, RADIUS_MOST);
    // A speed of 0 becomes 1, as the next line divides by it.
    const LONG s = speed == 0 ? 1 : speed;
    // Radius over speed, rounded up: r = 100 and s = 30 give 99 / 30 + 1 = 4. AIUpdate counts down
    // before it moves anything and ends the ring at 0, so the points move at most 3 times here, to
    // a distance of 90.
    m_nTicksLeft = static_cast<BYTE>(std::min<LONG>((r - 1) / s + 1, TICKS_MOST));

    CString sAmbient;
    // Must run before LayOut, which needs m_nStep, and before the centre flame, which needs the
    // animation id, the duration and the blend flags.
    ApplyType(type, pArea, pos, sAmbient);

    COmnGame* pGame = Game();
    const WORD nDensity = pGame != nullptr ? pGame->m_cOptions.m_nAreaEffectsDensity : 100;
    const LONG nHeld = std::clamp<LONG>(nDensity, DENSITY_LEAST, DENSITY_MOST);
    // A lower density widens the spacing and so makes fewer directions: a held density of 50 turns
    // a spacing of 24 into 48. The floor of 1 matters because LayOut and TickPoint divide by
    // m_nStep.
    m_nStep = static_cast<WORD>(std::max<LONG>(static_cast<LONG>(m_nStep) * 100 / nHeld, 1));

    // LayOut comes first, so an object whose buffers could not be allocated is not entered in the
    // object array.
    if (!LayOut(pos, r, s) || pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    CGameObject::AddToArea(pArea, pos, 0, LIST_FRONT);

    // One flame stands still at the centre and carries the ambient sound; the flames from
    // MakeFlame are made with that flag FALSE. Positions are in 1/1024 units. A duration of 30
    // with 4 ticks left gives 38 ticks, and the largest possible sum, 32767 + 510, still fits the
    // WORD. The cone is not applied to it.
    if (m_bTrailFlames && !m_bRandomFlames) {
        CGameMovingAnimation::Make(m_nAnimIdTrail, m_colorRanges, sAmbient, pArea,
            CPoint(pos.x * 1024, pos.y * 1024), 0, CPoint(0, 0),
            static_cast<WORD>(m_nFlameDuration + 2 * m_nTicksLeft), 0, m_bStopAtWalls, !sAmbient.IsEmpty(),
            static_cast<BYTE>(m_bBrightest), static_cast<BYTE>(m_bBlend2000));
    }
}

CGameFireball3d::~CGameFireball3d()
{
    // All three are null until LayOut allocates them, so the early exits of the constructor can
    // run this without harm.
    delete[] m_pGrid;
    delete[] m_pPoints;
    delete[] m_pPointStates;
}

// Lets ApplyType switch types 0, 15, 17 and 18 to their other look. Both options must be set, and
// having no game counts as no.
BOOL CGameFireball3d::CheckA()
{
    const COmnGame* pGame = Game();
    return pGame != nullptr && pGame->m_cOptions.m_aAutomatedState[DETAIL_3D_ANIMATIONS] != 0
        && pGame->m_cOptions.m_bUse3dAnimations != 0;
}

// Chooses between brightest and blended drawing in ApplyType. Either condition is enough, so this
// can be true even without a game.
BOOL CGameFireball3d::CheckB()
{
    const COmnGame* pGame = Game();
    return CreatureRenderServices::Is3dAccelerated()
        || (pGame != nullptr && pGame->m_cOptions.IsOverlayBlendingOn());
}

// Takes the type's row from TYPES, then lets the switch override parts of it according to checks A
// and B. The cell is loaded last because its name and its recolouring may both have been changed
// by then.
void CGameFireball3d::ApplyType(BYTE type, CGameArea* pArea, const CPoint& pos, CString& sAmbient)
{
    const SFireballType& t = TYPES[type];
    // The explosion sound plays at once, even for a type without one.
    if (t.szSound[0] != '\0') {
        m_sound.m_cResRef.SetResRef(CResRef(t.szSound), TRUE, FALSE);
    }
    m_sound.SetChannel(14, pArea);
    m_sound.PlayAt(pos.x, pos.y, 0, FALSE);

    const BOOL bA = CheckA();
    const BOOL bB = CheckB();
    m_nStep = t.nSpacing;
    sAmbient = t.szAmbient;
    m_nAnimIdLead = t.nLead;
    m_nAnimIdTrail = t.nTrail;
    m_bLeadFlames = !t.bNoLeadFlames;
    m_bRandomFlames = t.bRandomFlames;
    m_bBlend200 = t.bBlend200;
    if (t.bNoFlameDuration) {
        m_nFlameDuration = 0;
    }
    if (t.nCheckB != 0) {
        // With rule 1 exactly one of the two flags ends up set. With rule 2 both stay clear when
        // check B fails.
        m_bBrightest = bB;
        m_bBlend2000 = t.nCheckB == 1 && !bB;
    }
    CString sCell = t.szCell;
    BOOL bRecolour = t.bRecolour;
    switch (type) {
    case 0:
    case 17:
        // The replacement cell keeps its own colours. Clearing m_bTrailFlames also suppresses the
        // centre flame in the constructor.
        if (bA) {
            m_nAnimIdLead = m_nAnimIdTrail = type == 0 ? 1 : 3;
            sCell = "SPFIREPI";
            bRecolour = FALSE;
            m_bBrightest = TRUE;
            m_bTrailFlames = FALSE;
            if (type == 17) {
                // The bitmap is just named here; Render fetches its colours each time it draws.
                m_newPalette.m_resBitmap.SetResRef(CResRef("SPFIREPB"), TRUE, FALSE);
                m_bUseNewPalette = TRUE;
            }
        }
        break;
    case 10:
        if (bB) {
            m_nAnimIdLead = m_nAnimIdTrail = 0xB03;
        }
        break;
    case 12:
    case 13:
        if (bB) {
            // Types 12 and 13 make no lead flames, so the lead id can stay as it is.
            m_nAnimIdTrail = type == 12 ? 0xA23 : 0xA24;
        }
        break;
    case 14:
        if (bB) {
            m_nAnimIdLead = m_nAnimIdTrail = 0xB04;
        }
        break;
    case 15:
        if (bA) {
            sCell = "sprdrdex";
            m_bBrightest = TRUE;
        }
        break;
    case 18:
        m_bBrightest = bA;
        break;
    default:
        break;
    }
    // With no name the cell's reference stays empty, which CellRunning takes as nothing left to
    // show.
    if (!sCell.IsEmpty()) {
        m_vidCell.SetResRef(CResRef(sCell));
        m_vidCell.SetSequence(0);
        m_vidCell.SetFrame(0);
    }
    // Two of the seven colour ranges recolour the cell; the flames are given the whole array.
    if (bRecolour) {
        COmnGame* pGame = Game();
        if (pGame != nullptr) {
            m_palette.SetRange(0, m_colorRanges[0], pGame->m_rgbMasterBitmap);
            m_palette.SetRange(1, m_colorRanges[1], pGame->m_rgbMasterBitmap);
        }
        m_vidCell.SetPalette(m_palette);
    }
}

// Builds the ring as velocities from the centre. It walks a quarter of the rim in two octants,
// turns each rim position into a direction and mirrors it into the other three quarters. With N
// directions to a quarter, point i + q * N is direction i in quarter q. FALSE means an allocation
// failed; the destructor frees whatever was made.
BOOL CGameFireball3d::LayOut(const CPoint& pos, LONG radius, LONG speed)
{
    // Radius in grid cells, rounded up: radius 100 at step 24 gives 5, so the grid is 11 by 11
    // with the centre in cell (5, 5).
    const LONG n = (radius - 1) / m_nStep + 1;
    m_nGridHalfWidth = n;
    m_nGridHalfHeight = n;
    const size_t nSide = static_cast<size_t>(2 * n + 1);
    // Serves twice: as scratch room for the step sequences below, and later as the per-tick visit
    // counts, for which AIUpdate clears it.
    m_pGrid = new (std::nothrow) BYTE[nSide * nSide]();
    if (m_pGrid == nullptr) {
        return FALSE;
    }
    // The two octants' step sequences, each closed by a final step, side by side in the grid.
    // Each holds at most n + 1 bytes, well inside (2n + 1)^2.
    m_nOctant1 = VidEllipse::Steps(n, n, m_pGrid) + 1;
    // k steps join k + 1 directions. The walk reads this byte after its last direction, when the
    // position is no longer used.
    m_pGrid[m_nOctant1 - 1] = 1;
    m_nOctant2 = VidEllipse::Steps(n, n, m_pGrid + m_nOctant1) + 1;
    m_pGrid[m_nOctant1 + m_nOctant2 - 1] = 1;
    const LONG N = m_nOctant1 + m_nOctant2;
    // Four numbers a point: offset y, offset x, velocity y, velocity x. Zeroed offsets start all
    // points at the centre.
    m_pPoints = new (std::nothrow) LONG[static_cast<size_t>(16 * N)]();
    m_pPointStates = new (std::nothrow) BYTE[static_cast<size_t>(4 * N)]();
    if (m_pPoints == nullptr || m_pPointStates == nullptr) {
        return FALSE;
    }
    const LONGLONG cx = pos.x;
    // The ring is computed with y stretched by 4/3, so an area y of 300 becomes 400 here.
    // TickPoint shrinks offsets by 3/4 again before using them in the area.
    const LONGLONG cy = static_cast<LONGLONG>(pos.y) * 4 / 3;
    // One direction and its three mirror images; a copy that repeats another is stopped.
    auto Direction = [&](LONG i, LONGLONG X, LONGLONG Y, BOOL bFirst) {
        const LONGLONG dx = X - cx;
        const LONGLONG dy = Y - cy;
        const LONGLONG d = ISqrt(dx * dx + dy * dy);
        // Velocity in 1/1024 units a tick, with length equal to speed whatever the direction: dx =
        // 30, dy = 40 and speed 10 give d = 50, vx = 6144 and vy = 8192.
        const LONG vx = d != 0 ? static_cast<LONG>(dx * 1024 * speed / d) : 0;
        const LONG vy = d != 0 ? static_cast<LONG>(dy * 1024 * speed / d) : 0;
        const LONG aV[4][2] = { { vx, vy }, { vx, -vy }, { -vx, vy }, { -vx, -vy } };
        for (LONG q = 0; q < 4; q++) {
            LONG* p = m_pPoints + 4 * (i + q * N);
            p[2] = aV[q][1];
            p[3] = aV[q][0];
        }
        // Straight up or down, negating vx changes nothing, so quarters 2 and 3 would double
        // quarters 0 and 1.
        if (bFirst && vx == 0) {
            m_pPointStates[i + 2 * N] = POINT_STOPPED;
            m_pPointStates[i + 3 * N] = POINT_STOPPED;
        }
        // Straight sideways, negating vy changes nothing, so quarters 1 and 3 would double
        // quarters 0 and 2.
        if (!bFirst && vy == 0) {
            m_pPointStates[i + N] = POINT_STOPPED;
            m_pPointStates[i + 3 * N] = POINT_STOPPED;
        }
        // Without a direction the point would sit at the centre for the whole run.
        if (d == 0) {
            for (LONG q = 0; q < 4; q++) {
                m_pPointStates[i + q * N] = POINT_STOPPED;
            }
        }
    };
    LONGLONG X = cx;
    LONGLONG Y = cy + radius;
    // From (cx, cy + radius), X moves one step each time and Y drops by the step byte times three
    // quarters of a step, 18 for a step of 24.
    for (LONG i = 0; i < m_nOctant1; i++) {
        Direction(i, X, Y, TRUE);
        X += m_nStep;
        Y -= static_cast<LONGLONG>(3 * m_nStep / 4) * m_pGrid[i];
    }
    X = cx + radius;
    Y = cy;
    // From (cx + radius, cy) the roles swap: Y moves each time and X follows the step bytes.
    for (LONG j = 0; j < m_nOctant2; j++) {
        Direction(m_nOctant1 + j, X, Y, FALSE);
        X -= static_cast<LONGLONG>(m_nStep) * m_pGrid[m_nOctant1 + j];
        Y += 3 * m_nStep / 4;
    }
    return TRUE;
}

BOOL CGameFireball3d::CellRunning()
{
    if (m_vidCell.m_cResCell.GetResRef().IsEmpty()) {
        return FALSE;
    }
    // A BAM that cannot be read, or a sequence it does not have, has nothing more to show.
    const WORD nSequences = m_vidCell.GetNumberSequences(FALSE);
    if (m_vidCell.m_nCurrentSequence >= nSequences) {
        return FALSE;
    }
    const INT nFrames = m_vidCell.GetSequenceLength(m_vidCell.m_nCurrentSequence, FALSE);
    // False from the last frame on, so a sequence of one frame counts as finished at once. Render
    // relies on this too and draws nothing then.
    return m_vidCell.m_nCurrentFrame < nFrames - 1;
}

// Callers return straight after this and touch no member, because the object may be gone.
void CGameFireball3d::RemoveFromArea()
{
    AnimationObjectSupport::RemoveAndDelete(this);
}

// Makes one flame at wx, wy, given in 1/1024 area units. FALSE means it lies outside the cone or
// could not be made; TickPoint then leaves a lead point live to try again.
BOOL CGameFireball3d::MakeFlame(WORD animationId, LONG wx, LONG wy, const CPoint& velocity, LONG lifetime)
{
    if (m_bConeOnly) {
        const CPoint dir(m_ptConeTarget.x - m_pos.x, m_ptConeTarget.y - m_pos.y);
        const CPoint v((wx >> 10) - m_pos.x, (wy >> 10) - m_pos.y);
        // A cone wider than 180 degrees is tested as its complement: 270 degrees around the target
        // means not within 90 degrees around the opposite direction.
        const BOOL bIn = m_nConeAngle < 181
            ? IsWithinConeAngle(dir, m_nConeAngle, v)
            : !IsWithinConeAngle(CPoint(-dir.x, -dir.y), static_cast<WORD>(360 - m_nConeAngle), v);
        if (!bIn) {
            return FALSE;
        }
    }
    // Lifetime 0 would mean "until the sequence ends": a flame always has at least one tick.
    const WORD nTicks = static_cast<WORD>(std::clamp<LONG>(lifetime, 1, 0xFFFF));
    return CGameMovingAnimation::Make(animationId, m_colorRanges, m_sFlameSound, m_pArea, CPoint(wx, wy), 0,
               velocity, nTicks, 0, m_bStopAtWalls, FALSE, static_cast<BYTE>(m_bBrightest),
               static_cast<BYTE>(m_bBlend2000))
        != nullptr;
}

// Moves one point a tick and decides whether it leaves a trail flame or sends off a lead flame.
// The grid counts visits within this tick, so of several points in one cell the lowest-numbered
// makes the flames. bAllDone is cleared just by a live point that finds its cell already taken.
void CGameFireball3d::TickPoint(LONG p, BOOL& bAllDone)
{
    LONG* pt = m_pPoints + 4 * p;
    pt[1] += pt[3];
    pt[0] += pt[2];
    const LONG x = pt[1];
    const LONG y = pt[0];
    const LONG vy = pt[2];
    const LONG vx = pt[3];
    const LONG cx = m_pos.x;
    const LONG cy = m_pos.y;
    const LONG yArea = static_cast<LONG>(3LL * y / 4);
    const LONG ax = cx + (x >> 10);
    const LONG ay = cy + (yArea >> 10);
    // The point stops whatever m_bStopAtWalls says; that flag is handed on to the flames.
    if (AnimationObjectSupport::CellCost(m_pArea, ax, ay, m_waveTerrainTable) == 255) {
        m_pPointStates[p] = POINT_STOPPED;
        return;
    }
    const LONG n = m_nGridHalfWidth;
    // Offset to grid cell, rounding down: with step 24 and n = 5, x = 51200 (50 units) gives 2 + 5
    // = 7 and x = -51200 gives -3 + 5 = 2. It uses the stretched y, as the ring is laid out in
    // that scale.
    const LONG gx = ((x / m_nStep) >> 10) + n;
    const LONG gy = ((y / m_nStep) >> 10) + n;
    // Must stay ahead of the access to m_pGrid below.
    if (gx < 0 || gy < 0 || gx > 2 * n || gy > 2 * n) {
        m_pPointStates[p] = POINT_STOPPED;
        return;
    }
    BYTE& count = m_pGrid[gy * (2 * n + 1) + gx];
    const LONG wx = cx * 1024 + x;
    const LONG wy = cy * 1024 + yArea;
    const LONG T = m_nTicksLeft;

    if (m_bTrailFlames && count == 0
        && AnimationObjectSupport::CellCost(m_pArea, ax, ay, m_spawnTerrainTable) < 255) {
        // T is at least 1 here, as AIUpdate handles 0 itself. Without random flames one point
        // number in T is due: for T = 4 these are 2, 6, 10 and so on, and for T = 1 all of them.
        // Random types draw from a range of 3 to 5.
        const BOOL bDue = m_bRandomFlames ? Draw(5 - T % 3) == 0 : p % T == T / 2;
        if (bDue) {
            if (m_bRandomFlames) {
                // May come out at zero or below near the end; MakeFlame raises it to 1.
                const LONG nLife = (T - 2) + Draw(5);
                // Odd ticks give slower flames than even ones: a component of 900 becomes 450 +
                // Draw(450) on odd ticks and 900 + Draw(300) on even ones.
                const LONG q1 = (T & 1) != 0 ? 2 : 1;
                const LONG q2 = (T & 1) != 0 ? 2 : 3;
                const LONG svx = Scatter(vx, q1, q2);
                const LONG svy = Scatter(static_cast<LONG>(3LL * vy / 4), q1, q2);
                MakeFlame(m_nAnimIdTrail, wx, wy, CPoint(svx, svy), nLife);
            } else {
                // Trails laid early last longer: with a duration of 30, T = 4 gives 38 ticks and T
                // = 1 gives 32.
                MakeFlame(m_nAnimIdTrail, wx, wy, CPoint(0, 0), static_cast<LONG>(m_nFlameDuration) + 2 * T);
            }
        }
    }

    // Has to be read before the count goes up.
    const BOOL bFirstHere = count == 0;
    // More than 255 points in one cell stay counted as many.
    if (count < 255) {
        count++;
    }
    // A point that has sent its lead flame still moves, counts and leaves trails, but sends no
    // second one.
    if (m_pPointStates[p] != POINT_LIVE) {
        return;
    }
    // Near the centre many points share a cell. The later ones wait for the ring to widen and keep
    // the fireball alive meanwhile.
    if (!bFirstHere) {
        bAllDone = FALSE;
        return;
    }
    if (m_bLeadFlames) {
        LONG lvx = vx;
        LONG lvy = static_cast<LONG>(3LL * vy / 4);
        if (m_bRandomFlames) {
            lvx = Scatter(lvx, 2, 1);
            lvy = Scatter(lvy, 2, 1);
        }
        // Flying at the point's own velocity for the ticks left, a lead flame without scatter
        // keeps pace with the ring.
        if (MakeFlame(m_nAnimIdLead, wx, wy, CPoint(lvx, lvy), T)) {
            m_pPointStates[p] = POINT_LED;
        }
    }
}

void CGameFireball3d::AIUpdate()
{
    // Comes before the countdown, so a time stop costs the explosion none of its ticks.
    if (AnimationObjectSupport::HeldByTimeStop(m_id)) {
        return;
    }
    BOOL bAllDone = TRUE;
    m_nTicksLeft--;
    if (m_nTicksLeft == 0) {
        if (!CellRunning()) {
            RemoveFromArea();
            return;
        }
        // The ring is done but the cell still plays. Going back to 1 brings the next call here
        // again; left at 0, the counter would wrap and the ring would restart.
        m_nTicksLeft = 1;
        m_vidCell.FrameAdvance();
        return;
    }
    const LONG nSide = 2 * m_nGridHalfWidth + 1;
    // The counts hold for one tick. On the first call this also wipes the step bytes left by
    // LayOut.
    std::memset(m_pGrid, 0, static_cast<size_t>(nSide) * static_cast<size_t>(nSide));
    const LONG nPoints = 4 * (m_nOctant1 + m_nOctant2);
    for (LONG p = 0; p < nPoints; p++) {
        if (m_pPointStates[p] != POINT_STOPPED) {
            TickPoint(p, bAllDone);
        }
    }
    const BOOL bCell = CellRunning();
    // Lives on while a point still waits for a free cell or the cell has frames to show.
    if (!bAllDone || bCell) {
        if (bCell) {
            m_vidCell.FrameAdvance();
        }
        return;
    }
    RemoveFromArea();
}

void CGameFireball3d::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    if (pArea == nullptr || pVidMode == nullptr) {
        return;
    }
    // 1.
    DWORD dwFlags = 0x101;
    // The order decides when several flags are set. Type 9 draws with 0x88 if check B passes and
    // otherwise with 0x280, although m_bBlend2000 is set then as well.
    if (m_bBrightest) {
        dwFlags = 0x88;
    } else if (m_bBlend200) {
        dwFlags = 0x280;
    } else if (m_bBlend2000) {
        dwFlags = 0x2101;
    }
    // 2. The fog tile under the position, clamped into the area.
    const LONG tx = std::clamp<LONG>(m_pos.x, 0, std::max<LONG>(pArea->m_cOmnara.nAreaX - 1, 0));
    const LONG ty = std::clamp<LONG>(m_pos.y, 0, std::max<LONG>(pArea->m_cOmnara.nAreaY - 1, 0));
    if (!pArea->m_visibility.IsTileSeen(tx / CVisibilityMap::TILE_SIZE, ty / CVisibilityMap::TILE_SIZE)
        || !CellRunning()) {
        return;
    }
    // 3.
    CPoint c;
    CSize size;
    if (!m_vidCell.GetCurrentCenterPoint(c, FALSE) || !m_vidCell.GetCurrentFrameSize(size, FALSE)) {
        return;
    }
    RECT rFx = { 0, 0, size.cx, size.cy };
    const LONG z = m_posZ;
    const CPoint pt(m_pos.x, m_pos.y + pArea->GetHeightOffset(m_pos, m_listType));
    const RECT rCell = { pt.x - c.x, pt.y - c.y + z, pt.x - c.x + size.cx, pt.y - c.y + z + size.cy };
    // 4.
    COmnara& view = pArea->m_cOmnara;
    // Once FXLock succeeds, all paths must reach FXUnlock, so there is no return between here and
    // there.
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &pt, &c) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    // 5. A palette of its own from a bitmap of 256 colours (any other count is not used).
    BOOL bDemanded = FALSE;
    if (m_bUseNewPalette && m_newPalette.m_resBitmap.GetData() != nullptr) {
        // Remembers that GetData succeeded, so that ReleaseData runs exactly once for it, even
        // when the bitmap's colours are not used.
        bDemanded = TRUE;
        CResBitmap* pBitmap = m_newPalette.m_resBitmap.GetRes();
        const BOOL b256 = pBitmap->GetColorCount() == 256 && pBitmap->GetPalette() != nullptr;
        TESSEL_WARNING_MSG(
            b256, "m_newPalette.GetRes()->GetColorCount() == CVIDIMG_DEFAULT_8BITPALETTE_ENTRIES");
        if (b256) {
            m_vidCell.SetPaletteData(
                reinterpret_cast<RGBQUAD*>(pBitmap->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
        }
    }
    // 6.
    view.FXRender(&m_vidCell, c.x, c.y, dwFlags, 0);
    if (bDemanded) {
        // The cell points at the bitmap's colours only while they are held.
        m_vidCell.SetPaletteData(nullptr, 0, CVidPalette::TYPE_RESOURCE);
        m_newPalette.m_resBitmap.ReleaseData();
    }
    // 7.
    const RECT rUp = { rCell.left, rCell.top - z, rCell.right, rCell.bottom - z };
    view.FXRenderClippingPolys(pt.x, pt.y - z, z, &c, &rUp, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, nullptr);
    view.BltFromFX(nSurface, &rFx, pt.x, pt.y, c.x, c.y, dwFlags);
}
