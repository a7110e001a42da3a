// CMessageAttachVisualEffect: attaches an animation (a VVC, or a BAM) to a creature on the other
// machines (message 'C', subtype 83, comm type 3); sent by CGameSprite::AttachVisualEffect on the
// machine that controls the creature.
// Body: the creature's reference (optional) and the animation's name (BYTE length, at most 8
// characters): 9 + N bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageAttachVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 83;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;
    static constexpr DWORD BODY_FIXED_SIZE = 9;

    CMessageAttachVisualEffect()
        : CMessage()
    {
    }
    CMessageAttachVisualEffect(const CResRef& animation, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_animation(animation)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A name of 9 or more characters, a short body or trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target attaches the animation (CGameSprite::AttachVisualEffect).
    BOOL Run() override;

    CResRef m_animation;
};
