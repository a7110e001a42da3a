// CMessageDoorStatus: a door's open state, flags and trap values for every machine (message 'C',
// subtype 19); its run applies them to the door without sound, checks or messages.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CGameDoor;

class CMessageDoorStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 19;

    // Takes the door's values as they are now.
    CMessageDoorStatus(const CGameDoor& door, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_ALL_RUN; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A door target takes the status (CGameDoor::ApplyStatus).
    void Run(CGameObject* pTarget) override;

    BOOL m_bOpen;
    DWORD m_dwFlags;
    WORD m_trapped;
    WORD m_trapDetected;
};
