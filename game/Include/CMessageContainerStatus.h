// CMessageContainerStatus: the lock and trap state of a container on every machine (message 'C',
// subtype 14): the flags word, the trap-detected and the trapped values; its run sets the three.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageContainerStatus : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 14;

    CMessageContainerStatus(DWORD dwFlags, WORD nTrapDetected, WORD nTrapped, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_dwFlags(dwFlags)
        , m_nTrapDetected(nTrapDetected)
        , m_nTrapped(nTrapped)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;

    DWORD m_dwFlags;
    WORD m_nTrapDetected;
    WORD m_nTrapped;
};
