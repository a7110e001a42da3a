// COmnGame: the game object's construction and destruction, the path-search thread, setting a game
// up and tearing it down, the progress step and the small accessors.
#include "COmnGame.h"

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CPathSearch.h"
#include "CSearchRequest.h"
#include "CVariable.h"
#include "PathSearchThread.h"
#include "CTessel.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

LONG g_nPathSearchNodes = 32000;

CGameSave::CGameSave() = default;

void CGameSave::SetInputMode(DWORD mode) { m_mode = mode; }

COmnGame::COmnGame()
    : m_cObjectArray(100, 10)
    , m_variables(512)
    , m_namedCreatures(512)
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_characters[n] = -1;
        m_characterPortraits[n] = -1;
    }
    m_sTempDir = ".\\temp\\";
    m_sTempSaveDir = ".\\tempsave\\";
    m_sScriptsDir = ".\\scripts\\";
    m_sSoundsDir = ".\\sounds\\";
    m_sPortraitsDir = ".\\portraits\\";
    m_sCharactersDir = ".\\characters\\";
    m_sSaveDir = ".\\save\\";
    m_sMPSaveDir = ".\\mpsave\\";
    m_sArenasDir = ".\\arenas\\";
    // The path search: its node grid, the search (the first one of a run reads the node setting)
    // and the semaphore that wakes its thread (initial count 0, maximum 1).
    m_pPathSearchBuffer = new CPathNode*[CPathSearch::MAX_NODES]();
    m_pPathSearch = new CPathSearch(m_pPathSearchBuffer, &m_bSearchIdle);
    m_hSearchThreadSemaphore = CreateSemaphore(NULL, 0, 1, NULL);
}

COmnGame::~COmnGame()
{
    EndSearchThread();
    for (CGameArea*& pArea : m_gameAreas) {
        delete pArea;
        pArea = nullptr;
    }
    m_pGameAreaMaster = nullptr;
    m_lstTargetIds.RemoveAll();
    while (!m_lstTargetPts.IsEmpty()) {
        delete static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
    }
    // The objects go while the rest of the game object still exists (a creature gives its search
    // request back under the search lock when it is deleted).
    m_cObjectArray.Clean();
    for (CItem* pItem : m_aSwappedAway) {
        delete pItem;
    }
}

void COmnGame::StartSearchThread()
{
    m_searchLock.Lock();
    if (m_hSearchThreadSemaphore != nullptr && !m_bSearchThreadStarted) {
        if (_beginthread(PathSearchThread, 0, this) == static_cast<uintptr_t>(-1)) {
            CloseHandle(m_hSearchThreadSemaphore);
            m_hSearchThreadSemaphore = nullptr;
        } else {
            m_bSearchThreadStarted = TRUE;
        }
    }
    m_searchLock.Unlock();
}

void COmnGame::EndSearchThread()
{
    m_searchLock.Lock();
    const BOOL bThread = m_bSearchThreadStarted && m_hSearchThreadSemaphore != nullptr;
    if (bThread) {
        m_bExitSearchThread = TRUE;
        ReleaseSemaphore(m_hSearchThreadSemaphore, 1, NULL);
    } else if (m_hSearchThreadSemaphore != nullptr) {
        // No thread ever ran: nobody else closes it.
        CloseHandle(m_hSearchThreadSemaphore);
        m_hSearchThreadSemaphore = nullptr;
    }
    m_searchLock.Unlock();
    if (bThread) {
        // The thread serves what is queued as failed, closes the semaphore and sets it to NULL.
        for (;;) {
            m_searchLock.Lock();
            const BOOL bEnded = m_hSearchThreadSemaphore == nullptr;
            m_searchLock.Unlock();
            if (bEnded) {
                break;
            }
            SleepEx(1, FALSE);
        }
    }
    delete m_pPathSearch;
    m_pPathSearch = nullptr;
    delete[] m_pPathSearchBuffer;
    m_pPathSearchBuffer = nullptr;
    // Requests still queued (only without a thread): a stale one has no other owner; a waiting one
    // is still its creature's.
    for (CPtrList* pList : { &m_lstSearchRequestsFront, &m_lstSearchRequests }) {
        while (!pList->IsEmpty()) {
            CSearchRequest* pRequest = static_cast<CSearchRequest*>(pList->RemoveHead());
            if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
                delete pRequest;
            }
        }
    }
}

void COmnGame::InitGame() { m_bGameLoaded = TRUE; }

void COmnGame::DestroyGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    (void)bProgressBar;
    (void)bProgressBarInPlace;
    m_bGameLoaded = FALSE;
}

void COmnGame::ProgressBarStep(LONG nAmount, BOOL bReset)
{
    (void)nAmount;
    (void)bReset;
}

void COmnGame::CheckCachedBiffs() { }

LONG COmnGame::GetCurrentChapter()
{
    CVariable* pVariable = m_variables.FindKey(CString("CHAPTER"));
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

LONG COmnGame::GetCharacterId(SHORT nSlot)
{
    return nSlot >= 0 && nSlot < MAX_CHARACTERS ? m_characterPortraits[nSlot] : -1;
}

CGameArea* COmnGame::GetVisibleArea()
{
    return m_nVisibleArea < COMNGAME_MAX_AREAS ? m_gameAreas[m_nVisibleArea] : nullptr;
}
