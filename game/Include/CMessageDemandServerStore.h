// CMessageDemandServerStore: asks the host to take one demand of a server store (message 'C',
// subtype 116, run here and sent to every machine; only the host acts). The host remembers which
// player took each demand, and gives back those a player still holds when it leaves the session.
// Body: the store name as stored, 8 bytes.
#pragma once

#include "CMessage.h"
#include "CMessageHandler.h"
#include "CResRef.h"

class CMessageDemandServerStore : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 116;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDemandServerStore()
        : CMessage()
    {
    }
    CMessageDemandServerStore(const CResRef& store, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_store(store)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // On the host: releases, as CMessageReleaseServerStore would, every demand taken by a player
    // who is no longer in the session. Outside a hosted session the record is emptied.
    static void ReleaseDepartedPlayers(CMessageHandler::INetwork& cNetwork);
    // The number of demands the host records for the player (0 outside a hosted session).
    static INT CountHeldBy(DWORD dwPlayerId);

    CResRef m_store;
};
