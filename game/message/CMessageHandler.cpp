// CMessageHandler: the queue and the senders of game messages (see the header).
#include "CMessageHandler.h"

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CMessage.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Time.h"

namespace {

// Subtypes of the game messages that survive their sender's departure.
const BYTE PRIORITY_SUBTYPES[] = { 0, 1, 5, 8, 12, 18, 27, 28, 39, 40, 44, 45, 52, 57, 58 };

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The application's frame counter, recorded with each step so that a test can order the steps
// against the base update that counts frames.
DWORD FrameCount()
{
    return g_pTessel != NULL ? g_pTessel->m_nFrameCount.load() : 0;
}

// Shared THREAD_ASYNCH access to a message's target for the length of a send.
class CTargetShare {
public:
    explicit CTargetShare(LONG id)
        : m_id(id)
    {
        COmnGame* pGame = Game();
        if (pGame == NULL) {
            return;
        }
        m_pObjects = &pGame->m_cObjectArray;
        m_result = m_pObjects->GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &m_pObject);
        if (m_result != CGameObjectArray::SUCCESS) {
            m_pObject = NULL;
        }
    }
    ~CTargetShare()
    {
        if (m_pObject != NULL) {
            m_pObjects->ReleaseShare(m_id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
    CTargetShare(const CTargetShare&) = delete;
    CTargetShare& operator=(const CTargetShare&) = delete;

    CGameObject* Get() const { return m_pObject; }
    BYTE Result() const { return m_result; }

private:
    LONG m_id;
    CGameObjectArray* m_pObjects = NULL;
    CGameObject* m_pObject = NULL;
    BYTE m_result = CGameObjectArray::DELETED;
};

// The handler whose queue is being drained on this thread: the drain holds positions in its list,
// so the record is pruned when the drain ends.
thread_local const CMessageHandler* s_pDraining = NULL;

// Deletes the oldest messages that have had their turn beyond RECORD_LIMIT.
void PruneRecord(CMessageHandler& cHandler)
{
    if (s_pDraining == &cHandler) {
        return;
    }
    CMessageHandler::PruneOldest(cHandler.m_lMessages, CMessageHandler::RECORD_LIMIT,
        [](const std::unique_ptr<CMessage>& p) { return p == NULL || p->m_bDone; });
}

// Ends a message that is not to run here (sent, dropped): it joins the record of the run ones and
// is deleted when the record is pruned.
void Retire(CMessageHandler& cHandler, CMessage* pMessage)
{
    pMessage->m_bDone = TRUE;
    cHandler.m_lMessages.emplace_back(pMessage);
    PruneRecord(cHandler);
}

} // namespace

CMessageHandler::CMessageHandler()
    : m_nAsynchronousUpdates(0)
    , m_nSynchronousUpdates(0)
{
}

CMessageHandler::~CMessageHandler()
{
    m_lMessages.clear();
}

BOOL CMessageHandler::ControlsObject(const CGameObject* pObject)
{
    INetwork& cNetwork = Network();
    if (!cNetwork.GetSessionOpen()) {
        return TRUE;
    }
    return pObject != NULL && static_cast<DWORD>(pObject->m_remotePlayerId) == cNetwork.GetLocalPlayerID();
}

void CMessageHandler::Queue(CMessage* pMessage)
{
    m_lMessages.emplace_back(pMessage);
}



SHORT CMessageHandler::AddMessage(CMessage* pMessage, BOOL bLocalOnly)
{
    if (pMessage == NULL) {
        return -1;
    }
    if (m_fnAddedForTest) {
        m_fnAddedForTest(*pMessage, bLocalOnly);
    }
    switch (pMessage->GetCommType()) {
    case CMessage::COMM_CONTROLLER:
        if (bLocalOnly) {
            Queue(pMessage);
            return 1;
        }
        return SendToController(pMessage);
    case CMessage::COMM_ALL_RUN_IF_CONTROLLER:
        if (bLocalOnly) {
            Queue(pMessage);
            return 1;
        }
        return SendToAll(pMessage, TRUE, FALSE);
    case CMessage::COMM_OTHERS_IF_CONTROLLER:
        if (bLocalOnly) {
            Retire(*this, pMessage);
            return 1;
        }
        return SendToAll(pMessage, FALSE, FALSE);
    case CMessage::COMM_ALL_RUN:
        if (bLocalOnly) {
            Queue(pMessage);
            return 1;
        }
        return SendToAll(pMessage, TRUE, TRUE);
    case CMessage::COMM_OTHERS:
        if (bLocalOnly) {
            Retire(*this, pMessage);
            return 1;
        }
        return SendToAll(pMessage, FALSE, TRUE);
    case CMessage::COMM_LOCAL:
        Queue(pMessage);
        return 1;
    default:
        // No class answers another comm type; the handler owns the message and frees it.
        Retire(*this, pMessage);
        return -1;
    }
}

SHORT CMessageHandler::SendToAll(CMessage* pMessage, BOOL bRunLocally, BOOL bEvenIfNotController)
{
    CTargetShare cTarget(pMessage->m_targetId);
    INetwork& cNetwork = Network();
    if (cNetwork.GetSessionOpen()
        && (bEvenIfNotController || (cTarget.Get() != NULL && ControlsObject(cTarget.Get())))) {
        BYTE* pData = NULL;
        DWORD dwSize = 0;
        pMessage->MarshalMessage(&pData, &dwSize);
        if (dwSize != 0) {
            BOOL bSuccess = cNetwork.SendSpecificMessage(CString(), SEND_TO_ALL | SEND_FRAMED,
                pMessage->GetMsgType(), pMessage->GetMsgSubType(), pData, dwSize);
            if (bSuccess != TRUE) {
                WarningFailed(__LINE__, "CMessageHandler", "bSuccess == TRUE", nullptr);
            }
        }
        delete[] pData;
    }
    if (bRunLocally) {
        Queue(pMessage);
    } else {
        Retire(*this, pMessage);
    }
    return 0;
}

SHORT CMessageHandler::SendToController(CMessage* pMessage)
{
    if (pMessage->m_targetId == CGameObjectArray::INVALID_INDEX) {
        Retire(*this, pMessage);
        return -1;
    }
    CTargetShare cTarget(pMessage->m_targetId);
    if (cTarget.Get() == NULL) {
        if (cTarget.Result() != CGameObjectArray::DELETED) {
            WarningFailed(__LINE__, "CMessageHandler", "rc == CGameObjectArray::DELETED", nullptr);
        }
        Retire(*this, pMessage);
        return -1;
    }
    if (ControlsObject(cTarget.Get())) {
        Queue(pMessage);
        return 0;
    }
    BYTE* pData = NULL;
    DWORD dwSize = 0;
    pMessage->MarshalMessage(&pData, &dwSize);
    if (dwSize == 0) {
        delete[] pData;
        Retire(*this, pMessage);
        return 0;
    }
    INetwork& cNetwork = Network();
    LONG controllerId = cTarget.Get()->m_remotePlayerId;
    INT nSlot = cNetwork.FindPlayerLocationByID(static_cast<DWORD>(controllerId), FALSE);
    if (nSlot == -1) {
        if (IsAreaControllerId(controllerId)) {
            delete[] pData;
            Retire(*this, pMessage);
            return -1;
        }
        // The controller has left: its objects are the host's until they are handed over.
        INT nHostSlot = cNetwork.GetHostPlayerLocation();
        DWORD dwHostId = nHostSlot >= 0 ? cNetwork.GetPlayerID(nHostSlot) : 0;
        nSlot = cNetwork.FindPlayerLocationByID(dwHostId, FALSE);
        if (nSlot == -1) {
            WarningFailed(__LINE__, "CMessageHandler", "FALSE", nullptr);
            delete[] pData;
            Retire(*this, pMessage);
            return -1;
        }
    }
    CString sName;
    cNetwork.GetPlayerName(nSlot, sName);
    BOOL bSuccess = cNetwork.SendSpecificMessage(
        sName, SEND_FRAMED, pMessage->GetMsgType(), pMessage->GetMsgSubType(), pData, dwSize);
    delete[] pData;
    if (!bSuccess && cNetwork.GetPlayerID(nSlot) == cNetwork.GetLocalPlayerID()) {
        // The host fallback chose this machine: the message runs here.
        Queue(pMessage);
    } else {
        Retire(*this, pMessage);
    }
    return 0;
}

void CMessageHandler::ClearMessages()
{
    m_lMessages.clear();
    m_nClears++;
}

BOOL CMessageHandler::IsPriorityMessage(const BYTE* pData, DWORD nSize)
{
    // The subtype lies in the third byte; a shorter packet from a peer has none.
    if (pData == NULL || nSize < CMessage::HEADER_LENGTH) {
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

void CMessageHandler::RunQueuedMessages()
{
    if (s_pDraining == this) {
        return;
    }
    const CMessageHandler* pOuterDrain = s_pDraining;
    s_pDraining = this;
    size_t n = 0;
    while (n < m_lMessages.size()) {
        if (m_lMessages[n] == NULL || m_lMessages[n]->m_bDone) {
            n++;
            continue;
        }
        // The running message is held here: a Run that destroys the game empties the queue.
        std::unique_ptr<CMessage> pRunning = std::move(m_lMessages[n]);
        pRunning->m_bDone = TRUE;
        DWORD nClears = m_nClears;
        pRunning->Run();
        if (nClears != m_nClears) {
            // The queue was emptied under the message: it goes too; what was queued after the
            // clear runs in this drain.
            n = 0;
            continue;
        }
        m_lMessages[n] = std::move(pRunning);
        n++;
    }
    s_pDraining = pOuterDrain;
    PruneRecord(*this);
}

void CMessageHandler::AsynchronousUpdate()
{
    m_nAsynchronousUpdates++;
    if (m_fnUpdateForTest) {
        m_fnUpdateForTest(FALSE, FrameCount());
    }
    BOOL bLogged = IsPassLogged();
    RunQueuedMessages();
    if (bLogged) {
        if (g_bLoggingOn) {
            g_logLine.Format("Start MessageHandler: %lu\n", GetTickCount());
            LogWrite(&g_logFile, &g_logLine);
        }
        LogFlush(&g_logFile);
    }
    ReceiveMessages(bLogged);
    if (bLogged) {
        if (g_bLoggingOn) {
            g_logLine.Format("End MessageHandler: %lu\n", GetTickCount());
            LogWrite(&g_logFile, &g_logLine);
        }
        LogFlush(&g_logFile);
    }
    AfterReceiving();
}

BOOL CMessageHandler::IsPassLogged() const
{
    if (m_nTraceMessages.load() != 1) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return TRUE;
    }
    for (CGameArea* pArea : pGame->m_gameAreas) {
        if (pArea != NULL && pArea->m_nStartDelay.load() > 0) {
            return FALSE;
        }
    }
    return TRUE;
}
