// CTavrelMessage: the signals by which the machines of a session wait for each other - the
// request 'S','R' and the signal 'S','S', the signal queue, the checks, the blocking wait, the
// host's counted wait for its clients and the removal of players that never answer. See the header.
//
// Bodies (after the 3 header bytes; sizes count the header):
//   'S','R'  4  BYTE signal value (host to every player)
//   'S','S'  5  BYTE signal type, BYTE signal value
//
// A body of another length, a type other than SIGNAL_ALL_CLIENTS and SIGNAL_SERVER, and a kind the
// sender may not send here are dropped with one log line and change nothing.
#include "CTavrelMessage.h"

#include "CScreenStart.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// Milliseconds between two rounds of a signal wait.
constexpr DWORD SIGNAL_WAIT_SLEEP = 60;

} // namespace

// ---- requests -----------------------------------------------------------------------------------

BOOL CTavrelMessage::RequestSignal(BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const BYTE body[1] = { nSignal };
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SIGNAL,
            MSG_SUBTYPE_REQUEST_SIGNAL, body, 1)) {
        LogLine("bSuccess == TRUE: the request of signal %c was not sent", nSignal);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnRequestSignal(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 1) {
        LogLine("cnt == dwSize: a signal request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    // Only the host asks for signals, and only a client answers them.
    if (net.GetSessionHosting() || !IsFromHost(nPlayerSlot)) {
        LogLine("a signal request from slot %d dropped: not the host's, or this machine hosts", nPlayerSlot);
        return FALSE;
    }
    const BYTE nSignal = pMessage[3];
    if (nSignal == SIGNAL_VALUE_6 && g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pEngineStart != nullptr) {
        g_pTavrelTessel->m_pEngineStart->SetGameEnding();
    }
    SendSignal(SIGNAL_SERVER, nSignal);
    return TRUE;
}

BOOL CTavrelMessage::SendSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    const BOOL bHosting = net.GetSessionHosting();
    if ((nSignalType == SIGNAL_ALL_CLIENTS && !bHosting) || (nSignalType == SIGNAL_SERVER && bHosting)
        || (nSignalType != SIGNAL_ALL_CLIENTS && nSignalType != SIGNAL_SERVER)) {
        LogLine(
            "signalType == SIGNAL_ALL_CLIENTS || signalType == SIGNAL_SERVER: signal %c%c sent all the same",
            nSignalType, nSignal);
    }
    const BYTE body[2] = { nSignalType, nSignal };
    BOOL bSent;
    if (nSignalType == SIGNAL_SERVER) {
        // A host slot the layer does not know leaves the name empty: nothing is delivered.
        const CString sHost = HostName();
        bSent = !sHost.IsEmpty()
            && net.SendSpecificMessage(
                sHost, SEND_GAME_MESSAGE, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, body, 2);
    } else {
        bSent = net.SendSpecificMessage(
            CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, body, 2);
    }
    if (!bSent) {
        LogLine("bSuccess == TRUE: signal %c%c not sent", nSignalType, nSignal);
    }
    return TRUE;
}

BOOL CTavrelMessage::OnSignal(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + 2) {
        LogLine("cnt == dwSize: a signal of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const BYTE nType = pMessage[3];
    const BYTE nSignal = pMessage[4];
    // The host hears the clients' signals, a client the host's.
    const BOOL bHosting = net.GetSessionHosting();
    const BOOL bAllowed = nPlayerSlot >= 0 && nPlayerSlot < MAX_PLAYERS
        && ((bHosting && nType == SIGNAL_SERVER)
            || (!bHosting && nType == SIGNAL_ALL_CLIENTS && IsFromHost(nPlayerSlot)));
    if (!bAllowed) {
        LogLine("a signal %c%c from slot %d dropped: not a signal that slot sends here", nType, nSignal,
            nPlayerSlot);
        return FALSE;
    }
    if ((m_nSignalQueueEnd + 1) % m_nSignalQueueSize == m_nSignalQueueStart) {
        LogLine("CTavrelMessage::OnSignal: Signal queue full. (%c%c from slot %d dropped)", nType, nSignal,
            nPlayerSlot);
        return FALSE;
    }
    m_nSignalQueuePlayer[m_nSignalQueueEnd] = static_cast<BYTE>(nPlayerSlot);
    m_nSignalQueueType[m_nSignalQueueEnd] = nType;
    m_nSignalQueueSignal[m_nSignalQueueEnd] = nSignal;
    m_nSignalQueueEnd = static_cast<BYTE>((m_nSignalQueueEnd + 1) % m_nSignalQueueSize);
    return TRUE;
}

INT CTavrelMessage::FirstMissingSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    INT nHostSlot = net.GetHostPlayerSlot();
    if (nHostSlot < 0 || nHostSlot >= MAX_PLAYERS) {
        LogLine("Host player in no slot.  This is bad.");
        nHostSlot = 0;
    }
    BOOL bDelivered[MAX_PLAYERS];
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        bDelivered[n] = nSignalType != SIGNAL_SERVER;
    }
    bDelivered[nHostSlot] = nSignalType == SIGNAL_SERVER;
    BYTE nEntry = m_nSignalQueueStart;
    for (INT nStep = 0; nStep < m_nSignalQueueSize && nEntry != m_nSignalQueueEnd; nStep++) {
        if (m_nSignalQueueType[nEntry] == nSignalType && m_nSignalQueueSignal[nEntry] == nSignal
            && m_nSignalQueuePlayer[nEntry] < MAX_PLAYERS) {
            bDelivered[m_nSignalQueuePlayer[nEntry]] = TRUE;
        }
        // The next entry, wrapping at the end; the division only when the wrap needs it.
        const INT nNext = nEntry + 1;
        nEntry = static_cast<BYTE>(nNext < m_nSignalQueueSize ? nNext : nNext % m_nSignalQueueSize);
    }
    for (INT n = 0; n < MAX_PLAYERS; n++) {
        if (net.GetPlayerID(n) != 0 && !bDelivered[n]) {
            return n;
        }
    }
    return -1;
}

BYTE CTavrelMessage::CheckSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return 255;
    }
    const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
    if (nMissing < 0) {
        RemoveSignals(nSignalType, nSignal);
        return TRUE;
    }
    // One waiting signal of the first missing player joins the queue; it is checked next time.
    CString sName;
    net.GetPlayerName(nMissing, sName);
    std::vector<BYTE> message;
    if (net.PeekSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL)
        && net.FetchSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, message)) {
        OnSignal(nMissing, message.data(), static_cast<DWORD>(message.size()));
    }
    return FALSE;
}

BOOL CTavrelMessage::WaitForSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    for (;;) {
        const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
        if (nMissing < 0) {
            break;
        }
        CString sName;
        net.GetPlayerName(nMissing, sName);
        std::vector<BYTE> message;
        if (net.PeekSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL)
            && net.FetchSpecificMessage(sName, MSG_TYPE_SIGNAL, MSG_SUBTYPE_SIGNAL, message)) {
            OnSignal(nMissing, message.data(), static_cast<DWORD>(message.size()));
        } else {
            net.RequestFrame();
            if (g_pTessel != nullptr) {
                g_pTessel->cSoundMixer.UpdateMusic();
            }
            SleepEx(SIGNAL_WAIT_SLEEP, FALSE);
        }
        if (!net.GetSessionOpen()) {
            return FALSE;
        }
    }
    RemoveSignals(nSignalType, nSignal);
    return TRUE;
}

BYTE CTavrelMessage::KickPlayersWithoutSignal(BYTE nSignalType, BYTE nSignal)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return 255;
    }
    const INT nMissing = FirstMissingSignal(nSignalType, nSignal);
    if (nMissing >= 0) {
        CString sName;
        net.GetPlayerName(nMissing, sName);
        KickPlayer(sName);
    }
    return TRUE;
}

void CTavrelMessage::RemoveSignals(BYTE nSignalType, BYTE nSignal)
{
    BYTE nKept = 0;
    for (BYTE n = 0; n < SIGNAL_QUEUE_SIZE; n++) {
        if (m_nSignalQueuePlayer[n] == 255) {
            continue;
        }
        if (m_nSignalQueueType[n] == nSignalType && m_nSignalQueueSignal[n] == nSignal) {
            m_nSignalQueuePlayer[n] = 255;
            m_nSignalQueueType[n] = 0;
            m_nSignalQueueSignal[n] = 0;
            continue;
        }
        if (nKept != n) {
            m_nSignalQueuePlayer[nKept] = m_nSignalQueuePlayer[n];
            m_nSignalQueueType[nKept] = m_nSignalQueueType[n];
            m_nSignalQueueSignal[nKept] = m_nSignalQueueSignal[n];
            m_nSignalQueuePlayer[n] = 255;
            m_nSignalQueueType[n] = 0;
            m_nSignalQueueSignal[n] = 0;
        }
        nKept++;
    }
    m_nSignalQueueStart = 0;
    m_nSignalQueueEnd = nKept;
}

BOOL CTavrelMessage::WaitForClientSignal(BYTE nSignal, const std::function<void(DWORD)>& fnRound)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    const DWORD nStart = GetTickCount();
    for (;;) {
        if (CheckSignal(SIGNAL_SERVER, nSignal) == TRUE) {
            return TRUE;
        }
        if (!net.GetSessionOpen()) {
            return FALSE;
        }
        // The seconds left of the client time-out, counted from the start of the wait; once they
        // have run out, one silent player goes each round until the signal is complete.
        const DWORD nElapsed = (GetTickCount() - nStart) / 1000;
        const DWORD nLeft = nElapsed < m_nClientTimeout ? m_nClientTimeout - nElapsed : 0;
        if (nLeft == 0) {
            KickPlayersWithoutSignal(SIGNAL_SERVER, nSignal);
        }
        if (fnRound) {
            fnRound(nLeft);
        }
        HandleBlockingMessages();
        net.RequestFrame();
        SleepEx(SIGNAL_WAIT_SLEEP, FALSE);
    }
}
