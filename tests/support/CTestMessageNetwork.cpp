// CTestMessageNetwork: a network double for the message handler (see the header).
#include "CTestMessageNetwork.h"

#include <cstring>

// Plays a network session from plain members that a test sets and reads. Packets queued by Arrive
// leave through FetchMessage oldest first, and SendSpecificMessage appends what it was given to
// m_aSends before it returns the preset result. The slot getters read m_aPlayers, where an id of 0
// marks a free slot.
INT CTestMessageNetwork::FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo)
{
    for (INT n = 0; n < 6; n++) {
        if (dwPlayerId != 0 && m_aPlayers[n].dwId == dwPlayerId && (bInvisibleToo || m_aPlayers[n].bVisible)) {
            return n;
        }
    }
    return -1;
}

DWORD CTestMessageNetwork::GetPlayerID(INT nSlot)
{
    return nSlot >= 0 && nSlot < 6 ? m_aPlayers[nSlot].dwId : 0;
}

void CTestMessageNetwork::GetPlayerName(INT nSlot, CString& sName)
{
    sName = nSlot >= 0 && nSlot < 6 ? CString(m_aPlayers[nSlot].sName.c_str()) : CString();
}

BOOL CTestMessageNetwork::SendSpecificMessage(
    const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType, BYTE* pData, DWORD dwSize)
{
    Send cSend { static_cast<const char*>(sPlayerName), dwFlags, nType, nSubType, {} };
    if (pData != nullptr) {
        // The body is copied, so the record does not depend on the caller's buffer; a null pData
        // records an empty body whatever dwSize says.
        cSend.aBody.assign(pData, pData + dwSize);
    }
    m_aSends.push_back(cSend);
    return m_bSendResult;
}

BYTE* CTestMessageNetwork::FetchMessage(INT* pnSlot, DWORD* pdwSize)
{
    if (m_aInbound.empty()) {
        return nullptr;
    }
    auto cPacket = m_aInbound.front();
    m_aInbound.pop_front();
    // The caller owns this array and releases it with delete[]. An empty packet still gets one
    // byte, with size 0, because a null return means that nothing was queued.
    BYTE* p = new BYTE[cPacket.second.empty() ? 1 : cPacket.second.size()];
    if (!cPacket.second.empty()) {
        std::memcpy(p, cPacket.second.data(), cPacket.second.size());
    }
    *pnSlot = cPacket.first;
    *pdwSize = static_cast<DWORD>(cPacket.second.size());
    return p;
}

void CTestMessageNetwork::CloseSession(BOOL bImmediately)
{
    m_aCloses.push_back(bImmediately);
    m_bSessionOpen = FALSE;
    m_bSessionHosting = FALSE;
}

void CTestMessageNetwork::SetPlayer(INT nSlot, DWORD dwId, const char* szName, BOOL bVisible)
{
    m_aPlayers[nSlot].dwId = dwId;
    m_aPlayers[nSlot].sName = szName;
    m_aPlayers[nSlot].bVisible = bVisible;
}

void CTestMessageNetwork::Arrive(INT nSlot, const std::vector<BYTE>& aPacket)
{
    m_aInbound.emplace_back(nSlot, aPacket);
}
