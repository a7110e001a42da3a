// The game-level opcodes: effects that reach beyond the creature into the game (variables, area
// notes, a revealed area, alignment detection, control by another player, cut-scenes and their
// like). Built by the factory (CGameEffect::CreateEffect); they run on the game-loop thread
// inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 115.
class CGameEffectDetectAlignment : public CGameEffect {
public:
    // Spelled out because the constructor declared below would otherwise suppress the implicit
    // default one. An effect made this way has taken nothing from an ITEM_EFFECT record, so it
    // starts with whatever state the base class gives it.
    CGameEffectDetectAlignment() = default;
    // The three LONG arguments look alike to the compiler: swapping sourceId and targetX builds
    // without an error. No creature is passed here; it first arrives with ApplyEffect.
    CGameEffectDetectAlignment(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // Virtual because copying through a CGameEffect by value would slice off the derived type, and
    // with it the ApplyEffect that gives the opcode its behaviour.
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 117.
class CGameEffectShowArea : public CGameEffect {
public:
    CGameEffectShowArea() = default;
    CGameEffectShowArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The return type must stay BOOL: an override has to repeat the base's non-class return type
    // exactly, so turning it into bool in one class stops the build.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 187.
class CGameEffectSetLocalVariable : public CGameEffect {
public:
    CGameEffectSetLocalVariable() = default;
    CGameEffectSetLocalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // The class adds no field of its own, so the base state and the dynamic type are all that a
    // copy has to carry. A field added here would have to reach the copy as well.
    CGameEffect* Copy() override;
    // Opcodes 187 and 265 are sibling classes with the same interface, and neither derives from
    // the other, so a change to this override does not reach CGameEffectSetGlobalVariable.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 225.
class CGameEffectOp225 : public CGameEffect {
public:
    CGameEffectOp225() = default;
    CGameEffectOp225(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 253.
class CGameEffectAddAreaNote : public CGameEffect {
public:
    CGameEffectAddAreaNote() = default;
    CGameEffectAddAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Adding and removing a note are two opcodes with two classes, 253 and 254, not two modes of
    // one override.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 254.
class CGameEffectRemoveAreaNote : public CGameEffect {
public:
    CGameEffectRemoveAreaNote() = default;
    CGameEffectRemoveAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 265.
class CGameEffectSetGlobalVariable : public CGameEffect {
public:
    CGameEffectSetGlobalVariable() = default;
    CGameEffectSetGlobalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 274.
class CGameEffectOp274 : public CGameEffect {
public:
    CGameEffectOp274() = default;
    CGameEffectOp274(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Here the number in the class name is the opcode itself, 274, unlike the Stat classes of
    // CGameEffect_LiveStats.h.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 298.
class CGameEffectOp298 : public CGameEffect {
public:
    CGameEffectOp298() = default;
    CGameEffectOp298(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Opcode 298 belongs to this header although its neighbours 297 and 299 are live statistic
    // classes.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 309.
class CGameEffectOp309 : public CGameEffect {
public:
    CGameEffectOp309() = default;
    CGameEffectOp309(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Opcode 309 likewise falls between two live statistic opcodes, 308 and 310, so a range test
    // on ids cannot tell the two groups apart.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 316.
class CGameEffectOp316 : public CGameEffect {
public:
    CGameEffectOp316() = default;
    CGameEffectOp316(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
