// CMessageUpdateGlobalCreatureList: puts a global creature on the game's familiars list (m_bAdd
// not 0) or takes it off (message 'C', subtype 80, to every player and here). Body: the target
// reference (the null reference when the target is gone), m_bAdd (1): 9 bytes. A received target
// that is not known here leaves the message with no target; it then changes nothing.
#pragma once

#include "CMessage.h"

class CMessageUpdateGlobalCreatureList : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 80;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;
    // The allegiance a creature takes on the familiars list, and off it.
    static constexpr BYTE EA_FAMILIAR = 3;
    static constexpr BYTE EA_NEUTRAL = 128;

    CMessageUpdateGlobalCreatureList()
        : CMessage()
    {
    }
    CMessageUpdateGlobalCreatureList(BYTE bAdd, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bAdd(bAdd)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature that is not global is left alone.
    BOOL Run() override;

    BYTE m_bAdd = 0;
};
