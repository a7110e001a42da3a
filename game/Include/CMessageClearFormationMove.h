// CMessageClearFormationMove: lowers a creature's formation-move flag (message 'C', subtype 61).
// Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

// Carries no data of its own beyond the base class's caller and target, so MarshalMessage and
// UnmarshalMessage transfer only the target reference that Run then acts on.
class CMessageClearFormationMove : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 61;
    static constexpr SHORT COMM_TYPE = 1;

    // The received form: it names no target until UnmarshalMessage succeeds, so Run must come
    // after.
    CMessageClearFormationMove()
        : CMessage()
    {
    }
    CMessageClearFormationMove(LONG caller, LONG target)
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
