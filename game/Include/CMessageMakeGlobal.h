// CMessageMakeGlobal: makes a creature global on the other machines (message 'C', subtype 126,
// to the others when this machine controls it). Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

class CMessageMakeGlobal : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 126;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    CMessageMakeGlobal()
        : CMessage()
    {
    }
    CMessageMakeGlobal(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;
};
