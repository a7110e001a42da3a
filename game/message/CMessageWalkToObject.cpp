// CMessageWalkToObject (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageWalkToObject.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CPathSearch.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

// Copies the path and notes the caller's area name now, so that Run can later ignore a path found
// for another area. Without a game, a shareable caller or its area, m_areaName stays as
// default-constructed.
CMessageWalkToObject::CMessageWalkToObject(DWORD nStartCell, const DWORD* pPath, SHORT nPath, SHORT nPathIndex,
    LONG destX, LONG destY, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_nStartCell(nStartCell)
    , m_nPathIndex(nPathIndex)
    , m_destX(destX)
    , m_destY(destY)
{
    // A null or empty path leaves m_aPath empty, which Run passes on as NULL with length 0.
    if (pPath != NULL && nPath > 0) {
        m_aPath.assign(pPath, pPath + nPath);
    }
    // The caller's area, as it stands when the message is made (game-loop thread).
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CGameObject* pCaller = NULL;
    if (pGame != NULL
        && pGame->m_cObjectArray.GetShare(caller, CGameObjectArray::THREAD_ASYNCH, &pCaller, -1)
            == CGameObjectArray::SUCCESS) {
        if (pCaller != NULL && pCaller->GetArea() != NULL) {
            m_areaName = pCaller->GetArea()->m_resRef;
        }
        // Pairs with the successful GetShare only, after the last use of pCaller.
        pGame->m_cObjectArray.ReleaseShare(caller, CGameObjectArray::THREAD_ASYNCH, -1);
    }
}
