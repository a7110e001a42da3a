// CNetwork: TEMPORARY stand-in of the network layer (the messages-and-network issue; see the header).
#include "CNetwork.h"

#include "CStandInLog.h"

CNetwork::CNetwork()
    : m_bProbeWaiting(0)
    , m_bProbeNotified(0)
    , m_nServiceProvider(0)
    , m_bSessionOpen(FALSE)
    , m_bSessionHosting(FALSE)
    , m_dwServiceProviderType(0)
    , m_dwLocalPlayerId(0)
    , m_nLocalPlayerLocation(-1)
{
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        m_aPlayerIds[nSlot] = 0;
        m_abPlayerVisible[nSlot] = FALSE;
    }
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
    int nAnswer = -1;
    {
        std::lock_guard<std::mutex> lock(m_csScript);
        if (!m_aThreadStepAnswers.empty()) {
            nAnswer = m_aThreadStepAnswers.front();
            m_aThreadStepAnswers.pop_front();
        }
    }
    CStandInLog::Add("CNetwork::ThreadStep %d", nAnswer);
    return nAnswer;
}

void CNetwork::ScriptThreadStep(std::initializer_list<int> aAnswers)
{
    std::lock_guard<std::mutex> lock(m_csScript);
    m_aThreadStepAnswers.assign(aAnswers.begin(), aAnswers.end());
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

BOOL CNetwork::GetServiceProviderType(INT nProvider, DWORD& dwType)
{
    if (nProvider < 0) {
        return FALSE;
    }
    dwType = m_dwServiceProviderType;
    return TRUE;
}

DWORD CNetwork::GetLocalPlayerID()
{
    return m_dwLocalPlayerId;
}

INT CNetwork::FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo)
{
    if (dwPlayerId == 0) {
        return -1;
    }
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        if (m_aPlayerIds[nSlot] == dwPlayerId && (bInvisibleToo || m_abPlayerVisible[nSlot])) {
            return nSlot;
        }
    }
    return -1;
}

INT CNetwork::GetLocalPlayerLocation()
{
    return m_nLocalPlayerLocation;
}

DWORD CNetwork::GetPlayerID(INT nSlot)
{
    return nSlot >= 0 && nSlot < MAX_PLAYERS ? m_aPlayerIds[nSlot] : 0;
}

void CNetwork::GetPlayerName(INT nSlot, CString& sName)
{
    sName = nSlot >= 0 && nSlot < MAX_PLAYERS ? m_aPlayerNames[nSlot] : CString();
}

void CNetwork::GetHostPlayerAddress(CString& sAddress)
{
    sAddress = m_sHostAddress;
}

void CNetwork::CloseSession(BOOL bImmediately)
{
    CStandInLog::Add("CNetwork::CloseSession %d", bImmediately ? 1 : 0);
}
