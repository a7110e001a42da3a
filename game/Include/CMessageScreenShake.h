// CMessageScreenShake: shakes the view of the visible area on every machine (message 'C', subtype
// 89, comm type 4): the duration in ticks, the two amplitudes in pixels and whether it is forced
// (a forced shake also shakes an area whose no-shake flag is set).
// Body: duration (2 bytes), horizontal and vertical amplitude (signed bytes), forced: 5 bytes.
#pragma once

#include "CMessage.h"

class CMessageScreenShake : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 89;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    static constexpr DWORD BODY_SIZE = 5;

    CMessageScreenShake()
        : CMessage()
    {
    }
    CMessageScreenShake(
        WORD nDuration, CHAR nAmplitudeX, CHAR nAmplitudeY, BYTE bForced, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nDuration(nDuration)
        , m_nAmplitudeX(nAmplitudeX)
        , m_nAmplitudeY(nAmplitudeY)
        , m_bForced(bForced)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A duration above 32767 ticks (negative as the signed word it travels as), a short body or
    // trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // Nothing in an area whose no-shake flag is set unless forced; otherwise the visible area's
    // viewport shakes (COmnara::SetScreenShake).
    BOOL Run() override;

    WORD m_nDuration = 0;
    CHAR m_nAmplitudeX = 0;
    CHAR m_nAmplitudeY = 0;
    BYTE m_bForced = 0;
};
