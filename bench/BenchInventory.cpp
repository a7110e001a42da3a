// The inventory screen's item places drawn, beside the plain icon drawing they build on, in the
// same run:
//
//   BM_InventoryMainPanelRender   the 41 item-place controls of the main panel, each invalidated
//                                 and drawn (slot frame, icon with its count, the unidentified
//                                 tint on every other item), for a party member whose 36 places
//                                 and the 5 ground places before its feet are all filled
//   BM_IconRenderLoopLowerBound   41 plain CIcon::RenderIcon calls of the same icon and count at
//                                 the same places (a floor: no frame, no look-up, no tint)
//   BM_PaperDollRender            the paper doll of a member with body, weapon, shield and helmet
//                                 (128 by 160 pictures), invalidated and drawn from its cached
//                                 bitmaps (exported once before the loop)
//   BM_BitmapRenderLoop           the same four bitmaps drawn by CVidBitmap::Render into the same
//                                 surface at the same place (a floor: no character access, no part
//                                 look-up, no cache check)
//
// On the creature test bed: 32-bit memory surfaces, the member standing in the bed's area.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchCreatureBed.h"
#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CreatureTestBed.h"
#include "CPalette256Fixture.h"
#include "CVidBitmap.h"
#include "DollPartsAnimation.h"
#include "ItemPresets.h"

namespace {

const WORD PLACE = 36;
const CPoint STAND(200, 200);
// The item places' control ids, in the order they are laid out (a grid of 10 a row).
const DWORD PLACE_IDS[] = { 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 68, 69, 70, 71, 72 };
const SHORT FILLED_SLOTS[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38 };

// The paper doll's parts (weapon, body, shield, helmet: the animation's order is body, weapon,
// shield, helmet), its bitmaps and its place.
const char* const DOLL_PARTS[] = { "BNBOD", "BNWEA", "BNSHL", "BNHLM" };
const char* const DOLL_BITMAPS[] = { "PpDollWe", "PpDollBo", "PpDollSh", "PpDollHe" };
const POINT DOLL_AT = { 500, 40 };

POINT PlaceAt(size_t n)
{
    return POINT { static_cast<LONG>(10 + 50 * (n % 10)), static_cast<LONG>(10 + 50 * (n / 10)) };
}

using BenchBed::Solid;

// The test bed with the art and items, a member carrying 36 items, a ground pile of 5, and the
// screen's main panel of 41 places on the display.
class CInventoryBench {
public:
    CInventoryBench()
    {
        m_bed.Set().Record("IBENCH", "BAM", BenchBed::SolidBam({ { Solid(8, 8, 5) }, { Solid(32, 32, 7) } }));
        std::vector<BamFrameSpec> aSlotFrames;
        for (BYTE n = 0; n < 5; n++) {
            aSlotFrames.push_back(Solid(PLACE, PLACE, static_cast<BYTE>(10 + n)));
        }
        m_bed.Set().Record("BNSLOT", "BAM", BenchBed::SolidBam({ aSlotFrames }));
        for (const char* pszTint : { "STORTINT", "STORTIN2" }) {
            m_bed.Set().Record(pszTint, "BAM", BenchBed::SolidBam({ { Solid(PLACE, PLACE, 20) } }));
        }
        m_bed.Set().Record("NUMBER", "BAM", BamBuilder::Number().Bam());
        SItmFile item = ItemPresets::Item("BNITEM");
        item.sInventoryIcon = "IBENCH";
        item.nMaxStackAmount = 20;
        m_bed.Set().Record("BNITEM", "ITM", ItemPresets::Bytes(item));
        for (const char* szPart : DOLL_PARTS) {
            m_bed.Set().Record(std::string(szPart) + "INV", "BAM", DollPartsAnimation::PartBam(20, 40));
            m_bed.Set().Record(szPart, "PLT", DollPartsAnimation::PartPlt(128, 160));
        }
        m_bed.Set().Record("MPAL256", "BMP", CPalette256Fixture::MakeBitmap());
        for (const char* szBitmap : DOLL_BITMAPS) {
            m_bed.Set().SaveRecord(szBitmap, "BMP", CPalette256Fixture::MakeBitmap(1));
        }
        m_pMember = BenchBed::StartBed(m_bed, 0x5100, STAND);
        if (m_pMember == nullptr) {
            return;
        }
        // The member wears the four parts; the doll's bitmaps go to the save folder's key entries.
        auto* pDoll = new DollPartsAnimation();
        for (int n = 0; n < 4; n++) {
            pDoll->m_asNames[n] = DOLL_PARTS[n];
        }
        m_pMember->SetAnimation(pDoll);
        m_bed.Game().m_sTempSaveDir = "hd0:\\temp\\";
        for (size_t n = 0; n < sizeof(FILLED_SLOTS) / sizeof(FILLED_SLOTS[0]); n++) {
            CItem*& pSlot = m_pMember->m_equipment.m_items[FILLED_SLOTS[n]];
            delete pSlot;
            pSlot = new CItem(CResRef("BNITEM"), 5, 0, 0, 0, n % 2 == 0 ? CItem::FLAG_IDENTIFIED : 0);
        }
        m_pApp = g_pTavrelTessel;
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        // The ground pile at the member's feet, made on the game loop as the screen makes it.
        const LONG idPile = m_pInventory->GetGroundPileId(0, CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameObject* pPile = nullptr;
        if (idPile == CGameObjectArray::INVALID_INDEX
            || m_bed.Game().m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pPile, INFINITE)
                != CGameObjectArray::SUCCESS) {
            m_pMember = nullptr;
            return;
        }
        for (int n = 0; n < 5; n++) {
            static_cast<CGameContainer*>(pPile)->SetItem(CGameContainer::SLOT_APPEND,
                new CItem(CResRef("BNITEM"), 5, 0, 0, 0, CItem::FLAG_IDENTIFIED));
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        m_pInventory->m_bItemsEnabled.store(TRUE);
        m_pInventory->m_nSelectedCharacter = 0;
    }

    ~CInventoryBench()
    {
        if (m_pInventory != nullptr) {
            m_pInventory->m_cUIManager.UnInit();
            m_pApp->m_pActiveEngine = nullptr;
            m_pApp->m_pEngineInventory = nullptr;
        }
        BenchBed::StopBed(m_bed);
    }

    // The display and the panel, on first use; FALSE when either could not be made.
    BOOL Display()
    {
        if (m_pPanel != nullptr) {
            return TRUE;
        }
        if (m_pMember == nullptr || !m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        // The screen becomes the active one once the display runs.
        m_pInventory->pVidMode = m_bed.Mode();
        m_pApp->m_pActiveEngine = m_pInventory.get();
        CUIManager& manager = m_pInventory->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info;
        info.nId = CScreenInventory::PANEL_MAIN;
        info.x = 0;
        info.y = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pPanel);
        for (size_t n = 0; n < sizeof(PLACE_IDS) / sizeof(PLACE_IDS[0]); n++) {
            const POINT pt = PlaceAt(n);
            CHU_CONTROL_BUTTON record {};
            record.nId = PLACE_IDS[n];
            record.x = static_cast<WORD>(pt.x);
            record.y = static_cast<WORD>(pt.y);
            record.nWidth = PLACE;
            record.nHeight = PLACE;
            record.refBam = CResRef("BNSLOT");
            CUIControlButtonInventorySlot* pSlot = new CUIControlButtonInventorySlot(m_pPanel, &record);
            pSlot->m_rClip = RECT { 0, 0, 640, 480 };
            m_pPanel->AddControl(pSlot);
            m_aPlaces.push_back(pSlot);
        }
        CHU_CONTROL_BUTTON doll {};
        doll.nId = CScreenInventory::CONTROL_PAPER_DOLL;
        doll.x = static_cast<WORD>(DOLL_AT.x);
        doll.y = static_cast<WORD>(DOLL_AT.y);
        doll.nWidth = 128;
        doll.nHeight = 160;
        m_pDoll = new CUIControlButtonInventoryPaperDoll(m_pPanel, &doll);
        m_pDoll->m_rClip = RECT { 0, 0, 640, 480 };
        m_pPanel->AddControl(m_pDoll);
        return TRUE;
    }

    CUIControlButtonInventoryPaperDoll* Doll() { return m_pDoll; }

    std::vector<CUIControlButtonInventorySlot*>& Places() { return m_aPlaces; }

private:
    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    CGameSprite* m_pMember = nullptr;
    std::unique_ptr<CScreenInventory> m_pInventory;
    CUIPanel* m_pPanel = nullptr;
    std::vector<CUIControlButtonInventorySlot*> m_aPlaces;
    CUIControlButtonInventoryPaperDoll* m_pDoll = nullptr;
};

std::unique_ptr<CInventoryBench> g_pBench;

CInventoryBench* Bench(benchmark::State& state)
{
    return BenchBed::Fixture(g_pBench, state, "the inventory's display could not be set up");
}

void BM_InventoryMainPanelRender(benchmark::State& state)
{
    CInventoryBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    for (CUIControlButtonInventorySlot* pSlot : pBench->Places()) {
        if (!pSlot->Render(TRUE)) {
            state.SkipWithError("an item place did not draw");
            return;
        }
    }
    for (auto _ : state) {
        for (CUIControlButtonInventorySlot* pSlot : pBench->Places()) {
            pSlot->InvalidateRect();
            pSlot->Render(FALSE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 41);
}

void BM_IconRenderLoopLowerBound(benchmark::State& state)
{
    if (Bench(state) == nullptr) {
        return;
    }
    const CRect rClip(0, 0, 640, 480);
    const CResRef icon("IBENCH");
    for (auto _ : state) {
        for (size_t n = 0; n < 41; n++) {
            const POINT pt = PlaceAt(n);
            CIcon::RenderIcon(
                CPoint(pt.x, pt.y), CSize(PLACE, PLACE), rClip, icon, FALSE, 0, 5, FALSE, 0, FALSE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 41);
}

void BM_PaperDollRender(benchmark::State& state)
{
    CInventoryBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CUIControlButtonInventoryPaperDoll* pDoll = pBench->Doll();
    // The first frame exports the four bitmaps; the loop draws them from the cache.
    if (!pDoll->Render(TRUE)) {
        state.SkipWithError("the paper doll did not draw");
        return;
    }
    for (auto _ : state) {
        pDoll->InvalidateRect();
        pDoll->Render(FALSE);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}

void BM_BitmapRenderLoop(benchmark::State& state)
{
    CInventoryBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    // The bitmaps as the doll left them (its first frame exported them).
    if (!pBench->Doll()->Render(TRUE)) {
        state.SkipWithError("the paper doll did not draw");
        return;
    }
    const CRect rClip(DOLL_AT.x, DOLL_AT.y, DOLL_AT.x + 128, DOLL_AT.y + 160);
    for (auto _ : state) {
        for (const char* szBitmap : { "PpDollBo", "PpDollWe", "PpDollHe", "PpDollSh" }) {
            CVidBitmap bitmap(CResRef(szBitmap), FALSE);
            bitmap.Render(0, DOLL_AT.x, DOLL_AT.y, rClip, 5, FALSE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_IconRenderLoopLowerBound", BM_IconRenderLoopLowerBound)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_InventoryMainPanelRender", BM_InventoryMainPanelRender)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BitmapRenderLoop", BM_BitmapRenderLoop)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PaperDollRender", BM_PaperDollRender)->Unit(benchmark::kMicrosecond);
    const int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "BM_InventoryMainPanelRender", "BM_IconRenderLoopLowerBound" },
            { "BM_PaperDollRender", "BM_BitmapRenderLoop" } });
    g_pBench.reset();
    return nResult;
}
