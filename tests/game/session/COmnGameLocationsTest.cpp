// The party's stored places: storing them (a reference member, other areas, 16-bit positions) and
// sending the party back (the caller's own step first, then the others).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageMoveGlobal.h"
#include "CMessageSetPartyLocations.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "MessageTrace.h"
#include "PartyFixture.h"

namespace {

// The fixture m_fx is declared first, so it is destroyed last, after both areas. The sprites come
// from that fixture, and m_aMembers only remembers them so that TearDown can reach each one.
class COmnGameLocationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        m_areaA = std::make_unique<CGameArea>(0);
        m_areaA->m_resRef = CResRef("ZZAREA1");
        m_areaB = std::make_unique<CGameArea>(1);
        m_areaB->m_resRef = CResRef("ZZAREA2");
    }
    // Runs before the unique_ptr members release the areas. Without this step the sprites in the
    // fixture would still point at destroyed areas while the fixture is taken down.
    void TearDown() override
    {
        for (CGameSprite* p : m_aMembers) {
            p->m_pArea = nullptr;
        }
    }

    // A party member in the area (null: none) at the point.
    CGameSprite* Member(CGameArea* pArea, CPoint pt)
    {
        // Area and position are assigned directly, before the sprite joins the party. The order of
        // the calls gives the party order that the expected lists rely on.
        CGameSprite* p = m_fx.Creature();
        p->m_pArea = pArea;
        p->m_pos = pt;
        m_pGame->AddCharacterToParty(p->m_id, -1);
        m_aMembers.push_back(p);
        return p;
    }
    // A value copy of one stored entry. The coordinates are SHORT, as the tests expect values
    // already cut to 16 bits, and operator== lets a whole list be compared in one check.
    struct SPlace {
        std::string sArea;
        SHORT x;
        SHORT y;
        bool operator==(const SPlace& o) const { return sArea == o.sArea && x == o.x && y == o.y; }
    };
    // Reads the entries from head to tail and leaves the list unchanged. The area name is kept as
    // bytes in the entry, so it goes through CResRef to become text; an entry without an area
    // gives an empty string.
    std::vector<SPlace> Places(const CPtrList& list)
    {
        std::vector<SPlace> a;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            const auto* p = static_cast<const CGamePartyLocation*>(list.GetNext(pos));
            a.push_back({ static_cast<const char*>(CResRef(p->m_area).GetResRefStr()), p->m_x, p->m_y });
        }
        return a;
    }
    // Picks the messages of one type in the order of the fixture's list. The result holds the same
    // pointers as that list, so callers must not delete them.
    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (CMessage* p : m_fx.Messages()) {
            if (T* pT = dynamic_cast<T*>(p)) {
                a.push_back(pT);
            }
        }
        return a;
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CGameArea> m_areaA;
    std::unique_ptr<CGameArea> m_areaB;
    std::vector<CGameSprite*> m_aMembers;
};

} // namespace

TEST_F(COmnGameLocationsTest, StoringUsesTheFirstMemberInAnAreaAsReferenceAndKeeps16Bits)
{
    // A named local keeps the scope alive until the end of the test; a temporary would end on this
    // very line.
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    // In the first case the reference is member 1 in area A at (10,20). Member 2 stands in B, so
    // the reference's place is stored for it, while member 3 is in A and keeps (30,60). In the
    // second case member 1 has no area and keeps its own point with an empty name; member 2
    // becomes the reference, and member 3 in A gets B's (20,40).
    const struct {
        const char* szName;
        std::vector<int> aAreas; // 0 none, 1 A, 2 B
        std::vector<SPlace> aExpected;
    } aCases[] = {
        { "spread over two areas", { 1, 2, 1 },
            { { "ZZAREA1", 10, 20 }, { "ZZAREA1", 10, 20 }, { "ZZAREA1", 30, 60 } } },
        { "first member in no area", { 0, 2, 1 },
            { { "", 10, 20 }, { "ZZAREA2", 20, 40 }, { "ZZAREA2", 20, 40 } } },
        { "nobody in an area", { 0, 0 }, { { "", 10, 20 }, { "", 20, 40 } } },
    };
    for (const auto& c : aCases) {
        // Portrait 0 is removed until the count reaches zero, so each case starts with an empty
        // party. The removed sprites stay in m_aMembers and are still detached in TearDown.
        while (m_pGame->m_nCharacters > 0) {
            BOOL bOverflow = FALSE;
            m_pGame->RemoveCharacterFromParty(m_pGame->m_characterPortraits[0], &bOverflow);
        }
        for (size_t n = 0; n < c.aAreas.size(); n++) {
            Member(c.aAreas[n] == 1 ? m_areaA.get() : c.aAreas[n] == 2 ? m_areaB.get() : nullptr,
                CPoint(10 * static_cast<LONG>(n + 1), 20 * static_cast<LONG>(n + 1)));
        }
        // The list is not emptied between the cases. The exact comparison below therefore also
        // requires that storing replaces the entries of the case before.
        m_pGame->StorePartyLocations(FALSE);
        EXPECT_EQ(Places(m_pGame->m_lstPartyLocations), c.aExpected) << c.szName;
        EXPECT_TRUE(m_pGame->m_lstCutScenePartyLocations.IsEmpty()) << c.szName;
    }
    while (m_pGame->m_nCharacters > 0) {
        BOOL bOverflow = FALSE;
        m_pGame->RemoveCharacterFromParty(m_pGame->m_characterPortraits[0], &bOverflow);
    }

    // Positions above 32767 are kept in 16 bits; the cut-scene record is the other list, and the
    // copy goes out from the first member.
    CGameSprite* pA = Member(m_areaA.get(), CPoint(40000, 70000));
    // Both records are emptied here so that the count at the end covers this one call.
    m_fx.ClearMessages();
    CTestCallLog::Clear();
    m_pGame->StorePartyLocations(TRUE);
    // 40000 becomes 40000 - 65536 = -25536, and 70000 becomes 70000 - 65536 = 4464.
    EXPECT_EQ(Places(m_pGame->m_lstCutScenePartyLocations),
        (std::vector<SPlace> { { "ZZAREA1", static_cast<SHORT>(40000), static_cast<SHORT>(70000) } }));
    const std::string sSent = "CMessageHandler::AddMessage 120 " + std::to_string(pA->m_id) + " "
        + std::to_string(pA->m_id) + " 0";
    EXPECT_EQ(CTestCallLog::Count(sSent.c_str()), 1);
}

TEST_F(COmnGameLocationsTest, RestoreByAMemberWaitsForItsOwnStepThenSendsTheOthers)
{
    CGameSprite* pA = Member(m_areaA.get(), CPoint(10, 10));
    CGameSprite* pB = Member(m_areaB.get(), CPoint(20, 20));
    CGameSprite* pC = Member(m_areaB.get(), CPoint(30, 30));
    EXPECT_EQ(m_pGame->RestorePartyToLocations(pA, FALSE), -2); // nothing stored
    // Two entries for three members: the third goes to the first entry's place. The caller's
    // target area is in memory but not ready yet: its own step waits, nobody else is sent.
    for (SHORT x : { 100, 200 }) {
        CGamePartyLocation* p = new CGamePartyLocation();
        CResRef("ZZAREA1").CopyToBytes(p->m_area);
        p->m_x = x;
        p->m_y = static_cast<SHORT>(x + 1);
        m_pGame->m_lstPartyLocations.AddTail(p);
    }
    // The game only borrows this area; the test's unique_ptr keeps owning it.
    m_pGame->m_gameAreas[0] = m_areaA.get();
    m_areaA->m_bAreaLoaded = 0;
    pB->m_bGlobal = 1;
    m_fx.ClearMessages();
    // Result 0 means that the caller has to ask again, so both entries must stay in the list for
    // the next call.
    EXPECT_EQ(m_pGame->RestorePartyToLocations(pB, FALSE), 0);
    EXPECT_EQ(m_pGame->m_lstPartyLocations.GetCount(), 2);
    EXPECT_TRUE(Sent<CMessageMoveGlobal>().empty());
    EXPECT_EQ(pB->GetArea(), m_areaB.get());

    // Once the caller stands in the area its step is done and the others are sent.
    pB->m_pArea = m_areaA.get();
    EXPECT_EQ(m_pGame->RestorePartyToLocations(pB, FALSE), -1);
    // Takes the borrowed area out of the game again, since the area is destroyed before the
    // fixture that holds the game.
    m_pGame->m_gameAreas[0] = nullptr;
    EXPECT_TRUE(m_pGame->m_lstPartyLocations.IsEmpty());
    const std::vector<CMessageMoveGlobal*> aMoves = Sent<CMessageMoveGlobal>();
    // An ASSERT, because the lines below index the vector. The caller pB must not be among the
    // targets: its own entry (200,201) appears in neither move.
    ASSERT_EQ(aMoves.size(), 2u);
    EXPECT_EQ(aMoves[0]->m_targetId, pA->m_id);
    EXPECT_EQ(aMoves[0]->m_ptDestination, CPoint(100, 101));
    EXPECT_EQ(aMoves[1]->m_targetId, pC->m_id);
    EXPECT_EQ(aMoves[1]->m_ptDestination, CPoint(100, 101));
    EXPECT_EQ(std::string(static_cast<const char*>(aMoves[1]->m_sArea)), "ZZAREA1");
}

TEST_F(COmnGameLocationsTest, RestoreByAnOutsiderOrACallerWithoutAnAreaSendsEveryMemberAtOnce)
{
    CGameSprite* pA = Member(m_areaA.get(), CPoint(10, 10));
    CGameSprite* pB = Member(nullptr, CPoint(20, 20)); // in no area: not sent
    // Puts two entries at the same point into the list, one for each of the two members. Only the
    // area of the first entry, which belongs to pA, varies between the calls.
    auto store = [&](const char* szFirstArea) {
        for (const char* szArea : { szFirstArea, "ZZAREA8" }) {
            CGamePartyLocation* p = new CGamePartyLocation();
            CResRef(szArea).CopyToBytes(p->m_area);
            p->m_x = 5;
            p->m_y = 6;
            m_pGame->m_lstPartyLocations.AddTail(p);
        }
    };
    store("ZZAREA7");
    m_fx.ClearMessages();
    // With no caller there is no own step to wait for, so a single call finishes the work and
    // empties the list, even though pB was not sent.
    EXPECT_EQ(m_pGame->RestorePartyToLocations(nullptr, FALSE), -1);
    const std::vector<CMessageAddAction*> aActions = Sent<CMessageAddAction>();
    ASSERT_EQ(aActions.size(), 1u);
    EXPECT_EQ(aActions[0]->m_targetId, pA->m_id);
    EXPECT_EQ(aActions[0]->m_action.m_actionID, 110);
    EXPECT_EQ(std::string(static_cast<const char*>(aActions[0]->m_action.m_string1)), "ZZAREA7");
    EXPECT_EQ(aActions[0]->m_action.m_dest, CPoint(5, 6));
    EXPECT_EQ(aActions[0]->m_action.m_specificID, pA->m_nDirection);
    EXPECT_EQ(aActions[0]->m_action.m_internalFlags, 1);
    EXPECT_TRUE(m_pGame->m_lstPartyLocations.IsEmpty());

    // A party member caller whose own entry names no area: the others go at once, result -1.
    store("");
    m_fx.ClearMessages();
    // The empty name in the first entry belongs to pA, the caller, so it has no step to wait for
    // and the result is -1 on the first call.
    EXPECT_EQ(m_pGame->RestorePartyToLocations(pA, FALSE), -1);
    // The caller itself did not move.
    EXPECT_EQ(pA->GetArea(), m_areaA.get());
    EXPECT_EQ(pA->GetPos(), CPoint(10, 10));
    EXPECT_TRUE(m_pGame->m_lstPartyLocations.IsEmpty());
    (void)pB;
}
