// The store screen's test bed: a party of two and a shopkeeper in one area on a small rule set,
// items and stores written as ITM and STO files, the store screen's panels built by hand with
// every control of its layout, the world screen that opens and ends the visits, and recordings of
// the interface sounds. The talk table answers "#n" for entry n.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "StoreScreenFixture.h"
#include "stream/CWriteStream.h"

namespace {

using namespace StoreScreenFixture;

// Kept outside the fixture because the sound hook is a lambda without captures, which cannot reach
// a test's members. It therefore outlives each test and is cleared in SetUp.
std::vector<std::string> s_aSounds;

// The stores of the visit test, one a case, written as "ZZVIS<n>".
constexpr DWORD N = CScreenStore::NO_PANEL;
// One visit: nType and nFlags make the store, the other fields hold what is expected of it. Unused
// places of aButtons are N, and in the rows that open, nFirst is also one of the buttons. A
// refused store has N throughout.
struct SVisitCase {
    const char* szCase;
    DWORD nType;
    DWORD nFlags;
    BOOL bOpens;
    DWORD nFirst;
    DWORD aButtons[4];
    BOOL bPortraits;
};
// A row's position gives its store name: the first is ZZVIS0 and the bag store, seventh in the
// table, is ZZVIS6. A row put in between renumbers those after it.
constexpr SVisitCase VISIT_CASES[] = {
    { "shop with identify and steal", 0, 0x0F, TRUE, 2, { 2, 4, 6, N }, TRUE },
    { "shop with cures", 0, 0x21, TRUE, 2, { 2, 5, N, N }, TRUE },
    { "tavern that trades", 1, 0x01, TRUE, 8, { 8, 2, N, N }, TRUE },
    { "inn of flags 0x40: rooms and drinks", 2, 0x40, TRUE, 7, { 7, 8, N, N }, FALSE },
    { "temple: healing and donation, donation first", 3, 0x00, TRUE, 9, { 5, 9, N, N }, FALSE },
    { "temple that trades and identifies", 3, 0x06, TRUE, 9, { 5, 9, 2, 4 }, FALSE },
    { "bag store", 5, 0x03, TRUE, 2, { 2, N, N, N }, TRUE },
    { "container without panels: refused", 4, 0x00, FALSE, N, { N, N, N, N }, FALSE },
    { "unknown type: refused", 9, 0x00, FALSE, N, { N, N, N, N }, FALSE },
};

class CScreenStoreTest : public testing::Test {
public:
    void SetUp() override
    {
        m_sOverride = m_fx.Set().Folder() + "/hd0/override";
        ASSERT_TRUE(WriteItems(m_sOverride));
        // The costs are 100 per row except in row 10, where 1001 differs from the 1000 that the
        // pattern would give. A cost computed instead of read shows up there.
        m_fx.Set().Table("RaisDead", "0", { "COST" },
            { { "1", "100" }, { "2", "200" }, { "3", "300" }, { "4", "400" }, { "5", "500" }, { "6", "600" },
                { "7", "700" }, { "8", "800" }, { "9", "900" }, { "10", "1001" } });
        // Reputati: column 4 the donation's change, column 8 the threshold (0 in row 5).
        std::vector<std::vector<std::string>> aReputati;
        // The first string is the row's name, and columns count from 0 after it. Column 4 is thus
        // the 20 under E and column 8 the last value: 300 in row 3, 2000 in row 20.
        for (int r = 1; r <= 20; r++) {
            aReputati.push_back({ std::to_string(r), "-10", "20", "5", "0", "20", "0", "0", "0",
                r == 5 ? "0" : std::to_string(100 * r) });
        }
        m_fx.Set().Table("Reputati", "0", { "A", "B", "C", "D", "E", "F", "G", "H", "I" }, aReputati);
        m_fx.Set().Table("IntoxCON", "0", { "INC", "UNUSED", "MAX" }, { { "1", "10", "0", "50" } });
        // A calendar for the rest's time line (a rented room).
        m_fx.Set().Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
        m_fx.Set().Table("YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n");
        WriteStores();
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pStore = std::make_unique<CScreenStore>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineStore = m_pStore.get();
        // The cursor is a member of the fixture and the application keeps its address, so TearDown
        // has to clear the pointer.
        m_pApp->m_pObjectCursor = &m_cursor;
        // The visits start from the world screen, so it is the active one before a store opens.
        m_pApp->m_pActiveEngine = m_pWorld.get();
        s_aSounds.clear();
        // From here on, interface sounds end up in s_aSounds by name, where Played looks for them.
        CTavrelEngine::s_pfnGUISoundHook
            = [](const CResRef& r) { s_aSounds.push_back(std::string(r.GetTerminated().c_str())); };
        CTestCallLog::Clear();
        CTestCallLog::Enable(TRUE);
        m_sTemp = m_fx.Set().Folder() + "/temp";
        // The folder is made on disk before the game is pointed at it; the game's path gets a
        // slash at its end.
        std::filesystem::create_directories(m_sTemp);
        m_pGame->m_sTempDir = CString((m_sTemp + "/").c_str());

        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_resRef = CResRef("ZZSTORE");
        // No area file is read. The area is marked as loaded by hand, and TearDown takes the mark
        // back before the area is destroyed.
        m_pArea->m_bAreaLoaded = 1;
        // The order of adding matters: the thief comes first and the fighter second, which is what
        // Member(0) and Member(1) stand for.
        m_pThief = AddMember(m_fx, *m_pGame, 4);
        m_pFighter = AddMember(m_fx, *m_pGame, 2);
        PartyFixture::SCreature keeper;
        m_pKeeper = m_fx.Creature(keeper);
        for (CGameSprite* p : { m_pThief, m_pFighter, m_pKeeper }) {
            p->m_pArea = m_pArea.get();
        }
        MakePanels(m_pStore->m_cUIManager);
    }

    void TearDown() override
    {
        // The hook goes first, so sounds made while the store is being stopped are not recorded.
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        // The visit is ended while the panels, the world screen and the party still exist; the
        // steps after this take them apart.
        m_pStore->StopStore();
        m_pStore->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineStore = NULL;
        m_pApp->m_pObjectCursor = NULL;
        // The sprites were made through m_fx, which lives longer than m_pArea, so they must not
        // keep pointing at the area.
        for (CGameSprite* p : { m_pThief, m_pFighter, m_pKeeper }) {
            p->m_pArea = nullptr;
        }
        // Left to the members' order, the area would be destroyed before both screens, as it is
        // declared after them. The resets let the screens go while the area still exists, the
        // store first.
        m_pStore.reset();
        m_pWorld.reset();
        m_pArea->m_bAreaLoaded = 0;
    }

    // Every store the tests visit, written before the data set starts (its scan indexes them).
    void WriteStores()
    {
        int n = 0;
        for (const SVisitCase& c : VISIT_CASES) {
            WriteStore(("ZZVIS" + std::to_string(n++)).c_str(), Shop(c.nType, c.nFlags));
        }
        CStoWriter::SStore shop1 = Shop(0, 0x03);
        shop1.aItems = { StockItem("DMPOTN", 3) };
        WriteStore("ZZSHOP1", shop1);
        CStoWriter::SStore shop2 = Shop(0, 0x0F);
        shop2.aItems = { StockItem("DMPOTN", 10), StockItem("DMARROW", 0, TRUE), StockItem("DMSWORD", 2) };
        WriteStore("ZZSHOP2", shop2);
        CStoWriter::SStore shop3 = Shop(0, 0x03);
        shop3.aItems = { StockItem("DMARROW", 0, TRUE) };
        WriteStore("ZZSHOP3", shop3);
        WriteStore("ZZBAG1", Shop(5, 0x03));
        // Bag items named after their stores: ZZBAG1 empty, ZZBAG2 holding arrows.
        for (const char* szBag : { "ZZBAG1", "ZZBAG2" }) {
            // The gem preset is just a base: the type makes it a bag, and the file name ties it to
            // the store of the same name.
            SItmFile bag = ItemPresets::Item("DMGEM");
            bag.nItemType = CScreenStore::ITEM_TYPE_BAG;
            bag.nFlags |= 0x4;
            ASSERT_TRUE(ItemPresets::WriteFile(m_sOverride, szBag, bag));
        }
        {
            // A bag store that neither charges nor pays.
            CStoWriter::SStore free = Shop(5, 0x03);
            free.nSellPercent = 0;
            free.nBuyPercent = 0;
            free.aItems = { StockItem("DMPOTN", 3) };
            WriteStore("ZZFREBAG", free);
            CStoWriter::SStore bag3 = Shop(5, 0x03);
            bag3.aItems = { StockItem("DMGEM", 2) };
            WriteStore("ZZBAG3", bag3);
            // A tavern of quality 3 (flag bits 9 and 10) and an inn without rooms.
            CStoWriter::SStore tavern = Shop(1, 0x601);
            CStoWriter::SDrink ale;
            ale.nName = 500;
            ale.nPrice = 3;
            tavern.aDrinks = { ale, ale, ale, ale, ale, ale, ale };
            WriteStore("ZZTAVRN3", tavern);
            // nRoomFlags keeps its default here, whereas ZZINN below sets it; the type and flags
            // of the two inns are the same.
            CStoWriter::SStore noRooms = Shop(2, 0x40);
            noRooms.aDrinks = { ale };
            WriteStore("ZZNOROOM", noRooms);
        }
        WriteStore("ZZINNER", Shop(5, 0x03));
        CStoWriter::SStore bag2 = Shop(5, 0x03);
        bag2.aItems = { StockItem("DMARROW", 0, TRUE) };
        WriteStore("ZZBAG2", bag2);
        {
            CStoWriter::SStore temple = Shop(3, 0x07);
            CStoWriter::SCure raise;
            raise.sSpell = "SPPR504";
            // The price of 5 occurs nowhere in the RaisDead table, so a price seen in a test tells
            // which of the two it came from.
            raise.nPrice = 5;
            CStoWriter::SCure resurrect;
            resurrect.sSpell = "SPPR712";
            resurrect.nPrice = 5;
            temple.aCures = { raise, resurrect };
            temple.nIdentifyPrice = 30;
            WriteStore("ZZTEMPLE", temple);
        }
        {
            CStoWriter::SStore inn = Shop(2, 0x40);
            inn.nRoomFlags = 0x06;
            for (int k = 0; k < 4; k++) {
                // Sets the low byte of each group of four: 10, 20, 30 and 40 at bytes 0, 4, 8 and
                // 12. The values must stay below 256 to fit.
                inn.aCarried60[4 * k] = static_cast<BYTE>(10 * (k + 1));
            }
            CStoWriter::SDrink ale;
            ale.nName = 500;
            ale.nPrice = 3;
            ale.nChance = 0;
            // Copied after ale is filled in, so stout shares its price of 3 and differs in name
            // and chance.
            CStoWriter::SDrink stout = ale;
            stout.nName = 501;
            stout.nChance = 100;
            inn.aDrinks = { ale, stout };
            // Copies the six letters without a terminator, so the bytes after them keep what the
            // field held. The name must match the DLG file written below.
            memcpy(inn.aCarried44, "ZZRUMR", 6);
            WriteStore("ZZINN", inn);
        }
        {
            // The inn's rumours: three with no condition.
            DLG_DESC rumours;
            rumours.aStates = { { 601, 0, 0 }, { 602, 0, 0 }, { 603, 0, 0 } };
            CWriteStream out;
            std::string sError;
            ASSERT_TRUE(CDlgWriter::Write(rumours, out, sError)) << sError;
            std::ofstream f(m_sOverride + "/ZZRUMR.DLG", std::ios::binary);
            f.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        }
    }

    // Writes a store file into the override folder.
    void WriteStore(const char* szName, const CStoWriter::SStore& s)
    {
        std::vector<BYTE> a;
        std::string sError;
        // If the build fails, the assertion leaves this helper before the file is opened, so no
        // partial store is written.
        ASSERT_TRUE(CStoWriter::Build(s, a, sError)) << sError;
        std::ofstream f(m_sOverride + "/" + szName + ".STO", std::ios::binary);
        f.write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
    }

    // A customer of the party (portrait n) visiting the keeper's store, as the world opens it.
    void Open(const char* szStore, SHORT nCustomer = 0)
    {
        // The types are local copies. The instance ids tie them to this very member and keeper, so
        // the world can tell which creatures are meant.
        CAIObjectType customer = Member(nCustomer)->GetAIType();
        customer.SetInstance(Member(nCustomer)->m_id);
        CAIObjectType keeper = m_pKeeper->GetAIType();
        keeper.SetInstance(m_pKeeper->m_id);
        m_pWorld->StartStore(keeper, customer, CResRef(szStore), TRUE, FALSE, FALSE);
    }

    // Any number other than 0 gives the fighter.
    CGameSprite* Member(SHORT n) { return n == 0 ? m_pThief : m_pFighter; }
    DWORD& Gold() { return m_pGame->GetGameSave().m_nPartyGold; }
    // Backpack places 0 to 15 are equipment slots 18 to 33; n is not checked. The reference lets a
    // test put an item in directly, but an item already there must be deleted first.
    CItem*& Backpack(CGameSprite* p, int n) { return p->m_equipment.m_items[18 + n]; }
    void ClearBackpack(CGameSprite* p)
    {
        for (int n = 0; n < 16; n++) {
            // The place is emptied right after the delete, so the creature keeps no pointer to a
            // deleted item. An empty place needs no check, since deleting null does nothing.
            delete Backpack(p, n);
            Backpack(p, n) = nullptr;
        }
    }
    // Gems in the first places, nFree places left empty.
    void FillBackpack(CGameSprite* p, int nFree)
    {
        // Clearing first matters because the loop overwrites the pointers. nFree must be 0 to 16:
        // with 3, gems fill places 0 to 12 and places 13 to 15 stay empty.
        ClearBackpack(p);
        for (int n = 0; n < 16 - nFree; n++) {
            Backpack(p, n) = new CItem(CResRef("DMGEM"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        }
    }
    int CountInBackpack(CGameSprite* p, const char* szName)
    {
        int nCount = 0;
        for (int n = 0; n < 16; n++) {
            // Units: the backpack merges what stacks.
            CItem* pItem = Backpack(p, n);
            if (pItem != nullptr && pItem->GetResRef() == CResRef(szName)) {
                // A stackable item counts by its units, others count as 1. Stacks of 20 and 5
                // arrows give 25, while two items that do not stack give 2.
                nCount += pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(0) : 1;
            }
        }
        return nCount;
    }
    DWORD TopPopup()
    {
        CUIPanel* p = m_pStore->GetTopPopup();
        return p != nullptr ? p->m_nID : 0xFFFFFFFF;
    }
    void Key(BYTE nKey)
    {
        // Sends a single key: it goes into the first place and the count is 1.
        m_pStore->m_pVirtualKeysFlags[0] = nKey;
        m_pStore->OnKeyDown(1);
    }
    BOOL Played(const char* szSound)
    {
        // Looks for an exact match among the sounds since SetUp; it does not tell how often or in
        // what order they were played.
        for (const std::string& s : s_aSounds) {
            if (s == szSound) {
                return TRUE;
            }
        }
        return FALSE;
    }

    // Declared first and so destroyed last, after the screens, the area and the cursor.
    PartyFixture m_fx;
    std::string m_sOverride;
    std::string m_sTemp;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenStore> m_pStore;
    std::unique_ptr<CGameArea> m_pArea;
    CGameSprite* m_pThief = nullptr;
    CGameSprite* m_pFighter = nullptr;
    CGameSprite* m_pKeeper = nullptr;
};

} // namespace
