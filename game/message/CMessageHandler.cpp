// CMessageHandler: TEMPORARY stand-in of the message queue (the messages-and-network issue; see
// the header).
#include "CMessageHandler.h"

#include <thread>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

namespace {

// Subtypes of the game messages that are handled before the others.
const BYTE PRIORITY_SUBTYPES[] = { 0, 1, 5, 8, 12, 18, 27, 28, 39, 40, 44, 45, 52, 57, 58 };

// The application's frame counter, recorded with each step so that a test can order the steps
// against the base update that counts frames.
DWORD FrameCount()
{
    return g_pTessel != NULL ? g_pTessel->m_nFrameCount.load() : 0;
}

} // namespace

CMessageHandler::CMessageHandler()
    : m_nAsynchronousUpdates(0)
    , m_nSynchronousUpdates(0)
{
}

CMessageHandler::~CMessageHandler() = default;

void CMessageHandler::AsynchronousUpdate()
{
    m_nAsynchronousUpdates++;
    CStandInLog::Add("CMessageHandler::AsynchronousUpdate frame %lu",
        FrameCount());
    RunQueuedMessages();
}

void CMessageHandler::RunQueuedMessages()
{
    if (g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen()) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    // Only what was queued before this step runs now; what the runs queue waits for the next one.
    const size_t nQueued = m_lMessages.size();
    for (size_t n = 0; n < nQueued && n < m_lMessages.size(); n++) {
        CMessage* pMessage = m_lMessages[n].get();
        if (pMessage == NULL || pMessage->m_bDone) {
            continue;
        }
        pMessage->m_bDone = TRUE;
        if (pGame == NULL) {
            continue;
        }
        CGameObjectArray& objects = pGame->m_cObjectArray;
        CGameObject* pTarget = NULL;
        BYTE result;
        while ((result = objects.GetDeny(pMessage->m_targetId, CGameObjectArray::THREAD_ASYNCH, &pTarget, -1))
            == CGameObjectArray::SHARED) {
            // The frame being drawn holds the target for a moment.
            std::this_thread::yield();
        }
        if (result != CGameObjectArray::SUCCESS) {
            if (pMessage->RunsWithoutTarget()) {
                pMessage->Run(NULL);
            }
            continue;
        }
        pMessage->Run(pTarget);
        objects.ReleaseDeny(pMessage->m_targetId, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    // The record keeps the latest run messages and every waiting one.
    size_t nDone = 0;
    for (const auto& p : m_lMessages) {
        nDone += (p != NULL && p->m_bDone) ? 1 : 0;
    }
    for (auto it = m_lMessages.begin(); nDone > RECORD_LIMIT && it != m_lMessages.end();) {
        if (*it != NULL && (*it)->m_bDone) {
            it = m_lMessages.erase(it);
            nDone--;
        } else {
            ++it;
        }
    }
}

void CMessageHandler::SynchronousUpdate()
{
    m_nSynchronousUpdates++;
    CStandInLog::Add("CMessageHandler::SynchronousUpdate frame %lu",
        FrameCount());
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    if (pMessage->m_bCloseRequested.exchange(FALSE)) {
        g_pTavrelTessel->cNetwork.CloseSession(TRUE);
    }
    pMessage->m_bSessionEnded = FALSE;
}

BOOL CMessageHandler::IsPriorityMessage(const BYTE* pData, DWORD nSize)
{
    // The subtype lies in the third byte; a shorter packet from a peer has none.
    if (pData == NULL || nSize < 3) {
        return FALSE;
    }
    if (pData[0] != PACKET_HEADER || pData[1] != PACKET_TYPE_GAME) {
        return FALSE;
    }
    for (BYTE nSubtype : PRIORITY_SUBTYPES) {
        if (pData[2] == nSubtype) {
            return TRUE;
        }
    }
    return FALSE;
}

void CMessageHandler::AddMessage(CMessage* pMessage, BOOL bLocalOnly)
{
    if (pMessage == NULL) {
        return;
    }
    CStandInLog::Add("CMessageHandler::AddMessage %d %ld %ld %d", pMessage->GetMsgSubType(),
        static_cast<long>(pMessage->m_sourceId), static_cast<long>(pMessage->m_targetId), bLocalOnly ? 1 : 0);
    m_lMessages.emplace_back(pMessage);
}

void CMessageHandler::ClearMessages()
{
    CStandInLog::Add("CMessageHandler::ClearMessages %d", static_cast<int>(m_lMessages.size()));
    m_lMessages.clear();
}
