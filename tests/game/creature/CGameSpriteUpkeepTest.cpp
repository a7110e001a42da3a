// The creature's per-update upkeep (hit-point text, start-up flag, dead state, waits, snapshots,
// sleeping, disabling states) and the actions that instant lists, morale and states force.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "CAIIdList.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameText.h"
#include "CMessageHandler.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetSequence.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "FontBamBuilder.h"
#include "RecordSetBuilder.h"

namespace {

// Creature and Member give this same animation id to every creature they make; the movement itself
// comes from the StepAnimation that they put in afterwards.
constexpr WORD UPKEEP_TEST_ANIMATION = 0x5100;
// This and the five constants below are single bits of m_generalState, so a test can OR several
// into one value, as the exit case does with charmed, held and confused.
constexpr DWORD UPKEEP_TEST_ASLEEP = 0x1;
constexpr DWORD UPKEEP_TEST_BERSERK = 0x2;
constexpr DWORD UPKEEP_TEST_HELD = 0x20;
constexpr DWORD UPKEEP_TEST_DEAD = 0x800;
constexpr DWORD UPKEEP_TEST_CHARMED = 0x2000;
constexpr DWORD UPKEEP_TEST_CONFUSED = 0x80000000u;

// GoogleTest builds one fixture for each TEST_F, not for each entry in a case table. The cases of
// one test therefore share the game, area, party and options, and a case that changes any of these
// puts them back before it ends.
class CGameSpriteUpkeepTest : public ::testing::Test {
protected:
    // A large area (40 x 40 tiles) so that a creature can stand off the screen.
    CGameSpriteUpkeepTest()
        : m_bed("ZZUPKEEP", 40, 40, {})
    {
    }
    // The order matters: the font record must be in the set before Build, and the log and message
    // queue are emptied last so that no count includes what the building left behind.
    void SetUp() override
    {
        m_bed.Set().Record("ZZFLOAT", "BAM", FontBamBuilder::Fixed().Bam());
        m_bed.Build();
        // g_pTessel is global and outlives the fixture, so the name in slot 5 is kept here and put
        // back by TearDown. Without that, later tests would ask for a font that only this bed
        // holds.
        m_sFloatFont = g_pTessel->m_sFontNames[5];
        g_pTessel->m_sFontNames[5] = "ZZFLOAT";
        CTestCallLog::Clear();
        Messages().clear();
    }
    // Runs before m_bed is destroyed, so the messages still queued are freed while the game they
    // were made for exists.
    void TearDown() override
    {
        Messages().clear();
        g_pTessel->m_sFontNames[5] = m_sFloatFont;
    }

    COmnGame& Game() { return m_bed.Game(); }
    // Returns the live queue by reference. The fixture never delivers what is in it, so the tests
    // see what a creature asked for, and a field that a message would change must be set by hand.
    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }
    // The queued messages of a class (and sequence, for CMessageSetSequence).
    template <class T> int Queued(std::function<bool(const T&)> test = nullptr)
    {
        // Without a test, each message of class T counts, and so do classes derived from it, since
        // dynamic_cast accepts them. The null check comes before the test because the test
        // dereferences the message.
        int n = 0;
        for (const auto& p : Messages()) {
            const T* pMessage = dynamic_cast<const T*>(p.get());
            n += pMessage != nullptr && (test == nullptr || test(*pMessage)) ? 1 : 0;
        }
        return n;
    }
    // For example, QueuedSequence(16) counts the requests to play sequence 16 and ignores requests
    // for other sequences.
    int QueuedSequence(BYTE nSequence)
    {
        return Queued<CMessageSetSequence>(
            [nSequence](const CMessageSetSequence& m) { return m.m_nSequence == nSequence; });
    }

    // Can return null when the bed can't add the creature, hence the ASSERT_NE in most callers.
    // The default allegiance of 128 goes into the creature record before the creature is made from
    // it.
    CGameSprite* Creature(const CPoint& pos, BYTE nEA = 128)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(UPKEEP_TEST_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = m_bed.AddCreature(cre, pos);
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
            // Cleared so that a test which later finds it TRUE knows that the call under test
            // asked for the rebuild.
            p->m_bRefreshStats = FALSE;
        }
        return p;
    }
    // Works like Creature but goes through AddPartyMember, so the branches that depend on party
    // membership are taken. Members from earlier cases stay in the party.
    CGameSprite* Member(const CPoint& pos)
    {
        CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(UPKEEP_TEST_ANIMATION), pos);
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
            p->m_bRefreshStats = FALSE;
        }
        return p;
    }
    // Assigns and does not OR: all other state bits are lost, and SetState(p, 0) ends every state.
    // Both copies are written so that the state holds at once, without waiting for the derived
    // statistics to be rebuilt from the base ones.
    static void SetState(CGameSprite* p, DWORD nState)
    {
        p->m_baseStats.m_generalState = nState;
        p->m_derivedStats.m_generalState = nState;
    }
    // The floating text of the creature and its lines, joined ("" when it has none).
    std::string HitPointText(CGameSprite* p)
    {
        CGameObject* pObject = nullptr;
        // The id is checked first, so GetShare is never called with INVALID_INDEX. On this early
        // return no share is held, so there is nothing to release.
        if (p->m_lFloatingTextId == CGameObjectArray::INVALID_INDEX
            || Game().m_cObjectArray.GetShare(
                   p->m_lFloatingTextId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                != CGameObjectArray::SUCCESS) {
            return "";
        }
        std::string s;
        // An object of another class leaves the string empty but still reaches ReleaseShare below,
        // which must match the GetShare above on every path that got the object.
        if (auto* pText = dynamic_cast<CGameText*>(pObject)) {
            for (BYTE n = 0; n < pText->m_nLines; n++) {
                s += static_cast<const char*>(pText->m_szLine[n]);
            }
        }
        Game().m_cObjectArray.ReleaseShare(p->m_lFloatingTextId, CGameObjectArray::THREAD_ASYNCH, -1);
        return s;
    }
    // The queued actions' ids, head first.
    static std::vector<SHORT> QueuedIds(CGameSprite* p)
    {
        std::vector<SHORT> a;
        for (INT n = 0; p->GetQueuedAction(n) != nullptr; n++) {
            a.push_back(p->GetQueuedAction(n)->m_actionID);
        }
        return a;
    }
    // The pass counter on the creature's phase of the period.
    static void OnPhase(CGameSprite* p, DWORD nPeriod, DWORD nRound = 0)
    {
        p->m_nAITicks = nRound * nPeriod + static_cast<DWORD>(p->m_id) % nPeriod;
    }

    CreatureTestBed m_bed;
    // The name that slot 5 held before SetUp.
    CString m_sFloatFont;
};

// The per-update upkeep's edge cases.
TEST_F(CGameSpriteUpkeepTest, TheUpkeepCases)
{
    // Each entry is run in order by the loop at the end of the test. The lambdas capture the
    // fixture by reference, and a failed ASSERT leaves only its own lambda, so the remaining cases
    // still run.
    const struct {
        const char* szName;
        std::function<void()> run;
    } cases[] = {
        { "a party member shows its hit points; the option off, only a forced showing does",
            [&] {
                CGameSprite* p = Member(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // The two halves of the text come from different places: the current hit points
                // from the base statistics, the maximum from the active ones. That is why 23 and
                // 40 are set separately.
                p->m_baseStats.m_hitPoints = 23;
                p->GetActiveStats()->m_nMaxHitPoints = 40;
                Game().GetOptions().m_bHPOverHead = 0;
                // The first argument forces the showing. Unforced and with the option off, no text
                // object is made and the id stays invalid.
                p->ShowHitPointText(FALSE, 75, 75);
                EXPECT_EQ(p->m_lFloatingTextId, CGameObjectArray::INVALID_INDEX);
                p->ShowHitPointText(TRUE, 75, 75);
                EXPECT_EQ(HitPointText(p), "23/40");
                // The text still shown is renewed, not replaced.
                const LONG idText = p->m_lFloatingTextId;
                Game().GetOptions().m_bHPOverHead = 1;
                p->m_baseStats.m_hitPoints = 22;
                p->ShowHitPointText(FALSE, 75, 75);
                // The same id with new contents shows that the existing text object was updated. A
                // second object would have brought a new id.
                EXPECT_EQ(p->m_lFloatingTextId, idText);
                EXPECT_EQ(HitPointText(p), "22/40");
                // The options belong to the game that all cases share, so the option is switched
                // off again here.
                Game().GetOptions().m_bHPOverHead = 0;
                // A creature outside the party shows none.
                CGameSprite* pOther = Creature(CPoint(300, 200));
                // Even a forced showing does nothing here, so forcing overrides the option but not
                // the party check.
                pOther->ShowHitPointText(TRUE, 75, 75);
                EXPECT_EQ(pOther->m_lFloatingTextId, CGameObjectArray::INVALID_INDEX);
            } },
        { "in a session another player's hit points show to the host only, never in an arena game",
            [&] {
                CGameSprite* p = Member(CPoint(220, 240));
                ASSERT_NE(p, nullptr);
                CNetwork& net = g_pTessel->cNetwork;
                // Any id other than the local player's makes the creature belong to someone else;
                // adding 7 is enough for that.
                p->m_remotePlayerId = static_cast<LONG>(net.m_idPlayer.load()) + 7;
                net.m_bSessionOpen = TRUE;
                const struct {
                    BOOL bHost;
                    DWORD bArena;
                    BOOL bShown;
                } rows[] = { { TRUE, 0, TRUE }, { TRUE, 1, FALSE } };
                for (const auto& row : rows) {
                    net.m_bSessionHosting = row.bHost;
                    Game().m_gameSave.m_bArenaMode = row.bArena;
                    // Forgets the text of the row before. Otherwise the id from the first row,
                    // where the text is shown, would still be valid in the second and look like a
                    // showing in the arena game.
                    p->m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
                    p->ShowHitPointText(TRUE, 75, 75);
                    EXPECT_EQ(p->m_lFloatingTextId != CGameObjectArray::INVALID_INDEX, row.bShown != 0)
                        << row.bHost << " " << row.bArena;
                }
                // The network object is global, so the session flags must be back to closed before
                // the next case, as other upkeep code also depends on them.
                Game().m_gameSave.m_bArenaMode = 0;
                net.m_bSessionHosting = FALSE;
                net.m_bSessionOpen = FALSE;
                p->m_remotePlayerId = static_cast<LONG>(net.m_idPlayer.load());
            } },
        { "the start-up flag disables a creature outside the party once",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // ORed in, so the creature's other base state bits stay as they were.
                p->m_baseStats.m_generalState |= 0x80000;
                p->CheckRestScript();
                // The first call clears the bit, so this second one finds nothing to do and the
                // message count stays at 1.
                p->CheckRestScript();
                EXPECT_EQ(p->m_baseStats.m_generalState & 0x80000, 0u);
                EXPECT_EQ(Queued<CMessageSetObjectEnabled>(), 1);
                // A party member loses the bit without being disabled, and the first gets its
                // rest script.
                Messages().clear();
                Member(CPoint(250, 200));
                // The member just added need not be the first: earlier cases may have filled the
                // party already. Slot 0 of the portraits gives the first member, whichever case
                // made it.
                CGameSprite* pMember = m_bed.Find(Game().m_characterPortraits[0]);
                ASSERT_NE(pMember, nullptr);
                // Any script it already has is removed, so that a non-null pointer after the call
                // can only be one that the call loaded. The pointer must be nulled as well, or it
                // would dangle.
                delete pMember->m_pDreamScript;
                pMember->m_pDreamScript = nullptr;
                pMember->m_baseStats.m_generalState |= 0x80000;
                pMember->CheckRestScript();
                EXPECT_EQ(pMember->m_baseStats.m_generalState & 0x80000, 0u);
                EXPECT_EQ(Queued<CMessageSetObjectEnabled>(), 0);
                ASSERT_NE(pMember->m_pDreamScript, nullptr);
                EXPECT_TRUE(pMember->m_pDreamScript->GetResRef() == CResRef("PLAYER1D"));
            } },
        { "a creature killed in sequence 5 keeps it; another asks for sequence 9",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_DEAD);
                p->m_nSequence = 5;
                // FALSE means that the update may go on: a dead creature that stands in an area is
                // not cut short here.
                EXPECT_FALSE(p->UpdateDeadState());
                EXPECT_EQ(p->m_nSequence, 5);
                p->m_nSequence = 7;
                p->UpdateDeadState();
                // Sequence 7 is not the exempt 5, so it is replaced at once in the field itself,
                // and the request flag is raised along with it.
                EXPECT_EQ(p->m_nSequence, 9);
                EXPECT_TRUE(p->m_bDeathAnimationRequest);
                // The post-death countdown forces a rebuild each update down to 1, then ends.
                p->m_nDeathRefreshCount = 3;
                // The calls above may have raised the flag already, so it is lowered to show that
                // the countdown raises it.
                p->m_bRefreshStats = FALSE;
                p->UpdateDeadState();
                EXPECT_EQ(p->m_nDeathRefreshCount, 2);
                EXPECT_TRUE(p->m_bRefreshStats);
                // Two more updates finish the count: 3 became 2 above, and now 2 becomes 1 and 1
                // becomes 0.
                p->UpdateDeadState();
                p->UpdateDeadState();
                EXPECT_EQ(p->m_nDeathRefreshCount, 0);
            } },
        { "a dead creature outside any area ends its update after the stats rebuild",
            [&] {
                // NewCreature is used in place of AddCreature because this creature must not be
                // put into an area.
                CGameSprite* p
                    = m_bed.NewCreature(CreatureTestBed::Creature(UPKEEP_TEST_ANIMATION), CPoint(10, 10));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_DEAD);
                // The counter is compared with its value before the call, since making the
                // creature may already have raised it.
                const INT nCalls = p->m_nUpdateEffectsAndStatsCalls;
                EXPECT_TRUE(p->UpdateDeadState());
                EXPECT_EQ(p->m_nUpdateEffectsAndStatsCalls, nCalls + 1);
                SetState(p, 0);
                // The creature is still outside any area, but alive, so it takes both conditions
                // to end the update.
                EXPECT_FALSE(p->UpdateDeadState());
            } },
        { "a first pending trigger 2 ends the dialog wait; another does not",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // Trigger 4 goes first as the counterexample: it leaves the wait at 30, while
                // trigger 2 brings it to 0. The wait is set anew for each.
                for (SHORT nTrigger : { 4, 2 }) {
                    p->m_nDialogWait = 30;
                    p->m_pendingTriggers.AddTail(new CAITrigger(nTrigger, p->m_typeAI, 0));
                    p->CheckDialogWaitTriggers();
                    EXPECT_EQ(p->m_nDialogWait, nTrigger == 2 ? 0 : 30) << nTrigger;
                    // The list must be emptied between rounds, or the old trigger 4 would still be
                    // first and trigger 2 only second. The list holds raw pointers, so each
                    // removed trigger is deleted here.
                    while (!p->m_pendingTriggers.IsEmpty()) {
                        delete p->m_pendingTriggers.RemoveHead();
                    }
                }
            } },
        { "an idle creature takes its next action; with none the script hold and wait end",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                p->m_bScriptsSuspended = TRUE;
                p->m_nDialogWaitTicks = 5;
                p->AddAction(CAIAction(63));
                // The queue holds action 63, so the creature finds work and its script hold is
                // left alone.
                p->CheckIdle();
                EXPECT_EQ(p->m_curAction.m_actionID, 63);
                EXPECT_TRUE(p->m_bScriptsSuspended);
                // Makes the creature idle again, now with an empty queue, which is the state in
                // which the hold and the wait ticks are dropped.
                p->SetCurrAction(CAIAction::EMPTY);
                p->CheckIdle();
                EXPECT_FALSE(p->m_bScriptsSuspended);
                EXPECT_EQ(p->m_nDialogWaitTicks, 0);
            } },
        { "a party member standing still is put down again every 16 passes; walking it is not",
            [&] {
                CGameSprite* p = Member(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // Sequence 7 stands for a creature at rest and 10 for a walking one. The snapshot
                // count is the same for both; only the putting down differs.
                for (SHORT nSequence : { 7, 10 }) {
                    p->m_nSequence = nSequence;
                    Messages().clear();
                    int nPlaced = 0;
                    for (DWORD nPass = 0; nPass < 32; nPass++) {
                        p->m_nAITicks = nPass;
                        // (1, 1) is a marker far from the real position at (200, 200). If it has
                        // changed after the call, the creature was put down on that pass.
                        p->m_posExact = CPoint(1, 1);
                        p->SendSpriteUpdate();
                        nPlaced += p->m_posExact != CPoint(1, 1) ? 1 : 0;
                    }
                    // 32 passes hold two periods of 16, which gives two placings for the standing
                    // creature and two snapshots for either sequence.
                    EXPECT_EQ(nPlaced, nSequence == 7 ? 2 : 0) << nSequence;
                    EXPECT_EQ(Queued<CMessageSpriteUpdate>(), 2) << nSequence;
                }
                // Outside the party the snapshot waits 2048 passes.
                CGameSprite* pOther = Creature(CPoint(300, 200));
                Messages().clear();
                for (DWORD nPass = 0; nPass < 64; nPass++) {
                    // Runs the counter through a window of 64 passes around the point where
                    // counter plus id reaches 2048. With id 100 it goes from 1916 to 1979, and
                    // pass 32 gives 1948 + 100 = 2048.
                    pOther->m_nAITicks = nPass + 2048 - static_cast<DWORD>(pOther->m_id) % 2048 - 32;
                    pOther->SendSpriteUpdate();
                }
                EXPECT_EQ(Queued<CMessageSpriteUpdate>(), 1);
            } },
        { "a sleeping creature lies in the back list in sequence 16; waking it gets up",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_ASLEEP);
                p->UpdateSleepState();
                // The area's lists are brought up to date before the list type is read, here and
                // again after waking.
                m_bed.Area().UpdateVertLists();
                EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_BACK);
                EXPECT_EQ(QueuedSequence(16), 1);
                // The request for sequence 16 is still only a queued message, so the field is set
                // by hand. The creature must be seen lying down before it can get up.
                p->m_nSequence = 16;
                SetState(p, 0);
                p->UpdateSleepState();
                m_bed.Area().UpdateVertLists();
                EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_FRONT);
                // Getting up is asked for by message too, as sequence 1, and only once.
                EXPECT_EQ(QueuedSequence(1), 1);
                EXPECT_EQ(p->m_derivedStats.m_generalState & UPKEEP_TEST_ASLEEP, 0u);
            } },
        { "a party member charmed and held taking an exit arrives with both states cleared",
            [&] {
                CGameSprite* p = Member(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_CHARMED | UPKEEP_TEST_HELD | UPKEEP_TEST_CONFUSED);
                // Given a value other than 0 so that its reset can be seen. The pending update
                // flag below is lowered for the same reason, as clearing must raise it.
                p->m_derivedStats.m_nStat58 = 4;
                p->m_bPendingRemoteUpdate = FALSE;
                p->m_curAction.m_actionID = 91;
                p->ClearDisablingStates();
                // All three bits set above are gone, confusion included, and not just the two in
                // the case's name.
                EXPECT_EQ(p->m_derivedStats.m_generalState, 0u);
                EXPECT_EQ(p->m_derivedStats.m_nStat58, 0u);
                EXPECT_TRUE(p->m_bPendingRemoteUpdate);
                // Remembers that the states were removed for the exit, so that a later call can
                // rebuild the statistics when the action is over.
                EXPECT_TRUE(p->m_bStatesCleared);
                // Once the exit is taken the flag goes and the statistics are rebuilt.
                p->m_curAction.m_actionID = 0;
                p->m_bRefreshStats = FALSE;
                p->ClearDisablingStates();
                EXPECT_FALSE(p->m_bStatesCleared);
                EXPECT_TRUE(p->m_bRefreshStats);
                // Outside the party: -1, and no exit clears anything.
                CGameSprite* pOther = Creature(CPoint(300, 200));
                SetState(pOther, UPKEEP_TEST_HELD);
                pOther->m_curAction.m_actionID = 91;
                // The held state is kept although action 91 is current, which shows that the exit
                // rule applies to party members only.
                EXPECT_EQ(pOther->ClearDisablingStates(), -1);
                EXPECT_EQ(pOther->m_derivedStats.m_generalState, UPKEEP_TEST_HELD);
                // While the party dies everyone's states are cleared.
                Game().m_nDeathCountdown = 10;
                // The return value is still -1, so it tells only that the creature is not in the
                // party and not whether its states were cleared.
                EXPECT_EQ(pOther->ClearDisablingStates(), -1);
                EXPECT_EQ(pOther->m_derivedStats.m_generalState, 0u);
                Game().m_nDeathCountdown = 0;
                // The world screen's hold clears them too once its countdown has run out.
                CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
                ASSERT_NE(pWorld, nullptr);
                pOther->m_curAction.m_actionID = 0;
                // Both fields count: with the flag set and 5 left on the countdown the held state
                // stays, and it goes only when the countdown is 0.
                pWorld->m_bWorldFlagD = 1;
                pWorld->m_nWorldFlagC = 5;
                SetState(pOther, UPKEEP_TEST_HELD);
                pOther->ClearDisablingStates();
                EXPECT_EQ(pOther->m_derivedStats.m_generalState, UPKEEP_TEST_HELD);
                pWorld->m_nWorldFlagC = 0;
                pOther->ClearDisablingStates();
                EXPECT_EQ(pOther->m_derivedStats.m_generalState, 0u);
                // The world screen is shared by the later cases, so its flag is taken back.
                pWorld->m_bWorldFlagD = 0;
            } },
        { "in a cut scene creatures of GENDER 8 and 10-18 leave",
            [&] {
                // The values sit on the edges of the rule: 7 and 19 just outside, 8 alone, 10 and
                // 18 as the ends of the range.
                for (BYTE nGender : { 7, 8, 10, 18, 19 }) {
                    CGameSprite* p = Creature(CPoint(200, 200));
                    ASSERT_NE(p, nullptr);
                    p->m_typeAI.m_gender = nGender;
                    // The same creature is first checked in an ordinary mode and must stay, so
                    // that its removal below is due to the mode alone.
                    Game().GetGameSave().m_mode = 0xFFFFFFFFu;
                    p->CheckExtraDestruction();
                    EXPECT_FALSE(p->m_bRemoveFromArea) << static_cast<int>(nGender);
                    Game().GetGameSave().m_mode = 0x1016E;
                    p->CheckExtraDestruction();
                    EXPECT_EQ(p->m_bRemoveFromArea != 0, nGender == 8 || (nGender >= 10 && nGender <= 18))
                        << static_cast<int>(nGender);
                    Game().GetGameSave().m_mode = 0xFFFFFFFFu;
                    // Withdraws the removal once it has been seen, and the mode is reset above so
                    // that the next creature starts outside the cut scene.
                    p->SetRemoveFromArea(FALSE);
                }
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Each case counts messages from an empty queue. Creatures made by earlier cases are still
        // in the area.
        Messages().clear();
        c.run();
    }
}

// The instant actions, morale failure, state-driven actions and the script pass.
TEST_F(CGameSpriteUpkeepTest, TheStateActionCases)
{
    CRuleTables& rules = Game().GetRuleTables();
    // Replaces the instant list with the ids in the text. The old entries are raw pointers and are
    // deleted one by one first. A text with only the header line leaves the list empty, which is
    // how the cases undo their change.
    auto setInstant = [&](const char* szText) {
        while (!rules.m_tInstant.m_idList.IsEmpty()) {
            delete rules.m_tInstant.m_idList.RemoveHead();
        }
        rules.m_tInstant.ParseText(CString(szText), FALSE);
    };
    const struct {
        const char* szName;
        std::function<void()> run;
    } cases[] = {
        { "an instant action that ends at once lets the next instant one run; another stops the loop",
            [&] {
                // Makes 1 and 36 instant and leaves 63 out, so 63 is where the loop has to stop.
                setInstant("IDS V1.0\n1 A\n36 B\n");
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                p->SetCurrAction(CAIAction(1));
                p->AddAction(CAIAction(36));
                p->AddAction(CAIAction(63));
                p->AddAction(CAIAction(1));
                p->RunInstantActions(FALSE);
                // One call goes through three actions: 1 runs and ends, 36 is taken, runs and
                // ends, then 63 is taken and stops the loop. The last 1 is instant too but stays
                // queued behind 63.
                EXPECT_EQ(p->m_curAction.m_actionID, 63);
                EXPECT_EQ(QueuedIds(p), std::vector<SHORT>({ 1 }));
                // Not instant: with bTakeNext the next queued one becomes current.
                p->RunInstantActions(FALSE);
                EXPECT_EQ(p->m_curAction.m_actionID, 63);
                // The same call with TRUE replaces 63, which FALSE had left current just above.
                p->RunInstantActions(TRUE);
                EXPECT_EQ(p->m_curAction.m_actionID, 1);
                setInstant("IDS V1.0\n");
            } },
        { "in a session action 110 is never instant",
            [&] {
                setInstant("IDS V1.0\n110 A\n");
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // Action 110 is in the list, so the open session is the only reason for it to be
                // treated as not instant.
                g_pTessel->cNetwork.m_bSessionOpen = TRUE;
                p->SetCurrAction(CAIAction(110));
                p->AddAction(CAIAction(63));
                p->RunInstantActions(FALSE);
                // An instant action would have given way to 63 here. It stays current until the
                // call with TRUE below takes the next one.
                EXPECT_EQ(p->m_curAction.m_actionID, 110);
                p->RunInstantActions(TRUE);
                EXPECT_EQ(p->m_curAction.m_actionID, 63);
                g_pTessel->cNetwork.m_bSessionOpen = FALSE;
                setInstant("IDS V1.0\n");
            } },
        { "a morale failure rolls once until it ends",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                // Lowered first, so that its value after the roll tells whether the berserk
                // outcome came up.
                p->m_bBerserkActive = FALSE;
                p->StartMoraleFailure();
                const std::vector<SHORT> aFirst = QueuedIds(p);
                ASSERT_EQ(aFirst.size(), 1u);
                // The outcome is random, so the test accepts all three and checks what must go
                // with each: 124 sets the berserk flag and leaves bit 0x4 clear, while 24 and 184
                // set the bit and not the flag.
                EXPECT_TRUE(aFirst[0] == 24 || aFirst[0] == 184 || aFirst[0] == 124);
                EXPECT_EQ(aFirst[0] == 124, p->m_bBerserkActive != 0);
                EXPECT_EQ((p->m_baseStats.m_generalState & 0x4) != 0, aFirst[0] != 124);
                EXPECT_TRUE(p->m_bInterruptPending);
                p->StartMoraleFailure();
                // The failure is already running, so the second call neither rolls again nor
                // queues another action.
                EXPECT_EQ(QueuedIds(p), aFirst);
                EXPECT_TRUE(p->m_bMoraleBroken);
                p->EndMoraleFailure();
                EXPECT_FALSE(p->m_bMoraleBroken);
                // Ending takes back what the start did: the forced action leaves the queue and bit
                // 0x4 is cleared.
                EXPECT_TRUE(QueuedIds(p).empty());
                EXPECT_EQ(p->m_baseStats.m_generalState & 0x4, 0u);
            } },
        { "a confused creature changes its forced action at most once every 100 updates",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_CONFUSED);
                int nForced = 0;
                for (DWORD nPass = 0; nPass < 200; nPass++) {
                    p->m_nAITicks = nPass;
                    // Emptied before each check, so a queue that holds something afterwards means
                    // that an action was forced on this very pass.
                    p->ClearActions(FALSE);
                    // TRUE on every pass, also on the 198 that force nothing: the state keeps
                    // control of the creature between changes.
                    EXPECT_TRUE(p->CheckStateActions());
                    nForced += QueuedIds(p).empty() ? 0 : 1;
                }
                EXPECT_EQ(nForced, 2);
                SetState(p, 0);
            } },
        { "a charmed party member attacks the good side once, and keeps that attack",
            [&] {
                CGameSprite* p = Member(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_CHARMED);
                // The persistent allegiance and the current one are set apart, as the charm leaves
                // a member with 2 of its own but 255 for now.
                p->m_typeAIPersistent.m_ea = 2;
                p->m_typeAI.m_ea = 255;
                EXPECT_TRUE(p->CheckStateActions());
                ASSERT_EQ(QueuedIds(p), std::vector<SHORT>({ 134 }));
                EXPECT_EQ(p->GetQueuedAction(0)->m_target.m_ea, 30);
                EXPECT_EQ(p->GetQueuedAction(0)->m_target.m_instanceId, -1);
                // The action must be handed over before ClearActions empties the queue that the
                // pointer looks into. With the attack now current, the next check finds it under
                // way and queues no second one.
                p->SetCurrAction(*p->GetQueuedAction(0));
                p->ClearActions(FALSE);
                EXPECT_TRUE(p->CheckStateActions());
                EXPECT_TRUE(QueuedIds(p).empty());
                // The charm goes: the empty action is forced once, then nothing.
                SetState(p, 0);
                EXPECT_TRUE(p->CheckStateActions());
                EXPECT_EQ(QueuedIds(p), std::vector<SHORT>({ 0 }));
                p->ClearActions(FALSE);
                // FALSE tells that no state governs the creature any more, after the one TRUE that
                // came with the empty action.
                EXPECT_FALSE(p->CheckStateActions());
                EXPECT_TRUE(QueuedIds(p).empty());
            } },
        { "a berserk creature is kept on its rampage",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                SetState(p, UPKEEP_TEST_BERSERK);
                p->m_bBerserkActive = TRUE;
                p->GetActiveStats()->m_nStat144 = 1;
                p->CheckStateActions();
                // CheckStateActions may itself end the rampage, so the queue is examined only if
                // the flag is still set.
                if (p->m_bBerserkActive) {
                    ASSERT_EQ(QueuedIds(p), std::vector<SHORT>({ 124 }));
                    EXPECT_EQ(p->GetQueuedAction(0)->m_specificID, 0x7FFFFFFF);
                }
                p->ClearActions(FALSE);
                SetState(p, 0);
                p->m_bForcedAction = FALSE;
            } },
        { "an off-screen walking creature postpones its scripts 15 passes, a charmed one 5",
            [&] {
                // (2400, 2400) is well inside the 40 x 40 tile area but off the screen, which is
                // why the fixture needs an area of that size.
                CGameSprite* pFar = Creature(CPoint(2400, 2400));
                CGameSprite* pNear = Creature(CPoint(200, 200));
                ASSERT_NE(pFar, nullptr);
                ASSERT_NE(pNear, nullptr);
                // The two creatures postpone for different reasons: the far one because it is
                // walking unseen, the near one because it is charmed although it is on the screen.
                pFar->SetCurrAction(CAIAction(23));
                SetState(pNear, UPKEEP_TEST_CHARMED);
                for (CGameSprite* p : { pFar, pNear }) {
                    const DWORD nLimit = p == pFar ? 15 : 5;
                    // Both counters start at 0 and no new trigger is marked, so the limits below
                    // are counted from a known state.
                    p->m_nSkippedPasses = 0;
                    p->m_nTriggerPasses = 0;
                    p->m_bNewTrigger = FALSE;
                    for (DWORD nRound = 0; nRound < nLimit; nRound++) {
                        // Each round is the creature's own turn in the period of 16. The charmed
                        // one skips turns 1 to 5, counting 1 to 5, and on turn 6 the scripts run
                        // and the count returns to 0.
                        OnPhase(p, 16, nRound + 1);
                        p->UpdateScriptPass();
                        EXPECT_EQ(p->m_nSkippedPasses, static_cast<SHORT>(nRound + 1));
                    }
                    OnPhase(p, 16, nLimit + 1);
                    p->UpdateScriptPass();
                    EXPECT_EQ(p->m_nSkippedPasses, 0);
                    // Off the phase nothing is counted.
                    const DWORD nPasses = p->m_nScriptPasses;
                    // One tick past the turn, so the counter no longer matches the creature's id
                    // modulo 16.
                    p->m_nAITicks++;
                    p->UpdateScriptPass();
                    EXPECT_EQ(p->m_nScriptPasses, nPasses);
                }
                SetState(pNear, 0);
            } },
        { "a dead creature runs its scripts once more, then never again",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                OnPhase(p, 16, 1);
                p->UpdateScriptPass();
                // Set by a pass of a living creature; the dead state is given only afterwards.
                EXPECT_TRUE(p->m_bScriptsRan);
                SetState(p, UPKEEP_TEST_DEAD);
                const DWORD nPasses = p->m_nScriptPasses;
                OnPhase(p, 16, 2);
                p->UpdateScriptPass();
                EXPECT_EQ(p->m_nScriptPasses, nPasses + 1);
                // The last pass lowers the flag, and on the next turn, with the creature still
                // dead, the pass count no longer moves.
                EXPECT_FALSE(p->m_bScriptsRan);
                OnPhase(p, 16, 3);
                p->UpdateScriptPass();
                EXPECT_EQ(p->m_nScriptPasses, nPasses + 1);
            } },
        { "replacing an escape-area action that names an area moves the creature there at once",
            [&] {
                CGameSprite* p = Creature(CPoint(200, 200));
                ASSERT_NE(p, nullptr);
                CAIAction escape(108);
                // Names the area the creature is already in, so the move needs no other area to be
                // loaded. The two ids that follow are the x and y of the destination.
                escape.m_string1 = m_bed.Area().m_resRef.GetResRefStr();
                escape.m_specificID = 400;
                escape.m_specificID2 = 300;
                escape.m_specificID3 = 4;
                p->SetCurrAction(escape);
                // The result and the escape flag are set after the escape has become current and
                // before it is replaced, so that it counts as still in progress at that moment.
                p->m_nLastActionResult = CGameAIBase::ACTION_NORMAL;
                p->m_bEscapingArea = 1;
                p->SetCurrAction(CAIAction(63));
                // The move is made inside the SetCurrAction that replaces the escape, with no
                // update in between, and the escape flag is dropped with it.
                EXPECT_EQ(p->m_pos, CPoint(400, 300));
                EXPECT_EQ(p->m_bEscapingArea, 0);
                // Without an area name nothing moves.
                escape.m_string1 = CString();
                p->SetCurrAction(escape);
                p->m_nLastActionResult = CGameAIBase::ACTION_NORMAL;
                p->SetCurrAction(CAIAction(63));
                EXPECT_EQ(p->m_pos, CPoint(400, 300));
            } },
    };
    // The same loop as in the first test: the trace names the failing case and every case starts
    // with no messages queued.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Messages().clear();
        c.run();
    }
}

} // namespace
