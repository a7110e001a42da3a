// CMessageStopAndAct: ends a creature's walk and puts it at a point at once (message 'C', subtype
// 127); conversations stop both speakers with it. Body: the target reference, x and y (4 bytes each).
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageStopAndAct : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 127;
    static constexpr SHORT COMM_TYPE = 4;

    CMessageStopAndAct()
        : CMessage()
    {
    }
    CMessageStopAndAct(LONG x, LONG y, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_point(x, y)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CPoint m_point;
};
