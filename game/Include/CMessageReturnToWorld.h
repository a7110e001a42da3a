// CMessageReturnToWorld: ends a shared store visit on every other machine (message 'C', subtype
// 25). Body: the null reference: 8 bytes. It never runs on the machine that sends it.
#pragma once

#include "CMessage.h"

class CMessageReturnToWorld : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 25;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageReturnToWorld()
        : CMessage(-1, -1)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The null reference, whatever the target.
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // The reference is read and not kept: the target becomes -1.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The world screen becomes the active screen, then CScreenWorld::StopStore ends the visit here.
    BOOL Run() override;
};
