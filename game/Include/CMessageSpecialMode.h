// CMessageSpecialMode: enters (non-zero) or leaves (0) the second special game mode.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessageSpecialMode <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessageSpecialMode : public CMessage {
public:
    CMessageSpecialMode(LONG anValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(anValue)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessageSpecialMode %ld %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<long>(m_nValue));
    }

    LONG m_nValue;
};
