// The ground piles' drawing in the objects-and-areas benchmark program, beside a reference in the
// same run.
//
//   BM_PileRender         40 ground piles of three items each drawn (CGameContainer::Render: the
//                         three icons' combined frame, the visibility and tint of the pile's
//                         place, the FX surface prepared from the back surface, the three icons,
//                         the walls in front, copied back)
//   BM_PileCellsDirect    the reference: the same 120 cells (CVidCell of the icons' BAM) drawn at
//                         the same places through the viewport's FX steps, three to a box as the
//                         pile draws them, with the pile's flags and a fixed tint
//
// The scene is the creature test bed's area (640 x 512, explored and seen) on the memory surfaces
// at 16 bits; each icon is the world fixture's sprite (one frame of 40 x 56).
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CItem.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"

namespace {

constexpr int kPiles = 40;
constexpr int kPileIcons = 3;
// The flags the pile draws with: the FX surface from the back surface, the tint, the walls.
constexpr DWORD kPileFlags = 0x1 | 0x10000 | 0x20000 | 0x100;
constexpr DWORD kPileTint = 0xC0C0C0;
const char* const kIconItems[kPileIcons] = { "ZZPILEA", "ZZPILEB", "ZZPILEC" };
const char* const kIconBams[kPileIcons] = { "ZZPIGIA", "ZZPIGIB", "ZZPIGIC" };

class CPileScene {
public:
    CPileScene()
    {
        for (int i = 0; i < kPileIcons; i++) {
            SItmFile item = ItemPresets::Item("DMROCK");
            item.sGroundIcon = kIconBams[i];
            m_bed.Set().Record(kIconItems[i], "ITM", ItemPresets::Bytes(item));
            m_bed.Set().Record(kIconBams[i], "BAM", CWorldFixture::SpriteBam().Bam());
        }
        m_bed.Build();
        m_bDisplay = m_bed.StartDisplay(EVidFormat::RGB565);
        if (!m_bDisplay) {
            return;
        }
        m_bed.Frame();
        // Eight columns of five piles spread over the part of the area the viewport shows (the
        // viewport is narrower than the window): a pile outside it draws nothing.
        const COmnara& view = m_bed.Area().m_cOmnara;
        const LONG nLeft = view.nCurrentX + 40;
        const LONG nTop = view.nCurrentY + 60;
        const LONG nStepX = (view.rViewPort.Width() - 80) / 7;
        const LONG nStepY = (view.rViewPort.Height() - 80) / 4;
        for (int n = 0; n < kPiles; n++) {
            const CPoint pt(nLeft + (n % 8) * nStepX, nTop + (n / 8) * nStepY);
            CGameContainer* pPile
                = CGameContainer::CreatePile(&m_bed.Area(), CRect(pt.x - 8, pt.y - 6, pt.x + 8, pt.y + 6));
            if (pPile == nullptr) {
                return;
            }
            for (const char* szItem : kIconItems) {
                pPile->m_lstItems.AddTail(new CItem(CResRef(szItem), 1, 0, 0, 0, 0));
            }
            pPile->RefreshPileIcons();
            pPile->m_bNewPile = 0;
            m_aPiles.push_back(pPile);
            m_aPlaces.push_back(pPile->m_pos);
        }
        for (int i = 0; i < kPileIcons; i++) {
            m_aCells[i].SetResRef(CResRef(kIconBams[i]), FALSE);
            m_aCells[i].SetTintColor(kPileTint);
        }
    }
    BOOL Ready() const
    {
        if (!m_bDisplay || m_aPiles.size() != static_cast<size_t>(kPiles)) {
            return FALSE;
        }
        for (const CGameContainer* p : m_aPiles) {
            if (p->m_nPileIcons != kPileIcons) {
                return FALSE;
            }
        }
        return TRUE;
    }

    CreatureTestBed m_bed;
    BOOL m_bDisplay = FALSE;
    std::vector<CGameContainer*> m_aPiles;
    std::vector<CPoint> m_aPlaces;
    CVidCell m_aCells[kPileIcons];
};

// Built at the first entry that needs it and kept to the program's end, as the program's other
// scenes are.
CPileScene* PileScene(benchmark::State& state)
{
    static CPileScene* s_pScene = nullptr;
    if (s_pScene == nullptr) {
        s_pScene = new CPileScene;
    }
    if (!s_pScene->Ready()) {
        state.SkipWithError("the piles were not made");
        return nullptr;
    }
    return s_pScene;
}

void BM_PileRender(benchmark::State& state)
{
    CPileScene* pScene = PileScene(state);
    if (pScene == nullptr) {
        return;
    }
    CGameArea& area = pScene->m_bed.Area();
    CVidMode* pMode = pScene->m_bed.Mode();
    // Each pile must really draw.
    for (CGameContainer* p : pScene->m_aPiles) {
        pScene->m_bed.World().FillBackSurface(3);
        const VidRef::Image before = pScene->m_bed.BackSurface();
        p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        if (pScene->m_bed.BackSurface().aBytes == before.aBytes) {
            state.SkipWithError("a pile drew nothing");
            return;
        }
    }
    for (auto _ : state) {
        for (CGameContainer* p : pScene->m_aPiles) {
            p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        }
    }
}
BENCHMARK(BM_PileRender);

// The three cells of one pile in one FX box: the frame's size and centre are the same for all
// three (one sprite), so the box is the frame's.
BOOL DrawPileCells(COmnara& view, CVidCell* pCells, const CPoint& pt, const CSize& size, const CPoint& centre)
{
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea
        = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy };
    if (!view.FXPrep(&rFx, kPileFlags, CVIDOMN_SURFACE_BACK, &pt, &centre) || !view.FXLock(&rFx, kPileFlags)) {
        return FALSE;
    }
    BOOL bRendered = TRUE;
    for (int i = kPileIcons - 1; i >= 0; i--) {
        bRendered = view.FXRender(&pCells[i], centre.x, centre.y, kPileFlags, 0) && bRendered;
    }
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rArea, 0, kPileFlags);
    view.FXUnlock(kPileFlags, nullptr, &centre);
    return bRendered && view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, kPileFlags);
}

void BM_PileCellsDirect(benchmark::State& state)
{
    CPileScene* pScene = PileScene(state);
    if (pScene == nullptr) {
        return;
    }
    COmnara& view = pScene->m_bed.Area().m_cOmnara;
    const BamFrameSpec frame = CWorldFixture::SpriteBam().Frames()[0];
    const CSize size(frame.nWidth, frame.nHeight);
    const CPoint centre(frame.nCentreX, frame.nCentreY);
    for (const CPoint& pt : pScene->m_aPlaces) {
        if (!DrawPileCells(view, pScene->m_aCells, pt, size, centre)) {
            state.SkipWithError("the cells were not drawn");
            return;
        }
    }
    for (auto _ : state) {
        for (const CPoint& pt : pScene->m_aPlaces) {
            DrawPileCells(view, pScene->m_aCells, pt, size, centre);
        }
    }
}
BENCHMARK(BM_PileCellsDirect);
const CBenchRatio s_pileRender("BM_PileRender", "BM_PileCellsDirect");

} // namespace
