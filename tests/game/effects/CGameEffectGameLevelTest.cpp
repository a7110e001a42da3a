// The game-level opcodes (variables, area notes, a revealed area, alignment and magic detection,
// the move next to an enemy, the cut scene, rest) and the time-stop family (231 stops time for all
// but the creature, 273 updates the area everywhere, 304 raises the party, 307 tracks). Each case
// gives one effect to a creature in the bed's area and reads what it changed and sent.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationObjectSupport.h"
#include "C2DArray.h"
#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameEffect_GameLevel.h"
#include "CGameEffect_TimeStop.h"
#include "CGameSpawning.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageAreaUpdate.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageExploreArea.h"
#include "CMessagePlaySound.h"
#include "CMessageSetGameAreaValue.h"
#include "CMessageSetVariable.h"
#include "COmnara.h"
#include "CProjectileFamily.h"
#include "CRuleTables.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStatesBed.h"
#include "stream/ByteOrder.h"

namespace {

// Gives single effects to creatures in a test area and checks the outcome: direct changes to the
// game, the area or the creature, and the messages queued for later. GiveSet builds an effect,
// adjusts it and hands it over; a null result means the effect ended, a non-null one that it waits
// in a list. Pulses reads the creature's log of added effects, while messages are read with Sent
// and dropped with ClearMessages between cases. Game options, the game mode, the stop counters and
// the tracking table outlive a case, so the tests that change them put them back.
class CGameEffectGameLevelTest : public EffectStatesBed {
protected:
    // An effect of the id made by the factory and changed by fnSet before the creature takes it;
    // the effect when it stays in a list, else NULL.
    static CGameEffect* GiveSet(CGameSprite& c, WORD nId, const std::function<void(CGameEffect&)>& fnSet,
        DWORD nTiming = CGameEffect::TIMING_PERMANENT, DWORD nDuration = 0)
    {
        // release() gives up ownership because the creature takes the effect in AddEffect. The
        // effect may be gone after that call, so p is not dereferenced again: it is passed to
        // Holds and returned only when a list still has it.
        CGameEffect* p = Make(nId, 0, 0, nTiming, nDuration).release();
        if (fnSet) {
            fnSet(*p);
        }
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
    // The pulses (effect 50) handed to the creature's intake, in order.
    static std::vector<CGameEffectBase> Pulses(CGameSprite& c)
    {
        // The blocks are copied, so the result stays valid when later effects make the call log
        // grow. The log is not reset here; a caller that wants the pulses of one effect takes the
        // count first and then looks at what was appended.
        std::vector<CGameEffectBase> a;
        for (const auto& call : c.m_aAddEffectCalls) {
            if (call.block.m_effectId == 50) {
                a.push_back(call.block);
            }
        }
        return a;
    }
    static void SetName(CGameEffect& e, const char* szName)
    {
        // The zero fill supplies the terminator, since the copy below leaves it out. The name must
        // therefore be shorter than the field; no length is checked.
        std::memset(e.m_variableName, 0, sizeof(e.m_variableName));
        std::memcpy(e.m_variableName, szName, std::strlen(szName));
    }
};

TEST_F(CGameEffectGameLevelTest, VariablesLocalAndGlobal)
{
    CGameSprite& c = Add();
    ASSERT_NE(c.m_pLocalVariables, nullptr);
    // 187: the whole record, then LOCALS told; the effect ends.
    EXPECT_EQ(GiveSet(c, 187,
                  [](CGameEffect& e) {
                      SetName(e, "ZZLOCAL");
                      e.m_param1 = 42;
                      e.m_param2 = 7;
                      // Only the low 16 bits of the flags and of the third parameter reach the
                      // variable: 0x10003 is stored as 3 and 0x20005 as 5. The high halves are set
                      // here so that a store of the wrong half, which would give 1 and 2, shows
                      // up.
                      e.m_effectFlags = 0x10003;
                      e.m_param3 = 0x20005;
                      e.m_param4 = 9;
                      // A full eight-character name followed by a short one shows that the two are
                      // joined without a gap or a lost character.
                      e.m_resource = CResRef("ABCDEFGH");
                      e.m_resource2 = CResRef("IJ");
                  }),
        nullptr);
    CVariable* pVar = c.m_pLocalVariables->FindKey(CString("ZZLOCAL"));
    ASSERT_NE(pVar, nullptr);
    EXPECT_EQ(pVar->m_nValue, 42);
    EXPECT_EQ(pVar->m_dwData, 7u);
    EXPECT_EQ(pVar->m_wData1, 3);
    EXPECT_EQ(pVar->m_wData2, 5);
    EXPECT_EQ(pVar->m_dValue, 9.0);
    // Eleven characters are compared for a text of ten, so the terminator is checked too and
    // nothing may follow the J.
    EXPECT_EQ(std::strncmp(pVar->m_string, "ABCDEFGHIJ", 11), 0);
    auto sent = Sent<CMessageSetVariable>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->m_sScope, CString("LOCALS"));
    EXPECT_EQ(sent[0]->m_nValue, 42);
    EXPECT_EQ(sent[0]->m_nMode, 0);

    // 187 with its special value set and the name held already: nothing changes and it stays.
    ClearMessages();
    // The name is still held from the first effect with 42, so a store would show as 5.
    CGameEffect* pKept = GiveSet(c, 187, [](CGameEffect& e) {
        SetName(e, "ZZLOCAL");
        e.m_param1 = 5;
        e.m_special = 1;
    });
    EXPECT_NE(pKept, nullptr);
    EXPECT_EQ(c.m_pLocalVariables->FindKey(CString("ZZLOCAL"))->m_nValue, 42);
    EXPECT_TRUE(Sent<CMessageSetVariable>().empty());

    // 265 and 309: a new variable is stored and set (mode 0); a held one gets the second
    // parameter's low byte as the mode (1 adds) and is changed by the message only.
    struct Row {
        const char* szCase;
        WORD nId;
        // Whether the variable is put in the table before the effect is given.
        BOOL bHeld;
        LONG nParam2;
        BYTE nMode;
    };
    // The order matters: a row leaves its name in the table, so each "new" row must come before
    // the held rows of the same opcode. The parameter 0x101 has low byte 1, yet the new row
    // expects mode 0, because a missing variable is set whatever mode was asked for.
    const Row rows[] = {
        { "265 new", 265, FALSE, 0x101, 0 },
        { "265 held adds", 265, TRUE, 0x101, 1 },
        { "265 held sets", 265, TRUE, 0x102, 2 },
        { "309 new", 309, FALSE, 1, 0 },
        { "309 held adds", 309, TRUE, 1, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        // 265 works on the game's table and 309 on the creature's own, which is also why the scope
        // in the message differs.
        CVariableHash& table = row.nId == 265 ? Game().GetVariables() : *c.m_pLocalVariables;
        // The effect carries this name in three pieces: ZZ, GLOBA and VAR give ZZGLOBAVAR, and ZZ,
        // LOC and VAR give ZZLOCVAR.
        const CString sName = row.nId == 265 ? "ZZGLOBAVAR" : "ZZLOCVAR";
        if (row.bHeld) {
            CVariable var;
            var.Clear();
            var.SetName(sName);
            // Differs from the effect's 30, so a direct store (30) or a direct add (130) can be
            // told from an untouched variable.
            var.m_nValue = 100;
            table.AddKey(var);
        }
        EXPECT_EQ(GiveSet(c, row.nId,
                      [&](CGameEffect& e) {
                          e.m_resource = CResRef("ZZ");
                          e.m_resource2 = CResRef(row.nId == 265 ? "GLOBA" : "LOC");
                          e.m_resource3 = CResRef(row.nId == 265 ? "VAR" : "VAR");
                          e.m_param1 = 30;
                          e.m_param2 = row.nParam2;
                      }),
            nullptr);
        const CVariable* pHeld = table.FindKey(sName);
        ASSERT_NE(pHeld, nullptr);
        // The queued message is not run in this test, so a held variable still reads 100 even in
        // the rows that add or set. A new one already reads 30, as the effect stores it itself.
        EXPECT_EQ(pHeld->m_nValue, row.bHeld ? 100 : 30);
        sent = Sent<CMessageSetVariable>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->m_sScope, CString(row.nId == 265 ? "GLOBAL" : "LOCALS"));
        EXPECT_EQ(sent[0]->m_sName, sName);
        EXPECT_EQ(sent[0]->m_nValue, 30);
        EXPECT_EQ(sent[0]->m_nMode, row.nMode);
        CVariable empty;
        empty.Clear();
        if (CVariable* p = table.FindKey(sName)) {
            // The name stays in the table with 0, so the 100 expected by a following held row can
            // come only from the value that row puts in.
            p->m_nValue = 0;
        }
        if (!row.bHeld) {
            continue;
        }
    }
}

TEST_F(CGameEffectGameLevelTest, NotesAndTheRevealedAreaNeedAnArea)
{
    CGameSprite& c = Add();
    CGameArea& area = m_bed.Area();
    // The count is compared with this one, so notes the area may already have do not matter.
    const DWORD nNotes = area.m_notes.GetCount();
    EXPECT_EQ(GiveSet(c, 253,
                  [](CGameEffect& e) {
                      e.m_param1 = 1234;
                      e.m_targetX = 64;
                      e.m_targetY = 48;
                  }),
        nullptr);
    EXPECT_EQ(area.m_notes.GetCount(), nNotes + 1);
    EXPECT_EQ(GiveSet(c, 117, nullptr), nullptr);
    const auto explored = Sent<CMessageExploreArea>();
    ASSERT_EQ(explored.size(), 1u);
    EXPECT_EQ(explored[0]->m_sAreaName, area.m_resRef.GetResRefStr());

    // Out of any area the notes wait; the reveal ends without a message.
    ClearMessages();
    // NewCreature is used in place of Add because this creature must belong to no area.
    CGameSprite* pNowhere = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(10, 10));
    ASSERT_NE(pNowhere, nullptr);
    CGameSprite& away = *pNowhere;
    // A non-null result means the effect is still in a list, ready to be tried again; the reveal
    // below ends instead.
    EXPECT_NE(GiveSet(away, 253, [](CGameEffect& e) { e.m_param1 = 99; }), nullptr);
    EXPECT_NE(GiveSet(away, 254, [](CGameEffect& e) { e.m_param1 = 99; }), nullptr);
    EXPECT_EQ(GiveSet(away, 117, nullptr), nullptr);
    EXPECT_TRUE(Sent<CMessageExploreArea>().empty());
}

TEST_F(CGameEffectGameLevelTest, DetectionPulsesSoundsAndTexts)
{
    struct Row {
        const char* szCase;
        WORD nId;
        BYTE nAlign;
        LONG nParam2;
        BOOL bMagic; // 225: an effect with bit 0 of its flags on the creature
        DWORD nTextLevel;
        LONG rgbPulse; // 0: no pulse
        const char* szSound;
        STRREF strText; // -1: no text
    };
    // In the matching rows set 0 goes with an alignment whose low digit is 3, set 1 with 2 and set
    // 2 with 1; 0x22 under set 0 gives nothing. The row for set 2 runs at text level 0, which
    // drops the text but keeps the pulse and the sound.
    const Row rows[] = {
        { "115 set 0 matches 0x23", 115, 0x23, 0, FALSE, 8, 0xFF00, "EFF_M35A", 16505 },
        { "115 set 1 matches 0x32", 115, 0x32, 1, FALSE, 8, static_cast<LONG>(0xFF800000u), "EFF_M37",
            16504 },
        { "115 set 2 matches 0x11 without its text", 115, 0x11, 2, FALSE, 0, 0xFF0000, "ACT_08",
            static_cast<STRREF>(-1) },
        { "115 no match", 115, 0x22, 0, FALSE, 8, 0, nullptr, static_cast<STRREF>(-1) },
        { "115 another set", 115, 0x13, 3, FALSE, 8, 0, nullptr, static_cast<STRREF>(-1) },
        { "225 finds magic", 225, 0, 0, TRUE, 8, 0xFF00, "EFF_M35A", static_cast<STRREF>(-1) },
        { "225 finds none", 225, 0, 0, FALSE, 8, 0, nullptr, static_cast<STRREF>(-1) },
    };
    // The level belongs to the game and not to a creature, so it is kept here and put back after
    // the last row.
    const DWORD nLevelBefore = Game().m_cOptions.m_nEffectTextLevel;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        Game().m_cOptions.m_nEffectTextLevel = row.nTextLevel;
        // A fresh creature for each row keeps the alignment and the flagged effect of one row out
        // of the next.
        CGameSprite& c = Add();
        c.m_typeAI.m_align = row.nAlign;
        if (row.bMagic) {
            // The effect needs a duration so that it is still on the creature when 225 looks for
            // it; the assertion stops the test if it was not kept.
            ASSERT_NE(
                GiveSet(
                    c, 0, [](CGameEffect& e) { e.m_effectFlags = 1; }, CGameEffect::TIMING_DURATION, 60),
                nullptr);
        }
        const size_t nPulsesBefore = Pulses(c).size();
        EXPECT_EQ(GiveSet(c, row.nId, [&](CGameEffect& e) { e.m_param2 = row.nParam2; }), nullptr);
        const auto pulses = Pulses(c);
        const auto sounds = Sent<CMessagePlaySound>();
        const auto texts = Sent<CMessageDisplayTextRef>();
        // Without a match the effect must be silent in all three ways: no pulse, no sound and no
        // text.
        if (row.rgbPulse == 0) {
            EXPECT_EQ(pulses.size(), nPulsesBefore);
            EXPECT_TRUE(sounds.empty());
            EXPECT_TRUE(texts.empty());
            continue;
        }
        // Exactly one more pulse than before, which makes back() the one this effect gave. It is
        // an assertion because back() needs a vector that is not empty.
        ASSERT_EQ(pulses.size(), nPulsesBefore + 1);
        EXPECT_EQ(pulses.back().m_param1, row.rgbPulse);
        EXPECT_EQ(pulses.back().m_param2, 0x1E0000);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]->m_sound, CResRef(row.szSound));
        ASSERT_EQ(texts.size(), row.strText != static_cast<STRREF>(-1) ? 1u : 0u);
        if (!texts.empty()) {
            EXPECT_EQ(texts[0]->m_strText, row.strText);
            EXPECT_EQ(texts[0]->m_rgbTextColor, 0xBED7D7u);
        }
    }
    Game().m_cOptions.m_nEffectTextLevel = nLevelBefore;
}

TEST_F(CGameEffectGameLevelTest, CutSceneAndRest)
{
    CGameSprite& member = AddMember();
    CGameSprite& c = Add();
    const DWORD nModeBefore = Game().m_gameSave.m_mode;
    // In either of these game modes the effect still ends, but neither the cut scene message nor
    // the action is sent.
    for (const DWORD nMode : { 0x1016Eu, 0x3016Eu }) {
        ClearMessages();
        Game().m_gameSave.m_mode = nMode;
        EXPECT_EQ(GiveSet(c, 298, nullptr), nullptr);
        EXPECT_TRUE(Sent<CMessageCutSceneMode>().empty());
        EXPECT_TRUE(Sent<CMessageAddAction>().empty());
    }
    ClearMessages();
    // The earlier mode must be back before the next effect, or the cut scene would be refused
    // again.
    Game().m_gameSave.m_mode = nModeBefore;
    EXPECT_EQ(GiveSet(c, 298, nullptr), nullptr);
    const auto modes = Sent<CMessageCutSceneMode>();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->m_bEnter, 1);
    const auto actions = Sent<CMessageAddAction>();
    ASSERT_EQ(actions.size(), 1u);
    // The action goes to the party member, although the effect was given to a creature outside the
    // party.
    EXPECT_EQ(actions[0]->m_targetId, member.m_id);
    EXPECT_EQ(actions[0]->m_action.m_actionID, 120);
    EXPECT_EQ(actions[0]->m_action.m_string1, CString("cut250a"));
    Game().m_gameSave.m_mode = nModeBefore;

    // For 316 only the end of the effect is checked.
    EXPECT_EQ(GiveSet(c, 316, nullptr), nullptr);
}

TEST_F(CGameEffectGameLevelTest, MoveNextToAnEnemy)
{
    CGameSprite& c = Add(CPoint(200, 200));
    c.m_typeAI.m_ea = 2;
    // Alone: the effect ends where it is.
    EXPECT_EQ(GiveSet(c, 274, nullptr), nullptr);
    EXPECT_EQ(c.m_pos, CPoint(200, 200));
    // The enemy stands 100 across and 20 down from the creature, a summed distance of 120. The
    // check after the move asks for less than 100, which a creature that stayed in place would
    // fail.
    CGameSprite& enemy = Add(CPoint(300, 220));
    enemy.m_typeAI.m_ea = 255;
    m_bed.Area().UpdateVertLists();
    // Taken after the attempt without an enemy, so a pulse from that one would not be counted.
    const size_t nPulses = Pulses(c).size();
    EXPECT_EQ(GiveSet(c, 274, nullptr), nullptr);
    // At the enemy's spot, or the open spot nearest to it.
    EXPECT_LT(std::abs(c.m_pos.x - 300) + std::abs(c.m_pos.y - 220), 100);
    const auto pulses = Pulses(c);
    ASSERT_EQ(pulses.size(), nPulses + 1);
    EXPECT_EQ(pulses.back().m_param1, static_cast<LONG>(0xFFFFFF00u));
    EXPECT_EQ(pulses.back().m_param2, 0x50000);
    // A dead creature does not move.
    c.m_baseStats.m_generalState |= 0x800;
    // Puts the creature back at its start. The enemy is still in the area, so staying here now is
    // due to the state bit and not to a lack of targets.
    c.JumpToPoint(200, 200, FALSE, FALSE, FALSE);
    EXPECT_EQ(GiveSet(c, 274, nullptr), nullptr);
    EXPECT_EQ(c.m_pos, CPoint(200, 200));
    c.m_baseStats.m_generalState &= ~0x800u;
}

// 231 sends the remaining ticks; an effect whose end has passed, or a permanent one (end tick
// 0), stops nothing: its remaining ticks are 0, never a wrapped four billion.
TEST_F(CGameEffectGameLevelTest, TimeStopSendsOnlyTicksThatRemain)
{
    struct Row {
        const char* szCase;
        DWORD nTiming;
        DWORD nDuration;
        LONG nTicks; // -1: no message
    };
    // A second counts as 15 ticks, so ten seconds give 150. An absolute time is itself the end
    // tick: START_TICK + 30 leaves 30. With an end 5 ticks past, an unsigned subtraction would
    // give 4294967291, hence the row that expects no message.
    const Row rows[] = {
        { "ten seconds", CGameEffect::TIMING_DURATION, 10, 150 },
        { "an end tick 30 ahead", CGameEffect::TIMING_ABSOLUTE, START_TICK + 30, 30 },
        { "an end that has passed", CGameEffect::TIMING_ABSOLUTE, START_TICK - 5, -1 },
        { "permanent", CGameEffect::TIMING_PERMANENT, 0, -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        CGameSprite& c = Add();
        // The result is ignored: this test is about the message, not about whether the effect
        // stays in a list.
        GiveSet(c, 231, nullptr, row.nTiming, row.nDuration);
        const auto sent = Sent<CMessageSetGameAreaValue>();
        ASSERT_EQ(sent.size(), row.nTicks == -1 ? 0u : 1u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0]->m_nTicks, row.nTicks);
            EXPECT_EQ(sent[0]->m_targetId, c.m_id);
        }
    }
}

// The stop the message starts holds every other creature, projectile and animation object and
// the viewport's clock, and leaves the caster (and a creature that acts in stopped time) free.
TEST_F(CGameEffectGameLevelTest, TheStopHoldsTheWorldButTheCaster)
{
    CGameSprite& caster = AddMember(CPoint(200, 200));
    CGameSprite& other = AddMember(CPoint(260, 200));
    CGameSprite& quick = AddMember(CPoint(300, 200));
    // All three must be controllable beforehand, or a creature found held later would prove
    // nothing about the stop.
    for (CGameSprite* p : { &caster, &other, &quick }) {
        ASSERT_TRUE(p->IsControllable(TRUE));
    }
    GiveSet(caster, 231, nullptr, CGameEffect::TIMING_DURATION, 10);
    ASSERT_EQ(Sent<CMessageSetGameAreaValue>().size(), 1u);
    // The effect only queues the message; running it sets the counters and the caster that the
    // checks below read.
    RunMessages();
    EXPECT_EQ(Game().m_nTimeStopTicks.load(), 150);
    EXPECT_EQ(Game().m_nTimeStopGreyTicks.load(), 150);
    EXPECT_EQ(Game().m_idTimeStopCaster.load(), caster.m_id);
    // This statistic is what exempts the creature. It is set while the stop is running and cleared
    // at the end of the test.
    quick.GetActiveStats()->m_nStat197 = 1;
    // For these checks the id only has to differ from the caster's, which is the one left free.
    const LONG idAnimation = 0x7123;
    struct Row {
        const char* szWhat;
        BOOL bHeld;
        BOOL bExpected;
    };
    // The conditions are evaluated as the array is built, while the stop is in force; the loop
    // only compares stored results. Building the rows after the counters are cleared would make
    // the held ones fail.
    const Row rows[] = {
        { "another creature", !other.IsControllable(TRUE), TRUE },
        { "the caster", !caster.IsControllable(TRUE), FALSE },
        { "a creature acting in stopped time", !quick.IsControllable(TRUE), FALSE },
        { "a projectile", ProjectileFamily::IsUpdateHeld(idAnimation), TRUE },
        { "the caster's projectile id", ProjectileFamily::IsUpdateHeld(caster.m_id), FALSE },
        { "a static or moving animation", AnimationObjectSupport::HeldByTimeStop(idAnimation), TRUE },
        { "the viewport's clock and lightning", m_bed.Area().m_cOmnara.TimeStopTicks() != 0, TRUE },
        { "the viewport's grey world", m_bed.Area().m_cOmnara.GreyTicks() != 0, TRUE },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.bHeld, row.bExpected) << row.szWhat;
    }
    // Clearing both counters and the caster ends the stop at once, without waiting for 150 ticks.
    // The checks that follow show that the same creature and ids are free again.
    Game().m_nTimeStopTicks = 0;
    Game().m_nTimeStopGreyTicks = 0;
    Game().m_idTimeStopCaster = -1;
    EXPECT_TRUE(other.IsControllable(TRUE));
    EXPECT_FALSE(ProjectileFamily::IsUpdateHeld(idAnimation));
    EXPECT_FALSE(AnimationObjectSupport::HeldByTimeStop(idAnimation));
    quick.GetActiveStats()->m_nStat197 = 0;
}

TEST_F(CGameEffectGameLevelTest, AreaUpdateAndPartyRaise)
{
    CGameSprite& c = Add();
    EXPECT_EQ(GiveSet(c, 273, nullptr), nullptr);
    const auto updates = Sent<CMessageAreaUpdate>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]->m_area, m_bed.Area().m_resRef);
    // Both ids are -1 because the message names an area and no object.
    EXPECT_EQ(updates[0]->m_callerId, -1);
    EXPECT_EQ(updates[0]->m_targetId, -1);

    // Outside any area the update waits.
    ClearMessages();
    CGameSprite* pNowhere = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(10, 10));
    ASSERT_NE(pNowhere, nullptr);
    CGameSprite& away = *pNowhere;
    EXPECT_NE(GiveSet(away, 273, nullptr), nullptr);
    EXPECT_TRUE(Sent<CMessageAreaUpdate>().empty());

    // 304 in a party of four: one raise for each member, none for the creature outside it.
    ClearMessages();
    std::vector<LONG> members;
    for (int n = 0; n < 4; n++) {
        // The members stand at x 240, 270, 300 and 330. Their ids are kept in joining order, which
        // is the order the raises are expected in.
        members.push_back(AddMember(CPoint(240 + 30 * n, 260)).m_id);
    }
    EXPECT_EQ(GiveSet(c, 304, nullptr), nullptr);
    const auto raises = Sent<CMessageAddEffect>();
    // The creature that holds the effect was made with Add and is no party member, so it is the
    // caller of each raise but the target of none.
    ASSERT_EQ(raises.size(), 4u);
    for (size_t n = 0; n < raises.size(); n++) {
        EXPECT_EQ(raises[n]->m_targetId, members[n]);
        EXPECT_EQ(raises[n]->m_callerId, c.m_id);
        ASSERT_NE(raises[n]->m_pEffect, nullptr);
        EXPECT_EQ(raises[n]->m_pEffect->m_effectId, 32u);
    }
}

TEST_F(CGameEffectGameLevelTest, TrackingMarksAndTheAreasText)
{
    C2DArray& table = Game().GetRuleTables().m_tTRACKING;
    struct Row {
        const char* szCase;
        const char* szCell;
        BOOL bDirect;
        BOOL bWrapped;
    };
    // The cell decides how the text is shown: -1 gives none, O_4321 sends string 4321 by
    // reference, and a plain 4321 sends a finished line under the tracker's name.
    const Row rows[] = {
        { "no text", "-1", FALSE, FALSE },
        { "shown directly", "O_4321", TRUE, FALSE },
        { "through the wrapper", "4321", FALSE, TRUE },
    };
    // A record of zeros with only a position filled in, which places the spawn point 20 to the
    // right of the tracker.
    std::vector<BYTE> spawn(CGameSpawning::RECORD_SIZE, 0);
    WriteUint16LE(&spawn[CGameSpawning::OFFSET_X], 220);
    WriteUint16LE(&spawn[CGameSpawning::OFFSET_Y], 200);
    CGameSpawning* pSpawn = CGameSpawning::CreateSpawning(&m_bed.Area(), spawn.data());
    ASSERT_NE(pSpawn, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        // Builds a small 2DA: signature, default value, column heading, then one row keyed by the
        // name of the test area, so that the lookup finds this row's cell.
        const std::string sTable = std::string("2DA V1.0\n-1\n         STRREF\n")
            + static_cast<const char*>(m_bed.Area().m_resRef.GetResRefStr()) + " " + row.szCell + "\n";
        table.Parse(sTable.c_str(), static_cast<int>(sTable.size()), FALSE);
        ClearMessages();
        CGameSprite& tracker = Add(CPoint(200, 200));
        CGameSprite& near = Add(CPoint(240, 210));
        CGameSprite& hidden = Add(CPoint(200, 240));
        CGameSprite& far = Add(CPoint(1000, 900));
        // At a distance of 40 this creature is slightly nearer than the one that is marked (about
        // 41), so it is the statistic that keeps it unmarked and not the range.
        hidden.GetActiveStats()->m_nStat195 = 1;
        // The spawn point is shared by all rows, unlike the creatures, so the mark of the previous
        // row has to be cleared.
        pSpawn->m_nTrackedTicks = 0;
        m_bed.Area().UpdateVertLists();
        // The effect ends at once although it is timed; its duration lives on in the marks, 4
        // seconds at 15 ticks each being the 60 expected below.
        EXPECT_EQ(GiveSet(
                      tracker, 307, [](CGameEffect& e) { e.m_param1 = 0x70000 | 200; },
                      CGameEffect::TIMING_DURATION, 4),
            nullptr);
        EXPECT_EQ(near.m_nTrackedTicks, 60u);
        EXPECT_EQ(hidden.m_nTrackedTicks, 0u);
        EXPECT_EQ(far.m_nTrackedTicks, 0u);
        EXPECT_EQ(pSpawn->m_nTrackedTicks, 60u);
        const auto refs = Sent<CMessageDisplayTextRef>();
        const auto lines = Sent<CMessageDisplayText>();
        ASSERT_EQ(refs.size(), row.bDirect ? 1u : 0u);
        ASSERT_EQ(lines.size(), row.bWrapped ? 1u : 0u);
        if (row.bDirect) {
            EXPECT_EQ(refs[0]->m_strText, 4321u);
            EXPECT_EQ(refs[0]->m_rgbTextColor, 0xBED7D7u);
        }
        if (row.bWrapped) {
            EXPECT_EQ(lines[0]->m_sName, tracker.GetName());
            EXPECT_EQ(lines[0]->m_rgbTextColor, 0xBED7D7u);
        }
    }
    // The rows replaced the content of the game's own table, so it is loaded again from its
    // resource.
    table.Load(CResRef(CRuleTables::TABLE_TRACKING));
}

} // namespace
