// The alignment opcodes: 56 reverses the ALIGN byte of the creature's object types (good and evil
// swap, the neutral middle stays, other values become 0), 57 sets it to the low byte of m_param2.
// Both last while the effect does (the pass puts the start type back first), or for good on the
// permanent path. Built by the factory; they live in a creature's effect lists on the game-loop
// thread.
#pragma once

#include "CGameEffect.h"

// Effect 56.
class CGameEffectAlignmentReversal : public CGameEffect {
public:
    CGameEffectAlignmentReversal() = default;
    CGameEffectAlignmentReversal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // The reverse of an ALIGN byte: 0x11-0x33, 0x12-0x32, 0x13-0x31, 0x21-0x23 swap, 0x22 stays,
    // every other value gives 0.
    static BYTE Reverse(BYTE nAlign);
};

// Effect 57.
class CGameEffectAlignmentChange : public CGameEffect {
public:
    CGameEffectAlignmentChange() = default;
    CGameEffectAlignmentChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
