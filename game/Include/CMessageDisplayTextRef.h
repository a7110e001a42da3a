// CMessageDisplayTextRef: a line of the world screen's message window given by talk-table
// references (message 'C', subtype 17), shown on every machine; with the sound flag the text's
// sound plays.
//
// TEMPORARY stand-in (a later issue: message families; the creature-behaviour issue runs it): it
// holds its arguments; it does not run.
#pragma once

#include "CMessage.h"
#include "STR_RES.h"

class CMessageDisplayTextRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 17;

    CMessageDisplayTextRef(STRREF strName, STRREF strText, COLORREF rgbNameColor, COLORREF rgbTextColor,
        LONG nMarker, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_strName(strName)
        , m_strText(strText)
        , m_rgbNameColor(rgbNameColor)
        , m_rgbTextColor(rgbTextColor)
        , m_nMarker(nMarker)
    {
    }

    BYTE GetMsgSubType() const override { return SUBTYPE; }

    STRREF m_strName;
    STRREF m_strText;
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    LONG m_nMarker;
    // Message window, floating text, shown also in input mode 0x502, play the text's sound.
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
    BYTE m_bShowInMode502 = 0;
    BYTE m_bPlaySound = 0;
};
