// CMessageSetColors: the other machines store a creature's seven colour values and, with the apply
// flag, paint them on its animation (message 'C', subtype 9; never runs on the sender). Body: the
// target reference, the seven colours (range 0 first) and the flag: 16 bytes.
#pragma once

#include <cstring>

#include "CMessage.h"

class CMessageSetColors : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 9;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;
    static constexpr INT COLOR_COUNT = 7;

    // The received form (the dispatch fills it).
    CMessageSetColors()
        : CMessage()
    {
    }
    CMessageSetColors(const BYTE* pColors, BYTE bApply, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bApply(bApply)
    {
        std::memcpy(m_colors, pColors, sizeof(m_colors));
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_colors[COLOR_COUNT] = {};
    BYTE m_bApply = 0;
};
