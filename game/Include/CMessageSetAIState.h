// CMessageSetAIState: a region trigger's flags word and trap state, set on every machine
// (message 'C', subtype 62).
//
// TEMPORARY stand-in (a later message-family issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetAIState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 62;

    CMessageSetAIState(DWORD dwFlags, WORD nTrapDetected, WORD nTrapped, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwFlags(dwFlags)
        , m_nTrapDetected(nTrapDetected)
        , m_nTrapped(nTrapped)
    {
    }

    SHORT GetCommType() const override { return COMM_ALL_RUN; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A region target takes the flags word and the trap state; other targets change nothing.
    void Run(CGameObject* pTarget) override;

    DWORD m_dwFlags;
    WORD m_nTrapDetected;
    WORD m_nTrapped;
};
