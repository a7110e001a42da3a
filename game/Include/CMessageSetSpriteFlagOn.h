// CMessageSetSpriteFlagOn: sets a creature's escaping flag (m_bEscapingArea) to 1 on the other machines
// (message 'C', subtype 69, comm type 5). Body: the target reference alone (optional: the
// null reference when the target is gone; an unknown object arrives with target -1 and changes
// nothing). The sender sets its own flag.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteFlagOn : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 69;
    static constexpr SHORT COMM_TYPE = 5;

    CMessageSetSpriteFlagOn()
        : CMessage()
    {
    }
    CMessageSetSpriteFlagOn(LONG caller, LONG target)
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
