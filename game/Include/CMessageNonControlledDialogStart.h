// CMessageNonControlledDialogStart: asks the machine that controls the listener (the target) to
// start there the conversation of the speaker's primary dialog with it (message 'C', subtype 93);
// that machine answers with a CMessageSetDialogStatus to the speaker. Sent by the speaker's dialog
// action in a session when the conversation would run without pausing. Body: the listener's
// reference, the dialog name (a 16-bit length and at most 8 characters), the speaker's reference:
// n + 18 bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageNonControlledDialogStart : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 93;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageNonControlledDialogStart()
        : CMessage()
    {
    }
    CMessageNonControlledDialogStart(const CResRef& dialog, LONG speakerId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
        , m_speakerId(speakerId)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The speaker held exclusively and the listener shared: CScreenWorld::StartDialog with the
    // speaker's primary dialog, and the answer to the speaker.
    BOOL Run() override;

    // Carried for the record; the listener's machine runs the speaker's primary dialog.
    CResRef m_dialog;
    LONG m_speakerId = -1;
};
