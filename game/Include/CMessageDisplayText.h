// CMessageDisplayText: a line of the world screen's message window given as texts, on every
// machine, optionally floating over the target creature (message 'C', subtype 16). Body: the
// target reference (the null reference when the target is gone), the name and the text (each a
// 2-byte length and its characters), the name colour, the text colour and the marker (4 each),
// the option byte, the float flag and the always-show flag (1 each): m + n + 27 bytes. A target
// this machine does not know shows the line without floating text.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageDisplayText : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 16;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDisplayText()
        : CMessage()
    {
    }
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

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The always-show flag: the line is shown also while this machine's player conducts a
    // conversation (input mode 0x502).
    void SetShowInDialog(BYTE bShow) { m_bShowInMode502 = bShow; }
    // Adds the line to the message window (not while this machine conducts a conversation unless
    // always shown; a floating line only with "Duplicate Floating Text") and floats it over a
    // creature target when the float flag is set.
    BOOL Run() override;

    CString m_sName;
    CString m_sText;
    COLORREF m_rgbNameColor = 0;
    COLORREF m_rgbTextColor = 0;
    LONG m_nMarker = -1;
    // The option byte (passed on to the message window), the float flag, the always-show flag.
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
    BYTE m_bShowInMode502 = 0;
};
