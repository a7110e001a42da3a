// CMessageSetStaticHidden: freezes a static animation or lets it run again (message 'C', subtype
// 77, runs here; sent on when this machine controls it). Body: the target reference and the show
// flag (1): 9 bytes.
//
// Its run clears the static's frozen bit 0x08 when the show flag (unsigned) is not 0 and sets it
// when it is 0. A frozen static holds its frame and is still drawn; a static is taken out of view
// by clearing its shown bit 0x01 (CMessageSetObjectEnabled).
#pragma once

#include "CMessage.h"

class CMessageSetStaticHidden : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 77;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetStaticHidden()
        : CMessage()
    {
    }
    CMessageSetStaticHidden(BYTE bShow, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bShow(bShow)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bShow = 0;
};
