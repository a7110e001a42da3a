// The item opcodes (CGameEffect_Items.cpp): remove curse (26), create, destroy and equip a weapon
// (111, 112, 113), create and destroy an item (122 and 255, 123), replace an item (143), identify
// (149), detect traps (150) and opcode 264.
#pragma once

#include "CGameEffect.h"

// Effect 26.
class CGameEffectRemoveCurse : public CGameEffect {
public:
    CGameEffectRemoveCurse() = default;
    // Constructors are not inherited without a using declaration, so each class repeats this one.
    // The argument list is the same throughout, which lets the factory build any of them from the
    // same values.
    CGameEffectRemoveCurse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 111.
class CGameEffectCreateWeapon : public CGameEffect {
public:
    CGameEffectCreateWeapon() = default;
    CGameEffectCreateWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature comes as a non-const pointer at every call and is not held in a field of this
    // class.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 112.
class CGameEffectDestroyWeapon : public CGameEffect {
public:
    CGameEffectDestroyWeapon() = default;
    CGameEffectDestroyWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 113.
class CGameEffectEquipWeapon : public CGameEffect {
public:
    CGameEffectEquipWeapon() = default;
    CGameEffectEquipWeapon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Creating, destroying and equipping a weapon are separate classes derived directly from
    // CGameEffect, so none of the three inherits a change made to another.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 122, 255.
class CGameEffectCreateItem : public CGameEffect {
public:
    CGameEffectCreateItem() = default;
    // One class serves two opcodes, 122 and 255, so the type does not say which of them an effect
    // was built for.
    CGameEffectCreateItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // The copy must keep the effect's id along with its type: a 255 that lost its id would still
    // be a CGameEffectCreateItem, with nothing in the type to set it apart from a 122.
    CGameEffect* Copy() override;
    // Any difference between 122 and 255 has to come from the effect's own state, since both run
    // this same override.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 123.
class CGameEffectDestroyItem : public CGameEffect {
public:
    CGameEffectDestroyItem() = default;
    CGameEffectDestroyItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Unlike creation, destruction has a single opcode here, 123.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 143.
class CGameEffectReplaceItem : public CGameEffect {
public:
    CGameEffectReplaceItem() = default;
    CGameEffectReplaceItem(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Replacement is an opcode of its own, 143, and does not inherit from the create or destroy
    // classes.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 149.
class CGameEffectIdentify : public CGameEffect {
public:
    CGameEffectIdentify() = default;
    CGameEffectIdentify(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 150.
class CGameEffectDetectTraps : public CGameEffect {
public:
    CGameEffectDetectTraps() = default;
    CGameEffectDetectTraps(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 264.
class CGameEffectOp264 : public CGameEffect {
public:
    CGameEffectOp264() = default;
    CGameEffectOp264(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Opcode 264 sits between 263, a live statistic, and 265, the global variable, which live in
    // two other headers.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
