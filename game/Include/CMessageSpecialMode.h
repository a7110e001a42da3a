// CMessageSpecialMode: enters (not 0) or leaves (0) the special input mode 0x3016E on every
// machine (message 'C', subtype 123, runs here too). Body: the target reference and the flag (1):
// 9 bytes; the run needs no object, but a target this machine does not know drops the message.
//
// Entering closes the world screen's popup, sets the mode, puts the pointer back to its default and
// brings the world screen up; leaving clears the mode only while it is 0x3016E.
#pragma once

#include "CMessage.h"

class CMessageSpecialMode : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 123;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    // The received form (the dispatch fills it).
    CMessageSpecialMode()
        : CMessage()
    {
    }
    // The flag is the low byte of the value.
    CMessageSpecialMode(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bEnter(static_cast<BYTE>(nValue))
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bEnter = 0;
};
