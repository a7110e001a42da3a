// CMessageDisplayTextRef: a line of the world screen's message window given by talk-table
// references, which each machine looks up in its own talk table, with the text's sound (message
// 'C', subtype 17). A name reference of -2 to -7 names the party member in character slot 0 to 5.
// Body: the target reference (the null reference when the target is gone), the name and text
// references, the name colour, the text colour and the marker (4 each), the option byte, the
// float flag, the sound flag and the always-show flag (1 each; the sound flag before the
// always-show flag): 32 bytes.
#pragma once

#include "CMessage.h"
#include "STR_RES.h"

class CMessageDisplayTextRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 17;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDisplayTextRef()
        : CMessage()
    {
    }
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

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Fetches the name and the text, plays the text's sound (sound flag) in the target's area
    // without position, adds the line to the message window as CMessageDisplayText does and
    // floats it over a creature target when the float flag is set.
    BOOL Run() override;

    STRREF m_strName = static_cast<STRREF>(-1);
    STRREF m_strText = static_cast<STRREF>(-1);
    COLORREF m_rgbNameColor = 0;
    COLORREF m_rgbTextColor = 0;
    LONG m_nMarker = -1;
    // The option byte, the float flag, the always-show flag, the sound flag (set by the
    // constructor: a line's sound plays unless the sender clears it).
    BYTE m_bMessageWindow = 0;
    BYTE m_bFloatingText = 0;
    BYTE m_bShowInMode502 = 0;
    BYTE m_bPlaySound = 1;
};
