// CMessageUpdateVisualEffect: removes one animation from a creature's attached visual effect on
// the other machines (message 'C', subtype 84, comm type 5); sent when an animation of the
// attached effect ends. The match kind says what the name is: 1 the animation's own VVC name, 2
// its BAM name; any other kind removes nothing.
// Body: the creature's reference (optional), the name's length, the match kind, then the name's
// characters (at most 8): 10 + N bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageUpdateVisualEffect : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 84;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;
    static constexpr DWORD BODY_FIXED_SIZE = 10;
    static constexpr BYTE MATCH_VVC = 1;
    static constexpr BYTE MATCH_BAM = 2;

    CMessageUpdateVisualEffect()
        : CMessage()
    {
    }
    CMessageUpdateVisualEffect(const CResRef& animation, BYTE nMatch, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_animation(animation)
        , m_nMatch(nMatch)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // A name of 9 or more characters, a short body or trailing bytes refuse the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target drops the animation (CGameSprite::RemoveAttachedVidCell).
    BOOL Run() override;

    CResRef m_animation;
    BYTE m_nMatch = 0;
};
