// CMessagePlaySoundSet: makes a creature say one line of its sound set on the machine that
// controls it (message 'C', subtype 32); the body is the sound-set line and two flags.
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only.
#pragma once

#include "CMessage.h"

class CMessagePlaySoundSet : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 32;

    // The sound-set entry type, a 16-bit value and a 16-bit flags value (PlaySoundSet's show-text
    // and speaking-time arguments).
    CMessagePlaySoundSet(BYTE nSoundType, SHORT nFlag1, SHORT nFlag2, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSoundType(nSoundType)
        , m_nFlag1(nFlag1)
        , m_nFlag2(nFlag2)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The creature plays the sound-set line (CGameSprite::PlaySoundSet).
    void Run(CGameObject* pTarget) override;

    BYTE m_nSoundType;
    SHORT m_nFlag1;
    SHORT m_nFlag2;
};
