// CMessageAreaStateSync: tells the other machines that battle music started in an area (message
// 'C', subtype 97, sent to the other machines only: the sender has set its own music). Caller and
// target are the object the area keeps when it loads; the receiver calls CGameArea::SetSong(3, 3,
// FALSE) on the target's area, so it does not announce the music again.
//
// Body: the target reference alone (8 bytes).
#pragma once

#include "CMessage.h"

class CMessageAreaStateSync : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 97;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageAreaStateSync()
        : CMessage()
    {
    }
    CMessageAreaStateSync(LONG caller, LONG target)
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
