// CMessageRemoveEffects: removes a creature's absolute-time effects that end within a span of game
// time, and resets its morale to 10 (message 'C', subtype 113). Body: the target reference, the span
// (4 bytes, ticks).
#pragma once

#include "CMessage.h"

class CMessageRemoveEffects : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 113;
    static constexpr SHORT COMM_TYPE = 1;
    // The morale a creature has after the removal.
    static constexpr BYTE MORALE_RESET = 10;

    CMessageRemoveEffects()
        : CMessage()
    {
    }
    CMessageRemoveEffects(LONG nTimeSpan, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nTimeSpan(nTimeSpan)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nTimeSpan = 0;
};
