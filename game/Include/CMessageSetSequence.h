// CMessageSetSequence: sets a creature's animation sequence on the machine that controls it
// (message 'C', subtype 50). Body: the target reference and the sequence (1): 9 bytes.
//
// Its run fits a requested attack sequence to the wielded item (CGameSprite::CheckWeaponAbility)
// and sets it; on the controlling machine the creature's next update then sends its sprite update
// with the new sequence to the others.
#pragma once

#include "CMessage.h"

class CMessageSetSequence : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 50;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageSetSequence()
        : CMessage()
    {
    }
    CMessageSetSequence(LONG caller, LONG target, BYTE nSequence)
        : CMessage(caller, target)
        , m_nSequence(nSequence)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_nSequence = 0;
};
