// CGameSprite: the statistics finishing that follows each rebuild of the derived statistics: the
// rule-table bonuses that depend on the final ability scores and levels (armour class from
// dexterity, thief skills, lore, priest bonus spells, hit points from constitution), the limits of
// hit points and experience, the level-up notice, a few state rules and the to-hit breakdown.
#include "CGameSprite.h"

#include <algorithm>
#include <climits>

#include "CGameEffect.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SwingRules.h"

namespace {

constexpr DWORD STATE_FROZEN_DEATH = 0x40;
constexpr DWORD STATE_STONE_DEATH = 0x80;
constexpr DWORD STATE_DEAD = 0x800;

// The game's difficulty modifier in force: the session's while one is open.
LONG FinishDifficultyModifier(COmnGame& game)
{
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    return bSession ? game.m_cOptions.m_nMPDifficultyMultiplier : game.m_cOptions.m_nDifficultyMultiplier;
}

// The lasting effects hold an effect of the id.
BOOL HoldsEffect(CGameEffectList& list, DWORD nEffectId)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(list.GetNext(pos));
        if (pEffect != nullptr && pEffect->m_effectId == nEffectId) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

void CGameSprite::FinishStatistics()
{
    // 1. Nothing while the creature file is being read.
    if (m_bLoadingCreatureData) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats& stats = m_derivedStats;

    // 2.
    ClearDisablingStates();
    CheckForLevelUp(0xFFFF);

    // 3. Armour class from dexterity.
    stats.m_nArmorClass = static_cast<SHORT>(
        stats.m_nArmorClass + rules.m_tDEXMOD.GetIntAtPoint(CPoint(2, stats.m_nDEX)));

    // 4. Thief skills (the last three are 32-bit statistics carried as 16-bit values).
    WORD nPickPockets = static_cast<WORD>(stats.m_nPickPocket);
    WORD nOpenLocks = static_cast<WORD>(stats.m_nLockPicking);
    WORD nFindTraps = static_cast<WORD>(stats.m_nTraps);
    WORD nMoveSilently = static_cast<WORD>(stats.m_nMoveSilently);
    WORD nHide = static_cast<WORD>(stats.m_nHideInShadows);
    WORD nDetect = static_cast<WORD>(stats.m_nDetectIllusion);
    WORD nSetTraps = static_cast<WORD>(stats.m_nSetTraps);
    rules.AddThiefSkillBonuses(
        m_typeAI, stats, &nPickPockets, &nOpenLocks, &nFindTraps, &nMoveSilently, &nHide, &nDetect, &nSetTraps);
    stats.m_nPickPocket = static_cast<SHORT>(nPickPockets);
    stats.m_nLockPicking = static_cast<SHORT>(nOpenLocks);
    stats.m_nTraps = static_cast<SHORT>(nFindTraps);
    stats.m_nMoveSilently = static_cast<SHORT>(nMoveSilently);
    stats.m_nHideInShadows = static_cast<SHORT>(nHide);
    stats.m_nDetectIllusion = static_cast<SHORT>(nDetect);
    stats.m_nSetTraps = static_cast<SHORT>(nSetTraps);

    // 5. Lore from the two lore abilities.
    const LONG nLore = static_cast<LONG>(stats.m_nLore)
        + rules.GetLoreBonus(static_cast<BYTE>(stats.m_nWIS), static_cast<BYTE>(stats.m_nINT));
    stats.m_nLore = static_cast<SHORT>(std::max<LONG>(nLore, 0));

    // 6. Priest bonus spells by wisdom.
    if (m_typeAIPersistent.IsClass(3, TRUE) || m_typeAIPersistent.IsClass(11, TRUE)) {
        for (INT n = 0; n < PRIEST_LEVELS; n++) {
            if (m_memorizedSpellsLevelPriest[n] == nullptr || stats.m_memorizationPriest[n].m_nMemorizable == 0) {
                continue;
            }
            INT nBonus = 0;
            rules.GetMaxPriestSpells(m_typeAIPersistent, stats, n + 1, &nBonus);
            stats.m_memorizationPriest[n].m_nMemorizable
                = static_cast<WORD>(stats.m_memorizationPriest[n].m_nMemorizable + nBonus);
        }
    }

    // 7. Hit points from constitution.
    const LONG nBonus = rules.GetConHPBonus(m_typeAI, stats, static_cast<BYTE>(stats.m_nCON));
    const LONG nPrevious = m_nConHPBonus;
    // Hit points are 16-bit: every change saturates to the signed 16-bit range.
    auto saturate = [](LONGLONG n) -> SHORT {
        return static_cast<SHORT>(std::clamp<LONGLONG>(n, SHRT_MIN, SHRT_MAX));
    };
    if (nBonus > nPrevious) {
        const LONGLONG nGain = static_cast<LONGLONG>(nBonus) - nPrevious;
        if ((stats.m_generalState & (STATE_DEAD | STATE_STONE_DEATH | STATE_FROZEN_DEATH)) == 0) {
            m_baseStats.m_hitPoints = saturate(m_baseStats.m_hitPoints + nGain);
        } else {
            m_baseStats.m_hitPoints = 0;
        }
        stats.m_nMaxHitPoints = saturate(stats.m_nMaxHitPoints + nGain);
        m_baseStats.m_maxHitPoints = saturate(m_baseStats.m_maxHitPoints + nGain);
    } else if (nBonus < nPrevious) {
        const LONGLONG nLoss = static_cast<LONGLONG>(nPrevious) - nBonus;
        stats.m_nMaxHitPoints = saturate(stats.m_nMaxHitPoints - nLoss);
        m_baseStats.m_maxHitPoints = saturate(m_baseStats.m_maxHitPoints - nLoss);
    }
    const SHORT nAverage = static_cast<BYTE>(stats.GetAverageLevel(m_typeAI.GetClass()));
    if (stats.m_nMaxHitPoints < nAverage) {
        stats.m_nMaxHitPoints = nAverage;
    }
    m_nConHPBonus = nBonus;
    m_bConHPBonusPending = FALSE;

    // 8. Current hit points within the maximum; the recorded hit points follow them up.
    if (m_baseStats.m_hitPoints > stats.m_nMaxHitPoints) {
        m_baseStats.m_hitPoints = stats.m_nMaxHitPoints;
    }
    if (m_nMoraleHitPoints < m_baseStats.m_hitPoints) {
        m_nMoraleHitPoints = m_baseStats.m_hitPoints;
    }

    // 9. Hit points far below zero on a creature that is not dead wrap back (16-bit).
    if (m_baseStats.m_hitPoints < -200 && (stats.m_generalState & STATE_DEAD) == 0) {
        m_baseStats.m_hitPoints = static_cast<SHORT>(static_cast<WORD>(m_baseStats.m_hitPoints) + 11943u);
        if (m_baseStats.m_hitPoints > stats.m_nMaxHitPoints) {
            m_baseStats.m_hitPoints = stats.m_nMaxHitPoints;
        }
        if (m_nMoraleHitPoints < m_baseStats.m_hitPoints) {
            m_nMoraleHitPoints = m_baseStats.m_hitPoints;
        }
    }

    const BOOL bPartyMember = SwingRules::IsPartyMember(*this);
    // 10. The experience cap and the level-up notice of a party member.
    if (bPartyMember) {
        const LONG nCap = rules.GetXPCap(m_typeAIPersistent);
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        m_typeAIPersistent.GetClasses(nFirst, nSecond);
        const BYTE nClass = m_typeAIPersistent.GetClass();
        // A class without a cap (-1) keeps its experience; a second share above the cap leaves
        // none rather than wrapping.
        if (nCap >= 0 && nFirst != nSecond) {
            const LONGLONG nShareFirst = stats.GetClassXP(nClass, nFirst, nSecond, nFirst);
            const LONGLONG nShareSecond = stats.GetClassXP(nClass, nFirst, nSecond, nSecond);
            if (nShareFirst + nShareSecond > nCap) {
                stats.m_nXP = static_cast<DWORD>(std::max<LONGLONG>(nCap - nShareSecond, 0));
            }
        } else if (nCap >= 0 && stats.m_nXP > static_cast<DWORD>(nCap)) {
            stats.m_nXP = static_cast<DWORD>(nCap);
        }

        CDerivedStats next(stats);
        rules.UpdateClassLevels(m_typeAIPersistent, next);
        const BOOL bLevelsDiffer = next.m_nLevel1 != stats.m_nLevel1 || next.m_nLevel2 != stats.m_nLevel2
            || next.m_nLevel3 != stats.m_nLevel3;
        if (bLevelsDiffer) {
            if (!m_bLevelUpNotice && (GetActiveStats()->m_generalState & STATE_DEAD) == 0
                && !HoldsEffect(m_timedEffects, 216)) {
                FeedBack(21, 0, 0, 0, 0, 0, CString());
                m_bLevelUpNotice = TRUE;
            }
        } else {
            m_bLevelUpNotice = FALSE;
        }
    }

    // 11. Exceptional strength only at strength 18.
    if (stats.m_nSTR != 18) {
        stats.m_nSTRExtra = 0;
    }

    // 12. The visual range.
    if ((stats.m_generalState & 0x40000) != 0) {
        stats.m_nStat147 = 2;
    }
    if (static_cast<LONG>(m_nVisualRange) != stats.m_nStat147) {
        SetVisualRange(static_cast<BYTE>(stats.m_nStat147));
    }

    // 13. An ability score of 0 or less kills.
    if (stats.m_nSTR <= 0 || stats.m_nINT <= 0 || stats.m_nWIS <= 0 || stats.m_nDEX <= 0 || stats.m_nCON <= 0
        || stats.m_nCHR <= 0) {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, 13);
        record.param2 = 4;
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, m_pos, -1);
        if (pEffect != nullptr) {
            AddEffect(pEffect, 1, TRUE, TRUE);
        }
    }

    // 14. A party member under state 0x2000 returns to the party's side.
    if (bPartyMember && (stats.m_generalState & 0x2000) != 0 && m_typeAI.GetEA() <= 30) {
        m_typeAI.SetEA(2);
        stats.m_generalState &= ~static_cast<DWORD>(0x2000);
    }

    // 15. The easiest difficulty gives party members luck.
    if (bPartyMember && FinishDifficultyModifier(*pGame) < -25) {
        stats.m_nLuck = static_cast<SHORT>(stats.m_nLuck + 6);
    }

    // 16.
    UpdateToHit();
}

// A party member's levels rise only through the character record screen's level-up, which also
// gives the hit points, saves and THAC0 of the new levels (the notice of step 10 asks for it); a
// creature outside an area is being built (character generation, a tool) and is left to its
// builder. Every other classed creature takes the levels its experience reaches at once, with the
// class abilities of those levels. Levels never fall here: a drain lowers the derived levels
// through its effect, and a fall from grace is CheckForFall's.
void CGameSprite::CheckForLevelUp(DWORD nExperience)
{
    const BYTE nClass = m_typeAIPersistent.GetClass();
    if (nClass < 1 || nClass > 20 || m_pArea == nullptr || m_bLevelingUp || m_baseStats.m_level1 == 0) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || SwingRules::IsPartyMember(*this)) {
        return;
    }
    if ((GetActiveStats()->m_generalState & STATE_DEAD) != 0 || HoldsEffect(m_timedEffects, 216)) {
        return;
    }
    // The levels of the creature record, raised by the experience given (0xFFFF: its own).
    CDerivedStats old(m_derivedStats);
    old.m_nLevel1 = m_baseStats.m_level1;
    old.m_nLevel2 = m_baseStats.m_level2;
    old.m_nLevel3 = m_baseStats.m_level3;
    CDerivedStats next(old);
    if (nExperience != 0xFFFF) {
        next.m_nXP = nExperience;
    }
    // Without an experience table no threshold stops the walk: there are no levels to reach.
    CRuleTables& rules = pGame->GetRuleTables();
    if (rules.m_tXPLevel.GetHeight() == 0) {
        return;
    }
    rules.UpdateClassLevels(m_typeAIPersistent, next);
    if (next.m_nLevel1 == old.m_nLevel1 && next.m_nLevel2 == old.m_nLevel2
        && next.m_nLevel3 == old.m_nLevel3) {
        return;
    }
    m_baseStats.m_level1 = static_cast<BYTE>(next.m_nLevel1);
    m_baseStats.m_level2 = static_cast<BYTE>(next.m_nLevel2);
    m_baseStats.m_level3 = static_cast<BYTE>(next.m_nLevel3);
    m_derivedStats.m_nLevel1 = next.m_nLevel1;
    m_derivedStats.m_nLevel2 = next.m_nLevel2;
    m_derivedStats.m_nLevel3 = next.m_nLevel3;
    AddLevelAbilities(old, FALSE);
    m_bRefreshStats = TRUE;
}
