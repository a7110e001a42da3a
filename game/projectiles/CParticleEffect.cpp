// CParticleEffect: spark showers and explosions.
#include "CParticleEffect.h"

#include <cstdio>
#include <cstdlib>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CParticle.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::Game;

// The kinds already reported for a bad kind or cell (one log line per kind).
BOOL s_abReported[16] = {};

// Kinds outside 0 to 15 share slot 0 and so one report among them. The flag is set even while
// logging is off, so switching it on later does not bring the line back.
void ReportKind(SHORT nKind, const char* szWhat)
{
    const INT n = nKind >= 0 && nKind < 16 ? nKind : 0;
    if (s_abReported[n]) {
        return;
    }
    s_abReported[n] = TRUE;
    if (g_bLoggingOn) {
        g_logLine.Format("CParticleEffect: spark kind %d: %s, black used\n", static_cast<int>(nKind), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Each channel multiplied by m, at most 255.
COLORREF Scale(COLORREF rgb, LONG m)
{
    auto channel = [m](DWORD v) -> DWORD {
        // Capped so that a bright channel can't spill into the next one: 100 * 3 gives 255, not
        // 300.
        const DWORD r = v * static_cast<DWORD>(m);
        return r > 255 ? 255 : r;
    };
    return channel(rgb & 0xFF) | (channel((rgb >> 8) & 0xFF) << 8) | (channel((rgb >> 16) & 0xFF) << 16);
}

// The explosion's three fans for each direction index / 2.
const LONG FANS[8][3][2] = {
    { { 700, 700 }, { 0, 1000 }, { -700, 700 } },
    { { 0, 1000 }, { -700, 700 }, { -1000, 0 } },
    { { -700, 700 }, { -1000, 0 }, { -700, -700 } },
    { { -1000, 0 }, { -700, -700 }, { 0, -1000 } },
    { { -700, -700 }, { 0, -1000 }, { 700, -700 } },
    { { 0, -1000 }, { 700, -700 }, { 1000, 0 } },
    { { 700, -700 }, { 1000, 0 }, { 700, 700 } },
    { { 1000, 0 }, { 700, 700 }, { 0, 1000 } },
};

// The continuous shower's base offsets by burst.
const LONG BURST_OFFSETS[8][2]
    = { { 3, -5 }, { 5, 5 }, { -5, 3 }, { -15, 5 }, { -13, -5 }, { -15, -15 }, { -5, -13 }, { 5, -15 } };

} // namespace

// The table's rows do not follow the kind numbers: kind 1 reads row 5 and kind 2 row 0. Anything
// outside 1 to 12 gives -1.
INT CParticleEffect::RowOfKind(SHORT nKind)
{
    static const INT ROWS[12] = { 5, 0, 6, 1, 8, 2, 7, 9, 3, 4, 10, 11 };
    return nKind >= 1 && nKind <= 12 ? ROWS[nKind - 1] : -1;
}

BOOL CParticleEffect::ParseColor(const CString& sCell, COLORREF& rgb)
{
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    char cEnd = 0;
    // The fourth conversion proves the closing bracket: "RGB(255,128,0)" gives 4, without the
    // bracket it gives 3. Text after the bracket is not looked at. On failure rgb is left
    // untouched.
    if (sscanf(static_cast<const char*>(sCell), "RGB(%u,%u,%u%c", &r, &g, &b, &cEnd) != 4 || cEnd != ')') {
        return FALSE;
    }
    // Just the low 8 bits of each number count, so 256 becomes 0.
    rgb = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    return TRUE;
}

// Looks up the colours; the sparks themselves come from AddToArea. An unknown kind or a missing
// game leaves all colours black, and the effect still works.
CParticleEffect::CParticleEffect(SHORT nKind, WORD wType, WORD nBurstTicks)
    : m_rgbColors {}
    , m_nColorHeights {}
    , m_rBounds(0, 0, 0, 0)
    , m_wType(wType)
    , m_nBursts(0)
    , m_nBurstTicks(nBurstTicks)
    , m_ptTarget(0, 0)
    , m_nGravity(50)
{
    const INT nRow = RowOfKind(nKind);
    if (nRow < 0) {
        ReportKind(nKind, "no such kind");
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tSPRKLCLR;
    for (INT n = 0; n < NUM_COLORS; n++) {
        if (!ParseColor(table.GetAtPoint(CPoint(n, nRow)), m_rgbColors[n])) {
            m_rgbColors[n] = 0;
            ReportKind(nKind, "a colour cell is not RGB(r,g,b)");
        }
    }
}

CParticleEffect::~CParticleEffect()
{
    while (!m_particleList.IsEmpty()) {
        delete static_cast<CParticle*>(m_particleList.RemoveHead());
    }
}

// Must be called before AddToArea, which creates an explosion's sparks at once and reads the
// target for their direction.
void CParticleEffect::SetExplosionTarget(const CPoint& target)
{
    TESSEL_ASSERT_MSG((m_wType & TYPE_EXPLOSION) != 0, "m_wType & TYPE_EXPLOSION");
    m_ptTarget = target;
}

// Sets the heights at which AIUpdate changes a spark's colour: a height of 100 gives 99, 85, 75
// and 55. A BYTE holds the results for heights from 0 to 258.
void CParticleEffect::SetColorHeights(LONG nHeight)
{
    static const LONG PERCENT[4] = { 99, 85, 75, 55 };
    for (INT n = 0; n < 4; n++) {
        m_nColorHeights[n] = static_cast<BYTE>(nHeight * PERCENT[n] / 100);
    }
}

COLORREF CParticleEffect::Shown(COLORREF rgb)
{
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    return pMode != nullptr ? pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgb)) : rgb;
}

// Adds one burst of sparks within a 10 by 10 patch from bx, by. The same draw sets the x offset
// and the colour, so even columns take rgbEven and odd ones rgbOdd. Gravity grows by 10 a spark
// (50, 60, 70), so that sparks starting together fall apart, and they drift left and right in
// turn.
void CParticleEffect::MakeBurst(LONG bx, LONG by, LONG z, COLORREF rgbEven, COLORREF rgbOdd, LONG nGravity)
{
    LONG g = nGravity;
    for (INT i = 1; i <= SPARKS_PER_BURST; i++) {
        const INT r1 = rand();
        const INT r2 = rand();
        const COLORREF rgb = Shown(r1 % 10 % 2 == 0 ? rgbEven : rgbOdd);
        m_particleList.AddTail(new CParticle(static_cast<INT>((bx + r1 % 10) << 10),
            static_cast<INT>(((by + r2 % 10) * 4 / 3) << 10), static_cast<INT>(z << 10),
            (i & 1) != 0 ? 4 : -4, 0, 0, rgb, 0, static_cast<INT>(g), CPARTICLE_FLAG_STEADY_FALL));
        g += 10;
    }
}

// Starts the effect. If the object array refuses it, the effect deletes itself, so the caller must
// not use the pointer afterwards without knowing it was accepted.
void CParticleEffect::AddToArea(CGameArea* pArea, const CPoint& pos, LONG nHeight, BYTE listType)
{
    const LONG g = m_nGravity;
    SetColorHeights(nHeight);
    COmnGame* pGame = Game();
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    // Comes before CreateExplosion, which reads the position and height from the members.
    CGameObject::AddToArea(pArea, pos, nHeight, listType);
    if (m_wType == TYPE_EXPLOSION) {
        CreateExplosion();
        return;
    }
    const LONG x = pos.x;
    const LONG y = pos.y;
    LONG bx;
    LONG by;
    if (m_wType == TYPE_CONTINUOUS) {
        m_nBursts = 0;
        // The same offset as the first entry of BURST_OFFSETS. This burst mixes two colours, while
        // the later ones from AIUpdate use the first colour alone.
        bx = x + 3;
        by = y - 5;
        m_rBounds.SetRect(
            x - 13 > 0 ? x - 13 : 0, y - nHeight - 13 > 0 ? y - nHeight - 13 : 0, x + 13, y + 13);
    } else {
        bx = x - 5;
        by = y - 5;
        m_rBounds.SetRect(x - 5 > 0 ? x - 5 : 0, y - 5 - nHeight > 0 ? y - 5 - nHeight : 0, x + 4, y + 4);
    }
    MakeBurst(bx, by, nHeight, m_rgbColors[0], m_rgbColors[1], g);
}

// Turns the way to the target into an even number from 0 to 14, where 0 is towards larger y, 4
// smaller x, 8 smaller y and 12 larger x. Halved, it picks a row of FANS. From (100, 100) to (200,
// 150), dx = 100 and dy = 50; 1600 < 1350 fails, so the result is 12 and row 6 sends the sparks
// towards larger x. A target on the spot also gives 12.
SHORT CParticleEffect::ExplosionDirection(LONG x, LONG y, LONG tx, LONG ty)
{
    const LONGLONG dx = x > tx ? x - tx : tx - x;
    const LONGLONG dy = y > ty ? y - ty : ty - y;
    // Compares dx / dy with 27 / 16 and then 7 / 38 by cross-multiplying, so dy = 0 needs no
    // special case.
    const BOOL bSteep = 16 * dx < 27 * dy;
    const BOOL bVertical = bSteep && 38 * dx < 7 * dy;
    if (ty < y) {
        if (tx < x) {
            return bVertical ? 8 : bSteep ? 6 : 4;
        }
        return bVertical ? 8 : bSteep ? 10 : 12;
    }
    if (tx < x) {
        return bVertical ? 0 : bSteep ? 2 : 4;
    }
    return bVertical ? 0 : bSteep ? 14 : 12;
}

void CParticleEffect::CreateExplosion()
{
    const LONG x = m_pos.x;
    const LONG y = m_pos.y;
    const LONG z = m_posZ;
    const SHORT d = ExplosionDirection(x, y, m_ptTarget.x, m_ptTarget.y);
    m_rBounds.SetRect(x - 50 > 0 ? x - 50 : 0, y - z - 50 > 0 ? y - z - 50 : 0, x + 50, y - z + 50);
    const COLORREF rgb = Shown(m_rgbColors[0]);
    for (INT f = 0; f < 3; f++) {
        // The middle fan points at the target and the others lie 45 degrees to each side. 700 on
        // both axes makes about 990, so diagonal sparks go nearly as fast as straight ones.
        const LONG* v = FANS[d / 2][f];
        for (INT i = 1; i <= SPARKS_PER_BURST; i++) {
            const INT r1 = rand();
            const INT r2 = rand();
            // Sparks start between 10 below and 8 above the centre on each axis, all with an
            // upward speed of 1000. The growing gravity brings them down one after another.
            m_particleList.AddTail(new CParticle(static_cast<INT>(((x - 10) + (r1 % 10) * 2) << 10),
                static_cast<INT>(((((y - 10) + (r2 % 10) * 2) * 4) / 3) << 10), static_cast<INT>(z << 10),
                static_cast<INT>(v[0]), static_cast<INT>(v[1]), 1000, rgb, 0,
                static_cast<INT>(50 + 10 * (i - 1)), CPARTICLE_FLAG_STEADY_FALL));
        }
    }
}

// Recolours, moves and drops each spark, and ends the effect when the last one lands. A continuous
// shower whose sparks have all landed ends there too, even with bursts still to come.
void CParticleEffect::AIUpdate()
{
    for (POSITION pos = m_particleList.GetHeadPosition(); pos != nullptr;) {
        const POSITION posThis = pos;
        auto* p = static_cast<CParticle*>(m_particleList.GetNext(pos));
        const LONG h = p->m_nZ >> 10;
        // The low bits of the height give a brightness of 1 to 4, so a falling spark flickers:
        // height 102 gives 3.
        const LONG m = (h & 3) + 1;
        // Tested from the lowest threshold up. For thresholds 99, 85, 75 and 55, a spark at 80
        // takes colour 2; one at 99 or higher keeps the colour it has.
        if (h < m_nColorHeights[3]) {
            p->m_rgbColor = Scale(m_rgbColors[4], m);
        } else if (h < m_nColorHeights[2]) {
            p->m_rgbColor = Scale(m_rgbColors[3], m);
        } else if (h < m_nColorHeights[1]) {
            p->m_rgbColor = Scale(m_rgbColors[2], m);
        } else if (h < m_nColorHeights[0]) {
            p->m_rgbColor = Scale(m_rgbColors[1], m);
        }
        // On about half the ticks a shower spark turns round sideways and loses a quarter of its y
        // speed, which makes it waver. Explosion sparks keep their course.
        if (m_wType != TYPE_EXPLOSION && (rand() & 4) != 0) {
            p->m_nVX = -p->m_nVX;
            p->m_nVY = (p->m_nVY * 3) >> 2;
        }
        // Worked out in 64 bits and clamped before being stored, so extreme speeds can't overflow.
        // The new speed already counts for this tick's height.
        const LONGLONG v = static_cast<LONGLONG>(p->m_nVZ) - p->m_nGravity;
        const LONGLONG z = p->m_nZ + v;
        p->m_nZ = z < 0 ? 0 : (z > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<INT>(z));
        if (p->m_nZ < 1) {
            m_particleList.RemoveAt(posThis);
            delete p;
            if (m_particleList.IsEmpty()) {
                // Leaves the area first, then the object array, and deletes itself only if the
                // array let go of it. The method must return right after, as no member may be
                // touched any more.
                RemoveFromArea();
                CGameObject* pObject = nullptr;
                if (Game()->m_cObjectArray.Delete(
                        m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
                    == CGameObjectArray::SUCCESS) {
                    delete this;
                }
                return;
            }
            continue;
        }
        p->m_nX += p->m_nVX;
        p->m_nY += p->m_nVY;
        p->m_nVZ = static_cast<INT>(v < -0x7FFFFFFF ? -0x7FFFFFFF : v);
    }
    // Runs after the loop, so new sparks take their first step next tick. One burst is added a
    // tick until m_nBurstTicks is reached, on top of the one from AddToArea; the offsets repeat
    // after eight.
    if (m_wType == TYPE_CONTINUOUS && m_nBursts < m_nBurstTicks) {
        const DWORD c = m_nBursts;
        m_nBursts++;
        const LONG* o = BURST_OFFSETS[c & 7];
        MakeBurst(m_pos.x + o[0], m_pos.y + o[1], m_posZ, m_rgbColors[0], m_rgbColors[0], 50);
    }
}

void CParticleEffect::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    if (pArea == nullptr || pVidMode == nullptr || m_particleList.IsEmpty()) {
        return;
    }
    // Division rounds towards zero, so a slightly negative position would otherwise pass as tile
    // 0.
    if (m_pos.x < 0 || m_pos.y < 0
        || !pArea->m_visibility.IsTileSeen(
            m_pos.x / CVisibilityMap::TILE_SIZE, m_pos.y / CVisibilityMap::TILE_SIZE)) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&m_rBounds, &rVisible)) {
        return;
    }
    const DWORD dwFlags = 0x101;
    RECT rFx = { 0, 0, m_rBounds.Width(), m_rBounds.Height() };
    const LONG k = m_wType == TYPE_CONTINUOUS ? 8 : m_wType == TYPE_EXPLOSION ? 50 : 0;
    const CPoint ptDest(m_pos.x - m_rBounds.Width() / 2, m_pos.y - m_posZ - k);
    const CPoint ptHot(0, 0);
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &ptDest, &ptHot) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    for (POSITION pos = m_particleList.GetHeadPosition(); pos != nullptr;) {
        auto* p = static_cast<CParticle*>(m_particleList.GetNext(pos));
        const COLORREF rgbWas = p->m_rgbColor;
        // Fade and brightness are applied for this draw only. If the result stayed in the
        // particle, they would build up each frame on sparks that AIUpdate does not recolour.
        p->m_rgbColor = pVidMode->ApplyBrightnessContrast(pVidMode->ApplyFadeAmount(rgbWas));
        pVidMode->FXRenderParticle(p, m_rBounds, CPARTICLE_DRAW_DOTS, 5);
        p->m_rgbColor = rgbWas;
    }
    const RECT rBounds = m_rBounds;
    view.FXRenderClippingPolys(m_pos.x, m_pos.y, 0, &ptHot, &rBounds, 0, dwFlags);
    // Releases the surface locked above; the blit to the screen surface follows once it is
    // unlocked.
    view.FXUnlock(dwFlags, nullptr, nullptr);
    view.BltFromFX(nSurface, &rFx, ptDest.x, ptDest.y, 0, 0, dwFlags);
}
