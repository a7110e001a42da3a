// CMessageOpenDoor: asks the machine that controls a door for an open state on behalf of a caller
// (message 'C', subtype 18). Body: the door's reference, the caller's reference and the state
// (1 open, 0 closed): 17 bytes; a door or caller that cannot be reached travels as the null
// reference.
//
// Its run toggles the door with the caller's specifier, the lock and trap rules in force, only
// when the door is not in the requested state yet: a request that crossed a change made elsewhere
// does nothing. A caller this machine does not know leaves the door as it is.
#pragma once

#include "CMessage.h"

class CMessageOpenDoor : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 18;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageOpenDoor()
        : CMessage()
    {
    }
    CMessageOpenDoor(BOOL bOpen, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bOpen(bOpen)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // The requested state: 1 open, 0 closed.
    BOOL m_bOpen = FALSE;
};
