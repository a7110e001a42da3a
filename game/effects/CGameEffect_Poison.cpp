// Poison, disease and regeneration with their cures.
//
// The three lasting opcodes share their kinds (the low 16 bits of m_param2): 0 one point a second
// while m_param1 points last, 1 one point a second for a share of the current hit points, 2
// m_param1 points every second, 3 one point every m_param1 seconds, 4 (not disease) m_param3
// points every m_param1 seconds. At every pass each running effect builds one periodic object of
// its kind afresh, with the time that is left, in the live statistics' periodic list, which the
// pass has emptied; the object ticks between passes and hands the creature one-point damage or
// healing effects. When the effect is added its end is brought forward for the point-counted
// kinds, so that it lasts no longer than its points.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_Poison.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CPersistentEffect.h"
#include "EffectOpcodeSupport.h"
#include "EffectStates.h"
#include "EffectTiming.h"

namespace {

constexpr DWORD STATE_POISONED = 0x4000;
constexpr DWORD STATE_SLOWED = 0x10000;
constexpr WORD EFFECT_POISON = 25;
constexpr WORD EFFECT_DISEASE = 78;
// The poison icon, shown by the portrait-icon effects that come with a poison.
constexpr SHORT ICON_POISONED = 6;

// The kinds of m_param2.
constexpr LONG KIND_POINTS = 0;
constexpr LONG KIND_SHARE = 1;
constexpr LONG KIND_PER_SECOND = 2;
constexpr LONG KIND_INTERVAL = 3;
constexpr LONG KIND_INTERVAL_POINTS = 4;
// Disease only: the ability drains (strength, dexterity, constitution, intelligence, wisdom,
// charisma) and the slowness.
constexpr LONG KIND_DRAIN_FIRST = 4;
constexpr LONG KIND_DRAIN_LAST = 9;
constexpr LONG KIND_SLOW = 10;

// The most points a mode-0 effect counts for its end time.
constexpr int64_t MAX_POINTS = 0x8888888;
constexpr int64_t TICKS_PER_SECOND = 15;

LONG Kind(const CGameEffect& effect)
{
    return effect.m_param2 & 0xFFFF;
}

// A value held within a 16-bit field of the periodic object.
SHORT Held16(int64_t nValue)
{
    return static_cast<SHORT>(std::clamp<int64_t>(nValue, SHRT_MIN, SHRT_MAX));
}

// The current hit points' share of m_param1 percent (64-bit product, truncated toward zero).
int64_t HitPointShare(const CGameEffect& effect, const CGameSprite& sprite)
{
    return static_cast<int64_t>(sprite.m_baseStats.m_hitPoints) * effect.m_param1 / 100;
}

// The end time of a fresh effect: a point-counted kind lasts at most one second per point; the
// per-second and interval kinds of a lasting timing never end by their time. The intake adds the
// effect before its first timing step: a duration still in seconds is turned into its end tick
// here, as that step would.
void CapEndTime(CGameEffect& effect, const CGameSprite& sprite)
{
    const DWORD nNow = EffectTiming::Now();
    EffectTiming::Start(effect, nNow);
    int64_t nLeft = static_cast<LONG>(effect.m_duration - nNow);
    switch (Kind(effect)) {
    case KIND_POINTS:
        nLeft = std::min(nLeft, std::min<int64_t>(effect.m_param1, MAX_POINTS) * TICKS_PER_SECOND);
        break;
    case KIND_SHARE:
        nLeft = std::min(nLeft, HitPointShare(effect, sprite) * TICKS_PER_SECOND);
        break;
    case KIND_PER_SECOND:
    case KIND_INTERVAL:
        switch (effect.m_timing) {
        case CGameEffect::TIMING_PERMANENT:
        case CGameEffect::TIMING_EQUIPPED:
        case CGameEffect::TIMING_WAIT_PERMANENT:
        case CGameEffect::TIMING_WAIT_EQUIPPED:
        case CGameEffect::TIMING_PERMANENT_SAVED:
            nLeft = INT32_MAX;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    nLeft = std::clamp<int64_t>(nLeft, INT32_MIN, INT32_MAX);
    effect.m_duration = nNow + static_cast<DWORD>(static_cast<LONG>(nLeft));
}

// Builds the periodic object of the effect's kind (0 to 4) with the time left and the effect's
// source, and appends it to the live statistics' periodic list.
void AddPeriodic(const CGameEffect& effect, CGameSprite& sprite, CPersistentEffectTimed* pObject)
{
    const LONG nParam1 = effect.m_param1;
    switch (Kind(effect)) {
    case KIND_POINTS:
        pObject->m_mode = CPersistentEffectTimed::MODE_AMOUNT;
        pObject->m_amount = Held16(nParam1);
        break;
    case KIND_SHARE:
        pObject->m_mode = CPersistentEffectTimed::MODE_AMOUNT;
        pObject->m_amount = Held16(HitPointShare(effect, sprite));
        break;
    case KIND_PER_SECOND:
        pObject->m_mode = CPersistentEffectTimed::MODE_PER_SECOND;
        pObject->m_amount = 1;
        pObject->m_perStep = Held16(nParam1);
        break;
    case KIND_INTERVAL:
        pObject->m_mode = CPersistentEffectTimed::MODE_INTERVAL;
        pObject->m_amount = 1;
        pObject->m_interval = Held16(nParam1);
        break;
    default: // KIND_INTERVAL_POINTS
        pObject->m_mode = CPersistentEffectTimed::MODE_INTERVAL;
        pObject->m_amount = 1;
        pObject->m_perStep = Held16(effect.m_param3);
        pObject->m_interval = Held16(nParam1);
        break;
    }
    pObject->m_sourceId = effect.m_sourceId;
    pObject->m_ticksLeft = static_cast<LONG>(effect.m_duration - EffectTiming::Now());
    sprite.m_derivedStats.m_persistentEffects.AddTail(pObject);
}

// Poison and regeneration: kinds 0 to 4 build their object; any other kind is logged once and
// ends the effect.
template <class TObject> BOOL ApplyLasting(CGameEffect& effect, CGameSprite& sprite)
{
    const LONG nKind = Kind(effect);
    if (nKind < KIND_POINTS || nKind > KIND_INTERVAL_POINTS) {
        EffectOpcodeSupport::LogUnhandled(effect, "kind", nKind);
        effect.m_done = TRUE;
        return TRUE;
    }
    AddPeriodic(effect, sprite, new TObject());
    return TRUE;
}

// The cures: every periodic object of the kind, in the creature's own list and in the live
// statistics' list, is cancelled.
void CancelPeriodic(CGameSprite& sprite, SHORT nType)
{
    sprite.m_persistentVisualEffects.RemoveByType(nType);
    sprite.m_derivedStats.m_persistentEffects.RemoveByType(nType);
}

// The ability a disease drains, by kind 4 to 9.
SHORT& DrainedAbility(CDerivedStats& stats, LONG nKind)
{
    SHORT* const abilities[]
        = { &stats.m_nSTR, &stats.m_nDEX, &stats.m_nCON, &stats.m_nINT, &stats.m_nWIS, &stats.m_nCHR };
    return *abilities[nKind - KIND_DRAIN_FIRST];
}

} // namespace

// ---- CGameEffectCurePoison (11) ----

CGameEffectCurePoison::CGameEffectCurePoison(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCurePoison::Copy()
{
    return CopyAs<CGameEffectCurePoison>();
}

// The poisons go, their periodic objects stop (a stroke already handed out still applies), the
// poison icon's effects go and the icon leaves the portrait; the poisoned bit leaves both words.
BOOL CGameEffectCurePoison::ApplyEffect(CGameSprite* pSprite)
{
    CancelPeriodic(*pSprite, CPersistentEffect::TYPE_POISON);
    EffectStates::RemoveIconEffects(*pSprite, ICON_POISONED);
    EffectStates::RemovePortraitIcon(*pSprite, ICON_POISONED);
    EffectStates::Cure(*this, *pSprite, STATE_POISONED, EFFECT_POISON);
    return TRUE;
}

// ---- CGameEffectPoison (25) ----

CGameEffectPoison::CGameEffectPoison(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPoison::Copy()
{
    return CopyAs<CGameEffectPoison>();
}

// Poisoned at every pass, with a poison object of the effect's kind.
BOOL CGameEffectPoison::ApplyEffect(CGameSprite* pSprite)
{
    if (Kind(*this) >= KIND_POINTS && Kind(*this) <= KIND_INTERVAL_POINTS) {
        pSprite->m_derivedStats.m_generalState |= STATE_POISONED;
    }
    return ApplyLasting<CPersistentEffectPoison>(*this, *pSprite);
}

void CGameEffectPoison::OnAddSpecific(CGameSprite* pSprite)
{
    CapEndTime(*this, *pSprite);
}

// ---- CGameEffectDisease (78) ----

CGameEffectDisease::CGameEffectDisease(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDisease::Copy()
{
    return CopyAs<CGameEffectDisease>();
}

// Kinds 0 to 3 build a disease object; 4 to 9 drain an ability by the low 16 bits of m_param1 in
// the bonus record while the effect lasts; 10 slows. Any other kind is logged once and ends.
BOOL CGameEffectDisease::ApplyEffect(CGameSprite* pSprite)
{
    const LONG nKind = Kind(*this);
    if (nKind >= KIND_POINTS && nKind <= KIND_INTERVAL) {
        AddPeriodic(*this, *pSprite, new CPersistentEffectDisease());
    } else if (nKind >= KIND_DRAIN_FIRST && nKind <= KIND_DRAIN_LAST) {
        SHORT& nAbility = DrainedAbility(pSprite->m_bonusStats, nKind);
        nAbility = Held16(static_cast<int64_t>(nAbility) - static_cast<SHORT>(m_param1 & 0xFFFF));
    } else if (nKind == KIND_SLOW) {
        pSprite->m_derivedStats.m_generalState |= STATE_SLOWED;
    } else {
        EffectOpcodeSupport::LogUnhandled(*this, "kind", nKind);
        m_done = TRUE;
    }
    return TRUE;
}

void CGameEffectDisease::OnAddSpecific(CGameSprite* pSprite)
{
    CapEndTime(*this, *pSprite);
}

// ---- CGameEffectCureDisease (79) ----

CGameEffectCureDisease::CGameEffectCureDisease(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCureDisease::Copy()
{
    return CopyAs<CGameEffectCureDisease>();
}

// The diseases go and their periodic objects stop; no state bit changes.
BOOL CGameEffectCureDisease::ApplyEffect(CGameSprite* pSprite)
{
    CancelPeriodic(*pSprite, CPersistentEffect::TYPE_DISEASE);
    EffectStates::Cure(*this, *pSprite, 0, EFFECT_DISEASE);
    return TRUE;
}

// ---- CGameEffectRegeneration (98) ----

CGameEffectRegeneration::CGameEffectRegeneration(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRegeneration::Copy()
{
    return CopyAs<CGameEffectRegeneration>();
}

// A regeneration object of the effect's kind at every pass; no state bit.
BOOL CGameEffectRegeneration::ApplyEffect(CGameSprite* pSprite)
{
    return ApplyLasting<CPersistentEffectRegeneration>(*this, *pSprite);
}

void CGameEffectRegeneration::OnAddSpecific(CGameSprite* pSprite)
{
    CapEndTime(*this, *pSprite);
}
