// CMessagePlaySound: plays a sound resource at an object on the other machines, and here too when
// its play-here flag is set (message 'C', subtype 33; comm type 4 with the flag, 5 without it).
// Body: the target reference (the null reference when the target is gone), the name in the text
// form (1 + n, n at most 8), the channel (1), the spare byte (1). A name longer than 8 characters
// is refused; a target this machine does not know plays the sound without position.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessagePlaySound : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 33;
    // The channel and spare byte every sender but the casting voice gives.
    static constexpr BYTE DEFAULT_CHANNEL = 14;
    static constexpr BYTE DEFAULT_SPARE = 1;

    CMessagePlaySound()
        : CMessage()
    {
    }
    // bPlayHere FALSE: the sender has played the sound itself, and the message goes to the other
    // machines only.
    CMessagePlaySound(const CResRef& sound, BOOL bPlayHere, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_sound(sound)
        , m_bLocalDelivery(bPlayHere)
    {
    }
    // The same on a channel of the sender's choice, with its spare byte.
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
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The sound plays at the target on the message's channel, or, when the target cannot be
    // reached, on channel 14 in the visible area without position.
    BOOL Run() override;

    CResRef m_sound;
    BYTE m_nChannel = DEFAULT_CHANNEL;
    // Travels; not read by the run.
    BYTE m_nFlag = DEFAULT_SPARE;
    // The play-here flag (not sent).
    BOOL m_bLocalDelivery = TRUE;
};
