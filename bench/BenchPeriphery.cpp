// The periphery's benchmark program: static animations drawn, beside a reference in the same run,
// the ratios printed at the end.
//
//   BM_StaticRender       40 statics drawn (CGameStatic::Render: the schedule and performance
//                         checks, the visibility of the static's tile, the FX surface cleared, the
//                         cell drawn transparent, the walls in front, copied back)
//   BM_StaticCellsDirect  the reference: the same 40 cells (CVidCell of the statics' BAM, each at
//                         its static's frame) drawn at the same places through the viewport's FX
//                         steps with the same flags
//
// The scene is the creature test bed's area (640 x 512, explored and seen) on the memory surfaces
// at 16 bits; the BAM is the world fixture's sprite (one frame of 40 x 56).
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameStatic.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"

namespace {

constexpr int kStatics = 40;
const char* const kStaticBam = "ZZBSTAT";
// What the static draws a plain cell with: transparent on a cleared FX surface.
constexpr DWORD kStaticFlags = CVIDIMG_TRANSPARENT | CVIDCELL_FXPREP_CLEARFILL;

class CStaticScene {
public:
    CStaticScene()
    {
        m_bed.Set().Record(kStaticBam, "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_bDisplay = m_bed.StartDisplay(EVidFormat::RGB565);
        if (!m_bDisplay) {
            return;
        }
        m_bed.Frame();
        const COmnara& view = m_bed.Area().m_cOmnara;
        const LONG nLeft = view.nCurrentX + 40;
        const LONG nTop = view.nCurrentY + 70;
        const LONG nStepX = (view.rViewPort.Width() - 80) / 7;
        const LONG nStepY = (view.rViewPort.Height() - 90) / 4;
        for (int n = 0; n < kStatics; n++) {
            CAreaFileStatic r {};
            const std::string sName = "ZZBST" + std::to_string(n);
            memcpy(r.m_scriptName, sName.c_str(), sName.size());
            r.m_posX = static_cast<WORD>(nLeft + (n % 8) * nStepX);
            r.m_posY = static_cast<WORD>(nTop + (n / 8) * nStepY);
            r.m_schedule = 0xFFFFFF;
            memcpy(r.m_animation, kStaticBam, strlen(kStaticBam));
            r.m_dwFlags = CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_FIRST_FRAME;
            r.m_chance = 100;
            CGameStatic* p = new CGameStatic(&m_bed.Area(), &r);
            if (p->GetId() == -1) {
                return;
            }
            m_aStatics.push_back(p);
            m_aPlaces.push_back(CPoint(r.m_posX, r.m_posY));
        }
        m_cell.SetResRef(CResRef(kStaticBam), FALSE);
    }

    BOOL Ready() const { return m_bDisplay && m_aStatics.size() == static_cast<size_t>(kStatics); }

    CreatureTestBed m_bed;
    BOOL m_bDisplay = FALSE;
    std::vector<CGameStatic*> m_aStatics;
    std::vector<CPoint> m_aPlaces;
    CVidCell m_cell;
};

CStaticScene* StaticScene(benchmark::State& state)
{
    static CStaticScene* s_pScene = nullptr;
    if (s_pScene == nullptr) {
        s_pScene = new CStaticScene;
    }
    if (!s_pScene->Ready()) {
        state.SkipWithError("the statics were not made");
        return nullptr;
    }
    return s_pScene;
}

void BM_StaticRender(benchmark::State& state)
{
    CStaticScene* pScene = StaticScene(state);
    if (pScene == nullptr) {
        return;
    }
    CGameArea& area = pScene->m_bed.Area();
    CVidMode* pMode = pScene->m_bed.Mode();
    // Each static must really draw.
    for (CGameStatic* p : pScene->m_aStatics) {
        pScene->m_bed.World().FillBackSurface(3);
        const VidRef::Image before = pScene->m_bed.BackSurface();
        p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        if (pScene->m_bed.BackSurface().aBytes == before.aBytes) {
            state.SkipWithError("a static drew nothing");
            return;
        }
    }
    for (auto _ : state) {
        for (CGameStatic* p : pScene->m_aStatics) {
            p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        }
    }
}
BENCHMARK(BM_StaticRender);

BOOL DrawStaticCell(COmnara& view, CVidCell& cell, const CPoint& pt)
{
    CPoint c;
    CSize size;
    if (!cell.GetCurrentCenterPoint(c, FALSE) || !cell.GetCurrentFrameSize(size, FALSE)) {
        return FALSE;
    }
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea = { pt.x - c.x, pt.y - c.y, pt.x - c.x + size.cx, pt.y - c.y + size.cy };
    if (!view.FXPrep(&rFx, kStaticFlags, CVIDOMN_SURFACE_BACK, &pt, &c) || !view.FXLock(&rFx, kStaticFlags)) {
        return FALSE;
    }
    const BOOL bRendered = view.FXRender(&cell, c.x, c.y, kStaticFlags, 0);
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &c, &rArea, 0, kStaticFlags);
    view.FXUnlock(kStaticFlags, nullptr, nullptr);
    return bRendered && view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, c.x, c.y, kStaticFlags);
}

void BM_StaticCellsDirect(benchmark::State& state)
{
    CStaticScene* pScene = StaticScene(state);
    if (pScene == nullptr) {
        return;
    }
    COmnara& view = pScene->m_bed.Area().m_cOmnara;
    for (const CPoint& pt : pScene->m_aPlaces) {
        if (!DrawStaticCell(view, pScene->m_cell, pt)) {
            state.SkipWithError("the cells were not drawn");
            return;
        }
    }
    for (auto _ : state) {
        for (const CPoint& pt : pScene->m_aPlaces) {
            DrawStaticCell(view, pScene->m_cell, pt);
        }
    }
}
BENCHMARK(BM_StaticCellsDirect);
const CBenchRatio s_staticRender("BM_StaticRender", "BM_StaticCellsDirect");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
