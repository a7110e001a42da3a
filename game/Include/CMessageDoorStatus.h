// CMessageDoorStatus: a door's open state, flags word and trap values for every machine (message
// 'C', subtype 19, runs here too). Body: the door's reference, the open state (1), the flags (4),
// trap armed (2) and trap detected (2): 17 bytes.
//
// Its run gives the door the status (CGameDoor::SetDoorStatus): opened or closed without sounds,
// script triggers or lock checks, then the flags and trap values stored.
#pragma once

#include "CMessage.h"

class CGameDoor;

class CMessageDoorStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 19;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    // The received form, and the status of no door: all values 0.
    CMessageDoorStatus()
        : CMessage()
    {
    }
    // Takes the door's values as they are now.
    CMessageDoorStatus(const CGameDoor& door, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // Bit 0 of the flags word when the message was made.
    BOOL m_bOpen = FALSE;
    DWORD m_dwFlags = 0;
    WORD m_trapped = 0;
    WORD m_trapDetected = 0;
};
