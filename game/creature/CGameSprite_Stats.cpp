// CGameSprite: the statistics refresh.
//
// m_derivedStats is derived data: the creature record gives the base values and every effect of
// the two effect lists adds to them on each rebuild. UpdateEffectsAndStats keeps it in step:
// the interval work runs once per 15 AI ticks (phased by the id) or when forced, the rebuild
// only when it is needed. While a pass runs m_bStatsReady is FALSE, so every reader takes
// m_tempStats, the last complete statistics, and a request that arrives then (an effect applied
// during the pass) is only counted and served by a further pass of the same call.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CGameEffect.h"
#include "CGameEffectHeal.h"
#include "CMessageHandler.h"
#include "CMessageSetImmunityList.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "win32/Random.h"

namespace {

// Requests counted during a pass are served by at most this many further passes.
constexpr SHORT STATS_MAX_PENDING_PASSES = 5;
// AI ticks of one interval.
constexpr DWORD STATS_INTERVAL_TICKS = 15;

COmnGame* StatsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The integer of a rule-table cell (column, row); the table's default outside it.
INT StatsTableInt(const C2DArray& table, INT nColumn, INT nRow)
{
    return atoi(static_cast<const char*>(table.GetAtPoint(CPoint(nColumn, nRow))));
}

// The world freeze: its countdown (0 when none holds), and the object exempt from it.
DWORD StatsWorldFreeze(LONG* pExemptId)
{
    COmnGame* pTimeGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pTimeGame == nullptr) {
        *pExemptId = CGameObjectArray::INVALID_INDEX;
        return 0;
    }
    *pExemptId = pTimeGame->m_idTimeStopCaster.load(std::memory_order_relaxed);
    return static_cast<DWORD>(pTimeGame->m_nTimeStopTicks.load(std::memory_order_relaxed));
}

} // namespace

// The snapshot of this pass: the movement rate, the state word and the spell-level records, the
// reference against which the next rebuild sees what changed.
void CGameSprite::TakeStatsSnapshot()
{
    m_snapshotMovementRate = m_animation.m_animation != nullptr ? m_animation.GetPersonalSpace() : 0;
    m_snapshotState = m_derivedStats.m_generalState;
    for (INT n = 0; n < MAGE_LEVELS; n++) {
        m_snapshotMageLevels[n] = m_derivedStats.m_memorizationMage[n];
    }
    for (INT n = 0; n < PRIEST_LEVELS; n++) {
        m_snapshotPriestLevels[n] = m_derivedStats.m_memorizationPriest[n];
    }
}

BOOL CGameSprite::UpdateEffectsAndStats()
{
    m_nUpdateEffectsAndStatsCalls++;
    // Only the machine that runs the creature changes it (no session is open, or this machine
    // controls it).
    if (!IsControlledHere()) {
        return FALSE;
    }
    COmnGame* pGame = StatsGame();

    // The world freeze holds every creature but the exempt one and those its statistic 197
    // exempts; when it ends, the statistics are rebuilt.
    LONG nExemptId = CGameObjectArray::INVALID_INDEX;
    if (StatsWorldFreeze(&nExemptId) != 0) {
        if (m_id != nExemptId && GetActiveStats()->GetAtOffset(197) == 0) {
            m_bFrozenByCountdown = TRUE;
        }
    } else if (m_bFrozenByCountdown) {
        m_bFrozenByCountdown = FALSE;
        m_bRefreshStats = TRUE;
    }

    // A pass of this creature runs further up the call stack: count the request.
    if (!m_bStatsReady) {
        m_nStatsRefreshPending++;
        return TRUE;
    }

    BOOL bResult = TRUE;
    m_bImmunityListChanged = FALSE;
    for (;;) {
        m_bStatsReady = FALSE;
        m_nStatsRefreshPending = std::min(m_nStatsRefreshPending, STATS_MAX_PENDING_PASSES);

        if (m_nAITicks % STATS_INTERVAL_TICKS == static_cast<DWORD>(m_id) % STATS_INTERVAL_TICKS
            || m_bRefreshStats || m_bFirstStatsRefresh) {
            const DWORD nGameTime = pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;

            // Regeneration: the table gives the game seconds per regenerated hit point.
            INT nInterval = 0;
            if (pGame != nullptr) {
                nInterval = StatsTableInt(pGame->GetRuleTables().m_tHPCONBon, 3,
                    static_cast<INT>(GetActiveStats()->GetAtOffset(41)) - 1);
            }
            if (nInterval == 0) {
                m_nLastRegenerationTime = nGameTime;
            } else {
                const DWORD nPoints = (nGameTime - m_nLastRegenerationTime) / static_cast<DWORD>(nInterval)
                    / STATS_INTERVAL_TICKS;
                if (nPoints > 0) {
                    CGameEffectHeal* pHeal = new CGameEffectHeal();
                    pHeal->m_effectId = CGameEffectHeal::EFFECT_ID;
                    pHeal->m_param1 = static_cast<LONG>(nPoints);
                    pHeal->m_param2 = 0;
                    AddEffect(pHeal, 1, TRUE, TRUE);
                    m_nLastRegenerationTime = nGameTime;
                }
            }

            // The rolls of the interval, shared by every effect, save and action in it.
            for (INT n = 0; n < 5; n++) {
                m_saveRolls[n] = static_cast<BYTE>((rand() * 20 >> 15) + 1);
            }
            m_nPercentRoll1 = static_cast<BYTE>(rand() * 100 >> 15);
            m_nPercentRoll2 = static_cast<BYTE>(rand() * 100 >> 15);
            m_nRoll20A = static_cast<BYTE>(rand() * 20 >> 15);
            m_nRoll20B = static_cast<BYTE>(rand() * 20 >> 15);

            // Party members: lore and encumbrance.
            BOOL bEncumbranceChanged = FALSE;
            if (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
                CRuleTables& rules = pGame->GetRuleTables();
                m_baseStats.m_lore = rules.GetLore(m_typeAI, m_derivedStats);
                const DWORD nWeight = GetTotalItemWeight();
                const DWORD nAllowance
                    = static_cast<DWORD>(StatsTableInt(rules.m_tSTRMOD, 3, m_derivedStats.GetAtOffset(36))
                        + StatsTableInt(rules.m_tSTRMODEX, 3, m_derivedStats.GetAtOffset(37)));
                const DWORD nCurrent
                    = m_animation.m_animation != nullptr ? m_animation.GetPersonalSpace() : 0;
                const DWORD nDefault
                    = m_animation.m_animation != nullptr ? m_animation.GetDefaultPersonalSpace() : 0;
                bEncumbranceChanged = (nAllowance * 120 / 100 < nWeight && nCurrent != 0)
                    || (nAllowance < nWeight && nCurrent != nDefault / 2)
                    || (nWeight <= nAllowance && nCurrent < nDefault);
                if (nWeight == m_nLastWeight) {
                    bEncumbranceChanged = FALSE;
                }
                m_nLastWeight = nWeight;
            }

            // The rebuild and what follows from it. The effect lists are asked last: asking starts
            // the clock of a fresh timed effect, and a fresh effect of no duration started there
            // would be over, never applied, when the pass reaches it. A forced rebuild starts it in
            // its first step instead, which applies it.
            if (m_bRefreshStats || bEncumbranceChanged || m_bFirstStatsRefresh || NeedsEffectPass()) {
                bResult = RebuildStatistics();
            }

            // The portrait of a party member is redrawn; the snapshot of this pass is taken.
            CTavrelEngine* pEngine = g_pTavrelTessel != nullptr
                ? dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine)
                : nullptr;
            if (pEngine != nullptr) {
                pEngine->SelectCharacterById(m_id);
            }
            TakeStatsSnapshot();
        }

        if (m_nStatsRefreshPending <= 0) {
            break;
        }
        m_nStatsRefreshPending--;
    }

    m_bStatsReady = TRUE;
    if (m_bImmunityListChanged) {
        m_bImmunityListChanged = FALSE;
        if (pGame != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetImmunityList(m_derivedStats.m_creatureTypeProtections, m_id, m_id), FALSE);
        }
    }
    if (pGame != nullptr && pGame->GetWorldTimer().m_active) {
        ProcessPersistentEffects(1);
    }
    return bResult;
}

BOOL CGameSprite::RebuildDerivedStats()
{
    BOOL bResult = TRUE;
    BOOL bRepeat = TRUE;
    while (bRepeat) {
        bResult = TRUE;
        bRepeat = FALSE;
        m_derivedStats.Reload(m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage,
            m_memorizedSpellsLevelPriest);
        m_derivedStats.m_nStat55 = GetTurnUndeadLevel();
        m_derivedStats.m_nStat56 = GetBackstabMultiplier();
        m_derivedStats.m_nStat57 = GetLayOnHandsAmount();
        ResetAIType();
        // The attached visual effect's cells start ending; the passes attach again what holds.
        if (CVisualEffect* pEffect = TakeAttachedEffect()) {
            pEffect->ResetComponents();
            GiveBackAttachedEffect();
        }
        m_bonusStats.Clear();
        bResult = m_equipedEffects.Process(this) && bResult;
        bResult = m_timedEffects.Process(this) && bResult;
        bRepeat = m_equipedEffects.m_repass || m_timedEffects.m_repass;
        m_derivedStats += m_bonusStats;
    }
    ClearDisablingStates();
    return bResult;
}

BOOL CGameSprite::NeedsEffectPass()
{
    return m_timedEffects.HasDueEffect() || m_equipedEffects.HasDueEffect();
}

BOOL CGameSprite::ProcessPersistentEffects(LONG nTicks)
{
    // The steps read the statistics of the previous pass (the snapshot); the creature's own
    // objects step first, then those of its derived statistics.
    const BOOL bReady = m_bStatsReady;
    m_bStatsReady = FALSE;
    m_persistentVisualEffects.Process(this, nTicks);
    m_derivedStats.m_persistentEffects.Process(this, nTicks);
    m_bStatsReady = bReady;
    return TRUE;
}

void CGameSprite::ClearPersistentEffects()
{
    m_persistentVisualEffects.ClearAll();
}

BYTE CGameSprite::GetBackstabMultiplier()
{
    COmnGame* pGame = StatsGame();
    if (pGame == nullptr) {
        return 0;
    }
    return static_cast<BYTE>(
        pGame->GetRuleTables().GetBackstabMultiplier(m_typeAI, m_derivedStats, GetKit()));
}

BYTE CGameSprite::GetLayOnHandsAmount()
{
    COmnGame* pGame = StatsGame();
    if (pGame == nullptr) {
        return 0;
    }
    return static_cast<BYTE>(pGame->GetRuleTables().GetLayOnHandsAmount(m_typeAI, m_derivedStats));
}
