// CMessageNonControlledDialogStart: asks the machine that controls the listener to start a
// real-time conversation with the initiator (message 'C', subtype 93); that machine answers with
// a CMessageSetDialogStatus to the initiator (2 started, 3 failed).
//
// TEMPORARY stand-in (VEF visual effects, the falling projectile, and the door, world-state,
// screen, dialog, sound, appearance and global-list messages): it runs on the local queue only
// and is not marshalled.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageNonControlledDialogStart : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 93;

    CMessageNonControlledDialogStart(const CResRef& dialog, LONG initiator, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
        , m_initiatorId(initiator)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The listener (target) and the initiator talk, the dialog being the initiator's; the answer
    // goes to the initiator.
    void Run(CGameObject* pTarget) override;

    CResRef m_dialog;
    LONG m_initiatorId;
};
