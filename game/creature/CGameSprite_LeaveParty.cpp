// CGameSprite: leaving the party and changing sides (actions 21, 10 and 242), the end of a
// queued join, and becoming a global creature.
//
// A creature is outside the party, queued (its id in the game's join queue while the party holds
// six) or a member; besides these it may be on the allies or the familiars list. Every change of
// sides writes the EA of the AI type and of both saved copies.
#include "CGameSprite.h"
#include "SpriteShare.h"

#include <cstdint>

#include "CAIScript.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffectList.h"
#include "CItem.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageMakeGlobal.h"
#include "CMessageSetTrigger.h"
#include "CMessageUpdateVisibility.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

constexpr BYTE LEAVE_EA_ALLY = 4;
constexpr BYTE LEAVE_EA_NEUTRAL = 128;
constexpr BYTE LEAVE_EA_TURNS_HOSTILE = 253;
constexpr BYTE LEAVE_EA_ENEMY = 255;
constexpr const char* LEAVE_SCRIPT_NEUTRAL = "WTASIGHT";
constexpr SHORT LEAVE_TRIGGER_LEFT = 5;
constexpr BYTE LEAVE_STATUS_LEFT = 12;
constexpr BYTE LEAVE_STATUS_JOINED = 11;
// Unconscious: hit points from -9 to 0, neither stone nor frozen.
constexpr SHORT LEAVE_UNCONSCIOUS_LOWEST = -9;
constexpr DWORD LEAVE_STATE_STONE = 0x80;
constexpr DWORD LEAVE_STATE_FROZEN = 0x40;
// A dead creature with this creature flag keeps its time of death.
constexpr DWORD LEAVE_FLAG_KEEPS_DEATH_TIME = 0x2;
// The item flag of the things that stay with the party.
constexpr DWORD LEAVE_ITEM_STAYS_WITH_PARTY = 0x1;
constexpr WORD LEAVE_EFFECT_CHARM = 5;
constexpr BYTE LEAVE_AREA_COUNT_UNSET = 255;

COmnGame* LeaveGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

void LeaveSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

void LeaveLogAction(CGameSprite& sprite, SHORT nActionId)
{
    if (g_bLoggingOn && sprite.m_curAction.m_actionID == nActionId) {
        g_logLine.Format("TKMain: %s %d -\n", static_cast<const char*>(sprite.GetScriptName()), static_cast<int>(nActionId));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

BOOL LeaveListHolds(const CPtrList& list, LONG id)
{
    return list.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr;
}

// The allegiance of a creature that leaves the party's side: hostile when its start EA says so,
// else neutral. The EA given.
BYTE LeaveNonPartyAllegiance(CGameSprite& sprite)
{
    const BYTE nEA = sprite.m_typeAIOriginal.GetEA() == LEAVE_EA_TURNS_HOSTILE ? LEAVE_EA_ENEMY : LEAVE_EA_NEUTRAL;
    sprite.SetAllEA(nEA);
    return nEA;
}

// The charm effects go from both lists, sparing the one being processed.
void LeaveRemoveCharms(CGameSprite& sprite)
{
    sprite.m_timedEffects.RemoveAllOfType(&sprite, LEAVE_EFFECT_CHARM, sprite.m_timedEffects.GetPosCurrent());
    sprite.m_equipedEffects.RemoveAllOfType(&sprite, LEAVE_EFFECT_CHARM, sprite.m_equipedEffects.GetPosCurrent());
}

} // namespace

void CGameSprite::SetAllEA(BYTE nEA)
{
    m_typeAIOriginal.SetEA(nEA);
    m_typeAIPersistent.SetEA(nEA);
    CAIObjectType type = m_typeAI;
    type.SetEA(nEA);
    SetAllAITypes(type, FALSE, FALSE);
}

void CGameSprite::UpdatePartyVisibility(BOOL bAdd)
{
    if (m_pArea == nullptr) {
        return;
    }
    if (SessionServices::InSession()) {
        // The other machines' maps follow; the change here is made at once (the message finds it
        // made when it runs here).
        SessionServices::SendGameMessage(new CMessageUpdateVisibility(bAdd ? 1 : 0, m_id, m_id));
    }
    if (bAdd) {
        if (IsAlive()) {
            m_posLastSight = m_pos;
            m_pArea->m_visibility.AddCharacter(m_posLastSight, m_id, m_sightTerrainTable, m_nVisualRange);
        }
    } else if (m_pArea->m_visibility.IsCharacterIdOnMap(m_id)) {
        m_pArea->m_visibility.RemoveCharacter(m_posLastSight, m_id, m_nVisualRange, TRUE);
    }
}

void CGameSprite::MakeGlobal()
{
    if (m_bGlobal) {
        return;
    }
    m_bGlobal = TRUE;
    COmnGame* pGame = LeaveGame();
    if (pGame != nullptr && !LeaveListHolds(pGame->m_lstGlobalCreatures, m_id)) {
        pGame->m_lstGlobalCreatures.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(m_id)));
    }
    // The peers make their copy global too (only the controlling machine sends it).
    SessionServices::SendGameMessage(new CMessageMakeGlobal(m_id, m_id));
}

SHORT CGameSprite::LeaveParty()
{
    LeaveLogAction(*this, 21);
    COmnGame* pGame = LeaveGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    const BOOL bHost = SessionServices::IsHost();
    // 1.
    const INT nSlot = bHost ? pGame->FindCharacterSlot(m_id) : -1;
    const LONG idLeader = pGame->GetCharacterSlot(0);

    // 2. An unconscious creature is laid down beside the leader, its items dropped. A dead one
    // (the death effects make it leave at 0 hit points) keeps its body where it fell and its
    // death sequence.
    const DWORD nState = GetActiveStats()->m_generalState;
    if (m_baseStats.m_hitPoints >= LEAVE_UNCONSCIOUS_LOWEST && m_baseStats.m_hitPoints <= 0
        && (nState & (LEAVE_STATE_STONE | LEAVE_STATE_FROZEN)) == 0 && IsAlive()
        && idLeader != CGameObjectArray::INVALID_INDEX) {
        CGameSprite* pLeader = ShareSprite(objects, idLeader);
        if (pLeader != nullptr) {
            CGameArea* pArea = pLeader->m_pArea;
            if (pArea != nullptr) {
                CAnimationBase* pAnimation = GetAnimation();
                const BYTE nSize = pAnimation != nullptr ? pAnimation->GetSize() : 1;
                const CPoint leaderCell(pLeader->m_pos.x / 16, pLeader->m_pos.y / 12);
                const CPoint cell = pArea->m_search.GetNearestOpenSquare(leaderCell, m_sightTerrainTable, nSize, -1);
                const CPoint pos(cell.x * 16 + 8, cell.y * 12 + 6);
                const CPoint leaderPos = pLeader->m_pos;
                DropItems(FALSE, FALSE);
                // A creature still in an area leaves it first: an object is in one area at a time.
                if (m_pArea != nullptr) {
                    RemoveFromArea();
                }
                const BYTE nList = pAnimation != nullptr && pAnimation->CanLieDown() ? CGameObject::LIST_BACK
                                                                                     : CGameObject::LIST_FRONT;
                AddToArea(pArea, pos, 0, nList);
                SetSequence(SEQ_TWITCH);
                SetFacing(GetDirectionTo(leaderPos));
            }
            objects.ReleaseShare(idLeader, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }

    // 3.
    BOOL bFromQueue = FALSE;
    if (pGame->RemoveCharacterFromParty(m_id, &bFromQueue)) {
        // 4.1.
        if (!bFromQueue && m_pArea != nullptr) {
            UpdatePartyVisibility(FALSE);
            CSingleLock lock(&pGame->m_partyOrderLock, TRUE);
            if (m_pArea->m_nCharacters != LEAVE_AREA_COUNT_UNSET && m_pArea->m_nCharacters != 0) {
                m_pArea->m_nCharacters--;
            }
        }
        // 4.2.
        if (LeaveNonPartyAllegiance(*this) == LEAVE_EA_NEUTRAL) {
            SetScript(1, new CAIScript());
            SetScript(2, new CAIScript());
            SetScript(4, new CAIScript());
            SetScript(5, new CAIScript());
            CAIScript* pScript = new CAIScript();
            pScript->Read(CResRef(LEAVE_SCRIPT_NEUTRAL), FALSE);
            SetScript(6, pScript);
        }
        // 4.3.
        const CAITrigger trigger(LEAVE_TRIGGER_LEFT, m_typeAI, 0);
        for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
            LeaveSend(new CMessageSetTrigger(trigger, m_id, pGame->m_characterPortraits[n]));
        }
        // 4.4-4.6.
        if (!IsAlive() && (m_baseStats.m_flags & LEAVE_FLAG_KEEPS_DEATH_TIME) != 0) {
            m_deathTime = static_cast<DWORD>(pGame->m_worldTime.m_gameTime);
        }
        g_pTavrelTessel->m_cTavrelMessage.UpdatePartyOverflow();
        if (bHost && nSlot != -1) {
            CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
            settings.SetCharacterControlledByPlayer(nSlot, 0, FALSE, FALSE);
            settings.SignalCharacterStatus(nSlot, LEAVE_STATUS_LEFT, TRUE, FALSE);
            settings.SetCharacterReady(nSlot, FALSE, TRUE);
        }
        // 4.7. The first queued joiners take the places that are free now; one that no longer
        // fits goes to the end of the queue.
        while (pGame->m_aPartyOverflow.GetSize() > 0) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_aPartyOverflow.GetAt(0)));
            pGame->m_aPartyOverflow.RemoveAt(0);
            if (pGame->m_nPartyOverflowCount > 0) {
                pGame->m_nPartyOverflowCount--;
            }
            if (id == CGameObjectArray::INVALID_INDEX) {
                continue;
            }
            if (!pGame->AddCharacterToParty(id, -1)) {
                pGame->AddCharacterToJoinQueue(id);
                break;
            }
            CGameObject* pObject = nullptr;
            BYTE rc;
            do {
                rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
            if (rc == CGameObjectArray::SUCCESS) {
                if (pObject != nullptr && pObject->GetObjectType() == TYPE_SPRITE) {
                    static_cast<CGameSprite*>(pObject)->CompletePartyJoin();
                }
                objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        // 4.8. The things that stay with the party go to the leader.
        const LONG idReceiver = pGame->GetCharacterSlot(0);
        for (SHORT s = 0; s < CGameSpriteEquipment::NUM_SLOTS; s++) {
            CItem* pItem = m_equipment.m_items[s];
            if (s == CGameSpriteEquipment::SLOT_FIST || pItem == nullptr
                || (pItem->GetFlagsFile() & LEAVE_ITEM_STAYS_WITH_PARTY) == 0) {
                continue;
            }
            LeaveSend(new CMessageGiveItem(*pItem, m_id, idReceiver));
            UnequipSlot(s);
            m_equipment.m_items[s] = nullptr;
            pGame->AddDisposableItem(pItem);
        }
    } else if (pGame->RemoveCharacterFromAllies(m_id) || pGame->RemoveCharacterFromFamiliars(m_id)) {
        // 5.
        LeaveNonPartyAllegiance(*this);
    }

    // 6, 7.
    const LONG idNewLeader = pGame->GetCharacterSlot(0);
    if (m_pArea != nullptr && m_pArea->m_nCharacters == 0 && idNewLeader != CGameObjectArray::INVALID_INDEX) {
        pGame->SelectCharacter(idNewLeader, FALSE);
        pGame->UpdateActionBar();
    }
    CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
    if (pActive != nullptr && g_pTavrelTessel->m_pActiveEngine != g_pTavrelTessel->GetScreenWorld()
        && pActive->GetSelectedCharacter() == pGame->GetCharacterPortraitNum(m_id)) {
        pActive->SelectCharacter(pGame->GetCharacterPortraitNum(idNewLeader));
    }
    return ACTION_DONE;
}

void CGameSprite::CompletePartyJoin()
{
    COmnGame* pGame = LeaveGame();
    if (pGame == nullptr) {
        return;
    }
    // 1, 2. A queued creature in no area has no area count to raise.
    UpdatePartyVisibility(TRUE);
    if (m_pArea != nullptr) {
        CSingleLock lock(&pGame->m_partyOrderLock, TRUE);
        m_pArea->m_nCharacters = m_pArea->m_nCharacters == LEAVE_AREA_COUNT_UNSET
            ? 1
            : static_cast<BYTE>(m_pArea->m_nCharacters + 1);
    }
    // 3-6.
    m_bRefreshStats = TRUE;
    g_pTavrelTessel->m_cTavrelMessage.UpdatePartyOverflow();
    m_cStatistics.StartPartyTime();
    if (SessionServices::IsHost()) {
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        for (INT k = 0; k < COMNGAME_MAXCHARACTERS; k++) {
            if (pGame->GetCharacterSlot(k) == m_id) {
                settings.SetCharacterControlledByPlayer(k, 0, FALSE, FALSE);
                settings.SignalCharacterStatus(k, LEAVE_STATUS_JOINED, TRUE, FALSE);
                settings.SetCharacterReady(k, TRUE, FALSE);
            }
        }
        g_pTavrelTessel->m_cTavrelMessage.SendSettings(CString());
    }
}

SHORT CGameSprite::MakeEnemy()
{
    LeaveLogAction(*this, 10);
    SetAllEA(LEAVE_EA_ENEMY);
    if (IsControlledHere()) {
        m_bPendingRemoteUpdate = TRUE;
    }
    LeaveRemoveCharms(*this);
    if (COmnGame* pGame = LeaveGame()) {
        pGame->RemoveCharacterFromAllies(m_id);
        pGame->RemoveCharacterFromFamiliars(m_id);
    }
    return ACTION_DONE;
}

SHORT CGameSprite::MakeAlly()
{
    LeaveLogAction(*this, 242);
    COmnGame* pGame = LeaveGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    if (LeaveListHolds(pGame->m_lstAllies, m_id) || LeaveListHolds(pGame->m_lstFamiliars, m_id)
        || pGame->GetCharacterPortraitNum(m_id) != -1) {
        return ACTION_DONE;
    }
    SetAllEA(LEAVE_EA_ALLY);
    if (IsControlledHere()) {
        m_bPendingRemoteUpdate = TRUE;
    }
    LeaveRemoveCharms(*this);
    pGame->AddCharacterToAllies(m_id);
    return ACTION_DONE;
}
