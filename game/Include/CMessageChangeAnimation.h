// CMessageChangeAnimation: the other machines rebuild a creature's animation object for a new
// animation id (message 'C', subtype 3; never runs on the sender, which made the change itself).
// Body: the target reference and the animation id (2): 10 bytes.
//
// Its run takes the worn items' looks off, takes the creature off the search map (unless it
// flies), replaces the animation, puts it back with the new size, puts the looks on again and
// settles the creature at its place.
#pragma once

#include "CMessage.h"

class CMessageChangeAnimation : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 3;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    // The received form (the dispatch fills it).
    CMessageChangeAnimation()
        : CMessage()
    {
    }
    CMessageChangeAnimation(WORD nAnimationId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nAnimationId(nAnimationId)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    WORD m_nAnimationId = 0;
};
