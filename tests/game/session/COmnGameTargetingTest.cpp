// The targeting actions: picks collected until the readied ability has its targets, then one action
// for the selection group's leader (or a spell released at once).
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "CTestCallLog.h"
#include "GroupMembers.h"
#include "PartyFixture.h"

namespace {

class COmnGameTargetingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        m_pLeader = m_fx.Creature();
        m_pTarget = m_fx.Creature();
        SetGroupMembers(m_pGame->m_group, { m_pLeader->m_id });
        m_pLeader->m_readiedResRef = CResRef("ZZSPELL");
        m_pLeader->m_nReadiedItemSlot = 35;
        m_pLeader->m_nReadiedAbility = 1;
    }
    void TearDown() override
    {
        SetGroupMembers(m_pGame->m_group, {});
        m_pGame->ClearTargetLists();
    }
    // Readies an ability of the type that takes nTargets (-1: a single target).
    void Ready(SHORT nType, signed char nTargets)
    {
        m_pLeader->m_nReadiedAbilityType = nType;
        m_pGame->m_nTargetsRemaining = nTargets;
        m_pGame->ClearTargetLists();
        m_pLeader->ClearActions(FALSE);
    }
    const CAIAction* Given() { return m_pLeader->GetQueuedAction(0); }
    std::vector<LONG> LeaderIds()
    {
        return std::vector<LONG>(m_pLeader->m_lExtraTargetIds.begin(), m_pLeader->m_lExtraTargetIds.end());
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CGameSprite* m_pLeader = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

} // namespace

TEST_F(COmnGameTargetingTest, ObjectPicksWaitForTheCountAndFillUpWhenFinishedEarly)
{
    CGameSprite* pOther = m_fx.Creature();
    // Three targets: two picks keep the mode, the third gives one action with the ids in order.
    Ready(0, 3);
    EXPECT_FALSE(m_pGame->ActOnObject(m_pTarget->m_id));
    EXPECT_FALSE(m_pGame->ActOnObject(pOther->m_id));
    EXPECT_EQ(m_pLeader->GetQueuedActionCount(), 0);
    EXPECT_TRUE(m_pGame->ActOnObject(m_pLeader->m_id));
    ASSERT_NE(Given(), nullptr);
    EXPECT_EQ(Given()->m_actionID, 31);
    EXPECT_EQ(std::string(static_cast<const char*>(Given()->m_string1)), "ZZSPELL");
    EXPECT_EQ(Given()->m_target.GetInstance(), m_pLeader->m_id);
    EXPECT_EQ(LeaderIds(), (std::vector<LONG> { m_pTarget->m_id, pOther->m_id, m_pLeader->m_id }));
    EXPECT_TRUE(m_pGame->m_lstTargetIds.IsEmpty());
    EXPECT_EQ(m_pLeader->m_nPlayerOrderTimer, 75);
    EXPECT_TRUE(m_pLeader->m_bInterruptPending);

    // Finished early by a double click: the last pick fills the list up to three.
    Ready(2, 3);
    EXPECT_FALSE(m_pGame->ActOnObject(m_pTarget->m_id));
    EXPECT_TRUE(m_pGame->ActOnObject(-1));
    ASSERT_NE(Given(), nullptr);
    EXPECT_EQ(Given()->m_actionID, 34);
    EXPECT_EQ(Given()->m_specificID, 35);
    EXPECT_EQ(Given()->m_specificID2, 1);
    EXPECT_EQ(LeaderIds(), (std::vector<LONG> { m_pTarget->m_id, m_pTarget->m_id, m_pTarget->m_id }));

    // A double click with nothing picked ends the mode without an action.
    Ready(0, 3);
    EXPECT_TRUE(m_pGame->ActOnObject(-1));
    EXPECT_EQ(m_pLeader->GetQueuedActionCount(), 0);
}

TEST_F(COmnGameTargetingTest, EachAbilityTypeGivesItsActionAndSingleTargetsActAtOnce)
{
    const struct {
        SHORT nType;
        SHORT nObjectAction;
        SHORT nPointAction;
    } aCases[] = { { 2, 34, 97 }, { 3, 191, 192 }, { 4, 113, 114 }, { 0, 31, 95 }, { 7, 31, 95 } };
    for (const auto& c : aCases) {
        Ready(c.nType, -1);
        m_pLeader->m_nReadiedCastValue = 9;
        ASSERT_TRUE(m_pGame->ActOnObject(m_pTarget->m_id)) << c.nType;
        ASSERT_NE(Given(), nullptr) << c.nType;
        EXPECT_EQ(Given()->m_actionID, c.nObjectAction);
        EXPECT_EQ(m_pLeader->m_nReadiedCastValue, c.nType == 3 ? -1 : 9);
        EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(-1, -1));

        Ready(c.nType, -1);
        ASSERT_TRUE(m_pGame->ActOnPosition(CPoint(40, 50))) << c.nType;
        ASSERT_NE(Given(), nullptr) << c.nType;
        EXPECT_EQ(Given()->m_actionID, c.nPointAction);
        EXPECT_EQ(Given()->m_dest, CPoint(40, 50));
        // Only items and spells take the pick list over.
        const BOOL bList = c.nType != 3 && c.nType != 4;
        EXPECT_EQ(m_pLeader->m_lExtraTargetPoints.size(), bList ? 1u : 0u) << c.nType;
        m_pLeader->m_lExtraTargetPoints.clear();
    }
}

TEST_F(COmnGameTargetingTest, ATypeFiveAbilityCastsAtOnceAndNobodySelectedKeepsTheMode)
{
    Ready(5, -1);
    CTestCallLog::Clear();
    // The spell ZZSPELL has no resource here: its level reads as 0, so using a memorised copy of it
    // leaves one log line naming the leader each time it tries.
    ErrLogCapture log;
    auto used = [this, &log]() {
        const std::string s = log.LogText();
        const std::string sLine = "UseMemorizedSpell: " + std::to_string(m_pLeader->m_id) + ": ";
        size_t n = 0;
        for (size_t at = s.find(sLine); at != std::string::npos; at = s.find(sLine, at + 1)) {
            n++;
        }
        return n;
    };
    EXPECT_TRUE(m_pGame->ActOnObject(m_pTarget->m_id));
    EXPECT_EQ(m_pLeader->GetQueuedActionCount(), 0);
    EXPECT_EQ(used(), 1u);
    Ready(5, -1);
    EXPECT_TRUE(m_pGame->ActOnPosition(CPoint(3, 4)));
    EXPECT_EQ(m_pLeader->GetQueuedActionCount(), 0);
    EXPECT_EQ(used(), 2u);

    // Nobody selected: the pick is not stored and the mode stays.
    SetGroupMembers(m_pGame->m_group, {});
    Ready(0, 2);
    EXPECT_FALSE(m_pGame->ActOnObject(m_pTarget->m_id));
    EXPECT_FALSE(m_pGame->ActOnPosition(CPoint(1, 1)));
    EXPECT_TRUE(m_pGame->m_lstTargetIds.IsEmpty());
    EXPECT_TRUE(m_pGame->m_lstTargetPts.IsEmpty());
    // A leader that cannot be reached ends the mode without an action.
    SetGroupMembers(m_pGame->m_group, { 987654 });
    Ready(0, -1);
    EXPECT_TRUE(m_pGame->ActOnObject(m_pTarget->m_id));
}
