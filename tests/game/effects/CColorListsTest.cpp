// CColorRanges and CColorEffects: the edge cases of the lists (empty buffers, empty lists still
// painting, separate copies), a round trip of both lists between two creatures (copied into the
// colour message, packed, unpacked and applied), and the refusals of buffers from outside (sizes
// that are not whole entries, more entries than a list holds, range selectors above 63, a
// creature without an animation).
#include <vector>

#include <gtest/gtest.h>

#include "CColorEffect.h"
#include "CColorEffects.h"
#include "CColorRange.h"
#include "CColorRanges.h"
#include "CGameSprite.h"
#include "CMessageColorEffects.h"
#include "ColorCallAnimation.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

using SCall = ColorCallAnimation::SCall;

std::vector<CColorRange> RangesOf(const CColorRanges& list)
{
    std::vector<CColorRange> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(*static_cast<const CColorRange*>(list.GetNext(pos)));
    }
    return a;
}

std::vector<CColorEffect> EffectsOf(const CColorEffects& list)
{
    std::vector<CColorEffect> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(*static_cast<const CColorEffect*>(list.GetNext(pos)));
    }
    return a;
}

class CColorListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        for (int n = 0; n < 2; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(0x7F01);
            for (BYTE c = 0; c < 7; c++) {
                cre.aColors[c] = static_cast<BYTE>(10 * (n + 1) + c);
            }
            m_apSprite[n] = m_bed.AddCreature(cre, CPoint(100 + 100 * n, 200));
            ASSERT_NE(m_apSprite[n], nullptr);
            m_apAnimation[n] = new ColorCallAnimation();
            m_apSprite[n]->SetAnimation(m_apAnimation[n]);
        }
    }

    // The calls Apply of the two lists makes on creature n: its seven base colours, the ranges,
    // the clearing of the effects, the effects.
    std::vector<SCall> Expected(
        int n, const std::vector<CColorRange>& aRanges, const std::vector<CColorEffect>& aEffects)
    {
        std::vector<SCall> a;
        for (BYTE r = 0; r < 7; r++) {
            a.push_back(SCall { SCall::RANGE, 0, r, m_apSprite[n]->GetColorRangeValues()[r], 0 });
        }
        for (const CColorRange& e : aRanges) {
            a.push_back(SCall { SCall::RANGE, 0, e.m_range, e.m_color, 0 });
        }
        a.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 });
        for (const CColorEffect& e : aEffects) {
            a.push_back(SCall { SCall::EFFECT, e.m_effectType, e.m_range, e.m_tint, e.m_periodLength });
        }
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_apSprite[2] = {};
    ColorCallAnimation* m_apAnimation[2] = {};
};

} // namespace

TEST_F(CColorListsTest, EmptyListsPackToNothingAndStillPaint)
{
    CColorRanges ranges;
    CColorEffects effects;
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(ranges.Marshal(&pData), 0);
    EXPECT_EQ(pData, nullptr);
    pData = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(effects.Marshal(&pData), 0);
    EXPECT_EQ(pData, nullptr);
    const BYTE aBytes[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    ranges.Unmarshal(aBytes, 0);
    effects.Unmarshal(aBytes, 0);
    ranges.Unmarshal(nullptr, 0);
    EXPECT_TRUE(ranges.IsEmpty());
    EXPECT_TRUE(effects.IsEmpty());

    // Empty lists still reset the seven ranges to the base colours and clear every effect.
    ranges.Apply(m_apSprite[0]);
    effects.Apply(m_apSprite[0]);
    EXPECT_EQ(m_apAnimation[0]->m_aCalls, Expected(0, {}, {}));
}

TEST_F(CColorListsTest, SetMakesEqualButSeparateEntries)
{
    CColorRanges ranges;
    ranges.AddRange(0x12, 40);
    ranges.AddRange(0x03, 7);
    CColorEffects effects;
    effects.AddEffect(1, 0x21, RGB(10, 20, 30), 5);
    CColorRanges rangesCopy;
    rangesCopy.AddRange(0x01, 1); // replaced by Set
    rangesCopy.Set(ranges);
    CColorEffects effectsCopy;
    effectsCopy = effects;
    ASSERT_EQ(rangesCopy.GetCount(), 2);
    ASSERT_EQ(effectsCopy.GetCount(), 1);
    EXPECT_NE(rangesCopy.GetHead(), ranges.GetHead());
    EXPECT_NE(effectsCopy.GetHead(), effects.GetHead());
    EXPECT_EQ(RangesOf(rangesCopy), RangesOf(ranges));
    EXPECT_EQ(EffectsOf(effectsCopy), EffectsOf(effects));
    // Clearing one leaves the other whole (the address checker sees any shared entry).
    ranges.ClearAll();
    effects.ClearAll();
    EXPECT_EQ(rangesCopy.GetCount(), 2);
    EXPECT_EQ(static_cast<CColorRange*>(rangesCopy.GetTail())->m_color, 7);
    EXPECT_EQ(static_cast<CColorEffect*>(effectsCopy.GetHead())->m_tint, RGB(10, 20, 30));
    rangesCopy.Set(rangesCopy);
    EXPECT_EQ(rangesCopy.GetCount(), 2);
}

// Creature 0's lists travel in the colour message to creature 1: copied when the message is made,
// packed and unpacked when it runs, applied to creature 1 with its own base colours. A later
// entry for the same range comes after the earlier one, so that it wins.
TEST_F(CColorListsTest, BothListsTravelBetweenTwoCreatures)
{
    CDerivedStats& stats = m_apSprite[0]->m_derivedStats;
    stats.m_colorRanges.AddRange(0x02, 90);
    stats.m_colorRanges.AddRange(0x12, 91);
    stats.m_colorRanges.AddRange(0x02, 92);
    stats.m_colorEffects.AddEffect(1, 0x04, 0xA1B2C3D4u, 1);
    stats.m_colorEffects.AddEffect(1, 0x35, RGB(255, 0, 128), 30);
    static_cast<CColorEffect*>(stats.m_colorEffects.GetTail())->m_reserved = 0x7E;

    // The packed form: entries in list order, the tint little-endian and unaligned.
    BYTE* pRanges = nullptr;
    BYTE* pEffects = nullptr;
    ASSERT_EQ(stats.m_colorRanges.Marshal(&pRanges), 6);
    ASSERT_EQ(stats.m_colorEffects.Marshal(&pEffects), 16);
    EXPECT_EQ(std::vector<BYTE>(pRanges, pRanges + 6), (std::vector<BYTE> { 0x02, 90, 0x12, 91, 0x02, 92 }));
    EXPECT_EQ(std::vector<BYTE>(pEffects, pEffects + 8),
        (std::vector<BYTE> { 1, 0x04, 0xD4, 0xC3, 0xB2, 0xA1, 1, 0 }));
    EXPECT_EQ(pEffects[15], 0x7E);
    // Unmarshal appends to what a list holds.
    CColorRanges back;
    back.AddRange(0x05, 5);
    back.Unmarshal(pRanges, 6);
    EXPECT_EQ(back.GetCount(), 4);
    delete[] pRanges;
    delete[] pEffects;

    const std::vector<CColorRange> aRanges = RangesOf(stats.m_colorRanges);
    const std::vector<CColorEffect> aEffects = EffectsOf(stats.m_colorEffects);
    CMessageColorEffects* pMessage
        = new CMessageColorEffects(m_apSprite[0], m_apSprite[0]->m_id, m_apSprite[1]->m_id);
    // The message holds copies: the creature's lists may change before it runs.
    stats.m_colorRanges.ClearAll();
    EXPECT_EQ(RangesOf(pMessage->m_colorRanges), aRanges);
    EXPECT_EQ(EffectsOf(pMessage->m_colorEffects), aEffects);
    pMessage->Run();
    delete pMessage;
    EXPECT_EQ(m_apAnimation[1]->m_aCalls, Expected(1, aRanges, aEffects));
    EXPECT_TRUE(m_apAnimation[0]->m_aCalls.empty());
}

// Buffers from outside that do not hold what a list can take: nothing appended, one line each in
// the error log; a selector above 63 drops its entry alone, and Apply skips one that a list holds.
TEST_F(CColorListsTest, RefusesWhatTheAnimationCannotTake)
{
    const std::vector<BYTE> aTooManyRanges(32768 * CColorRange::SIZE, 1);
    const std::vector<BYTE> aTooManyEffects(32768 * CColorEffect::SIZE, 1);
    const std::vector<BYTE> aMostRanges(32767 * CColorRange::SIZE, 1);
    const BYTE aRanges[] = { 0x01, 4, 64, 5, 0x3F, 6 };
    const BYTE aEffects[] = { 1, 64, 1, 2, 3, 4, 1, 0, 1, 0x3F, 1, 2, 3, 4, 1, 0 };
    const struct {
        const char* szCase;
        const BYTE* pRanges;
        DWORD nRanges;
        const BYTE* pEffects;
        DWORD nEffects;
        INT nRangesKept;
        INT nEffectsKept;
        int nLines;
    } aCases[] = {
        { "3 bytes of ranges", aRanges, 3, nullptr, 0, 0, 0, 1 },
        { "9 bytes of effects", nullptr, 0, aEffects, 9, 0, 0, 1 },
        { "32,768 ranges", aTooManyRanges.data(), static_cast<DWORD>(aTooManyRanges.size()), nullptr, 0, 0, 0,
            1 },
        { "32,768 effects", nullptr, 0, aTooManyEffects.data(), static_cast<DWORD>(aTooManyEffects.size()), 0,
            0, 1 },
        { "32,767 ranges", aMostRanges.data(), static_cast<DWORD>(aMostRanges.size()), nullptr, 0, 32767, 0,
            0 },
        { "selector 64 in each list", aRanges, sizeof(aRanges), aEffects, sizeof(aEffects), 2, 1, 2 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ErrLogCapture log;
        CColorRanges ranges;
        CColorEffects effects;
        ranges.Unmarshal(c.pRanges, c.nRanges);
        effects.Unmarshal(c.pEffects, c.nEffects);
        EXPECT_EQ(ranges.GetCount(), c.nRangesKept);
        EXPECT_EQ(effects.GetCount(), c.nEffectsKept);
        EXPECT_EQ(log.NewLines(), c.nLines) << log.NewText();
    }
    CColorRanges ranges;
    ranges.Unmarshal(aRanges, sizeof(aRanges));
    EXPECT_EQ(RangesOf(ranges), (std::vector<CColorRange> { CColorRange(0x01, 4), CColorRange(0x3F, 6) }));

    // Apply skips an entry the effects appended with a selector above 63.
    ranges.AddRange(64, 9);
    CColorEffects effects;
    effects.AddEffect(1, 0x40, 7, 1);
    effects.AddEffect(1, 0x3F, 8, 1);
    ranges.Apply(m_apSprite[0]);
    effects.Apply(m_apSprite[0]);
    EXPECT_EQ(m_apAnimation[0]->m_aCalls,
        Expected(0, { CColorRange(0x01, 4), CColorRange(0x3F, 6) }, { CColorEffect(1, 0x3F, 8, 1) }));

    // A creature without an animation is left alone.
    m_apSprite[1]->SetAnimation(nullptr);
    m_apAnimation[1] = nullptr;
    ranges.Apply(m_apSprite[1]);
    effects.Apply(m_apSprite[1]);
    ranges.Apply(nullptr);
    CMessageColorEffects message(m_apSprite[0], m_apSprite[0]->m_id, m_apSprite[1]->m_id);
    message.Run();
    EXPECT_EQ(m_apSprite[1]->GetAnimation(), nullptr);
}
