// CMessageSetObjectEnabled: enables or disables a creature, shows or hides a static animation, or
// switches an ambient sound (message 'C', subtype 37, runs here; sent on when this machine
// controls the object). Body: the target reference and the value (4): 12 bytes.
//
// Its run by the target's kind: a creature takes the whole value (CGameSprite::SetEnabled); a
// static animation is shown while the low 16 bits of the value are not 0; an ambient sound is
// switched on or off (CGameSound::SetOn). Other objects are left alone.
#pragma once

#include "CMessage.h"

class CMessageSetObjectEnabled : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 37;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetObjectEnabled()
        : CMessage()
    {
    }
    CMessageSetObjectEnabled(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nValue = 0;
};
