// CMessageSetDialogStatus: the answer of the listener's machine to a
// CMessageNonControlledDialogStart (message 'C', subtype 94): the speaker's dialog-status word
// becomes 2 (started) or 3 (refused). Body: the speaker's reference (the null reference when the
// sender cannot find it) and the started flag: 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetDialogStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 94;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;
    // The speaker's dialog-status words.
    static constexpr LONG STATUS_WAITING = 1;
    static constexpr LONG STATUS_STARTED = 2;
    static constexpr LONG STATUS_REFUSED = 3;

    CMessageSetDialogStatus()
        : CMessage()
    {
    }
    // bStarted: 1 the conversation started on the listener's machine, 0 it was refused.
    CMessageSetDialogStatus(BYTE bStarted, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bStarted(bStarted)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bStarted = 0;
};
