// CMessagePlaySoundSetLine: plays one line of the target creature's sound set.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and records its
// values ("CMessagePlaySoundSetLine <caller> <target> ..." in CStandInLog); nothing else changes.
#pragma once

#include "CMessage.h"
#include "CStandInLog.h"
#include "afx/CString.h"

class CMessagePlaySoundSetLine : public CMessage {
public:
    CMessagePlaySoundSetLine(LONG anLine, BYTE abFlag, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nLine(anLine)
        , m_bFlag(abFlag)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 0; }
    BOOL RunsWithoutTarget() const override { return TRUE; }
    void Run(CGameObject* /*pTarget*/) override
    {
        CStandInLog::Add("CMessagePlaySoundSetLine %ld %ld %ld %ld", static_cast<long>(m_sourceId), static_cast<long>(m_targetId),
            static_cast<long>(m_nLine), static_cast<long>(m_bFlag));
    }

    LONG m_nLine;
    BYTE m_bFlag;
};
