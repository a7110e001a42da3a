// What the benchmarks of objects drawn in an area share on the creature test bed: the scene built
// once and kept to the program's end, the places of a grid over the part of the area the viewport
// shows, the check that each object really draws, and the reference's draw of cells in one FX box
// through the viewport's FX steps.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "CGameArea.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"

// The scene of type TScene, built at the first entry that needs it and kept to the program's
// end; NULL, with the entry skipped with szNotReady, while the scene is not Ready().
template <class TScene> TScene* KeptBenchScene(benchmark::State& state, const char* szNotReady)
{
    static TScene* s_pScene = nullptr;
    if (s_pScene == nullptr) {
        s_pScene = new TScene;
    }
    if (!s_pScene->Ready()) {
        state.SkipWithError(szNotReady);
        return nullptr;
    }
    return s_pScene;
}

// nCount places (at most 40) in five rows of eight over the part of the area the viewport shows
// (the viewport is narrower than the window, and a thing outside it draws nothing): the columns
// from 40 pixels in to 40 before the right edge, the rows from nTop down to nSpare pixels short
// of the bottom, less their first row's offset.
inline std::vector<CPoint> BenchViewGrid(const COmnara& view, int nCount, LONG nTop, LONG nSpare)
{
    const LONG nLeft = view.nCurrentX + 40;
    const LONG nStepX = (view.rViewPort.Width() - 80) / 7;
    const LONG nStepY = (view.rViewPort.Height() - nSpare) / 4;
    std::vector<CPoint> aPlaces;
    for (int n = 0; n < nCount; n++) {
        aPlaces.push_back(CPoint(nLeft + (n % 8) * nStepX, view.nCurrentY + nTop + (n / 8) * nStepY));
    }
    return aPlaces;
}

// Each object, drawn alone onto a filled back surface, changes it.
template <class TObject> BOOL EachBenchObjectDraws(CreatureTestBed& bed, const std::vector<TObject*>& aObjects)
{
    for (TObject* p : aObjects) {
        bed.World().FillBackSurface(3);
        const VidRef::Image before = bed.BackSurface();
        p->Render(&bed.Area(), bed.Mode(), CVIDOMN_SURFACE_BACK);
        if (bed.BackSurface().aBytes == before.aBytes) {
            return FALSE;
        }
    }
    return TRUE;
}

// The cells, last first, in one FX box of the frame's size and centre at area point pt, with the
// walls in front, copied back, as the viewport's FX steps draw a thing with dwFlags. pUnlockOrigin
// is FXUnlock's origin (NULL: none).
inline BOOL DrawBenchCellsInFxBox(COmnara& view, CVidCell* const* apCells, int nCells, const CPoint& pt,
    const CSize& size, const CPoint& centre, DWORD dwFlags, const CPoint* pUnlockOrigin)
{
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy };
    if (!view.FXPrep(&rFx, dwFlags, CVIDOMN_SURFACE_BACK, &pt, &centre) || !view.FXLock(&rFx, dwFlags)) {
        return FALSE;
    }
    BOOL bRendered = TRUE;
    for (int i = nCells - 1; i >= 0; i--) {
        bRendered = view.FXRender(apCells[i], centre.x, centre.y, dwFlags, 0) && bRendered;
    }
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rArea, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, pUnlockOrigin);
    return bRendered && view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
}
