// CGameSprite: the damage roll of a strike that hit. The result is not applied here: a new damage
// effect carries the amount and the damage type to the target, where the effect system applies
// it like any other effect.
//
// Amounts are worked out in 64 bits and held within the SHORT range before the minimum, before
// the critical doubling and at the end (the statistics are 32-bit values that effects may set to
// anything): an ITM ability may ask for 255 dice of 255 sides, and a
// backstab multiplier and the doubling would otherwise wrap to a negative amount.
//
// Also the delay of the hurt voice that the damage effect plays for poison.
#include "CGameSprite.h"

#include <algorithm>
#include <climits>

#include "CGameEffect.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"
#include "TsUtil.h"
#include "win32/Random.h"

namespace {

// Damage within the SHORT range.
LONGLONG DamageClampShort(LONGLONG n)
{
    return std::clamp<LONGLONG>(n, SHRT_MIN, SHRT_MAX);
}

// The dice of an ability, the alternative ones when the target's record flag 0x2000 asks for them
// and the ability has some.
struct SDamageDice {
    int nCount;
    int nSize;
    int nBonus;
};

SDamageDice DamageDiceOf(const CItemAbilityView& ability, BOOL bAlternative)
{
    if (bAlternative && ability.GetAltDiceSize() != 0) {
        return { ability.GetAltDiceCount(), ability.GetAltDiceSize(), ability.GetAltDamageBonus() };
    }
    return { ability.GetDamageDiceCount(), ability.GetDamageDiceSize(), ability.GetDamageBonus() };
}

// One die: the random part rand() x size / 32768 + bias, at most size - 1, at least 0, plus 1.
int DamageRollDie(int nSize, LONGLONG nBias)
{
    LONGLONG nRoll = static_cast<LONGLONG>(rand()) * nSize / 32768 + nBias;
    nRoll = std::min<LONGLONG>(nRoll, nSize - 1);
    nRoll = std::max<LONGLONG>(nRoll, 0);
    return static_cast<int>(nRoll) + 1;
}

// Column 1 of a strength table at a row, the table's default outside it.
int DamageStrengthBonus(const C2DArray& table, LONG nRow)
{
    return table.GetIntAtPoint(CPoint(1, nRow));
}

} // namespace

CGameEffect* CGameSprite::RollDamage(CItem* pWeapon, CItem* pLauncher, SHORT nAbility, BOOL bCritical,
    CAIObjectType* pTargetType, SHORT nTargetFacing, SHORT nAttackDirection, CGameSprite* pTarget,
    BOOL bOffHand)
{
    CDerivedStats& stats = SwingRules::Stats(*this);
    CDerivedStats& targetStats = SwingRules::Stats(*pTarget);
    const BOOL bRealOffHand = SwingRules::IsOffHand(*this, bOffHand);
    if (pWeapon != nullptr) {
        pWeapon->Demand();
    }
    const CItemAbilityView ability = SwingRules::AbilityOrDefault(pWeapon, nAbility);
    const BOOL bAlternative = (pTarget->m_baseStats.m_flags & 0x2000) != 0;
    const LONGLONG nBias = static_cast<LONGLONG>(stats.m_nLuck) + stats.m_nStat145;

    // The weapon's dice.
    const SDamageDice dice = DamageDiceOf(ability, bAlternative);
    const LONGLONG nMinimum = dice.nCount != 0 ? 1 : 0;
    LONGLONG nDamage = 0;
    for (int i = 0; i < dice.nCount; i++) {
        nDamage += DamageRollDie(dice.nSize, nBias);
    }
    nDamage += dice.nBonus;
    BOOL bDamaging = (dice.nCount != 0 && dice.nSize != 0) || dice.nBonus != 0;

    // The launcher's dice (they do not change the minimum).
    CItemAbilityView launcherAbility;
    if (pLauncher != nullptr) {
        pLauncher->Demand();
        launcherAbility = SwingRules::AbilityOrDefault(pLauncher, 0);
        const SDamageDice extra = DamageDiceOf(launcherAbility, bAlternative);
        for (int i = 0; i < extra.nCount; i++) {
            nDamage += DamageRollDie(extra.nSize, nBias);
            bDamaging = TRUE;
        }
        nDamage += extra.nBonus;
    }

    if (bDamaging) {
        nDamage
            += static_cast<LONGLONG>(stats.m_nStat50) + (bRealOffHand ? stats.m_nStat87 : stats.m_nStat86);
    }

    // The attack of opportunity.
    if (SwingRules::QualifiesForOpportunity(*this, ability) && SwingRules::HoldsNoMeleeWeapon(*pTarget)) {
        nDamage += 4;
    }

    // Backstab.
    const BOOL bStatBackstab = stats.m_nStat192 != 0;
    if (bDamaging && ability.GetType() != 2 && ((stats.m_generalState & 0x10) != 0 || bStatBackstab)
        && stats.m_nStat56 != 1) {
        BOOL bBackstab = TRUE;
        if (m_typeAI.GetEA() <= 30 && !bStatBackstab) {
            // Within two steps of the target's facing on the circle of 16 directions.
            const int nSteps = ((nAttackDirection - nTargetFacing) % 16 + 16) % 16;
            bBackstab = nSteps <= 2 || nSteps >= 14;
        }
        if (bBackstab) {
            if ((GetKit() & 0x40000000) != 0 || targetStats.m_nStat176 != 0) {
                FeedBack(64, 0, 0, 0, -1, 0, CString());
            } else if (pWeapon != nullptr && (pWeapon->GetUsability() & 0x400000) != 0) {
                FeedBack(28, 0, 0, 0, -1, 0, CString());
            } else {
                nDamage = DamageClampShort(nDamage * std::max<LONGLONG>(stats.m_nStat56, 1));
                FeedBack(1, 0, 0, 0, -1, 0, CString());
            }
        }
    }

    if (bDamaging && (stats.m_generalState & 0x2) != 0) {
        nDamage += 2;
    }
    if (bDamaging
        && ((ability.GetFlags() & 0x1) != 0
            || (launcherAbility && (launcherAbility.GetFlags() & 0x1) != 0))) {
        COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
        if (pGame != nullptr) {
            CRuleTables& rules = pGame->GetRuleTables();
            nDamage += static_cast<LONGLONG>(DamageStrengthBonus(rules.m_tSTRMOD, stats.m_nSTR))
                + DamageStrengthBonus(rules.m_tSTRMODEX, stats.m_nSTRExtra);
        }
    }
    const BYTE nClass = m_typeAI.GetClass();
    if (bDamaging && pTargetType != nullptr && pTargetType->GetRace() == stats.m_nHatedRace
        && (nClass == 12 || nClass == 18)) {
        nDamage += 4;
    }
    if (pTargetType != nullptr) {
        nDamage += stats.m_typeDamageBonuses.GetBonus(*pTargetType);
    }

    nDamage = std::max(DamageClampShort(nDamage), nMinimum);
    if (bCritical) {
        nDamage = DamageClampShort(nDamage * 2);
    }

    DWORD dwType = 0;
    switch (ability.GetDamageType()) {
    case 1:
        dwType = 0x100000;
        break;
    case 3:
        dwType = 0x1000000;
        break;
    case 4:
        dwType = 0x800000;
        break;
    case 5:
        dwType = 0x8000000;
        break;
    case 6:
        dwType = targetStats.m_nResistCrushing < targetStats.m_nResistPiercing ? 0 : 0x100000;
        break;
    case 7:
        dwType = targetStats.m_nResistSlashing < targetStats.m_nResistPiercing ? 0x1000000 : 0x100000;
        break;
    case 8:
        dwType = targetStats.m_nResistSlashing < targetStats.m_nResistCrushing ? 0 : 0x1000000;
        break;
    default:
        break;
    }

    if (pLauncher != nullptr) {
        pLauncher->Release();
    }
    if (pWeapon != nullptr) {
        pWeapon->Release();
    }

    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 12);
    CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, pTarget->m_pos, -1);
    if (pEffect != nullptr) {
        pEffect->m_param1 = static_cast<LONG>(static_cast<SHORT>(DamageClampShort(nDamage)));
        pEffect->m_param2 = static_cast<LONG>(dwType);
        pEffect->m_sourceX = m_pos.x;
        pEffect->m_sourceY = m_pos.y;
        pEffect->m_sourceId = m_id;
        pEffect->m_sourceTarget = pTarget->m_id;
    }
    return pEffect;
}

BOOL CGameSprite::HurtSoundDelayRunning() const
{
    // The difference read as signed, so that the pass counter may wrap.
    return static_cast<LONG>(m_nHurtSoundDelayEnd - m_nAITicks) > 0;
}

void CGameSprite::StartHurtSoundDelay(DWORD nPasses)
{
    m_nHurtSoundDelayEnd = m_nAITicks + nPasses;
}
