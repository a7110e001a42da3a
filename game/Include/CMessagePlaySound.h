// CMessagePlaySound: plays a sound at a creature on every machine (message 'C', subtype 45).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessagePlaySound : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 33;

    CMessagePlaySound(const CResRef& sound, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sound(sound)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Plays the sound at the creature on the feedback channel.
    void Run(CGameObject* pTarget) override;

    CResRef m_sound;
};
