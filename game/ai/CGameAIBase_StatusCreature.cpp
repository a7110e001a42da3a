// CGameAIBase: the status triggers on one object's identity (allegiance, kind, race, class,
// alignment, kit, names) and, for a creature, its statistics (hit points, experience, level,
// morale, reputation, happiness, reaction, any statistic, state bits, protections).
#include "CGameAIBase.h"

#include "CAITrigger.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "StatusShares.h"

using namespace StatusShares;

namespace {

// Feedback code of a creature's reaction.
constexpr WORD FEEDBACK_REACTION = 29;
// Classes named by the class-and-flag tests, and the creature flags they ask for.
constexpr BYTE CLASS_RANGER = 12;
constexpr BYTE CLASS_PALADIN = 6;
constexpr DWORD FLAG_RANGER_ALTERNATIVE = 0x400;
constexpr DWORD FLAG_PALADIN_ALTERNATIVE = 0x200;
// Statistic ids read by the tests.
constexpr SHORT STAT_MAX_HIT_POINTS = 1;
constexpr SHORT STAT_XP = 44;

// Which byte of a filter a filter test sets.
enum EFilterByte { BY_EA, BY_GENERAL, BY_SPECIFIC, BY_GENDER, BY_ALIGN };

// Any of the group's members holds something: a list not empty, a counter not zero, a pair whose
// first word is not zero.
template <typename... Lists> BOOL AnyListFilled(const Lists&... lists) { return (... || !lists.IsEmpty()); }

BOOL AnyCounter(const LONG* pCounters)
{
    for (INT n = 0; n < CDerivedStats::SPELL_LEVELS; n++) {
        if (pCounters[n] != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL AnyPair(const CDerivedStats::SSpellLevelCount* pPairs)
{
    for (INT n = 0; n < CDerivedStats::SPELL_LEVELS; n++) {
        if (pPairs[n].m_nFlag != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL FirstProtectionGroup(CDerivedStats& stats)
{
    return AnyListFilled(stats.m_projectileBounces, stats.m_effectBounces, stats.m_schoolBounces,
               stats.m_secondaryTypeBounces, stats.m_spellBounces, stats.m_schoolBounceCounts,
               stats.m_secondaryTypeBounceCounts)
        || AnyCounter(stats.m_bSpellLevelImmunity) || AnyPair(stats.m_spellLevelCountA);
}

BOOL SecondProtectionGroup(CDerivedStats& stats)
{
    return AnyListFilled(stats.m_projectileImmunities, stats.m_effectImmunities, stats.m_schoolImmunities,
               stats.m_secondaryTypeImmunities, stats.m_schoolImmunityCounts, stats.m_secondaryTypeImmunityCounts)
        || AnyCounter(stats.m_levelImmunities) || AnyPair(stats.m_spellLevelCountB);
}

} // namespace

BOOL CGameAIBase::EvaluateCreatureStatus(const CAITrigger& source, BOOL& bResult)
{
    bResult = FALSE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    CAITrigger trigger(source);
    CAIObjectType& cause = trigger.m_triggerCause;
    const SHORT nId = trigger.m_triggerID;
    const LONG n = trigger.m_specificID;
    const BYTE nByte = static_cast<BYTE>(n);

    // The decoded specifier matched against a filter with one byte set to n's low byte.
    auto filterTest = [&](EFilterByte eByte) -> BOOL {
        cause.Decode(this);
        CAIObjectType filter(CAIObjectType::ANYONE);
        switch (eByte) {
        case BY_EA:
            filter.m_ea = nByte;
            break;
        case BY_GENERAL:
            filter.m_general = nByte;
            break;
        case BY_SPECIFIC:
            filter.m_specific = nByte;
            break;
        case BY_GENDER:
            filter.m_gender = nByte;
            break;
        case BY_ALIGN:
            filter.m_align = nByte;
            break;
        }
        return cause.OfType(filter, FALSE, FALSE, FALSE);
    };

    // The ways to find the object of a test; each holds what it found until the answer is given.
    CHeld held;
    auto triggerSprite = [&]() -> CGameSprite* {
        CGameSprite* pSprite = nullptr;
        if (!GetTriggerSprite(trigger, &pSprite)) {
            return nullptr;
        }
        held.Hold(pSprite);
        return pSprite;
    };
    auto triggerObjectOfType = [&](BYTE nType) -> CGameObject* {
        cause.Decode(this);
        CGameObject* pObject = cause.GetShareType(this, nType, FALSE);
        held.Hold(pObject);
        return pObject;
    };

    switch (nId) {
    // Identity from the specifier.
    case 0x400B:
        bResult = filterTest(BY_EA);
        return TRUE;
    case 0x400E:
        bResult = filterTest(BY_GENERAL);
        return TRUE;
    case 0x401D:
        bResult = filterTest(BY_SPECIFIC);
        return TRUE;
    case 0x404D:
        bResult = filterTest(BY_GENDER);
        return TRUE;
    case 0x400A:
        bResult = filterTest(BY_ALIGN);
        return TRUE;
    case 0x4017:
        cause.Decode(this);
        bResult = static_cast<LONG>(cause.m_race) == n;
        return TRUE;
    case 0x400C: {
        // A split two-class creature counts as its first class unless it still counts as the
        // second; the trigger's number may be a class group.
        cause.Decode(this);
        BYTE nClass = cause.m_class;
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        cause.GetClasses(nFirst, nSecond);
        if (nFirst != nSecond && !cause.IsClass(nSecond, TRUE)) {
            nClass = nFirst;
        }
        CAIObjectType type(CAIObjectType::ANYONE);
        type.m_class = nClass;
        CAIObjectType filter(CAIObjectType::ANYONE);
        filter.m_class = nByte;
        bResult = type.OfType(filter, FALSE, FALSE, FALSE);
        return TRUE;
    }
    case 0x40B4: {
        CGameSprite* pSprite = triggerSprite();
        bResult = pSprite != nullptr && pSprite->GetAIType().m_specific == GetAIType().m_specific;
        return TRUE;
    }
    case 0x40BB: {
        CGameObject* pObject = triggerObjectOfType(TYPE_AIBASE);
        bResult = held.IsSprite()
            && static_cast<LONG>(static_cast<CGameSprite*>(pObject)->m_baseStats.m_kitLow) == n;
        return TRUE;
    }
    case 0x40BF:
    case 0x40C0: {
        triggerObjectOfType(TYPE_SPRITE);
        if (!held.IsSprite()) {
            return TRUE;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(held.Get());
        const BYTE nWanted = nId == 0x40BF ? CLASS_RANGER : CLASS_PALADIN;
        const DWORD dwFlag = nId == 0x40BF ? FLAG_RANGER_ALTERNATIVE : FLAG_PALADIN_ALTERNATIVE;
        const CAIObjectType& type = pSprite->GetAIType();
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        bResult = (type.m_class == nWanted || nFirst == nWanted || nSecond == nWanted)
            && (pSprite->m_baseStats.m_flags & dwFlag) != 0;
        return TRUE;
    }
    case 0x40A5: {
        CGameObject* pObject = triggerObjectOfType(TYPE_AIBASE);
        bResult = pObject != nullptr && pObject->GetAIType().GetName().CompareNoCase(trigger.m_string1) == 0;
        return TRUE;
    }
    case 0x40BE: {
        triggerObjectOfType(TYPE_SPRITE);
        bResult = held.IsSprite()
            && static_cast<CGameSprite*>(held.Get())->GetName().CompareNoCase(trigger.m_string1) == 0;
        return TRUE;
    }
    default:
        break;
    }

    // The statistics of the trigger creature.
    switch (nId) {
    case 0x4010:
    case 0x4011:
    case 0x4012:
    case 0x402C:
    case 0x402D:
    case 0x402E:
    case 0x40C3:
    case 0x40C4:
    case 0x40C5:
    case 0x4094:
    case 0x4095:
    case 0x4096:
    case 0x4014:
    case 0x4015:
    case 0x4016:
    case 0x4019:
    case 0x401A:
    case 0x401B:
    case 0x4065:
    case 0x4066:
    case 0x4067:
    case 0x403C:
    case 0x403D:
    case 0x403E:
    case 0x4044:
    case 0x4045:
    case 0x4046:
    case 0x4037:
    case 0x4038:
    case 0x40B0:
    case 0x40B1:
        break;
    default:
        return FALSE;
    }
    CGameSprite* pSprite = triggerSprite();
    if (pSprite == nullptr) {
        return TRUE;
    }
    CDerivedStats& stats = *pSprite->GetActiveStats();
    switch (nId) {
    case 0x4010:
    case 0x4011:
    case 0x4012:
        bResult = Signed(pSprite->m_baseStats.m_hitPoints, n, FamilyOf(nId, 0x4010));
        break;
    case 0x402C:
    case 0x402D:
    case 0x402E: {
        LONG nMax = stats.GetAtOffset(STAT_MAX_HIT_POINTS);
        if (nMax <= 0) {
            nMax = 1;
        }
        const LONG nPercent = static_cast<LONG>(pSprite->m_baseStats.m_hitPoints) * 100 / nMax;
        bResult = Signed(nPercent, n, nId == 0x402C ? EQUAL : (nId == 0x402D ? LESS : GREATER));
        break;
    }
    case 0x40C3:
    case 0x40C4:
    case 0x40C5: {
        // Two-class creatures count both classes' experience; the cap of the class bounds it.
        const CAIObjectType& type = pSprite->m_typeAIOriginal;
        const DWORD nCap = static_cast<DWORD>(pGame->GetRuleTables().GetXPCap(type));
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        DWORD nXP;
        if (nFirst != nSecond) {
            nXP = stats.GetClassXP(type.m_class, nFirst, nFirst, nSecond)
                + stats.GetClassXP(type.m_class, nSecond, nFirst, nSecond);
        } else {
            nXP = static_cast<DWORD>(stats.GetAtOffset(STAT_XP));
        }
        const DWORD nValue = nXP < nCap ? nXP : nCap;
        if (nId == 0x40C3) {
            bResult = static_cast<LONG>(nValue) == n;
        } else {
            bResult = Unsigned(nValue, static_cast<DWORD>(n), nId == 0x40C4 ? GREATER : LESS);
        }
        break;
    }
    case 0x4094:
    case 0x4095:
    case 0x4096:
        bResult = Signed(stats.GetAverageLevel(pSprite->GetAIType().m_class), n, FamilyOf(nId, 0x4094));
        break;
    case 0x4014:
    case 0x4015:
    case 0x4016:
        bResult = Signed(pSprite->m_baseStats.m_morale, nByte, FamilyOf(nId, 0x4014));
        break;
    case 0x4019:
    case 0x401A:
    case 0x401B: {
        // A party member has the party's reputation.
        const LONG nReputation = pGame->GetCharacterPortraitNum(pSprite->GetId()) != -1
            ? pGame->m_nReputation / 10
            : pSprite->m_baseStats.m_reputation;
        bResult = Signed(nReputation, n, FamilyOf(nId, 0x4019));
        break;
    }
    case 0x4065:
    case 0x4066:
    case 0x4067:
        bResult = Signed(pSprite->m_nHappiness, n, FamilyOf(nId, 0x4065));
        break;
    case 0x403C:
    case 0x403D:
    case 0x403E: {
        // The reaction is shown on every evaluation, whatever the answer.
        const BYTE nReaction = GetReaction(pSprite);
        pSprite->FeedBack(FEEDBACK_REACTION, nReaction, 0, 0, -1, 0, CString(""));
        bResult = Signed(nReaction, n, FamilyOf(nId, 0x403C));
        break;
    }
    case 0x4044:
    case 0x4045:
    case 0x4046:
        bResult = Signed(stats.GetAtOffset(static_cast<SHORT>(trigger.m_specificID2)), n, FamilyOf(nId, 0x4044));
        break;
    case 0x4037:
        // The masked bits themselves: any non-zero value is TRUE.
        bResult = static_cast<BOOL>(stats.m_generalState & static_cast<DWORD>(n));
        break;
    case 0x4038:
        bResult = (stats.m_generalState & static_cast<DWORD>(n)) == 0;
        break;
    case 0x40B0:
        bResult = FirstProtectionGroup(stats);
        break;
    case 0x40B1:
        bResult = SecondProtectionGroup(stats);
        break;
    default:
        break;
    }
    return TRUE;
}
