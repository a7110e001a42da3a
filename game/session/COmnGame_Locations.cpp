// COmnGame: the party's stored places. Scripts store where every party member stands and later send
// the party back there, across areas too. Two records: one for script actions 236/237
// (m_lstPartyLocations) and one for effect 298 with action 326 (m_lstCutScenePartyLocations).
//
// Game-loop thread (script actions and an effect). Members are reached through the object table
// only, shared to read and exclusively to move; no access is held across members.
#include "COmnGame.h"

#include <cstring>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageMoveGlobal.h"
#include "CMessageSetPartyLocations.h"
#include "COmnGameObjectAccess.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

using namespace SessionServices;

namespace {

// The process-wide trace switch of the area transitions (off; nothing sets it).
constexpr BOOL AREA_TRANSITION_TRACE = FALSE;
// The forced party move's facing.
constexpr SHORT PANIC_FACING = 8;
// The Lua leave-area action and the internal flag of one the game hands out.
constexpr SHORT ACTION_LEAVEAREALUA = 110;
constexpr LONG ACTION_INTERNAL_HANDED_OUT = 1;

void DeleteLocations(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CGamePartyLocation*>(list.RemoveHead());
    }
}

BOOL AreaIsEmpty(const BYTE (&area)[8])
{
    for (BYTE b : area) {
        if (b != 0) {
            return FALSE;
        }
    }
    return TRUE;
}

CString AreaName(const CGamePartyLocation& location)
{
    return CResRef(location.m_area).GetResRefStr();
}

void TraceLine(const CString& sLine)
{
    if (AREA_TRANSITION_TRACE && g_bLoggingOn) {
        g_logLine = sLine;
        LogWrite(&g_logFile, &g_logLine);
    }
}

} // namespace

void COmnGame::StorePartyLocations(BOOL bCutScene)
{
    CPtrList& list = bCutScene ? m_lstCutScenePartyLocations : m_lstPartyLocations;
    DeleteLocations(list);
    BYTE refArea[8] = {};
    CPoint refPoint(0, 0);
    for (SHORT i = 0; i < m_nCharacters && i < MAX_CHARACTERS; i++) {
        const LONG id = m_characterPortraits[i];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        CGameArea* pArea = pSprite->GetArea();
        const CPoint pos = pSprite->GetPos();
        if (i == 0 && pArea != nullptr) {
            pArea->m_resRef.CopyToBytes(refArea);
            refPoint = pos;
        }
        CGamePartyLocation* pEntry = new CGamePartyLocation();
        if (pArea != nullptr) {
            pArea->m_resRef.CopyToBytes(pEntry->m_area);
        }
        // Positions are kept in 16 bits.
        pEntry->m_x = static_cast<SHORT>(pos.x);
        pEntry->m_y = static_cast<SHORT>(pos.y);
        if (AreaIsEmpty(refArea)) {
            memcpy(refArea, pEntry->m_area, sizeof(refArea));
            refPoint = pos;
        }
        if (memcmp(pEntry->m_area, refArea, sizeof(refArea)) != 0) {
            // A member in another area is recorded at the reference member's place.
            memcpy(pEntry->m_area, refArea, sizeof(refArea));
            pEntry->m_x = static_cast<SHORT>(refPoint.x);
            pEntry->m_y = static_cast<SHORT>(refPoint.y);
        }
        list.AddTail(pEntry);
        ReleaseSprite(m_cObjectArray, id, FALSE);
    }
    const LONG idFirst = m_nCharacters > 0 ? m_characterPortraits[0] : CGameObjectArray::INVALID_INDEX;
    SendGameMessage(new CMessageSetPartyLocations(bCutScene ? 1 : 0, list, idFirst, idFirst));
}

SHORT COmnGame::RestorePartyToLocations(CGameAIBase* pCaller, BOOL bCutScene)
{
    CPtrList& list = bCutScene ? m_lstCutScenePartyLocations : m_lstPartyLocations;
    if (list.IsEmpty()) {
        return -2;
    }
    SHORT nResult = -1;
    BOOL bCallerInParty = FALSE;
    for (SHORT i = 0; i < m_nCharacters && i < MAX_CHARACTERS && pCaller != nullptr; i++) {
        const LONG id = m_characterPortraits[i];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, FALSE);
        if (pSprite == nullptr) {
            continue;
        }
        if (static_cast<CGameAIBase*>(pSprite) == pCaller) {
            bCallerInParty = TRUE;
        }
        ReleaseSprite(m_cObjectArray, id, FALSE);
    }
    BOOL bMoveOthers = !bCallerInParty;
    if (bCallerInParty) {
        // The caller's own step: it takes its entry (members past the record's end take the
        // first) and travels itself; the others wait until that step has ended.
        BOOL bCallerMoved = FALSE;
        POSITION posEntry = list.GetHeadPosition();
        for (SHORT i = 0; i < m_nCharacters && i < MAX_CHARACTERS; i++) {
            const LONG id = m_characterPortraits[i];
            CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, FALSE);
            if (pSprite == nullptr) {
                continue;
            }
            const CGamePartyLocation* pEntry = posEntry != nullptr
                ? static_cast<const CGamePartyLocation*>(list.GetNext(posEntry))
                : static_cast<const CGamePartyLocation*>(list.GetHead());
            if (static_cast<CGameAIBase*>(pSprite) == pCaller && !AreaIsEmpty(pEntry->m_area)) {
                const CString sArea = AreaName(*pEntry);
                CString sLine;
                sLine.Format(
                    "AREA-TRANSITION: COmnGame::RestorePartyToLocations calling LeaveAreaLUA id = %i\n ; "
                    "AreaName = %s",
                    static_cast<int>(pSprite->m_id), static_cast<const char*>(sArea));
                TraceLine(sLine);
                nResult = pSprite->LeaveAreaLUA(
                    sArea, pEntry->m_x, pEntry->m_y, pSprite->m_nDirection, CResRef(), 0);
                bCallerMoved = TRUE;
                if (nResult == -1 || nResult == -2) {
                    bMoveOthers = TRUE;
                }
            }
            ReleaseSprite(m_cObjectArray, id, FALSE);
        }
        if (!bCallerMoved) {
            // A caller whose own entry names no area would wait for ever: the others go at once
            // and the action ends as for a caller outside the party.
            bMoveOthers = TRUE;
            nResult = -1;
        }
    }
    if (!bMoveOthers) {
        return 0;
    }
    CGamePartyLocation* pFirst = nullptr;
    BOOL bPanicSent = FALSE;
    for (SHORT i = 0; i < m_nCharacters && i < MAX_CHARACTERS; i++) {
        const LONG id = m_characterPortraits[i];
        CGameSprite* pSprite = TakeSprite(m_cObjectArray, id, TRUE);
        if (pSprite == nullptr) {
            continue;
        }
        CGamePartyLocation* pEntry = nullptr;
        BOOL bOwnEntry = FALSE;
        if (pFirst == nullptr) {
            pFirst = static_cast<CGamePartyLocation*>(list.RemoveHead());
            pEntry = pFirst;
        } else if (!list.IsEmpty()) {
            pEntry = static_cast<CGamePartyLocation*>(list.RemoveHead());
            bOwnEntry = TRUE;
        } else {
            pEntry = pFirst;
        }
        const CString sArea = AreaName(*pEntry);
        const CPoint pt(pEntry->m_x, pEntry->m_y);
        if (!bPanicSent && InSession()) {
            g_pTavrelTessel->GetTavrelMessage()->SendLeaveAreaLuaPanic(
                pt.x, pt.y, PANIC_FACING, sArea, CString());
            bPanicSent = TRUE;
        }
        if (pSprite->GetArea() != nullptr && static_cast<CGameAIBase*>(pSprite) != pCaller) {
            if (bCallerInParty) {
                SendGameMessage(new CMessageMoveGlobal(sArea, pt, id, id));
            } else {
                CAIAction action(ACTION_LEAVEAREALUA);
                action.SetString1(sArea);
                action.m_dest = pt;
                action.m_specificID = pSprite->m_nDirection;
                action.m_specificID2 = 0;
                action.m_internalFlags = ACTION_INTERNAL_HANDED_OUT;
                SendGameMessage(new CMessageAddAction(action, id, id));
            }
        }
        if (bOwnEntry) {
            delete pEntry;
        }
        ReleaseSprite(m_cObjectArray, id, TRUE);
    }
    delete pFirst;
    DeleteLocations(list);
    return nResult;
}
