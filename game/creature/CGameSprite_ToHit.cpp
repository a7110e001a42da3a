// CGameSprite: the to-hit roll of one strike: a d20 with the attacker's modifiers against the
// attacker's THAC0 less the target's armour class, the criticals, the feedback line of the roll
// and the chance of the hit side effect; and the to-hit breakdown that finishes the statistics:
// the weapon, launcher, proficiency, ability, race and effect bonuses of each hand, the extra
// attacks and the fighting styles.
#include "CGameSprite.h"

#include <algorithm>
#include <limits>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageHandler.h"
#include "CMessageScreenShake.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"
#include "TsUtil.h"
#include "win32/Random.h"

namespace {

// The squared cell distance (x / 16, y / 12) between two points.
LONGLONG ToHitCellDistance(const CPoint& a, const CPoint& b)
{
    // Each coordinate becomes a cell number before the subtraction, so x 100 and x 130 (cells 6
    // and 8) lie two cells apart. The result stays squared, so it has to be compared with squared
    // limits.
    const LONGLONG dx = a.x / 16 - b.x / 16;
    const LONGLONG dy = a.y / 12 - b.y / 12;
    return dx * dx + dy * dy;
}

// The size term of two creatures, taken as an unsigned byte.
LONG ToHitSizeTerm(CGameSprite& a, CGameSprite& b)
{
    const BYTE nA = a.GetAnimation() != nullptr ? a.GetAnimation()->GetSize() : 0;
    const BYTE nB = b.GetAnimation() != nullptr ? b.GetAnimation()->GetSize() : 0;
    // Sizes 3 and 5 give 1 + 2 - 1 = 2. The cast keeps the term within 0 to 255, so a negative sum
    // wraps: sizes 1 and 1 give -1, which becomes 255.
    return static_cast<BYTE>(((nA - 1) >> 1) + ((nB - 1) >> 1) - 1);
}

// The side effect of a hit: with stat 142 set and stats 143 and 144 clear, one chance in 100
// (luck + 1 with positive luck, none with negative) gives the attacker effect 246.
void ToHitSideEffect(CGameSprite& attacker)
{
    CDerivedStats& stats = SwingRules::Stats(attacker);
    if (stats.m_nStat142 == 0 || stats.m_nStat143 != 0 || stats.m_nStat144 != 0) {
        return;
    }
    if (RandomWithBias(100, -stats.m_nLuck) != 0) {
        return;
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 246);
    record.param2 = 1;
    record.timing = 0x1000;
    record.duration = 45;
    CGameEffect* pEffect
        = CGameEffect::CreateEffect(&record, attacker.m_pos, attacker.m_id, attacker.m_pos, -1);
    if (pEffect != nullptr) {
        attacker.AddEffect(pEffect, 1, TRUE, TRUE);
    }
}

} // namespace

// The strike hits when nTotal reaches nNeeded, so bonuses go into nTotal and a lower armour class
// raises nNeeded: THAC0 15 needs 12 against armour class 3 and 17 against -2. pTarget must not be
// null. *pbCritical is written only when the roll falls in the critical range, so the caller has
// to give it a value first.
BOOL CGameSprite::RollToHit(
    CGameSprite* pTarget, CItem* pWeapon, SHORT nAbility, BOOL* pbCritical, BOOL bOffHand)
{
    CDerivedStats& stats = SwingRules::Stats(*this);
    CDerivedStats& targetStats = SwingRules::Stats(*pTarget);
    // 64-bit sums: the statistics are 32-bit values that effects may set to anything.
    LONGLONG nNeeded = static_cast<LONGLONG>(stats.m_nTHAC0) - targetStats.m_nArmorClass;

    const BOOL bRealOffHand = SwingRules::IsOffHand(*this, bOffHand);
    const LONG nRoll = RandomWithBias(20, 0) + 1;
    // Luck cannot push the die past its faces: a 19 with luck 3 counts as 20, not 22. nRoll keeps
    // the plain die for the critical and natural 1 tests. The modifiers that follow may still take
    // nTotal outside 1 to 20.
    LONGLONG nTotal = std::clamp<LONGLONG>(nRoll + stats.m_nLuck, 1, 20);

    if (pWeapon != nullptr) {
        // The item stays demanded while its ability is read, so each return below has to call
        // release first to balance this.
        pWeapon->Demand();
    }
    const CItemAbilityView ability = SwingRules::AbilityOrDefault(pWeapon, nAbility);
    const BYTE nType = ability.GetType();
    auto release = [pWeapon]() {
        if (pWeapon != nullptr) {
            pWeapon->Release();
        }
    };

    // 0x7FFF is a marker and not a bonus: the strike hits without a comparison, a critical or a
    // feedback line. UpdateHandToHit leaves the same value out of its sum.
    if (ability.GetThac0Bonus() == 0x7FFF) {
        ToHitSideEffect(*this);
        release();
        return TRUE;
    }

    // The target's armour against the damage type.
    switch (ability.GetDamageType()) {
    // The target's modifiers are added to the attacker's total, so a negative one protects: -2
    // turns a total of 12 into 10.
    case 1:
        nTotal += targetStats.m_nACModifier3;
        break;
    case 2:
    case 5:
        nTotal += targetStats.m_nACModifier1;
        break;
    case 3:
        nTotal += targetStats.m_nACModifier4;
        break;
    case 4:
        nTotal += targetStats.m_nACModifier2;
        break;
    case 6:
        // Types 6 to 8 each pair two modifiers and use the one that is worse for the target: of -3
        // and 1, the attacker gets +1.
        nTotal += std::max(targetStats.m_nACModifier1, targetStats.m_nACModifier3);
        break;
    case 7:
        nTotal += std::max(targetStats.m_nACModifier3, targetStats.m_nACModifier4);
        break;
    case 8:
        nTotal += std::max(targetStats.m_nACModifier1, targetStats.m_nACModifier4);
        break;
    default:
        break;
    }

    nTotal += stats.m_nStat151;
    if (SwingRules::QualifiesForOpportunity(*this, ability) && SwingRules::HoldsNoMeleeWeapon(*pTarget)) {
        nTotal += 4;
    }
    if ((stats.m_generalState & 0x2) != 0) {
        nTotal += 2;
    }
    // UpdateHandToHit gathers the weapon, launcher, proficiency and ability bonuses in these two
    // statistics, so adding the weapon's own bonus here would count it twice.
    nTotal += bRealOffHand ? stats.m_nStat85 : stats.m_nStat84;

    if (nType != 2 && (stats.m_generalState & 0x10) != 0) {
        nTotal += 4;
        if (stats.m_nStat56 > 1) {
            COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
            if (pGame != nullptr) {
                // The cell changes the threshold, not the total: a cell of -3 lowers a needed 12
                // to 9.
                nNeeded += pGame->GetRuleTables().m_tDEXMOD.GetIntAtPoint(CPoint(2, targetStats.m_nDEX));
            }
        }
    }
    if (!GetCanSeeInvisible() && (targetStats.m_generalState & (0x10 | 0x400000)) != 0) {
        nTotal -= 4;
    }

    // Frozen time: a target that does not act in it is always hit.
    COmnGame* pTimeGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pTimeGame != nullptr && pTimeGame->m_nTimeStopTicks.load(std::memory_order_relaxed) > 0
        && pTarget->m_id != pTimeGame->m_idTimeStopCaster.load(std::memory_order_relaxed)
        && (targetStats.m_generalState & 0x20) == 0 && targetStats.m_nStat197 == 0) {
        // This return bypasses the critical, the feedback line and the shared call at the end, so
        // the side effect is rolled here.
        ToHitSideEffect(*this);
        release();
        return TRUE;
    }

    if (nType == 2) {
        // The limits are squared cells: 16 is 4 cells, 1024 is 32 and 4096 is 64. The farthest
        // limit is tested before the middle one, or it would never apply. At 40 cells with a size
        // term of 2 the value is 1598, which costs 2.
        const LONGLONG nDistance = ToHitCellDistance(m_pos, pTarget->m_pos) - ToHitSizeTerm(*this, *pTarget);
        if (nDistance < 16) {
            nTotal -= 8;
        } else if (nDistance > 4096) {
            nTotal -= 5;
        } else if (nDistance > 1024) {
            nTotal -= 2;
        }
    }

    const BYTE nClass = m_typeAI.GetClass();
    if (pTarget->m_typeAI.GetRace() == stats.m_nHatedRace && (nClass == 12 || nClass == 18)) {
        nTotal += 4;
    }
    // The attacker's bonus is looked up by the target's type, and the target's protection by the
    // attacker's type.
    nTotal += stats.m_typeToHitBonuses.GetBonus(pTarget->m_typeAI);
    nTotal -= targetStats.m_typeProtections.GetBonus(m_typeAI);

    BOOL bHit = nTotal >= nNeeded;
    // Statistic 146 widens the critical range downward: at 1, a 19 counts as well as a 20. The
    // range overrides the comparison, and because it is tested before the natural 1, a range wide
    // enough to include 1 makes that roll a hit.
    if (nRoll >= 20 - static_cast<LONGLONG>(stats.m_nStat146)) {
        bHit = TRUE;
        // A helmet cancels only the critical; the strike still hits.
        if (pTarget->m_equipment.m_items[SLOT_HELMET] != nullptr) {
            *pbCritical = FALSE;
            FeedBack(40, 0, 0, 0, -1, 0, CString());
        } else {
            *pbCritical = TRUE;
            FeedBack(2, 0, 0, 0, -1, 0, CString());
            COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
            if (pGame != nullptr && pGame->m_cOptions.m_bCriticalHitScreenShake
                && SwingRules::IsPartyMember(*this) && m_pArea != nullptr
                && m_pArea == pGame->GetVisibleArea() && IsOnScreen(TRUE)) {
                g_pTavrelTessel->m_cMessageHandler.AddMessage(
                    new CMessageScreenShake(5, 10, -10, FALSE, m_id, m_id), TRUE);
            }
        }
    } else if (nRoll == 1) {
        // A plain 1 misses even when nTotal reaches nNeeded.
        bHit = FALSE;
        FeedBack(3, 0, 0, 0, -1, 0, CString());
    }
    // Sent after both overrides so that the line carries the final outcome. The 64-bit total is
    // clamped because the message takes a LONG.
    FeedBack(4,
        static_cast<LONG>(
            std::clamp<LONGLONG>(nTotal, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max())),
        bHit, nRoll, -1, bRealOffHand, CString());

    if (bHit) {
        ToHitSideEffect(*this);
    }
    release();
    return bHit;
}

// ---- the to-hit breakdown of the statistics finishing ----

namespace {

COmnGame* ToHitGame()
{
    // Null when there is no game to ask; UpdateHandToHit then leaves out the terms that come from
    // rule tables.
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Appends one breakdown line with its value.
void ToHitLine(CString& sText, LPCSTR pszFormat, LONG nValue)
{
    CString sLine;
    // The format must hold exactly one %ld, matching the single LONG passed.
    sLine.Format(pszFormat, nValue);
    sText += sLine;
}

// A rule-table cell as a number (a cell outside the table gives the table's default).
LONG ToHitCell(const C2DArray& table, LONG nColumn, LONG nRow)
{
    return table.GetIntAtPoint(CPoint(nColumn, nRow));
}

// The penalty of a creature without proficiency in its weapon, by the first class it is or
// contains.
LONG NonProficiencyPenalty(const CAIObjectType& type)
{
    // The order decides for mixed types: one containing classes 2 and 1 gets 2, and one containing
    // 1 and 4 gets 5. The result is positive, and the caller subtracts it.
    if (type.IsClass(12, TRUE) || type.IsClass(6, TRUE) || type.IsClass(2, TRUE) || type.IsClass(20, TRUE)) {
        return 2;
    }
    if (type.IsClass(3, TRUE) || type.IsClass(11, TRUE)) {
        return 3;
    }
    if (type.IsClass(1, TRUE) || type.IsClass(19, TRUE)) {
        return 5;
    }
    if (type.IsClass(4, TRUE) || type.IsClass(5, TRUE)) {
        return 3;
    }
    return 0;
}

// The attack count (statistic 8: 1-5 whole attacks, 6-10 the half-attack steps) changed by nGain.
SHORT ApplyExtraAttacks(SHORT nAttacks, LONG nGain)
{
    LONG nValue = nAttacks;
    if (nGain > 0) {
        // A positive gain adds whole attacks and stays in its own half of the scale: 7 plus 1
        // gives 8. Past the end both halves settle at 5; without that cap a whole count of 4 plus
        // 2 would become 6 and be read as a half step.
        const LONG nNew = nValue + nGain;
        if (nValue > 5) {
            nValue = nNew > 10 ? 5 : nNew;
        } else {
            nValue = std::min<LONG>(nNew, 5);
        }
    } else if (nGain < 0) {
        // A negative gain of -n adds n attacks less a half, so it crosses between the halves of
        // the scale: -1 turns 2 into 8 and 7 into 2. Results beyond the scale become 5.
        const LONG n = -nGain;
        if (nValue > 5) {
            nValue = std::min<LONG>(nValue + n - 6, 5);
        } else {
            nValue = nValue + n + 5;
            if (nValue > 10) {
                nValue = 5;
            }
        }
    }
    return static_cast<SHORT>(nValue);
}

} // namespace

// Both hands are summed first, then the attack count is reduced, and the styles are applied last
// on top of the hand totals. The hand statistics are added to and not reset here, so they must
// hold only the effects' bonuses on entry; a second run on the same values would count everything
// twice.
void CGameSprite::UpdateToHit()
{
    const BYTE nSlot = m_equipment.m_selectedWeapon;
    CItem* pMain = nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    if (pMain == nullptr) {
        // The fist is wielded (a creature that wields it already keeps it as it is).
        if (nSlot != SLOT_FIST || m_equipment.m_selectedWeaponAbility != 0) {
            SelectWeaponAbility(SLOT_FIST, 0, FALSE, FALSE);
        }
        // Read again from the slot because the selection may just have changed. It can still be
        // null, which the hand update and the test before the styles both handle.
        pMain = m_equipment.m_items[SLOT_FIST];
    }
    CItem* pOff = m_equipment.m_items[SLOT_SHIELD];
    const BOOL bShieldSlotEmpty = pOff == nullptr;
    // An item of type 12 is no second weapon, so it gets no off-hand update. bShieldSlotEmpty
    // remembers that the slot was filled, which later separates style 112 from style 113.
    if (pOff != nullptr && pOff->GetItemType() == 12) {
        pOff = nullptr;
    }

    UpdateHandToHit(pMain, FALSE);
    UpdateHandToHit(pOff, TRUE);
    // Runs after both hands so that the attacks they add are reduced too.
    ReduceAttacks();

    // The fighting styles: only with a selected ability of the main item that is not a ranged one.
    if (pMain == nullptr) {
        return;
    }
    pMain->Demand();
    const CItemAbilityView ability = pMain->GetAbility(m_equipment.m_selectedWeaponAbility);
    // An ability that does not exist gives an empty view, which also rules out the styles. The
    // answers are taken while the item is demanded.
    const BOOL bApplies = ability && ability.GetType() != 2;
    const BOOL bTwoHanded = (pMain->GetFlagsFile() & 0x2) != 0;
    pMain->Release();
    if (!bApplies) {
        return;
    }
    const BOOL bFist = pMain == m_equipment.m_items[SLOT_FIST];
    CDerivedStats& stats = m_derivedStats;
    if (bTwoHanded && !bFist) {
        const SHORT nLevel = GetProficiency(111);
        if (nLevel == 1 || nLevel == 2) {
            // Statistic 86 already holds the main hand's damage total, so the style adds to it
            // here. Only levels 1 and 2 count, and the text shows the damage gained, not the
            // level.
            stats.m_nStat86 += 1;
            stats.m_nStat78 = static_cast<SHORT>(stats.m_nStat78 + (nLevel == 1 ? 2 : 4));
            stats.m_nStat146 += 1;
            m_sDamageTextMainHand += " +Two handed proficiency: 1";
        } else {
            m_sDamageTextMainHand += " +Two handed proficiency: 0";
        }
    } else if (pOff == nullptr && bShieldSlotEmpty && !bFist) {
        const SHORT nLevel = GetProficiency(113);
        if (nLevel == 1 || nLevel == 2) {
            // A lower armour class raises what attackers need in RollToHit: level 2 turns 5 into
            // 3. Statistic 146 at one more makes a 19 critical too.
            stats.m_nArmorClass = static_cast<SHORT>(stats.m_nArmorClass - nLevel);
            stats.m_nStat146 += 1;
        }
    } else if (pOff == nullptr && !bFist) {
        const SHORT nLevel = GetProficiency(112);
        if (nLevel == 1 || nLevel == 2) {
            // RollToHit adds this modifier for damage type 4, so level 1 costs such attackers 2
            // and level 2 costs them 4.
            stats.m_nACModifier2 = static_cast<SHORT>(stats.m_nACModifier2 - 2 * nLevel);
        }
    } else if (pOff != nullptr) {
        // Two weapons: the off hand's and the main hand's penalty by the style's level.
        LONG nOffPenalty = 8;
        LONG nMainPenalty = 4;
        switch (GetProficiency(114)) {
        case 1:
            nOffPenalty = 6;
            nMainPenalty = 2;
            break;
        case 2:
            nOffPenalty = 4;
            nMainPenalty = 0;
            break;
        case 3:
            nOffPenalty = 2;
            nMainPenalty = 0;
            break;
        default:
            break;
        }
        stats.m_nStat85 -= nOffPenalty;
        ToHitLine(m_sToHitTextOffHand, "2 weapons -%ld", nOffPenalty);
        stats.m_nStat84 -= nMainPenalty;
        ToHitLine(m_sToHitTextMainHand, "2 weapons -%ld", nMainPenalty);
    }
}

void CGameSprite::UpdateHandToHit(CItem* pItem, BOOL bOffHand)
{
    CString& sToHit = bOffHand ? m_sToHitTextOffHand : m_sToHitTextMainHand;
    CString& sDamage = bOffHand ? m_sDamageTextOffHand : m_sDamageTextMainHand;
    // Cleared before the null test so that an emptied hand does not keep its old breakdown.
    sToHit = "";
    sDamage = "";
    if (pItem == nullptr) {
        return;
    }
    CDerivedStats& stats = m_derivedStats;
    COmnGame* pGame = ToHitGame();

    pItem->Demand();
    // The selected ability belongs to the main item, so the off hand uses its ability 0.
    const BYTE nAbilityIndex = bOffHand ? 0 : m_equipment.m_selectedWeaponAbility;
    const CItemAbilityView ability = SwingRules::AbilityOrDefault(pItem, nAbilityIndex);
    LONG nHit = 0;
    LONG nDamage = 0;
    LONG nAttacks = 0;

    // 1. The weapon's own bonus (32767: none).
    const SHORT nWeaponBonus = ability.GetThac0Bonus();
    if (nWeaponBonus != 32767) {
        nHit += nWeaponBonus;
    }
    ToHitLine(sToHit, "+Weapon Bonus %ld", nWeaponBonus);

    // 2. The launcher's ability 0.
    SHORT nLauncherSlot = -1;
    // Without a launcher launcherAbility stays an empty view, which the strength test below relies
    // on. A launcher found here stays demanded until the end.
    CItem* pLauncher = GetLauncher(ability.GetBytes(), &nLauncherSlot);
    CItemAbilityView launcherAbility;
    if (pLauncher != nullptr) {
        pLauncher->Demand();
        launcherAbility = SwingRules::AbilityOrDefault(pLauncher, 0);
        nHit += launcherAbility.GetThac0Bonus();
        ToHitLine(sToHit, "+Launcher %ld", launcherAbility.GetThac0Bonus());
    }

    // 3. Proficiency, with the item or its launcher, whichever is higher.
    SHORT nProficiency = GetItemProficiency(pItem);
    if (pLauncher != nullptr) {
        nProficiency = std::max(nProficiency, GetItemProficiency(pLauncher));
    }
    const LONG nHitBefore = nHit;
    const BOOL bCharGen = g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pActiveEngine != nullptr
        && g_pTavrelTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineCreateChar);
    if (nProficiency < 0) {
        WarningFailed(__LINE__, "CGameSprite_ToHit.cpp", "FALSE", "negative proficiency");
        nHit -= nProficiency;
    } else if (nProficiency == 0 && (SwingRules::IsPartyMember(*this) || bCharGen)) {
        nHit -= NonProficiencyPenalty(m_typeAI);
    } else if (pGame != nullptr) {
        const CRuleTables& rules = pGame->GetRuleTables();
        nHit += ToHitCell(rules.m_tWSPECIAL, 0, nProficiency);
        const LONG nProfDamage = ToHitCell(rules.m_tWSPECIAL, 1, nProficiency);
        nDamage += nProfDamage;
        ToHitLine(sDamage, "+Proficiency %ld", nProfDamage);
        if (m_typeAI.IsClass(12, TRUE) || m_typeAI.IsClass(6, TRUE) || m_typeAI.IsClass(2, TRUE)) {
            // Columns start at 0 for level 1. The cell uses the gain code of ApplyExtraAttacks,
            // where a negative number includes a half attack.
            const LONG nColumn = static_cast<LONG>(stats.GetWarriorLevel(m_typeAI.GetClass())) - 1;
            nAttacks = ToHitCell(rules.m_tWSPATCK, nColumn, nProficiency);
        } else if (m_typeAI.GetClass() == 20 && pItem == m_equipment.m_items[SLOT_FIST]) {
            const LONG nLevel = std::min<LONG>(stats.GetAverageLevel(m_typeAI.GetClass()), 20);
            // q counts half attacks, one for each three levels. An even q becomes whole attacks
            // and an odd one the negative code: level 9 gives q = 3 and -2, one and a half more
            // attacks; level 12 gives q = 4 and 2. Below level 3 nothing is added.
            const LONG q = nLevel / 3;
            nAttacks = (q % 2 == 0) ? std::min<LONG>(q / 2, 4) : -(q / 2 + 1);
        }
    }
    ToHitLine(sToHit, "+Proficiency %ld", nHit - nHitBefore);

    // 4. Ranged: dexterity and the missile bonuses; otherwise strength where the ability uses it.
    const BOOL bRanged = SwingRules::IsRangedType(ability.GetType());
    if (pGame != nullptr) {
        const CRuleTables& rules = pGame->GetRuleTables();
        if (bRanged) {
            const LONG nDex = ToHitCell(rules.m_tDEXMOD, 1, stats.m_nDEX);
            nHit += nDex;
            ToHitLine(sToHit, "+Dex %ld", nDex);
            nHit += stats.m_nStat72;
            ToHitLine(sToHit, "+Missile %ld", stats.m_nStat72);
            nDamage += stats.m_nStat168;
            ToHitLine(sDamage, "+Missile %ld", stats.m_nStat168);
        } else if ((ability.GetFlags() & 0x1) != 0 || (launcherAbility && (launcherAbility.GetFlags() & 0x1) != 0)) {
            const LONG nStr = ToHitCell(rules.m_tSTRMOD, 0, stats.m_nSTR);
            nHit += nStr;
            ToHitLine(sToHit, "+STR %ld", nStr);
            const LONG nStrEx = ToHitCell(rules.m_tSTRMODEX, 0, stats.m_nSTRExtra);
            nHit += nStrEx;
            ToHitLine(sToHit, "+STREX %ld", nStrEx);
        }
    }

    // 5. Melee bonuses.
    if (!bRanged) {
        nHit += stats.m_nStat166;
        ToHitLine(sToHit, "+Melee bonus %ld", stats.m_nStat166);
        nDamage += stats.m_nStat167;
        ToHitLine(sDamage, "+Melee bonus %ld", stats.m_nStat167);
    }

    // 6. Fist bonuses.
    if (m_equipment.m_selectedWeapon == SLOT_FIST) {
        nHit += stats.m_nStat170;
        ToHitLine(sToHit, "+Fist bonus %ld", stats.m_nStat170);
        nDamage += stats.m_nStat171;
        ToHitLine(sDamage, "+Fist bonus %ld", stats.m_nStat171);
    }

    // 7. Race: elves with bows and swords, halflings with slings.
    LONG nRacial = 0;
    const WORD nLauncherType = pLauncher != nullptr ? pLauncher->GetItemType() : 0;
    const WORD nItemType = pItem->GetItemType();
    if (m_typeAI.GetRace() == 2) {
        // With a launcher, only the launcher's type decides; the item's own type counts only when
        // it is used without one.
        if (pLauncher != nullptr ? nLauncherType == 15 : (nItemType == 19 || nItemType == 20)) {
            nRacial = 1;
        }
    } else if (m_typeAI.GetRace() == 5) {
        if (pLauncher != nullptr ? nLauncherType == 18 : nItemType == 24) {
            nRacial = 1;
        }
    }
    nHit += nRacial;
    ToHitLine(sToHit, "+Racial %ld", nRacial);

    // 8. What the effects left, then the totals.
    LONG& nHandHit = bOffHand ? stats.m_nStat85 : stats.m_nStat84;
    LONG& nHandDamage = bOffHand ? stats.m_nStat87 : stats.m_nStat86;
    // Printed before the sums are added, so the lines show the effects' share alone.
    ToHitLine(sToHit, "+Effects %ld", nHandHit);
    ToHitLine(sDamage, "+Effects %ld", nHandDamage);
    // The sum is made unsigned because effects can leave extreme values, and a signed overflow
    // would be undefined.
    nHandHit = static_cast<LONG>(static_cast<DWORD>(nHandHit) + static_cast<DWORD>(nHit));
    nHandDamage = static_cast<LONG>(static_cast<DWORD>(nHandDamage) + static_cast<DWORD>(nDamage));

    // 9. Extra attacks: the off hand always gives one.
    if (bOffHand) {
        // This replaces any gain from proficiency. With a main-hand gain of -1, a count of 1
        // becomes 7, and the off hand then makes it 8.
        nAttacks = 1;
    }
    // A creature with no attacks gains none.
    if (stats.m_nNumberOfAttacks != 0 && nAttacks != 0) {
        stats.m_nNumberOfAttacks = ApplyExtraAttacks(stats.m_nNumberOfAttacks, nAttacks);
    }

    if (pLauncher != nullptr) {
        pLauncher->Release();
    }
    pItem->Release();
}

void CGameSprite::ReduceAttacks()
{
    CDerivedStats& stats = m_derivedStats;
    if ((stats.m_generalState & 0x8000) == 0 || stats.m_nStat155 != 0) {
        return;
    }
    static const SHORT REDUCED[2][10] = {
        { 1, 7, 2, 8, 3, 6, 1, 7, 2, 8 },
        { 6, 1, 7, 2, 8, 6, 1, 7, 2, 8 },
    };
    const SHORT nAttacks = stats.m_nNumberOfAttacks;
    if (nAttacks >= 1 && nAttacks <= 10) {
        // The rows differ only for the whole counts: 4 becomes 8 in the first row and 2 in the
        // second, while 8 becomes 7 in both. A count outside 1 to 10, such as 0, is left alone
        // because it has no column.
        stats.m_nNumberOfAttacks = REDUCED[stats.m_nStat185 != 0 ? 1 : 0][nAttacks - 1];
    }
}
