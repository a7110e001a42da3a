// CMessageReleaseServerStore: gives one demand of a server store back to the host (message 'C',
// subtype 96, run here and sent to every machine; only the host acts). Body: the store name as
// stored, 8 bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageReleaseServerStore : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 96;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageReleaseServerStore()
        : CMessage()
    {
    }
    CMessageReleaseServerStore(const CResRef& store, LONG caller, LONG target)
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

    CResRef m_store;
};
