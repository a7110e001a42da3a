// CMessageDialogReply: shows a state of the world screen's current dialog
// (message 'C', subtype 22).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageDialogReply : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 21;

    CMessageDialogReply(
        SHORT nState, BOOL bStart, BOOL bItemSpeaker, BOOL bNoSpeakerName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nState(nState)
        , m_bStart(bStart)
        , m_bItemSpeaker(bItemSpeaker)
        , m_bNoSpeakerName(bNoSpeakerName)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The conversation's step on this machine (game/message/CMessageDialogReply_Run.cpp).
    void Run(CGameObject* pTarget) override;

    SHORT m_nState;
    BOOL m_bStart;
    BOOL m_bItemSpeaker;
    BOOL m_bNoSpeakerName;
};
