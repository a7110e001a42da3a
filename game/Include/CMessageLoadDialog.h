// CMessageLoadDialog: loads the named dialog for a conversation of the target (the talker) with
// the owner and makes it the world screen's current dialog
// (message 'C', subtype 21).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageLoadDialog : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 30;

    CMessageLoadDialog(const CResRef& dialog, LONG ownerId, LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
        , m_ownerId(ownerId)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The conversation's step on this machine (game/message/CMessageLoadDialog_Run.cpp).
    void Run(CGameObject* pTarget) override;

    CResRef m_dialog;
    LONG m_ownerId;
    LONG m_nValue;
};
