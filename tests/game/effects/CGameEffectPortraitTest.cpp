// The portrait, name, icon, button and sequence opcodes: icons shown while their effects last, the
// icon that belongs to another opcode, icon numbers from data beyond the icon list's, the
// set-sequence effect on a living, a dead and a raised creature, names and portraits, disabled
// buttons within and beyond the fourteen, and the stone skin with its icon, colours and end.
#include <algorithm>
#include <vector>

#include "CDerivedStats.h"
#include "CMessagePlaySound.h"
#include "CMessageSetSpriteResRefA.h"
#include "CMessageSetSpriteResRefB.h"
#include "EffectStatesBed.h"

namespace {

class CGameEffectPortraitTest : public EffectStatesBed { };

TEST_F(CGameEffectPortraitTest, IconsShowOnceWhileTheirEffectsLast)
{
    struct Row {
        const char* szCase;
        std::vector<LONG> aIcons; // one timed icon effect each
        std::vector<SHORT> aShown;
        size_t nLeft; // icon effects still in the lists after the first pass
    };
    const Row rows[] = {
        { "one icon", { 14 }, { 14 }, 1 },
        { "two effects of one icon show it once", { 36, 36 }, { 36 }, 2 },
        { "two icons", { 13, 55 }, { 13, 55 }, 2 },
        { "the imprisonment icon shows nothing and stays", { 79 }, {}, 1 },
        { "an icon beyond the 16-bit numbers ends", { 70000 }, {}, 0 },
        { "a negative icon ends", { -3 }, {}, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        for (LONG nIcon : row.aIcons) {
            Give(c, 142, 0, nIcon, CGameEffect::TIMING_DURATION, 2);
        }
        Pass(c);
        EXPECT_EQ(c.m_lstPortraitIcons, row.aShown);
        EXPECT_EQ(Effects(c, 142).size(), row.nLeft);
        // A pass after the effects' time is over shows none of them.
        SetNow(Now() + 2 * 15);
        Pass(c);
        EXPECT_TRUE(c.m_lstPortraitIcons.empty());
        EXPECT_TRUE(Effects(c, 142).empty());
    }
}

TEST_F(CGameEffectPortraitTest, SetSequenceWaitsWhileTheCreatureIsDead)
{
    struct Row {
        const char* szCase;
        BOOL bDead;
        LONG nParam2;
        SHORT nSequence; // after the effect applied (the raised creature's for a dead one)
    };
    const Row rows[] = {
        { "getting up", FALSE, 1, CGameSprite::SEQ_AWAKE },
        { "only the low byte counts", FALSE, 0x107, CGameSprite::SEQ_READY },
        { "a number without a sequence changes nothing and ends", FALSE, 200, CGameSprite::SEQ_SLEEP },
        { "a dead creature gets up once raised", TRUE, 1, CGameSprite::SEQ_AWAKE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.SetSequence(CGameSprite::SEQ_SLEEP);
        if (row.bDead) {
            c.m_baseStats.m_generalState |= CDerivedStats::STATE_DEAD;
            Pass(c);
            Pass(c);
        }
        CGameEffect* p = Give(c, 138, 0, row.nParam2);
        if (row.bDead) {
            ASSERT_NE(p, nullptr);
            Pass(c);
            EXPECT_TRUE(Holds(c, p));
            EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_SLEEP);
            // Raised: the pass after the one that sees the creature alive plays the sequence.
            c.m_baseStats.m_generalState &= ~CDerivedStats::STATE_DEAD;
            Pass(c);
            Pass(c);
        }
        EXPECT_TRUE(Effects(c, 138).empty());
        EXPECT_EQ(c.m_nSequence, row.nSequence);
    }
}

TEST_F(CGameEffectPortraitTest, NameAndPortraitsChangeAndEnd)
{
    CGameSprite& c = Add();
    EXPECT_EQ(Give(c, 103, 4321), nullptr);
    EXPECT_EQ(c.m_baseStats.m_name, 4321u);

    struct Row {
        const char* szCase;
        LONG nParam2;
        const char* szSmall;
        const char* szLarge;
        size_t nSentA, nSentB;
    };
    const Row rows[] = {
        { "small", 0, "ZZFACES", "", 1, 0 },
        { "large", 1, "", "ZZFACES", 0, 1 },
        { "2 only ends", 2, "", "", 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        CGameSprite& d = Add();
        CResRef().CopyToBytes(d.m_baseStats.m_portraitSmall);
        CResRef().CopyToBytes(d.m_baseStats.m_portraitLarge);
        EXPECT_EQ(GiveWith(d, 107, 0, row.nParam2, "ZZFACES", CPoint(-1, -1), CPoint(-1, -1)), nullptr);
        EXPECT_EQ(CResRef(d.m_baseStats.m_portraitSmall), CResRef(row.szSmall));
        EXPECT_EQ(CResRef(d.m_baseStats.m_portraitLarge), CResRef(row.szLarge));
        const auto sentA = Sent<CMessageSetSpriteResRefA>();
        const auto sentB = Sent<CMessageSetSpriteResRefB>();
        ASSERT_EQ(sentA.size(), row.nSentA);
        ASSERT_EQ(sentB.size(), row.nSentB);
        for (CMessageSetSpriteResRefA* p : sentA) {
            EXPECT_EQ(p->m_resRef, CResRef("ZZFACES"));
        }
        for (CMessageSetSpriteResRefB* p : sentB) {
            EXPECT_EQ(p->m_resRef, CResRef("ZZFACES"));
        }
    }
}

TEST_F(CGameEffectPortraitTest, DisabledButtonsWithinTheFourteenTypes)
{
    struct Row {
        LONG nButton;
        int nDisabled; // the button type disabled, -1 none
    };
    const Row rows[] = { { 0, 0 }, { 13, 13 }, { 14, -1 }, { -1, -1 }, { 0x7FFFFFFF, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nButton);
        CGameSprite& c = Add();
        ASSERT_NE(Give(c, 144, 0, row.nButton, CGameEffect::TIMING_DURATION, 2), nullptr);
        Pass(c);
        for (int i = 0; i < CDerivedStats::DISABLED_BUTTONS; ++i) {
            EXPECT_EQ(c.m_derivedStats.m_disabledButtons[i], i == row.nDisabled ? 1 : 0) << i;
        }
        // The flag goes with the effect.
        SetNow(Now() + 2 * 15);
        Pass(c);
        Pass(c);
        for (int i = 0; i < CDerivedStats::DISABLED_BUTTONS; ++i) {
            EXPECT_EQ(c.m_derivedStats.m_disabledButtons[i], 0) << i;
        }
    }
}

TEST_F(CGameEffectPortraitTest, StoneSkinShowsIcon80AndEndsWithItsSound)
{
    struct Row {
        const char* szCase;
        LONG nParam1;
        DWORD nCreatureFlags;
        BOOL bStays;
        LONG nStat199;
    };
    const Row rows[] = {
        { "a stone skin", 5, 0, TRUE, 5 },
        { "0 sets the statistic to 0 and ends", 0, 0, FALSE, 0 },
        { "creature flag 0x800 refuses it", 5, 0x800, FALSE, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_flags |= row.nCreatureFlags;
        c.m_derivedStats.m_nStat199 = 0;
        c.m_bColorRangesDirty = FALSE;
        ClearMessages();
        CGameEffect* p = Give(c, 314, row.nParam1, 0, CGameEffect::TIMING_DURATION, 2);
        EXPECT_EQ(p != nullptr, row.bStays != FALSE);
        EXPECT_EQ(c.m_derivedStats.m_nStat199, row.nStat199);
        EXPECT_EQ(HasIcon(c, 80), row.bStays);
        if (!row.bStays) {
            EXPECT_TRUE(Sent<CMessagePlaySound>().empty());
            continue;
        }
        // The bed's figure takes no colours (the recolouring is shown with the other opcode that
        // gives this skin): the ranges are left alone.
        EXPECT_FALSE(c.GetAnimation() != nullptr && c.GetAnimation()->IsFalseColor());
        EXPECT_FALSE(c.m_bColorRangesDirty);
        EXPECT_EQ(c.m_derivedStats.m_colorRanges.GetCount(), 0);
        // Its end plays its sound; the icon goes.
        SetNow(Now() + 2 * 15);
        Pass(c);
        Pass(c);
        EXPECT_TRUE(Effects(c, 314).empty());
        EXPECT_FALSE(HasIcon(c, 80));
        const auto sounds = Sent<CMessagePlaySound>();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]->m_sound, CResRef("EFF_E02"));
    }
}

} // namespace
