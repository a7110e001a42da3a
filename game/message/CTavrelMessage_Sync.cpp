// CTavrelMessage: the scripts' synchronisation point between the machines of a session - a
// client's request 's','R' to the host and the host's release 's','P', both header only. See the
// header.
//
// The host keeps one requester bit per player slot: a request while a synchronisation runs joins
// it without restarting its signal request, the completion releases every requester, and a
// requester that has left the session is dropped. A body of another size, a request reaching a
// client and a release not from the host are dropped with one log line and change nothing.
#include "CTavrelMessage.h"

BOOL CTavrelMessage::SendSyncRequestToServer()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    // The header alone.
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_SYNC, MSG_SUBTYPE_SYNC_REQUEST, nullptr, 0)) {
        LogLine("bSuccess == TRUE: the synchronisation request was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnSyncRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH || nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS
        || net.GetPlayerID(nPlayerSlot) == 0) {
        LogLine("nMsgPtr == dwSize: a synchronisation request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    m_nSyncRequesters = static_cast<BYTE>(m_nSyncRequesters | (1u << nPlayerSlot));
    if (m_bSyncRunning && !m_bSyncComplete) {
        // The running synchronisation releases this requester too.
        return TRUE;
    }
    m_bSyncRequested = 0;
    m_bSyncRunning = 1;
    m_bSyncComplete = 0;
    RequestSignal(SIGNAL_VALUE_5);
    return TRUE;
}

BOOL CTavrelMessage::SendSyncRelease()
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || m_nSyncRequesters == 0) {
        return FALSE;
    }
    BOOL bSent = FALSE;
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        if ((m_nSyncRequesters & (1u << nSlot)) == 0) {
            continue;
        }
        CString sName;
        net.GetPlayerName(nSlot, sName);
        if (sName.IsEmpty()) {
            // The requester has left the session.
            LogLine("the synchronisation requester of slot %d has left: not released", nSlot);
            continue;
        }
        if (!net.SendSpecificMessage(sName, SEND_GAME_MESSAGE, MSG_TYPE_SYNC, MSG_SUBTYPE_SYNC_RELEASE, nullptr, 0)) {
            LogLine("bSuccess == TRUE: the synchronisation release of %s was not sent",
                static_cast<const char*>(sName));
        }
        bSent = TRUE;
    }
    m_bSyncRunning = 0;
    m_bSyncComplete = 0;
    m_nSyncRequesters = 0;
    return bSent;
}

BOOL CTavrelMessage::OnSyncRelease(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnSyncRelease", nPlayerSlot, pMessage, dwSize, 0) == nullptr) {
        return FALSE;
    }
    m_bSyncReleased = 1;
    return TRUE;
}
