// CMessageAddEffect: gives an effect to the target object (message 'C', subtype 1). The message
// owns the effect until it runs.
//
// TEMPORARY stand-in (the messages-and-network issue): it holds its arguments and
// deletes the effect it still owns; it does not run.
#pragma once

#include "CMessage.h"

class CGameEffect;

class CMessageAddEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 1;

    CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE flag);
    ~CMessageAddEffect() override;

    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CGameEffect* m_pEffect;
    BYTE m_flag;
};
