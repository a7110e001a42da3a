// CMessageSaveGame: saves the game into a save slot on the machine that runs it.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records
// the slot it was asked for ("CMessageSaveGame <slot>" in CStandInLog); nothing is written.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"

class CMessageSaveGame : public CMessage {
public:
    CMessageSaveGame(BYTE nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override { CStandInLog::Add("CMessageSaveGame %d", static_cast<int>(m_nSlot)); }

    BYTE m_nSlot;
};
