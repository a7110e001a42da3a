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

    // The form with a channel: the sound plays on that channel with the flag byte; with
    // bLocalDelivery FALSE the message goes to the other machines only (communication type 5),
    // which play it, with TRUE it is also queued here (type 4).
    CMessagePlaySound(
        const CResRef& sound, LONG caller, LONG target, BYTE nChannel, BYTE nFlag, BOOL bLocalDelivery)
        : CMessage(caller, target)
        , m_sound(sound)
        , m_nChannel(nChannel)
        , m_nFlag(nFlag)
        , m_bLocalDelivery(bLocalDelivery)
    {
    }

    SHORT GetCommType() const override { return m_bLocalDelivery ? COMM_ALL_RUN : COMM_OTHERS; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Plays the sound at the creature on its channel (the feedback channel unless given).
    void Run(CGameObject* pTarget) override;

    CResRef m_sound;
    // -1: the feedback channel.
    INT m_nChannel = -1;
    BYTE m_nFlag = 0;
    BOOL m_bLocalDelivery = TRUE;
};
