// CNetwork: framing, fragments, fetching, the windows' per-step drivers, the frame CRC, and what
// the windows ask of the network object (CNetworkWindowOwner).
//
// Sending: a game message is framed [0xFF][type][subtype][body] and compressed when its framed
// size is 960 bytes or more; a raw message (a chat line) is compressed whole from 960 bytes. The
// result is cut into fragments of 1024 bytes and queued, whole, on the window of each addressee.
// Receiving: datagrams are taken from the session interface under the DirectPlay lock (at most
// MAX_RECEIVES_PER_STEP per step) and handed to the sender's window after the lock is left, so
// that a frame the window sends in answer takes the locks in the one order used everywhere:
// window lock, then DirectPlay lock. The sender is the slot the transport received it under.
#include "CNetwork.h"

#include <cstring>
#include <vector>

#include "CNetworkWindow.h"
#include "CTessel.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "dx/DPlay.h"

namespace {

void LogNetwork(const char* szFormat, int n)
{
    if (g_bLoggingOn) {
        g_logLine.Format(szFormat, n);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

} // namespace

// ---- Sending ----

BOOL CNetwork::SendSpecificMessage(
    CString sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType, BYTE* pData, DWORD dwSize)
{
    if (dwSize != 0 && pData == NULL) {
        LogNetwork("CNetwork::SendSpecificMessage:  Data size != 0, message = NULL (%d).\n", 0);
        return FALSE;
    }
    DWORD dwFramed = 0;
    BYTE bCompressed = 0;
    BYTE* pFramed = CNetworkWindow::FrameGameMessage(
        nType, nSubType, pData, dwSize, (dwFlags & SEND_COMPRESSED) != 0, &dwFramed, &bCompressed);
    if (pFramed == NULL) {
        return FALSE;
    }
    DWORD dwSendFlags = dwFlags | SEND_GAME_MESSAGE;
    if (bCompressed) {
        dwSendFlags |= SEND_COMPRESSED;
    }
    const BOOL bResult = SendRawMessage(sPlayerName, dwSendFlags, pFramed, dwFramed);
    delete[] pFramed;
    return bResult;
}

BOOL CNetwork::SendRawMessage(CString sPlayerName, DWORD dwFlags, BYTE* pData, DWORD dwSize)
{
    if (dwSize != 0 && pData == NULL) {
        return FALSE;
    }
    DPID idTo = 0;
    if ((dwFlags & SEND_TO_ALL) == 0) {
        if (sPlayerName.IsEmpty()) {
            return FALSE;
        }
        idTo = FindPlayerIDByName(sPlayerName, (dwFlags & SEND_INVISIBLE_TOO) != 0);
        if (idTo == 0) {
            return FALSE;
        }
    }
    BYTE* pCompressed = NULL;
    if ((dwFlags & SEND_COMPRESSED) == 0 && dwSize >= COMPRESSION_THRESHOLD) {
        DWORD dwCompressed = 0;
        pCompressed = CNetworkWindow::CompressMessage(pData, dwSize, FALSE, &dwCompressed);
        if (pCompressed == NULL) {
            return FALSE;
        }
        pData = pCompressed;
        dwSize = dwCompressed;
        dwFlags |= SEND_COMPRESSED;
    }
    const DPID idLocal = GetLocalPlayerID();
    BOOL bResult = FALSE;
    BOOL bInterface = FALSE;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        bInterface = m_pDirectPlay != NULL;
    }
    if (bInterface && idTo != idLocal) {
        if (idTo != 0) {
            AddMessageToWindow(idTo, dwFlags, pData, dwSize);
        } else {
            for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
                const DPID id = GetSlotPlayerID(nSlot);
                if (id != 0 && id != idLocal
                    && ((dwFlags & SEND_INVISIBLE_TOO) != 0 || GetSlotPlayerVisible(nSlot))) {
                    AddMessageToWindow(id, dwFlags, pData, dwSize);
                }
            }
        }
        bResult = TRUE;
    }
    delete[] pCompressed;
    return bResult;
}

void CNetwork::AddMessageToWindow(DPID idTo, DWORD dwFlags, BYTE* pData, DWORD dwSize)
{
    const INT nSlot = FindPlayerLocationByID(idTo, TRUE);
    CNetworkWindow* pWindow = nSlot >= 0 ? GetWindow(nSlot) : NULL;
    if (pWindow == NULL) {
        LogNetwork("CNetwork::AddMessageToWindow: Invalid SendTo ID (%d).\n", static_cast<int>(idTo));
        return;
    }
    pWindow->QueueFragments(
        GetLocalPlayerID(), idTo, pData, dwSize, (dwFlags & SEND_COMPRESSED) != 0 ? 1 : 0);
}

BYTE* CNetwork::CreateCopyMessage(BYTE* pData, DWORD dwSize, BYTE bCompressed, BOOL bWindowed, int nPackets)
{
    return CNetworkWindow::CreateCopyMessage(pData, dwSize, bCompressed, bWindowed, nPackets, NULL);
}

// ---- Fetching ----

namespace {

// The next whole message of a window, inflated when it carries the compressed mark; NULL when
// none is complete or it does not inflate (dropped, logged).
BYTE* TakeFromWindow(CNetworkWindow* pWindow, int nSlot, DWORD* pdwSize)
{
    DWORD dwSize = 0;
    BYTE bCompressed = 0;
    BYTE* pMessage = pWindow->FetchMessage(NULL, NULL, &dwSize, &bCompressed);
    if (pMessage != NULL && bCompressed) {
        BYTE* pInflated = CNetworkWindow::UncompressMessage(pMessage, &dwSize, nSlot);
        delete[] pMessage;
        pMessage = pInflated;
    }
    if (pMessage != NULL && pdwSize != NULL) {
        *pdwSize = dwSize;
    }
    return pMessage;
}

} // namespace

BYTE* CNetwork::FetchMessage(int* pFromSlot, int* pToSlot, DWORD* pdwSize)
{
    CSingleLock lock(&m_csWindows, TRUE);
    CNetworkWindow* pSystem = GetSystemWindow();
    int nFrom = -2;
    CNetworkWindow* pWindow = NULL;
    if (pSystem != NULL && pSystem->IsInitialised() && pSystem->HasCompleteMessage()) {
        nFrom = -1;
        pWindow = pSystem;
    } else {
        for (INT nSlot = 0; nSlot < MAX_PLAYERS && pWindow == NULL; nSlot++) {
            CNetworkWindow* p = GetWindow(nSlot);
            if (GetSlotPlayerID(nSlot) != 0 && p != NULL && p->IsInitialised() && p->HasCompleteMessage()) {
                nFrom = nSlot;
                pWindow = p;
            }
        }
    }
    if (pWindow == NULL) {
        return NULL;
    }
    BYTE* pMessage = TakeFromWindow(pWindow, nFrom, pdwSize);
    if (pMessage != NULL) {
        if (pFromSlot != NULL) {
            *pFromSlot = nFrom;
        }
        if (pToSlot != NULL) {
            *pToSlot = GetLocalPlayerLocation();
        }
    }
    return pMessage;
}

BOOL CNetwork::IsMessageWaiting()
{
    if (!GetSessionOpen()) {
        return FALSE;
    }
    CSingleLock lock(&m_csWindows, TRUE);
    CNetworkWindow* pSystem = GetSystemWindow();
    if (pSystem != NULL && pSystem->IsInitialised() && pSystem->HasCompleteMessage()) {
        return TRUE;
    }
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        CNetworkWindow* p = GetWindow(nSlot);
        if (GetSlotPlayerID(nSlot) != 0 && p != NULL && p->IsInitialised() && p->HasCompleteMessage()) {
            return TRUE;
        }
    }
    return FALSE;
}

BYTE* CNetwork::FetchSpecificMessage(CString sPlayerName, BYTE nType, BYTE nSubType, DWORD* pdwSize)
{
    const INT nSlot = FindPlayerLocationByName(sPlayerName, FALSE);
    CNetworkWindow* pWindow = nSlot >= 0 ? GetWindow(nSlot) : NULL;
    if (pWindow == NULL) {
        return NULL;
    }
    CSingleLock lock(&m_csWindows, TRUE);
    if (!pWindow->IsInitialised() || !pWindow->PeekSpecificMessage(nType, nSubType)) {
        return NULL;
    }
    DWORD dwSize = 0;
    BYTE bCompressed = 0;
    BYTE* pMessage = pWindow->FetchSpecificMessage(nType, nSubType, NULL, NULL, &dwSize, &bCompressed);
    if (pMessage != NULL && bCompressed) {
        BYTE* pInflated = CNetworkWindow::UncompressMessage(pMessage, &dwSize, nSlot);
        delete[] pMessage;
        pMessage = pInflated;
    }
    if (pMessage != NULL && pdwSize != NULL) {
        *pdwSize = dwSize;
    }
    return pMessage;
}

BOOL CNetwork::PeekSpecificMessage(CString sPlayerName, BYTE nType, BYTE nSubType)
{
    const INT nSlot = FindPlayerLocationByName(sPlayerName, FALSE);
    CNetworkWindow* pWindow = nSlot >= 0 ? GetWindow(nSlot) : NULL;
    if (pWindow == NULL) {
        return FALSE;
    }
    CSingleLock lock(&m_csWindows, TRUE);
    return pWindow->IsInitialised() && pWindow->PeekSpecificMessage(nType, nSubType);
}

BYTE* CNetwork::UncompressMessage(BYTE* pData, DWORD* pdwSize)
{
    if (pData == NULL || pdwSize == NULL) {
        return NULL;
    }
    return CNetworkWindow::UncompressMessage(pData, pdwSize, -1);
}

// ---- The windows' drivers ----

void CNetwork::SlidingWindowSend()
{
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        CNetworkWindow* p = GetWindow(nSlot);
        if (p != NULL && GetSlotPlayerID(nSlot) != 0 && p->IsInitialised()) {
            p->SendCall();
        }
    }
}

void CNetwork::SlidingWindowReceive()
{
    std::vector<BYTE> aBuffer(128);
    for (INT nReceived = 0; nReceived < MAX_RECEIVES_PER_STEP; nReceived++) {
        DPID idFrom = 0;
        DPID idTo = 0;
        DWORD dwSize = 0;
        HRESULT hr = DPERR_NOMESSAGES;
        {
            // The session interface only under the DirectPlay lock, and no window lock inside it.
            CSingleLock lock(&m_csDirectPlay, TRUE);
            if (m_pDirectPlay == NULL) {
                return;
            }
            for (;;) {
                dwSize = static_cast<DWORD>(aBuffer.size());
                hr = m_pDirectPlay->Receive(&idFrom, &idTo, DPRECEIVE_ALL, aBuffer.data(), &dwSize);
                if (hr != DPERR_BUFFERTOOSMALL || dwSize <= aBuffer.size()) {
                    break;
                }
                aBuffer.resize(dwSize);
            }
        }
        if (FAILED(hr)) {
            return;
        }
        if (idFrom == DPID_SYSMSG) {
            HandleSystemMessage(aBuffer.data(), dwSize);
            continue;
        }
        const INT nSlot = FindPlayerLocationByID(idFrom, TRUE);
        CNetworkWindow* pWindow = nSlot >= 0 ? GetWindow(nSlot) : NULL;
        if (pWindow == NULL || !pWindow->IsInitialised()) {
            LogNetwork("Network: dropped a datagram from a sender without a player slot (%d).\n",
                static_cast<int>(idFrom));
            continue;
        }
        // The window checks size, CRC, kind, flags and envelopes, and logs what it refuses.
        BYTE* pFrame = new BYTE[dwSize != 0 ? dwSize : 1];
        std::memcpy(pFrame, aBuffer.data(), dwSize);
        pWindow->ReceiveFrame(pFrame, dwSize);
    }
}

void CNetwork::StampCRC(BYTE* pFrame, DWORD dwSize)
{
    CNetworkWindow::StampCRC(pFrame, dwSize);
}

BOOL CNetwork::CheckCRC(BYTE* pFrame, DWORD dwSize)
{
    return CNetworkWindow::CheckCRC(pFrame, dwSize);
}

DWORD CNetwork::ComputeCRC(const BYTE* pData, DWORD dwSize)
{
    return CNetworkWindow::ComputeCRC(pData, dwSize);
}

void CNetwork::InitCRCTable()
{
    // The windows share one table built on first use; this copy serves readers of the object.
    for (DWORD i = 0; i < 256; i++) {
        const BYTE b = static_cast<BYTE>(i);
        m_adwCRCTable[i] = CNetworkWindow::ComputeCRC(&b, 1);
    }
}

// ---- What the windows ask of the object ----

CCriticalSection& CNetwork::WindowLock()
{
    return m_csWindows;
}

DWORD CNetwork::WindowLocalPlayerID()
{
    return GetLocalPlayerID();
}

DWORD CNetwork::WindowPeerID(BYTE nSlot)
{
    // A peer that is not visible yet is addressed by its own id, never by the all-players id.
    return nSlot < MAX_PLAYERS ? GetSlotPlayerID(nSlot) : 0;
}

DWORD CNetwork::WindowHostPlayerID()
{
    return GetHostPlayerID();
}

CNetworkWindow* CNetwork::WindowHost()
{
    const INT nSlot = GetHostPlayerLocation();
    return nSlot >= 0 ? GetWindow(nSlot) : NULL;
}

void CNetwork::WindowSendFrame(DWORD idFrom, DWORD idTo, const BYTE* pFrame, DWORD dwSize)
{
    // Called with the window lock held: the DirectPlay lock is taken inside it.
    CSingleLock lock(&m_csDirectPlay, TRUE);
    if (m_pDirectPlay == NULL || idTo == 0) {
        return;
    }
    const HRESULT hr = m_pDirectPlay->Send(idFrom, idTo, 0, const_cast<BYTE*>(pFrame), dwSize);
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "Send(FrameSend)");
    }
}

BOOL CNetwork::WindowFilterRedirected(const BYTE* pMessage, DWORD dwSize)
{
    return g_pTessel != NULL && g_pTessel->IsPriorityMessage(pMessage, dwSize);
}
