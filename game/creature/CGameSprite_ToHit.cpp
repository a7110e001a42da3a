// CGameSprite: the to-hit roll of one strike: a d20 with the attacker's modifiers against the
// attacker's THAC0 less the target's armour class, the criticals, the feedback line of the roll
// and the chance of the hit side effect.
#include "CGameSprite.h"

#include <algorithm>
#include <limits>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageHandler.h"
#include "CMessageScreenShake.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"
#include "TsUtil.h"
#include "win32/Random.h"

namespace {

// The squared cell distance (x / 16, y / 12) between two points.
LONGLONG ToHitCellDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = a.x / 16 - b.x / 16;
    const LONGLONG dy = a.y / 12 - b.y / 12;
    return dx * dx + dy * dy;
}

// The size term of two creatures, taken as an unsigned byte.
LONG ToHitSizeTerm(CGameSprite& a, CGameSprite& b)
{
    const BYTE nA = a.GetAnimation() != nullptr ? a.GetAnimation()->GetSize() : 0;
    const BYTE nB = b.GetAnimation() != nullptr ? b.GetAnimation()->GetSize() : 0;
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

BOOL CGameSprite::RollToHit(
    CGameSprite* pTarget, CItem* pWeapon, SHORT nAbility, BOOL* pbCritical, BOOL bOffHand)
{
    CDerivedStats& stats = SwingRules::Stats(*this);
    CDerivedStats& targetStats = SwingRules::Stats(*pTarget);
    // 64-bit sums: the statistics are 32-bit values that effects may set to anything.
    LONGLONG nNeeded = static_cast<LONGLONG>(stats.m_nTHAC0) - targetStats.m_nArmorClass;

    const BOOL bRealOffHand = SwingRules::IsOffHand(*this, bOffHand);
    const LONG nRoll = RandomWithBias(20, 0) + 1;
    LONGLONG nTotal = std::clamp<LONGLONG>(nRoll + stats.m_nLuck, 1, 20);

    if (pWeapon != nullptr) {
        pWeapon->Demand();
    }
    const CItemAbilityView ability = SwingRules::AbilityOrDefault(pWeapon, nAbility);
    const BYTE nType = ability.GetType();
    auto release = [pWeapon]() {
        if (pWeapon != nullptr) {
            pWeapon->Release();
        }
    };

    if (ability.GetThac0Bonus() == 0x7FFF) {
        ToHitSideEffect(*this);
        release();
        return TRUE;
    }

    // The target's armour against the damage type.
    switch (ability.GetDamageType()) {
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
    nTotal += bRealOffHand ? stats.m_nStat85 : stats.m_nStat84;

    if (nType != 2 && (stats.m_generalState & 0x10) != 0) {
        nTotal += 4;
        if (stats.m_nStat56 > 1) {
            COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
            if (pGame != nullptr) {
                nNeeded += pGame->GetRuleTables().m_tDEXMOD.GetIntAtPoint(CPoint(2, targetStats.m_nDEX));
            }
        }
    }
    if (!GetCanSeeInvisible() && (targetStats.m_generalState & (0x10 | 0x400000)) != 0) {
        nTotal -= 4;
    }

    // Frozen time: a target that does not act in it is always hit.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr && pWorld->m_tickState.nFreezeTicks > 0
        && pTarget->m_id != pWorld->m_tickState.nFreezeExemptId.load(std::memory_order_relaxed)
        && (targetStats.m_generalState & 0x20) == 0 && targetStats.m_nStat197 == 0) {
        ToHitSideEffect(*this);
        release();
        return TRUE;
    }

    if (nType == 2) {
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
    nTotal += stats.m_typeToHitBonuses.GetBonus(pTarget->m_typeAI);
    nTotal -= targetStats.m_typeProtections.GetBonus(m_typeAI);

    BOOL bHit = nTotal >= nNeeded;
    if (nRoll >= 20 - static_cast<LONGLONG>(stats.m_nStat146)) {
        bHit = TRUE;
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
        bHit = FALSE;
        FeedBack(3, 0, 0, 0, -1, 0, CString());
    }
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
