// The stored spells (see CGameEffect_Contingency.h).
#include "CGameEffect_Contingency.h"

#include "CAITrigger.h"
#include "CContingency.h"
#include "CGameAIBase.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

constexpr SHORT CONTINGENCY_ICON_ONE_SHOT = 75;
constexpr SHORT CONTINGENCY_ICON_SEQUENCER = 92;
// The spell-entry value of a stored spell, and that of a creature of allegiance above 15.
constexpr LONG CONTINGENCY_SPELL_ENTRY = 32876;
constexpr LONG CONTINGENCY_SPELL_ENTRY_OTHERS = -1;
constexpr BYTE CONTINGENCY_EA_PARTY_LAST = 15;
constexpr DWORD CONTINGENCY_SOURCE_SPELL = 1;

COmnGame* ContingencyGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// A specifier naming one object function (0: the empty specifier).
CAIObjectType ObjectFunction(BYTE nFunction)
{
    CAIObjectType type;
    type.m_specialCase[0] = nFunction;
    return type;
}

// The condition of a contingency by m_param2; any other value gives the empty trigger.
CAITrigger Condition(LONG nCondition)
{
    struct SCondition {
        LONG nCondition;
        SHORT nTrigger;
        LONG nParameter;
        BYTE nFunction;
    };
    static const SCondition CONDITIONS[] = {
        { 0, 32, 0, 0 },
        { 1, 0x401C, 0, 12 },
        { 2, 0x402D, 50, 1 },
        { 3, 0x402D, 25, 1 },
        { 4, 0x402D, 10, 1 },
        { 5, 0x4037, 32, 1 },
        { 6, 0x4037, 0x4000, 1 },
        { 7, 2, 0, 0 },
        { 8, 0x40B3, 4, 0 },
        { 9, 0x40B3, 10, 0 },
        { 11, 204, 0, 0 },
    };
    for (const SCondition& c : CONDITIONS) {
        if (c.nCondition == nCondition) {
            return CAITrigger(c.nTrigger, ObjectFunction(c.nFunction), c.nParameter);
        }
    }
    return CAITrigger(0, 0);
}

// The target choice by m_param1: 0 the creature itself, 1 and 2 the object functions 15 and 12;
// anything else the empty specifier.
CAIObjectType Target(LONG nTarget)
{
    switch (nTarget) {
    case 0:
        return ObjectFunction(1);
    case 1:
        return ObjectFunction(15);
    case 2:
        return ObjectFunction(12);
    default:
        return CAIObjectType();
    }
}

// The record both storing opcodes build: the three spells, the one-shot flag by m_param3, and a
// copy of the storing effect.
CContingency* NewRecord(const CGameEffect& effect)
{
    auto* pRecord = new CContingency();
    pRecord->m_spell1 = effect.m_resource;
    pRecord->m_spell2 = effect.m_resource2;
    pRecord->m_spell3 = effect.m_resource3;
    if (effect.m_param3 != 0) {
        pRecord->m_flags |= CContingency::FLAG_ONE_SHOT;
    }
    pRecord->m_effect.CopyFrom(effect);
    pRecord->m_nLastCheck = 0;
    return pRecord;
}

// A spell-stored effect names its spell in the creature's spell entries.
void AddSpellEntry(const CGameEffect& effect, CGameSprite& sprite)
{
    if (effect.m_sourceType == CONTINGENCY_SOURCE_SPELL && !effect.m_sourceResource.IsEmpty()) {
        sprite.m_derivedStats.m_spellEntries.AddEntry(effect.m_sourceResource,
            sprite.m_typeAI.GetEA() > CONTINGENCY_EA_PARTY_LAST ? CONTINGENCY_SPELL_ENTRY_OTHERS
                                                                : CONTINGENCY_SPELL_ENTRY);
    }
}

// Column 0 of a row of "ContTarg" or "ContCond" (the low 16 bits of the parameter).
LONG TextOf(BOOL (CRuleTables::*pGet)(INT*, INT*, WORD) const, LONG nParameter)
{
    COmnGame* pGame = ContingencyGame();
    INT nFirst = 0;
    INT nSecond = 0;
    if (pGame != nullptr) {
        (pGame->GetRuleTables().*pGet)(&nFirst, &nSecond, static_cast<WORD>(nParameter & 0xFFFF));
    }
    return nFirst;
}

} // namespace

// ---- CGameEffectContingency (232) ----

CGameEffectContingency::CGameEffectContingency(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectContingency::Copy()
{
    return CopyAs<CGameEffectContingency>();
}

BOOL CGameEffectContingency::ApplyEffect(CGameSprite* pSprite)
{
    CContingency* pRecord = NewRecord(*this);
    pRecord->m_condition = Condition(m_param2);
    pRecord->m_target = Target(m_param1);
    if (m_param3 != 0) {
        AddPortraitIcon(*pSprite, CONTINGENCY_ICON_ONE_SHOT);
    }
    pRecord->m_nSpare1 = TextOf(&CRuleTables::GetContingencyTarget, m_param1);
    pRecord->m_nSpare2 = TextOf(&CRuleTables::GetContingencyCondition, m_param2);
    pSprite->m_derivedStats.m_contingencies.AddTail(pRecord);
    AddSpellEntry(*this, *pSprite);
    return TRUE;
}

// ---- CGameEffectOp256 (256) ----

CGameEffectOp256::CGameEffectOp256(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp256::Copy()
{
    return CopyAs<CGameEffectOp256>();
}

BOOL CGameEffectOp256::ApplyEffect(CGameSprite* pSprite)
{
    pSprite->m_derivedStats.m_sequencers.AddTail(NewRecord(*this));
    AddPortraitIcon(*pSprite, CONTINGENCY_ICON_SEQUENCER);
    AddSpellEntry(*this, *pSprite);
    return TRUE;
}

// ---- CGameEffectOp258 (258) ----

CGameEffectOp258::CGameEffectOp258(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp258::Copy()
{
    return CopyAs<CGameEffectOp258>();
}

// The sequencers of the previous statistics (the live ones are being rebuilt) fire at the object
// while it is held; an object out of reach only ends the effect.
BOOL CGameEffectOp258::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = ContingencyGame();
    const LONG nTargetId = m_sourceTarget;
    CGameObject* pObject = pGame != nullptr ? ShareObject(pGame, nTargetId) : nullptr;
    if (pObject != nullptr) {
        pSprite->m_tempStats.m_sequencers.FireAtObject(
            pSprite, m_resource, dynamic_cast<CGameAIBase*>(pObject));
        ReleaseObject(pGame, nTargetId);
    }
    m_done = TRUE;
    return TRUE;
}
