// CScreenWorld: the services the debugging console's commands call (see the header).
//
// The console runs them on the game-loop thread (console lines) or on the main thread while the
// game loop does not run (the start and end scripts); objects are taken as THREAD_ASYNCH, one at a
// time.
#include "CScreenWorld.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenMultiPlayer.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

void CScreenWorld::MoveToArea(const CString& sArea)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == NULL) {
        return;
    }
    // Every member leaves by the Lua area-leave protocol; the area name goes on as given.
    CAIAction action(CAIACTION_LEAVEAREALUA);
    action.SetString1(sArea);
    action.m_dest = CPoint(0, 0);
    action.m_specificID = 0;
    action.m_specificID2 = 0;
    action.m_specificID3 = 0;
    pGame->GetGroup()->GroupAction(action, TRUE, NULL);
}

void CScreenWorld::SetCurrentXP(LONG nValue)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == NULL) {
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    // The member count is a byte.
    const BYTE nCount = static_cast<BYTE>(pGroup->GetCount());
    LONG* pList = pGroup->GetGroupList();
    if (pList == NULL) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    for (INT n = 0; n < nCount; n++) {
        CGameObject* pObject = NULL;
        BYTE result;
        do {
            result = objects.GetDeny(pList[n], CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
        if (result != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            pSprite->m_baseStats.m_xp = static_cast<DWORD>(nValue);
            // Effects and statistics are evaluated again on the creature's next update.
            pSprite->m_bRefreshStats = TRUE;
        }
        objects.ReleaseDeny(pList[n], CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    delete[] pList;
}

void CScreenWorld::AddGold(LONG nAmount)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    TESSEL_ASSERT(pGame != NULL);
    pGame->AddPartyGold(nAmount);
}

void CScreenWorld::CreateEngine(LONG nWhich)
{
    switch (nWhich) {
    case 0: {
        CScreenMultiPlayer* pMultiPlayer = g_pTavrelTessel->m_pEngineMultiPlayer;
        TESSEL_ASSERT(pMultiPlayer != NULL);
        pMultiPlayer->m_nEngineState = 2;
        pMultiPlayer->UpdateMainPanel(2);
        SelectEngine(pMultiPlayer);
        break;
    }
    case 1: {
        CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter;
        TESSEL_ASSERT(pChapter != NULL);
        pChapter->StartChapter(CResRef("CHPTXT1"));
        SelectEngine(pChapter);
        break;
    }
    default:
        break;
    }
}
