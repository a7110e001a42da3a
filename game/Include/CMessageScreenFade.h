// CMessageScreenFade: fades the screen to a colour or back on every machine (message 'C', subtype
// 73, comm type 4). Body: fade (1 to the colour, 0 back), steps (the fade steps from full
// brightness to the colour; 0 keeps the present number) and two bytes carried unread: 4 bytes.
//
// Run: clears the world screen's dark-screen countdown, makes a non-zero step count the video
// mode's fade scale, sets the active screen's fade direction and starts it at full brightness
// (fading to the colour) or at the colour. With fewer than 10 steps the fade is stepped here, 20
// steps 60 ms apart on the game-loop thread, asking the main thread for a frame after each; with
// 10 or more the viewport steps it on its ticks.
#pragma once

#include "CMessage.h"

class CMessageScreenFade : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 73;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    static constexpr DWORD BODY_SIZE = 4;
    // A step count below this is stepped by the message itself.
    static constexpr BYTE STEPPED_HERE_BELOW = 10;
    static constexpr INT STEPS_HERE = 20;
    static constexpr DWORD STEP_MILLISECONDS = 60;

    CMessageScreenFade()
        : CMessage()
    {
    }
    CMessageScreenFade(BYTE bFade, BYTE nSteps, BYTE nSecond, BYTE nThird, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bFade(bFade)
        , m_nSteps(nSteps)
        , m_nSecond(nSecond)
        , m_nThird(nThird)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A fade byte other than 0 and 1, a short body or trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bFade = 0;
    BYTE m_nSteps = 0;
    BYTE m_nSecond = 0;
    BYTE m_nThird = 0;
};
