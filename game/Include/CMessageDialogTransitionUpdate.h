// CMessageDialogTransitionUpdate: the reply chosen in a state of the world screen's current dialog
// (message 'C', subtype 23).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMessageDialogTransitionUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 35;

    CMessageDialogTransitionUpdate(
        const CString& talkerName, LONG nState, LONG nReply, COLORREF talkerColor, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_talkerName(talkerName)
        , m_nState(nState)
        , m_nReply(nReply)
        , m_talkerColor(talkerColor)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The conversation's step on this machine (game/message/CMessageDialogTransitionUpdate_Run.cpp).
    void Run(CGameObject* pTarget) override;

    CString m_talkerName;
    LONG m_nState;
    LONG m_nReply;
    COLORREF m_talkerColor;
};
