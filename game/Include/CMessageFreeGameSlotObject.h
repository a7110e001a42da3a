// CMessageFreeGameSlotObject: deletes the object held in one of the game's owned object slots
// (message 'C', subtype 7, to every player and here when this machine controls it; no object
// travels). Body: the slot (2, signed). Only received and run: nothing in this program sends it. A
// received slot outside 0 to 99 refuses the body.
#pragma once

#include "CMessage.h"

class CMessageFreeGameSlotObject : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 7;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageFreeGameSlotObject()
        : CMessage()
    {
    }
    CMessageFreeGameSlotObject(SHORT nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // An empty slot, or one outside the slots, changes nothing.
    BOOL Run() override;

    SHORT m_nSlot = 0;
};
