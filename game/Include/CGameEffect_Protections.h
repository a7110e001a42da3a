// The immunity, bounce, protection and restriction opcodes (CGameEffect_Protections.cpp): each
// adds an entry to one of the lists of the creature's live statistics (CDerivedStats), which
// every statistics pass empties, so an entry lasts exactly as long as its effect. The readers are
// the effect intake (CGameEffect::CheckImmunity), the projectile delivery, the target choice of
// scripted objects, the attack rolls and the moving of items into inventory slots.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 83: projectile type m_param2 to the projectile immunities.
class CGameEffectImmunityToProjectile : public CGameEffect {
public:
    CGameEffectImmunityToProjectile() = default;
    CGameEffectImmunityToProjectile(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 100: the creature-type specifier (m_param2 picks the byte, m_param1 its value) to
// the creature-type protections.
class CGameEffectProtectionFromCreature : public CGameEffect {
public:
    CGameEffectProtectionFromCreature() = default;
    CGameEffectProtectionFromCreature(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 101: every effect of id m_param2 rejected.
class CGameEffectImmunityToEffect : public CGameEffect {
public:
    CGameEffectImmunityToEffect() = default;
    CGameEffectImmunityToEffect(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 102: spell level m_param1 (0 to 9) flagged in the level immunities.
class CGameEffectImmunityToSpellLevel : public CGameEffect {
public:
    CGameEffectImmunityToSpellLevel() = default;
    CGameEffectImmunityToSpellLevel(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 120: the weapon description of m_param2 (0 to 11) to the weapon immunities.
class CGameEffectImmunityToWeapon : public CGameEffect {
public:
    CGameEffectImmunityToWeapon() = default;
    CGameEffectImmunityToWeapon(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 169: the portrait icon m_param2 (effects 142 of that icon) rejected.
class CGameEffectOp169 : public CGameEffect {
public:
    CGameEffectOp169() = default;
    CGameEffectOp169(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 178: the specifier with the to-hit bonus m_param3.
class CGameEffectOp178 : public CGameEffect {
public:
    CGameEffectOp178() = default;
    CGameEffectOp178(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 179: the specifier with the damage bonus m_param3.
class CGameEffectOp179 : public CGameEffect {
public:
    CGameEffectOp179() = default;
    CGameEffectOp179(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 180: item m_resource refused with text m_param1 (first list for m_param2 0).
class CGameEffectOp180 : public CGameEffect {
public:
    CGameEffectOp180() = default;
    CGameEffectOp180(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 181: item type m_param2 refused with text m_param1 (first list for m_param2 0).
class CGameEffectOp181 : public CGameEffect {
public:
    CGameEffectOp181() = default;
    CGameEffectOp181(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 182: item m_resource with the effect of the EFF resource m_resource2.
class CGameEffectOp182 : public CGameEffect {
public:
    CGameEffectOp182() = default;
    CGameEffectOp182(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 183: item type m_param2, value m_param1, with the effect of the EFF m_resource.
class CGameEffectOp183 : public CGameEffect {
public:
    CGameEffectOp183() = default;
    CGameEffectOp183(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 197: projectile type m_param2 turned back.
class CGameEffectOp197 : public CGameEffect {
public:
    CGameEffectOp197() = default;
    CGameEffectOp197(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 198: every effect of id m_param2 turned back; icon 67.
class CGameEffectOp198 : public CGameEffect {
public:
    CGameEffectOp198() = default;
    CGameEffectOp198(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 202: school m_param2 turned back; icon 67.
class CGameEffectOp202 : public CGameEffect {
public:
    CGameEffectOp202() = default;
    CGameEffectOp202(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 203: secondary type m_param2 turned back; icon 67.
class CGameEffectOp203 : public CGameEffect {
public:
    CGameEffectOp203() = default;
    CGameEffectOp203(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 204: school m_param2 absorbed.
class CGameEffectOp204 : public CGameEffect {
public:
    CGameEffectOp204() = default;
    CGameEffectOp204(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 205: secondary type m_param2 absorbed.
class CGameEffectOp205 : public CGameEffect {
public:
    CGameEffectOp205() = default;
    CGameEffectOp205(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 206: spell m_resource absorbed, with text m_param1 (0: none).
class CGameEffectOp206 : public CGameEffect {
public:
    CGameEffectOp206() = default;
    CGameEffectOp206(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 207: spell m_resource turned back.
class CGameEffectOp207 : public CGameEffect {
public:
    CGameEffectOp207() = default;
    CGameEffectOp207(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 219: the specifier with the protection bonus 2.
class CGameEffectOp219 : public CGameEffect {
public:
    CGameEffectOp219() = default;
    CGameEffectOp219(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 223: school m_param2 absorbed while the count m_param1 lasts (each absorbed effect
// takes its spell level off it); icon 73. Ends once the count is used up.
class CGameEffectOp223 : public CGameEffect {
public:
    CGameEffectOp223() = default;
    CGameEffectOp223(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 226: secondary type m_param2 absorbed as 223 counts; icon 73.
class CGameEffectOp226 : public CGameEffect {
public:
    CGameEffectOp226() = default;
    CGameEffectOp226(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 227: school m_param2 turned back as 223 counts; icon 67.
class CGameEffectOp227 : public CGameEffect {
public:
    CGameEffectOp227() = default;
    CGameEffectOp227(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 228: secondary type m_param2 turned back as 223 counts; icon 67.
class CGameEffectOp228 : public CGameEffect {
public:
    CGameEffectOp228() = default;
    CGameEffectOp228(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 248: the effect of the EFF resource m_resource to the first resource-effect list.
class CGameEffectOp248 : public CGameEffect {
public:
    CGameEffectOp248() = default;
    CGameEffectOp248(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 249: the effect of the EFF resource m_resource to the second resource-effect list.
class CGameEffectOp249 : public CGameEffect {
public:
    CGameEffectOp249() = default;
    CGameEffectOp249(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 267: the display-string effects (139) of text m_param1 rejected.
class CGameEffectOp267 : public CGameEffect {
public:
    CGameEffectOp267() = default;
    CGameEffectOp267(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
