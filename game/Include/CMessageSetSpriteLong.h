// CMessageSetSpriteLong: sets one creature value on the other machines (message 'C', subtype 48):
// the dialog counter.
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it runs on
// the local queue only and is not marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteLong : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 48;

    CMessageSetSpriteLong(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target takes the value as its talk count.
    void Run(CGameObject* pTarget) override;

    LONG m_nValue;
};
