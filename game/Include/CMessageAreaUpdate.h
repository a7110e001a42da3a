// CMessageAreaUpdate: clears the air of a loaded area on every machine (message 'C', subtype
// 119): the lingering spell clouds of the area go (CGameArea::ClearAir). Caller and target are -1.
//
// Body: the area's resource name alone (8 bytes as stored); no object reference.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageAreaUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 119;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageAreaUpdate()
        : CMessage()
    {
    }
    CMessageAreaUpdate(const CResRef& area, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_area(area)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Clears the air of the named area when it is loaded here; nothing otherwise.
    BOOL Run() override;

    CResRef m_area;
};
