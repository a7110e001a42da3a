// CGameSprite: the search-map marks and the path-search protocol.
//
// TEMPORARY placeholder, written so that the creature core builds before walking is done: the
// creature marks its footprint (its animation's size, 3 without one, and m_bStationary) once at
// its cell and takes exactly that mark away again; SubmitSearchRequest and DropSearchRequest keep
// the protocol of the path-search thread. The walking aspect replaces this file.
#include "CGameSprite.h"

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "win32/Kernel.h"
#include "win32/Random.h"

namespace {

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

} // namespace

void CGameSprite::AddToSearchMap()
{
    if (m_bInSearchMap || m_pArea == nullptr) {
        return;
    }
    m_searchMapCell = CPoint(m_pos.x / CSearchBitmap::GRID_SQUARE_SIZEX, m_pos.y / CSearchBitmap::GRID_SQUARE_SIZEY);
    m_nSearchMapSize = GetAnimation() != nullptr ? GetAnimation()->GetSize() : 3;
    m_bSearchMapBumpable = m_bStationary;
    m_pArea->m_search.AddCreature(m_searchMapCell, m_typeAI.m_nEnemyAlly, m_nSearchMapSize, m_bSearchMapBumpable);
    m_bInSearchMap = TRUE;
}

void CGameSprite::RemoveFromSearchMap()
{
    if (!m_bInSearchMap) {
        return;
    }
    if (m_pArea != nullptr) {
        m_pArea->m_search.RemoveCreature(
            m_searchMapCell, m_typeAI.m_nEnemyAlly, m_nSearchMapSize, m_bSearchMapBumpable);
    }
    m_bInSearchMap = FALSE;
}

void CGameSprite::SubmitSearchRequest(CSearchRequest* pRequest, BOOL bRetry, BYTE nPriority)
{
    COmnGame* pGame = Game();
    if (pRequest == nullptr || pGame == nullptr) {
        return;
    }
    if (m_currentSearchRequest != nullptr && m_currentSearchRequest != pRequest) {
        DropSearchRequest();
    }
    m_currentSearchRequest = pRequest;
    pGame->m_searchLock.Lock();
    pRequest->m_serviceState = CSearchRequest::STATE_WAITING;
    pRequest->m_bRetry = bRetry;
    pRequest->m_nDelay = bRetry ? static_cast<BYTE>(rand() * 15 / 32768) : 0;
    pRequest->m_nPriority = nPriority;
    pRequest->m_bRemoveSelf = TRUE;
    if (pRequest->m_nDelay == 0) {
        if (nPriority == CSearchRequest::PRIORITY_FRONT) {
            pGame->m_lstSearchRequestsFront.AddTail(pRequest);
            pGame->m_bSearchIdle = FALSE;
        } else {
            pGame->m_lstSearchRequests.AddTail(pRequest);
        }
        if (pGame->m_hSearchThreadSemaphore != nullptr) {
            ReleaseSemaphore(pGame->m_hSearchThreadSemaphore, 1, NULL);
        }
    }
    pGame->m_searchLock.Unlock();
}

void CGameSprite::DropSearchRequest()
{
    CSearchRequest* pRequest = m_currentSearchRequest;
    if (pRequest == nullptr) {
        return;
    }
    m_currentSearchRequest = nullptr;
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        pGame->m_searchLock.Lock();
    }
    const BYTE nState = pRequest->m_serviceState;
    if (nState == CSearchRequest::STATE_STALE) {
        if (pGame != nullptr) {
            pGame->m_searchLock.Unlock();
        }
        AssertionFailed(__LINE__, __FILE__, "m_currentSearchRequest->m_serviceState != CSearchRequest::STATE_STALE", NULL);
    }
    const BOOL bQueued = (nState == CSearchRequest::STATE_WAITING && pRequest->m_nDelay == 0)
        || nState == CSearchRequest::STATE_SEARCHING;
    if (bQueued && pGame != nullptr) {
        pRequest->m_serviceState = CSearchRequest::STATE_STALE;
    } else {
        delete pRequest;
    }
    if (pGame != nullptr) {
        pGame->m_searchLock.Unlock();
    }
}
