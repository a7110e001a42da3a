// CMessageSetDialogResRef: the creature's dialog on every machine (message 'C', subtype 68).
//
// TEMPORARY stand-in (VEF visual effects, the falling projectile, and the door, world-state,
// screen, dialog, sound, appearance and global-list messages): it runs on the local queue only
// and is not marshalled.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetDialogResRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 68;

    CMessageSetDialogResRef(const CResRef& dialog, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dialog(dialog)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target takes the dialog.
    void Run(CGameObject* pTarget) override;

    CResRef m_dialog;
};
