// CTavrelMessage: item requests and character names between the machines of a session.
//
// TEMPORARY (the multiplayer-session-services issue): the requests are recorded and answered from
// the scripted answers; the names are recorded.
#include "CStandInLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "COmnGame.h"

BOOL CTavrelMessage::SendItemRequest(BYTE nKind, LONG remotePlayerId, LONG remoteObjectId, SHORT nSlot,
    WORD wCount, CItem** ppItem, STRREF* pError)
{
    CItem* pCursor = ppItem != nullptr ? *ppItem : nullptr;
    CStandInLog::Add("CTavrelMessage::SendItemRequest %c %ld %ld %d %u %s", nKind, static_cast<long>(remotePlayerId),
        static_cast<long>(remoteObjectId), static_cast<int>(nSlot), static_cast<unsigned>(wCount),
        pCursor != nullptr ? pCursor->GetResRef().GetTerminated().c_str() : "-");
    if (pError != nullptr) {
        *pError = static_cast<STRREF>(-1);
    }
    if (m_aItemRequestAnswers.empty()) {
        // The wait ends as after the client time-out.
        return FALSE;
    }
    const SItemRequestAnswer answer = m_aItemRequestAnswers.front();
    m_aItemRequestAnswers.pop_front();
    if (pError != nullptr) {
        *pError = answer.strError;
    }
    if (!answer.bResult || ppItem == nullptr) {
        return FALSE;
    }
    if (pCursor != nullptr) {
        COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
        if (pGame != nullptr) {
            pGame->AddDisposableItem(pCursor);
        } else {
            delete pCursor;
        }
    }
    *ppItem = answer.item.m_itemId.IsEmpty() ? nullptr : new CItem(answer.item);
    return TRUE;
}

void CTavrelMessage::SendCharacterName(BYTE nSlot, const CString& sName)
{
    CStandInLog::Add(
        "CTavrelMessage::SendCharacterName %u %s", static_cast<unsigned>(nSlot), static_cast<const char*>(sName));
}

void CTavrelMessage::SendCharacterNameToServer(BYTE nSlot, const CString& sName)
{
    CStandInLog::Add("CTavrelMessage::SendCharacterNameToServer %u %s", static_cast<unsigned>(nSlot),
        static_cast<const char*>(sName));
}
