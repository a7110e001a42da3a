// CMessageSetLastObject: one of the remembered objects of a scripted object, named by the trigger
// that fills its slot, and its sent copy (message 'C', subtype 47). Body: the target reference,
// the specifier's name (2-byte length), its seven type bytes, the trigger id (2), its instance
// reference and its five special-case bytes: 32 + n bytes.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"

class CMessageSetLastObject : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 47;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetLastObject()
        : CMessage()
    {
    }
    CMessageSetLastObject(const CAIObjectType& object, SHORT nTrigger, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A scripted target keeps the object in the slot of the trigger and in that slot's sent copy.
    BOOL Run() override;

    // The remembered-object slot that a trigger id fills (7 for an id of no slot of its own).
    static INT SlotOfTrigger(SHORT nTrigger);

    CAIObjectType m_object;
    SHORT m_nTrigger = 0;
};
