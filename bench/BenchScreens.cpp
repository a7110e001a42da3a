// The world-map screen's map drawing beside the same drawing made with the video classes alone,
// and the area map's frame beside its mosaic drawn alone, in the same run. The ratios are printed
// at the end.
//
//   BM_WorldMapDraw            CScreenWorldMap::DrawMap over the whole map control: the map image,
//                              50 visible areas with their icons and captions, the party marker
//   BM_WorldMapDrawVideoOnly   the same mosaic part, the same icon and marker cells and the same
//                              caption texts at the same places, drawn straight through the mosaic,
//                              cell, font and video-mode classes (captions fetched beforehand)
//
//   BM_AreaMapFrame            the area map view's full redraw: a 320 x 240 map image, the fog of
//                              an area explored to one half, six party markers, the view rectangle
//   BM_AreaMapMosaicOnly       the same map image drawn alone through the mosaic class
//   BM_AreaMapMarkerBlink      the view's markers-only path (the markers and the view rectangle)
//
// On the creature test bed: 32-bit memory surfaces, a 640 x 480 map image, an icon of 24 x 24.
// The store's rows beside plain icon draws follow (their block below).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CIcon.h"
#include "CItem.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CScreenWorldMapControls.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "StoreScreenFixture.h"
#include "afx/CSingleLock.h"
#include "MosBuilder.h"
#include "UiFonts.h"

namespace {

constexpr DWORD AREAS = 50;
constexpr LONG MAP_WIDTH = 640;
constexpr LONG MAP_HEIGHT = 480;

BamFrameSpec Solid(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return frame;
}

std::vector<BYTE> IconBam(int nSequences)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    for (int n = 0; n < nSequences; n++) {
        bam.AddSequence({ bam.AddFrame(Solid(24, 24, static_cast<BYTE>(10 + n))) });
    }
    return bam.Bam();
}

// The test bed with the map's art, a world map of 50 visible areas (a grid of 10 by 5, each with
// a caption), the screen's map control over the whole display, and the screen opened on the map.
class CWorldMapBench {
public:
    CWorldMapBench()
    {
        m_bed.Set().Record("BNWMAP", "MOS", MosBuilder::M640().Bytes());
        m_bed.Set().Record("BNWICON", "BAM", IconBam(4));
        m_bed.Set().Record(CScreenWorldMap::PARTY_MARKER, "BAM", IconBam(1));
        m_bed.Set().Record("FLOATTXT", "BAM", UiFonts::Mono13().Bam());
        m_bed.Build();
        m_bed.World().HookSleeps(TRUE);
        // The caption font's logical name reads the fixture's own font (the ini is not read).
        for (int n = 0; n < TESSEL_NUM_FONT_NAMES; n++) {
            if (g_pTessel->m_sFontNames[n].IsEmpty()) {
                g_pTessel->m_sFontNames[n] = n == TESSEL_NUM_FONT_NAMES - 1 ? "FLOATTXT" : "NORMAL";
            }
        }
        CWorldMapWriter::SWorldMap wmap;
        wmap.aMaps.resize(1);
        CWorldMapWriter::SMap& map = wmap.aMaps[0];
        map.sMosaic = "BNWMAP";
        map.sIcons = "BNWICON";
        map.nWidth = MAP_WIDTH;
        map.nHeight = MAP_HEIGHT;
        for (DWORD n = 0; n < AREAS; n++) {
            CWorldMapWriter::SArea area;
            area.sArea = "BNA" + std::to_string(n);
            area.nFlags = CWorldMapWriter::VISIBLE | CWorldMapWriter::REACHABLE;
            area.nX = static_cast<LONG>(32 + 64 * (n % 10));
            area.nY = static_cast<LONG>(40 + 90 * (n / 10));
            area.nIconSequence = n % 4;
            area.nCaption = 100 + n;
            map.aAreas.push_back(area);
        }
        std::vector<BYTE> aBytes;
        std::string sError;
        if (!CWorldMapWriter::Build(wmap, aBytes, sError)
            || !m_bed.Game().GetWorldMap().UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size()))) {
            return;
        }
        m_bed.Game().GetGameSave().m_saveStateArea = CResRef("BNA0");
        m_bed.Game().GetGameSave().m_nSaveStateValue = 0xFFFFFFFF;
        m_bReady = TRUE;
    }

    ~CWorldMapBench()
    {
        if (m_pScreen != nullptr) {
            m_pScreen->StopWorldMap(TRUE);
            m_pScreen->m_cUIManager.UnInit();
            m_pApp->m_pActiveEngine = nullptr;
            m_pApp->m_pEngineWorldMap = nullptr;
            // The test bed's own world screen again: the bed tears its game down only while that
            // screen is the application's, and its engine list must not outlive its screens.
            m_pApp->m_pEngineWorld = m_pBedWorld;
            m_pScreen.reset();
            m_pWorld.reset();
        }
        m_bed.StopDisplay();
        m_bed.World().HookSleeps(FALSE);
    }

    // The display and the opened screen, on first use; FALSE when either could not be made.
    BOOL Display()
    {
        if (m_pScreen != nullptr) {
            return TRUE;
        }
        if (!m_bReady || !m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        m_pApp = g_pTavrelTessel;
        m_pBedWorld = m_pApp->m_pEngineWorld;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pScreen = std::make_unique<CScreenWorldMap>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineWorldMap = m_pScreen.get();
        m_pScreen->pVidMode = m_bed.Mode();
        m_pApp->m_pActiveEngine = m_pScreen.get();
        CUIManager& manager = m_pScreen->m_cUIManager;
        manager.m_bLoaded = TRUE;
        for (DWORD nId : { 0u, 1u }) {
            CHU_PANEL info {};
            info.nId = nId;
            info.nWidth = MAP_WIDTH;
            info.nHeight = MAP_HEIGHT;
            CUIPanel* pPanel = new CUIPanel(&manager, &info);
            manager.AddPanel(pPanel);
            CHU_CONTROL_BUTTON done {};
            done.nId = 0;
            done.nWidth = 40;
            done.nHeight = 20;
            pPanel->AddControl(new CUIControlButtonWorldMapDone(pPanel, &done));
            CHU_CONTROL_BUTTON mapControl {};
            mapControl.nId = 4;
            mapControl.nWidth = MAP_WIDTH;
            mapControl.nHeight = MAP_HEIGHT;
            pPanel->AddControl(new CUIControlButtonWorldMapMap(pPanel, &mapControl));
        }
        m_pScreen->StartWorldMap(CScreenWorldMap::MODE_BROWSE, 8, FALSE);
        return m_pScreen->m_aAreaRects.size() == AREAS && m_pScreen->m_vmMap.m_cResMosaic.GetRes() != nullptr
            && m_pScreen->m_vcAreaIcons.m_cResCell.GetRes() != nullptr;
    }

    CScreenWorldMap& Screen() { return *m_pScreen; }
    CVidMode* Mode() { return m_bed.Mode(); }
    COmnGame& Game() { return m_bed.Game(); }

private:
    CreatureTestBed m_bed;
    BOOL m_bReady = FALSE;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pBedWorld = nullptr;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenWorldMap> m_pScreen;
};

std::unique_ptr<CWorldMapBench> g_pBench;

CWorldMapBench* Bench(benchmark::State& state)
{
    if (g_pBench == nullptr) {
        g_pBench = std::make_unique<CWorldMapBench>();
    }
    if (!g_pBench->Display()) {
        state.SkipWithError("the world map's display could not be set up");
        return nullptr;
    }
    return g_pBench.get();
}

void BM_WorldMapDraw(benchmark::State& state)
{
    CWorldMapBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    const CRect rAll(0, 0, MAP_WIDTH, MAP_HEIGHT);
    if (!pBench->Screen().DrawMap(rAll)) {
        state.SkipWithError("the map did not draw");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pBench->Screen().DrawMap(rAll));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * AREAS);
}
BENCHMARK(BM_WorldMapDraw)->Unit(benchmark::kMicrosecond);

void BM_WorldMapDrawVideoOnly(benchmark::State& state)
{
    CWorldMapBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CVidMosaic mosaic;
    mosaic.m_cResMosaic.SetResRef(CResRef("BNWMAP"), TRUE, TRUE);
    CVidCell icons;
    icons.SetResRef(CResRef("BNWICON"), FALSE);
    CVidCell marker;
    marker.SetResRef(CResRef(CScreenWorldMap::PARTY_MARKER), FALSE);
    CVidFont font;
    font.SetResRef(CResRef("FLOATTXT"), FALSE, TRUE);
    // The same places and texts as the screen's: icon points, caption rectangles and captions.
    CWorldMap& map = pBench->Game().GetWorldMap();
    const std::vector<CRect>& aRects = pBench->Screen().m_aAreaRects;
    std::vector<CPoint> aIcons;
    std::vector<WORD> aSequences;
    std::vector<CString> aCaptions;
    std::vector<CPoint> aCaptionPoints;
    for (DWORD n = 0; n < AREAS; n++) {
        CWorldMapArea* pArea = map.GetArea(0, n);
        aIcons.push_back(map.GetAreaPosition(pArea));
        aSequences.push_back(static_cast<WORD>(pArea->m_nIconSequence));
        STR_RES text;
        g_pTavrelTessel->m_cTlkTable.Fetch(pArea->m_strrefCaption, text);
        aCaptions.push_back(text.szText);
        const LONG w = font.GetStringLength(aCaptions.back(), FALSE);
        const CRect& r = aRects[n];
        aCaptionPoints.emplace_back(r.left + (r.Width() - w) / 2, r.bottom);
    }
    const CPoint ptMarker = aIcons[0];
    CVidMode* pMode = pBench->Mode();
    const RECT rSrc = { 0, 0, MAP_WIDTH, MAP_HEIGHT };
    const RECT rLocal = { 0, 0, MAP_WIDTH, MAP_HEIGHT };
    for (auto _ : state) {
        RECT rClip = rLocal;
        mosaic.Render(0, 0, 0, rSrc, rClip, 0, FALSE);
        RECT rLock = rLocal;
        if (!pMode->BKLock(rLock)) {
            state.SkipWithError("the back surface did not lock");
            return;
        }
        for (DWORD n = 0; n < AREAS; n++) {
            icons.SetSequence(aSequences[n]);
            icons.SetFrame(0);
            icons.RealizePalette(0);
            pMode->BKRender(&icons, aIcons[n].x, aIcons[n].y, rLocal, FALSE, 0);
            pMode->TextOut(&font, aCaptions[n], aCaptionPoints[n].x, aCaptionPoints[n].y, rLocal, 0, FALSE);
        }
        pMode->BKRender(&marker, ptMarker.x, ptMarker.y, rLocal, FALSE, 0);
        pMode->BKUnlock();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * AREAS);
}
BENCHMARK(BM_WorldMapDrawVideoOnly)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_ratio("BM_WorldMapDraw", "BM_WorldMapDrawVideoOnly");

// ---- the area map ----

constexpr LONG AREA_MAP_WIDTH = 320;
constexpr LONG AREA_MAP_HEIGHT = 240;

// A map screen whose view shows an area of 3413 x 2560 pixels (its map 320 x 240), the left half
// of its tiles explored, six party members spread over it.
class CAreaMapBench {
public:
    CAreaMapBench()
    {
        m_bed.Set().Record("ZZBMAP", "MOS", MosBuilder::M320().Bytes());
        m_bed.Build();
        m_bed.World().HookSleeps(TRUE);
    }
    ~CAreaMapBench()
    {
        if (m_pScreen != nullptr) {
            for (CGameSprite* pMember : m_aMembers) {
                pMember->m_pArea = nullptr;
            }
            m_pScreen->m_cUIManager.UnInit();
            g_pTavrelTessel->m_pEngineMap = nullptr;
            m_pScreen.reset();
        }
        m_pArea.reset();
        m_bed.StopDisplay();
        m_bed.World().HookSleeps(FALSE);
    }
    BOOL Display()
    {
        if (m_pScreen != nullptr) {
            return TRUE;
        }
        if (!m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = &m_bed.Game();
        m_pArea->m_resRef = CResRef("ZZBMAP");
        m_pArea->m_cOmnara.nAreaX = AREA_MAP_WIDTH * 32 / 3;
        m_pArea->m_cOmnara.nAreaY = AREA_MAP_HEIGHT * 32 / 3;
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 640, 400);
        m_pArea->m_visibility.Init(m_pArea.get());
        CVisibilityMap& map = m_pArea->m_visibility;
        for (LONG y = 0; y < map.m_nHeight; y++) {
            for (LONG x = 0; x < map.m_nWidth / 2; x++) {
                map.m_pMap[y * map.m_nWidth + x].fetch_or(0x8000);
            }
        }
        for (int n = 0; n < CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS; n++) {
            CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(0x6000), CPoint(100 + 30 * n, 100));
            if (pMember == nullptr) {
                return FALSE;
            }
            m_aMembers.push_back(pMember);
        }
        m_pScreen = std::make_unique<CScreenMap>();
        g_pTavrelTessel->m_pEngineMap = m_pScreen.get();
        CUIManager& manager = m_pScreen->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info {};
        info.nId = CScreenMap::PANEL_MAIN;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        CHU_CONTROL_BUTTON record {};
        record.nId = CScreenMap::CONTROL_AREA_MAP;
        record.nWidth = AREA_MAP_WIDTH;
        record.nHeight = AREA_MAP_HEIGHT;
        m_pView = new CUIControlButtonMapAreaMap(pPanel, &record);
        pPanel->AddControl(m_pView);
        m_pView->SetArea(m_pArea.get());
        // The members stand in the view's area (entered here, not in its lists).
        for (int n = 0; n < CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS; n++) {
            m_aMembers[n]->m_pArea = m_pArea.get();
            m_pView->m_aPartyMarkers[n] = CUIControlButtonMapAreaMap::SPartyMarker {
                static_cast<INT>(300 + 400 * n), static_cast<INT>(500 + 250 * n), m_aMembers[n]->m_id };
        }
        m_pView->m_nPartyMarkers = CUIControlButtonMapAreaMap::NUM_PARTY_MARKERS;
        m_pView->m_rView = CRect(600, 600, 1240, 1000);
        return m_pView->HasArea();
    }
    // One frame: the full redraw, or the markers-only path.
    BOOL Frame(BOOL bFull)
    {
        m_pView->m_rClip = m_pView->GetScreenRect();
        if (bFull) {
            m_pView->m_nRenderCount = 1;
            return m_pView->Render(TRUE);
        }
        m_pView->m_nRenderCount = 0;
        m_pView->m_nMarkerRefresh = 2;
        return m_pView->Render(FALSE);
    }

private:
    CreatureTestBed m_bed;
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<CScreenMap> m_pScreen;
    CUIControlButtonMapAreaMap* m_pView = nullptr;
    std::vector<CGameSprite*> m_aMembers;
};

std::unique_ptr<CAreaMapBench> g_pAreaMapBench;

CAreaMapBench* AreaMapBench(benchmark::State& state)
{
    if (g_pAreaMapBench == nullptr) {
        g_pAreaMapBench = std::make_unique<CAreaMapBench>();
    }
    if (!g_pAreaMapBench->Display()) {
        state.SkipWithError("the area map's display could not be set up");
        return nullptr;
    }
    return g_pAreaMapBench.get();
}

void BM_AreaMapFrame(benchmark::State& state)
{
    CAreaMapBench* pBench = AreaMapBench(state);
    if (pBench == nullptr) {
        return;
    }
    if (!pBench->Frame(TRUE)) {
        state.SkipWithError("the map did not draw");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pBench->Frame(TRUE));
    }
}
BENCHMARK(BM_AreaMapFrame)->Unit(benchmark::kMicrosecond);

void BM_AreaMapMosaicOnly(benchmark::State& state)
{
    if (AreaMapBench(state) == nullptr) {
        return;
    }
    CVidMosaic mosaic;
    mosaic.m_cResMosaic.SetResRef(CResRef("ZZBMAP"), TRUE, TRUE);
    const RECT rAll = { 0, 0, AREA_MAP_WIDTH, AREA_MAP_HEIGHT };
    for (auto _ : state) {
        benchmark::DoNotOptimize(mosaic.Render(0, 0, 0, rAll, rAll, 0x20000, FALSE));
    }
}
BENCHMARK(BM_AreaMapMosaicOnly)->Unit(benchmark::kMicrosecond);

void BM_AreaMapMarkerBlink(benchmark::State& state)
{
    CAreaMapBench* pBench = AreaMapBench(state);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pBench->Frame(FALSE));
    }
}
BENCHMARK(BM_AreaMapMarkerBlink)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_ratioAreaMap("BM_AreaMapFrame", "BM_AreaMapMosaicOnly");
const CBenchRatio s_ratioBlink("BM_AreaMapMarkerBlink", "BM_AreaMapFrame");

// ---- store rows ----
//
//   BM_StoreRowsRender     four store rows drawn: an icon each, a stack of 20, a chosen count of
//                          5, the "STORTIN2" tint of an unidentified item and the "STORTINT" tint of
//                          an unusable one (the rows' own Render, under the render lock)
//   BM_StoreRowsIconsOnly  the same four icons with the same numbers drawn by four plain
//                          CIcon::RenderIcon calls

constexpr WORD STORE_ROW = 36;

// The test bed with the items' icon and the tints, a store screen whose buy-and-sell panel holds
// four rows of the icon's size, each showing its item.
class CStoreRowsBench {
public:
    CStoreRowsBench()
    {
        m_bed.Set().Record("BNSICON", "BAM", IconBam(2));
        m_bed.Set().Record("STORTINT", "BAM", IconBam(1));
        m_bed.Set().Record("STORTIN2", "BAM", IconBam(1));
        m_bed.Set().Record("NUMBER", "BAM", BamBuilder::Number().Bam());
        SItmFile item = ItemPresets::Item("DMGEM");
        item.sInventoryIcon = "BNSICON";
        item.nMaxStackAmount = 20;
        m_bed.Set().Record("BNSITEM", "ITM", ItemPresets::Bytes(item));
        m_bed.Build();
    }

    ~CStoreRowsBench()
    {
        if (m_pStore != nullptr) {
            for (CUIControlButtonStoreItemRow* pRow : m_aRows) {
                pRow->SetItem(nullptr);
            }
            m_pStore->DestroyStoreItems(TRUE);
            m_pStore->m_cUIManager.UnInit();
            m_pApp->m_pEngineStore = nullptr;
            m_pStore.reset();
        }
        m_bed.StopDisplay();
    }

    BOOL Display()
    {
        if (m_pStore != nullptr) {
            return TRUE;
        }
        if (!m_bed.StartDisplay(EVidFormat::BPP32)) {
            return FALSE;
        }
        m_pApp = g_pTavrelTessel;
        m_pStore = std::make_unique<CScreenStore>();
        m_pApp->m_pEngineStore = m_pStore.get();
        StoreScreenFixture::MakePanels(m_pStore->m_cUIManager);
        CUIPanel* pPanel = m_pStore->m_cUIManager.GetPanel(CScreenStore::PANEL_BUYSELL);
        pPanel->SetControlsActive(TRUE);
        // Stack 20; chosen 5; unidentified; unusable.
        const WORD aUses[] = { 20, 1, 1, 1 };
        const DWORD aChosen[] = { 1, 5, 1, 1 };
        const DWORD aFlags[] = { CItem::FLAG_IDENTIFIED, CItem::FLAG_IDENTIFIED, 0, CItem::FLAG_IDENTIFIED };
        for (DWORD n = 0; n < 4; n++) {
            auto* pRow = dynamic_cast<CUIControlButtonStoreItemRow*>(pPanel->GetControl(5 + n));
            if (pRow == nullptr) {
                return FALSE;
            }
            pRow->m_nX = static_cast<int>(10 + 2 * STORE_ROW * n);
            pRow->m_nY = 100;
            pRow->m_nWidth = STORE_ROW;
            pRow->m_nHeight = STORE_ROW;
            m_aItems[n] = std::make_unique<CItem>(CResRef("BNSITEM"), aUses[n], 0, 0, 0, aFlags[n]);
            pRow->SetItem(m_aItems[n].get());
            pRow->SetUsable(n != 3);
            pRow->SetEnabled(TRUE);
            CScreenStoreItem* pEntry = new CScreenStoreItem();
            pEntry->m_nCount = aChosen[n];
            m_pStore->m_lStoreItems.AddTail(pEntry);
            m_aRows.push_back(pRow);
            m_aStacks.push_back(aUses[n]);
            m_aCounts.push_back(aChosen[n] >= 2 ? static_cast<WORD>(aChosen[n]) : 0);
        }
        return m_aRows.front()->m_item.GetInventoryIcon() == CResRef("BNSICON");
    }

    CStoreRowsBench(const CStoreRowsBench&) = delete;
    CStoreRowsBench& operator=(const CStoreRowsBench&) = delete;

    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenStore> m_pStore;
    std::unique_ptr<CItem> m_aItems[4];
    std::vector<CUIControlButtonStoreItemRow*> m_aRows;
    std::vector<WORD> m_aStacks;
    std::vector<WORD> m_aCounts;
};

std::unique_ptr<CStoreRowsBench> g_pStoreRows;

CStoreRowsBench* StoreRows(benchmark::State& state)
{
    if (g_pStoreRows == nullptr) {
        // One test bed at a time: the world map's goes first.
        g_pBench.reset();
        g_pStoreRows = std::make_unique<CStoreRowsBench>();
    }
    if (!g_pStoreRows->Display()) {
        state.SkipWithError("the store rows could not be set up");
        return nullptr;
    }
    return g_pStoreRows.get();
}

void BM_StoreRowsRender(benchmark::State& state)
{
    CStoreRowsBench* pBench = StoreRows(state);
    if (pBench == nullptr) {
        return;
    }
    CCriticalSection& lock = pBench->m_pStore->m_cUIManager.m_csRender;
    for (auto _ : state) {
        CSingleLock hold(&lock, TRUE);
        for (CUIControlButtonStoreItemRow* pRow : pBench->m_aRows) {
            benchmark::DoNotOptimize(pRow->Render(TRUE));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_StoreRowsRender)->Unit(benchmark::kMicrosecond);

void BM_StoreRowsIconsOnly(benchmark::State& state)
{
    CStoreRowsBench* pBench = StoreRows(state);
    if (pBench == nullptr) {
        return;
    }
    std::vector<CPoint> aPoints;
    for (CUIControlButtonStoreItemRow* pRow : pBench->m_aRows) {
        const RECT r = pRow->GetScreenRect();
        aPoints.emplace_back(r.left, r.top);
    }
    const CRect rClip(0, 0, 640, 480);
    const CResRef icon("BNSICON");
    for (auto _ : state) {
        for (size_t n = 0; n < aPoints.size(); n++) {
            CIcon::RenderIcon(aPoints[n], CSize(STORE_ROW, STORE_ROW), rClip, icon, FALSE, 0, pBench->m_aStacks[n], FALSE,
                pBench->m_aCounts[n], FALSE);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_StoreRowsIconsOnly)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_storeRowsRatio("BM_StoreRowsRender", "BM_StoreRowsIconsOnly");

} // namespace

int main(int argc, char** argv)
{
    const int nResult = RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
    // The screens and their test beds go before the process's static objects.
    g_pBench.reset();
    g_pAreaMapBench.reset();
    g_pStoreRows.reset();
    return nResult;
}
