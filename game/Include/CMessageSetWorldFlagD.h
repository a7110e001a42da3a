// CMessageSetWorldFlagD: sets the fourth of the game's four scripted world flags.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessageSetWorldFlagD <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessageSetWorldFlagD : public CMessage {
public:
    CMessageSetWorldFlagD(LONG anValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(anValue)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessageSetWorldFlagD %ld %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<long>(m_nValue));
    }

    LONG m_nValue;
};
