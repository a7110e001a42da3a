// CMessageDisplayTextRef: a line of the world screen's message window given by talk-table
// references (message 'C', subtype 17), shown on every machine; with the sound flag the text's
// sound plays.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only, into this
// machine's message window (the text's sound plays at the target creature with the sound flag).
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

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Fetches the name and the text and adds the line to the world screen's message window; it
    // needs no target.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    STRREF m_strName;
    STRREF m_strText;
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    LONG m_nMarker;
    // Message window, floating text, shown also in input mode 0x502, play the text's sound (set
    // by the constructor: a line's sound plays unless the sender clears it).
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
    BYTE m_bShowInMode502 = 0;
    BYTE m_bPlaySound = 1;
};
