// CMessageAreaStateSync: tells the other machines that an area's battle music started (message
// 'C', subtype 97, to the other machines only); caller and target are the area's script object.
// Its run calls CGameArea::SetSong(3, 3, FALSE) of the target's area.
//
// TEMPORARY stand-in (a later issue: message families): it holds its arguments and does
// not run.
#pragma once

#include "CMessage.h"

class CMessageAreaStateSync : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 97;

    CMessageAreaStateSync(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    // TEMPORARY (the family's issue): comm type 5 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
