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

#include "BenchAreaScene.h"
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
        for (const CPoint& pt : BenchViewGrid(m_bed.Area().m_cOmnara, kPiles, 60, 80)) {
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

// Kept to the program's end, as the program's other scenes are.
CPileScene* PileScene(benchmark::State& state)
{
    return KeptBenchScene<CPileScene>(state, "the piles were not made");
}

void BM_PileRender(benchmark::State& state)
{
    CPileScene* pScene = PileScene(state);
    if (pScene == nullptr) {
        return;
    }
    CGameArea& area = pScene->m_bed.Area();
    CVidMode* pMode = pScene->m_bed.Mode();
    if (!EachBenchObjectDraws(pScene->m_bed, pScene->m_aPiles)) {
        state.SkipWithError("a pile drew nothing");
        return;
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
    static_assert(kPileIcons == 3, "the three icons of a pile");
    CVidCell* const apCells[kPileIcons] = { &pCells[0], &pCells[1], &pCells[2] };
    return DrawBenchCellsInFxBox(view, apCells, kPileIcons, pt, size, centre, kPileFlags, &centre);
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
