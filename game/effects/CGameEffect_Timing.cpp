// CGameEffect: timing. An effect's authored timing (seconds, relative, maybe delayed) becomes the
// running one (an absolute game tick of the world clock, 15 ticks a second) on its first pass;
// delayed effects wait for their tick, timed ones end at theirs. All tick comparisons are unsigned
// 32-bit, so they hold across the clock's whole range.
#include "CGameEffect.h"

#include <cstdint>

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectTiming.h"

namespace {

// Mode 10: ticks from now, held within the clock's range.
DWORD TicksToTick(DWORD nTicks, DWORD nNow)
{
    const uint64_t nSum = static_cast<uint64_t>(nTicks) + nNow;
    return nSum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(nSum);
}

BOOL TimingTargetInvalid(CGameSprite* pSprite)
{
    // The instance first: it tells most creatures apart without comparing the type bytes.
    const CAIObjectType& type = pSprite->GetAIType();
    return type.GetInstance() == CAIObjectType::INVALID.GetInstance() && type.EqualBytes(CAIObjectType::INVALID);
}

} // namespace

DWORD EffectTiming::Now()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;
}

void EffectTiming::Start(CGameEffect& effect, DWORD nNow)
{
    if (effect.m_timing == CGameEffect::TIMING_DURATION) {
        effect.m_timing = CGameEffect::TIMING_ABSOLUTE;
        effect.m_duration = CGameEffect::SecondsToTick(static_cast<LONG>(effect.m_duration), nNow);
    } else if (effect.m_timing == CGameEffect::TIMING_DURATION_TICKS) {
        effect.m_timing = CGameEffect::TIMING_ABSOLUTE;
        effect.m_duration = TicksToTick(effect.m_duration, nNow);
    }
}

DWORD CGameEffect::SecondsToTick(LONG nSeconds, DWORD nNow)
{
    // The limit keeps 15 times the value within a signed 32-bit number; negative seconds count
    // as none, so that the end tick is now and never wraps below the clock.
    if (nSeconds >= MAX_SECONDS) {
        nSeconds = MAX_SECONDS;
    }
    if (nSeconds < 0) {
        nSeconds = 0;
    }
    return nNow + static_cast<DWORD>(nSeconds) * 15;
}

BOOL CGameEffect::ProcessTiming(CGameSprite* pSprite)
{
    if (pSprite == nullptr || TimingTargetInvalid(pSprite)) {
        return FALSE;
    }
    const DWORD nNow = EffectTiming::Now();
    switch (m_timing) {
    case TIMING_ABSOLUTE:
        if (nNow >= m_duration) {
            m_done = TRUE;
            return TRUE;
        }
        break;
    case TIMING_DURATION:
    case TIMING_DURATION_TICKS:
        EffectTiming::Start(*this, nNow);
        break;
    case TIMING_DELAY_DURATION:
    case TIMING_DELAY_PERMANENT:
    case TIMING_DELAY_EQUIPPED:
        m_timing += TIMING_WAIT_DURATION - TIMING_DELAY_DURATION;
        m_duration = SecondsToTick(static_cast<LONG>(m_duration), nNow);
        return TRUE;
    case TIMING_WAIT_DURATION:
    case TIMING_WAIT_PERMANENT:
    case TIMING_WAIT_EQUIPPED:
        if (nNow < m_duration) {
            return TRUE;
        }
        if (m_timing == TIMING_WAIT_DURATION) {
            m_timing = TIMING_ABSOLUTE;
            if (m_durationAfterDelay >= MAX_SECONDS) {
                m_durationAfterDelay = MAX_SECONDS;
            }
            m_duration = SecondsToTick(m_durationAfterDelay, nNow);
        } else if (m_timing == TIMING_WAIT_PERMANENT) {
            m_timing = TIMING_PERMANENT;
        } else {
            m_timing = TIMING_EQUIPPED;
        }
        // The delay is over: the effect now takes hold as an undelayed one did at intake.
        SetHostileTriggers(pSprite);
        DisplayFeedback(pSprite);
        break;
    default:
        break;
    }
    return ApplyEffect(pSprite);
}

BOOL CGameEffect::IsTimingDue()
{
    return EffectTiming::IsDue(*this, EffectTiming::Now());
}
