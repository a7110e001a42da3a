// CMessageMoveGlobal: moves a global creature into another area without the party (message 'C',
// subtype 72, to the machine that controls it); it carries the area name and the point.
//
// TEMPORARY stand-in (a later issue: message families): it holds its arguments and does
// not run.
#pragma once

#include "CMessage.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CMessageMoveGlobal : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 72;

    CMessageMoveGlobal(const CString& sArea, const CPoint& pt, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sArea(sArea)
        , m_pt(pt)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CString m_sArea;
    CPoint m_pt;
};
