// CMessageSetActive: makes a creature active or inactive (message 'C', subtype 108, runs here;
// sent on when this machine controls it): an inactive creature is off the search map and out of
// path search. Body: the target reference and the flag (4): 12 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetActive : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 108;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetActive()
        : CMessage()
    {
    }
    CMessageSetActive(BOOL bActive, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bActive(bActive)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature takes the flag (CGameSprite::SetActive); other objects are left alone.
    BOOL Run() override;

    BOOL m_bActive = FALSE;
};
