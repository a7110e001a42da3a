// CMessageResetColors: the other machines paint a creature's stored colour values on its animation
// again and drop its colour effects (message 'C', subtype 10; never runs on the sender). Body: the
// target reference alone: 8 bytes.
#pragma once

#include "CMessage.h"

class CMessageResetColors : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 10;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageResetColors()
        : CMessage()
    {
    }
    CMessageResetColors(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;
};
