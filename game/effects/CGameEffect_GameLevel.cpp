// The game-level opcodes 115, 117, 187, 225, 253, 254, 265, 274, 298, 309 and 316.
#include "CGameEffect_GameLevel.h"

// ---- CGameEffectDetectAlignment (115) ----

CGameEffectDetectAlignment::CGameEffectDetectAlignment(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDetectAlignment::Copy()
{
    return CopyAs<CGameEffectDetectAlignment>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectDetectAlignment::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectShowArea (117) ----

CGameEffectShowArea::CGameEffectShowArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectShowArea::Copy()
{
    return CopyAs<CGameEffectShowArea>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectShowArea::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSetLocalVariable (187) ----

CGameEffectSetLocalVariable::CGameEffectSetLocalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetLocalVariable::Copy()
{
    return CopyAs<CGameEffectSetLocalVariable>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetLocalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp225 (225) ----

CGameEffectOp225::CGameEffectOp225(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp225::Copy()
{
    return CopyAs<CGameEffectOp225>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp225::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectAddAreaNote (253) ----

CGameEffectAddAreaNote::CGameEffectAddAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAddAreaNote::Copy()
{
    return CopyAs<CGameEffectAddAreaNote>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectAddAreaNote::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectRemoveAreaNote (254) ----

CGameEffectRemoveAreaNote::CGameEffectRemoveAreaNote(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveAreaNote::Copy()
{
    return CopyAs<CGameEffectRemoveAreaNote>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectRemoveAreaNote::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectSetGlobalVariable (265) ----

CGameEffectSetGlobalVariable::CGameEffectSetGlobalVariable(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetGlobalVariable::Copy()
{
    return CopyAs<CGameEffectSetGlobalVariable>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectSetGlobalVariable::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp274 (274) ----

CGameEffectOp274::CGameEffectOp274(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp274::Copy()
{
    return CopyAs<CGameEffectOp274>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp274::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp298 (298) ----

CGameEffectOp298::CGameEffectOp298(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp298::Copy()
{
    return CopyAs<CGameEffectOp298>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp298::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp309 (309) ----

CGameEffectOp309::CGameEffectOp309(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp309::Copy()
{
    return CopyAs<CGameEffectOp309>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp309::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp316 (316) ----

CGameEffectOp316::CGameEffectOp316(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp316::Copy()
{
    return CopyAs<CGameEffectOp316>();
}

// TEMPORARY (periphery II: the game-level effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp316::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}
