// CMessageDisplayFeedbackRef: a feedback line by talk-table reference (message 'C', subtype 70),
// shown only on the machine that controls its target.
//
// TEMPORARY stand-in (a later issue: message families): it holds its arguments; it does
// not run.
#pragma once

#include "CMessage.h"
#include "STR_RES.h"

class CMessageDisplayFeedbackRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 70;

    CMessageDisplayFeedbackRef(STRREF strName, STRREF strText, COLORREF rgbNameColor, COLORREF rgbTextColor,
        LONG nMarker, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_strName(strName)
        , m_strText(strText)
        , m_rgbNameColor(rgbNameColor)
        , m_rgbTextColor(rgbTextColor)
        , m_nMarker(nMarker)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    STRREF m_strName;
    STRREF m_strText;
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    LONG m_nMarker;
    // Message window, floating text.
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
};
