// CMessageStopMoving: stops a creature's walk (message 'C', subtype 20): its path and search
// request are cleared and it stands again (sequence 6).
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only.
#pragma once

#include "CMessage.h"

class CMessageStopMoving : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 20;

    CMessageStopMoving(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Clears the path and the search request and stands the creature (sequence 6).
    void Run(CGameObject* pTarget) override;
};
