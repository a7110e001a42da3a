// CMessageUpdateVisualEffect: an animation of a creature's attached visual effect has ended; the
// other machines remove it from their copy (message 'C', subtype 84): the animation's name and the
// match kind (1 its own VVC name, 2 its BAM name).
//
// TEMPORARY stand-in (the screen and visual-effect messages): it is handed to the message
// handler, whose communication type sends it to the other machines only; it is not marshalled
// yet and does not run.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageUpdateVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 84;

    CMessageUpdateVisualEffect(const CResRef& name, BYTE nMatchKind, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_name(name)
        , m_nMatchKind(nMatchKind)
    {
    }

    SHORT GetCommType() const override { return COMM_OTHERS; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CResRef m_name;
    BYTE m_nMatchKind;
};
