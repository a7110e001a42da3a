// CMessageScreenShake: shakes the view of the machine that controls the target (message 'C',
// subtype 46): the duration in updates, the two amplitudes and whether it is forced.
//
// TEMPORARY stand-in (message families I and II): it holds its arguments and is only
// recorded.
#pragma once

#include "CMessage.h"

class CMessageScreenShake : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 89;

    CMessageScreenShake(
        WORD nDuration, CHAR nAmplitudeX, CHAR nAmplitudeY, BYTE bForced, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nDuration(nDuration)
        , m_nAmplitudeX(nAmplitudeX)
        , m_nAmplitudeY(nAmplitudeY)
        , m_bForced(bForced)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    WORD m_nDuration;
    CHAR m_nAmplitudeX;
    CHAR m_nAmplitudeY;
    BYTE m_bForced;
};
