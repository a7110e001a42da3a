// The overlay, state and movement opcodes: the overlay statistics and their messages (154 then 158
// in one pass, the first-pass rule), the recolouring of 218 and its end, 246's once-only hit
// points, 317 on a slowed creature, the movement rate by mode (a slowing byte held at 0), and the
// opcodes that only last or only end.
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CMessagePlaySound.h"
#include "CMessageSetPortraitState.h"
#include "COmnGame.h"
#include "WalkBed.h"

namespace {

// A movable animation that records the colour ranges it is given; IsFalseColor answers the flag.
class OverlaysAnimation : public WalkTestAnimation {
public:
    explicit OverlaysAnimation(BYTE nRate)
        : WalkTestAnimation(nRate)
    {
    }
    int IsFalseColor() override { return m_bColorable; }
    void SetColorRange(BYTE range, BYTE colour) override { m_aRanges.emplace_back(range, colour); }

    BOOL m_bColorable = TRUE;
    std::vector<std::pair<BYTE, BYTE>> m_aRanges;
};

class CGameEffectOverlaysTest : public ::testing::Test {
protected:
    DWORD Now() { return m_bed.m_bed.Game().m_worldTime.m_gameTime; }
    CGameSprite& Add(BYTE nRate = 9)
    {
        CGameSprite& c = m_bed.Add(CPoint(100, 90));
        m_pAnimation = new OverlaysAnimation(nRate);
        c.SetAnimation(m_pAnimation);
        m_bed.ClearMessages();
        return c;
    }
    // An effect of the id running for a minute (or permanent), built as the factory builds it.
    CGameEffect* Effect(WORD nId, LONG nParam1 = 0, LONG nParam2 = 0, BOOL bPermanent = FALSE)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        CGameEffect* p = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        if (bPermanent) {
            p->m_timing = CGameEffect::TIMING_PERMANENT;
        } else {
            p->m_timing = CGameEffect::TIMING_ABSOLUTE;
            p->m_duration = Now() + 900;
        }
        return p;
    }
    // One statistics pass of the creature's effect lists: the icons emptied, the live statistics
    // reloaded, both lists run.
    static void Pass(CGameSprite& c)
    {
        c.m_lstPortraitIcons.clear();
        c.RebuildDerivedStats();
    }
    // The overlay messages queued for the creature, as (kind, value), in order.
    std::vector<std::pair<int, int>> Overlays(CGameSprite& c)
    {
        std::vector<std::pair<int, int>> a;
        for (CMessageSetPortraitState* p : m_bed.Messages<CMessageSetPortraitState>(c.m_id)) {
            a.emplace_back(p->m_nKind, p->m_nValue);
        }
        return a;
    }
    static int IconCount(CGameSprite& c, SHORT nIcon)
    {
        int n = 0;
        for (SHORT s : c.m_lstPortraitIcons) {
            n += s == nIcon ? 1 : 0;
        }
        return n;
    }

    WalkBed m_bed;
    OverlaysAnimation* m_pAnimation = nullptr;
};

} // namespace

// Each overlay opcode writes its statistics and switches its overlays in every pass; 154 and 158
// exclude each other, the later in the pass winning; 156 ends on a dead creature.
TEST_F(CGameEffectOverlaysTest, OverlayOpcodesWriteTheirStatisticsAndOverlays)
{
    using Overlay = std::pair<int, int>;
    const struct {
        const char* szCase;
        std::vector<WORD> aIds;
        BOOL bDead;
        DWORD n62, n64, n65, n66, n67, n58;
        BOOL bHelpless;
        std::vector<Overlay> aOverlays;
        BOOL bDone;
    } aCases[] = {
        { "154", { 154 }, FALSE, 1, 0, 0, 0, 0, 0, FALSE, { { 8, 0 }, { 1, 1 } }, FALSE },
        { "155", { 155 }, FALSE, 0, 1, 0, 0, 0, 0, FALSE, { { 5, 1 } }, FALSE },
        { "156", { 156 }, FALSE, 0, 0, 1, 0, 0, 0, FALSE, { { 6, 1 } }, FALSE },
        { "156 on the dead", { 156 }, TRUE, 0, 0, 0, 0, 0, 0, FALSE, {}, TRUE },
        { "157", { 157 }, FALSE, 0, 0, 0, 0, 1, 1, TRUE, { { 7, 1 } }, FALSE },
        { "158", { 158 }, FALSE, 0, 0, 0, 1, 0, 0, FALSE, { { 1, 0 }, { 8, 1 } }, FALSE },
        { "154 then 158 in one pass", { 154, 158 }, FALSE, 0, 0, 0, 1, 0, 0, FALSE,
            { { 8, 0 }, { 1, 1 }, { 1, 0 }, { 8, 1 } }, FALSE },
        { "158 then 154 in one pass", { 158, 154 }, FALSE, 1, 0, 0, 0, 0, 0, FALSE,
            { { 1, 0 }, { 8, 1 }, { 8, 0 }, { 1, 1 } }, FALSE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add();
        c.m_bFirstStatsRefresh = FALSE;
        if (t.bDead) {
            c.m_baseStats.m_generalState |= CGameSprite::STATE_DEAD;
        }
        std::vector<CGameEffect*> apEffects;
        for (WORD nId : t.aIds) {
            apEffects.push_back(Effect(nId));
            c.m_timedEffects.AddTail(apEffects.back());
        }
        Pass(c);
        const CDerivedStats& s = c.m_derivedStats;
        EXPECT_EQ(s.m_nStat62, t.n62);
        EXPECT_EQ(s.m_nStat64, t.n64);
        EXPECT_EQ(s.m_nStat65, t.n65);
        EXPECT_EQ(s.m_nStat66, t.n66);
        EXPECT_EQ(s.m_nStat67, t.n67);
        EXPECT_EQ(s.m_nStat58, t.n58);
        EXPECT_EQ((s.m_generalState & 0x20) != 0, t.bHelpless);
        EXPECT_EQ(Overlays(c), t.aOverlays);
        EXPECT_EQ(c.m_timedEffects.GetCount(), t.bDone ? 0 : static_cast<INT>(t.aIds.size()));
        // The effects stay and do it again at the next pass.
        if (!t.bDone) {
            m_bed.ClearMessages();
            Pass(c);
            EXPECT_EQ(Overlays(c), t.aOverlays);
        }
        m_bed.ClearMessages();
    }
}

// In the first statistics pass an overlay that is already on (a loaded creature's) is not
// switched on again; an overlay that is off is. After the first pass the message goes out every
// time.
TEST_F(CGameEffectOverlaysTest, FirstPassLeavesAnOverlayThatIsOnAlone)
{
    using Overlay = std::pair<int, int>;
    const INT nGlobe = CMessageSetPortraitState::OverlayOfKind(5);
    ASSERT_GE(nGlobe, 0);
    const struct {
        const char* szCase;
        BOOL bFirstPass;
        BYTE bOn;
        std::vector<Overlay> aOverlays;
    } aCases[] = {
        { "first pass, on", TRUE, 1, {} },
        { "first pass, off", TRUE, 0, { { 5, 1 } } },
        { "later pass, on", FALSE, 1, { { 5, 1 } } },
        { "later pass, off", FALSE, 0, { { 5, 1 } } },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add();
        c.m_bFirstStatsRefresh = t.bFirstPass;
        c.m_overlays[nGlobe].m_bActive = t.bOn;
        std::unique_ptr<CGameEffect> p(Effect(155));
        p->ApplyEffect(&c);
        EXPECT_EQ(Overlays(c), t.aOverlays);
        EXPECT_EQ(c.m_derivedStats.m_nStat64, 1u);
        m_bed.ClearMessages();
    }
}

// 218 sets statistic 88, shows icon 80 once and puts the seven ranges in colour 72 at every pass
// (only on an animation that takes colour ranges); its removal plays "EFF_E02" and has the colours
// put back. It ends at once for an amount of 0 or a dead creature.
TEST_F(CGameEffectOverlaysTest, BrightColoursEachPassAndTheirEnd)
{
    CGameSprite& c = Add();
    CGameEffect* p = Effect(218, 5);
    c.m_timedEffects.AddTail(p);
    for (int nPass = 0; nPass < 2; nPass++) {
        SCOPED_TRACE(nPass);
        m_pAnimation->m_aRanges.clear();
        c.m_bColorRangesDirty = FALSE;
        Pass(c);
        // Applied twice within the pass, the icon still shows once.
        p->ApplyEffect(&c);
        EXPECT_EQ(c.m_derivedStats.m_nStat88, 5);
        EXPECT_EQ(IconCount(c, 80), 1);
        EXPECT_TRUE(c.m_bColorRangesDirty);
        ASSERT_EQ(m_pAnimation->m_aRanges.size(), 14u);
        for (BYTE n = 0; n < 7; n++) {
            EXPECT_EQ(m_pAnimation->m_aRanges[n], std::make_pair(n, static_cast<BYTE>(72)));
            EXPECT_EQ(c.m_derivedStats.m_colorRanges.GetColor(n), 72);
        }
        EXPECT_EQ(c.m_derivedStats.m_colorRanges.GetCount(), 14);
    }
    // A figure without colour ranges keeps its colours; the statistic and the icon still come.
    m_pAnimation->m_bColorable = FALSE;
    m_pAnimation->m_aRanges.clear();
    c.m_bColorRangesDirty = FALSE;
    Pass(c);
    EXPECT_TRUE(m_pAnimation->m_aRanges.empty());
    EXPECT_FALSE(c.m_bColorRangesDirty);
    EXPECT_EQ(c.m_derivedStats.m_colorRanges.GetCount(), 0);
    EXPECT_EQ(IconCount(c, 80), 1);

    // The end.
    m_bed.ClearMessages();
    c.m_timedEffects.RemoveAllOfType(&c, 218, nullptr);
    EXPECT_TRUE(c.m_timedEffects.IsEmpty());
    auto sounds = m_bed.Messages<CMessagePlaySound>(c.m_id);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->m_sound, CResRef("EFF_E02"));
    EXPECT_TRUE(c.m_bColorRangesDirty);

    // Ending at once: nothing but the statistic.
    const struct {
        const char* szCase;
        LONG nAmount;
        BOOL bDead;
        LONG nStat88;
    } aEnds[] = { { "amount 0", 0, FALSE, 0 }, { "dead", 5, TRUE, 0 } };
    for (const auto& t : aEnds) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& d = Add();
        d.m_baseStats.m_generalState |= t.bDead ? CGameSprite::STATE_DEAD : 0;
        std::unique_ptr<CGameEffect> q(Effect(218, t.nAmount));
        q->ApplyEffect(&d);
        EXPECT_TRUE(q->m_done);
        EXPECT_EQ(d.m_derivedStats.m_nStat88, t.nStat88);
        EXPECT_EQ(IconCount(d, 80), 0);
        EXPECT_TRUE(m_pAnimation->m_aRanges.empty());
    }
}

// 246 raises the creature record's hit points once per effect (held within 16 bits) while the
// maximum shows +15 at every pass; statistics 50, 7 and 143 and icon 4 follow each pass.
TEST_F(CGameEffectOverlaysTest, Stat143RaisesTheHitPointsOnce)
{
    const struct {
        const char* szCase;
        SHORT nHitPoints;
        SHORT nAfter;
    } aCases[] = { { "ordinary", 10, 25 }, { "near the top", 32760, 32767 } };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_hitPoints = t.nHitPoints;
        c.m_timedEffects.AddTail(Effect(246, 0, 3));
        Pass(c);
        const SHORT nMax = c.m_derivedStats.m_nMaxHitPoints;
        const SHORT nTHAC0 = c.m_derivedStats.m_nTHAC0;
        const SHORT n50 = c.m_derivedStats.m_nStat50;
        for (int nPass = 0; nPass < 2; nPass++) {
            SCOPED_TRACE(nPass);
            Pass(c);
            EXPECT_EQ(c.m_baseStats.m_hitPoints, t.nAfter);
            EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, nMax);
            EXPECT_EQ(c.m_derivedStats.m_nTHAC0, nTHAC0);
            EXPECT_EQ(c.m_derivedStats.m_nStat50, n50);
            EXPECT_EQ(c.m_derivedStats.m_nStat143, 3);
            EXPECT_EQ(IconCount(c, 4), 1);
        }
        // Against the creature's own values: +15, -1 and +1.
        c.m_timedEffects.ClearAll();
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, nMax - 15);
        EXPECT_EQ(c.m_derivedStats.m_nTHAC0, nTHAC0 + 1);
        EXPECT_EQ(c.m_derivedStats.m_nStat50, n50 - 1);
        EXPECT_EQ(c.m_derivedStats.m_nStat143, 0);
        EXPECT_EQ(c.m_baseStats.m_hitPoints, t.nAfter);
    }
}

// 317 on a slowed creature only takes the slow away (bit 0x10000, the icon 41 and the icon effects
// that show it); applied again it hastes, with the icon of its mode. A permanent one writes the
// creature record too and ends.
TEST_F(CGameEffectOverlaysTest, HasteOpcodeOnASlowedCreature)
{
    const struct {
        const char* szCase;
        LONG nMode;
        BOOL bPermanent;
        LONG n155, n185;
        SHORT nIcon;
    } aCases[] = {
        { "mode 0", 0, FALSE, 0, 0, 38 },
        { "mode 1", 1, FALSE, 1, 0, 110 },
        { "mode 2", 2, FALSE, 0, 1, 38 },
        { "mode 7", 7, FALSE, 0, 0, 38 },
        { "permanent", 0, TRUE, 0, 0, 38 },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_generalState |= 0x10000;
        c.m_derivedStats.m_generalState |= 0x10000;
        c.m_lstPortraitIcons = { 41, 5, 41 };
        c.m_timedEffects.AddTail(Effect(142, 0, 41));
        c.m_timedEffects.AddTail(Effect(142, 0, 13));
        c.m_equipedEffects.AddTail(Effect(142, 0, 41));
        std::unique_ptr<CGameEffect> p(Effect(317, 0, t.nMode, t.bPermanent));

        p->ApplyEffect(&c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & 0x18000, 0u);
        EXPECT_EQ(c.m_baseStats.m_generalState & 0x10000, t.bPermanent ? 0u : 0x10000u);
        EXPECT_EQ(c.m_lstPortraitIcons, std::vector<SHORT>({ 5 }));
        ASSERT_EQ(c.m_timedEffects.GetCount(), 1);
        EXPECT_EQ(static_cast<CGameEffect*>(c.m_timedEffects.GetHead())->m_param2, 13);
        EXPECT_TRUE(c.m_equipedEffects.IsEmpty());
        EXPECT_EQ(c.m_derivedStats.m_nStat155, t.n155);
        EXPECT_EQ(static_cast<LONG>(c.m_derivedStats.m_nStat185), t.n185);
        EXPECT_EQ(p->m_done, t.bPermanent);

        p->m_done = FALSE;
        p->ApplyEffect(&c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & 0x18000, 0x8000u);
        EXPECT_EQ(c.m_baseStats.m_generalState & 0x8000, t.bPermanent ? 0x8000u : 0u);
        EXPECT_EQ(IconCount(c, t.nIcon), 1);
        EXPECT_EQ(c.m_derivedStats.m_nStat155, t.n155);
        EXPECT_EQ(static_cast<LONG>(c.m_derivedStats.m_nStat185), t.n185);
        EXPECT_EQ(p->m_done, t.bPermanent);
        // Once more: the icon is not doubled.
        p->ApplyEffect(&c);
        EXPECT_EQ(IconCount(c, t.nIcon), 1);
    }
}

// The movement rate by mode against the animation's base rate; the increment is held within 0 to
// 255 (a -5 on a rate of 3 stops the creature instead of making it race at 254), as is a
// percentage; a base rate of 0 changes nothing; a mode outside 0 to 2 ends the effect with the rate
// untouched. 126 and 176 are the same class.
TEST_F(CGameEffectOverlaysTest, MovementRateByMode)
{
    const struct {
        const char* szCase;
        WORD nId;
        BYTE nBase;
        LONG nParam1;
        LONG nMode;
        BYTE nRate;
        BOOL bDone;
    } aCases[] = {
        { "increment", 126, 9, 3, 0, 12, FALSE },
        { "increment by 176", 176, 9, 3, 0, 12, FALSE },
        { "a rate of 3 with -5", 126, 3, -5, 0, 0, FALSE },
        { "low byte only", 126, 9, 0x102, 0, 11, FALSE },
        { "increment past 255", 126, 250, 100, 0, 255, FALSE },
        { "set 12", 126, 9, 12, 1, 12, FALSE },
        { "set 12 without a base rate", 126, 0, 12, 1, 0, FALSE },
        { "set the low byte", 126, 9, 0x10C, 1, 12, FALSE },
        { "half", 126, 9, 50, 2, 4, FALSE },
        { "three times 100", 126, 100, 300, 2, 255, FALSE },
        { "a negative percentage", 126, 100, -50, 2, 0, FALSE },
        { "mode 9", 126, 9, 3, 9, 9, TRUE },
        { "mode 9 without a base rate", 126, 0, 3, 9, 0, FALSE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add(t.nBase);
        ASSERT_EQ(m_pAnimation->GetDefaultPersonalSpace(), t.nBase);
        std::unique_ptr<CGameEffect> p(Effect(t.nId, t.nParam1, t.nMode));
        EXPECT_NE(dynamic_cast<CGameEffectMovementRate*>(p.get()), nullptr);
        p->ApplyEffect(&c);
        EXPECT_EQ(m_pAnimation->GetPersonalSpace(), t.nRate);
        EXPECT_EQ(p->m_done, t.bDone);
    }
}

// 118 and 313 do nothing and last; 125 and 243 end at once.
TEST_F(CGameEffectOverlaysTest, OpcodesWithoutAction)
{
    const struct {
        WORD nId;
        BOOL bDone;
    } aCases[] = { { 118, FALSE }, { 313, FALSE }, { 125, TRUE }, { 243, TRUE } };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.nId);
        CGameSprite& c = Add();
        const DWORD nState = c.m_derivedStats.m_generalState;
        std::unique_ptr<CGameEffect> p(Effect(t.nId, 1, 1));
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_EQ(p->m_done, t.bDone);
        EXPECT_EQ(c.m_derivedStats.m_generalState, nState);
        EXPECT_TRUE(Overlays(c).empty());
    }
}
