// CMessageCutSceneMode: enters or leaves the cut-scene mode (message 'C', subtype 15).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only. Leaving puts
// the game's input mode back to normal when a cut-scene mode is on; both directions hold the
// world screen's area changes back for 15 ticks.
#pragma once

#include "CMessage.h"

class CMessageCutSceneMode : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 15;
    static constexpr INT AREA_CHANGE_DELAY = 15;

    CMessageCutSceneMode(BYTE bEnter, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bEnter(bEnter)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    // game/world/CScreenWorld_Dialog.cpp.
    void Run(CGameObject* pTarget) override;

    BYTE m_bEnter;
};
