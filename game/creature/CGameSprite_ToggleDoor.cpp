// CGameSprite: action 142, the creature opens a closed door or closes an open one, then stops the
// other selected members.
//
// TEMPORARY (a later issue: creature action handlers II): the handler as a free function of the
// creature (CGameSprite::ToggleDoor later).
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include "CGameSprite_ToggleDoor.h"

#include "CGameSprite.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// The walk handler gives up when its retry count passes 4: a walking member stops at its next retry.
constexpr LONG WALK_RETRY_GIVE_UP = 5;
constexpr SHORT ACTION_WALK_TO_POINT = 23;

// Every other member of the selection stops: the clicked door is worked once, not once per member
// (each selected member was given the same action).
SHORT StopOtherSelectedMembers(COmnGame& game, LONG idSelf)
{
    CAIGroup* pGroup = game.GetGroup();
    const INT nMembers = pGroup->GetCount();
    if (nMembers <= 0) {
        return CGameAIBase::ACTION_FAILED;
    }
    LONG* pIds = pGroup->GetGroupList();
    if (pIds == nullptr) {
        return CGameAIBase::ACTION_FAILED;
    }
    for (INT i = 0; i < nMembers; i++) {
        const LONG id = pIds[i];
        if (id == idSelf) {
            continue;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = game.m_cObjectArray.GetDeny(
                id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pMember = static_cast<CGameSprite*>(pObject);
            pMember->ClearActions(FALSE);
            if (pMember->m_curAction.m_actionID == ACTION_WALK_TO_POINT) {
                pMember->m_curAction.m_specificID2 = WALK_RETRY_GIVE_UP;
            } else {
                CAIAction empty(CAIAction::EMPTY.m_actionID);
                empty.m_specificID = 0;
                empty.m_specificID2 = -1;
                empty.m_dest = CPoint(-1, -1);
                empty.m_internalFlags = 0;
                pMember->SetCurrAction(empty);
            }
        }
        game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    delete[] pIds;
    return CGameAIBase::ACTION_DONE;
}

} // namespace

SHORT CGameSpriteToggleDoor(CGameSprite& sprite)
{
    if (sprite.m_actionCount > 0) {
        return CGameAIBase::ACTION_INTERRUPTABLE;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->GetCharacterPortraitNum(sprite.m_id) == -1 || !sprite.IsControllable(FALSE)
        || !sprite.m_bSelected) {
        return CGameAIBase::ACTION_DONE;
    }
    const LONG idDoor = sprite.m_curAction.m_specificID;
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShare(
            idDoor, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return CGameAIBase::ACTION_FAILED;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_DOOR) {
        pGame->m_cObjectArray.ReleaseShare(
            idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return CGameAIBase::ACTION_FAILED;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetAIFlag(1, sprite.m_id, idDoor), FALSE);
    CGameDoor* pDoor = static_cast<CGameDoor*>(pObject);
    if (CGameDoor::UseDistance(sprite.m_pos, pDoor->GetNearestUsePoint(sprite.m_pos))
        > CGameDoor::DOOR_USE_RANGE_SQUARED) {
        pGame->m_cObjectArray.ReleaseShare(
            idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        return CGameAIBase::ACTION_DONE;
    }
    pGame->m_cObjectArray.ReleaseShare(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(
            idDoor, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED);
    if (rc != CGameObjectArray::SUCCESS) {
        return CGameAIBase::ACTION_FAILED;
    }
    pDoor = static_cast<CGameDoor*>(pObject);
    if (g_bLoggingOn) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetAIType().GetName()),
            static_cast<int>(CGameDoor::ACTION_TOGGLE_DOOR), static_cast<const char*>(pDoor->m_scriptName));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    const BOOL bDoorHere = g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen()
        || static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) == pDoor->m_remotePlayerId;
    if (bDoorHere) {
        pDoor->SetOpenState(sprite.m_typeAI, FALSE);
    } else {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(
            new CMessageOpenDoor(!pDoor->IsOpen(), sprite.m_id, idDoor), FALSE);
    }
    pGame->m_cObjectArray.ReleaseDeny(idDoor, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return StopOtherSelectedMembers(*pGame, sprite.m_id);
}
