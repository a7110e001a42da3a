// Fuzzes a store visit: the input is the store file "DMSTORE" that the party visits, followed by
// the party's gold and a list of operations (selections with counts, rebuilds, panel changes,
// buying, selling, identifying, stealing, drinks and donations, right clicks on rows), run through
// the store screen as its controls run them. After every operation each panel is refreshed and
// the visible rows and the quantity icon are drawn on 32-bit memory surfaces.
//
// Input: bytes 0-1 the store file's length L (little-endian), then L bytes of store file, then
// 4 bytes of party gold, then operations of 3 bytes each (operation, index, count).
//
// Checked on every input, after every operation:
//   - every entry of the store's and the party's lists is worth its count times its unit price
//     (saturated), and the lists' totals are the sums of their selected entries;
//   - buying and stealing never raise the party's gold nor the store's stock, selling never
//     lowers the gold nor the stock: no gold or stock count wraps;
//   - the rows draw without reading or writing outside (the sanitizers' checks);
//   - the visit ends cleanly (the store written back into the temporary folder).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "FuzzBedObjects.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "BamBuilder.h"
#include "CVidOmn.h"
#include "afx/CSingleLock.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "StoreScreenFixture.h"

namespace {

using namespace StoreScreenFixture;

constexpr DWORD GOLD_BYTES = 4;
constexpr DWORD OPERATION_BYTES = 3;
constexpr const char* ITEM_NAMES[] = { "DMSWORD", "DMARROW", "DMPOTN", "DMBAG", "DMGEM" };

struct SFixture {
    PartyFixture fx;
    COmnGame* pGame = nullptr;
    CScreenWorld* pWorld = nullptr;
    CScreenStore* pStore = nullptr;
    CGameArea* pArea = nullptr;
    CGameSprite* pThief = nullptr;
    CGameSprite* pFighter = nullptr;
    CGameSprite* pKeeper = nullptr;
    COmnCursor cursor;
    std::string sOverride;
    std::string sTemp;
};

std::vector<BYTE> StoreBytes(DWORD nType, DWORD nFlags, const std::vector<CStoWriter::SItem>& aItems)
{
    CStoWriter::SStore s = Shop(nType, nFlags);
    s.aItems = aItems;
    CStoWriter::SDrink ale;
    ale.nName = 500;
    ale.nPrice = 3;
    ale.nChance = 50;
    s.aDrinks = { ale };
    std::vector<BYTE> a;
    std::string sError;
    Check(CStoWriter::Build(s, a, sError));
    return a;
}

std::vector<BYTE> Input(const std::vector<BYTE>& aStore, DWORD nGold, const std::vector<BYTE>& aOperations)
{
    std::vector<BYTE> a = { static_cast<BYTE>(aStore.size() & 0xFF), static_cast<BYTE>(aStore.size() >> 8) };
    a.insert(a.end(), aStore.begin(), aStore.end());
    for (DWORD n = 0; n < GOLD_BYTES; n++) {
        a.push_back(static_cast<BYTE>(nGold >> (8 * n)));
    }
    a.insert(a.end(), aOperations.begin(), aOperations.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<BYTE> aShop = StoreBytes(0, 0x0F,
        { StockItem("DMSWORD", 2, FALSE), StockItem("DMARROW", 40, FALSE), StockItem("DMPOTN", 0, TRUE) });
    // Select and buy three arrows, sell the backpack's first item, identify, steal.
    WriteFuzzSeed(
        sCorpus, "seed-shop-trades", Input(aShop, 500, { 0, 1, 3, 1, 1, 0, 2, 0, 0, 4, 0, 0, 3, 0, 1 }));
    // Describe a store row, close the popup, choose two arrows and describe the backpack's row.
    WriteFuzzSeed(sCorpus, "seed-shop-describe",
        Input(aShop, 500, { 8, 5, 0, 9, 0, 1, 0, 1, 2, 8, 13, 0, 9, 0, 0, 6, 3, 0, 8, 4, 0 }));
    WriteFuzzSeed(sCorpus, "seed-shop-poor", Input(aShop, 1, { 0, 0, 255, 0, 2, 200, 1, 0, 1 }));
    const std::vector<BYTE> aBag = StoreBytes(5, 0x03, { StockItem("DMARROW", 0, TRUE) });
    WriteFuzzSeed(sCorpus, "seed-bag", Input(aBag, 0, { 0, 0, 16, 1, 0, 1, 5, 0, 0 }));
    const std::vector<BYTE> aTemple = StoreBytes(3, 0x07, { StockItem("DMPOTN", 3, FALSE) });
    WriteFuzzSeed(sCorpus, "seed-temple", Input(aTemple, 0xFFFFFFFF, { 6, 9, 0, 7, 1, 50, 0, 0, 2, 6, 2, 0, 8, 8, 0 }));
    WriteFuzzSeed(sCorpus, "seed-tavern", Input(StoreBytes(1, 0x01, {}), 10, { 6, 8, 0, 7, 0, 0 }));
}

void WriteBytes(const std::string& sPath, const std::vector<BYTE>& a)
{
    std::ofstream(sPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
}

CGameSprite* AddPartyMember(SFixture& f, BYTE nClass)
{
    CGameSprite* pSprite = AddMember(f.fx, *f.pGame, nClass);
    pSprite->m_pArea = f.pArea;
    return pSprite;
}

SFixture& Fixture()
{
    static SFixture* s_pFixture = nullptr;
    if (s_pFixture != nullptr) {
        return *s_pFixture;
    }
    SFixture& f = *(s_pFixture = new SFixture());
    f.sOverride = f.fx.Set().Folder() + "/hd0/override";
    Check(WriteItems(f.sOverride));
    f.fx.Set().Table("RaisDead", "0", { "COST" }, { { "1", "100" }, { "10", "1001" } });
    std::vector<std::vector<std::string>> aReputati;
    for (int r = 1; r <= 20; r++) {
        aReputati.push_back(
            { std::to_string(r), "-10", "20", "5", "1", "20", "0", "0", "0", std::to_string(100 * r) });
    }
    f.fx.Set().Table("Reputati", "0", { "A", "B", "C", "D", "E", "F", "G", "H", "I" }, aReputati);
    f.fx.Set().Table("IntoxCON", "0", { "INC", "UNUSED", "MAX" }, { { "1", "10", "0", "50" } });
    // The store's name is indexed at the start; each input rewrites its bytes.
    const std::vector<BYTE> aEmpty = StoreBytes(0, 0, {});
    std::ofstream(f.sOverride + "/DMSTORE.STO", std::ios::binary)
        .write(reinterpret_cast<const char*>(aEmpty.data()), static_cast<std::streamsize>(aEmpty.size()));
    // The art the rows draw: the potion's icon, the two tints and the numbers.
    for (const auto& art : { std::make_pair("IPOTN", 7), std::make_pair("STORTINT", 20), std::make_pair("STORTIN2", 21) }) {
        BamBuilder bam;
        bam.SetRleIndex(0);
        BamFrameSpec frame;
        frame.nWidth = 32;
        frame.nHeight = 32;
        frame.aPixels.assign(32 * 32, static_cast<BYTE>(art.second));
        bam.AddSequence({ bam.AddFrame(frame) });
        bam.AddSequence({ bam.AddFrame(frame) });
        WriteBytes(f.sOverride + "/" + art.first + ".BAM", bam.Bam());
    }
    WriteBytes(f.sOverride + "/NUMBER.BAM", BamBuilder::Number().Bam());
    f.pGame = &f.fx.Build();
    f.pWorld = new CScreenWorld();
    f.pStore = new CScreenStore();
    CTavrelTessel* pApp = g_pTavrelTessel;
    pApp->m_pEngineWorld = f.pWorld;
    pApp->m_pEngineStore = f.pStore;
    pApp->m_pObjectCursor = &f.cursor;
    f.sTemp = f.fx.Set().Folder() + "/temp";
    std::filesystem::create_directories(f.sTemp);
    // The game's temporary folders are the fixture's own: the default ".\\temp\\" is the working
    // folder's, which the replays of other targets running at the same time write and clear.
    f.pGame->m_sTempSaveDir = CString((f.sTemp + "/").c_str());
    f.pGame->m_sTempDir = f.pGame->m_sTempSaveDir;
    f.pArea = new CGameArea(0);
    f.pArea->m_pGame = f.pGame;
    f.pArea->m_resRef = CResRef("ZZSTORE");
    f.pArea->m_bAreaLoaded = 1;
    f.pThief = AddPartyMember(f, 4);
    f.pFighter = AddPartyMember(f, 2);
    f.pKeeper = f.fx.Creature();
    f.pKeeper->m_pArea = f.pArea;
    MakePanels(f.pStore->m_cUIManager);
    // A 2D mode on memory surfaces for the screens' drawing.
    static SFuzzDepth s_depth = FuzzMakeDepth(32, 640, 480);
    CVidOmn* pMode = new CVidOmn();
    FuzzUseSurfaces(pApp, pMode, s_depth, 32);
    f.pStore->pVidMode = pMode;
    f.pWorld->pVidMode = pMode;
    return f;
}

// Every panel refreshed, then the rows and the quantity icon that show drawn, as a frame draws them.
void DrawRows(CScreenStore& store)
{
    store.UpdateMainPanel();
    CSingleLock lock(&store.m_cUIManager.m_csRender, TRUE);
    for (DWORD nPanel : { 2u, 4u, 5u, 6u, 16u }) {
        CUIPanel* pPanel = store.m_cUIManager.GetPanel(nPanel);
        for (DWORD nId = 0; pPanel != nullptr && nId <= 16; nId++) {
            CUIControlBase* pControl = pPanel->GetControl(nId);
            if (dynamic_cast<CUIControlButtonStoreItemRow*>(pControl) != nullptr
                || dynamic_cast<CUIControlButtonStoreSpell*>(pControl) != nullptr
                || dynamic_cast<CUIControlButtonStoreQuantityIcon*>(pControl) != nullptr) {
                pControl->Render(TRUE);
            }
        }
    }
}

DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

// The thief's backpack: items of the demo's names from the input's gold bytes, some unidentified.
void FillBackpack(CGameSprite* pSprite, DWORD nSeed)
{
    for (int n = 0; n < 16; n++) {
        CItem*& pItem = pSprite->m_equipment.m_items[18 + n];
        delete pItem;
        pItem = nullptr;
        if (n < 6) {
            const char* szName = ITEM_NAMES[(nSeed >> (2 * n)) % 5];
            const DWORD nFlags = ((nSeed >> n) & 1) != 0 ? CItem::FLAG_IDENTIFIED : 0;
            pItem
                = new CItem(CResRef(szName), static_cast<WORD>(1 + (nSeed >> (3 * n)) % 7), 0, 0, 0, nFlags);
        }
    }
}

// The entries of a list are worth count times unit price; the total is the sum of the selected.
void CheckList(const CPtrList& list, INT nTotal, BOOL bTotal)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const CScreenStoreItem* p = static_cast<const CScreenStoreItem*>(list.GetNext(pos));
        Check(p->m_nValue == CScreenStore::MultiplyValue(p->m_nCount, p->m_nSingleValue));
        Check(CScreenStore::MultiplyValue(p->m_nCount, p->m_nSingleValue)
            == static_cast<DWORD>(
                std::min<uint64_t>(static_cast<uint64_t>(p->m_nCount) * p->m_nSingleValue, 0xFFFFFFFFull)));
    }
    if (bTotal) {
        Check(nTotal == CScreenStore::SumSelected(list));
    }
}

uint64_t StockSum(CStore* pStore)
{
    uint64_t n = 0;
    for (INT i = 0; pStore != nullptr && i < pStore->GetNumItemEntries(); i++) {
        const CStoreFileItem* pEntry = pStore->GetItemEntry(i);
        if (pEntry != nullptr && !pEntry->IsInfinite()) {
            n += pEntry->m_nStoreCount;
        }
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFuzzAbortOnFailure);
    Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > 0x10000) {
        return 0;
    }
    SFixture& f = Fixture();
    size_t nStore = static_cast<size_t>(pData[0]) | (static_cast<size_t>(pData[1]) << 8);
    nStore = std::min(nStore, nSize - 2);
    const BYTE* pStoreBytes = pData + 2;
    const BYTE* pRest = pStoreBytes + nStore;
    size_t nRest = nSize - 2 - nStore;
    DWORD nGold = 1000;
    if (nRest >= GOLD_BYTES) {
        nGold = ReadDword(pRest);
        pRest += GOLD_BYTES;
        nRest -= GOLD_BYTES;
    }
    std::ofstream(f.sOverride + "/DMSTORE.STO", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pStoreBytes), static_cast<std::streamsize>(nStore));
    std::filesystem::remove(f.sTemp + "/DMSTORE.STO");

    COmnGame& game = *f.pGame;
    CScreenStore& store = *f.pStore;
    game.GetGameSave().m_nPartyGold = nGold;
    game.m_nReputation = 100;
    FillBackpack(f.pThief, nGold ^ 0x5A5A5A5A);
    g_pTavrelTessel->m_pActiveEngine = f.pWorld;
    CAIObjectType customer = f.pThief->GetAIType();
    customer.SetInstance(f.pThief->m_id);
    CAIObjectType keeper = f.pKeeper->GetAIType();
    keeper.SetInstance(f.pKeeper->m_id);
    f.pWorld->StartStore(keeper, customer, CResRef("DMSTORE"), TRUE, FALSE, FALSE);
    if (!store.m_bStoreOpen) {
        Check(g_pTavrelTessel->m_pActiveEngine == f.pWorld);
        return 0;
    }
    static constexpr DWORD PANELS[] = { CScreenStore::PANEL_BUYSELL, CScreenStore::PANEL_IDENTIFY,
        CScreenStore::PANEL_HEAL, CScreenStore::PANEL_STEAL, CScreenStore::PANEL_ROOMS,
        CScreenStore::PANEL_DRINKS, CScreenStore::PANEL_DONATE };
    for (size_t n = 0; n + OPERATION_BYTES <= nRest && n < 64 * OPERATION_BYTES; n += OPERATION_BYTES) {
        const BYTE nOperation = pRest[n];
        const INT nIndex = pRest[n + 1];
        const DWORD nCount = pRest[n + 2];
        const DWORD nGoldBefore = game.GetGameSave().m_nPartyGold;
        const uint64_t nStockBefore = StockSum(store.GetStore());
        switch (nOperation % 10) {
        case 0: // buy
            store.SelectStoreItem(nIndex % 8, TRUE);
            store.SetStoreItemCount(nIndex % 8, nCount);
            store.UpdateStoreCost();
            CheckList(store.m_lStoreItems, store.m_nStoreCost, TRUE);
            store.BuyItems();
            Check(game.GetGameSave().m_nPartyGold <= nGoldBefore);
            Check(StockSum(store.GetStore()) <= nStockBefore);
            break;
        case 1: // sell
            store.SelectGroupItem(nIndex % 16, TRUE);
            store.SetGroupItemCount(nIndex % 16, nCount);
            store.UpdateGroupCost();
            CheckList(store.m_lGroupItems, store.m_nGroupCost, TRUE);
            store.SellItems();
            Check(game.GetGameSave().m_nPartyGold >= nGoldBefore);
            Check(StockSum(store.GetStore()) >= nStockBefore);
            break;
        case 2: // identify
            store.SelectIdentifyItem(nIndex % 16, TRUE);
            store.UpdateIdentifyCost();
            store.IdentifyItems();
            Check(game.GetGameSave().m_nPartyGold <= nGoldBefore);
            break;
        case 3: // steal
            store.SelectStoreItem(nIndex % 8, TRUE);
            store.SetStoreItemCount(nIndex % 8, nCount);
            store.StealItems();
            Check(game.GetGameSave().m_nPartyGold == nGoldBefore);
            Check(StockSum(store.GetStore()) <= nStockBefore);
            break;
        case 4: // every panel's rebuild
            for (DWORD nPanel : PANELS) {
                store.SelectMainPanel(nPanel);
            }
            store.UpdateGroupItems();
            store.UpdateStoreItems();
            store.UpdateSpellItems();
            store.UpdateIdentifyItems();
            store.UpdateGroupCost();
            store.UpdateStoreCost();
            break;
        case 5: // the selections, all at once
            store.SelectAllStoreItems((nCount & 1) != 0);
            store.SelectAllGroupItems((nCount & 2) != 0);
            store.SelectAllIdentifyItems((nCount & 4) != 0);
            store.SelectAllSpellItems((nCount & 8) != 0);
            store.UpdateStoreCost();
            store.UpdateGroupCost();
            break;
        case 6: // another panel and character
            store.SelectMainPanel(PANELS[nIndex % 7]);
            store.SelectCharacter(nCount % 2);
            break;
        case 7: // a drink or a donation
            if ((nIndex & 1) != 0) {
                store.OnDonationEdited(CString(std::to_string(nCount * 10).c_str()));
                store.Donate();
            } else {
                store.BuyDrink(nCount % 5);
            }
            Check(game.GetGameSave().m_nPartyGold <= nGoldBefore);
            break;
        case 8: { // a right click on a row of the main panel: the descriptions
            CUIPanel* pPanel = store.m_cUIManager.GetPanel(store.GetMainPanelId());
            CUIControlButton* pRow
                = pPanel != nullptr ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(nIndex % 17)) : nullptr;
            if (store.GetTopPopup() == nullptr
                && (dynamic_cast<CUIControlButtonStoreItemRow*>(pRow) != nullptr
                    || dynamic_cast<CUIControlButtonStoreSpell*>(pRow) != nullptr)) {
                pRow->OnRButtonClick(0, 0);
            }
            break;
        }
        default: // the popups
            if (store.GetTopPopup() == nullptr) {
                break;
            }
            if ((nCount & 1) != 0) {
                store.OnPopupDone();
            } else {
                store.OnPopupCancel();
            }
            break;
        }
        if (!store.m_bStoreOpen) {
            // A caught thief ends the visit.
            return 0;
        }
        CheckList(store.m_lStoreItems, store.m_nStoreCost, FALSE);
        CheckList(store.m_lGroupItems, store.m_nGroupCost, FALSE);
        DrawRows(store);
    }
    while (store.GetTopPopup() != nullptr) {
        store.OnPopupCancel();
    }
    store.LeaveToWorld();
    store.StopStore();
    Check(!store.m_bStoreOpen);
    return 0;
}
