// CMessagePlaySoundSetLine: plays one line of the target creature's sound set
// (CGameSprite::PlaySoundSetLine with the line's index and the overhead flag).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"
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
    void Run(CGameObject* pTarget) override;

    LONG m_nLine;
    BYTE m_bFlag;
};
