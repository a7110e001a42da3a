// The incapacitating and mental states: the setting effects and their cures on both state words
// and both lists, the timed sleep that lies down once and gets up through one set-sequence effect
// (also when it starts on its last tick), awaken on a timed sleep, the stun that the hit points
// decide, the holds by object type, morale and the morale-break byte at its bounds.
#include <memory>
#include <string>
#include <vector>

#include "CDerivedStats.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessagePlaySound.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD ASLEEP = 0x1;
constexpr DWORD HELPLESS = 0x20;

class CGameEffectMentalStatesTest : public EffectStatesBed {
protected:
    // The effects of the id that messages carry to the creature.
    static std::vector<CGameEffect*> Carried(CGameSprite& c, DWORD nId)
    {
        std::vector<CGameEffect*> a;
        for (CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            if (p->m_targetId == c.m_id && p->m_pEffect != nullptr && p->m_pEffect->m_effectId == nId) {
                a.push_back(p->m_pEffect);
            }
        }
        return a;
    }
    static void Calm(CGameSprite& c)
    {
        c.m_baseStats.m_generalState = 0;
        c.m_derivedStats.m_generalState = 0;
        c.m_derivedStats.m_nStat58 = 0;
    }
};

// The setting effects and the cures: what each leaves in the base and live words, whether it
// ends, and which effects the cures take from the lists.
TEST_F(CGameEffectMentalStatesTest, StatesAndCuresFollowTheStatePattern)
{
    struct Row {
        const char* szCase;
        BOOL bMember;
        WORD nId;
        DWORD nTiming;
        DWORD nBaseBefore; // also the live word before
        std::vector<WORD> aPresent; // timed effects in the list before (second parameter 36 or 13 for 142)
        DWORD nBase;
        DWORD nLive;
        BOOL bDone;
        BOOL bRepass;
        std::vector<WORD> aGone; // of aPresent
    };
    const DWORD T = CGameEffect::TIMING_DURATION;
    const DWORD P = CGameEffect::TIMING_PERMANENT;
    const Row rows[] = {
        { "berserk on a stranger does nothing and stays", FALSE, 3, P, 0, {}, 0, 0, FALSE, FALSE, {} },
        { "berserk on a party member, permanent", TRUE, 3, P, 0, {}, 0x2, 0x2, TRUE, FALSE, {} },
        { "berserk on a party member, timed", TRUE, 3, T, 0, {}, 0, 0x2, FALSE, FALSE, {} },
        { "calm", FALSE, 4, P, 0x2, { 3 }, 0, 0, TRUE, FALSE, { 3 } },
        { "permanent panic: the base word only, and another pass", FALSE, 24, P, 0, {}, 0x4, 0, TRUE, TRUE,
            {} },
        { "timed panic", FALSE, 24, T, 0, {}, 0, 0x4, FALSE, FALSE, {} },
        { "remove panic, with the panic icon", FALSE, 161, P, 0x4, { 24, 142 }, 0, 0, TRUE, FALSE,
            { 24, 142 } },
        { "silence", FALSE, 38, P, 0, {}, 0x1000, 0x1000, TRUE, FALSE, {} },
        { "vocalize", FALSE, 48, T, 0x1000, { 38 }, 0, 0, TRUE, FALSE, { 38 } },
        { "unstun leaves the helpless bit to the next pass", FALSE, 46, P, 0x28, { 45, 109 }, 0x20, 0x20,
            TRUE, FALSE, { 45, 109 } },
        { "remove hold, with the held icon", FALSE, 162, P, 0, { 109, 175, 142 }, 0, 0, TRUE, FALSE,
            { 109, 175, 142 } },
        { "permanent confusion", FALSE, 128, P, 0, {}, 0x80000000u, 0x80000000u, TRUE, FALSE, {} },
        { "remove confusion leaves the bit", FALSE, 242, P, 0x80000000u, { 128 }, 0x80000000u, 0x80000000u,
            TRUE, FALSE, { 128 } },
        { "retreat does nothing and stays", FALSE, 110, T, 0, {}, 0, 0, FALSE, FALSE, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = row.bMember ? AddMember() : Add();
        for (WORD nId : row.aPresent) {
            const LONG nIcon = row.nId == 161 ? 36 : 13;
            c.m_timedEffects.AddTail(Make(nId, 0, nId == 142 ? nIcon : 0, T, 60).release());
        }
        c.m_baseStats.m_generalState = row.nBaseBefore;
        c.m_derivedStats.m_generalState = row.nBaseBefore;
        c.m_derivedStats.m_nStat58 = 1;
        auto p = Make(row.nId, 0, 0, row.nTiming, 60);
        p->m_timing = row.nTiming == T ? CGameEffect::TIMING_ABSOLUTE : row.nTiming;
        p->m_duration = row.nTiming == T ? Now() + 60 * 15 : 0;
        p->ApplyEffect(&c);
        EXPECT_EQ(c.m_baseStats.m_generalState, row.nBase);
        EXPECT_EQ(c.m_derivedStats.m_generalState, row.nLive);
        EXPECT_EQ(p->m_done, row.bDone);
        EXPECT_EQ(p->m_forceRepass, row.bRepass);
        for (WORD nId : row.aPresent) {
            const BOOL bGone = std::find(row.aGone.begin(), row.aGone.end(), nId) != row.aGone.end();
            EXPECT_EQ(Effects(c, nId).empty(), bGone) << nId;
        }
        if (row.nId == 46 || row.nId == 162) {
            EXPECT_EQ(c.m_derivedStats.m_nStat58, 0u);
        }
    }
}

// A timed sleep lies the creature down once, schedules one getting-up, keeps it lying at every
// pass, and the creature stands when the sleep is over; a permanent sleep stays in the base record
// until an awaken clears it.
TEST_F(CGameEffectMentalStatesTest, ATimedSleepGetsUpThroughOneSetSequenceEffect)
{
    CGameSprite& c = Add();
    c.SetSequence(CGameSprite::SEQ_READY);
    Give(c, 39, 0, 0, CGameEffect::TIMING_DURATION, 4);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_SLEEP);
    EXPECT_TRUE(c.m_bHitThisPass);
    for (int n = 0; n < 3; n++) {
        SetNow(Now() + 15);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & (ASLEEP | HELPLESS), ASLEEP | HELPLESS);
        EXPECT_EQ(c.m_baseStats.m_generalState & ASLEEP, 0u);
        EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_SLEEP);
        EXPECT_TRUE(HasIcon(c, 14));
        ASSERT_EQ(Effects(c, 138).size(), 1u);
        EXPECT_EQ(Effects(c, 138)[0]->m_param2, CGameSprite::SEQ_AWAKE);
        EXPECT_EQ(Effects(c, 138)[0]->m_sourceId, c.m_id);
    }
    // The sleep's last tick: it leaves its list, the getting-up plays.
    SetNow(START_TICK + 4 * 15);
    Pass(c);
    EXPECT_TRUE(Effects(c, 39).empty());
    EXPECT_TRUE(Effects(c, 138).empty());
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_AWAKE);
    EXPECT_EQ(c.m_derivedStats.m_generalState & ASLEEP, 0u);
    EXPECT_FALSE(HasIcon(c, 14));

    // Permanent: both words, the effect ends, the creature sleeps on until it is awakened.
    CGameSprite& d = Add(CPoint(300, 200));
    EXPECT_EQ(Give(d, 39, 0, 0, CGameEffect::TIMING_PERMANENT), nullptr);
    EXPECT_TRUE(Effects(d, 138).empty());
    Pass(d);
    EXPECT_EQ(d.m_baseStats.m_generalState & (ASLEEP | HELPLESS), ASLEEP | HELPLESS);
    EXPECT_EQ(d.m_derivedStats.m_generalState & ASLEEP, ASLEEP);
    Give(d, 2);
    Pass(d);
    EXPECT_EQ(d.m_baseStats.m_generalState & ASLEEP, 0u);
    EXPECT_EQ(d.m_derivedStats.m_generalState & ASLEEP, 0u);
}

// The getting-up waits for the seconds the sleep has left, counted signed: a sleep on its last
// tick, or past it, gets up at once instead of some nine years later.
TEST_F(CGameEffectMentalStatesTest, ASleepOnItsLastTickGetsUpAtOnce)
{
    struct Row {
        const char* szCase;
        LONG nTicksLeft;
        DWORD nWakeIn; // ticks from now
    };
    const Row rows[] = {
        { "four seconds left", 4 * 15, 4 * 15 },
        { "part of a second left", 14, 0 },
        { "its last tick", 0, 0 },
        { "past its end", -1, 0 },
        { "long past its end", -100000, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        auto p = Make(39, 0, 0, CGameEffect::TIMING_ABSOLUTE);
        p->m_duration = Now() + static_cast<DWORD>(row.nTicksLeft);
        p->ApplyEffect(&c);
        EXPECT_FALSE(p->m_firstCall);
        const auto wake = Effects(c, 138);
        ASSERT_EQ(wake.size(), 1u);
        EXPECT_EQ(wake[0]->m_timing, CGameEffect::TIMING_WAIT_PERMANENT);
        EXPECT_EQ(wake[0]->m_duration, Now() + row.nWakeIn);
        // A second application schedules nothing more.
        p->ApplyEffect(&c);
        EXPECT_EQ(Effects(c, 138).size(), 1u);
    }
}

// Awaken takes a timed sleep away: the creature stays awake at the next pass.
TEST_F(CGameEffectMentalStatesTest, AwakenEndsATimedSleep)
{
    CGameSprite& c = Add();
    Give(c, 39, 0, 0, CGameEffect::TIMING_DURATION, 30);
    Pass(c);
    ASSERT_EQ(c.m_derivedStats.m_generalState & ASLEEP, ASLEEP);
    EXPECT_EQ(Give(c, 2), nullptr);
    EXPECT_EQ(c.m_derivedStats.m_generalState & ASLEEP, 0u);
    EXPECT_TRUE(Effects(c, 39).empty());
    SetNow(Now() + 15);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_generalState & ASLEEP, 0u);
    EXPECT_FALSE(HasIcon(c, 14));
}

// Stun by hit points: the band of the hit points gives the dice, luck biases them; the stun comes
// by message and holds the creature.
TEST_F(CGameEffectMentalStatesTest, StunByHitPointsRollsByBandAndLuck)
{
    struct Row {
        const char* szCase;
        SHORT nHitPoints;
        SHORT nLuck;
        DWORD nLeast; // seconds of the stun; 0: none
        DWORD nMost;
    };
    const Row rows[] = {
        { "95 hit points: nothing", 95, 0, 0, 0 },
        { "45 hit points: two dice of bias 2", 45, 0, 36, 48 },
        { "45 hit points with luck 5: every die 1", 45, 5, 12, 12 },
        { "20 hit points: four dice of bias 1", 20, 0, 48, 96 },
        { "89 hit points: one die of bias 3", 89, 0, 24, 24 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        CGameSprite& c = Add();
        c.m_baseStats.m_hitPoints = row.nHitPoints;
        c.m_derivedStats.m_nLuck = row.nLuck;
        auto p = Make(210);
        p->ApplyEffect(&c);
        EXPECT_TRUE(p->m_done);
        EXPECT_FALSE(p->m_firstCall);
        const auto stuns = Carried(c, 45);
        if (row.nLeast == 0) {
            EXPECT_TRUE(stuns.empty());
            EXPECT_TRUE(Sent<CMessageDisplayTextRef>().empty());
            continue;
        }
        ASSERT_EQ(stuns.size(), 1u);
        EXPECT_GE(stuns[0]->m_duration, row.nLeast);
        EXPECT_LE(stuns[0]->m_duration, row.nMost);
        EXPECT_EQ(stuns[0]->m_duration % 6, 0u);
        EXPECT_EQ(stuns[0]->m_sourceId, c.m_id);
        ASSERT_EQ(Sent<CMessageDisplayTextRef>().size(), 1u);
        EXPECT_EQ(Sent<CMessageDisplayTextRef>()[0]->m_strText, 1280u);
        EXPECT_TRUE(HasIcon(c, 55));
        // The stun arrives and holds the creature; the effect of 210 leaving its list sounds.
        RunMessages();
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & (0x8 | HELPLESS), 0x8 | HELPLESS);
        EXPECT_EQ(c.m_derivedStats.m_nStat58, 1u);
        EXPECT_TRUE(HasIcon(c, 55));
    }
    // The effect leaving its list after the pass sounds.
    CGameSprite& c = Add();
    ClearMessages();
    c.m_timedEffects.AddTail(Make(210).release());
    Pass(c);
    EXPECT_TRUE(Effects(c, 210).empty());
    ASSERT_EQ(Sent<CMessagePlaySound>().size(), 1u);
    EXPECT_EQ(Sent<CMessagePlaySound>()[0]->m_sound, CResRef("EFF_E06"));
}

// The holds by object type: 109 holds any creature unless its field 2-8 says otherwise, 175 only
// the creatures of its field; neither holds the dead.
TEST_F(CGameEffectMentalStatesTest, HoldsMatchTheObjectType)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        BYTE nGeneral;
        BYTE nAlign;
        BOOL bHeld;
    };
    const Row rows[] = {
        { "109 with field 0 holds anyone", 109, 0, 0, 1, 0x11, TRUE },
        { "109 by GENERAL 4 holds a GENERAL 4", 109, 4, 3, 4, 0x11, TRUE },
        { "109 by GENERAL 4 spares a GENERAL 1", 109, 4, 3, 1, 0x11, FALSE },
        { "109 by ALIGN 0x20 holds 0x22", 109, 0x20, 8, 1, 0x22, TRUE },
        { "109 by ALIGN 0x20 holds 0x21", 109, 0x20, 8, 1, 0x21, TRUE },
        { "109 by ALIGN 0x20 spares 0x12", 109, 0x20, 8, 1, 0x12, FALSE },
        { "109 by ALIGN 2 holds 0x32", 109, 2, 8, 1, 0x32, TRUE },
        { "109 by ALIGN 0 holds anyone", 109, 0, 8, 1, 0x13, TRUE },
        { "175 with field 0 holds nobody", 175, 0, 0, 1, 0x11, FALSE },
        { "175 by GENERAL 4 holds a GENERAL 4", 175, 4, 3, 4, 0x11, TRUE },
        { "185 by ALIGN 0x20 holds 0x23", 185, 0x20, 8, 1, 0x23, TRUE },
        { "185 by ALIGN 0x20 spares 0x33", 185, 0x20, 8, 1, 0x33, FALSE },
    };
    CGameSprite& c = Add();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        for (BOOL bDead : { FALSE, TRUE }) {
            Calm(c);
            c.m_lstPortraitIcons.clear();
            c.m_typeAI.m_general = row.nGeneral;
            c.m_typeAI.m_align = row.nAlign;
            if (bDead) {
                c.m_baseStats.m_generalState = CDerivedStats::STATE_DEAD;
            }
            auto p = Make(row.nId, row.nParam1, row.nParam2, CGameEffect::TIMING_ABSOLUTE);
            p->m_duration = Now() + 60;
            p->ApplyEffect(&c);
            const BOOL bHeld = row.bHeld && !bDead;
            EXPECT_EQ(c.m_derivedStats.m_nStat58, bHeld ? 1u : 0u) << bDead;
            EXPECT_EQ((c.m_derivedStats.m_generalState & HELPLESS) != 0, bHeld) << bDead;
            EXPECT_EQ(HasIcon(c, 13), bHeld && row.nId != 109) << bDead;
            EXPECT_FALSE(p->m_done);
        }
    }
    c.m_typeAI.m_general = 0;
    c.m_typeAI.m_align = 0;
}

// The held line and its pulse show only for a creature the hold takes, and only with effect texts.
TEST_F(CGameEffectMentalStatesTest, TheHoldByTypeShowsItsLineAndPulse)
{
    CGameSprite& c = Add();
    c.m_typeAI.m_general = 4;
    for (DWORD nTexts : { 0u, 8u }) {
        for (LONG nGeneral : { 4, 5 }) {
            SCOPED_TRACE(std::to_string(nTexts) + " " + std::to_string(nGeneral));
            ClearMessages();
            c.m_aAddEffectCalls.clear();
            Game().m_cOptions.m_nEffectTextLevel = nTexts;
            Make(175, nGeneral, 3)->DisplayFeedback(&c);
            const BOOL bShown = nTexts != 0 && nGeneral == 4;
            EXPECT_EQ(Sent<CMessageDisplayTextRef>().size(), bShown ? 1u : 0u);
            size_t nPulses = 0;
            for (const auto& call : c.m_aAddEffectCalls) {
                if (call.block.m_effectId == 50) {
                    nPulses++;
                    EXPECT_EQ(static_cast<DWORD>(call.block.m_param1), 0x5DC6ED00u);
                    EXPECT_EQ(call.block.m_param2, 0x2D0000);
                    EXPECT_EQ(call.sourceId, c.m_id);
                }
            }
            EXPECT_EQ(nPulses, bShown ? 1u : 0u);
        }
    }
}

// Morale, and the morale-break byte and statistic 46 by mode, held within the byte.
TEST_F(CGameEffectMentalStatesTest, MoraleAndMoraleBreakStayInRange)
{
    CGameSprite& c = Add();
    c.m_baseStats.m_morale = 3;
    auto p = Make(23, 99, 7);
    p->ApplyEffect(&c);
    EXPECT_EQ(c.m_baseStats.m_morale, 10);
    EXPECT_EQ(p->m_param1, 10);
    EXPECT_EQ(p->m_param2, 1);
    EXPECT_TRUE(p->m_done);

    struct Row {
        const char* szCase;
        BOOL bPermanent;
        LONG nParam1;
        LONG nParam2;
        BYTE nByte;
        BYTE nByteAfter;
        DWORD nLive; // statistic 46 of the live record (the bonus record's for a timed increment)
        BOOL bDone;
    };
    const Row rows[] = {
        { "increment above 255 stores 255", TRUE, 10, 0, 250, 255, 0, TRUE },
        { "increment by the signed low byte", TRUE, 0x1FF, 0, 5, 4, 0, TRUE },
        { "increment below 0 stores 0", TRUE, -10, 0, 5, 0, 0, TRUE },
        { "set takes the low byte", TRUE, 300, 1, 5, 44, 0, TRUE },
        { "percentage above 255 stores 255", TRUE, 300, 2, 200, 255, 0, TRUE },
        { "negative percentage stores 0", TRUE, -50, 2, 200, 0, 0, TRUE },
        { "percentage", TRUE, 50, 2, 9, 4, 0, TRUE },
        { "timed increment", FALSE, 7, 0, 5, 5, 7, FALSE },
        { "timed set", FALSE, 300, 1, 5, 5, 44, FALSE },
        { "timed percentage", FALSE, 300, 2, 10, 10, 30, FALSE },
        { "a mode outside 0-2 ends", TRUE, 7, 9, 5, 5, 0, TRUE },
        { "a timed mode outside 0-2 ends", FALSE, 7, -1, 5, 5, 0, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        c.m_baseStats.m_moraleBreak = row.nByte;
        c.m_derivedStats.m_nMoraleBreak = 0;
        c.m_bonusStats.m_nMoraleBreak = 0;
        auto q = Make(106, row.nParam1, row.nParam2, row.bPermanent ? CGameEffect::TIMING_PERMANENT : 0x1000);
        q->ApplyEffect(&c);
        EXPECT_EQ(c.m_baseStats.m_moraleBreak, row.nByteAfter);
        EXPECT_EQ(
            row.nParam2 == 0 ? c.m_bonusStats.m_nMoraleBreak : c.m_derivedStats.m_nMoraleBreak, row.nLive);
        EXPECT_EQ(q->m_done, row.bDone);
        EXPECT_EQ(q->m_forceRepass, row.bPermanent && row.nParam2 >= 0 && row.nParam2 <= 2);
    }
}

} // namespace
