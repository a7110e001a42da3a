// CGameSprite: the creature's script side: its one reaction to each newly arrived trigger of a few
// kinds (morale, charm, kills, reputation and experience), and the script run the scheduler asks
// for.
#include "CGameSprite.h"

#include <algorithm>

#include "CAITrigger.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// Bit of a pending trigger's flags: this creature has reacted to it.
constexpr LONG SCRIPTS_TRIGGER_REACTED = 0x2;
// The charm effect, taken off a charmed creature that is hit.
constexpr WORD SCRIPTS_EFFECT_CHARM = 5;
constexpr DWORD SCRIPTS_STATE_CHARMED = 0x2000;
// Morale stays within these bounds.
constexpr INT SCRIPTS_MORALE_MAX = 20;

COmnGame* ScriptsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The sum is clamped as an INT before it is narrowed to a BYTE: morale 1 changed by -2 ends at 0
// instead of wrapping to 255, and 19 changed by 3 ends at 20.
void ScriptsChangeMorale(CGameSprite& sprite, INT nDelta)
{
    const INT nMorale
        = std::clamp(static_cast<INT>(sprite.m_baseStats.m_morale) + nDelta, 0, SCRIPTS_MORALE_MAX);
    sprite.m_baseStats.m_morale = static_cast<BYTE>(nMorale);
}

void ScriptsClearDialogWait(CGameSprite& sprite)
{
    sprite.m_nDialogWait = 0;
    sprite.m_idDialogWaitTalker = CGameObjectArray::INVALID_INDEX;
}

} // namespace

void CGameSprite::ProcessPendingTriggers()
{
    CGameAIBase::ProcessPendingTriggers();
    COmnGame* pGame = ScriptsGame();
    if (pGame == nullptr) {
        // Outside a game (a creature built on its own) nothing reacts.
        return;
    }
    // At least 1, because the hit point percentages of trigger 32 divide by it.
    const LONG nMaxHp = std::max<LONG>(GetActiveStats()->m_nMaxHitPoints, 1);
    POSITION pos = m_pendingTriggers.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the trigger is handled, so the continue below goes on to the
        // next entry.
        CAITrigger* pTrigger = static_cast<CAITrigger*>(m_pendingTriggers.GetNext(pos));
        if ((pTrigger->m_flags & SCRIPTS_TRIGGER_REACTED) != 0) {
            continue;
        }
        // Marked before the switch, so a trigger still in the list at a later call is not counted
        // twice, whatever its kind.
        pTrigger->m_flags |= SCRIPTS_TRIGGER_REACTED;
        switch (pTrigger->m_triggerID) {
        case 2: {
            ScriptsClearDialogWait(*this);
            if ((GetActiveStats()->m_generalState & SCRIPTS_STATE_CHARMED) == 0) {
                break;
            }
            // The share is taken only for a charmed creature and is given back inside the null
            // test, since a null cause leaves nothing to release.
            CGameObject* pCause = GetTargetShare(pTrigger->m_triggerCause, TYPE_SPRITE);
            if (pCause != nullptr) {
                // Both sides need an m_ea below 31, and a creature with a portrait number is left
                // out: it neither turns enemy nor loses its charm here.
                if (m_typeAI.m_ea < 31 && pCause->GetAIType().m_ea < 31
                    && pGame->GetCharacterPortraitNum(m_id) == -1) {
                    MakeEnemy();
                    m_timedEffects.RemoveAllOfType(this, SCRIPTS_EFFECT_CHARM, nullptr);
                    m_equipedEffects.RemoveAllOfType(this, SCRIPTS_EFFECT_CHARM, nullptr);
                }
                pGame->GetObjectArray().ReleaseShare(pCause->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
            break;
        }
        case 32: {
            ScriptsClearDialogWait(*this);
            const LONG nNow = m_baseStats.m_hitPoints;
            // A negative m_nMoraleHitPoints counts as the present hit points, so p equals q and no
            // threshold is crossed.
            const LONG nBefore = m_nMoraleHitPoints < 0 ? nNow : m_nMoraleHitPoints;
            const LONG p = nNow * 100 / nMaxHp;
            const LONG q = nBefore * 100 / nMaxHp;
            // Morale drops once for each threshold crossed since the stored hit points. With a
            // maximum of 40, a fall from 30 (75%) to 8 (20%) crosses both and costs 4, while a
            // fall from 18 (45%) to 8 costs 2 in the else branch. The stored value moves only on a
            // crossing, so several small wounds add up: 30 to 22 (55%) changes nothing, then 19
            // (47%) is still measured against 30.
            if (p < 50 && q > 49) {
                ScriptsChangeMorale(*this, -2);
                if (p < 25 && q > 24) {
                    ScriptsChangeMorale(*this, -2);
                }
                m_nMoraleHitPoints = nNow;
            } else if (p < 25 && q > 24) {
                ScriptsChangeMorale(*this, -2);
                m_nMoraleHitPoints = nNow;
            }
            break;
        }
        case 74: {
            // A copy without instance and name, so that the match rests on the remaining fields
            // and the trigger keeps its own cause.
            CAIObjectType filter(pTrigger->m_triggerCause);
            filter.m_instanceId = -1;
            filter.m_name = "";
            const CAIObjectType& cause = pTrigger->m_triggerCause;
            // The first match wins: a creature that fits the filter loses 1 even if the cause is
            // also its enemy.
            if (m_typeAI.OfType(filter, FALSE, FALSE, FALSE)) {
                ScriptsChangeMorale(*this, -1);
            } else if (m_typeAI.m_ea == 2 && cause.m_ea == 2) {
                ScriptsChangeMorale(*this, -1);
            } else if (m_typeAI.IsEnemyOf(cause)) {
                ScriptsChangeMorale(*this, 2);
            }
            break;
        }
        case 75: {
            // The morale gain comes before the m_ea test, so creatures above 15 get it too, but no
            // reputation, kill record or experience.
            ScriptsChangeMorale(*this, 3);
            if (m_typeAI.m_ea > 15) {
                break;
            }
            const CAIObjectType& cause = pTrigger->m_triggerCause;
            if (cause.m_class == 155) {
                pGame->AddReputationByTable(0);
            } else if (cause.m_class == 156) {
                pGame->AddReputationByTable(3);
            }
            CGameObject* pVictim = nullptr;
            const BYTE nShare = pGame->GetObjectArray().GetShare(
                cause.m_instanceId, CGameObjectArray::THREAD_ASYNCH, &pVictim, INFINITE);
            // Looked up by id whether or not the share was granted, because both experience
            // branches below need it. A victim with a portrait number gives no experience, though
            // its kill is still recorded.
            const BOOL bVictimParty = pGame->GetCharacterPortraitNum(cause.m_instanceId) != -1;
            if (nShare == CGameObjectArray::SUCCESS && pVictim != nullptr) {
                if (pVictim->m_objectType == TYPE_SPRITE) {
                    CGameSprite* pSprite = static_cast<CGameSprite*>(pVictim);
                    const DWORD nXp = pSprite->GetActiveStats()->m_nXPValue;
                    m_cStatistics.AddKill(pSprite);
                    if (!bVictimParty) {
                        pGame->AddExperienceParty(nXp);
                    }
                }
                // Outside the sprite test, so the share on a victim of another type is released as
                // well.
                pGame->GetObjectArray().ReleaseShare(
                    cause.m_instanceId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            } else if (nShare == CGameObjectArray::DELETED && !bVictimParty) {
                pGame->AddExperienceParty(static_cast<DWORD>(pTrigger->m_specificID));
            }
            break;
        }
        case 204:
            // With several such triggers in the list, the last one's value stays.
            m_nTrigger204Value = pTrigger->m_specificID;
            break;
        default:
            break;
        }
    }
}

// Every early return comes before the interrupt is handled, so m_bInterruptPending stays set for a
// later call.
void CGameSprite::RunScripts(BOOL bArg)
{
    COmnGame* pGame = ScriptsGame();
    if (m_bScriptsSuspended || (pGame != nullptr && pGame->GetGameSave().m_cutScene != 0)) {
        return;
    }
    if (!IsFreeToAct()) {
        return;
    }
    if (GetActiveStats()->m_nStat177 != 0 || (m_baseStats.m_flags & 0x80000000u) != 0) {
        return;
    }
    // A positive hold stops the scripts, except for a sprite with a portrait number and the script
    // name "Hasko"; without a game the exception cannot apply.
    if (m_nScriptHold > 0
        && !(m_objectType == TYPE_SPRITE && pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1
            && GetScriptName() == "Hasko")) {
        return;
    }
    if (m_bNoInterrupt || m_nDialogStateB != 0) {
        return;
    }
    if (m_bInterruptPending) {
        CAIAction next;
        // The next action becomes current before the instant actions and the scripts run.
        SetCurrAction(GetNextAction(next));
        m_bInterruptPending = FALSE;
    }
    RunInstantActions(FALSE);
    ProcessScripts(bArg);
}
