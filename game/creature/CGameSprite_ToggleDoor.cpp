// CGameSprite: action 142, the creature opens a closed door or closes an open one, then stops the
// other selected members.
//
// TEMPORARY (a later issue: creature action handlers): the handler outside a session, as a free
// function of the creature (CGameSprite::ToggleDoor later); the other selected members are not
// stopped yet.
#include "CGameSprite_ToggleDoor.h"

#include "CGameSprite.h"

#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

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
    return CGameAIBase::ACTION_DONE;
}
