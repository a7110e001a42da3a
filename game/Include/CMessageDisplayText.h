// CMessageDisplayText: a line of the world screen's message window given as texts (message 'C',
// subtype 16).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only, into this
// machine's message window.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageDisplayText : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 16;

    CMessageDisplayText(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nMarker, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sName(sName)
        , m_sText(sText)
        , m_rgbNameColor(rgbNameColor)
        , m_rgbTextColor(rgbTextColor)
        , m_nMarker(nMarker)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The dialog flag: the line is shown also while the game is in the dialog's input mode 0x502.
    void SetShowInDialog(BYTE bShow) { m_bShowInMode502 = bShow; }
    // Adds the line to the world screen's message window; it needs no target.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    CString m_sName;
    CString m_sText;
    COLORREF m_rgbNameColor;
    COLORREF m_rgbTextColor;
    LONG m_nMarker;
    // Message window, floating text, shown also in input mode 0x502.
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
    BYTE m_bShowInMode502 = 0;
};
