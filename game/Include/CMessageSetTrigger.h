// CMessageSetTrigger: adds a trigger to the pending triggers of a scripted object (message 'C',
// subtype 52), on the machine that controls it. Body: the target reference, the trigger id (2),
// its number (4), the cause in the object-specifier layout, the flags and two further numbers (4
// each), then the two strings (2-byte length each): 52 + n + s1 + s2 bytes.
#pragma once

#include "CAITrigger.h"
#include "CMessage.h"

class CMessageSetTrigger : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 52;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetTrigger()
        : CMessage()
        , m_trigger(0, 0)
    {
    }
    CMessageSetTrigger(const CAITrigger& trigger, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_trigger(trigger)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A scripted target receives the trigger (CGameAIBase::SetTrigger).
    BOOL Run() override;

    CAITrigger m_trigger;
};
