// Party membership: joining and leaving, character slots, allies and familiars, reputation and
// the choice of one party member by rule.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageAddReputation.h"
#include "CMessageDisplayText.h"
#include "CMessageSetPartyValue.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "PartyFixture.h"
#include "VisibleAreaSlot.h"

namespace {

// These tests drive the party methods of COmnGame on a game built by PartyFixture and then read
// the game's own arrays and lists to see what moved. Creatures come from the fixture and enter the
// party either through AddCharacterToParty or through SetCharacterSlot followed by BuildParty. An
// id of -1 marks an empty place in the arrays, while the lists hold ids cast to pointers, which
// the helpers here pack and unpack. Changes that leave the game as messages are read back from the
// fixture, so a test clears those before the call it measures. Each test gets a fresh fixture, so
// no state passes from one to the next.
void* IdValue(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

std::vector<LONG> Ids(const CPtrList& list)
{
    std::vector<LONG> aIds;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext returns the current entry and moves pos on, so the ids come out in list order
        // and a test can check who stands first.
        aIds.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(list.GetNext(pos))));
    }
    return aIds;
}

// Copies all six places, the empty ones included, so a comparison also proves that nothing is left
// behind the last member.
std::vector<LONG> Portraits(const COmnGame& game)
{
    return std::vector<LONG>(game.m_characterPortraits, game.m_characterPortraits + COMNGAME_MAXCHARACTERS);
}

std::vector<LONG> Slots(const COmnGame& game)
{
    return std::vector<LONG>(game.m_characters, game.m_characters + COMNGAME_MAXCHARACTERS);
}

class COmnGamePartyTest : public ::testing::Test {
protected:
    // The pointer refers to the game the fixture built, so it is good only as long as m_fx lives.
    void SetUp() override { m_pGame = &m_fx.Build(); }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(COmnGamePartyTest, JoiningPlacesAtTheEndOrTheGivenPositionAndTakesAlliesOffTheirList)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pA = m_fx.Creature();
    CGameSprite* pB = m_fx.Creature();
    CGameSprite* pAlly = m_fx.Creature();
    pAlly->GetAIType().m_name = "ZZNPC";
    // A starts on the global list so that the empty list checked below shows that joining took it
    // off.
    game.m_lstGlobalCreatures.AddTail(IdValue(pA->m_id));

    ASSERT_TRUE(game.AddCharacterToParty(pA->m_id, -1));
    // Position 9 lies outside the six places, so B goes to the end of the party, here index 1,
    // just as -1 would do.
    ASSERT_TRUE(game.AddCharacterToParty(pB->m_id, 9));
    ASSERT_TRUE(game.AddCharacterToAllies(pAlly->m_id));
    // Read before the ally joins the party, so the one call counted belongs to
    // AddCharacterToAllies alone.
    EXPECT_EQ(pAlly->m_nSortMemorizedSpellsCalls, 1);
    ASSERT_TRUE(game.AddCharacterToParty(pAlly->m_id, -1));

    EXPECT_EQ(Portraits(game), (std::vector<LONG> { pA->m_id, pB->m_id, pAlly->m_id, -1, -1, -1 }));
    EXPECT_EQ(Slots(game), (std::vector<LONG> { pA->m_id, pB->m_id, pAlly->m_id, -1, -1, -1 }));
    EXPECT_EQ(game.m_nCharacters, 3);
    EXPECT_TRUE(game.m_lstAllies.IsEmpty());
    EXPECT_TRUE(game.m_lstGlobalCreatures.IsEmpty());
    // Voices move to the party channels; the interaction dialog comes from INTERDIA, cut to 8.
    EXPECT_EQ(pA->GetSoundChannel(), 7);
    // The channel follows the portrait position: A at index 0 has 7, the ally at index 2 has 9.
    EXPECT_EQ(pAlly->GetSoundChannel(), 9);
    EXPECT_TRUE(pAlly->m_interactionDialog == "ZZLONGIN");

    // A recorded position is written as it is (the game record fills positions in any order).
    CGameSprite* pC = m_fx.Creature();
    // Places 3 and 4 are still empty, so this leaves a gap. The count becomes 4 although the last
    // used index is 5: m_nCharacters tells how many members there are, not where they stand.
    ASSERT_TRUE(game.AddCharacterToParty(pC->m_id, 5));
    EXPECT_EQ(game.m_characterPortraits[5], pC->m_id);
    EXPECT_EQ(game.m_nCharacters, 4);
}

TEST_F(COmnGamePartyTest, JoiningIsRefusedForAFullPartyAnIdAlreadyPlacedAndAnUnknownId)
{
    COmnGame& game = *m_pGame;
    std::vector<CGameSprite*> aMembers;
    for (int n = 0; n < 6; n++) {
        aMembers.push_back(m_fx.Creature());
        ASSERT_TRUE(game.AddCharacterToParty(aMembers.back()->m_id, -1));
    }
    const std::vector<LONG> aBefore = Portraits(game);
    CGameSprite* pSeventh = m_fx.Creature();
    // The seventh creature waits among the allies first, to show that refusal by a full party
    // comes before any list is touched.
    game.AddCharacterToAllies(pSeventh->m_id);
    EXPECT_FALSE(game.AddCharacterToParty(pSeventh->m_id, -1));
    EXPECT_EQ(Ids(game.m_lstAllies), std::vector<LONG> { pSeventh->m_id });

    // Starts with the opposite of the expected value, so the check proves that the call writes the
    // flag.
    BOOL bOverflow = TRUE;
    ASSERT_TRUE(game.RemoveCharacterFromParty(aMembers[5]->m_id, &bOverflow));
    EXPECT_FALSE(bOverflow);
    // One place is free now, so this refusal is due to the id already being in the party and not
    // to a lack of room.
    EXPECT_FALSE(game.AddCharacterToParty(aMembers[0]->m_id, -1));
    EXPECT_EQ(game.m_nCharacters, 5);
    EXPECT_EQ(std::vector<LONG>(aBefore.begin(), aBefore.begin() + 5),
        std::vector<LONG>(game.m_characterPortraits, game.m_characterPortraits + 5));
    // An id the object table does not hold: the list removals stay done, nothing joins.
    EXPECT_FALSE(game.AddCharacterToParty(9999, -1));
    EXPECT_EQ(game.m_nCharacters, 5);
}

TEST_F(COmnGamePartyTest, LeavingShiftsThePortraitsAndPutsTheCreatureFirstAmongTheGlobalCreatures)
{
    COmnGame& game = *m_pGame;
    PartyFixture::SCreature c;
    CGameSprite* pA = m_fx.Creature(c);
    c.nNameRef = 200;
    CGameSprite* pB = m_fx.Creature(c);
    c.nNameRef = 300;
    CGameSprite* pC = m_fx.Creature(c);
    for (CGameSprite* p : { pA, pB, pC }) {
        ASSERT_TRUE(game.AddCharacterToParty(p->m_id, -1));
    }
    // A second id in the list makes the order visible: A must end up in front of 77, not behind
    // it.
    game.m_lstGlobalCreatures.AddTail(IdValue(77));
    game.m_group.Add(pA->m_id);
    game.m_worldTime.m_gameTime = 1000;
    game.BuildParty(); // starts the in-party clocks at 1000
    // The clock started at 1000, so leaving at 1600 must book 1600 - 1000 = 600 as time in the
    // party.
    game.m_worldTime.m_gameTime = 1600;

    BOOL bOverflow = TRUE;
    ASSERT_TRUE(game.RemoveCharacterFromParty(pA->m_id, &bOverflow));
    EXPECT_FALSE(bOverflow);
    EXPECT_EQ(Portraits(game), (std::vector<LONG> { pB->m_id, pC->m_id, -1, -1, -1, -1 }));
    EXPECT_EQ(game.m_nCharacters, 2);
    EXPECT_EQ(Ids(game.m_lstGlobalCreatures), (std::vector<LONG> { pA->m_id, 77 }));
    EXPECT_FALSE(game.m_group.InList(pA->m_id));
    EXPECT_EQ(game.FindCharacterSlot(pA->m_id), -1);
    // Only the creature that left changes channel.
    EXPECT_EQ(pA->GetSoundChannel(), 13);
    EXPECT_EQ(pA->m_cStatistics.m_timeInParty, 600u);
    EXPECT_FALSE(pA->m_cStatistics.m_bInParty);
    // Not a member and not waiting: FALSE.
    EXPECT_FALSE(game.RemoveCharacterFromParty(pA->m_id, &bOverflow));
}

TEST_F(COmnGamePartyTest, AnOverflowCreatureLeavesTheOverflowListOnly)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pA = m_fx.Creature();
    CGameSprite* pWaiting = m_fx.Creature();
    ASSERT_TRUE(game.AddCharacterToParty(pA->m_id, -1));
    EXPECT_TRUE(game.AddPartyOverflow(pWaiting->m_id));
    EXPECT_EQ(game.m_nPartyOverflowCount, 1);
    BOOL bOverflow = FALSE;
    ASSERT_TRUE(game.RemoveCharacterFromParty(pWaiting->m_id, &bOverflow));
    EXPECT_TRUE(bOverflow);
    EXPECT_EQ(game.m_aPartyOverflow.GetSize(), 0);
    // The member's portrait stays where it was: removing a waiting creature shifts nothing in the
    // party.
    EXPECT_EQ(Portraits(game), (std::vector<LONG> { pA->m_id, -1, -1, -1, -1, -1 }));
}

TEST_F(COmnGamePartyTest, SlotsAndBuildParty)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pA = m_fx.Creature();
    CGameSprite* pB = m_fx.Creature();
    CGameSprite* pC = m_fx.Creature();
    ASSERT_TRUE(game.SetCharacterSlot(0, pA->m_id));
    ASSERT_TRUE(game.SetCharacterSlot(2, pB->m_id));
    ASSERT_TRUE(game.SetCharacterSlot(4, pC->m_id));
    // Slot 4 is held by C and A already sits in slot 0; the call must leave C in place, as the
    // lookup below confirms.
    EXPECT_FALSE(game.SetCharacterSlot(4, pA->m_id));
    EXPECT_EQ(game.GetCharacterSlot(2), pB->m_id);
    EXPECT_EQ(game.FindCharacterSlot(pC->m_id), 4);
    EXPECT_FALSE(game.ClearCharacterSlot(1));

    // Building closes the gaps: the creatures in slots 0, 2 and 4 move to 0, 1 and 2, in the same
    // order, and the portraits are filled to match.
    game.BuildParty();
    const std::vector<LONG> aExpected { pA->m_id, pB->m_id, pC->m_id, -1, -1, -1 };
    EXPECT_EQ(Slots(game), aExpected);
    EXPECT_EQ(Portraits(game), aExpected);
    EXPECT_EQ(game.m_nCharacters, 3);
    EXPECT_TRUE(pB->m_cStatistics.m_bInParty);

    // Clearing a slot takes the creature out of the party and out of the game's tracking.
    ASSERT_TRUE(game.ClearCharacterSlot(1));
    EXPECT_EQ(Portraits(game), (std::vector<LONG> { pA->m_id, pC->m_id, -1, -1, -1, -1 }));
    // This differs from RemoveCharacterFromParty, which puts the leaving creature at the head of
    // the global list.
    EXPECT_TRUE(game.m_lstGlobalCreatures.IsEmpty());
}

TEST_F(COmnGamePartyTest, BuildPartyStopsAtACreatureTheTableNoLongerHolds)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pA = m_fx.Creature();
    CGameSprite* pB = m_fx.Creature();
    game.SetCharacterSlot(0, pA->m_id);
    // No object has this id. B behind it is a valid creature, yet it is dropped as well: the build
    // ends at the first id it cannot find instead of skipping it.
    game.SetCharacterSlot(1, 4242);
    game.SetCharacterSlot(2, pB->m_id);
    game.BuildParty();
    EXPECT_EQ(Slots(game), (std::vector<LONG> { pA->m_id, -1, -1, -1, -1, -1 }));
    EXPECT_EQ(Portraits(game), (std::vector<LONG> { pA->m_id, -1, -1, -1, -1, -1 }));
    EXPECT_EQ(game.m_nCharacters, 1);
}

using COmnGamePartyDeathTest = COmnGamePartyTest;

// GoogleTest runs suites whose names end in DeathTest before the others, and the alias gives that
// name to the same fixture. Each EXPECT_DEATH statement dies in a child process, so the game here
// is untouched by it.
TEST_F(COmnGamePartyDeathTest, SlotNumbersOutsideTheSixAreBrokenInvariants)
{
    COmnGame& game = *m_pGame;
    // Slots run from 0 to 5, so 6 and -1 are the nearest values outside on either side. The
    // pattern is matched against the error output of the dying process.
    EXPECT_DEATH(game.ClearCharacterSlot(6), "An Assertion failed in COmnGame_Party\\.cpp");
    EXPECT_DEATH(game.SetCharacterSlot(-1, 1), "An Assertion failed in COmnGame_Party\\.cpp");
}

TEST_F(COmnGamePartyTest, AlliesAndFamiliarsHoldEachIdOnce)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pMember = m_fx.Creature();
    CGameSprite* pX = m_fx.Creature();
    ASSERT_TRUE(game.AddCharacterToParty(pMember->m_id, -1));
    EXPECT_FALSE(game.AddCharacterToAllies(pMember->m_id));
    EXPECT_FALSE(game.AddCharacterToFamiliars(pMember->m_id));
    EXPECT_TRUE(game.AddCharacterToFamiliars(pX->m_id));
    // X is a familiar now, and that alone keeps it off the allies list: a creature can be in only
    // one of party, allies and familiars.
    EXPECT_FALSE(game.AddCharacterToAllies(pX->m_id));
    EXPECT_FALSE(game.AddCharacterToFamiliars(pX->m_id));
    EXPECT_TRUE(game.RemoveCharacterFromFamiliars(pX->m_id));
    EXPECT_FALSE(game.RemoveCharacterFromFamiliars(pX->m_id));
    EXPECT_FALSE(game.RemoveCharacterFromAllies(pX->m_id));
    // An id the table does not hold stays on the list, FALSE.
    EXPECT_FALSE(game.AddCharacterToAllies(5555));
    EXPECT_EQ(Ids(game.m_lstAllies), std::vector<LONG> { 5555 });
}

TEST_F(COmnGamePartyTest, ReputationChangesAreClampedSentAndReported)
{
    COmnGame& game = *m_pGame;
    CGameSprite* pLeader = m_fx.Creature();
    ASSERT_TRUE(game.SetCharacterSlot(0, pLeader->m_id));
    game.BuildParty();

    // Reputation is kept in tenths, from 10 to 200. The message carries the change asked for, not
    // the clamped one: 195 + 20 stops at 200 but 20 is sent. With bSet the first argument is the
    // new value, so 120 set to 100 sends -20. The line shows whole points without a sign, with one
    // string number for a rise and another for a fall.
    struct {
        SHORT nStart;
        SHORT nDelta;
        BOOL bSet;
        SHORT nEnd;
        SHORT nSent;
        const char* szLine; // feedback 5 text; null: no line
    } const aCases[] = {
        { 195, 20, FALSE, 200, 20, "#19686:2" },
        { 15, -50, FALSE, 10, -50, "#19687:5" },
        { 120, 100, TRUE, 100, -20, "#19687:2" },
        { 100, 5, FALSE, 105, 5, nullptr }, // 5 tenths are 0 whole points: no line
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nStart);
        game.m_nReputation = c.nStart;
        m_fx.ClearMessages();
        game.AddReputation(c.nDelta, c.bSet);
        EXPECT_EQ(game.m_nReputation, c.nEnd);
        const std::vector<CMessage*> aMessages = m_fx.Messages();
        ASSERT_GE(aMessages.size(), 1u);
        // The reputation message has to be the first one sent, ahead of the text line and whatever
        // else the change sets off.
        auto* pChange = dynamic_cast<CMessageAddReputation*>(aMessages[0]);
        ASSERT_NE(pChange, nullptr);
        EXPECT_EQ(pChange->m_nChange, c.nSent);
        EXPECT_EQ(pChange->m_targetId, pLeader->m_id);
        CMessageDisplayText* pLine = nullptr;
        for (CMessage* p : aMessages) {
            if (auto* pText = dynamic_cast<CMessageDisplayText*>(p)) {
                pLine = pText;
            }
        }
        if (c.szLine == nullptr) {
            EXPECT_EQ(pLine, nullptr);
        } else {
            ASSERT_NE(pLine, nullptr);
            EXPECT_STREQ(static_cast<const char*>(pLine->m_sText), c.szLine);
        }
    }

    // A received change is not sent back.
    ASSERT_NE(g_pTavrelTessel, nullptr);
    game.m_nReputation = 100;
    m_fx.ClearMessages();
    // While this flag is set the change counts as received: it still applies here, 100 - 30 = 70,
    // but sends no reputation message.
    g_pTavrelTessel->m_cTavrelMessage.m_bInReputationMessage = 1;
    game.AddReputation(-30, FALSE);
    g_pTavrelTessel->m_cTavrelMessage.m_bInReputationMessage = 0;
    EXPECT_EQ(game.m_nReputation, 70);
    for (CMessage* p : m_fx.Messages()) {
        EXPECT_EQ(dynamic_cast<CMessageAddReputation*>(p), nullptr);
    }
}

TEST_F(COmnGamePartyTest, SetReputationAndTheTableChange)
{
    COmnGame& game = *m_pGame;
    // Values go in as whole points and are stored in tenths; only bClamp enforces the range, so -1
    // without it is stored as -10. The last case guards against overflow: 32000 * 10 = 320000 does
    // not fit a SHORT and would wrap to -7680, which clamps to 10 and not to 200.
    struct {
        SHORT nValue;
        BOOL bClamp;
        SHORT nExpected;
    } const aCases[] = { { -1, FALSE, -10 }, { 25, TRUE, 200 }, { 0, TRUE, 10 }, { 12, FALSE, 120 },
        { 32000, TRUE, 200 } };
    for (const auto& c : aCases) {
        game.SetReputation(c.nValue, c.bClamp);
        EXPECT_EQ(game.m_nReputation, c.nExpected) << c.nValue;
    }
    // Reputati row 9 (reputation 100), column 3: -10 tenths.
    game.m_nReputation = 100;
    game.AddReputationByTable(3);
    EXPECT_EQ(game.m_nReputation, 90);
}

TEST_F(COmnGamePartyTest, EveryMemberGetsItsHappinessAndTheReputationEffect)
{
    COmnGame& game = *m_pGame;
    std::vector<CGameSprite*> aMembers;
    for (BYTE nAlignment : { 0x12, 0x13, 0x11 }) {
        PartyFixture::SCreature c;
        c.nAlignment = nAlignment;
        aMembers.push_back(m_fx.Creature(c));
        ASSERT_TRUE(game.AddCharacterToParty(aMembers.back()->m_id, -1));
    }
    game.m_nReputation = 90;
    m_fx.ClearMessages();
    CTestCallLog::Clear();
    game.AddReputation(10, FALSE);
    ASSERT_EQ(game.m_nReputation, 100);

    // HAPPY row 9: column 1 for alignment nibble 2, 2 for 3, 0 otherwise (cell = 100 c + 10).
    const SHORT aHappiness[] = { 110, 210, 10 };
    std::vector<SHORT> aValues;
    std::vector<LONG> aEffects;
    for (CMessage* p : m_fx.Messages()) {
        if (auto* pValue = dynamic_cast<CMessageSetPartyValue*>(p)) {
            aValues.push_back(pValue->m_nValue);
        }
        if (auto* pEffect = dynamic_cast<CMessageAddEffect*>(p)) {
            ASSERT_NE(pEffect->m_pEffect, nullptr);
            EXPECT_EQ(pEffect->m_pEffect->m_effectId, 108u);
            // The effect carries the new reputation in tenths, not the change of 10.
            EXPECT_EQ(pEffect->m_pEffect->m_param1, 100);
            EXPECT_EQ(pEffect->m_pEffect->m_param2, 1);
            aEffects.push_back(pEffect->m_targetId);
        }
    }
    EXPECT_EQ(aValues, std::vector<SHORT>(aHappiness, aHappiness + 3));
    EXPECT_EQ(aEffects, (std::vector<LONG> { aMembers[0]->m_id, aMembers[1]->m_id, aMembers[2]->m_id }));
}

// Each member meets the party's new reputation: a paladin that may fall falls below 7, in tenths.
TEST_F(COmnGamePartyTest, ReputationChangeMakesAPaladinMemberFall)
{
    COmnGame& game = *m_pGame;
    PartyFixture::SCreature c;
    c.nClass = 6;
    CGameSprite* pPaladin = m_fx.Creature(c);
    // This flag lets the paladin fall; 0x200, tested below, is the one set once it has fallen.
    pPaladin->m_baseStats.m_flags |= 0x800;
    ASSERT_TRUE(game.AddCharacterToParty(pPaladin->m_id, -1));
    game.m_nReputation = 80;
    game.AddReputation(-10, FALSE);
    ASSERT_EQ(game.m_nReputation, 70);
    EXPECT_EQ(pPaladin->m_baseStats.m_flags & 0x200u, 0u);
    // 70 is exactly 7 points and still enough, so a single tenth less must tip it.
    game.AddReputation(-1, FALSE);
    ASSERT_EQ(game.m_nReputation, 69);
    EXPECT_NE(pPaladin->m_baseStats.m_flags & 0x200u, 0u);
}

TEST_F(COmnGamePartyTest, PickPartyMemberByRule)
{
    COmnGame& game = *m_pGame;
    PartyFixture::SCreature p0;
    p0.nLevel = 5;
    p0.nClass = 2;
    p0.nGender = 1;
    p0.nArmorClass = 3;
    p0.nMaxHitPoints = 30;
    p0.nHitPoints = 30;
    PartyFixture::SCreature p1 = p0;
    p1.nClass = 1;
    p1.nGender = 2;
    p1.nArmorClass = 8;
    p1.nMaxHitPoints = 20;
    p1.nHitPoints = 12;
    PartyFixture::SCreature p2 = p0;
    p2.nLevel = 7;
    p2.nClass = 12;
    p2.nArmorClass = -2;
    p2.nMaxHitPoints = 40;
    p2.nHitPoints = 35;
    // The dead member has the lowest level, the lowest armor class, the highest maximum and the
    // most lost hit points, so a rule that forgot to leave out the dead would be likely to choose
    // it.
    PartyFixture::SCreature p3 = p0;
    p3.nLevel = 1;
    p3.nArmorClass = -10;
    p3.nMaxHitPoints = 50;
    p3.nHitPoints = 0;
    p3.bDead = TRUE;
    std::vector<LONG> aIds;
    for (const auto& c : { p0, p1, p2, p3 }) {
        aIds.push_back(m_fx.Creature(c)->m_id);
        ASSERT_TRUE(game.AddCharacterToParty(aIds.back(), -1));
    }
    // Entry n - 1 belongs to rule n. Rule 3 looks for the hurt: the second member lacks 8 points
    // and the third lacks 5, so the second is taken. Rule 8, like rule 0 below, yields nobody.
    const LONG aExpected[] = { aIds[1], aIds[2], aIds[1], aIds[0], aIds[2], aIds[1], aIds[2], -1 };
    for (SHORT nRule = 1; nRule <= 8; nRule++) {
        EXPECT_EQ(game.PickPartyMember(nRule), aExpected[nRule - 1]) << "rule " << nRule;
    }
    EXPECT_EQ(game.PickPartyMember(0), -1);

    // Nobody hurt: rule 3 finds nobody.
    CGameSprite* pHurt = nullptr;
    // The creature may be used only between GetShare and the matching ReleaseShare, so each one is
    // released before the next is fetched.
    game.m_cObjectArray.GetShare(aIds[1], CGameObjectArray::THREAD_ASYNCH, reinterpret_cast<CGameObject**>(&pHurt), -1);
    pHurt->m_baseStats.m_hitPoints = 20;
    game.m_cObjectArray.ReleaseShare(aIds[1], CGameObjectArray::THREAD_ASYNCH, -1);
    game.m_cObjectArray.GetShare(aIds[2], CGameObjectArray::THREAD_ASYNCH, reinterpret_cast<CGameObject**>(&pHurt), -1);
    pHurt->m_baseStats.m_hitPoints = 40;
    game.m_cObjectArray.ReleaseShare(aIds[2], CGameObjectArray::THREAD_ASYNCH, -1);
    // The second and third members are back at their maximum of 20 and 40 and the first was never
    // hurt. The dead one still has 0 of 50 but does not count.
    EXPECT_EQ(game.PickPartyMember(3), -1);
}

TEST_F(COmnGamePartyTest, ScrollSpeedFollowsTheKeyScrollOfTheVisibleArea)
{
    COmnGame& game = *m_pGame;
    game.m_cOptions.m_scrollSpeed = 20;
    game.m_cOptions.m_nKeyBoardScrollAmount = 90;
    EXPECT_EQ(game.GetScrollSpeed(), 20u);

    // While the visible area's frame scrolls by a key, the keyboard's speed holds.
    CGameArea area(0);
    ShowArea(game, &area);
    EXPECT_EQ(game.GetScrollSpeed(), 20u);
    area.m_bScrollingByKey = TRUE;
    EXPECT_EQ(game.GetScrollSpeed(), 90u);
    // The area is a local object and goes away before the fixture's game does, so it has to be
    // taken out of the game first or the game would keep a dangling pointer.
    ShowArea(game, nullptr);
}
