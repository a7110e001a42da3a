// CMessageSetColors: the other machines store a creature's seven colour values and, with the apply
// flag, apply them to its animation (message 'C', subtype 9).
//
// TEMPORARY stand-in (message families I and II): it is handed to the message handler, whose
// communication type sends it to the other machines only; it is not marshalled yet.
#pragma once

#include <cstring>

#include "CMessage.h"

class CMessageSetColors : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 9;

    CMessageSetColors(const BYTE* pColors, BYTE bApply, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bApply(bApply)
    {
        std::memcpy(m_colors, pColors, sizeof(m_colors));
    }

    SHORT GetCommType() const override { return COMM_OTHERS_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_colors[7];
    BYTE m_bApply;
};
