// Party helpers: names, the listing texts, putting items into a pack, the exclusive-item check,
// the ally counts and the average party level.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelTessel.h"
#include "ItemExchangeFixture.h"
#include "TempDir.h"
#include "Tessel/CTlkTable.h"

namespace {

// An empty slot gives "-", so a failed slot comparison prints readable text instead of reading
// through a null pointer.
std::string ServicesName(CItem* pItem) { return pItem != nullptr ? std::string(pItem->GetResRef().GetTerminated().c_str()) : "-"; }

// Every test gets its own game from m_fx. Each call of m_fx.Member() adds one more party member,
// so the first one made is the member at index 0 that the tests pass to the game.
class COmnGamePartyServicesTest : public ::testing::Test {
protected:
    void SetUp() override { m_pGame = &m_fx.Build(); }
    void TearDown() override
    {
        // These flags sit in a global object that outlives the fixture. The rename test opens the
        // session, and without this reset later tests would run as if in a network session.
        // TearDown also runs after a failed ASSERT.
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    ItemExchangeFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(COmnGamePartyServicesTest, NamesOfTheSpecialTextsKeepNoOverrideAndARenameRemovesTheOld)
{
    TempDir dir;
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    tlk.m_cOverride.Create((dir / "names.toh").c_str(), (dir / "names.tot").c_str());
    CGameSprite* pMember = m_fx.Member();
    // The cases run in order on the same member, so each one starts from what the last left
    // behind. "#33347" follows "Brin" and shows that the stored text goes away; "Cale" follows two
    // "#" names and shows that it can come back.
    struct SCase {
        std::string sName;
        STRREF strExpected;
        BOOL bOverride;
    } const aCases[] = {
        { "Arvo", 62016, TRUE },
        { "Brin", 62016, TRUE },
        { "#33347", 33347, FALSE },
        { "#15882", 15882, FALSE },
        { "Cale", 62016, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.sName);
        m_pGame->SetCharacterName(0, CString(c.sName.c_str()));
        EXPECT_EQ(pMember->m_baseStats.m_name, c.strExpected);
        STR_RES str;
        EXPECT_EQ(tlk.m_cOverride.Fetch(62016, str), c.bOverride);
        if (c.bOverride) {
            EXPECT_EQ(std::string(str.szText), c.sName);
        }
    }
    // A client only asks the host.
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    CSessionNetworkDouble net;
    net.Install();
    net.Client(1, 2, "Ana", 0, 1, "Host");
    m_pGame->SetCharacterName(0, CString("Dara"));
    ASSERT_EQ(net.m_aSends.size(), 1u);
    EXPECT_EQ(net.m_aSends[0].sName, "Host");
    // The whole message is compared, closing zero included. The 4 matches the letters of "Dara"
    // without that zero.
    EXPECT_EQ(net.m_aSends[0].message,
        (std::vector<BYTE> { 0xFF, 'b', 'n', 4, 0, 0, 0, 'D', 'a', 'r', 'a', 0 }));
    STR_RES str;
    // The last local rename was "Cale". It must still be there, because a client changes nothing
    // itself when it sends the request.
    ASSERT_TRUE(tlk.m_cOverride.Fetch(62016, str));
    EXPECT_EQ(std::string(str.szText), "Cale");
    // The table is global while dir is local, so the override is closed before the directory
    // object goes out of scope.
    tlk.m_cOverride.Close();
}

TEST_F(COmnGamePartyServicesTest, ListingTextsGiveTheComponentLevels)
{
    CGameSprite* pMember = m_fx.Member();
    pMember->GetAIType().m_class = 10;
    CDerivedStats* pStats = pMember->GetActiveStats();
    // Three different levels make a swapped component visible in the text.
    pStats->m_nLevel1 = 7;
    pStats->m_nLevel2 = 6;
    pStats->m_nLevel3 = 5;
    CString sName, sRace, sClass, sLevels;
    ASSERT_TRUE(m_pGame->GetCharacterListingText(0, sName, sRace, sClass, sLevels));
    // The components are expected in the order 2, 1, 4 of the second argument, not in ascending
    // order.
    EXPECT_EQ(std::string(sLevels), std::to_string(pStats->GetClassLevel(10, 2)) + "/"
            + std::to_string(pStats->GetClassLevel(10, 1)) + "/" + std::to_string(pStats->GetClassLevel(10, 4)));
    const std::string sText(static_cast<const char*>(sLevels));
    EXPECT_EQ(std::count(sText.begin(), sText.end(), '/'), 2);
    // Only one member was made, so index 1 is vacant; index 6 lies past the end of a party of six.
    EXPECT_FALSE(m_pGame->GetCharacterListingText(1, sName, sRace, sClass, sLevels));
    EXPECT_FALSE(m_pGame->GetCharacterListingText(6, sName, sRace, sClass, sLevels));
}

TEST_F(COmnGamePartyServicesTest, PackTakesCriticalItemsDroppingTheLastOrdinaryOne)
{
    CGameSprite* pMember = m_fx.Member();
    CItem** aItems = pMember->m_equipment.m_items;
    // An ordinary item is not kept.
    m_pGame->PutItemInPack(ItemExchangeFixture::Item("ZZJUNK"), pMember->m_id);
    // Slot 18 is still the first empty one, so the item went to the disposable items and not into
    // the pack.
    EXPECT_EQ(m_pGame->FindEmptyBackpackSlot(0), 18);
    EXPECT_EQ(m_pGame->m_nDisposableItems.load(), 1);
    // A free slot: the last one.
    m_pGame->PutItemInPack(ItemExchangeFixture::Item("ZZCRIT"), pMember->m_id);
    ASSERT_NE(aItems[33], nullptr);
    // A full pack drops its last ordinary item.
    for (INT n = 18; n <= 32; n++) {
        // Slot 33 already holds a critical item, so this fills the pack. Two ordinary items, at 20
        // and 25, tell "the last one" apart from "the first one".
        aItems[n] = ItemExchangeFixture::Item(n == 20 || n == 25 ? "ZZJUNK" : "ZZCRIT");
    }
    CItem* pNew = ItemExchangeFixture::Item("ZZCRIT");
    m_pGame->PutItemInPack(pNew, pMember->m_id);
    EXPECT_EQ(aItems[25], pNew);
    EXPECT_EQ(ServicesName(aItems[20]), "ZZJUNK");
    // Nothing ordinary left but slot 20; then nothing at all: the new item is discarded.
    m_pGame->PutItemInPack(ItemExchangeFixture::Item("ZZCRIT"), pMember->m_id);
    CItem* pLast = ItemExchangeFixture::Item("ZZCRIT");
    m_pGame->PutItemInPack(pLast, pMember->m_id);
    for (INT n = 18; n <= 33; n++) {
        // Only the pointer is compared. The item may be gone by now, so pLast must not be
        // dereferenced.
        EXPECT_NE(aItems[n], pLast) << n;
    }
}

TEST_F(COmnGamePartyServicesTest, ExclusiveItemsConflictInTheFiveSlots)
{
    CGameSprite* pMember = m_fx.Member();
    CItem* pRing = ItemExchangeFixture::Item("ZZRING");
    STRREF strError = 0;
    // strError starts at 0, so finding -1 afterwards proves that the call writes it even without a
    // conflict.
    EXPECT_FALSE(m_pGame->CheckItemExclusion(pMember, 8, pRing, &strError));
    EXPECT_EQ(strError, static_cast<STRREF>(-1));
    pMember->m_equipment.m_items[7] = ItemExchangeFixture::Item("ZZRING");
    // The slot the item goes to is not compared.
    EXPECT_FALSE(m_pGame->CheckItemExclusion(pMember, 7, pRing, &strError));
    // The same ring now conflicts, because slot 7 is no longer the target and gets compared.
    EXPECT_TRUE(m_pGame->CheckItemExclusion(pMember, 8, pRing, &strError));
    EXPECT_EQ(strError, 20685u);
    CItem* pJunk = ItemExchangeFixture::Item("ZZJUNK");
    EXPECT_FALSE(m_pGame->CheckItemExclusion(pMember, 8, pJunk, &strError));
    EXPECT_FALSE(m_pGame->CheckItemExclusion(pMember, 8, nullptr, &strError));
    // The check only looked at these two items and no slot holds them, so the test frees them
    // itself.
    delete pRing;
    delete pJunk;
}

TEST_F(COmnGamePartyServicesTest, AverageLevelSumsInSixteenBitsAndAllyCounts)
{
    // An empty party gives 1, not 0.
    EXPECT_EQ(m_pGame->GetAveragePartyLevel(), 1);
    for (int n = 0; n < 6; n++) {
        // Six times 50 is 300, too much for a byte: an 8-bit sum would wrap to 44 and average 7
        // instead of 50.
        m_fx.Member()->GetActiveStats()->m_nLevel1 = 50;
    }
    EXPECT_EQ(m_pGame->GetAveragePartyLevel(), 50);

    struct SAlly {
        BYTE nGender;
        WORD nAnimation;
    } const aAllies[] = { { 6, 0 }, { 9, 0 }, { 5, 0x7F3B }, { 5, 0x7F3C }, { 5, 0x1000 }, { 1, 0x7F3B } };
    for (const SAlly& a : aAllies) {
        CGameSprite* pAlly = new CGameSprite();
        // Add fills in m_id, so it has to come before the AddTail below, which stores the id cast
        // to a pointer, not the object's address.
        m_pGame->m_cObjectArray.Add(&pAlly->m_id, pAlly, -1);
        pAlly->GetAIType().m_gender = a.nGender;
        pAlly->m_baseStats.m_animationType = a.nAnimation;
        m_pGame->m_lstAllies.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pAlly->m_id)));
    }
    EXPECT_EQ(m_pGame->CountSummonedAllies(), 2);
    EXPECT_EQ(m_pGame->CountAlliesOfAnimation(), 2);
}

// The party ranking of the script object specifiers: levels with their tie rules by class, hit
// points lost, the highest level among members of gender 1; dead members never count.
TEST_F(COmnGamePartyServicesTest, TheBestPartyMemberByEachCriterion)
{
    EXPECT_EQ(m_pGame->GetBestPartyMember(1), -1) << "an empty party";
    struct SMember {
        BYTE nClass;
        BYTE nGender;
        WORD nLevel;
        SHORT nMaxHitPoints;
        SHORT nHitPoints;
        BOOL bDead;
    } const aMembers[] = {
        { 2, 1, 5, 30, 30, FALSE }, // 0: lost 0
        { 6, 2, 3, 35, 10, FALSE }, // 1: lost 25
        { 1, 1, 3, 25, 20, FALSE }, // 2: lost 5
        { 4, 1, 9, 40, 40, FALSE }, // 3: lost 0
        { 12, 2, 9, 30, 10, FALSE }, // 4: lost 20
        { 3, 1, 12, 50, 1, TRUE }, // 5: dead, best by levels and by loss
    };
    // GetBestPartyMember returns an object id, so the ids are kept here to translate the table's
    // indexes.
    LONG aIds[6] = {};
    for (int n = 0; n < 6; n++) {
        const SMember& m = aMembers[n];
        CGameSprite* pMember = m_fx.Member();
        pMember->GetAIType().m_class = m.nClass;
        pMember->GetAIType().m_gender = m.nGender;
        CDerivedStats* pStats = pMember->GetActiveStats();
        pStats->m_nLevel1 = m.nLevel;
        pStats->m_nMaxHitPoints = m.nMaxHitPoints;
        // Current hit points are in the base stats and the maximum in the derived stats; the loss
        // is the difference, 35 - 10 = 25 for member 1.
        pMember->m_baseStats.m_hitPoints = m.nHitPoints;
        // Member 5 would win criteria 2, 3 and 5 with level 12, gender 1 and 49 points lost, so
        // those cases fail if the dead are counted.
        pStats->m_generalState = m.bDead ? CDerivedStats::STATE_DEAD : 0;
        aIds[n] = pMember->m_id;
    }
    struct SCase {
        SHORT nCriterion;
        int nPortrait; // -1: nobody
        const char* szWhy;
    } const aCases[] = {
        { 1, 2, "lowest level 3: the tie goes to the member not of class 2, 6 or 12" },
        { 2, 4, "highest living level 9: the tie goes to the member of class 12" },
        { 3, 1, "most hit points lost among the living" },
        { 4, 0, "fewest hit points lost: the first of two" },
        { 5, 3, "highest level among members of gender 1" },
        { 6, -1, "no statistic named" },
        { 7, -1, "no statistic named" },
        { 0, -1, "outside 1 to 7" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhy);
        // Neither level tie can be settled by party order alone: criterion 1 picks the later of
        // members 1 and 2, and criterion 2 the later of 3 and 4. For criterion 5, member 4 also
        // has level 9 but is of gender 2, which leaves member 3.
        EXPECT_EQ(m_pGame->GetBestPartyMember(c.nCriterion), c.nPortrait < 0 ? -1 : aIds[c.nPortrait]);
    }
}
