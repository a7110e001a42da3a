// The time-stop and tracking opcodes 231, 273, 304 and 307.
#include "CGameEffect_TimeStop.h"

// ---- CGameEffectOp231 (231) ----

CGameEffectOp231::CGameEffectOp231(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp231::Copy()
{
    return CopyAs<CGameEffectOp231>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp231::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp273 (273) ----

CGameEffectOp273::CGameEffectOp273(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp273::Copy()
{
    return CopyAs<CGameEffectOp273>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp273::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp304 (304) ----

CGameEffectOp304::CGameEffectOp304(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp304::Copy()
{
    return CopyAs<CGameEffectOp304>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp304::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

// ---- CGameEffectOp307 (307) ----

CGameEffectOp307::CGameEffectOp307(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp307::Copy()
{
    return CopyAs<CGameEffectOp307>();
}

// TEMPORARY (periphery II: time stop and the tracking effects): the opcode changes nothing yet; the effect stays
// until its timing or a removal ends it.
BOOL CGameEffectOp307::ApplyEffect(CGameSprite* /*pSprite*/)
{
    return TRUE;
}
