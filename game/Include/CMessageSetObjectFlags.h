// CMessageSetObjectFlags: sets the flags word of a door or a container (message 'C', subtype 63,
// to the machine that controls the object).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetObjectFlags : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 63;

    CMessageSetObjectFlags(DWORD dwFlags, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwFlags(dwFlags)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A door or a container takes the flags word and announces its status (CMessageDoorStatus,
    // CMessageContainerStatus).
    void Run(CGameObject* pTarget) override;

    DWORD m_dwFlags;
};
