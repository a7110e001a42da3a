// CMessageSetLastAttacker: a creature's last attacker, its remembered-object slot 0 (message 'C',
// subtype 46). Body: the target reference, then the attacker in the object-specifier layout:
// 30 + n bytes.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"

class CMessageSetLastAttacker : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 46;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageSetLastAttacker()
        : CMessage()
    {
    }
    CMessageSetLastAttacker(const CAIObjectType& object, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_object(object)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target keeps the attacker in slot 0; the sent copy (slot 13) stays as it is.
    BOOL Run() override;

    CAIObjectType m_object;
};
