// CNetwork: the object's own use of its seven windows (creation, initialisation, timers,
// hand-over to the host, notices into the system window).
//
// TEMPORARY (the messages-and-network issue): the per-peer window class lands beside this object;
// until then there are no windows, nothing is initialised and notices are dropped.
#include "CNetwork.h"

void CNetwork::CreateWindows() { }

void CNetwork::DestroyWindows() { }

CNetworkWindow* CNetwork::GetWindow(INT nSlot)
{
    if (nSlot == SYSTEM_WINDOW_SLOT) {
        return m_pSystemWindow;
    }
    return nSlot >= 0 && nSlot < MAX_PLAYERS ? m_apWindows[nSlot] : NULL;
}

void CNetwork::InitWindow(INT /*nSlot*/) { }

void CNetwork::InitAllWindows() { }

void CNetwork::ClearSystemWindow() { }

void CNetwork::CheckWindowTimers(INT /*nSlot*/) { }

BOOL CNetwork::WindowInactivityExpired(INT /*nSlot*/)
{
    return FALSE;
}

DWORD CNetwork::GetWindowNextWakeUp(INT /*nSlot*/)
{
    return 0xFFFFFFFF;
}

BOOL CNetwork::IsWindowInitialized(INT /*nSlot*/)
{
    return FALSE;
}

void CNetwork::RedirectWindowToHost(INT /*nSlot*/) { }

void CNetwork::AddToSystemWindow(BYTE* pEnvelope, DWORD /*dwSize*/)
{
    delete[] pEnvelope;
}
