// CMessageSetPortraitState: sets one look of a creature on every machine (message 'C', subtype
// 67): kind 0 blur, 1 to 8 the overlays, shimmer and mirror images, 9 the shimmer of another state.
//
// TEMPORARY stand-in (a later issue: message families; the creature-completion issue runs it): it
// is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetPortraitState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 67;

    CMessageSetPortraitState(LONG caller, LONG target, BYTE nKind, BYTE nValue)
        : CMessage(caller, target)
        , m_nKind(nKind)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_nKind;
    BYTE m_nValue;
};
