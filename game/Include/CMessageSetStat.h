// CMessageSetStat: sets one statistic of the target creature.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessageSetStat <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessageSetStat : public CMessage {
public:
    CMessageSetStat(LONG anValue, BYTE anStat, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(anValue)
        , m_nStat(anStat)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessageSetStat %ld %ld %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<long>(m_nValue), static_cast<long>(m_nStat));
    }

    LONG m_nValue;
    BYTE m_nStat;
};
