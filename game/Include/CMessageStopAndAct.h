// CMessageStopAndAct: stops the target where it stands (its position) so that it can act
// (message 'C', subtype 29).
//
// TEMPORARY stand-in (the messages-and-network issue): it carries its values and is only recorded;
// the conversation code gives it its run on this machine.
#pragma once

#include "CMessage.h"

class CMessageStopAndAct : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 127;

    CMessageStopAndAct(LONG x, LONG y, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_x(x)
        , m_y(y)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    LONG m_x;
    LONG m_y;
};
