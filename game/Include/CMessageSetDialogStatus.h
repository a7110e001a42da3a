// CMessageSetDialogStatus: the answer to a CMessageNonControlledDialogStart, stored in the
// initiator's m_dialogStartStatus (2 started, 3 failed) (message 'C', subtype 94).
//
// TEMPORARY stand-in (VEF visual effects, the falling projectile, and the door, world-state,
// screen, dialog, sound, appearance and global-list messages): it runs on the local queue only
// and is not marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetDialogStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 94;

    CMessageSetDialogStatus(LONG nStatus, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nStatus(nStatus)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;

    LONG m_nStatus;
};
