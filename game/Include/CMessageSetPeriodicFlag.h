// CMessageSetPeriodicFlag: the periodic byte of a creature, changed on a game-time period (message
// 'C', subtype 64). Body: the target reference, the value (4); the receiver keeps its low byte.
#pragma once

#include "CMessage.h"

class CMessageSetPeriodicFlag : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 64;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageSetPeriodicFlag()
        : CMessage()
    {
    }
    CMessageSetPeriodicFlag(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target sets its periodic byte (m_nReactionBase) to the value's low byte.
    BOOL Run() override;

    LONG m_nValue = 0;
};
