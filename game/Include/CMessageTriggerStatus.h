// CMessageTriggerStatus: a trigger region's flags word and trap state, set on every machine
// (message 'C', subtype 62). Body: the target reference, the flags (4), the trapped value (2), the
// trap-detected value (2): 16 bytes. The target is optional: a region this machine does not know
// is accepted and changes nothing.
#pragma once

#include "CMessage.h"

class CMessageTriggerStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 62;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageTriggerStatus()
        : CMessage()
    {
    }
    CMessageTriggerStatus(DWORD dwFlags, WORD nTrapDetected, WORD nTrapped, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwFlags(dwFlags)
        , m_nTrapDetected(nTrapDetected)
        , m_nTrapped(nTrapped)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A trigger region takes the flags word and the trap state; other objects change nothing.
    BOOL Run() override;

    DWORD m_dwFlags = 0;
    WORD m_nTrapDetected = 0;
    WORD m_nTrapped = 0;
};

// The same class under its second name.
using CMessageSetAIState = CMessageTriggerStatus;
