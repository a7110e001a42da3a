// Stores and bags in play: putting items into bags (capacity, store type), counting, taking units
// across entries, using charges, and the host's server stores.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CItem.h"
#include "COmnGame.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "ItemExchangeFixture.h"

namespace {

constexpr STRREF BAGS_NONE = static_cast<STRREF>(-1);

std::vector<BYTE> BagStoBytes(DWORD nType, WORD nCapacity, const std::vector<CStoWriter::SItem>& aItems)
{
    CStoWriter::SStore sto;
    sto.nType = nType;
    sto.nCapacity = nCapacity;
    sto.nBuyPercent = 50;
    sto.aBuyTypes = { 0, 5, 9, 10 };
    sto.aItems = aItems;
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CStoWriter::Build(sto, aBytes, sError)) << sError;
    return aBytes;
}

CStoWriter::SItem BagEntry(const char* szName, DWORD nCount, DWORD nFlags = CItem::FLAG_IDENTIFIED, WORD nCharges = 0)
{
    CStoWriter::SItem item;
    item.sName = szName;
    item.nCount = nCount;
    item.nFlags = nFlags;
    item.aCharges[0] = nCharges;
    return item;
}

class COmnGameBagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_fx.Set();
        set.Record("ZZBAG10", "STO", BagStoBytes(5, 10, { BagEntry("ZZARROW", 6) }));
        set.Record("ZZBAG0", "STO", BagStoBytes(5, 0, { BagEntry("ZZARROW", 6) }));
        set.Record("ZZSHOP", "STO", BagStoBytes(4, 0, {}));
        set.Record("ZZBAGC", "STO",
            BagStoBytes(5, 0, { BagEntry("ZZPOTION", 3), BagEntry("ZZJUNK", 1), BagEntry("ZZPOTION", 2, 0) }));
        set.Record("ZZBAGW", "STO", BagStoBytes(5, 0, { BagEntry("ZZQUICKA", 1, CItem::FLAG_IDENTIFIED, 3) }));
        for (int n = 0; n < 13; n++) {
            set.Record("ZZS" + std::to_string(n), "STO", BagStoBytes(5, 0, { BagEntry("ZZJUNK", 1) }));
        }
        m_pGame = &m_fx.Build();
    }
    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    // The store as written into the temporary folder (an empty store when there is no file).
    BOOL Written(const char* szName, CStore& store)
    {
        std::ifstream in(m_fx.Set().SaveFolder() + "/" + szName + ".STO", std::ios::binary);
        if (!in) {
            return FALSE;
        }
        const std::vector<BYTE> aBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return store.UnmarshalBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()));
    }

    ItemExchangeFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(COmnGameBagsTest, AddingChecksTheStoreTypeAndTheCapacity)
{
    struct SCase {
        const char* szBag;
        WORD nUnits;
        BOOL bResult;
        STRREF strError;
        BOOL bWritten;
    } const aCases[] = {
        { "ZZBAG10", 5, FALSE, 54692, FALSE }, // 6 + 5 above 10
        { "ZZBAG10", 4, TRUE, BAGS_NONE, TRUE },
        { "ZZBAG0", 5, TRUE, BAGS_NONE, TRUE }, // capacity 0: no limit
        { "ZZSHOP", 5, FALSE, 54696, FALSE }, // not a bag: its file stays untouched
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.szBag << " " << c.nUnits);
        CItem* pArrows = ItemExchangeFixture::Item("ZZARROW", c.nUnits);
        STRREF strError = 0;
        EXPECT_EQ(m_pGame->AddItemToBag(CResRef(c.szBag), pArrows, &strError), c.bResult);
        EXPECT_EQ(strError, c.strError);
        CStore written;
        EXPECT_EQ(Written(c.szBag, written), c.bWritten);
        if (c.bWritten) {
            EXPECT_EQ(written.GetNumItems(), 6 + c.nUnits);
        }
        delete pArrows;
    }
}

TEST_F(COmnGameBagsTest, CountingTakingAndCharges)
{
    const CResRef bag("ZZBAGC");
    const CResRef potion("ZZPOTION");
    EXPECT_EQ(m_pGame->FindItemInBag(bag, potion, FALSE), 5);
    EXPECT_EQ(m_pGame->FindItemInBag(bag, potion, TRUE), 3);
    EXPECT_EQ(m_pGame->FindItemInBag(bag, CResRef("ZZNONE"), FALSE), 0);

    // Units are taken across the matching entries, the first first; never more than asked.
    EXPECT_EQ(m_pGame->TakeItemFromBag(bag, potion, 4), 4);
    CStore written;
    ASSERT_TRUE(Written("ZZBAGC", written));
    EXPECT_EQ(written.GetItemCount(0), 0u);
    EXPECT_EQ(written.GetItemCount(2), 1u);

    // Using 4 charges of an item with 3 leaves it with 1.
    EXPECT_TRUE(m_pGame->RemoveBagItemCharges(CResRef("ZZBAGW"), CResRef("ZZQUICKA"), 4, 0));
    CStore charged;
    ASSERT_TRUE(Written("ZZBAGW", charged));
    WORD nCharges = 0;
    for (INT n = 0; n < charged.GetNumItemEntries(); n++) {
        if (charged.GetItemCount(n) > 0) {
            nCharges = charged.GetItemEntry(n)->m_usageCount[0];
        }
    }
    EXPECT_EQ(nCharges, 1);
    EXPECT_FALSE(m_pGame->RemoveBagItemCharges(CResRef("ZZBAGW"), CResRef("ZZNONE"), 1, 0));
}

TEST_F(COmnGameBagsTest, RemovingOneItemTakesItFromTheFirstEntry)
{
    CItem* pItem = m_pGame->RemoveItemFromBag(CResRef("ZZBAGC"), CResRef("ZZPOTION"));
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->GetResRef() == CResRef("ZZPOTION"));
    EXPECT_EQ(pItem->GetFlags() & CItem::FLAG_IDENTIFIED, CItem::FLAG_IDENTIFIED);
    delete pItem;
    CStore written;
    ASSERT_TRUE(Written("ZZBAGC", written));
    EXPECT_EQ(written.GetItemCount(0), 2u);
    EXPECT_EQ(written.GetItemCount(2), 2u);
    EXPECT_EQ(m_pGame->RemoveItemFromBag(CResRef("ZZBAGC"), CResRef("ZZNONE")), nullptr);
}

TEST_F(COmnGameBagsTest, HostServerStoresAreCountedByDemands)
{
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    const CResRef store("ZZS0");
    m_pGame->ServerStoreDemand(store, FALSE);
    m_pGame->ServerStoreDemand(store, FALSE);
    m_pGame->ServerStoreRelease(store);
    CStore written;
    EXPECT_NE(m_pGame->GetServerStore(store), nullptr);
    EXPECT_FALSE(Written("ZZS0", written));
    m_pGame->ServerStoreRelease(store);
    EXPECT_EQ(m_pGame->GetServerStore(store), nullptr);
    EXPECT_TRUE(Written("ZZS0", written));
    // A store that does not exist is not held; a release of a store nobody holds changes nothing.
    m_pGame->ServerStoreDemand(CResRef("ZZNOSTO"), FALSE);
    EXPECT_EQ(m_pGame->GetServerStore(CResRef("ZZNOSTO")), nullptr);
    m_pGame->ServerStoreRelease(CResRef("ZZNOSTO"));

    // Twelve stores at most: the thirteenth is refused, and a bag operation on it answers as for
    // a missing store.
    for (int n = 0; n < 12; n++) {
        m_pGame->ServerStoreDemand(CResRef(("ZZS" + std::to_string(n)).c_str()), FALSE);
    }
    const CResRef thirteenth("ZZS12");
    m_pGame->ServerStoreDemand(thirteenth, FALSE);
    EXPECT_EQ(m_pGame->GetServerStore(thirteenth), nullptr);
    EXPECT_EQ(m_pGame->FindItemInBag(thirteenth, CResRef("ZZJUNK"), FALSE), 0);
    // A held bag is counted on the host through its held copy, and its demand given back.
    EXPECT_EQ(m_pGame->FindItemInBag(CResRef("ZZS3"), CResRef("ZZJUNK"), FALSE), 1);
    EXPECT_EQ(m_pGame->m_nServerStoreDemands[3], 1);
    for (int n = 0; n < 12; n++) {
        m_pGame->ServerStoreRelease(CResRef(("ZZS" + std::to_string(n)).c_str()));
    }
    for (int n = 0; n < 12; n++) {
        EXPECT_EQ(m_pGame->m_aServerStore[n], nullptr) << n;
    }
}
