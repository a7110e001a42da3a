// CMessageDisplayFeedbackRef: a feedback line by talk-table references, shown on the machine that
// controls its target only, with the text's sound at the target (message 'C', subtype 70). Body:
// the target reference (the null reference when the target is gone), the name and text
// references, the name colour, the text colour and the marker (4 each), the option byte and the
// float flag (1 each): 30 bytes.
#pragma once

#include "CMessage.h"
#include "STR_RES.h"

class CMessageDisplayFeedbackRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 70;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageDisplayFeedbackRef()
        : CMessage()
    {
    }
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

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Fetches the name and the text, always plays the text's sound at the target, adds the line
    // to the message window unless this machine conducts a conversation, and floats it over a
    // creature target when the float flag is set.
    BOOL Run() override;

    STRREF m_strName = static_cast<STRREF>(-1);
    STRREF m_strText = static_cast<STRREF>(-1);
    COLORREF m_rgbNameColor = 0;
    COLORREF m_rgbTextColor = 0;
    LONG m_nMarker = -1;
    // The option byte and the float flag.
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
};
