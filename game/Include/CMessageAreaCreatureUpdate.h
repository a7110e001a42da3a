// CMessageAreaCreatureUpdate: records a timed visibility reveal of a creature in its area on the
// other machines (message 'C', subtype 110, to the others when this machine controls it). Body:
// the target reference, the point x and y (4 each) and the duration (4): 20 bytes.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"

class CMessageAreaCreatureUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 110;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    CMessageAreaCreatureUpdate()
        : CMessage()
    {
    }
    CMessageAreaCreatureUpdate(const CPoint& ptPos, LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_ptPos(ptPos)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The reveal goes into the creature's area; the receiving machine does not control the creature,
    // so the area sends nothing back.
    BOOL Run() override;

    CPoint m_ptPos = CPoint(0, 0);
    LONG m_nValue = 0;
};
