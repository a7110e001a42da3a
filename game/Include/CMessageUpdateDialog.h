// CMessageUpdateDialog: ends the dialog display on every other machine (message 'C', subtype 24),
// sent by the machine whose player conducts the conversation. Body: the null reference (always)
// and the reply-picked value: 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageUpdateDialog : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 24;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageUpdateDialog()
        : CMessage()
    {
    }
    // bReplyPicked: the world screen's reply-picked flag (carried, not used by Run).
    CMessageUpdateDialog(BYTE bReplyPicked, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bReplyPicked(bReplyPicked)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The reply-picked flag cleared and CScreenWorld::UpdateDialog (TRUE, TRUE).
    BOOL Run() override;

    BYTE m_bReplyPicked = 0;
};
