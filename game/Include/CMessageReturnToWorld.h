// CMessageReturnToWorld: every player leaves a shared store for the world screen (message 'C',
// subtype 25); it has no fields and no target.
//
// TEMPORARY (a later issue: message families): it runs on this machine's local queue and does not
// travel yet.
#pragma once

#include "CMessage.h"

class CMessageReturnToWorld : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 25;

    CMessageReturnToWorld()
        : CMessage(-1, -1)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The world screen becomes the active screen, then CScreenWorld::StopStore ends the visit here.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }
};
