// CTestMessageNetwork: a network double for the message handler (CMessageHandler::INetwork).
//
// A test sets the session state, the local player and the six player slots, queues packets that
// "arrive" from a slot, and reads back every send the handler made. Sends succeed unless
// m_bSendResult is FALSE.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "CMessageHandler.h"
#include "afx/CString.h"

class CTestMessageNetwork : public CMessageHandler::INetwork {
public:
    struct Send {
        std::string sName;
        DWORD dwFlags;
        BYTE nType;
        BYTE nSubType;
        std::vector<BYTE> aBody;
    };
    struct Player {
        DWORD dwId = 0;
        std::string sName;
        BOOL bVisible = TRUE;
    };

    BOOL GetSessionOpen() override { return m_bSessionOpen; }
    BOOL GetSessionHosting() override { return m_bSessionHosting; }
    DWORD GetLocalPlayerID() override { return m_dwLocalPlayerId; }
    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo) override;
    INT GetHostPlayerLocation() override { return m_nHostSlot; }
    DWORD GetPlayerID(INT nSlot) override;
    void GetPlayerName(INT nSlot, CString& sName) override;
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType, BYTE* pData,
        DWORD dwSize) override;
    BOOL IsMessageWaiting() override { return m_bSessionOpen && !m_aInbound.empty(); }
    BYTE* FetchMessage(INT* pnSlot, DWORD* pdwSize) override;
    void CloseSession(BOOL bImmediately) override;

    // Puts a player into a slot (id 0 frees it).
    void SetPlayer(INT nSlot, DWORD dwId, const char* szName, BOOL bVisible = TRUE);
    // Queues a packet that arrives from nSlot (-1: the extra window).
    void Arrive(INT nSlot, const std::vector<BYTE>& aPacket);

    BOOL m_bSessionOpen = FALSE;
    BOOL m_bSessionHosting = FALSE;
    DWORD m_dwLocalPlayerId = 0;
    INT m_nHostSlot = -1;
    BOOL m_bSendResult = TRUE;
    Player m_aPlayers[6];
    std::vector<Send> m_aSends;
    std::deque<std::pair<INT, std::vector<BYTE>>> m_aInbound;
    // CloseSession's arguments, in order.
    std::vector<BOOL> m_aCloses;
};
