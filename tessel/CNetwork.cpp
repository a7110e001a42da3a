// CNetwork: TEMPORARY stand-in of the network layer (see the header); a later issue replaces it.
#include "CNetwork.h"

#include "CStandInLog.h"

CNetwork::CNetwork()
    : m_bProbeWaiting(0)
    , m_bProbeNotified(0)
    , m_bSessionOpen(FALSE)
    , m_bSessionHosting(FALSE)
{
    CStandInLog::Add("CNetwork::CNetwork");
}

CNetwork::~CNetwork()
{
    CStandInLog::Add("CNetwork::~CNetwork");
}

BOOL CNetwork::GetSessionOpen()
{
    return m_bSessionOpen;
}

BOOL CNetwork::GetSessionHosting()
{
    return m_bSessionHosting;
}

int CNetwork::ThreadStep()
{
    CStandInLog::Add("CNetwork::ThreadStep");
    return -1;
}

BOOL CNetwork::CreatePlayer(int* pnError)
{
    CStandInLog::Add("CNetwork::CreatePlayer");
    if (pnError != NULL) {
        *pnError = 2;
    }
    return FALSE;
}

BOOL CNetwork::CreateDirectPlayLobbyInterface(WPARAM /*wParam*/)
{
    CStandInLog::Add("CNetwork::CreateDirectPlayLobbyInterface");
    return FALSE;
}

BOOL CNetwork::CreateDirectPlayInterface(const GUID* /*pInterfaceId*/, WPARAM /*wParam*/)
{
    CStandInLog::Add("CNetwork::CreateDirectPlayInterface");
    return FALSE;
}
