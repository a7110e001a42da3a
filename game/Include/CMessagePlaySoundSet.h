// CMessagePlaySoundSet: a creature speaks a random line of one of its sound-set types on every
// machine (message 'C', subtype 32). Body: the target reference, the type (1), the print flag
// (1), the speaking-time flag (1): 11 bytes. The target is needed both ways; a type outside 1 to
// 44 is refused.
#pragma once

#include "CMessage.h"

class CMessagePlaySoundSet : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 32;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    // The sound-set types.
    static constexpr BYTE FIRST_TYPE = 1;
    static constexpr BYTE LAST_TYPE = 44;

    CMessagePlaySoundSet()
        : CMessage()
    {
    }
    // bPrint: the line's text goes to the message window; bSpeakingTime: the creature counts as
    // speaking for the sound's length.
    CMessagePlaySoundSet(BYTE nSoundType, BOOL bPrint, BOOL bSpeakingTime, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSoundType(nSoundType)
        , m_nFlag1(bPrint)
        , m_nFlag2(bSpeakingTime)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target speaks (CGameSprite::PlaySoundSet).
    BOOL Run() override;

    BYTE m_nSoundType = 0;
    // The print flag and the speaking-time flag.
    BOOL m_nFlag1 = FALSE;
    BOOL m_nFlag2 = FALSE;
};
