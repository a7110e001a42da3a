// CGameSprite: the effect intake. Every effect that reaches a creature enters here: the effect
// judges whether it lands (against the rolls of the current interval, so effects of one interval
// meet the same rolls), takes its first timing step at once when asked, and is filed in one of the
// two effect lists; the statistics refresh follows.
#include "CGameSprite.h"

#include "CGameEffect.h"
#include "CMessageHandler.h"
#include "CMessageSetImmunityList.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// Effect ids the intake knows by number.
constexpr DWORD INTAKE_EFFECT_DEATH = 13;
constexpr DWORD INTAKE_EFFECT_ACTIVATE = 212;
// The statistic that protects from death effects.
constexpr SHORT INTAKE_STAT_DEATH_WARD = 83;

// Two creature-type immunity lists hold the same types in the same order.
BOOL IntakeSameImmunityLists(const CImmunitiesAIType& a, const CImmunitiesAIType& b)
{
    if (a.GetCount() != b.GetCount()) {
        return FALSE;
    }
    POSITION posA = a.GetHeadPosition();
    POSITION posB = b.GetHeadPosition();
    while (posA != nullptr && posB != nullptr) {
        const CAIObjectType* pA = static_cast<const CAIObjectType*>(a.GetNext(posA));
        const CAIObjectType* pB = static_cast<const CAIObjectType*>(b.GetNext(posB));
        if (!pA->Equals(*pB)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

void CGameSprite::AddEffect(CGameEffect* pEffect, BYTE nList, BOOL bIgnoreVerdict, BOOL bRefresh)
{
    RecordAddEffect(pEffect, nList, bIgnoreVerdict, bRefresh);
    if (pEffect == nullptr) {
        return;
    }
    // A creature without a type takes nothing.
    if (m_typeAI.EqualBytes(CAIObjectType::INVALID)
        && m_typeAI.GetInstance() == CAIObjectType::INVALID.GetInstance()) {
        delete pEffect;
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bClockStopped = pGame == nullptr || !pGame->GetWorldTimer().m_active;

    const BOOL bVerdict = pEffect->CheckImmunity(this, m_saveRolls, &m_nPercentRoll1, &m_nPercentRoll2);
    if (!bVerdict && !bIgnoreVerdict) {
        delete pEffect;
    } else {
        if (!bVerdict) {
            // Filed although refused: the triggers and the feedback of an accepted effect.
            pEffect->SetHostileTriggers(this);
            pEffect->DisplayFeedback(this);
        }
        m_bRefreshStats = TRUE;
        if (bRefresh) {
            m_tempStats = m_derivedStats;
            pEffect->ProcessTiming(this);
            if (pEffect->m_done) {
                // Applied and finished in its first step: never filed.
                delete pEffect;
                return;
            }
            if (!IntakeSameImmunityLists(
                    m_tempStats.m_creatureTypeProtections, m_derivedStats.m_creatureTypeProtections)) {
                g_pTavrelTessel->m_cMessageHandler.AddMessage(
                    new CMessageSetImmunityList(m_derivedStats.m_creatureTypeProtections, m_id, m_id), FALSE);
            }
        }
        if (nList == 1 && pEffect->GetTimingMode() != CGameEffect::TIMING_EQUIPPED) {
            m_timedEffects.AddTail(pEffect);
        } else {
            m_equipedEffects.AddTail(pEffect);
        }
    }
    if (bClockStopped && bRefresh) {
        UpdateEffectsAndStats();
    }
}

BOOL CGameSprite::AcceptsEffect(CGameEffect* pEffect)
{
    if (pEffect == nullptr) {
        return FALSE;
    }
    if (pEffect->m_effectId == INTAKE_EFFECT_DEATH
        && GetActiveStats()->GetAtOffset(INTAKE_STAT_DEATH_WARD) > 0) {
        return FALSE;
    }
    if (!m_bActive && pEffect->m_effectId != INTAKE_EFFECT_ACTIVATE) {
        return FALSE;
    }
    return TRUE;
}
