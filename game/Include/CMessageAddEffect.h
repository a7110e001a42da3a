// CMessageAddEffect: gives one effect to a scripted object's effect intake (message 'C', subtype 1);
// every new effect reaches its target this way. The message owns the effect until Run hands it to a
// scripted target; an effect still held when the message is deleted is deleted with it.
//
// The effect travels as the fields the receiver's effect factory rebuilds it from, some narrowed:
// the target reference, effect id (2), target type, power (1 each), two parameters (4 each), timing
// (2), duration (4), two probability bytes, the resource name (1-byte length, at most 8), dice count
// and size, save type and bonus, special value, record fields 0x44, 0x54, 0x58 (4 each), 0x98 (2),
// 0xC0, 0xC8 (1 each), the force flag, the source point, the source reference and the target point:
// 90 + n bytes.
#pragma once

#include "CMessage.h"

class CGameEffect;

class CMessageAddEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 1;
    static constexpr SHORT COMM_TYPE = 1;
    static constexpr DWORD FIXED_SIZE = 90;

    CMessageAddEffect()
        : CMessage()
    {
    }
    // Takes the effect over. bForce gives it even when the target's immunity test rejects it.
    CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE bForce);
    ~CMessageAddEffect() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CGameEffect* m_pEffect = nullptr;
    BYTE m_bForce = 0;
};
