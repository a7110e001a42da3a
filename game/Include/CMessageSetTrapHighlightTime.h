// CMessageSetTrapHighlightTime: the ticks for which the trap outline of a door, container or
// region trigger is drawn, for the other machines (message 'C', subtype 42; never runs on the
// sender). Body: the target reference and the ticks (2): 10 bytes.
//
// Its run raises the session layer's m_bRemoteTrapHighlight around the object's setter, so that a
// peer's value is stored without being announced back.
#pragma once

#include "CMessage.h"

class CMessageSetTrapHighlightTime : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 42;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    // The received form (the dispatch fills it).
    CMessageSetTrapHighlightTime()
        : CMessage()
    {
    }
    CMessageSetTrapHighlightTime(WORD nTicks, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nTicks(nTicks)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // TRUE while a peer's highlight time is being applied (the setters then send nothing). Game
    // loop only.
    static BOOL IsApplyingRemote();

    WORD m_nTicks = 0;
};
