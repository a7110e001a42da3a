// The non-cumulative blessings (see CGameEffect_NonCumulative.h).
//
// Each opcode owns a bit of the live state word: the first effect of the opcode applied in a pass
// sets it and gives its bonus; the others find it set and give nothing. The live word is rebuilt
// by every pass, so each pass applies exactly one effect of each opcode. The bonuses are read
// from the low byte of m_param1, signed (draw upon holy might: unsigned), and the statistics they
// move are held within their 16-bit range. None of them ends by itself.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_NonCumulative.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "EffectOpcodeSupport.h"

namespace {

constexpr DWORD STATE_AID = 0x08000000;
constexpr DWORD STATE_BLESS = 0x00800000;
constexpr DWORD STATE_CHANT = 0x01000000;
constexpr DWORD STATE_HOLY_MIGHT = 0x02000000;
constexpr DWORD STATE_LUCK = 0x04000000;
constexpr DWORD STATE_CHANT_BAD = 0x10000000;
// Aid's dice: at most 255 of them (an 8-bit count), of 1 to 8 each.
constexpr LONG AID_MAX_DICE = 255;
constexpr LONG AID_DIE_SIDES = 8;
constexpr LONG MORALE_MAX = 255;

// Sets the opcode's bit in the live word; FALSE when an effect of the opcode has applied in this
// pass already.
BOOL TakeTurn(CGameSprite& sprite, DWORD nBit)
{
    DWORD& nState = sprite.m_derivedStats.m_generalState;
    if ((nState & nBit) != 0) {
        return FALSE;
    }
    nState |= nBit;
    return TRUE;
}

// The bonus: the low byte of the first parameter, signed.
LONG Bonus(const CGameEffect& effect)
{
    return static_cast<int8_t>(effect.m_param1 & 0xFF);
}

// Adds to a 16-bit statistic, held within its range.
// The damage bonus up and the THAC0 down by v (aid and bless).
void AddCombatBonus(CGameSprite& sprite, LONG nBonus)
{
    EffectOpcodeSupport::AddHeld(sprite.m_derivedStats.m_nStat50, nBonus);
    EffectOpcodeSupport::AddHeld(sprite.m_derivedStats.m_nTHAC0, -nBonus);
}

// The sum of the dice (the count held within 0 ... 255), each rand() x 8 / 32768 + 1 (rand() gives
// 0 ... 32767).
LONG RollAid(LONG nDice)
{
    const LONG nCount = std::clamp<LONG>(nDice, 0, AID_MAX_DICE);
    LONG nSum = 0;
    for (LONG n = 0; n < nCount; n++) {
        nSum += ((std::rand() * AID_DIE_SIDES) >> 15) + 1;
    }
    return nSum;
}

} // namespace

// ---- CGameEffectNonCumulativeAid (129) ----

CGameEffectNonCumulativeAid::CGameEffectNonCumulativeAid(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeAid::Copy()
{
    return CopyAs<CGameEffectNonCumulativeAid>();
}

// On a living creature: damage, THAC0 and the five saving throws by v; at its first application
// the rolled hit points (kept in m_param2) join the current ones, held within the 16-bit range;
// at every application they raise the maximum.
BOOL CGameEffectNonCumulativeAid::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_baseStats.m_hitPoints <= 0 || !TakeTurn(*pSprite, STATE_AID)) {
        return TRUE;
    }
    CDerivedStats& stats = pSprite->m_derivedStats;
    const LONG nBonus = Bonus(*this);
    AddCombatBonus(*pSprite, nBonus);
    for (SHORT* pSave : { &stats.m_nSaveVSDeath, &stats.m_nSaveVSWands, &stats.m_nSaveVSPoly,
             &stats.m_nSaveVSBreath, &stats.m_nSaveVSSpell }) {
        EffectOpcodeSupport::AddHeld(*pSave, -nBonus);
    }
    if (m_firstCall) {
        m_firstCall = FALSE;
        m_param2 = RollAid(m_param1);
        EffectOpcodeSupport::AddHeld(pSprite->m_baseStats.m_hitPoints, m_param2);
    }
    EffectOpcodeSupport::AddHeld(stats.m_nMaxHitPoints, m_param2);
    return TRUE;
}

// ---- CGameEffectNonCumulativeBless (130) ----

CGameEffectNonCumulativeBless::CGameEffectNonCumulativeBless(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeBless::Copy()
{
    return CopyAs<CGameEffectNonCumulativeBless>();
}

// Damage and THAC0 by v; at its first application the base morale rises by v, held within 0 ...
// 255 (once per effect, as aid's hit points: applied at every pass it would climb 15 times a
// second and wrap).
BOOL CGameEffectNonCumulativeBless::ApplyEffect(CGameSprite* pSprite)
{
    if (!TakeTurn(*pSprite, STATE_BLESS)) {
        return TRUE;
    }
    const LONG nBonus = Bonus(*this);
    AddCombatBonus(*pSprite, nBonus);
    if (m_firstCall) {
        m_firstCall = FALSE;
        BYTE& nMorale = pSprite->m_baseStats.m_morale;
        nMorale = static_cast<BYTE>(std::clamp<LONG>(nMorale + nBonus, 0, MORALE_MAX));
    }
    return TRUE;
}

// ---- CGameEffectNonCumulativeChant (131) ----

CGameEffectNonCumulativeChant::CGameEffectNonCumulativeChant(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeChant::Copy()
{
    return CopyAs<CGameEffectNonCumulativeChant>();
}

// Luck by v.
BOOL CGameEffectNonCumulativeChant::ApplyEffect(CGameSprite* pSprite)
{
    if (TakeTurn(*pSprite, STATE_CHANT)) {
        EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nLuck, Bonus(*this));
    }
    return TRUE;
}

// ---- CGameEffectNonCumulativeDrawUponHolyMight (132) ----

CGameEffectNonCumulativeDrawUponHolyMight::CGameEffectNonCumulativeDrawUponHolyMight(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeDrawUponHolyMight::Copy()
{
    return CopyAs<CGameEffectNonCumulativeDrawUponHolyMight>();
}

// Strength, constitution and dexterity by the low byte, read unsigned.
BOOL CGameEffectNonCumulativeDrawUponHolyMight::ApplyEffect(CGameSprite* pSprite)
{
    if (TakeTurn(*pSprite, STATE_HOLY_MIGHT)) {
        CDerivedStats& stats = pSprite->m_derivedStats;
        const LONG nBonus = m_param1 & 0xFF;
        for (SHORT* pAbility : { &stats.m_nSTR, &stats.m_nCON, &stats.m_nDEX }) {
            EffectOpcodeSupport::AddHeld(*pAbility, nBonus);
        }
    }
    return TRUE;
}

// ---- CGameEffectNonCumulativeLuck (133) ----

CGameEffectNonCumulativeLuck::CGameEffectNonCumulativeLuck(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeLuck::Copy()
{
    return CopyAs<CGameEffectNonCumulativeLuck>();
}

// Luck by v.
BOOL CGameEffectNonCumulativeLuck::ApplyEffect(CGameSprite* pSprite)
{
    if (TakeTurn(*pSprite, STATE_LUCK)) {
        EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nLuck, Bonus(*this));
    }
    return TRUE;
}

// ---- CGameEffectNonCumulativeChantBad (137) ----

CGameEffectNonCumulativeChantBad::CGameEffectNonCumulativeChantBad(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectNonCumulativeChantBad::Copy()
{
    return CopyAs<CGameEffectNonCumulativeChantBad>();
}

// Luck down by v.
BOOL CGameEffectNonCumulativeChantBad::ApplyEffect(CGameSprite* pSprite)
{
    if (TakeTurn(*pSprite, STATE_CHANT_BAD)) {
        EffectOpcodeSupport::AddHeld(pSprite->m_derivedStats.m_nLuck, -Bonus(*this));
    }
    return TRUE;
}
