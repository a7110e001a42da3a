// CTavrelMessage: construction, the log line, the client time-out and the senders' common shape
// (see the header).
#include "CTavrelMessage.h"

#include <cstdarg>
#include <cstdio>

#include "CTessel.h"
#include "TsLog.h"
#include "win32/Ini.h"

// Starts a message handler with nothing pending and gives the senders and receivers of messages
// their shared helpers. A request goes from a client to the host by name, an announcement from the
// host to all players. Both first check the session and this machine's role, and return FALSE when
// the wrong side calls. A send that fails is only logged, so TRUE means that the sending was
// tried, not that anything arrived. AcceptRequest is the matching role check on the receiving
// side.
CTavrelMessage::CTavrelMessage()
    : m_bCloseRequested(FALSE)
    , m_bSessionEnded(FALSE)
    , m_bCreatingRemoteObject(0)
    , m_bDeletingRemoteObject(0)
    , m_bInRestAnnouncement(0)
    , m_bInJournalAnnouncement(0)
    , m_bInAreaNoteAnnouncement(0)
    , m_bInBiographyAnnouncement(0)
    , m_bInBlockingWait(0)
    , m_bQuitGamePending(0)
    , m_nSignalQueueSize(SIGNAL_QUEUE_SIZE)
    , m_nSignalQueueStart(0)
    , m_nSignalQueueEnd(0)
    , m_bAreaReleaseQuery(0)
    , m_nAreaReleaseDeadline(0)
    , m_bDepartedPlayers(0)
    , m_bDialogRequestPending(0)
    , m_bDialogReplyReturned(0)
    , m_nDialogReplyValue(0)
    , m_nDialogReplyUpdates(0)
    , m_bLeaveAreaLuaPending(0)
    , m_bLeaveAreaLuaReplied(0)
    , m_nLeaveAreaLuaReply(0)
    , m_bLeaveAreaNamePending(0)
    , m_bLeaveAreaNameReplied(0)
    , m_nLeaveAreaNameReply(0)
    , m_bSyncRequested(0)
    , m_bSyncReleased(0)
    , m_bSyncRunning(0)
    , m_bSyncComplete(0)
    , m_nSyncRequesters(0)
    , m_bVersionMismatch(0)
    , m_nVersionMismatchReason(0)
    , m_bInReputationMessage(0)
    , m_bInObjectStateMessage(0)
{
    // The queue arrays have no entry in the initialiser list, so they are filled here, slot by
    // slot.
    for (INT i = 0; i < SIGNAL_QUEUE_SIZE; i++) {
        m_nSignalQueuePlayer[i] = 255;
        m_nSignalQueueType[i] = 0;
        m_nSignalQueueSignal[i] = 0;
    }
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_areaReleaseAnswers[i] = 'e';
        m_areaReleasePlayerIds[i] = 0;
    }
}

CTavrelMessage::~CTavrelMessage() = default;

void CTavrelMessage::LogLine(const char* szFormat, ...)
{
    if (!g_bLoggingOn) {
        return;
    }
    char szLine[512];
    va_list args;
    va_start(args, szFormat);
    // A longer line is cut to 511 characters and its closing zero, so callers may pass texts of
    // unknown length.
    vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    g_logLine.Format("CTavrelMessage: %s\n", szLine);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

void CTavrelMessage::LoadClientTimeout()
{
    // Without the application object there is no ini file name; the time-out then keeps the value
    // it had.
    if (g_pTessel == nullptr) {
        return;
    }
    const UINT nTimeout
        = GetPrivateProfileInt("Multiplayer", "Client Timeout", 200, g_pTessel->GetIniFileName());
    // Both limits are themselves outside the range: 31 and 9999 are kept, while 30 and 10000 give
    // 200, the same value as a missing entry.
    m_nClientTimeout = (nTimeout <= 30 || nTimeout >= 10000) ? 200 : nTimeout;
}

// ---- the senders' common shape ----

BOOL CTavrelMessage::SendFamilyRequest(BYTE nType, BYTE nSubtype, const std::vector<BYTE>& body)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, nType, nSubtype, body.data(), static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the request %c%c to the host was not sent", nType, nSubtype);
    }
    return TRUE;
}

BOOL CTavrelMessage::SendFamilyAnnouncement(BYTE nType, BYTE nSubtype, const std::vector<BYTE>& body)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    // The recipient name stays empty because SEND_ALL_PLAYERS addresses the message.
    if (!net.SendSpecificMessage(CString(), SEND_ALL_PLAYERS | SEND_GAME_MESSAGE, nType, nSubtype, body.data(),
            static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the announcement %c%c was not sent", nType, nSubtype);
    }
    return TRUE;
}

BOOL CTavrelMessage::AcceptRequest(const char* szHandler, INT nPlayerSlot)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    // Only the host answers requests; one that reaches a client is logged with its slot and
    // dropped.
    if (!net.GetSessionHosting()) {
        LogLine("%s: a request for the host from slot %d; ignored", szHandler, nPlayerSlot);
        return FALSE;
    }
    return TRUE;
}
