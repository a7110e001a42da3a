// CMessageSetDialogResRef: gives a creature a new primary dialog on the other machines, after the
// sender set it on its own (message 'C', subtype 68). Body: the target reference (the null
// reference when the target is gone), the name in the text form (1 + n, n at most 8). A name
// longer than 8 characters is refused; a target this machine does not know runs nothing.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetDialogResRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 68;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    CMessageSetDialogResRef()
        : CMessage()
    {
    }
    CMessageSetDialogResRef(const CResRef& dialog, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target takes the name; its dialog is loaded by its next conversation.
    BOOL Run() override;

    CResRef m_dialog;
};
