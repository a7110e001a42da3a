// CMessageHalt: stops an object at once on the other machines (message 'C', subtype 60): a creature
// drops its path, search, queue and current action and stands ready; another scripted object drops
// its queue and current action. It never runs on the sending machine, whose senders halt the object
// themselves (HaltObject). Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

class CGameObject;

class CMessageHalt : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 60;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageHalt()
        : CMessage()
    {
    }
    CMessageHalt(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // What Run does to the object (held exclusively by the caller); the senders call it first.
    static void HaltObject(CGameObject* pObject);
};
