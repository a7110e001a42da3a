// CMessageContainerStatus: the lock and trap state of a container on every machine (message 'C',
// subtype 14): the flags word, the trapped and the trap-detected values. Body: the target
// reference, the flags (4), trapped (2) and trap detected (2): 16 bytes.
#pragma once

#include "CMessage.h"

class CMessageContainerStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 14;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageContainerStatus()
        : CMessage()
    {
    }
    CMessageContainerStatus(DWORD dwFlags, WORD nTrapDetected, WORD nTrapped, LONG caller, LONG target)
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
    BOOL Run() override;

    DWORD m_dwFlags = 0;
    WORD m_nTrapDetected = 0;
    WORD m_nTrapped = 0;
};
