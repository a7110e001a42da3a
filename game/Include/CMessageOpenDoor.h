// CMessageOpenDoor: asks the machine that controls a door for an open state (message 'C',
// subtype 18); its run toggles the door for the caller when the door is not in that state.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageOpenDoor : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 18;

    CMessageOpenDoor(BOOL bOpen, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bOpen(bOpen)
    {
    }

    SHORT GetCommType() const override { return COMM_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A door whose open state differs is toggled with the caller's specifier, without force;
    // nothing when the caller cannot be reached.
    void Run(CGameObject* pTarget) override;

    BOOL m_bOpen;
};
