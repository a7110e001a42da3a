// The colour, glow, sparkle and animation-change effects: the colour address with the shield-hand
// rule and its refusal, the pulse's period, the sparkle's point and burst count, and the animation
// change of kind 2 and of the same or another size.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CColorEffect.h"
#include "CColorRange.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameEffectSparkle.h"
#include "CMessageChangeAnimation.h"
#include "CMessageStopMoving.h"
#include "CParticleEffect.h"
#include "CPersistentEffect.h"
#include "ColorCallAnimation.h"
#include "EffectStatesBed.h"
#include "ErrLogCapture.h"

namespace {

using Call = ColorCallAnimation::SCall;

class CGameEffectColorsTest : public EffectStatesBed {
protected:
    // The creature's animation replaced by one that records its colour calls.
    ColorCallAnimation& Record(CGameSprite& c)
    {
        auto* p = new ColorCallAnimation();
        c.m_animation.SetAnimation(p);
        return *p;
    }
    static std::vector<Call> Ranges(const CGameSprite& c)
    {
        std::vector<Call> a;
        POSITION pos = c.m_derivedStats.m_colorRanges.GetHeadPosition();
        while (pos != nullptr) {
            auto* p = static_cast<const CColorRange*>(c.m_derivedStats.m_colorRanges.GetNext(pos));
            a.push_back(Call { Call::RANGE, 0, p->m_range, p->m_color, 0 });
        }
        return a;
    }
    static std::vector<Call> ColorEffects(const CGameSprite& c)
    {
        std::vector<Call> a;
        POSITION pos = c.m_derivedStats.m_colorEffects.GetHeadPosition();
        while (pos != nullptr) {
            auto* p = static_cast<const CColorEffect*>(c.m_derivedStats.m_colorEffects.GetNext(pos));
            a.push_back(Call { Call::EFFECT, p->m_effectType, p->m_range, p->m_tint, p->m_periodLength });
        }
        return a;
    }
};

// Opcodes 7, 8, 9, 51 and 52 on one address each: what the animation is told, the record kept in
// the live statistics, the address left in parameter 2, and the refusal of an address the
// animation does not have.
TEST_F(CGameEffectColorsTest, ColorAddressesReachTheAnimationAndTheLiveLists)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        LONG nSourceSlot;
        std::vector<Call> aCalls; // to the animation, and the one record kept
        LONG nParam2After;
        BOOL bDone;
    };
    const LONG RGB = 0x112233 << 8;
    const Row rows[] = {
        { "weapon colour from the shield slot goes to the shield", 7, 0x45, 0x12, 9,
            { { Call::RANGE, 0, 0x22, 0x45, 0 } }, 0x22, FALSE },
        { "weapon colour from another slot stays", 7, 0x45, 0x12, 10, { { Call::RANGE, 0, 0x12, 0x45, 0 } }, 0x12,
            FALSE },
        { "solid glow, shield hand", 8, RGB, 0x12, 9, { { Call::EFFECT, 1, 0x22, 0x112233, 1 } }, 0x22, FALSE },
        { "pulse: period from byte 2, address kept in parameter 2", 9, RGB, (20 << 16) | 0x12, 9,
            { { Call::EFFECT, 1, 0x22, 0x112233, 20 } }, (20 << 16) | 0x12, FALSE },
        { "pulse on range 3 of the body", 9, RGB, (20 << 16) | 3, 0, { { Call::EFFECT, 1, 3, 0x112233, 20 } },
            (20 << 16) | 3, FALSE },
        { "tint", 51, RGB, 0x31, 0, { { Call::EFFECT, 0, 0x31, 0x112233, 1 } }, 0x31, FALSE },
        { "light keeps the other bytes of parameter 2", 52, RGB, 0x70012, 9,
            { { Call::EFFECT, 2, 0x22, 0x112233, 1 } }, 0x70022, FALSE },
        { "location 0x40 is refused", 8, RGB, 0x47, 0, {}, 0x47, TRUE },
        { "range 7 is refused", 7, 3, 0x07, 0, {}, 0x07, TRUE },
        { "the helmet's range 6 is taken", 51, RGB, 0x36, 0, { { Call::EFFECT, 0, 0x36, 0x112233, 1 } }, 0x36,
            FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        ColorCallAnimation& animation = Record(c);
        c.m_derivedStats.m_colorRanges.ClearAll();
        c.m_derivedStats.m_colorEffects.ClearAll();
        c.m_bColorRangesDirty = FALSE;
        c.m_bColorEffectsDirty = FALSE;
        auto p = Make(row.nId, row.nParam1, row.nParam2, CGameEffect::TIMING_DURATION, 30);
        p->m_sourceSlot = row.nSourceSlot;
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_EQ(animation.m_aCalls, row.aCalls);
        const std::vector<Call> aKept = row.nId == 7 ? Ranges(c) : ColorEffects(c);
        EXPECT_EQ(aKept, row.aCalls);
        EXPECT_EQ(p->m_param2, row.nParam2After);
        EXPECT_EQ(p->m_done, row.bDone);
        const BOOL bTouched = !row.aCalls.empty();
        EXPECT_EQ(c.m_bColorRangesDirty, bTouched && row.nId == 7);
        EXPECT_EQ(c.m_bColorEffectsDirty, bTouched && row.nId != 7);
    }
}

// The solid glow's removal clears the animation's colour effects at the next pass; a refused
// address logs one line and never again, since the effect has ended.
TEST_F(CGameEffectColorsTest, GlowGoesWithItsEffectAndARefusalLogsOnce)
{
    CGameSprite& c = Add();
    auto p = Make(8, 0x00FF00 << 8, 2, CGameEffect::TIMING_DURATION, 30);
    c.m_bColorEffectsDirty = FALSE;
    p->OnRemove(&c);
    EXPECT_TRUE(c.m_bColorEffectsDirty);

    CGameSprite& d = Add(CPoint(300, 200));
    ColorCallAnimation& animation = Record(d);
    ErrLogCapture log;
    Give(d, 8, 0x00FF00 << 8, 0x47, CGameEffect::TIMING_DURATION, 30);
    Pass(d);
    Pass(d);
    EXPECT_TRUE(Effects(d, 8).empty());
    const std::string sLog = log.LogText();
    const std::string sLine = "effect 8 ends: colour address 71";
    const size_t nAt = sLog.find(sLine);
    EXPECT_NE(nAt, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sLine, nAt + 1), std::string::npos) << sLog;
    for (const Call& call : animation.m_aCalls) {
        EXPECT_NE(call.eKind, Call::EFFECT);
    }
}

// Opcode 50: a colour-pulse object in the creature's own list, its period the signed high word of
// parameter 2 and at least 1, its target the upper three bytes of parameter 1.
TEST_F(CGameEffectColorsTest, SingleColorPulsePeriodIsAtLeastOne)
{
    const struct {
        LONG nParam2;
        WORD nPeriod;
    } rows[] = { { 0, 1 }, { static_cast<LONG>(0xFFFB0000u), 1 }, { 7 << 16, 7 }, { 0x7FFF0003, 0x7FFF } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nParam2);
        CGameSprite& c = Add();
        const INT nBefore = c.m_persistentVisualEffects.GetCount();
        auto p = Make(50, 0x30201000 | 0xAB, row.nParam2, CGameEffect::TIMING_PERMANENT);
        c.m_bColorEffectsDirty = FALSE;
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_TRUE(p->m_done);
        EXPECT_TRUE(c.m_bColorEffectsDirty);
        ASSERT_EQ(c.m_persistentVisualEffects.GetCount(), nBefore + 1);
        auto* pPulse = static_cast<CPersistentEffectColorPulse*>(c.m_persistentVisualEffects.GetTail());
        EXPECT_EQ(pPulse->m_type, CPersistentEffect::TYPE_COLOR_PULSE);
        EXPECT_EQ(pPulse->m_period, row.nPeriod);
        EXPECT_EQ(pPulse->m_colorTarget[0], 0x10);
        EXPECT_EQ(pPulse->m_colorTarget[1], 0x20);
        EXPECT_EQ(pPulse->m_colorTarget[2], 0x30);
        EXPECT_EQ(pPulse->m_colorCurrent[0], 0);
        EXPECT_EQ(pPulse->m_colorEffectKind, 1);
        EXPECT_TRUE(pPulse->m_restoreColors);
    }
}

// The sparkle's starting point: 1 pixel down without a source or with the creature's own point,
// else 15 pixels toward the source.
TEST_F(CGameEffectColorsTest, SparklePointMovesTowardTheSource)
{
    const struct {
        CPoint source;
        CPoint expected;
    } rows[] = {
        { CPoint(-1, -1), CPoint(200, 201) },
        { CPoint(200, 200), CPoint(200, 201) },
        { CPoint(230, 200), CPoint(215, 200) },
        { CPoint(170, 160), CPoint(191, 188) },
        { CPoint(200, 100), CPoint(200, 185) },
    };
    for (const auto& row : rows) {
        const CPoint point = CGameEffectSparkle::SparklePoint(CPoint(200, 200), row.source);
        EXPECT_EQ(point.x, row.expected.x);
        EXPECT_EQ(point.y, row.expected.y);
    }
}

// The sparkle's kinds: an explosion, a shower for the remaining ticks (held to 16 bits), nothing
// for another kind or an end that has passed. The effect ends at once in every case.
TEST_F(CGameEffectColorsTest, SparkleMakesOneParticleObjectOfItsKind)
{
    const struct {
        const char* szCase;
        LONG nParam2;
        LONG nTicksLeft;
        BOOL bSparks;
        WORD nType;
        WORD nBursts;
    } rows[] = {
        { "explosion", 1, 100, TRUE, CParticleEffect::TYPE_EXPLOSION, 25 },
        { "shower for the remaining ticks", 3, 45, TRUE, CParticleEffect::TYPE_CONTINUOUS, 45 },
        { "shower held to 65535 bursts", 3, 70000, TRUE, CParticleEffect::TYPE_CONTINUOUS, 0xFFFF },
        { "shower whose end has passed", 3, -5, FALSE, 0, 0 },
        { "another kind", 2, 100, FALSE, 0, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        CGameArea& area = m_bed.Area();
        auto p = Make(41, 3, row.nParam2, CGameEffect::TIMING_DURATION, 30);
        p->m_duration = static_cast<DWORD>(static_cast<LONG>(Now()) + row.nTicksLeft);
        std::vector<void*> aBefore;
        for (CPtrList* pList : { &area.m_lVertSort, &area.m_lVertSortAdd }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                aBefore.push_back(pList->GetNext(pos));
            }
        }
        EXPECT_TRUE(p->ApplyEffect(&c));
        EXPECT_TRUE(p->m_done);
        std::vector<LONG> aNew;
        for (CPtrList* pList : { &area.m_lVertSort, &area.m_lVertSortAdd }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                void* pObject = pList->GetNext(pos);
                if (std::find(aBefore.begin(), aBefore.end(), pObject) == aBefore.end()) {
                    aNew.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(pObject)));
                }
            }
        }
        ASSERT_EQ(aNew.size(), row.bSparks ? 1u : 0u);
        if (row.bSparks) {
            // The area's lists hold object ids.
            CGameObject* pObject = nullptr;
            ASSERT_EQ(Game().GetObjectArray().GetShare(aNew[0], CGameObjectArray::THREAD_ASYNCH, &pObject, -1),
                CGameObjectArray::SUCCESS);
            auto* pSparks = dynamic_cast<CParticleEffect*>(pObject);
            ASSERT_NE(pSparks, nullptr);
            EXPECT_EQ(pSparks->m_wType, row.nType);
            EXPECT_EQ(pSparks->m_nBurstTicks, row.nBursts);
            Game().GetObjectArray().ReleaseShare(aNew[0], CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
}

// Opcode 53: kind 2 removes the other animation changes; timing 1 changes the base animation id
// and ends, another timing stays; a new size stops a walk, the same size does not.
TEST_F(CGameEffectColorsTest, AnimationChangeOfKindTwoAndOfTheSameSize)
{
    const BYTE nNewSize = [] {
        const BYTE aColors[7] = {};
        CAnimationBase* p = CAnimationBase::Create(ANIMATION, aColors, 0);
        const BYTE n = p != nullptr ? p->GetSize() : 0;
        delete p;
        return n;
    }();
    const struct {
        const char* szCase;
        LONG nParam2;
        DWORD nTiming;
        BYTE nOldSize;
        BOOL bOthersLeft;
        BOOL bDone;
        BOOL bStop;
    } rows[] = {
        { "kind 2, timed, same size", 2, CGameEffect::TIMING_DURATION, nNewSize, FALSE, FALSE, FALSE },
        { "kind 2, permanent, another size", 2, CGameEffect::TIMING_PERMANENT, static_cast<BYTE>(nNewSize + 1),
            FALSE, TRUE, TRUE },
        { "kind 0 keeps the others", 0, CGameEffect::TIMING_DURATION, static_cast<BYTE>(nNewSize + 1), TRUE, FALSE,
            TRUE },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_timedEffects.AddTail(Make(53, 0x6100, 0, CGameEffect::TIMING_DURATION, 30).release());
        auto* pOld = new CreatureTestBed::StepAnimation();
        pOld->m_animationID = 0x7F00;
        pOld->m_nTestSize = row.nOldSize;
        c.m_animation.SetAnimation(pOld);
        c.m_nSequence = CGameSprite::SEQ_WALK;
        const DWORD nBaseBefore = c.m_baseStats.m_animationType;
        ClearMessages();
        // Applied by hand, outside the lists (a list keeps the effect it is running).
        auto p = Make(53, ANIMATION, row.nParam2, row.nTiming, 30);
        p->ApplyEffect(&c);
        ASSERT_NE(c.GetAnimation(), nullptr);
        EXPECT_EQ(c.GetAnimation()->m_animationID, ANIMATION);
        EXPECT_EQ(p->m_param3, nNewSize);
        EXPECT_EQ(p->m_done, row.bDone);
        EXPECT_TRUE(c.m_bAppearanceDirty);
        EXPECT_EQ(c.m_baseStats.m_animationType, row.bDone ? DWORD(ANIMATION) : nBaseBefore);
        EXPECT_EQ(Effects(c, 53).size(), row.bOthersLeft ? 1u : 0u);
        EXPECT_EQ(Sent<CMessageStopMoving>().size(), row.bStop ? 1u : 0u);
        ASSERT_EQ(Sent<CMessageChangeAnimation>().size(), 1u);
        EXPECT_EQ(Sent<CMessageChangeAnimation>()[0]->m_nAnimationId, ANIMATION);

        // Again on the same animation: nothing but the appearance flag.
        ClearMessages();
        c.m_bAppearanceDirty = FALSE;
        CAnimationBase* pNow = c.GetAnimation();
        p->ApplyEffect(&c);
        EXPECT_EQ(c.GetAnimation(), pNow);
        EXPECT_TRUE(c.m_bAppearanceDirty);
        EXPECT_TRUE(Sent<CMessageChangeAnimation>().empty());
    }

    // The removal asks the next update to put the base animation back.
    CGameSprite& c = Add(CPoint(300, 200));
    auto p = Make(53, ANIMATION, 0, CGameEffect::TIMING_DURATION, 30);
    c.m_bAnimationChanged = FALSE;
    p->OnRemove(&c);
    EXPECT_TRUE(c.m_bAnimationChanged);
}

} // namespace
