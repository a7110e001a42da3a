// CMessageLaterFamily: the received form of a game message whose family does not travel yet.
//
// TEMPORARY (the periphery-II issue: the creature field and party messages): one class per subtype,
// which the factory builds for a received packet of a family whose bodies are not read yet. Its
// UnmarshalMessage drops the packet with one log line; the message class that the game's producers
// use on this machine (its local stand-in) keeps running here.
#pragma once

#include "CMessage.h"
#include "CMessageWire.h"

template <BYTE SUBTYPE>
class CMessageLaterFamily : public CMessage {
public:
    CMessageLaterFamily()
        : CMessage(0, 0)
    {
    }

    // Never sent: the producers build the family's own classes.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    BOOL UnmarshalMessage(BYTE* /*pData*/, DWORD /*dwSize*/) override
    {
        CMessageWire::Drop("CMessageLaterFamily", "body not read yet");
        return FALSE;
    }
    BOOL Run() override { return FALSE; }
};
