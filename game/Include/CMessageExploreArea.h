// CMessageExploreArea: marks the whole visibility map of a loaded area explored (message 'C',
// subtype 111, communication type 2). Its one field is the area's resource name, empty when the
// sender stands in no area.
//
// TEMPORARY stand-in (a later issue: message families): it holds the area name and does
// not run; nothing is explored.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageExploreArea : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 111;
    static constexpr BYTE COMM_TYPE = 2;

    CMessageExploreArea(const CString& sAreaName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sAreaName(sAreaName)
    {
    }

    BYTE GetMsgSubType() const override { return SUBTYPE; }
    SHORT GetCommType() const override { return COMM_TYPE; }

    CString m_sAreaName;
};
