// The object type, script and movement opcodes 72, 82, 124, 186 and 222, and the heal estimate of
// a heal effect.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area (the jumps move it on its area's search map under that access).
#include "CGameEffect_ObjectType.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The byte of the object type that opcode 72's m_param2 names (0-6), else NULL.
BYTE* TypeByte(CAIObjectType& type, LONG nWhich)
{
    switch (nWhich) {
    case 0:
        return &type.m_ea;
    case 1:
        return &type.m_general;
    case 2:
        return &type.m_race;
    case 3:
        return &type.m_class;
    case 4:
        return &type.m_specific;
    case 5:
        return &type.m_gender;
    case 6:
        return &type.m_align;
    default:
        return nullptr;
    }
}

LONG HeldToLong(int64_t nValue)
{
    return static_cast<LONG>(std::clamp<int64_t>(
        nValue, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

} // namespace

// ---- CGameEffect::EstimateHeal ----

LONG CGameEffect::EstimateHeal(LONG nMaximum) const
{
    // Wide arithmetic: dice counts and amounts come from data. The amount is held within 32 bits
    // before the percentage, whose product then fits 64 bits.
    const int64_t nAmount = HeldToLong(static_cast<int64_t>(m_param1)
        + static_cast<int64_t>(m_diceCount) * (static_cast<int64_t>(m_diceSides) / 2 + 1));
    if (((static_cast<DWORD>(m_param2) >> 16) & 0xFFFF) == 1) {
        return 0;
    }
    switch (m_param2 & 0xFFFF) {
    case 0:
    case 1:
        return HeldToLong(nAmount);
    case 2:
        return HeldToLong(nAmount * nMaximum / 100);
    default:
        return 0;
    }
}

// ---- CGameEffectAIChange (72) ----

CGameEffectAIChange::CGameEffectAIChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAIChange::Copy()
{
    return CopyAs<CGameEffectAIChange>();
}

BOOL CGameEffectAIChange::ApplyEffect(CGameSprite* pSprite)
{
    CAIObjectType current(pSprite->GetAIType());
    CAIObjectType live(pSprite->GetLiveTypeAI());
    CAIObjectType start(pSprite->GetLiveTypeAI());
    const BYTE nValue = static_cast<BYTE>(m_param1 & 0xFF);
    if (BYTE* p = TypeByte(current, m_param2)) {
        *p = nValue;
        *TypeByte(live, m_param2) = nValue;
        if (m_timing == TIMING_PERMANENT) {
            *TypeByte(start, m_param2) = nValue;
            m_done = TRUE;
        }
    }
    pSprite->SetAllAITypes(current, FALSE, FALSE);
    pSprite->m_typeAIOriginal = live;
    pSprite->m_typeAIPersistent = start;
    return TRUE;
}

// ---- CGameEffectSetAIScript (82) ----

CGameEffectSetAIScript::CGameEffectSetAIScript(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSetAIScript::Copy()
{
    return CopyAs<CGameEffectSetAIScript>();
}

BOOL CGameEffectSetAIScript::ApplyEffect(CGameSprite* pSprite)
{
    if (!m_resource.IsEmpty()) {
        // SetScript owns the script from here, and deletes it when the level cannot keep one.
        pSprite->SetScript(static_cast<SHORT>(m_param2 & 0xFFFF), new CAIScript(m_resource));
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectTeleport (124) ----

CGameEffectTeleport::CGameEffectTeleport(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectTeleport::Copy()
{
    return CopyAs<CGameEffectTeleport>();
}

BOOL CGameEffectTeleport::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->JumpToPoint(m_targetX, m_targetY, TRUE, FALSE, FALSE);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectMoveToArea (186) ----

CGameEffectMoveToArea::CGameEffectMoveToArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMoveToArea::Copy()
{
    return CopyAs<CGameEffectMoveToArea>();
}

BOOL CGameEffectMoveToArea::ApplyEffect(CGameSprite* pSprite)
{
    // The move's facing is a byte: the low 16 bits of m_param2 reach it as their low byte.
    pSprite->JumpToArea(m_resource.GetResRefStr(), CPoint(m_sourceX, m_sourceY),
        static_cast<BYTE>(m_param2 & 0xFFFF), static_cast<SHORT>(m_param1 & 0xFFFF), FALSE);
    CGameArea* pArea = pSprite->GetArea();
    if (pArea != nullptr && pArea->m_resRef == m_resource) {
        m_done = TRUE;
    }
    return TRUE;
}

// ---- CGameEffectOp222 (222) ----

CGameEffectOp222::CGameEffectOp222(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp222::Copy()
{
    return CopyAs<CGameEffectOp222>();
}

LONG CGameEffectOp222::RandomCoordinate(LONG nCentre, LONG nRange, int nRandom)
{
    const int64_t nOffset = (static_cast<int64_t>(nRandom) * 2 * nRange) >> 15;
    return HeldToLong(static_cast<int64_t>(nCentre) + nOffset - nRange);
}

BOOL CGameEffectOp222::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1;
    CGameArea* pArea = pSprite->GetArea();
    for (INT nAttempt = 0; nAttempt < NUM_ATTEMPTS; ++nAttempt) {
        const LONG x = RandomCoordinate(m_targetX, m_param1, std::rand());
        const LONG y = RandomCoordinate(m_targetY, m_param1, std::rand());
        // A party member in no area has no way to walk anywhere: every attempt fails.
        if (bParty
            && (pArea == nullptr
                || !pArea->CheckWalkable(pSprite->m_pos, CPoint(x, y), pSprite->GetTerrainTable(),
                    pSprite->GetFootprintSize(), FALSE))) {
            continue;
        }
        pSprite->JumpToPoint(x, y, TRUE, FALSE, FALSE);
        break;
    }
    m_done = TRUE;
    return TRUE;
}
