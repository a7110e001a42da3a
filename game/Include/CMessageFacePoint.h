// CMessageFacePoint: turns a creature toward a point of its area (message 'C', subtype 41); the
// creature then turns one step per update the shorter way. Its own position keeps its facing.
// Body: the target reference, x and y (4 bytes each).
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageFacePoint : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 41;
    static constexpr SHORT COMM_TYPE = 2;

    CMessageFacePoint()
        : CMessage()
    {
    }
    CMessageFacePoint(LONG caller, LONG target, const CPoint& point)
        : CMessage(caller, target)
        , m_point(point)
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
