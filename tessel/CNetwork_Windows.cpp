// CNetwork: the object's own use of its seven windows (creation, initialisation, timers,
// hand-over to the host, notices into the system window).
#include "CNetwork.h"

void CNetwork::CreateWindows()
{
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_aWindows[i].SetOwner(this);
    }
    m_systemWindow.SetOwner(this);
    InitAllWindows();
}

void CNetwork::DestroyWindows()
{
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_aWindows[i].Clear();
    }
    m_systemWindow.Clear();
}

CNetworkWindow* CNetwork::GetWindow(INT nSlot)
{
    if (nSlot == SYSTEM_WINDOW_SLOT) {
        return &m_systemWindow;
    }
    return nSlot >= 0 && nSlot < MAX_PLAYERS ? &m_aWindows[nSlot] : NULL;
}

void CNetwork::InitWindow(INT nSlot)
{
    if (nSlot >= 0 && nSlot < MAX_PLAYERS) {
        m_aWindows[nSlot].Init(nSlot);
    }
}

void CNetwork::InitAllWindows()
{
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_aWindows[i].Init(i);
    }
    m_systemWindow.Init(SYSTEM_WINDOW_SLOT);
}

void CNetwork::ClearSystemWindow()
{
    m_systemWindow.Clear();
}

void CNetwork::CheckWindowTimers(INT nSlot)
{
    m_aWindows[nSlot].CheckTimers();
}

BOOL CNetwork::WindowInactivityExpired(INT nSlot)
{
    return m_aWindows[nSlot].InactivityTimerExpired();
}

DWORD CNetwork::GetWindowNextWakeUp(INT nSlot)
{
    return m_aWindows[nSlot].GetNextWakeUp();
}

BOOL CNetwork::IsWindowInitialized(INT nSlot)
{
    return m_aWindows[nSlot].IsInitialised();
}

void CNetwork::RedirectWindowToHost(INT nSlot)
{
    // The hand-over needs both ids; without them the window is only reset.
    if (GetLocalPlayerID() != 0 && GetHostPlayerID() != 0) {
        m_aWindows[nSlot].RedirectToHost();
    } else {
        m_aWindows[nSlot].Init(nSlot);
    }
}

void CNetwork::AddToSystemWindow(BYTE* pEnvelope, DWORD dwSize)
{
    // The notice is sent by id 0 to the local player; the window owns the envelope from here.
    if (!m_systemWindow.IsInitialised()) {
        delete[] pEnvelope;
        return;
    }
    m_systemWindow.AddReceivedMessage(0, GetLocalPlayerID(), pEnvelope, dwSize);
}
