// CMessageAttachVisualEffect: the other machines attach an animation (a VVC, else a BAM) to a
// creature's attached visual effect (message 'C', subtype 83).
//
// TEMPORARY stand-in (the screen and visual-effect messages): it is handed to the message
// handler, whose communication type sends it to the other machines only; it is not marshalled
// yet and does not run.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageAttachVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 83;

    CMessageAttachVisualEffect(const CResRef& name, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_name(name)
    {
    }

    SHORT GetCommType() const override { return COMM_OTHERS_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CResRef m_name;
};
