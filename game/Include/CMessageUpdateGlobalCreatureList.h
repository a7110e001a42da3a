// CMessageUpdateGlobalCreatureList: adds (1) or removes (0) the caller in the game's list of global creatures.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessageUpdateGlobalCreatureList <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessageUpdateGlobalCreatureList : public CMessage {
public:
    CMessageUpdateGlobalCreatureList(BYTE abAdd, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bAdd(abAdd)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessageUpdateGlobalCreatureList %ld %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<long>(m_bAdd));
    }

    BYTE m_bAdd;
};
