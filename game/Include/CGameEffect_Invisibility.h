// The opcodes that hide a creature or make it hard to hit, and those that reveal it: 20
// invisibility (and improved invisibility), 47 and 116 the end of invisibility, 65 blur, 119
// mirror image and 159 the images it makes, 153 sanctuary. Opcode 136 (CGameEffectForceVisible.h)
// and 160 (CGameEffectRemoveSanctuary.h) have headers of their own. Built by the factory
// (CGameEffect::CreateEffect); they live in a creature's effect lists on the game-loop thread.
//
// Each protection has a look that every machine of a session draws (the blur, the invisibility
// shimmer, the number of images, the sanctuary overlay); the effects set it through
// CMessageSetPortraitState, never directly.
#pragma once

#include "CGameEffect.h"

// Effect 20: m_param2 0 invisible (state 0x10), 1 improved invisibility (0x400000, and a plain
// invisibility effect added with it).
class CGameEffectInvisible : public CGameEffect {
public:
    CGameEffectInvisible() = default;
    CGameEffectInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 47.
class CGameEffectVisible : public CGameEffect {
public:
    CGameEffectVisible() = default;
    CGameEffectVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 65.
class CGameEffectBlur : public CGameEffect {
public:
    CGameEffectBlur() = default;
    CGameEffectBlur(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 116.
class CGameEffectDispelInvisible : public CGameEffect {
public:
    CGameEffectDispelInvisible() = default;
    CGameEffectDispelInvisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 119.
class CGameEffectMirrorImage : public CGameEffect {
public:
    CGameEffectMirrorImage() = default;
    CGameEffectMirrorImage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 153.
class CGameEffectSanctuary : public CGameEffect {
public:
    CGameEffectSanctuary() = default;
    CGameEffectSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 159: the mirror images themselves; m_param1 is the number left.
class CGameEffectOp159 : public CGameEffect {
public:
    CGameEffectOp159() = default;
    CGameEffectOp159(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
