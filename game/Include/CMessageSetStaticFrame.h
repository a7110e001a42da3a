// CMessageSetStaticFrame: switches a static animation to another sequence (message 'C', subtype
// 124, runs here; sent on when this machine controls it). Body: the target reference and the
// sequence (2): 10 bytes. The static's record then holds the sequence and frame 0.
#pragma once

#include "CMessage.h"

class CMessageSetStaticFrame : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 124;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetStaticFrame()
        : CMessage()
    {
    }
    CMessageSetStaticFrame(SHORT nSequence, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSequence(nSequence)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    SHORT m_nSequence = 0;
};
