// CParticleCloud: the blood spray.
#include "CParticleCloud.h"

#include <cstdlib>

#include "CGameArea.h"
#include "COmnara.h"
#include "CParticle.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"

namespace {

// The FX work surface's size when no video mode answers.
constexpr LONG FX_DEFAULT_SIZE = 256;

// Multiplies each channel by the light and divides by 256: 200 under a light of 128 becomes 100.
// Full light of 255 still takes a little off, turning 255 into 254.
COLORREF Lit(COLORREF rgb, COLORREF light)
{
    const DWORD r = ((rgb & 0xFF) * (light & 0xFF)) >> 8;
    const DWORD g = (((rgb >> 8) & 0xFF) * ((light >> 8) & 0xFF)) >> 8;
    const DWORD b = (((rgb >> 16) & 0xFF) * ((light >> 16) & 0xFF)) >> 8;
    return r | (g << 8) | (b << 16);
}

// The list holds untyped pointers, so the cast is what makes the particle's destructor run.
void DeleteAll(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CParticle*>(list.RemoveHead());
    }
}

} // namespace

// Makes the whole spray at once; AIUpdate moves it and Render draws it. A type other than
// TYPE_SPRAY gets no particles, so its first AIUpdate already returns FALSE.
CParticleCloud::CParticleCloud(
    CGameArea* pArea, LONG x, LONG y, LONG nHeight, SHORT nDirection, WORD nType, LONG nSourceHeight)
    : m_pArea(pArea)
    , m_particleList(10)
    , m_landedList(10)
    , m_ptDrawOrigin(0, 0)
    , m_ptPos(x, y)
    , m_nHeight(nHeight)
    , m_nTicks(0)
    , m_rgbColors { COLOR_DARK, COLOR_LIGHT }
    , m_rBounds(0, 0, 0, 0)
    , m_nDirection(nDirection)
    , m_nRenderMode(0)
    , m_nType(nType)
    , m_nSourceHeight(nSourceHeight)
{
    SetBounds();
    CreateParticles();
}

CParticleCloud::~CParticleCloud()
{
    DeleteAll(m_landedList);
    DeleteAll(m_particleList);
}

// Makes a box the size of the FX surface, centred on x and on y raised by the height. With 256 by
// 256, x = 400, y = 300 and height 20 it runs from (272, 152) to (528, 408). The mode's size is
// taken only if both sides are positive.
void CParticleCloud::SetBounds()
{
    LONG w = FX_DEFAULT_SIZE;
    LONG h = FX_DEFAULT_SIZE;
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    CSize size(0, 0);
    if (pMode != nullptr && pMode->GetFXSize(size) && size.cx > 0 && size.cy > 0) {
        w = size.cx;
        h = size.cy;
    }
    const LONG x = m_ptPos.x;
    const LONG y = m_ptPos.y;
    m_rBounds.SetRect(x - w / 2 > 0 ? x - w / 2 : 0, y - m_nHeight - h / 2 > 0 ? y - m_nHeight - h / 2 : 0,
        x + w / 2, y + h / 2 - m_nHeight);
    m_ptDrawOrigin = CPoint(x - w / 2, y - m_nHeight - h / 2);
}

void CParticleCloud::CreateParticles()
{
    if (m_nType != TYPE_SPRAY) {
        return;
    }
    const INT X = static_cast<INT>(m_ptPos.x * 1024);
    // Particle positions are in 1/1024 units with y stretched by 4/3, so y = 300 becomes 400 *
    // 1024. The 64-bit product keeps large coordinates from overflowing.
    const INT Y = static_cast<INT>(static_cast<LONGLONG>(m_ptPos.y) * 1024 * 4 / 3);
    const LONG S = m_nSourceHeight;
    m_nRenderMode = 2;
    CParticle work;
    work.m_nTrailLength = 1;
    work.m_wReserved = m_nTicks; // the start tick
    // Start heights lie between 0.2 and 0.8 of the source height: for S = 50, base is 10240 (10
    // units) and span 30720 (30 units).
    const LONG base = S * 2048 / 10;
    const LONG span = S * 8192 / 10 - base;
    LONG sum = 0;
    // Each round adds 0 to 4, so there are at least 8 groups, and a draw of 0 simply allows one
    // more.
    while (sum < 30) {
        // The shift by 15 expects rand() to give 0 to 32767, as the Microsoft runtime does; the
        // speed then falls between -6000 and 5999. A larger RAND_MAX would break the ranges in
        // this method.
        const INT vx0 = -6000 + static_cast<INT>((static_cast<LONGLONG>(rand()) * 12000) >> 15);
        const INT vy0 = -6000 + static_cast<INT>((static_cast<LONGLONG>(rand()) * 12000) >> 15);
        const INT z = static_cast<INT>(base + ((static_cast<LONGLONG>(rand()) * span) >> 15));
        const INT n = static_cast<INT>((static_cast<LONGLONG>(rand()) * 20) >> 15);
        work.m_nX = X;
        work.m_nY = Y;
        work.m_nZ = z;
        work.m_rgbColor = m_rgbColors[(rand() * 2) >> 15];
        m_particleList.AddTail(new CParticle(work));
        // Up to 19 more drops leave the same spot, each 50 faster than the last, which draws the
        // group out into a streak: vx0 = 1000 gives 1000, 1050, 1100. The y speed is cut to three
        // quarters.
        for (INT k = 0; k < n; k++) {
            work.m_rgbColor = m_rgbColors[(rand() * 2) >> 15];
            work.m_nVX = vx0 + 50 * k;
            work.m_nVY = ((vy0 + 50 * k) * 3) >> 2;
            work.m_nVZ = static_cast<INT>((static_cast<LONGLONG>(rand()) * 8000) >> 15);
            m_particleList.AddTail(new CParticle(work));
        }
        sum += (rand() * 5) >> 15;
    }
}

// Advances all drops by one tick and returns FALSE once both lists are empty. Landed drops go
// first, so a splash made in this call takes its first step in the next one.
BOOL CParticleCloud::AIUpdate()
{
    m_nTicks++;
    for (POSITION pos = m_landedList.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the removal, so deleting this node does not break the walk.
        const POSITION posThis = pos;
        auto* p = static_cast<CParticle*>(m_landedList.GetNext(pos));
        if (p->Update() == CPARTICLE_STATE_DEAD) {
            m_landedList.RemoveAt(posThis);
            delete p;
        }
    }
    for (POSITION pos = m_particleList.GetHeadPosition(); pos != nullptr;) {
        const POSITION posThis = pos;
        auto* p = static_cast<CParticle*>(m_particleList.GetNext(pos));
        // Stopping at the first drop not yet due works only while the list stays in order of start
        // tick. Render stops the same way.
        if (p->m_wReserved > m_nTicks) {
            break;
        }
        const SHORT nState = p->Update();
        if (nState == CPARTICLE_STATE_DEAD) {
            m_particleList.RemoveAt(posThis);
            delete p;
        } else if (nState == CPARTICLE_STATE_RESTING && !p->m_bReserved) {
            // A resting drop throws a copy into the landed list, starting at ground level with an
            // upward speed of 1024, 2048, 3072 or 4096. The drop itself stays in its list until
            // Update reports it dead.
            auto* pSplash = new CParticle(*p);
            pSplash->m_nZ = 0;
            pSplash->m_nVY = (p->m_nVY * 3) >> 2;
            pSplash->m_nVZ = ((rand() * 4) >> 15) * 1024 + 1024;
            pSplash->m_nTrailLength = 2;
            m_landedList.AddTail(pSplash);
        }
    }
    return !m_particleList.IsEmpty() || !m_landedList.IsEmpty();
}

void CParticleCloud::Render(CVidMode* pVidMode, INT nSurface)
{
    if (m_pArea == nullptr || pVidMode == nullptr || (m_particleList.IsEmpty() && m_landedList.IsEmpty())) {
        return;
    }
    COmnara& view = m_pArea->m_cOmnara;
    const COLORREF light = view.GetGlobalLighting(FALSE);
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&m_rBounds, &rVisible)) {
        return;
    }
    const DWORD dwFlags = 0x101;
    RECT rFx = { 0, 0, m_rBounds.Width(), m_rBounds.Height() };
    const CPoint ptHot(0, 0);
    if (!view.FXPrep(&rFx, dwFlags, nSurface, &m_ptDrawOrigin, &ptHot) || !view.FXLock(&rFx, dwFlags)) {
        return;
    }
    for (POSITION pos = m_landedList.GetHeadPosition(); pos != nullptr;) {
        auto* p = static_cast<CParticle*>(m_landedList.GetNext(pos));
        const COLORREF rgbWas = p->m_rgbColor;
        // The lit colour is lent to the particle for this one draw. Without putting the old one
        // back, the light would be applied again each frame and the drop would keep darkening.
        p->m_rgbColor = Lit(rgbWas, light);
        pVidMode->FXRenderParticle(p, m_rBounds, CPARTICLE_DRAW_DOTS, 5);
        p->m_rgbColor = rgbWas;
    }
    for (POSITION pos = m_particleList.GetHeadPosition(); pos != nullptr;) {
        auto* p = static_cast<CParticle*>(m_particleList.GetNext(pos));
        if (p->m_wReserved > m_nTicks) {
            break;
        }
        const COLORREF rgbWas = p->m_rgbColor;
        p->m_rgbColor = Lit(rgbWas, light);
        // Drawn afresh each frame, so in mode 2 a drop's size flickers between 1 and 5.
        const INT nSize = m_nRenderMode == 2 ? 1 + ((rand() * 5) >> 15) : 5;
        pVidMode->FXRenderParticle(p, m_rBounds, m_nRenderMode, nSize);
        p->m_rgbColor = rgbWas;
    }
    // SetBounds raised the box by m_nHeight; the walls are matched against it moved back down.
    RECT rWalls = m_rBounds;
    rWalls.top += m_nHeight;
    rWalls.bottom += m_nHeight;
    view.FXRenderClippingPolys(m_ptPos.x, m_ptPos.y, -m_nHeight, &ptHot, &rWalls, 0, dwFlags);
    // Pairs with the FXLock above, so nothing in between may return early.
    view.FXUnlock(dwFlags, nullptr, nullptr);
    view.BltFromFX(nSurface, &rFx, m_ptDrawOrigin.x, m_ptDrawOrigin.y, 0, 0, dwFlags);
}
