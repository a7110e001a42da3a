// CMessageSetAIFlag: asks the target for a script pass on its next tick (message 'C', subtype 8).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetAIFlag : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 43;

    CMessageSetAIFlag(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target sets m_bForceScriptPass to the value.
    void Run(CGameObject* pTarget) override;

    BYTE m_nValue;
};
