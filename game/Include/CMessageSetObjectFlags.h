// CMessageSetObjectFlags: sets the flags word of a door or a container on the machine that
// controls it (message 'C', subtype 63). Body: the target reference and the flags (4): 12 bytes.
//
// Its run stores the flags and announces the object's status to every machine: a door with
// CMessageDoorStatus, a container with CMessageContainerStatus. Other objects are left alone and
// nothing is sent.
#pragma once

#include "CMessage.h"

class CMessageSetObjectFlags : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 63;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetObjectFlags()
        : CMessage()
    {
    }
    CMessageSetObjectFlags(DWORD dwFlags, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwFlags(dwFlags)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    DWORD m_dwFlags = 0;
};
