// CMessageStopDialogAction: ends the target's current action when it is a conversation action
// (message 'C', subtype 6).
//
// TEMPORARY stand-in (VEF visual effects, the falling projectile, and the door, world-state,
// screen, dialog, sound, appearance and global-list messages): it runs on the local queue only
// and is not marshalled.
#pragma once

#include "CMessage.h"

class CMessageStopDialogAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 6;

    CMessageStopDialogAction(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target whose current action starts a conversation ends it.
    void Run(CGameObject* pTarget) override;
};
