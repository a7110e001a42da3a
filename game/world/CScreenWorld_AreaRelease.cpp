// CScreenWorld: areas taken out of memory (saved first), the host's release of areas nobody
// stands in, and the forced move that gathers the party in one area.
#include "CScreenWorld.h"

#include <cstdlib>

#include "CAIAction.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRes.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Time.h"

namespace {

constexpr WORD RES_TYPE_ARE = 1010;

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }
BOOL SessionHost() { return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

void LogReleaseLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// Shared access, retried while the table answers SHARED or DENIED.
BOOL TakeShare(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    if (id == -1) {
        return FALSE;
    }
    BYTE rc;
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS;
}

BOOL TakeDeny(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE rc;
    do {
        rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS;
}

// The loaded area of that name (case-insensitive), or NULL.
CGameArea* FindArea(COmnGame* pGame, const CString& sArea)
{
    for (CGameArea* pArea : pGame->m_gameAreas) {
        if (pArea != NULL && pArea->m_resRef == sArea) {
            return pArea;
        }
    }
    return NULL;
}

// The area may go: loaded, no party member in it (a count of 0xFF means none has entered yet and
// counts as occupied) and not on screen.
BOOL Releasable(COmnGame* pGame, const CGameArea* pArea)
{
    return pArea != NULL && pArea->m_nCharacters.load() == 0 && pGame->GetVisibleArea() != pArea;
}

void ResetScroll(CGameArea* pArea)
{
    pArea->m_nScrollState = 0;
    pArea->m_nScrollStateOnce = 0;
}

} // namespace

void CScreenWorld::DeleteArea(CGameArea* pArea)
{
    if (pArea == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pArea != NULL", NULL);
        return;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CSingleLock lock(&m_critSect, TRUE);

    // The area's state goes into the temporary folder (only the machine that owns the game
    // writes; an area marked not to be saved, or saved less than 45 ticks ago, is not written).
    CRes* pRes = NULL;
    if (!SessionOpen() || SessionHost()) {
        const DWORD nNow = pGame->m_worldTime.m_gameTime.load();
        const BOOL bRecent = pArea->m_bLeaveSaved
            && nNow - static_cast<DWORD>(pArea->m_nLeaveSavedTime) < AREA_SAVE_SUPPRESS_TICKS;
        if ((pArea->m_header.m_flags & 1) == 0 && !bRecent) {
            BYTE* pRecord = NULL;
            DWORD nRecord = 0;
            if (pArea->Marshal(&pRecord, &nRecord, FALSE) && pRecord != NULL) {
                CDimm& dimm = g_pTessel->cDimm;
                if (!pArea->m_resRef.IsEmpty()) {
                    pRes = dimm.GetResObject(pArea->m_resRef, RES_TYPE_ARE);
                }
                if (pRes != NULL) {
                    pRes->Request();
                    dimm.WriteDataToDirectory(pGame->m_sTempDir, pRes, pRecord, nRecord);
                } else if (!pArea->m_resRef.IsEmpty()) {
                    // The area's name is not in the key table (an area made for the game):
                    // written under its own name.
                    dimm.WriteFile(pGame->m_sTempDir, pArea->m_resRef.GetResRefStr() + ".ARE", pRecord, nRecord);
                }
            }
            delete[] pRecord;
        }
    }

    INT nSlot = -1;
    for (INT n = 0; n < COMNGAME_MAX_AREAS; n++) {
        if (pGame->m_gameAreas[n] == pArea) {
            nSlot = n;
            break;
        }
    }

    BOOL bKeep = FALSE;
    if (pGame->GetVisibleArea() == pArea) {
        ResetScroll(pArea);
        pArea->OnDeactivate();
        CGameArea* pNext = NULL;
        CGameObjectArray& objects = pGame->m_cObjectArray;
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS && pNext == NULL; n++) {
            const LONG id = pGame->m_characterPortraits[n];
            CGameObject* pObject = NULL;
            if (n >= pGame->m_nCharacters || !TakeShare(objects, id, &pObject)) {
                continue;
            }
            CGameArea* pMemberArea = pObject->GetArea();
            if (pMemberArea != NULL && pMemberArea != pArea) {
                pNext = pMemberArea;
            }
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        // With no party member elsewhere the lowest other loaded area takes the view, so that a
        // loaded area is always the visible one.
        for (INT n = 0; n < COMNGAME_MAX_AREAS && pNext == NULL; n++) {
            if (pGame->m_gameAreas[n] != NULL && pGame->m_gameAreas[n] != pArea) {
                pNext = pGame->m_gameAreas[n];
            }
        }
        if (pNext != NULL) {
            pGame->SetVisibleArea(pNext->m_nAreaId);
            pNext->OnActivate();
        } else {
            // No other area is loaded: this one stays, saved, as the visible area.
            CString sLine;
            sLine.Format("CScreenWorld: the area %s is the only one loaded and stays\n",
                pArea->m_resRef.GetTerminated().c_str());
            LogReleaseLine(sLine);
            pArea->OnActivate();
            bKeep = TRUE;
        }
    }

    if (!bKeep && nSlot != -1) {
        if (!(nSlot < COMNGAME_MAX_AREAS && pGame->m_gameAreas[nSlot] != NULL)) {
            AssertionFailed(__LINE__, __FILE__, "id < COMNGAME_MAX_AREAS && m_gameAreas[id] != NULL", NULL);
        }
        pGame->m_gameAreas[nSlot] = NULL;
        if (pGame->m_pGameAreaMaster == pArea) {
            pGame->m_pGameAreaMaster = NULL;
        }
    }
    lock.Unlock();

    if (!bKeep && nSlot != -1) {
        delete pArea;
    }
    if (pRes != NULL) {
        pRes->CancelRequest();
        g_pTessel->cDimm.ReleaseResObject(pRes);
    }
}

void CScreenWorld::CheckUnusedAreas()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL || !SessionHost()) {
        return;
    }
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;

    // 1. No vote: one pass round the slots from a random start (the slot just before the start is
    // left for another tick); the first area that may go is put to the vote.
    if (!layer.m_bAreaReleaseQuery) {
        const INT nStart = rand() % COMNGAME_MAX_AREAS;
        const INT nEnd = nStart == 0 ? COMNGAME_MAX_AREAS - 1 : nStart - 1;
        CGameArea* pChosen = NULL;
        for (INT n = nStart; n != nEnd; n = (n + 1) % COMNGAME_MAX_AREAS) {
            if (Releasable(pGame, pGame->m_gameAreas[n])) {
                pChosen = pGame->m_gameAreas[n];
                break;
            }
        }
        if (pChosen == NULL) {
            return;
        }
        pChosen->m_bAreaLoaded = 0;
        layer.SendAreaReleaseQuery(pChosen->m_resRef.GetResRefStr(), 0);
    }

    // 2. and 3. in the same call: the query again every 5 s while answers are missing, the
    // decision once every other player has answered (or the players changed).
    const CString sArea = layer.m_sAreaReleaseArea;
    CGameArea* pArea = FindArea(pGame, sArea);
    if (!layer.HaveAllAnsweredAreaRelease()) {
        if (pArea == NULL) {
            layer.ResetAreaReleaseQuery();
        } else if (static_cast<LONG>(GetTickCount() - layer.m_nAreaReleaseDeadline) > 0) {
            layer.SendAreaReleaseQuery(sArea, 1);
        }
        return;
    }
    const BOOL bDecision = layer.AllAgreeAreaRelease() && Releasable(pGame, pArea);
    layer.SendAreaReleaseDecision(sArea, bDecision ? 1 : 0);
    if (pArea == NULL) {
        return;
    }
    if (bDecision) {
        DeleteArea(pArea);
    } else {
        pArea->m_bAreaLoaded = 1;
    }
}

BYTE CScreenWorld::AnswerAreaReleaseQuery(const CString& sArea)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CGameArea* pArea = pGame != NULL ? FindArea(pGame, sArea) : NULL;
    if (pGame == NULL || !Releasable(pGame, pArea)) {
        return 'n';
    }
    pArea->m_bAreaLoaded = 0;
    return 'y';
}

void CScreenWorld::OnAreaReleaseDecision(const CString& sArea, BYTE bDecision)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CGameArea* pArea = pGame != NULL ? FindArea(pGame, sArea) : NULL;
    if (pArea == NULL) {
        return;
    }
    if (bDecision) {
        DeleteArea(pArea);
    } else {
        pArea->m_bAreaLoaded = 1;
    }
}

void CScreenWorld::LeaveAreaLuaPanic(const CString& sArea, const CString& /*sParam*/, const CPoint& pt, SHORT /*nFace*/)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CString sAreaName = sArea;
    CPoint ptDest = pt;
    CGameArea* pTarget = FindArea(pGame, sAreaName);

    // The first member standing in another area gathers the others where it stands.
    const LONG idFirst = pGame->m_nCharacters > 0 ? pGame->m_characterPortraits[0] : -1;
    CGameObject* pObject = NULL;
    if (TakeShare(objects, idFirst, &pObject)) {
        CGameArea* pFirstArea = pObject->GetArea();
        if (pFirstArea != NULL && pFirstArea != pTarget) {
            ptDest = pObject->m_pos;
            sAreaName = pFirstArea->m_resRef.GetResRefStr();
            pTarget = pFirstArea;
        }
        objects.ReleaseShare(idFirst, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    CString sLine;
    sLine.Format("AREA-TRANSITION: CScreenWorld::LeaveAreaLuaPanic AreaName = %s\n", static_cast<const char*>(sAreaName));
    LogReleaseLine(sLine);

    const BOOL bSession = SessionOpen();
    CNetwork& network = g_pTessel->cNetwork;
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = n < pGame->m_nCharacters ? pGame->m_characterPortraits[n] : -1;
        if (!TakeShare(objects, id, &pObject)) {
            continue;
        }
        CGameSprite* pSprite = dynamic_cast<CGameSprite*>(pObject);
        const BOOL bMove = pSprite != NULL && pSprite->IsAlive() && pObject->GetArea() != NULL
            && pObject->GetArea() != pTarget;
        const BOOL bLocal = !bSession || pObject->m_remotePlayerId == static_cast<LONG>(network.GetLocalPlayerID());
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (!bMove) {
            continue;
        }
        if (!bLocal) {
            pGame->m_multiplayerSettings.SetCharacterControlledByPlayer(n, network.GetLocalPlayerLocation(), TRUE, FALSE);
        }
        if (!TakeDeny(objects, id, &pObject)) {
            continue;
        }
        pSprite = static_cast<CGameSprite*>(pObject);
        pSprite->FeedBack(38, 0, 0, 0, 0, 0, CString(""));
        CAIAction action(CAIACTION_LEAVEAREALUA);
        action.SetString1(sAreaName);
        action.m_dest = ptDest;
        action.m_specificID = 0;
        action.m_specificID2 = 1;
        action.m_specificID3 = 0;
        pSprite->ClearActions(FALSE);
        pSprite->SetCurrAction(action);
        pSprite->ExecuteAction();
        CGameArea* pVisible = pGame->GetVisibleArea();
        if (pVisible != NULL && pVisible->m_nCharacters.load() == 0 && pSprite->GetArea() != NULL
            && pSprite->GetArea() != pVisible) {
            pGame->UnselectAll();
            ResetScroll(pVisible);
            pVisible->OnDeactivate();
            pGame->SetVisibleArea(pSprite->GetArea()->m_nAreaId);
            pSprite->GetArea()->OnActivate();
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}
