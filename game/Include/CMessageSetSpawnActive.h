// CMessageSetSpawnActive: switches the target spawn point on or off (message 'C', subtype 75).
//
// TEMPORARY stand-in (message families: the wire forms of the spawn points' messages): it runs on
// the local queue only and is not marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetSpawnActive : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 75;

    CMessageSetSpawnActive(BYTE bActive, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bActive(bActive)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A spawn point target takes the byte as its enabled WORD.
    void Run(CGameObject* pTarget) override;

    BYTE m_bActive;
};
