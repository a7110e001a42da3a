// CMessageSetTrapHighlightTime: the ticks for which a trap's outline is drawn (message 'C',
// subtype 42, to every machine).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetTrapHighlightTime : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 42;

    CMessageSetTrapHighlightTime(WORD nTicks, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nTicks(nTicks)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Sets the highlight time of the door, container or region trigger it is aimed at with
    // s_bApplying raised, so that it is not announced again.
    void Run(CGameObject* pTarget) override;

    WORD m_nTicks;
    // Raised while a received highlight time is applied (game loop only).
    static BYTE s_bApplying;
};
