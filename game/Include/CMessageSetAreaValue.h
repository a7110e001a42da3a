// CMessageSetAreaValue: sets (selector 1) or clears (selector 0) a value of a named area.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessageSetAreaValue <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessageSetAreaValue : public CMessage {
public:
    CMessageSetAreaValue(const CString& asArea, BYTE anValue, BYTE anSelector, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sArea(asArea)
        , m_nValue(anValue)
        , m_nSelector(anSelector)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessageSetAreaValue %ld %ld %s %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<const char*>(m_sArea), static_cast<long>(m_nValue), static_cast<long>(m_nSelector));
    }

    CString m_sArea;
    BYTE m_nValue;
    BYTE m_nSelector;
};
