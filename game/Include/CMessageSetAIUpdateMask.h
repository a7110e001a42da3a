// CMessageSetAIUpdateMask: how often the area updates a creature (message 'C', subtype 38): on the
// frames whose count, under the mask's bits, equals the creature id's (0 every frame, 1 every
// second, 3 every fourth). Body: the target reference, the mask (1).
#pragma once

#include "CMessage.h"

class CMessageSetAIUpdateMask : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 38;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageSetAIUpdateMask()
        : CMessage()
    {
    }
    CMessageSetAIUpdateMask(BYTE nMask, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nMask(nMask)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_nMask = 0;
};
