// CUIControlButtonMapAreaMap: the map view's drawing: the image, the fog over unexplored ground,
// the party markers and the world view's green rectangle, or the markers and rectangle alone for
// a highlighted member's blinking.
#include <algorithm>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

CVidMode* VideoMode() { return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr; }

BOOL Is3dAccelerated() { return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated(); }

BOOL PickPending()
{
    CScreenMap* pScreen = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMap : nullptr;
    return pScreen != nullptr && pScreen->m_nPickSourceId != -1;
}

// Whether point (col, row) of an n x n fog cell is dark for the low four bits of its tile code
// (bit 0 this tile unexplored, 1 the one below, 2 below-right, 3 right).
BOOL FogPointDrawn(BYTE nCode, LONG n, LONG col, LONG row)
{
    switch (nCode & 0x0F) {
    case 7:
        return row >= col;
    case 11:
        return col + row < n;
    case 13:
        return col >= row;
    case 14:
        return col + row > n * n / 9;
    case 15:
        return TRUE;
    default:
        return FALSE;
    }
}

// The dark pixels of one pixel row of a cell: columns begin to end - 1 (none when equal).
struct SFogRun {
    LONG begin;
    LONG end;
};

constexpr LONG FOG_CELL_MAX = 6;

// The dark points of a cell of each code, relative to its top-left, for cells of 3 and of 6
// pixels (at most 36 each), worked out once; and the same points row by row as runs (the dark
// points of a row of every shape lie side by side).
struct CFogShapes {
    std::vector<POINT> aShapes[2][16];
    SFogRun aRuns[2][16][FOG_CELL_MAX] = {};
    CFogShapes()
    {
        for (int nSize = 0; nSize < 2; nSize++) {
            const LONG n = nSize == 0 ? 3 : 6;
            for (BYTE nCode = 0; nCode < 16; nCode++) {
                for (LONG row = 0; row < n; row++) {
                    SFogRun& run = aRuns[nSize][nCode][row];
                    for (LONG col = 0; col < n; col++) {
                        if (!FogPointDrawn(nCode, n, col, row)) {
                            continue;
                        }
                        aShapes[nSize][nCode].push_back(POINT { col, row });
                        TESSEL_ASSERT_MSG(run.begin == run.end || run.end == col, "one run a row");
                        if (run.begin == run.end) {
                            run.begin = col;
                        }
                        run.end = col + 1;
                    }
                }
            }
        }
    }
};

const CFogShapes& FogShapeTables()
{
    static const CFogShapes s_shapes;
    return s_shapes;
}

// The shapes of one cell size, by code.
const std::vector<POINT>* FogShapes(BOOL bDoubleSize)
{
    return FogShapeTables().aShapes[bDoubleSize ? 1 : 0];
}

// The runs of one cell size, by code and pixel row.
const SFogRun (*FogRuns(BOOL bDoubleSize))[FOG_CELL_MAX]
{
    return FogShapeTables().aRuns[bDoubleSize ? 1 : 0];
}

} // namespace

BOOL CUIControlButtonMapAreaMap::Render(BOOL bForce)
{
    CSingleLock lock(&m_critSect, TRUE);
    if (!IsVisible() || !m_bMapLoaded || m_vmMap.m_cResMosaic.GetRes() == nullptr) {
        return FALSE;
    }
    if (PickPending()) {
        SetActive(TRUE);
        SetEnabled(TRUE);
    }
    // The note markers asked for are placed on the game-loop thread (ApplyNoteRefresh), where the
    // panel's input reads their positions.
    const CPoint origin = GetMapOrigin();
    const CSize size = MapSize();
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    const CPoint ptScreen(origin.x + ptPanel.x, origin.y + ptPanel.y);
    const RECT rMap { ptScreen.x, ptScreen.y, ptScreen.x + std::min<LONG>(size.cx, m_nWidth),
        ptScreen.y + std::min<LONG>(size.cy, m_nHeight) };
    RECT rDirty;
    if (!::IntersectRect(&rDirty, &m_rClip, &rMap)) {
        return FALSE;
    }
    if (m_nRenderCount.load() <= 0 && !bForce) {
        return RenderMarkersOnly(ptScreen);
    }
    if (m_nMarkerRefresh.load() != 0) {
        m_nMarkerRefresh.fetch_sub(1);
    }
    if (m_nRenderCount.load() > 0 && GetManager() != nullptr) {
        GetManager()->DecrementRenderCount(m_nRenderCount);
    }
    CVidMode* pVidMode = VideoMode();
    if (pVidMode == nullptr) {
        return FALSE;
    }
    m_vmMap.SetTintColor(m_rgbTint);
    const RECT rSource { rDirty.left - ptScreen.x, rDirty.top - ptScreen.y, rDirty.right - ptScreen.x,
        rDirty.bottom - ptScreen.y };
    if (!m_vmMap.Render(CVIDOMN_SURFACE_BACK, ptScreen.x, ptScreen.y, rSource, rDirty, 0x20000, FALSE)) {
        AssertionFailed(__LINE__, __FILE__, "bResult", nullptr);
        return FALSE;
    }
    RenderFog(pVidMode, ptScreen, rDirty);
    if (!pVidMode->BKLock(rDirty)) {
        return TRUE;
    }
    RenderPartyMarkers(pVidMode, rDirty);
    RenderViewRect(pVidMode, rDirty, m_rView);
    pVidMode->BKUnlock();
    return TRUE;
}

BOOL CUIControlButtonMapAreaMap::RenderMarkersOnly(const CPoint& /*ptOrigin*/)
{
    if (m_nMarkerRefresh.load() == 0) {
        return FALSE;
    }
    m_nMarkerRefresh.fetch_sub(1);
    CVidMode* pVidMode = VideoMode();
    if (!m_bMapLoaded || pVidMode == nullptr || !pVidMode->BKLock(m_rClip)) {
        return FALSE;
    }
    RenderPartyMarkers(pVidMode, m_rClip);
    RenderViewRect(pVidMode, m_rClip, m_rView);
    pVidMode->BKUnlock();
    return TRUE;
}

void CUIControlButtonMapAreaMap::RenderPartyMarkers(CVidMode* pVidMode, const RECT& rClip)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == nullptr) {
        return;
    }
    const LONG f = Factor();
    const CPoint origin = GetMapOrigin();
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    // The lock's top-left: marker points are relative to it.
    const RECT rLock = rClip;
    for (int n = 0; n < m_nPartyMarkers && n < NUM_PARTY_MARKERS; n++) {
        const SPartyMarker marker = m_aPartyMarkers[n];
        if (marker.id == -1) {
            continue;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = pGame->GetObjectArray().GetShare(marker.id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::DENIED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            const POINT ptMap { marker.x * 3 / 32 * f + origin.x + ptPanel.x - rLock.left,
                marker.y * 3 / 32 * f + origin.y + ptPanel.y - rLock.top };
            const RECT rLocal { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
            static_cast<CGameSprite*>(pObject)->RenderMapMark(pVidMode, rLocal, ptMap, f);
        }
        pGame->GetObjectArray().ReleaseShare(marker.id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
}

BOOL CUIControlButtonMapAreaMap::RenderFog(CVidMode* pVidMode, const CPoint& ptOrigin, const RECT& rClip)
{
    if (m_pArea == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
    const CVisibilityMap& map = m_pArea->m_visibility;
    if (map.m_pMap == nullptr || map.m_nWidth <= 0 || map.m_nHeight <= 0) {
        return TRUE;
    }
    const LONG n = IsDoubleSize() ? 6 : 3;
    const COLORREF rgbFog = pVidMode->ApplyBrightnessContrast(RGB(0x03, 0x01, 0x03)) | 0xFF000000;
    const std::vector<POINT>* aShapes = FogShapes(n == 6);
    // The dark points of the cells of row `row` from col0 to col1, relative to (xBase, yBase).
    std::vector<POINT> aPoints;
    auto rowPoints = [&](LONG row, LONG col0, LONG col1, LONG xBase, LONG yBase) {
        aPoints.clear();
        const LONG y = ptOrigin.y + row * n - yBase;
        for (LONG col = col0; col < col1; col++) {
            const LONG x = ptOrigin.x + col * n - xBase;
            for (const POINT& pt : aShapes[map.GetTileCode(row * map.m_nWidth + col) & 0x0F]) {
                aPoints.push_back(POINT { x + pt.x, y + pt.y });
            }
        }
    };
    // The cells meeting rectangle r, on the cell grid, inside the visibility map.
    auto cellsOf = [&](const RECT& r, LONG& col0, LONG& row0, LONG& col1, LONG& row1) {
        col0 = std::max<LONG>(0, (r.left - ptOrigin.x) / n);
        row0 = std::max<LONG>(0, (r.top - ptOrigin.y) / n);
        col1 = std::min<LONG>(map.m_nWidth, (r.right - ptOrigin.x + n - 1) / n);
        row1 = std::min<LONG>(map.m_nHeight, (r.bottom - ptOrigin.y + n - 1) / n);
    };
    // In memory the fog goes straight onto the back surface: the FX surface's keyed copy would
    // put the same values in the same places, as long as the fog's value is not the colour key
    // itself (then the copy would leave them out, and so does the FX path below). The dark points
    // of a pixel row, cell after cell, join into runs, each drawn as one horizontal line; the
    // lines' clip is inclusive, so it ends one pixel short of the lock's right and bottom, which
    // keeps exactly the points a point clip to the lock would keep.
    if (!Is3dAccelerated() && pVidMode->ConvertToSurfaceColor(rgbFog) != pVidMode->m_dwColorKey) {
        if (!pVidMode->BKLock(rClip)) {
            return TRUE;
        }
        const RECT rLines { 0, 0, rClip.right - rClip.left - 1, rClip.bottom - rClip.top - 1 };
        const auto aRuns = FogRuns(n == 6);
        LONG col0, row0, col1, row1;
        cellsOf(rClip, col0, row0, col1, row1);
        // The cells of a row with dark points, a stretch of wholly dark cells as one.
        struct SFogCells {
            LONG col0;
            LONG col1;
            BYTE nCode;
        };
        unsigned nDarkCodes = 0; // the codes whose cells have dark points
        for (unsigned nCode = 0; nCode < 16; nCode++) {
            nDarkCodes |= aShapes[nCode].empty() ? 0u : 1u << nCode;
        }
        std::vector<SFogCells> aCells;
        std::vector<BYTE> aCodes(static_cast<size_t>(std::max<LONG>(0, col1 - col0)));
        aCells.reserve(aCodes.size());
        for (LONG row = row0; row < row1 && col0 < col1; row++) {
            map.GetRowTileCodes(row, col0, col1, aCodes.data());
            aCells.clear();
            for (LONG col = col0; col < col1; col++) {
                const BYTE nCode = aCodes[static_cast<size_t>(col - col0)] & 0x0F;
                if ((nDarkCodes & (1u << nCode)) == 0) {
                    continue;
                }
                if (nCode == 0x0F && !aCells.empty() && aCells.back().nCode == 0x0F && aCells.back().col1 == col) {
                    aCells.back().col1 = col + 1;
                } else {
                    aCells.push_back(SFogCells { col, col + 1, nCode });
                }
            }
            const LONG yCell = ptOrigin.y + row * n - rClip.top;
            const LONG xCells = ptOrigin.x - rClip.left;
            for (LONG line = 0; line < n && !aCells.empty(); line++) {
                const LONG y = yCell + line;
                if (y < rLines.top || y > rLines.bottom) {
                    continue;
                }
                LONG runBegin = 0;
                LONG runEnd = 0;
                for (const SFogCells& cells : aCells) {
                    const SFogRun& run = aRuns[cells.nCode][line];
                    if (run.begin == run.end) {
                        continue;
                    }
                    // A stretch of dark cells is dark from its first cell's left to its last's right.
                    const LONG begin = xCells + cells.col0 * n + run.begin;
                    const LONG end = xCells + (cells.col1 - 1) * n + run.end;
                    if (runEnd > runBegin && begin == runEnd) {
                        runEnd = end;
                        continue;
                    }
                    if (runEnd > runBegin) {
                        pVidMode->BKDrawLine(runBegin, y, runEnd - 1, y, rLines, rgbFog);
                    }
                    runBegin = begin;
                    runEnd = end;
                }
                if (runEnd > runBegin) {
                    pVidMode->BKDrawLine(runBegin, y, runEnd - 1, y, rLines, rgbFog);
                }
            }
        }
        pVidMode->BKUnlock();
        return TRUE;
    }
    aPoints.reserve(static_cast<size_t>(36) * map.m_nWidth);
    const DWORD dwFlags = CVIDCELL_FXPREP_CLEARFILL | 0x01;
    for (LONG top = rClip.top; top < rClip.bottom; top += CVIDOMN_FX_HEIGHT) {
        for (LONG left = rClip.left; left < rClip.right; left += CVIDOMN_FX_WIDTH) {
            const RECT rPiece { left, top, std::min<LONG>(left + CVIDOMN_FX_WIDTH, rClip.right),
                std::min<LONG>(top + CVIDOMN_FX_HEIGHT, rClip.bottom) };
            const RECT rFx { 0, 0, rPiece.right - rPiece.left, rPiece.bottom - rPiece.top };
            LONG col0, row0, col1, row1;
            cellsOf(rPiece, col0, row0, col1, row1);
            // A piece of explored ground only: its keyed copy would leave the back surface as it is.
            BOOL bDark = FALSE;
            for (LONG row = row0; row < row1 && !bDark; row++) {
                for (LONG col = col0; col < col1 && !bDark; col++) {
                    bDark = !aShapes[map.GetTileCode(row * map.m_nWidth + col) & 0x0F].empty();
                }
            }
            if (!bDark) {
                continue;
            }
            if (!pVidMode->FXPrep(rFx, dwFlags, POINT { rPiece.left, rPiece.top }, POINT { 0, 0 }, rClip)) {
                continue;
            }
            if (!pVidMode->FXLock(rFx, dwFlags)) {
                WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
                continue;
            }
            for (LONG row = row0; row < row1; row++) {
                rowPoints(row, col0, col1, rPiece.left, rPiece.top);
                if (!aPoints.empty()) {
                    pVidMode->FXDrawPoints(aPoints.data(), static_cast<INT>(aPoints.size()), rFx, rgbFog, FALSE);
                }
            }
            pVidMode->FXUnlock(dwFlags, nullptr, POINT { 0, 0 });
            pVidMode->FXBltToBack(rFx, rPiece.left, rPiece.top, 0, 0, rClip, dwFlags);
        }
    }
    return TRUE;
}

void CUIControlButtonMapAreaMap::RenderViewRect(CVidMode* pVidMode, const RECT& rClip, const CRect& rView)
{
    if (m_pArea == nullptr) {
        return;
    }
    const COLORREF rgb = pVidMode->ApplyBrightnessContrast(RGB(0x00, 0xFF, 0x00));
    CRect r = rView;
    if (r.left < 0) {
        r.left = 0;
        r.right = m_pArea->m_cOmnara.nAreaX - 1;
    }
    if (r.top < 0) {
        r.top = 0;
        r.bottom = m_pArea->m_cOmnara.nAreaY - 1;
    }
    const LONG f = Factor();
    const CPoint origin = GetMapOrigin();
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    // Points relative to the lock's top-left (the clip rectangle's).
    const LONG dx = origin.x + ptPanel.x - rClip.left;
    const LONG dy = origin.y + ptPanel.y - rClip.top;
    const LONG left = r.left * 3 / 32 * f + dx;
    const LONG top = r.top * 3 / 32 * f + dy;
    const LONG right = r.right * 3 / 32 * f + dx;
    const LONG bottom = r.bottom * 3 / 32 * f + dy;
    const LONG w = rClip.right - rClip.left;
    const LONG h = rClip.bottom - rClip.top;
    const RECT rLocal { 0, 0, w - 1, h - 1 };
    if (top != h) {
        pVidMode->BKDrawLine(left, top, right, top, rLocal, rgb);
    }
    if (right != w) {
        pVidMode->BKDrawLine(right, top, right, bottom, rLocal, rgb);
    }
    if (bottom != h) {
        pVidMode->BKDrawLine(right, bottom, left, bottom, rLocal, rgb);
    }
    if (left != w) {
        pVidMode->BKDrawLine(left, bottom, left, top, rLocal, rgb);
    }
}
