// CGameAIBase: the forced party moves, the moves of a creature to another area and the wait for
// every player of a session (see the header's "transitions" lines). In a session the party moves
// go through the session message layer; the creature moves go out as CMessageMoveGlobal.
#include "CGameAIBase.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageMoveGlobal.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// The formation of a forced move in a session.
constexpr SHORT TRANSITION_SESSION_FORMATION = 6;
// The signal the host asks every client for.
constexpr BYTE TRANSITION_WAIT_SIGNAL = '5';
// Spacing of the border candidates of the off-screen move.
constexpr LONG TRANSITION_BORDER_STEP = 10;
constexpr BYTE TRANSITION_PERSONAL_SPACE = 5;

COmnGame* TransitionGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CTavrelMessage* TransitionMessages()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTavrelMessage() : nullptr;
}

void TransitionLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// One decimal number (an optional minus and at least one digit, nothing else); FALSE otherwise or
// when it leaves a LONG.
BOOL TransitionReadNumber(const CString& sText, LONG& nOut)
{
    const INT nLength = sText.GetLength();
    INT n = 0;
    BOOL bNegative = FALSE;
    if (n < nLength && sText[n] == '-') {
        bNegative = TRUE;
        n++;
    }
    if (n >= nLength) {
        return FALSE;
    }
    LONGLONG nValue = 0;
    for (; n < nLength; n++) {
        const unsigned char c = static_cast<unsigned char>(sText[n]);
        if (std::isdigit(c) == 0) {
            return FALSE;
        }
        nValue = nValue * 10 + (c - '0');
        if (nValue > LONG_MAX) {
            return FALSE;
        }
    }
    nOut = static_cast<LONG>(bNegative ? -nValue : nValue);
    return TRUE;
}

// An "Entries" cell: x and y as two decimal numbers around a '.'; FALSE for anything else.
BOOL TransitionReadEntry(const CString& sCell, CPoint& pt)
{
    const INT nDot = sCell.Find('.');
    if (nDot < 0) {
        return FALSE;
    }
    LONG x = 0;
    LONG y = 0;
    if (!TransitionReadNumber(sCell.Left(nDot), x) || !TransitionReadNumber(sCell.Mid(nDot + 1), y)) {
        return FALSE;
    }
    pt = CPoint(x, y);
    return TRUE;
}

void TransitionRelease(CGameObject* pObject)
{
    COmnGame* pGame = TransitionGame();
    if (pObject != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
}

} // namespace

SHORT CGameAIBase::LeaveAreaLuaPanic()
{
    CTavrelMessage* pMessages = TransitionMessages();
    if (SessionServices::InSession() && pMessages != nullptr) {
        pMessages->SendLeaveAreaLuaPanic(m_curAction.m_dest.x, m_curAction.m_dest.y,
            static_cast<SHORT>(m_curAction.m_specificID), m_curAction.m_string1, m_curAction.m_string2);
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::LeaveAreaLuaPanicEntry()
{
    COmnGame* pGame = TransitionGame();
    if (pGame == nullptr) {
        return ACTION_ERROR;
    }
    // 1. The entry point of the table; a cell without two numbers around a '.' names no place.
    const CString& sCell = pGame->GetRuleTables().m_tEntries.GetAt(m_curAction.m_string2, m_curAction.m_string1);
    CPoint pt;
    if (!TransitionReadEntry(sCell, pt)) {
        CString sLine;
        sLine.Format("CGameAIBase: 351 refuses entry %s of %s: \"%s\"",
            static_cast<const char*>(m_curAction.m_string2), static_cast<const char*>(m_curAction.m_string1),
            static_cast<const char*>(sCell));
        TransitionLogLine(sLine);
        return ACTION_ERROR;
    }
    // 2. The formation and the angle (the direction turned half a circle, in degrees).
    const BOOL bSession = SessionServices::InSession();
    const SHORT nFormation
        = bSession ? TRANSITION_SESSION_FORMATION : static_cast<SHORT>(pGame->m_gameSave.m_curFormation);
    const LONG nDirection = static_cast<LONG>(static_cast<SHORT>(m_curAction.m_specificID));
    const SHORT nAngle = static_cast<SHORT>((((nDirection + 8) * 360 / 16) % 360 + 360) % 360);
    // 3. The caster's place in the formation.
    CPoint* pOffsets = pGame->GetGroup()->GetOffsets(nFormation, nAngle, TRUE);
    if (pOffsets != nullptr) {
        const SHORT nPortrait = pGame->GetCharacterPortraitNum(m_id);
        const INT nCount = pGame->GetGroup()->GetOffsetCount(TRUE);
        const INT nIndex = nPortrait >= 0 && nPortrait < nCount ? nPortrait : 0;
        pt.x += pOffsets[nIndex].x / 1000;
        pt.y += pOffsets[nIndex].y / 1000;
        delete[] pOffsets;
    }
    m_ptPanicEntry = pt;
    // 4. Only a session moves the party.
    CTavrelMessage* pMessages = TransitionMessages();
    if (bSession && pMessages != nullptr) {
        pMessages->SendLeaveAreaLuaPanic(
            pt.x, pt.y, static_cast<SHORT>(m_curAction.m_specificID), m_curAction.m_string1, CString());
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::MoveGlobal(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    CString sArea = m_curAction.m_string1;
    sArea.MakeUpper();
    SessionServices::SendGameMessage(new CMessageMoveGlobal(sArea, m_curAction.m_dest, m_id, pTarget->m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::MoveGlobalObject(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    // 1. The second object.
    CGameObject* pSecond = GetTargetShare(m_curAction.m_target2, TYPE_NONE);
    if (pSecond == nullptr) {
        return ACTION_ERROR;
    }
    // 2. Its area and position.
    CGameArea* pArea = pSecond->GetArea();
    CString sArea = pArea != nullptr ? CString(pArea->m_resRef.GetResRefStr()) : CString();
    sArea.MakeUpper();
    const CPoint ptSecond = pSecond->GetPos();
    CPoint ptDestination = ptSecond;
    // 3. The off-screen form: a point on the border of the view when the object is on screen.
    if (m_curAction.m_actionID == 234 && pArea != nullptr) {
        INT vx = 0;
        INT vy = 0;
        pArea->m_cOmnara.GetViewPosition(vx, vy);
        const CRect rView = pArea->m_cOmnara.rViewPort;
        const LONG left = rView.left + vx;
        const LONG top = rView.top + vy;
        const LONG w = rView.Width();
        const LONG h = rView.Height();
        if (ptSecond.x >= left && ptSecond.x < left + w && ptSecond.y >= top && ptSecond.y < top + h) {
            const LONG nLimit = w > h ? w : h;
            BOOL bFound = FALSE;
            auto tryPoint = [&](const CPoint& candidate) {
                if (!bFound
                    && pArea->CheckWalkable(
                        candidate, ptSecond, GetTerrainTable(), TRANSITION_PERSONAL_SPACE, FALSE)) {
                    ptDestination = candidate;
                    bFound = TRUE;
                }
            };
            for (LONG i = 0; i < nLimit && !bFound; i += TRANSITION_BORDER_STEP) {
                if (i < w) {
                    tryPoint(CPoint(left + i, top));
                    tryPoint(CPoint(left + i, top + h));
                }
                if (i < h) {
                    tryPoint(CPoint(left, top + i));
                    tryPoint(CPoint(left + w, top + i));
                }
            }
        }
    }
    // 4.
    SessionServices::SendGameMessage(new CMessageMoveGlobal(sArea, ptDestination, m_id, pTarget->m_id));
    TransitionRelease(pSecond);
    return ACTION_DONE;
}

SHORT CGameAIBase::WaitForAllPlayers()
{
    // 1.
    CTavrelMessage* pMessages = TransitionMessages();
    if (!SessionServices::InSession() || pMessages == nullptr) {
        return ACTION_DONE;
    }
    // The session layer's synchronisation state (game-loop thread only).
    auto clearAll = [pMessages]() {
        pMessages->m_bSyncRequested = 0;
        pMessages->m_bSyncRunning = 0;
        pMessages->m_bSyncComplete = 0;
        pMessages->m_bSyncReleased = 0;
    };
    // 2. The host starts a synchronisation once and waits for its completion (the world tick
    // collects signal '5' from every client).
    if (SessionServices::IsHost()) {
        if (pMessages->m_bSyncRunning == 0) {
            pMessages->m_bSyncRequested = 0;
            pMessages->m_bSyncRunning = 1;
            pMessages->m_bSyncComplete = 0;
            pMessages->m_bSyncReleased = 0;
            pMessages->RequestSignal(TRANSITION_WAIT_SIGNAL);
        }
        if (pMessages->m_bSyncComplete != 1) {
            return ACTION_NORMAL;
        }
        clearAll();
        return ACTION_DONE;
    }
    // 3. A client asks the host once and waits for its release.
    if (SessionServices::IsClient()) {
        if (pMessages->m_bSyncRequested == 0) {
            pMessages->m_bSyncRequested = 1;
            pMessages->m_bSyncReleased = 0;
            pMessages->SendSyncRequestToServer();
        }
        if (pMessages->m_bSyncReleased != 1) {
            return ACTION_NORMAL;
        }
        clearAll();
        return ACTION_DONE;
    }
    // 4.
    return ACTION_ERROR;
}

namespace {

// "TKMain: <script name> <action id> <target or ->" at an action's first pass.
void TransitionLogFirstPass(CGameAIBase& caster, SHORT nActionId, CGameObject* pTarget)
{
    if (caster.m_actionCount != 0 || !g_bLoggingOn) {
        return;
    }
    CString sTarget = pTarget != nullptr ? pTarget->GetAIType().GetName() : CString();
    if (sTarget.IsEmpty()) {
        sTarget = "-";
    }
    CString sLine;
    sLine.Format("TKMain: %s %d %s", static_cast<const char*>(caster.GetAIType().GetName()),
        static_cast<int>(nActionId), static_cast<const char*>(sTarget));
    TransitionLogLine(sLine);
}

} // namespace

BOOL CGameAIBase::ExecuteTransitionAction(SHORT nActionId, SHORT& nResult)
{
    if (nActionId == 183 || nActionId == 189 || nActionId == 351) {
        TransitionLogFirstPass(*this, nActionId, nullptr);
    }
    switch (nActionId) {
    case 183:
        nResult = WaitForAllPlayers();
        return TRUE;
    case 189:
        nResult = LeaveAreaLuaPanic();
        return TRUE;
    case 351:
        nResult = LeaveAreaLuaPanicEntry();
        return TRUE;
    case 197:
    case 234:
    case 291: {
        CGameObject* pTarget = GetTargetShareOfType(TYPE_SPRITE);
        TransitionLogFirstPass(*this, nActionId, pTarget);
        nResult = nActionId == 197 ? MoveGlobal(pTarget) : MoveGlobalObject(pTarget);
        TransitionRelease(pTarget);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
