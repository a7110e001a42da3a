// CMessageExploreArea: marks the whole visibility map of a loaded area explored (message 'C',
// subtype 111). Its one field is the area's resource name, empty when the sender stands in no
// area (then nothing happens).
//
// Body: the name's length N (1 byte) and its characters: 1 + N bytes; no object reference. A name
// above 8 characters (no resource name is) is refused.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageExploreArea : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 111;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessageExploreArea()
        : CMessage()
    {
    }
    CMessageExploreArea(const CString& sAreaName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sAreaName(sAreaName)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CString m_sAreaName;
};
