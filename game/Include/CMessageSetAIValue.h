// CMessageSetAIValue: suspends or resumes the scripts of the target (message 'C', subtype 7).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetAIValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 45;

    CMessageSetAIValue(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target sets m_bScriptsSuspended to the value.
    void Run(CGameObject* pTarget) override;

    LONG m_nValue;
};
