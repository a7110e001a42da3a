// The senses, speed and lasting conditions: haste and slow (each cancels the other), infravision,
// non-detection, blindness, feeble mind and deafness with their cures, spell failure,
// translucency, and the end of a slowed walk and of intoxication.
//
// The state bits follow the pattern of the mental states (EffectStates): live at every pass, in the
// base record too on the permanent path; a cure clears both words and removes the effects that set
// the bit.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_Senses.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "EffectStates.h"
#include "EffectOpcodeSupport.h"

namespace {

// State bits.
constexpr DWORD STATE_HASTED = 0x8000;
constexpr DWORD STATE_SLOWED = 0x10000;
constexpr DWORD STATE_INFRAVISION = 0x20000;
constexpr DWORD STATE_BLIND = 0x40000;
constexpr DWORD STATE_FEEBLEMINDED = 0x100000;
constexpr DWORD STATE_NONDETECTION = 0x200000;
// Effect ids these opcodes remove.
constexpr WORD EFFECT_INFRAVISION = 63;
constexpr WORD EFFECT_NONDETECTION = 69;
constexpr WORD EFFECT_BLINDNESS = 74;
constexpr WORD EFFECT_FEEBLEMINDEDNESS = 76;
constexpr WORD EFFECT_DEAFNESS = 80;
constexpr WORD EFFECT_INTOXICATION = 94;
constexpr WORD EFFECT_MOVEMENT_RATE = 126;
constexpr LONG MOVEMENT_RATE_MODE_SET = 1;
// Portrait icons: hasted (and the movement haste), improved haste, slowed.
constexpr SHORT ICON_HASTED = 38;
constexpr SHORT ICON_IMPROVED_HASTE = 110;
constexpr SHORT ICON_SLOWED = 41;
// The kinds of haste.
constexpr LONG HASTE_IMPROVED = 1;
constexpr LONG HASTE_MOVEMENT = 2;
// Blindness: the THAC0 penalty and the base range of the THAC0 byte.
constexpr LONG BLIND_THAC0 = 10;
constexpr LONG THAC0_BASE_MIN = 0;
constexpr LONG THAC0_BASE_MAX = 25;
// The intelligence of a feeble mind; the spell failure of deafness.
constexpr SHORT FEEBLE_INT = 3;
constexpr LONG DEAF_FAILURE = 50;

// Adds to a 16-bit statistic, held within its range (many effects together never wrap it).
// Haste against slow: the opposite state leaves the live word (and the base word of a permanent
// effect), its icon effects leave both lists and its icon the portrait.
void CancelOpposite(const CGameEffect& effect, CGameSprite& sprite, DWORD nState, SHORT nIcon)
{
    sprite.m_derivedStats.m_generalState &= ~nState;
    if (effect.m_timing == CGameEffect::TIMING_PERMANENT) {
        sprite.m_baseStats.m_generalState &= ~nState;
    }
    EffectStates::RemoveIconEffects(sprite, nIcon);
    EffectStates::RemovePortraitIcon(sprite, nIcon);
}

} // namespace

// ---- CGameEffectHaste (16) ----

CGameEffectHaste::CGameEffectHaste(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectHaste::Copy()
{
    return CopyAs<CGameEffectHaste>();
}

// Haste on a slowed creature only ends the slowness (the creature is not hasted by this call);
// otherwise it hastes. The kind of haste is set either way.
BOOL CGameEffectHaste::ApplyEffect(CGameSprite* pSprite)
{
    SHORT nIcon = ICON_HASTED;
    switch (m_param2) {
    case HASTE_IMPROVED:
        pSprite->m_derivedStats.m_nStat155 = 1;
        pSprite->m_derivedStats.m_nStat185 = 0;
        nIcon = ICON_IMPROVED_HASTE;
        break;
    case HASTE_MOVEMENT:
        pSprite->m_derivedStats.m_nStat155 = 0;
        pSprite->m_derivedStats.m_nStat185 = 1;
        break;
    default:
        pSprite->m_derivedStats.m_nStat155 = 0;
        pSprite->m_derivedStats.m_nStat185 = 0;
        break;
    }
    if ((pSprite->m_derivedStats.m_generalState & STATE_SLOWED) != 0) {
        CancelOpposite(*this, *pSprite, STATE_SLOWED, ICON_SLOWED);
        if (m_timing == TIMING_PERMANENT) {
            m_done = TRUE;
        }
        return TRUE;
    }
    EffectStates::SetStatePattern(*this, *pSprite, STATE_HASTED);
    EffectStates::AddPortraitIcon(*pSprite, nIcon);
    return TRUE;
}

// ---- CGameEffectSlow (40) ----

CGameEffectSlow::CGameEffectSlow(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSlow::Copy()
{
    return CopyAs<CGameEffectSlow>();
}

// Slow on a hasted creature only ends the haste (a permanent slow stays in its list then, and
// slows at the next pass); otherwise it slows.
BOOL CGameEffectSlow::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_derivedStats.m_generalState & STATE_HASTED) != 0) {
        CancelOpposite(*this, *pSprite, STATE_HASTED, ICON_HASTED);
        return TRUE;
    }
    EffectStates::SetStatePattern(*this, *pSprite, STATE_SLOWED);
    EffectStates::AddPortraitIcon(*pSprite, ICON_SLOWED);
    return TRUE;
}

// ---- CGameEffectCastingFailure (60) ----

CGameEffectCastingFailure::CGameEffectCastingFailure(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCastingFailure::Copy()
{
    return CopyAs<CGameEffectCastingFailure>();
}

// Modes 0-2 raise the failure of statistic 51, 52 or 194; 3-5 the same and also statistic 196;
// other modes change nothing.
BOOL CGameEffectCastingFailure::ApplyEffect(CGameSprite* pSprite)
{
    if (m_param2 < 0 || m_param2 > 5) {
        return TRUE;
    }
    CDerivedStats& stats = pSprite->m_derivedStats;
    const LONG nAmount = m_param1 & 0xFF;
    switch (m_param2 % 3) {
    case 0:
        EffectOpcodeSupport::AddHeld(stats.m_nStat51, nAmount);
        break;
    case 1:
        EffectOpcodeSupport::AddHeld(stats.m_nStat52, nAmount);
        break;
    default:
        stats.m_nStat194 = static_cast<LONG>(
            std::min<LONGLONG>(static_cast<LONGLONG>(stats.m_nStat194) + nAmount, INT32_MAX));
        break;
    }
    if (m_param2 >= 3) {
        stats.m_nStat196 = 1;
    }
    return TRUE;
}

// ---- CGameEffectInfravision (63) ----

CGameEffectInfravision::CGameEffectInfravision(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectInfravision::Copy()
{
    return CopyAs<CGameEffectInfravision>();
}

BOOL CGameEffectInfravision::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::SetStatePattern(*this, *pSprite, STATE_INFRAVISION);
    return TRUE;
}

// ---- CGameEffectInfravisionOff (64) ----

CGameEffectInfravisionOff::CGameEffectInfravisionOff(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectInfravisionOff::Copy()
{
    return CopyAs<CGameEffectInfravisionOff>();
}

BOOL CGameEffectInfravisionOff::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_INFRAVISION, EFFECT_INFRAVISION);
    return TRUE;
}

// ---- CGameEffectTranslucent (66) ----

CGameEffectTranslucent::CGameEffectTranslucent(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectTranslucent::Copy()
{
    return CopyAs<CGameEffectTranslucent>();
}

BOOL CGameEffectTranslucent::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat60 = static_cast<SHORT>(m_param1 & 0xFF);
    return TRUE;
}

// ---- CGameEffectNonDetection (69) ----

CGameEffectNonDetection::CGameEffectNonDetection(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonDetection::Copy()
{
    return CopyAs<CGameEffectNonDetection>();
}

BOOL CGameEffectNonDetection::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::SetStatePattern(*this, *pSprite, STATE_NONDETECTION);
    return TRUE;
}

// ---- CGameEffectEndNonDetection (70) ----

CGameEffectEndNonDetection::CGameEffectEndNonDetection(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectEndNonDetection::Copy()
{
    return CopyAs<CGameEffectEndNonDetection>();
}

BOOL CGameEffectEndNonDetection::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_NONDETECTION, EFFECT_NONDETECTION);
    return TRUE;
}

// ---- CGameEffectBlindness (74) ----

CGameEffectBlindness::CGameEffectBlindness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectBlindness::Copy()
{
    return CopyAs<CGameEffectBlindness>();
}

// Blindness worsens the THAC0 by 10. A permanent one writes the base byte too, held within the THAC0
// base range: repeated, the signed byte would wrap into the best value.
BOOL CGameEffectBlindness::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::SetStatePattern(*this, *pSprite, STATE_BLIND);
    if (m_timing == TIMING_PERMANENT) {
        pSprite->m_baseStats.m_thac0 = static_cast<CHAR>(
            std::clamp<LONG>(pSprite->m_baseStats.m_thac0 + BLIND_THAC0, THAC0_BASE_MIN, THAC0_BASE_MAX));
    }
    EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nTHAC0, BLIND_THAC0);
    return TRUE;
}

// ---- CGameEffectCureBlindness (75) ----

CGameEffectCureBlindness::CGameEffectCureBlindness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCureBlindness::Copy()
{
    return CopyAs<CGameEffectCureBlindness>();
}

BOOL CGameEffectCureBlindness::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_BLIND, EFFECT_BLINDNESS);
    return TRUE;
}

// ---- CGameEffectFeeblemindedness (76) ----

CGameEffectFeeblemindedness::CGameEffectFeeblemindedness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectFeeblemindedness::Copy()
{
    return CopyAs<CGameEffectFeeblemindedness>();
}

// Every pass, whatever the timing: the feeble mind never writes the base record.
BOOL CGameEffectFeeblemindedness::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_generalState |= STATE_FEEBLEMINDED;
    pSprite->m_derivedStats.m_nINT = FEEBLE_INT;
    return TRUE;
}

// ---- CGameEffectCureFeeblemindedness (77) ----

CGameEffectCureFeeblemindedness::CGameEffectCureFeeblemindedness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCureFeeblemindedness::Copy()
{
    return CopyAs<CGameEffectCureFeeblemindedness>();
}

BOOL CGameEffectCureFeeblemindedness::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_FEEBLEMINDED, EFFECT_FEEBLEMINDEDNESS);
    return TRUE;
}

// ---- CGameEffectDeafness (80) ----

CGameEffectDeafness::CGameEffectDeafness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeafness::Copy()
{
    return CopyAs<CGameEffectDeafness>();
}

// Every pass: 50 more to both spell failures.
BOOL CGameEffectDeafness::ApplyEffect(CGameSprite* pSprite)
{
    EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nStat51, DEAF_FAILURE);
    EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nStat52, DEAF_FAILURE);
    m_done = FALSE;
    return TRUE;
}

// ---- CGameEffectCureDeafness (81) ----

CGameEffectCureDeafness::CGameEffectCureDeafness(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCureDeafness::Copy()
{
    return CopyAs<CGameEffectCureDeafness>();
}

BOOL CGameEffectCureDeafness::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_DEAFNESS);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectDither (114) ----

CGameEffectDither::CGameEffectDither(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDither::Copy()
{
    return CopyAs<CGameEffectDither>();
}

// The effect lasts its time and does nothing.
BOOL CGameEffectDither::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveMovementRate (163) ----

CGameEffectRemoveMovementRate::CGameEffectRemoveMovementRate(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveMovementRate::Copy()
{
    return CopyAs<CGameEffectRemoveMovementRate>();
}

// A slowed walk returns to the default speed, and the movement-rate effects of mode 1 go.
BOOL CGameEffectRemoveMovementRate::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_animation.m_animation != nullptr
        && pSprite->m_animation.GetPersonalSpace() < pSprite->m_animation.GetDefaultPersonalSpace()) {
        pSprite->m_animation.ResetPersonalSpace();
    }
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_MOVEMENT_RATE, MOVEMENT_RATE_MODE_SET);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectClearStat31 (164) ----

CGameEffectClearStat31::CGameEffectClearStat31(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectClearStat31::Copy()
{
    return CopyAs<CGameEffectClearStat31>();
}

// The intoxication goes, with the intoxication effects that raise it: left in their lists they
// would raise it again at the next pass.
BOOL CGameEffectClearStat31::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nIntoxication = 0;
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_INTOXICATION);
    m_done = TRUE;
    return TRUE;
}
