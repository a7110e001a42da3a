// CMessageSetPortraitState: sets one look of a creature on every machine (message 'C', subtype
// 67): kind 0 blur, 1 to 8 the overlays, shimmer and mirror images, 9 the shimmer of another state.
//
// Its run changes the target creature (CMessageSetPortraitState_Run.cpp). TEMPORARY stand-in (a
// later issue: message families): it runs on the local queue only and is not marshalled.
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
    // By kind: 0 the blur; 1 and 4 to 8 a spell overlay on or off (an overlay switched on starts
    // again at sequence 0, frame 0; 4 to 6 stop the looping overlay sound); 2 and 9 the
    // invisibility shimmer with state bit 0x10 or 0x400000 set or cleared to match; 3 the number
    // of mirror images. Other kinds change nothing.
    void Run(CGameObject* pTarget) override;
    // The index of CGameSprite::m_overlays (in the order of CGameSprite::OVERLAY_RESREFS) that a
    // kind switches; -1 for the kinds that switch no overlay.
    static INT OverlayOfKind(BYTE nKind);

    BYTE m_nKind;
    BYTE m_nValue;
};
