// The incapacitating and mental states: sleep, berserk, panic, stun, hold, confusion and silence,
// their cures, the stun and sleep that the hit points decide, and the morale-break byte.
//
// Most of them follow one pattern: a setting effect writes its bit into the live state word at
// every pass (and, when permanent, into the base record's word once, and ends); a cure clears the
// bit in both words, removes every effect of the opcode that sets it from both lists, and ends.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area; the stun and sleep that 210 and 217 make arrive later through the
// message queue.
#include "CGameEffect_MentalStates.h"

#include <algorithm>

#include "../creature/SwingRules.h"
#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "EffectStates.h"
#include "EffectTiming.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "TsUtil.h"

namespace {

// State bits.
constexpr DWORD STATE_ASLEEP = 0x1;
constexpr DWORD STATE_BERSERK = 0x2;
constexpr DWORD STATE_PANIC = 0x4;
constexpr DWORD STATE_STUNNED = 0x8;
constexpr DWORD STATE_HELPLESS = 0x20;
constexpr DWORD STATE_DEAD = CDerivedStats::STATE_DEAD;
constexpr DWORD STATE_SILENCED = 0x1000;
constexpr DWORD STATE_CONFUSED = 0x80000000u;
// Effect ids these opcodes make or remove.
constexpr WORD EFFECT_BERSERK = 3;
constexpr WORD EFFECT_PANIC = 24;
constexpr WORD EFFECT_SILENCE = 38;
constexpr WORD EFFECT_SLEEP = 39;
constexpr WORD EFFECT_STUN = 45;
constexpr WORD EFFECT_COLOR_PULSE = 50;
constexpr WORD EFFECT_HOLD = 109;
constexpr WORD EFFECT_CONFUSION = 128;
constexpr WORD EFFECT_SET_SEQUENCE = 138;
constexpr WORD EFFECT_HOLD_BY_TYPE = 175;
// Portrait icons: asleep, stunned, held, panicked.
constexpr SHORT ICON_ASLEEP = 14;
constexpr SHORT ICON_STUNNED = 55;
constexpr SHORT ICON_HELD = 13;
constexpr LONG ICON_PANIC = 36;
// Texts: "stunned", "held".
constexpr STRREF TEXT_STUNNED = 1280;
constexpr STRREF TEXT_HELD = 14102;
// The effect-text option bit of the effect texts.
constexpr DWORD EFFECT_TEXTS_SHOWN = 0x8;
// The pulse over a held creature: colour 0x5DC6ED in the high bytes, period 45 in the high word.
constexpr DWORD HELD_PULSE_COLOR = 0x5DC6ED00u;
constexpr LONG HELD_PULSE_PERIOD = 0x2D0000;
// The stun of 210 lasts six seconds a point; 217 puts a creature below 20 hit points to sleep for
// 30 seconds.
constexpr LONG STUN_SECONDS_PER_POINT = 6;
constexpr LONG SLEEP_BELOW_HIT_POINTS = 20;
constexpr DWORD SLEEP_BELOW_SECONDS = 30;
// The sound when the effect of 210 or 217 leaves its list.
constexpr const char* SOUND_FELL = "EFF_E06";
// The object-type fields the holds test.
constexpr LONG FIELD_FIRST = 2;
constexpr LONG FIELD_LAST = 8;
// The modes of the morale-break change.
constexpr LONG MODE_INCREMENT = 0;
constexpr LONG MODE_SET = 1;
constexpr LONG MODE_PERCENT = 2;

COmnGame* MentalGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// One line for a parameter value the opcode does not handle; the effect then ends.
void MentalLogEnd(DWORD nEffectId, LONG nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: effect %lu with parameter %ld ends: no such mode\n",
            static_cast<unsigned long>(nEffectId), static_cast<long>(nValue));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

BYTE HeldInByte(LONG n)
{
    return static_cast<BYTE>(std::clamp<LONG>(n, 0, 255));
}

// An effect made from the record with no source, given the creature as its source (its position
// and id) and the creating effect's target point, and handed to the creature's intake at once.
void AddFromSelf(const CGameEffect& creator, CGameSprite& sprite, ITEM_EFFECT& record)
{
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pEffect == nullptr) {
        return;
    }
    pEffect->m_sourceX = sprite.m_pos.x;
    pEffect->m_sourceY = sprite.m_pos.y;
    pEffect->m_sourceId = sprite.m_id;
    pEffect->m_sourceTarget = -1;
    pEffect->m_targetX = creator.m_targetX;
    pEffect->m_targetY = creator.m_targetY;
    sprite.AddEffect(pEffect, 1, TRUE, TRUE);
}

// A timed effect of the id for nSeconds, from the creature's position with the creature as its
// source, sent to it in a message (the machine that controls it takes it in).
void SendEffectToSelf(CGameSprite& sprite, WORD nEffectId, DWORD nSeconds)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, nEffectId);
    record.timing = static_cast<WORD>(CGameEffect::TIMING_DURATION);
    record.duration = nSeconds;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, sprite.m_pos, sprite.m_id, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        SessionServices::SendGameMessage(new CMessageAddEffect(sprite.m_id, sprite.m_id, pEffect, 0));
    }
}

// The test of the hold by type (175, 185): a living creature of the type of the field 2-8; any
// other field matches none.
BOOL HoldsByType(const CGameEffect& effect, CGameSprite& sprite)
{
    return (sprite.m_baseStats.m_generalState & STATE_DEAD) == 0 && effect.m_param2 >= FIELD_FIRST
        && effect.m_param2 <= FIELD_LAST
        && EffectStates::MatchesObjectType(sprite.GetAIType(), effect.m_param1, effect.m_param2);
}

} // namespace

void EffectStates::SendFeedbackText(CGameSprite& sprite, STRREF strText)
{
    constexpr COLORREF TEXT_COLOUR = 0xBED7D7;
    auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(sprite.GetNameRef()), strText,
        SwingRules::FeedbackNameColor(sprite), TEXT_COLOUR, -1, sprite.m_id, sprite.m_id);
    pMessage->m_bShowInMode502 = 1;
    SessionServices::SendGameMessage(pMessage);
}

BOOL EffectStates::MatchesObjectType(const CAIObjectType& type, LONG nValue, LONG nField)
{
    if (nValue == 0) {
        return nField >= FIELD_FIRST && nField <= FIELD_LAST;
    }
    switch (nField) {
    case 2: {
        CAIObjectType filter(CAIObjectType::ANYONE);
        filter.m_ea = static_cast<BYTE>(nValue & 0xFF);
        return type.OfType(filter, FALSE, FALSE, FALSE);
    }
    case 3:
        return type.GetGeneral() == nValue;
    case 4:
        return type.GetRace() == nValue;
    case 5: {
        // A split two-class creature counts as its first class unless it still counts as the
        // second.
        BYTE nClass = type.GetClass();
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        if (nFirst != nSecond && !type.IsClass(nSecond, TRUE)) {
            nClass = nFirst;
        }
        return nClass == nValue;
    }
    case 6:
        return type.GetSpecifics() == nValue;
    case 7:
        return type.GetGender() == nValue;
    case 8: {
        // The alignment, or its law nibble (0x10-0x30) or its good nibble (1-3) alone.
        const LONG nAlign = type.GetAlignment();
        if (nAlign == nValue) {
            return TRUE;
        }
        if (nValue >= 1 && nValue <= 3) {
            return (nAlign & 0x0F) == nValue;
        }
        if (nValue == 0x10 || nValue == 0x20 || nValue == 0x30) {
            return (nAlign & 0xF0) == nValue;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// ---- CGameEffectAwaken (2) ----

CGameEffectAwaken::CGameEffectAwaken(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAwaken::Copy()
{
    return CopyAs<CGameEffectAwaken>();
}

// Both words lose the asleep bit, and every sleep effect goes: a timed sleep left in its list would
// set the bit again at the next pass.
BOOL CGameEffectAwaken::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_ASLEEP, EFFECT_SLEEP);
    return TRUE;
}

// ---- CGameEffectBerserk (3) ----

CGameEffectBerserk::CGameEffectBerserk(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectBerserk::Copy()
{
    return CopyAs<CGameEffectBerserk>();
}

// Only a party member goes berserk; on any other creature the effect stays and does nothing.
BOOL CGameEffectBerserk::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = MentalGame();
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(pSprite->m_id) == -1) {
        return TRUE;
    }
    EffectStates::SetStatePattern(*this, *pSprite, STATE_BERSERK);
    return TRUE;
}

// ---- CGameEffectCalm (4) ----

CGameEffectCalm::CGameEffectCalm(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectCalm::Copy()
{
    return CopyAs<CGameEffectCalm>();
}

BOOL CGameEffectCalm::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_BERSERK, EFFECT_BERSERK);
    return TRUE;
}

// ---- CGameEffectPanic (24) ----

CGameEffectPanic::CGameEffectPanic(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPanic::Copy()
{
    return CopyAs<CGameEffectPanic>();
}

// A permanent panic is written to the base word only; the pass that the rebuild runs again shows it.
BOOL CGameEffectPanic::ApplyEffect(CGameSprite* pSprite)
{
    if (m_timing == TIMING_PERMANENT) {
        pSprite->m_baseStats.m_generalState |= STATE_PANIC;
        m_forceRepass = TRUE;
        m_done = TRUE;
    } else {
        pSprite->m_derivedStats.m_generalState |= STATE_PANIC;
    }
    return TRUE;
}

// ---- CGameEffectSilence (38) ----

CGameEffectSilence::CGameEffectSilence(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSilence::Copy()
{
    return CopyAs<CGameEffectSilence>();
}

BOOL CGameEffectSilence::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::SetStatePattern(*this, *pSprite, STATE_SILENCED);
    return TRUE;
}

// ---- CGameEffectSleep (39) ----

CGameEffectSleep::CGameEffectSleep(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSleep::Copy()
{
    return CopyAs<CGameEffectSleep>();
}

BOOL CGameEffectSleep::ApplyEffect(CGameSprite* pSprite)
{
    if (m_timing == TIMING_PERMANENT) {
        EffectStates::SetState(*pSprite, STATE_ASLEEP | STATE_HELPLESS, TRUE);
        m_done = TRUE;
    } else {
        EffectStates::SetState(*pSprite, STATE_ASLEEP | STATE_HELPLESS, FALSE);
        if (m_firstCall) {
            // The waking: a delayed set-sequence effect that stands the creature up when the
            // sleep's time is over.
            m_firstCall = FALSE;
            ITEM_EFFECT record;
            ClearItemEffect(&record, EFFECT_SET_SEQUENCE);
            record.param2 = CGameSprite::SEQ_AWAKE;
            record.timing = static_cast<WORD>(TIMING_DELAY_PERMANENT);
            record.duration
                = static_cast<DWORD>(EffectTiming::RemainingSeconds(m_duration, EffectTiming::Now()));
            AddFromSelf(*this, *pSprite, record);
        }
    }
    if (pSprite->m_nSequence != CGameSprite::SEQ_SLEEP) {
        pSprite->SetSequence(CGameSprite::SEQ_SLEEP);
    }
    pSprite->m_bHitThisPass = TRUE;
    EffectStates::AddPortraitIcon(*pSprite, ICON_ASLEEP);
    return TRUE;
}

// ---- CGameEffectStun (45) ----

CGameEffectStun::CGameEffectStun(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStun::Copy()
{
    return CopyAs<CGameEffectStun>();
}

// The stun holds at every pass while the effect lasts; a permanent one also leaves the bit in the
// base word, and ends only with its timing all the same.
BOOL CGameEffectStun::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->GetActiveStats()->m_generalState & STATE_DEAD) != 0) {
        return TRUE;
    }
    if (m_timing == TIMING_PERMANENT) {
        pSprite->m_baseStats.m_generalState |= STATE_STUNNED;
    }
    pSprite->m_derivedStats.m_generalState |= STATE_STUNNED | STATE_HELPLESS;
    pSprite->m_derivedStats.m_nStat58 = 1;
    EffectStates::AddPortraitIcon(*pSprite, ICON_STUNNED);
    return TRUE;
}

// ---- CGameEffectUnstun (46) ----

CGameEffectUnstun::CGameEffectUnstun(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectUnstun::Copy()
{
    return CopyAs<CGameEffectUnstun>();
}

// The helpless bit goes with the next pass, which rebuilds the live word.
BOOL CGameEffectUnstun::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_STUNNED, EFFECT_STUN);
    pSprite->m_derivedStats.m_nStat58 = 0;
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_HOLD);
    return TRUE;
}

// ---- CGameEffectVocalize (48) ----

CGameEffectVocalize::CGameEffectVocalize(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectVocalize::Copy()
{
    return CopyAs<CGameEffectVocalize>();
}

BOOL CGameEffectVocalize::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_SILENCED, EFFECT_SILENCE);
    return TRUE;
}

// ---- CGameEffectMoraleBreak (106) ----

CGameEffectMoraleBreak::CGameEffectMoraleBreak(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMoraleBreak::Copy()
{
    return CopyAs<CGameEffectMoraleBreak>();
}

// The base field is the base record's morale-break byte, the statistic 46. The permanent results
// are held within the byte (0-255); the timed ones are left to the clamp of the statistics pass.
BOOL CGameEffectMoraleBreak::ApplyEffect(CGameSprite* pSprite)
{
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    const LONG nByte = pSprite->m_baseStats.m_moraleBreak;
    switch (m_param2) {
    case MODE_INCREMENT:
        if (bPermanent) {
            pSprite->m_baseStats.m_moraleBreak = HeldInByte(nByte + static_cast<CHAR>(m_param1 & 0xFF));
        } else {
            pSprite->m_bonusStats.m_nMoraleBreak
                += static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(m_param1 & 0xFFFF)));
        }
        break;
    case MODE_SET:
        if (bPermanent) {
            pSprite->m_baseStats.m_moraleBreak = static_cast<BYTE>(m_param1 & 0xFF);
        } else {
            pSprite->m_derivedStats.m_nMoraleBreak = static_cast<DWORD>(m_param1 & 0xFF);
        }
        break;
    case MODE_PERCENT: {
        const LONG nPercent = nByte * static_cast<SHORT>(m_param1 & 0xFFFF) / 100;
        if (bPermanent) {
            pSprite->m_baseStats.m_moraleBreak = HeldInByte(nPercent);
        } else {
            pSprite->m_derivedStats.m_nMoraleBreak = static_cast<DWORD>(std::max<LONG>(nPercent, 0));
        }
        break;
    }
    default:
        MentalLogEnd(m_effectId, m_param2);
        m_done = TRUE;
        return TRUE;
    }
    if (bPermanent) {
        m_forceRepass = TRUE;
        m_done = TRUE;
    } else {
        m_done = FALSE;
    }
    return TRUE;
}

// ---- CGameEffectHoldCreature (109) ----

CGameEffectHoldCreature::CGameEffectHoldCreature(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectHoldCreature::Copy()
{
    return CopyAs<CGameEffectHoldCreature>();
}

// A field outside 2-8 holds every creature; the effect ends only with its timing.
BOOL CGameEffectHoldCreature::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0) {
        return TRUE;
    }
    if (m_param2 >= FIELD_FIRST && m_param2 <= FIELD_LAST
        && !EffectStates::MatchesObjectType(pSprite->GetAIType(), m_param1, m_param2)) {
        return TRUE;
    }
    pSprite->m_derivedStats.m_nStat58 = 1;
    pSprite->m_derivedStats.m_generalState |= STATE_HELPLESS;
    return TRUE;
}

// ---- CGameEffectRetreatFrom (110) ----

CGameEffectRetreatFrom::CGameEffectRetreatFrom(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRetreatFrom::Copy()
{
    return CopyAs<CGameEffectRetreatFrom>();
}

// The effect lasts its time and does nothing.
BOOL CGameEffectRetreatFrom::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectConfusion (128) ----

CGameEffectConfusion::CGameEffectConfusion(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectConfusion::Copy()
{
    return CopyAs<CGameEffectConfusion>();
}

BOOL CGameEffectConfusion::ApplyEffect(CGameSprite* pSprite)
{
    if (m_timing == TIMING_PERMANENT) {
        EffectStates::SetState(*pSprite, STATE_CONFUSED, TRUE);
        pSprite->ClearActions(FALSE);
        m_done = TRUE;
    } else {
        EffectStates::SetState(*pSprite, STATE_CONFUSED, FALSE);
    }
    return TRUE;
}

// ---- CGameEffectRemovePanic (161) ----

CGameEffectRemovePanic::CGameEffectRemovePanic(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemovePanic::Copy()
{
    return CopyAs<CGameEffectRemovePanic>();
}

BOOL CGameEffectRemovePanic::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::Cure(*this, *pSprite, STATE_PANIC, EFFECT_PANIC);
    EffectStates::RemoveIconEffects(*pSprite, ICON_PANIC);
    return TRUE;
}

// ---- CGameEffectRemoveHold (162) ----

CGameEffectRemoveHold::CGameEffectRemoveHold(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveHold::Copy()
{
    return CopyAs<CGameEffectRemoveHold>();
}

// The holds of opcodes 109 and 175 and their icon go (185, the other form of 175, stays).
BOOL CGameEffectRemoveHold::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_nStat58 = 0;
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_HOLD);
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_HOLD_BY_TYPE);
    EffectStates::RemoveIconEffects(*pSprite, ICON_HELD);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectOp175 (175, 185) ----

CGameEffectOp175::CGameEffectOp175(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp175::Copy()
{
    return CopyAs<CGameEffectOp175>();
}

// Only a creature of the type is held (a field outside 2-8 matches none); the effect ends only with
// its timing.
BOOL CGameEffectOp175::ApplyEffect(CGameSprite* pSprite)
{
    if (!HoldsByType(*this, *pSprite)) {
        return TRUE;
    }
    pSprite->m_derivedStats.m_nStat58 = 1;
    pSprite->m_derivedStats.m_generalState |= STATE_HELPLESS;
    EffectStates::AddPortraitIcon(*pSprite, ICON_HELD);
    return TRUE;
}

// The "held" line and a short pale-blue pulse over a creature of the type, when effect texts are
// shown.
void CGameEffectOp175::DisplayFeedback(CGameSprite* pSprite)
{
    COmnGame* pGame = MentalGame();
    if (pGame == nullptr || (pGame->m_cOptions.m_nEffectTextLevel & EFFECT_TEXTS_SHOWN) == 0
        || !HoldsByType(*this, *pSprite)) {
        return;
    }
    EffectStates::SendFeedbackText(*pSprite, TEXT_HELD);
    ITEM_EFFECT record;
    ClearItemEffect(&record, EFFECT_COLOR_PULSE);
    record.param1 = static_cast<LONG>(HELD_PULSE_COLOR);
    record.param2 = HELD_PULSE_PERIOD;
    AddFromSelf(*this, *pSprite, record);
}

// ---- CGameEffectStunByHitPoints (210) ----

CGameEffectStunByHitPoints::CGameEffectStunByHitPoints(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStunByHitPoints::Copy()
{
    return CopyAs<CGameEffectStunByHitPoints>();
}

BOOL CGameEffectStunByHitPoints::ApplyEffect(CGameSprite* pSprite)
{
    // 1. The band of the hit points: dice and their bias.
    const LONG nHitPoints = pSprite->m_baseStats.m_hitPoints;
    const LONG nLuck = pSprite->GetActiveStats()->m_nLuck;
    INT nDice = 0;
    INT nBias = 0;
    if (nHitPoints < 30) {
        nDice = 4;
        nBias = 1;
    } else if (nHitPoints < 60) {
        nDice = 2;
        nBias = 2;
    } else if (nHitPoints < 90) {
        nDice = 1;
        nBias = 3;
    }
    if (nDice > 0) {
        // 2. The dice, rolled only on the first call; a lucky creature rolls low.
        LONG nSum = 0;
        if (m_firstCall) {
            for (INT n = 0; n < nDice; n++) {
                nSum += RandomWithBias(4, nBias - static_cast<INT>(nLuck)) + 1;
            }
            // 3. The text, then the stun of six seconds a point.
            EffectStates::SendFeedbackText(*pSprite, TEXT_STUNNED);
        }
        SendEffectToSelf(*pSprite, EFFECT_STUN, static_cast<DWORD>(nSum * STUN_SECONDS_PER_POINT));
        EffectStates::AddPortraitIcon(*pSprite, ICON_STUNNED);
    }
    // 4.
    m_firstCall = FALSE;
    m_done = TRUE;
    return TRUE;
}

void CGameEffectStunByHitPoints::OnRemove(CGameSprite* pSprite)
{
    SessionServices::SendGameMessage(
        new CMessagePlaySound(CResRef(SOUND_FELL), TRUE, pSprite->m_id, pSprite->m_id));
}

// ---- CGameEffectSleepBelow20 (217) ----

CGameEffectSleepBelow20::CGameEffectSleepBelow20(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSleepBelow20::Copy()
{
    return CopyAs<CGameEffectSleepBelow20>();
}

BOOL CGameEffectSleepBelow20::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_baseStats.m_hitPoints < SLEEP_BELOW_HIT_POINTS) {
        SendEffectToSelf(*pSprite, EFFECT_SLEEP, SLEEP_BELOW_SECONDS);
    }
    m_done = TRUE;
    return TRUE;
}

void CGameEffectSleepBelow20::OnRemove(CGameSprite* pSprite)
{
    SessionServices::SendGameMessage(
        new CMessagePlaySound(CResRef(SOUND_FELL), TRUE, pSprite->m_id, pSprite->m_id));
}

// ---- CGameEffectRemoveConfusion (242) ----

CGameEffectRemoveConfusion::CGameEffectRemoveConfusion(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveConfusion::Copy()
{
    return CopyAs<CGameEffectRemoveConfusion>();
}

// The confusion effects go; the bit goes with the next pass (a permanent confusion's stays in the
// base word).
BOOL CGameEffectRemoveConfusion::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::RemoveAllOfType(*pSprite, EFFECT_CONFUSION);
    m_done = TRUE;
    return TRUE;
}
