// CMessageStopMoving: stops a creature's walk (message 'C', subtype 20): its path and search
// request are cleared and it stands again (sequence 6).
//
// TEMPORARY stand-in (replaced by a later issue: game messages): it runs on the local queue only.
#pragma once

#include "CMessage.h"

class CMessageStopMoving : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 20;

    CMessageStopMoving(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // TEMPORARY (this branch): Run (CMessageStopMoving_Run.cpp) clears the path and the search
    // request and stands the creature (sequence 6); it joins the build with the walking aspect's
    // declarations. Until then the message is only recorded.
    // void Run(CGameObject* pTarget) override;
};
