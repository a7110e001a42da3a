// CMessageApplyDeath: replays on the other machines a death that the controlling machine applied
// (message 'C', subtype 54): a local death effect with the given second parameter is applied to the
// creature directly, past its effect lists and immunities. Body: the target reference, the death
// type (4 bytes).
#pragma once

#include "CMessage.h"

class CMessageApplyDeath : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 54;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageApplyDeath()
        : CMessage()
    {
    }
    CMessageApplyDeath(DWORD dwDeathType, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwDeathType(dwDeathType)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    DWORD m_dwDeathType = 0;
};

// The same class under its second name.
using CMessageApplyEffectList = CMessageApplyDeath;
