// CMessageAddEffect: gives an effect to the target object (message 'C', subtype 1). The message
// owns the effect until it runs.
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only; an effect
// it still owns (the target gone) is deleted with it.
#pragma once

#include "CMessage.h"

class CGameEffect;

class CMessageAddEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 1;

    CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE flag);
    ~CMessageAddEffect() override;

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Hands the effect to the scripted target: AddEffect (effect, 1, the flag, TRUE); other
    // objects take none (the effect stays the message's).
    void Run(CGameObject* pTarget) override;

    CGameEffect* m_pEffect;
    BYTE m_flag;
};
