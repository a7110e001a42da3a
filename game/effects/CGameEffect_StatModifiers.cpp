// The statistic modifiers: one table of members (field, statistic, direction, clamps) and the one
// routine that applies any of them, with the constructors of the table's classes.
//
// Amounts come from data: every sum and product is worked out in 64 bits and then held in the
// member's range (experience and gold within 0-0xFFFFFFFF), so that neither a huge amount nor a
// negative one wraps a field around.
#include "CGameEffect_StatModifiers.h"

#include <algorithm>
#include <cstdint>

#include "CGameSprite.h"
#include "EffectStatFields.h"

namespace {

using EffectStatFields::BaseBytes;
using EffectStatFields::HoldInField;
using EffectStatFields::ReadField;
using EffectStatFields::SStatField;
using EffectStatFields::StatBytes;
using EffectStatFields::WriteField;

// These two turn off one side of a clamp. They appear only among the live limits, where
// HoldInField still fits the result to the field.
constexpr LONGLONG NO_LIMIT_LOW = INT64_MIN;
constexpr LONGLONG NO_LIMIT_HIGH = INT64_MAX;
// Also acts as a marker: a member whose upper live limit equals this value gets the held form of
// AddToBonus.
constexpr LONGLONG UNSIGNED_32_MAX = 0xFFFFFFFFLL;

// How a member reads m_param1: bytes and words as the common algorithm says; the whole word for
// experience; gold outside the party takes the signed low word for increments and the unsigned low
// byte for a set on both paths.
enum EStatAmount : BYTE {
    // Permanent increments take the signed low byte and timed ones the signed low word. Sets take
    // the low byte and percentages the signed low word.
    AMOUNT_COMMON,
    AMOUNT_WHOLE,
    AMOUNT_GOLD,
};

// One row describes a statistic in two places: the creature's own record (base), changed by
// permanent effects, and the derived statistics (live), changed by the others. Each place has its
// own inclusive limits, since they can differ: a saving throw stays within 0..20 in the record but
// may reach -20 live.
struct SStatMember {
    WORD nEffectId;
    SStatField base;
    SStatField live;
    bool bSubtract;
    LONGLONG nBaseLow;
    LONGLONG nBaseHigh;
    LONGLONG nLiveLow;
    LONGLONG nLiveHigh;
    EStatAmount eAmount;
    // The 32-bit statistic a timed increment of timing 9 goes to instead (skills).
    SStatField timing9;
};

// The macro lets a row name plain members, which STAT_BASE_FIELD and STAT_LIVE_FIELD turn into
// field descriptions. The argument order must match the order of the SStatMember fields.
#define STAT_MEMBER(id, baseField, liveField, sub, bLow, bHigh, lLow, lHigh, amount, t9)                     \
    SStatMember                                                                                              \
    {                                                                                                        \
        id, STAT_BASE_FIELD(baseField), STAT_LIVE_FIELD(liveField), sub, bLow, bHigh, lLow, lHigh, amount,   \
            t9                                                                                               \
    }

// Readable values for the direction column. SUBTRACT is for THAC0 and saving throws, where a lower
// number is better and a positive amount must therefore reduce the field.
constexpr bool ADD = false;
constexpr bool SUBTRACT = true;

// The members. Saving throws are held within 0..20 in the record: a decrement below 0 stores 0
// (in the field's 8 bits it would wrap to 20, the worst value).
const SStatMember STAT_MEMBERS[] = {
    STAT_MEMBER(6, m_CHRBase, m_nCHR, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(10, m_CONBase, m_nCON, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(15, m_DEXBase, m_nDEX, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(19, m_INTBase, m_nINT, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(44, m_STRBase, m_nSTR, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(49, m_WISBase, m_nWIS, ADD, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(97, m_STRExtraBase, m_nSTRExtra, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(21, m_lore, m_nLore, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(93, m_fatigue, m_nFatigue, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(94, m_intoxication, m_nIntoxication, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(96, m_level1, m_nLevel1, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(22, m_luck, m_nLuck, ADD, -20, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(30, m_resistFire, m_nResistFire, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(28, m_resistCold, m_nResistCold, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(
        29, m_resistElectricity, m_nResistElectricity, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(27, m_resistAcid, m_nResistAcid, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(84, m_resistMagicFire, m_nResistMagicFire, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(85, m_resistMagicCold, m_nResistMagicCold, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(86, m_resistSlashing, m_nResistSlashing, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(87, m_resistCrushing, m_nResistCrushing, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(88, m_resistPiercing, m_nResistPiercing, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(89, m_resistMissile, m_nResistMissile, ADD, 0, 100, 0, 100, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(54, m_thac0, m_nTHAC0, SUBTRACT, 0, 25, 0, 25, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(33, m_saveVsDeath, m_nSaveVSDeath, SUBTRACT, 0, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(34, m_saveVsWands, m_nSaveVSWands, SUBTRACT, 0, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(35, m_saveVsPoly, m_nSaveVSPoly, SUBTRACT, 0, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(36, m_saveVsBreath, m_nSaveVSBreath, SUBTRACT, 0, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(37, m_saveVsSpell, m_nSaveVSSpell, SUBTRACT, 0, 20, -20, 20, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(90, m_lockPicking, m_nLockPicking, ADD, 0, 255, 0, NO_LIMIT_HIGH, AMOUNT_COMMON,
        STAT_LIVE_FIELD(m_nStat176)),
    STAT_MEMBER(59, m_stealth, m_nMoveSilently, ADD, 0, 255, NO_LIMIT_LOW, NO_LIMIT_HIGH, AMOUNT_COMMON,
        STAT_LIVE_FIELD(m_nStat175)),
    STAT_MEMBER(
        91, m_findTraps, m_nTraps, ADD, 0, 255, 0, NO_LIMIT_HIGH, AMOUNT_COMMON, STAT_LIVE_FIELD(m_nStat178)),
    STAT_MEMBER(92, m_pickPocket, m_nPickPocket, ADD, 0, 255, 0, NO_LIMIT_HIGH, AMOUNT_COMMON,
        STAT_LIVE_FIELD(m_nStat179)),
    STAT_MEMBER(95, m_tracking, m_nTracking, ADD, 0, 255, 0, NO_LIMIT_HIGH, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(
        108, m_reputation, m_nReputation, ADD, 0, 255, 0, NO_LIMIT_HIGH, AMOUNT_COMMON, STAT_NO_FIELD),
    STAT_MEMBER(104, m_xp, m_nXP, ADD, 0, UNSIGNED_32_MAX, 0, UNSIGNED_32_MAX, AMOUNT_WHOLE, STAT_NO_FIELD),
    STAT_MEMBER(
        105, m_gold, m_nGold, ADD, 0, UNSIGNED_32_MAX, 0, UNSIGNED_32_MAX, AMOUNT_GOLD, STAT_NO_FIELD),
};

#undef STAT_MEMBER

// The first match wins, so an effect id must appear in only one row. An id without a row gives
// null, which the caller has to handle.
const SStatMember* StatMemberOf(DWORD nEffectId)
{
    for (const SStatMember& m : STAT_MEMBERS) {
        if (m.nEffectId == nEffectId) {
            return &m;
        }
    }
    return nullptr;
}

// The bits above the low byte are dropped before the sign is read: 200 becomes -56 and 0x1FF
// becomes -1.
LONGLONG LowByteSigned(LONG n)
{
    return static_cast<int8_t>(static_cast<BYTE>(n));
}

// Gives 0-255 for any input: 200 stays 200 and -1 becomes 255.
LONGLONG LowByteUnsigned(LONG n)
{
    return static_cast<BYTE>(n);
}

// Values beyond 16 bits lose their upper part: 70000 becomes 4464 and 40000 becomes -25536.
LONGLONG LowWordSigned(LONG n)
{
    return static_cast<int16_t>(static_cast<WORD>(n));
}

// A timed increment into the bonus record. A statistic wraps within its width as the record's
// own sums do (the pass's limits clamp the result); with bHeld (experience, gold) the bonus is
// kept so that the sum the pass makes of the live value and the bonus stays within 0-0xFFFFFFFF.
void AddToBonus(CGameSprite* pSprite, const SStatField& field, LONGLONG nAmount, bool bHeld)
{
    // One field description serves both m_bonusStats and m_derivedStats, so the same statistic is
    // found at the same place in each.
    BYTE* pBonus = StatBytes(pSprite->m_bonusStats);
    const LONGLONG nBonus = ReadField(pBonus, field);
    if (bHeld) {
        const LONGLONG nLive = ReadField(StatBytes(pSprite->m_derivedStats), field);
        // The mask rebuilds the 32-bit sum even when the bonus is a negative number stored as
        // unsigned. With live 100 and a bonus of -50 held as 4294967246, the masked total is 50.
        // Adding -80 gives -30, which is clamped to 0, and the new bonus becomes -100.
        const LONGLONG nTotal = (nLive + nBonus) & UNSIGNED_32_MAX;
        const LONGLONG nNewTotal = std::clamp<LONGLONG>(nTotal + nAmount, 0, UNSIGNED_32_MAX);
        // The difference is stored, not the total, because the pass adds the live value itself;
        // storing the total would count it twice.
        WriteField(pBonus, field, nNewTotal - nLive);
        return;
    }
    WriteField(pBonus, field, nBonus + nAmount);
}

} // namespace

// The algorithm behind every class of the table. An m_param2 of 0 adds, 1 sets and 2 takes a
// percentage of the base value. Permanent effects write the creature's record and finish. Others
// write the bonus record (adding) or the live statistic (setting and percentage) and stay active.
BOOL ApplyStatModifier(CGameEffect& effect, CGameSprite* pSprite)
{
    const SStatMember* pMember = StatMemberOf(effect.m_effectId);
    if (pMember == nullptr) {
        effect.EndOnUnhandledValue(static_cast<LONG>(effect.m_effectId));
        return TRUE;
    }
    const SStatMember& m = *pMember;
    // Only TIMING_PERMANENT counts as permanent here. TIMING_PERMANENT_SAVED follows the same path
    // as timed effects and never writes the record.
    const BOOL bPermanent = effect.m_timing == CGameEffect::TIMING_PERMANENT;
    const LONG nParam = effect.m_param1;
    BYTE* pBase = BaseBytes(pSprite);
    // Read for timed effects too, because a percentage is taken from the base value and not from
    // the current live one.
    const LONGLONG nBase = ReadField(pBase, m.base);
    LONGLONG nResult = 0;

    switch (effect.m_param2) {
    case 0: {
        LONGLONG nAmount;
        if (m.eAmount == AMOUNT_WHOLE) {
            nAmount = nParam;
        } else if (m.eAmount == AMOUNT_GOLD || !bPermanent) {
            // The width depends on timing: an m_param1 of 200 adds 200 to an ordinary statistic
            // when timed, but -56 when permanent.
            nAmount = LowWordSigned(nParam);
        } else {
            nAmount = LowByteSigned(nParam);
        }
        // Turns a bonus into a reduction: an amount of 2 takes a saving throw of 14 to 12. Sets
        // and percentages ignore the direction.
        if (m.bSubtract) {
            nAmount = -nAmount;
        }
        if (!bPermanent) {
            // A non-zero size means the row names a separate statistic for this timing. Opcode 90,
            // for instance, then adds to m_nStat176 instead of m_nLockPicking, using the whole of
            // m_param1.
            if (effect.m_timing == CGameEffect::TIMING_PERMANENT_SAVED && m.timing9.nSize != 0) {
                AddToBonus(pSprite, m.timing9, nParam, false);
            } else {
                AddToBonus(pSprite, m.live, nAmount, m.nLiveHigh == UNSIGNED_32_MAX);
            }
            // Increments leave here because they went to the bonus record; falling through would
            // overwrite the live statistic with nResult, which is still 0.
            effect.m_done = FALSE;
            return TRUE;
        }
        // The sum is kept in 64 bits so that the clamp below sees its true size: a strength of 24
        // plus 3 is 27 and is stored as 25.
        nResult = nBase + nAmount;
        break;
    }
    case 1:
        if (m.eAmount == AMOUNT_WHOLE) {
            nResult = nParam;
        } else if (bPermanent && m.eAmount == AMOUNT_COMMON) {
            // The sign follows the field being written: a low byte of 0xF6 is -10 for a signed
            // field and 246 for an unsigned one.
            nResult = m.base.bSigned ? LowByteSigned(nParam) : LowByteUnsigned(nParam);
        } else {
            // Timed sets and gold read the byte as unsigned, so 300 gives 44 and -1 gives 255
            // before the limits apply.
            nResult = LowByteUnsigned(nParam);
        }
        break;
    case 2:
        // Multiplying before dividing keeps the fraction until the end, where it is cut towards
        // zero: 50 percent of 15 is 7. A result above the limit is clamped later: 150 percent of
        // 18 is 27, held at 25 for an ability score.
        nResult = nBase * (m.eAmount == AMOUNT_WHOLE ? nParam : LowWordSigned(nParam)) / 100;
        break;
    // An unknown mode returns before either write, leaving the statistics as they were.
    default:
        effect.EndOnUnhandledValue(effect.m_param2);
        return TRUE;
    }

    if (bPermanent) {
        // Clamping comes before the value is narrowed to the field, so an excessive result ends at
        // the limit instead of wrapping.
        WriteField(pBase, m.base, std::clamp(nResult, m.nBaseLow, m.nBaseHigh));
        // Requested only on this branch, where the record has changed but the live statistic has
        // not been written.
        effect.m_forceRepass = TRUE;
        effect.m_done = TRUE;
    } else {
        // Replaces the live value outright, so of two timed sets on one statistic the later one
        // stands. HoldInField is needed after the clamp because some rows have no live limit and
        // could exceed the field's width.
        WriteField(StatBytes(pSprite->m_derivedStats), m.live,
            HoldInField(m.live, std::clamp(nResult, m.nLiveLow, m.nLiveHigh)));
        effect.m_done = FALSE;
    }
    return TRUE;
}

// The classes of the table: the common constructor and copy, and the common algorithm.
#define STAT_MODIFIER_CLASS(C)                                                                               \
    C::C(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)        \
        : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)                                \
    {                                                                                                        \
    }                                                                                                        \
    CGameEffect* C::Copy()                                                                                   \
    {                                                                                                        \
        return CopyAs<C>();                                                                                  \
    }                                                                                                        \
    BOOL C::ApplyEffect(CGameSprite* pSprite)                                                                \
    {                                                                                                        \
        return ApplyStatModifier(*this, pSprite);                                                            \
    }

// Each use defines a constructor, Copy and ApplyEffect for one class. The class name does not
// select the statistic; m_effectId does, through the table. A new class therefore also needs a row
// in STAT_MEMBERS, or its effect ends as an unhandled value.
STAT_MODIFIER_CLASS(CGameEffectCHR)
STAT_MODIFIER_CLASS(CGameEffectCON)
STAT_MODIFIER_CLASS(CGameEffectDEX)
STAT_MODIFIER_CLASS(CGameEffectINT)
STAT_MODIFIER_CLASS(CGameEffectLore)
STAT_MODIFIER_CLASS(CGameEffectLuck)
STAT_MODIFIER_CLASS(CGameEffectResistAcid)
STAT_MODIFIER_CLASS(CGameEffectResistCold)
STAT_MODIFIER_CLASS(CGameEffectResistElectricity)
STAT_MODIFIER_CLASS(CGameEffectResistFire)
STAT_MODIFIER_CLASS(CGameEffectSaveVsDeath)
STAT_MODIFIER_CLASS(CGameEffectSaveVsWands)
STAT_MODIFIER_CLASS(CGameEffectSaveVsPoly)
STAT_MODIFIER_CLASS(CGameEffectSaveVsBreath)
STAT_MODIFIER_CLASS(CGameEffectSaveVsSpell)
STAT_MODIFIER_CLASS(CGameEffectSTR)
STAT_MODIFIER_CLASS(CGameEffectWIS)
STAT_MODIFIER_CLASS(CGameEffectTHAC0)
STAT_MODIFIER_CLASS(CGameEffectSkillStealth)
STAT_MODIFIER_CLASS(CGameEffectResistMagicFire)
STAT_MODIFIER_CLASS(CGameEffectResistMagicCold)
STAT_MODIFIER_CLASS(CGameEffectResistSlashing)
STAT_MODIFIER_CLASS(CGameEffectResistCrushing)
STAT_MODIFIER_CLASS(CGameEffectResistPiercing)
STAT_MODIFIER_CLASS(CGameEffectResistMissile)
STAT_MODIFIER_CLASS(CGameEffectSkillLockPicking)
STAT_MODIFIER_CLASS(CGameEffectSkillTraps)
STAT_MODIFIER_CLASS(CGameEffectSkillPickPocket)
STAT_MODIFIER_CLASS(CGameEffectFatigue)
STAT_MODIFIER_CLASS(CGameEffectIntoxication)
STAT_MODIFIER_CLASS(CGameEffectSkillTracking)
STAT_MODIFIER_CLASS(CGameEffectLevel)
STAT_MODIFIER_CLASS(CGameEffectSTRExtra)
STAT_MODIFIER_CLASS(CGameEffectXP)
STAT_MODIFIER_CLASS(CGameEffectReputation)

#undef STAT_MODIFIER_CLASS
