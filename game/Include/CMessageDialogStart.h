// CMessageDialogStart: puts every other machine into dialog mode for the listener (message 'C',
// subtype 22): a conversation on show there is interrupted, and the dialog panels, the pause and
// the input mode come up as on the machine that started it. Body: the listener's reference alone:
// 8 bytes.
#pragma once

#include "CMessage.h"

class CMessageDialogStart : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 22;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageDialogStart()
        : CMessage()
    {
    }
    CMessageDialogStart(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // An unmapped listener gives -1 (the display still comes up, watched).
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // CScreenWorld::WatchDialog for the listener.
    BOOL Run() override;
};
