// CMessageDialogReply: enters a state of the current dialog on every machine: the speaker's text
// and the reply list (message 'C', subtype 21). Its target and caller are the speaker. Body: the
// speaker's reference, the state index (4), the first-state flag (1), the item-speaker value (4)
// and the no-speaker-name value (4): 21 bytes.
#pragma once

#include "CMessage.h"

class CMessageDialogReply : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 21;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDialogReply()
        : CMessage()
    {
    }
    CMessageDialogReply(
        LONG nState, BYTE bFirstState, LONG nItemSpeaker, LONG nNoSpeakerName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nState(nState)
        , m_bFirstState(bFirstState)
        , m_nItemSpeaker(nItemSpeaker)
        , m_nNoSpeakerName(nNoSpeakerName)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The speaker held exclusively: the state shown (CGameDialog::ShowState) when a dialog is
    // current and the speaker is a creature.
    BOOL Run() override;

    LONG m_nState = 0;
    // 1 for the opening state of a conversation; passed on, read nowhere.
    BYTE m_bFirstState = 0;
    LONG m_nItemSpeaker = 0;
    LONG m_nNoSpeakerName = 0;
};
