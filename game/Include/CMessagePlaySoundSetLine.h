// CMessagePlaySoundSetLine: a creature speaks one given sound-set entry (0 to 99) on every machine
// when it is controlled here (message 'C', subtype 65). Body: the target reference, the entry (4),
// the float flag (1): 13 bytes. The target is needed both ways.
#pragma once

#include "CMessage.h"

class CMessagePlaySoundSetLine : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 65;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;

    CMessagePlaySoundSetLine()
        : CMessage()
    {
    }
    // abFlag non-zero: the line's text floats over the creature instead of going to the message
    // window.
    CMessagePlaySoundSetLine(LONG anLine, BYTE abFlag, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nLine(anLine)
        , m_bFlag(abFlag)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target speaks the entry (CGameSprite::PlaySoundSetLine, which ignores an entry
    // outside 0 to 99).
    BOOL Run() override;

    LONG m_nLine = 0;
    BYTE m_bFlag = 0;
};
