// CMessageSetSpawnActive: arms (1) or disarms (0) a spawn point (message 'C', subtype 75, runs
// here; sent on when this machine controls it). Body: the target reference and the byte: 9 bytes.
// An inactive spawn point spawns nothing.
#pragma once

#include "CMessage.h"

class CMessageSetSpawnActive : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 75;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetSpawnActive()
        : CMessage()
    {
    }
    CMessageSetSpawnActive(BYTE bActive, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bActive(bActive)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A spawn point takes the byte, zero-extended, as its active flag.
    BOOL Run() override;

    BYTE m_bActive = 0;
};
