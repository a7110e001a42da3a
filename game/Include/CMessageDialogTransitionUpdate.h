// CMessageDialogTransitionUpdate: prints on every machine the reply that the listener's player
// picked in a state of the current dialog (message 'C', subtype 35). Its target and caller are the
// speaker. Body: the speaker's reference, the listener's name (a 16-bit length and the
// characters), the state index (4), the reply index (4) and the name colour (4): n + 22 bytes.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageDialogTransitionUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 35;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDialogTransitionUpdate()
        : CMessage()
    {
    }
    CMessageDialogTransitionUpdate(
        const CString& listenerName, LONG nState, LONG nReply, COLORREF nameColor, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_listenerName(listenerName)
        , m_nState(nState)
        , m_nReply(nReply)
        , m_nameColor(nameColor)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // No object access: the state's replies leave the message window and the picked one is
    // printed, when the state is one of the current dialog's and the reply one of the state's (a
    // reply outside is refused with one log line).
    BOOL Run() override;

    CString m_listenerName;
    LONG m_nState = 0;
    LONG m_nReply = 0;
    COLORREF m_nameColor = 0;
};
