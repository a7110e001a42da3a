// CMessageSetDialogTimer: a creature's dialog timer (ticks) and the object it concerns (-1 for
// none) (message 'C', subtype 40); it runs on the machine that controls the creature. Body: the
// target reference, the timer (4), the timer object's reference (8): 20 bytes. The target is
// needed both ways; a timer object this machine does not know drops the message.
#pragma once

#include "CMessage.h"

class CMessageSetDialogTimer : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 40;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetDialogTimer()
        : CMessage()
    {
    }
    CMessageSetDialogTimer(LONG nTimer, LONG timerObjectId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nTimer(nTimer)
        , m_timerObjectId(timerObjectId)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target takes the timer and the object.
    BOOL Run() override;

    LONG m_nTimer = 0;
    LONG m_timerObjectId = -1;
};
