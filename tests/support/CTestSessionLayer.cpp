// CTestSessionLayer: a double of the session message layer (see the header).
#include "CTestSessionLayer.h"

// Turns the handler's calls into text lines in m_aCalls, in call order, and hands out requests
// that a test raised as flags.
void CTestSessionLayer::OnChatMessage(INT nSlot, BYTE* /*pData*/, DWORD nSize)
{
    m_aCalls.push_back("chat " + std::to_string(nSlot) + " " + std::to_string(nSize));
}

BOOL CTestSessionLayer::OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize)
{
    m_aCalls.push_back("session " + std::to_string(nSlot) + " " + std::string(1, static_cast<char>(pData[1])) + " "
        + std::string(1, static_cast<char>(pData[2])) + " " + std::to_string(nSize));
    // Runs after the line is recorded, so calls it causes are listed after the message.
    if (m_fnOnSessionMessage) {
        m_fnOnSessionMessage();
    }
    return TRUE;
}

BOOL CTestSessionLayer::TakeCloseRequest()
{
    // Reading clears the request: a flag set once gives TRUE, then FALSE.
    BOOL b = m_bCloseRequest;
    m_bCloseRequest = FALSE;
    return b;
}

BOOL CTestSessionLayer::TakeSessionClosed()
{
    BOOL b = m_bSessionClosed;
    m_bSessionClosed = FALSE;
    return b;
}

void CTestSessionLayer::SetArbitrationLock()
{
    m_bArbitrationLock = TRUE;
    m_aCalls.push_back("lock");
}
