// CMessageSetGameAreaValue: stops time for everything but the target (message 'C', subtype 85):
// the game's time-stop countdown (COmnGame::m_nTimeStopTicks) and its grey countdown take the
// ticks and the target becomes the time stop's caster (m_idTimeStopCaster); the world tick counts
// both down.
//
// Body: the target reference (8) and the ticks (4): 12 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetGameAreaValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 85;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageSetGameAreaValue()
        : CMessage()
    {
    }
    CMessageSetGameAreaValue(LONG nTicks, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nTicks(nTicks)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nTicks = 0;
};
