// CMessageSetAreaValue: sets a loaded area's rest-encounter chance for the day (selector not 0)
// or for the night (selector 0) on every machine (message 'C', subtype 109).
//
// Body: the target reference (8), the area's resource name (8 bytes as stored), the selector (1)
// and the value (1): 18 bytes. The wire order (selector, value) is the reverse of the members'.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetAreaValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 109;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetAreaValue()
        : CMessage()
    {
    }
    CMessageSetAreaValue(const CResRef& area, BYTE nValue, BYTE nSelector, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_area(area)
        , m_nValue(nValue)
        , m_nSelector(nSelector)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_area;
    // The chance in percent per hour of rest.
    BYTE m_nValue = 0;
    BYTE m_nSelector = 0;
};
