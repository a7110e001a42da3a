// CMessageLoadDialog: loads the speaker's dialog resource on every machine and makes it the world
// screen's current dialog (message 'C', subtype 30). Its target and caller are the listener. Body:
// the listener's reference, the dialog name (a 16-bit length and at most 8 characters), the extra
// value (4) and the speaker's reference: n + 22 bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageLoadDialog : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 30;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageLoadDialog()
        : CMessage()
    {
    }
    // nExtra: the conversation's item-speaker value (carried, not used by Run).
    CMessageLoadDialog(const CResRef& dialog, LONG speakerId, LONG nExtra, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
        , m_speakerId(speakerId)
        , m_nExtra(nExtra)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // The listener unmapped gives -1, the null speaker reference -1; another unmapped speaker
    // drops the message.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Both partners held exclusively, listener first: the dialog chosen, loaded and made current.
    BOOL Run() override;

    CResRef m_dialog;
    LONG m_speakerId = -1;
    LONG m_nExtra = 0;
};
