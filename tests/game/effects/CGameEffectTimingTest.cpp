// CGameEffect: timing on the game clock: conversion of the authored modes, delays, ends, the due
// query, and a delayed effect that is saved while it waits.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

// An effect that counts its applications and the moments it takes hold (the hostile triggers end
// with OnAddSpecific) and shows its text.
class TimingTestEffect : public CGameEffect {
public:
    TimingTestEffect(const ITEM_EFFECT* pItem)
        : CGameEffect(pItem, CPoint(-1, -1), -1, -1, -1, FALSE, -1)
    {
    }
    BOOL ApplyEffect(CGameSprite* /*pSprite*/) override
    {
        m_nApplied++;
        return TRUE;
    }
    void OnAddSpecific(CGameSprite* /*pSprite*/) override { m_nTookHold++; }
    void DisplayFeedback(CGameSprite* /*pSprite*/) override { m_nTexts++; }
    CGameEffect* Copy() override { return CopyAs<TimingTestEffect>(); }
    // The class constructor form CopyAs asks for.
    TimingTestEffect(const ITEM_EFFECT* pItem, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
        : CGameEffect(pItem, source, sourceId, targetX, targetY, FALSE, -1)
    {
    }
    INT m_nApplied = 0;
    INT m_nTookHold = 0;
    INT m_nTexts = 0;
};

std::unique_ptr<TimingTestEffect> Effect(WORD nTiming, DWORD nDuration)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, 23);
    item.timing = nTiming;
    item.duration = nDuration;
    return std::make_unique<TimingTestEffect>(&item);
}

class CGameEffectTimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
    }
    void SetClock(DWORD nTick) { m_bed.Game().m_worldTime.m_gameTime = nTick; }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

// Timed modes: the first pass converts and applies, the end tick ends them on a later pass.
TEST_F(CGameEffectTimingTest, TimedModesEndOnTheClock)
{
    struct Row {
        const char* szCase;
        WORD nTiming;
        DWORD nDuration;
        DWORD nStart;
        DWORD nEnd; // the end tick after the first pass
    };
    const Row rows[] = {
        { "0 s at 0", 0, 0, 0, 0 },
        { "0 s at 10,000", 0, 0, 10000, 10000 },
        { "the longest", 0, 0x7FFFFFFF, 0, 0x8888888u * 15 },
        { "the longest, later", 0, 0x7FFFFFFF, 10000, 0x8888888u * 15 + 10000 },
        { "-1 s at 0", 0, 0xFFFFFFFF, 0, 0 },
        { "-1 s at 10,000", 0, 0xFFFFFFFF, 10000, 10000 },
        { "10 s", 0, 10, 100, 250 },
        { "ticks", 10, 40, 100, 140 },
        { "ticks near the clock's end", 10, 0xFFFFFFF0, 100, 0xFFFFFFFF },
        { "already running", 0x1000, 500, 100, 500 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        auto pEffect = Effect(row.nTiming, row.nDuration);
        SetClock(row.nStart);
        EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
        EXPECT_EQ(pEffect->m_timing, CGameEffect::TIMING_ABSOLUTE);
        EXPECT_EQ(pEffect->m_duration, row.nEnd);
        EXPECT_EQ(pEffect->m_nApplied, row.nEnd > row.nStart || row.nTiming != 0x1000 ? 1 : 0);
        EXPECT_FALSE(pEffect->m_done);
        if (row.nEnd > row.nStart && row.nEnd != 0xFFFFFFFF) {
            SetClock(row.nEnd - 1);
            EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
            EXPECT_FALSE(pEffect->m_done);
        }
        SetClock(row.nEnd);
        const INT nApplied = pEffect->m_nApplied;
        EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
        EXPECT_TRUE(pEffect->m_done);
        EXPECT_EQ(pEffect->m_nApplied, nApplied) << "the pass that ends it does not apply";
    }
}

// Delayed modes: quiet through the delay, then they take hold and run as their undelayed mode.
TEST_F(CGameEffectTimingTest, DelayedModesWaitThenTakeHold)
{
    struct Row {
        const char* szCase;
        WORD nTiming;
        DWORD nWaiting; // the mode while it waits
        DWORD nAfter; // the mode after the delay
        BOOL bEnds;
    };
    const Row rows[] = {
        { "delayed timed", 3, 6, 0x1000, TRUE },
        { "delayed permanent", 4, 7, 1, FALSE },
        { "delayed while equipped", 5, 8, 2, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        auto pEffect = Effect(row.nTiming, 2);
        SetClock(1000);
        EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
        EXPECT_EQ(pEffect->m_timing, row.nWaiting);
        EXPECT_EQ(pEffect->m_duration, 1030u);
        EXPECT_EQ(pEffect->IsTimingDue(), FALSE);
        for (DWORD t = 1001; t < 1030; t++) {
            SetClock(t);
            EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
        }
        EXPECT_EQ(pEffect->m_nApplied, 0);
        EXPECT_EQ(pEffect->m_nTookHold, 0);
        SetClock(1030);
        EXPECT_TRUE(pEffect->IsTimingDue());
        EXPECT_TRUE(pEffect->ProcessTiming(m_pSprite));
        EXPECT_EQ(pEffect->m_timing, row.nAfter);
        EXPECT_EQ(pEffect->m_nApplied, 1);
        EXPECT_EQ(pEffect->m_nTookHold, 1) << "the hostile triggers come when the delay ends";
        EXPECT_EQ(pEffect->m_nTexts, 1);
        for (DWORD t = 1031; t < 1060; t++) {
            SetClock(t);
            pEffect->ProcessTiming(m_pSprite);
        }
        EXPECT_EQ(pEffect->m_nApplied, 30);
        EXPECT_FALSE(pEffect->m_done);
        SetClock(1060);
        pEffect->ProcessTiming(m_pSprite);
        EXPECT_EQ(pEffect->m_done, row.bEnds);
        SetClock(1000000);
        pEffect->ProcessTiming(m_pSprite);
        EXPECT_EQ(pEffect->m_done, row.bEnds) << "permanent and equipped effects never end by timing";
        EXPECT_EQ(pEffect->m_nTookHold, 1);
    }
}

// IsTimingDue converts without applying; a creature without a type changes nothing.
TEST_F(CGameEffectTimingTest, DueQueryAndInvalidTarget)
{
    SetClock(500);
    auto pEffect = Effect(0, 4);
    EXPECT_FALSE(pEffect->IsTimingDue());
    EXPECT_EQ(pEffect->m_timing, CGameEffect::TIMING_ABSOLUTE);
    EXPECT_EQ(pEffect->m_duration, 560u);
    SetClock(559);
    EXPECT_FALSE(pEffect->IsTimingDue());
    SetClock(560);
    EXPECT_TRUE(pEffect->IsTimingDue());
    EXPECT_EQ(pEffect->m_nApplied, 0);

    auto pDelayed = Effect(3, 4);
    EXPECT_FALSE(pDelayed->IsTimingDue());
    EXPECT_EQ(pDelayed->m_timing, 3u) << "delayed modes stay unconverted";
    auto pTicks = Effect(10, 4);
    EXPECT_FALSE(pTicks->IsTimingDue());
    EXPECT_EQ(pTicks->m_duration, 564u);

    const CAIObjectType saved = m_pSprite->GetAIType();
    m_pSprite->GetAIType() = CAIObjectType::INVALID;
    auto pUntouched = Effect(0, 4);
    EXPECT_FALSE(pUntouched->ProcessTiming(m_pSprite));
    EXPECT_EQ(pUntouched->m_timing, 0u);
    EXPECT_EQ(pUntouched->m_duration, 4u);
    EXPECT_EQ(pUntouched->m_nApplied, 0);
    m_pSprite->GetAIType() = saved;
}

// A list's due query tests its effects in order at the clock's tick and stops at the first due one:
// fresh timed effects before it are converted (none applied), those after it stay as they were.
TEST_F(CGameEffectTimingTest, AListIsDueAtItsFirstDueEffect)
{
    struct Row {
        DWORD nClock;
        BOOL bDue;
        DWORD nLastTiming; // the fresh mode-10 effect at the end: converted only when none was due
    };
    const Row rows[] = {
        { 100, FALSE, CGameEffect::TIMING_ABSOLUTE },
        { 119, FALSE, CGameEffect::TIMING_ABSOLUTE },
        { 120, TRUE, CGameEffect::TIMING_DURATION_TICKS },
    };
    for (const Row& row : rows) {
        SetClock(row.nClock);
        CGameEffectList list;
        auto pRunning = Effect(CGameEffect::TIMING_ABSOLUTE, 500);
        auto pFresh = Effect(0, 2);
        auto pWaiting = Effect(CGameEffect::TIMING_WAIT_PERMANENT, 120);
        auto pLast = Effect(10, 7);
        TimingTestEffect* apEffects[] = { pRunning.get(), pFresh.get(), pWaiting.get(), pLast.get() };
        for (TimingTestEffect* pEffect : apEffects) {
            list.AddTail(pEffect);
        }
        EXPECT_EQ(list.HasDueEffect(), row.bDue) << row.nClock;
        EXPECT_EQ(pFresh->m_timing, CGameEffect::TIMING_ABSOLUTE) << row.nClock;
        EXPECT_EQ(pFresh->m_duration, row.nClock + 30) << row.nClock;
        EXPECT_EQ(pLast->m_timing, row.nLastTiming) << row.nClock;
        EXPECT_EQ(pLast->m_duration, row.bDue ? 7u : row.nClock + 7) << row.nClock;
        for (TimingTestEffect* pEffect : apEffects) {
            EXPECT_EQ(pEffect->m_nApplied, 0);
        }
        list.RemoveAll(); // the effects are owned here
    }
}

// A delayed timed effect saved during its delay (at tick 10 of 30) and loaded runs its whole time
// after the delay.
TEST_F(CGameEffectTimingTest, ADelayedEffectSavedWhileWaitingKeepsItsDuration)
{
    // Retreat (110) lasts its time and does nothing, so only the timing acts on it.
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, 110);
    item.timing = 3;
    item.duration = 2;
    CGameEffectList list;
    list.AddTail(CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    SetClock(0);
    list.Process(m_pSprite);
    SetClock(10);
    list.Process(m_pSprite);
    BYTE* pData = nullptr;
    const LONG nSize = list.Marshal(&pData, FALSE, FALSE);
    ASSERT_EQ(nSize, 264);
    CGameEffectList loaded;
    loaded.Unmarshal(pData, static_cast<DWORD>(nSize), nullptr, TRUE);
    delete[] pData;
    ASSERT_EQ(loaded.GetCount(), 1);
    CGameEffect* pEffect = static_cast<CGameEffect*>(loaded.GetHead());
    EXPECT_EQ(pEffect->m_timing, CGameEffect::TIMING_WAIT_DURATION);
    EXPECT_EQ(pEffect->m_durationAfterDelay, 2);
    EXPECT_EQ(pEffect->m_reserved1, 0u);
    SetClock(30);
    loaded.Process(m_pSprite);
    EXPECT_EQ(pEffect->m_timing, CGameEffect::TIMING_ABSOLUTE);
    EXPECT_EQ(pEffect->m_duration, 60u);
    SetClock(59);
    loaded.Process(m_pSprite);
    EXPECT_EQ(loaded.GetCount(), 1);
    SetClock(60);
    loaded.Process(m_pSprite);
    EXPECT_EQ(loaded.GetCount(), 0);
}
