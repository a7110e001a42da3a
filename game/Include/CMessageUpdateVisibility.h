// CMessageUpdateVisibility: adds a creature to (flag not 0) or removes it from (flag 0) the
// fog-of-war tracking of its area (message 'C', subtype 66), counting the party members present.
//
// Body: the target reference (8) and the flag (1): 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageUpdateVisibility : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 66;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageUpdateVisibility()
        : CMessage()
    {
    }
    CMessageUpdateVisibility(BYTE bAdd, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bAdd(bAdd)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bAdd = 0;
};
