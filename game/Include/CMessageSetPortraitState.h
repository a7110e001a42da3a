// CMessageSetPortraitState: sets one overlay state of a creature (message 'C', subtype 67, runs
// here; sent on when this machine controls the creature): kind 0 the blur, 1 and 4 to 8 the spell
// overlays, 2 and 9 the invisibility shimmer, 3 the mirror images. Body: the target reference,
// the kind and the value (1 each): 10 bytes. A kind outside 0 to 9 from a peer is refused with
// one log line.
#pragma once

#include "CMessage.h"

class CMessageSetPortraitState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 67;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN_IF_CONTROLLER;
    // Kinds 0 to KIND_COUNT - 1 name a state.
    static constexpr BYTE KIND_COUNT = 10;

    // The received form (the dispatch fills it).
    CMessageSetPortraitState()
        : CMessage()
    {
    }
    CMessageSetPortraitState(LONG caller, LONG target, BYTE nKind, BYTE nValue)
        : CMessage(caller, target)
        , m_nKind(nKind)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // By kind: 0 the blur (a blurred creature's front point is worked out again); 1 and 4 to 8 a
    // spell overlay on or off (an overlay switched on starts again at sequence 0, frame 0; 4 to 6
    // stop the overlay sound first); 2 and 9 the invisibility shimmer with state bit 0x10 or
    // 0x400000 set or cleared to match; 3 the number of mirror images. Other kinds change nothing.
    BOOL Run() override;
    // The index of CGameSprite::m_overlays (in the order of CGameSprite::OVERLAY_RESREFS) that a
    // kind switches; -1 for the kinds that switch no overlay.
    static INT OverlayOfKind(BYTE nKind);

    BYTE m_nKind = 0;
    BYTE m_nValue = 0;
};
