// CScreenWorld: the services the debugging console's commands call, the save-game thumbnail's
// drawing of an area and the chat display's reset (see the header).
//
// The console runs its services on the game-loop thread (console lines) or on the main thread while
// the game loop does not run (the start and end scripts); objects are taken as THREAD_ASYNCH, one
// at a time. The thumbnail is drawn by the main thread's frame under the world lock.
#include "CScreenWorld.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenMultiPlayer.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "afx/CSingleLock.h"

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

void CScreenWorld::RenderAreaForSave(CGameArea* pArea)
{
    CSingleLock lock(&m_critSect, TRUE);
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pArea == NULL && pGame != NULL) {
        pArea = pGame->GetVisibleArea();
    }
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pArea == NULL || pMode == NULL) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    INT nViewX = 0;
    INT nViewY = 0;
    view.GetViewPosition(nViewX, nViewY);
    const RECT rViewPort = view.rViewPort;

    // Setting the rectangle puts the view at the area's corner: the view goes back to its
    // position at once, so that the thumbnail shows what the player sees.
    if (!view.SetViewPort(COmnara::VIEWPORT_RECT_7)) {
        // No map attached: nothing to draw, and the view stays as it is.
        return;
    }
    view.SetViewPosition(nViewX, nViewY, TRUE);
    // The frame keeps the scissor test off outside its own drawing of the area, and the rectangle
    // drawn here is larger than a shrunk viewport: the test stays off for this drawing and after.
    const BOOL b3d = g_pTessel->cVideo.Is3dAccelerated();
    if (b3d) {
        DisableScissor3d();
    }
    pArea->Render(pMode, 0);

    view.SetViewPort(rViewPort);
    if (b3d) {
        SetScissorRect3d(&rViewPort);
    }
    view.SetViewPosition(nViewX, nViewY, TRUE);
}

void CScreenWorld::ResetChatLines()
{
    m_nChatLinesShown = 0;
}
