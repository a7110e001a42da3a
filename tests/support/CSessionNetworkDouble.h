// CSessionNetworkDouble: a network for the session message layer's tests, in place of the
// application's network object (CTavrelMessage::SetNetworkPort).
//
// The test sets the session state, the local player, the host slot and the six player slots, and
// queues incoming messages per sender name; the double keeps every send, kick and frame request
// for the test to read. Install() puts it into the application's layer and takes it out again
// when the double is destroyed. It is the message handler's network too (InstallHandler): the
// handler's pass fetches the waiting messages in the order they came. One thread at a time (the
// join's machine threads take turns).
//
// Joined (m_pJoin, see CSessionJoinDouble), the double stands for one machine of a session in
// the process: every send is also handed to the join, which carries it to the other machines'
// doubles, and a peek first lets the join move the network on.
//
//     CSessionNetworkDouble net;
//     net.Install();
//     net.Client(1, "Ana", 0, "Host"); // this machine is slot 1, the host holds slot 0
//     net.Queue("Host", message);
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMessageHandler.h"
#include "CTavrelMessage.h"

class CSessionNetworkDouble : public CTavrelMessage::CNetworkPort, public CMessageHandler::INetwork {
public:
    // What joins this double to the doubles of the other machines.
    class CJoinPort {
    public:
        virtual ~CJoinPort() = default;
        // A send of this machine: the whole packet (or raw bytes) to the named player, or to
        // everybody else with SEND_ALL_PLAYERS.
        virtual void Carry(CSessionNetworkDouble& from, const std::string& sTo, DWORD dwFlags,
            const std::vector<BYTE>& message)
            = 0;
        // A peek of this machine (a blocking wait's round).
        virtual void OnPeek(CSessionNetworkDouble& from) = 0;
    };

    struct SSend {
        std::string sName;
        DWORD dwFlags;
        std::vector<BYTE> message; // the whole game packet (header included) or raw bytes
        BOOL bRaw;
    };

    CSessionNetworkDouble() = default;
    ~CSessionNetworkDouble() override;

    // Into the application's session message layer (g_pTavrelTessel), until destroyed.
    void Install();
    // Also the application's message handler's network, until destroyed.
    void InstallHandler();

    // A player in slot nSlot (visible unless bVisible is FALSE); an id of 0 frees the slot.
    void SetPlayer(INT nSlot, DWORD idPlayer, const std::string& sName, BOOL bVisible = TRUE);
    // A session hosted by this machine: it holds slot 0 under idLocal.
    void Host(DWORD idLocal, const std::string& sName);
    // A session joined by this machine in slot nLocalSlot; the host holds nHostSlot.
    void Client(INT nLocalSlot, DWORD idLocal, const std::string& sName, INT nHostSlot, DWORD idHost,
        const std::string& sHostName);

    // A message from the named player, waiting to be fetched.
    void Queue(const std::string& sFrom, const std::vector<BYTE>& message);
    // A message from the player in slot nSlot, as the network layer knows its peers by slot.
    void Queue(INT nSlot, const std::vector<BYTE>& message);
    // Messages still waiting from the named player.
    size_t Waiting(const std::string& sFrom) const;

    // ---- CTavrelMessage::CNetworkPort ----
    BOOL GetSessionOpen() override { return m_bSessionOpen; }
    BOOL GetSessionHosting() override { return m_bSessionOpen && m_bHosting; }
    DWORD GetLocalPlayerID() override { return m_idLocal; }
    void GetLocalPlayerName(CString& sName) override { sName = m_sLocalName.c_str(); }
    INT GetHostPlayerSlot() override { return m_nHostSlot; }
    DWORD GetPlayerID(INT nSlot) override;
    void GetPlayerName(INT nSlot, CString& sName) override;
    INT FindPlayerLocationByID(DWORD idPlayer, BOOL bInvisibleToo) override;
    DWORD FindPlayerIDByName(const CString& sName, BOOL bInvisibleToo) override;
    DWORD GetKickedPlayerID(INT nEntry) override;
    BOOL KickPlayer(DWORD idPlayer, BOOL bImmediate) override;
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype,
        const BYTE* pData, DWORD dwSize) override;
    BOOL SendRawMessage(const CString& sPlayerName, DWORD dwFlags, const BYTE* pData, DWORD dwSize) override;
    BOOL PeekSpecificMessage(const CString& sPlayerName, BYTE nType, BYTE nSubtype) override;
    BOOL FetchSpecificMessage(
        const CString& sPlayerName, BYTE nType, BYTE nSubtype, std::vector<BYTE>& rMessage) override;
    void SetJoinEnabled(BOOL bEnabled) override { m_bJoinEnabled = bEnabled; }
    void GetSessionName(CString& sName) override { sName = m_sSessionName.c_str(); }
    BOOL GetSessionPassworded() override { return !m_sPassword.empty(); }
    BOOL GetJoinEnabled() override { return m_bJoinEnabled; }
    BOOL SetInSessionOptions() override { return TRUE; }
    void RequestFrame() override { m_nFrameRequests++; }
    // Closes the session and counts the closes.
    void CloseSession(BOOL bImmediate) override;

    // ---- CMessageHandler::INetwork (the calls of the same names above serve both) ----
    INT GetHostPlayerLocation() override { return m_nHostSlot; }
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype, BYTE* pData,
        DWORD dwSize) override;
    BOOL IsMessageWaiting() override { return m_bSessionOpen && !m_aWaiting.empty(); }
    // The first waiting message of any kind, from the slot of the player that sent it.
    BYTE* FetchMessage(INT* pnSlot, DWORD* pdwSize) override;

    // Test controls and records.
    BOOL m_bSessionOpen = FALSE;
    BOOL m_bHosting = FALSE;
    DWORD m_idLocal = 0;
    std::string m_sLocalName;
    INT m_nHostSlot = -1;
    DWORD m_aKicked[CTavrelMessage::MAX_PLAYERS] = {};
    std::vector<DWORD> m_aKicks;
    std::vector<SSend> m_aSends;
    BOOL m_bSendsSucceed = TRUE;
    BOOL m_bJoinEnabled = TRUE;
    std::string m_sSessionName;
    std::string m_sPassword;
    int m_nFrameRequests = 0;
    int m_nCloses = 0;
    int m_nPeeks = 0;
    // Runs after every peek (a test may close the session there).
    std::function<void()> m_fnOnPeek;
    // The join this machine belongs to (not owned), or null.
    CJoinPort* m_pJoin = nullptr;

private:
    struct SPlayer {
        DWORD id = 0;
        std::string sName;
        BOOL bVisible = FALSE;
    };
    // A waiting message sits in the buffer that FetchMessage hands to the receiver, as the real
    // port's does; the sender's slot is found when it is queued and again only when a player
    // changed since.
    struct SWaiting {
        std::string sFrom;
        std::unique_ptr<BYTE[]> pMessage;
        DWORD nSize = 0;
        INT nSlot = -1;
        unsigned nPlayersChange = 0;
        SWaiting() = default;
        SWaiting(SWaiting&&) = default;
        SWaiting& operator=(SWaiting&&) = default;
        // A copy of the double copies the bytes.
        SWaiting(const SWaiting& o)
            : sFrom(o.sFrom)
            , pMessage(new BYTE[o.nSize != 0 ? o.nSize : 1])
            , nSize(o.nSize)
            , nSlot(o.nSlot)
            , nPlayersChange(o.nPlayersChange)
        {
            std::copy(o.pMessage.get(), o.pMessage.get() + o.nSize, pMessage.get());
        }
        SWaiting& operator=(const SWaiting& o)
        {
            if (this != &o) {
                *this = SWaiting(o);
            }
            return *this;
        }
        BOOL Is(const std::string& sName, BYTE nType, BYTE nSubtype) const
        {
            return sFrom == sName && nSize >= 3 && pMessage[0] == 0xFF && pMessage[1] == nType && pMessage[2] == nSubtype;
        }
    };
    // The slot of the named player (-1: none).
    INT SlotOf(const std::string& sName) const;
    // A waiting message with a copy of the bytes, from nSlot (the sender's name is the caller's).
    SWaiting& Push(const std::vector<BYTE>& message, INT nSlot);

    SPlayer m_aPlayers[CTavrelMessage::MAX_PLAYERS];
    // Counts the changes of m_aPlayers.
    unsigned m_nPlayersChange = 0;
    std::deque<SWaiting> m_aWaiting;
    BOOL m_bInstalled = FALSE;
    BOOL m_bHandlerInstalled = FALSE;
};
