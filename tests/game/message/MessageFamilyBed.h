// MessageFamilyBed: a creature test bed with what the message family tests need to carry a message
// from a "sending" object to a "receiving" one in one process.
//
// The object table stands for two machines: Map gives the sender's object a remote pair (the
// controlling player and its id there, as the sending machine writes it) and maps that pair, in the
// game's remote object table, to the receiver's object. A message marshalled for the sender's
// object is then unmarshalled, through the handler's factory, as a message for the receiver's.
// FakeNetwork opens a session with a local player id of its own, so that "controlled here" can be
// false.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CGameObject.h"
#include "CGameRemoteObjectArray.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

class MessageFamilyBed {
public:
    // A session as the handler sees it: open or not, and this machine's player id.
    class FakeNetwork : public CMessageHandler::INetwork {
    public:
        BOOL GetSessionOpen() override { return m_bOpen; }
        BOOL GetSessionHosting() override { return m_bHosting; }
        DWORD GetLocalPlayerID() override { return m_nLocalId; }
        INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL /*bInvisibleToo*/) override
        {
            return std::find(m_aGone.begin(), m_aGone.end(), dwPlayerId) != m_aGone.end() ? -1 : 0;
        }
        INT GetHostPlayerLocation() override { return 0; }
        DWORD GetPlayerID(INT /*nSlot*/) override { return m_nLocalId; }
        void GetPlayerName(INT /*nSlot*/, CString& sName) override { sName = "Orlen"; }
        BOOL SendSpecificMessage(const CString& /*sPlayerName*/, DWORD /*dwFlags*/, BYTE /*nType*/,
            BYTE /*nSubType*/, BYTE* /*pData*/, DWORD /*dwSize*/) override
        {
            return TRUE;
        }
        BOOL IsMessageWaiting() override { return FALSE; }
        BYTE* FetchMessage(INT* /*pnSlot*/, DWORD* /*pdwSize*/) override { return NULL; }
        void CloseSession(BOOL /*bImmediately*/) override { }

        BOOL m_bOpen = TRUE;
        BOOL m_bHosting = FALSE;
        // Players that have left the session.
        std::vector<DWORD> m_aGone;
        DWORD m_nLocalId = LOCAL_PLAYER;
    };

    // This machine's player in a session, and the player of the "other" machine.
    static constexpr LONG LOCAL_PLAYER = 11;
    static constexpr LONG SENDER_PLAYER = 7;

    MessageFamilyBed() { m_bed.Build(); }
    // prepare(bed) records what the test needs into the bed's set before it is built.
    template <class F> explicit MessageFamilyBed(F prepare)
    {
        prepare(m_bed);
        m_bed.Build();
    }
    ~MessageFamilyBed()
    {
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.m_pNetwork = nullptr;
        }
    }

    CreatureTestBed& Bed() { return m_bed; }
    COmnGame& Game() { return m_bed.Game(); }

    // Opens (or closes) the fake session.
    void OpenSession(BOOL bOpen)
    {
        m_network.m_bOpen = bOpen;
        g_pTavrelTessel->m_cMessageHandler.m_pNetwork = bOpen ? &m_network : nullptr;
    }

    FakeNetwork& Network() { return m_network; }

    // This machine hosts the fake session (or joined it).
    void SetHosting(BOOL bHosting) { m_network.m_bHosting = bHosting; }

    // The sender's object writes (SENDER_PLAYER, nRemoteId); this machine maps the pair to the
    // receiver's id.
    void Map(CGameObject& sender, LONG nRemoteId, LONG nReceiverId)
    {
        sender.m_remotePlayerId = SENDER_PLAYER;
        sender.m_remoteObjectId = nRemoteId;
        Game().m_cRemoteObjectArray.Add(SENDER_PLAYER, nRemoteId, nReceiverId, FALSE);
    }

    // The message's body as MarshalMessage writes it (empty: nothing to send).
    static std::vector<BYTE> Body(CMessage& message)
    {
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        message.MarshalMessage(&pData, &nSize);
        std::vector<BYTE> body(pData, pData + nSize);
        delete[] pData;
        return body;
    }

    // The whole packet: header and body.
    static std::vector<BYTE> Packet(CMessage& message)
    {
        return Packet(message.GetMsgSubType(), Body(message));
    }
    static std::vector<BYTE> Packet(BYTE nSubtype, const std::vector<BYTE>& body)
    {
        std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, nSubtype };
        packet.insert(packet.end(), body.begin(), body.end());
        return packet;
    }

    // The message the receiving side builds from the packet, or null when UnmarshalMessage drops it.
    static std::unique_ptr<CMessage> Receive(std::vector<BYTE> packet)
    {
        std::unique_ptr<CMessage> pMessage(CMessageHandler::CreateMessage(packet[2]));
        if (pMessage == nullptr
            || pMessage->UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size())) != TRUE) {
            return nullptr;
        }
        return pMessage;
    }

    // Marshals, receives and runs; FALSE when the receiving side dropped it.
    static BOOL Carry(CMessage& message)
    {
        std::unique_ptr<CMessage> pReceived = Receive(Packet(message));
        if (pReceived == nullptr) {
            return FALSE;
        }
        pReceived->Run();
        return TRUE;
    }

    // The refusals of bodies from a peer written to the log so far: one line each.
    static int Refusals(const ErrLogCapture& log)
    {
        const std::string sText = log.LogText();
        int n = 0;
        for (size_t at = sText.find("::Unmarshal: "); at != std::string::npos;
             at = sText.find("::Unmarshal: ", at + 1)) {
            n++;
        }
        return n;
    }

    // Little-endian writes into a body a test builds by hand.
    static void Put32(std::vector<BYTE>& v, size_t nOffset, DWORD n)
    {
        for (int i = 0; i < 4; i++) {
            v[nOffset + i] = static_cast<BYTE>(n >> (8 * i));
        }
    }
    static void Put16(std::vector<BYTE>& v, size_t nOffset, WORD n)
    {
        v[nOffset] = static_cast<BYTE>(n);
        v[nOffset + 1] = static_cast<BYTE>(n >> 8);
    }

private:
    CreatureTestBed m_bed;
    FakeNetwork m_network;
};
