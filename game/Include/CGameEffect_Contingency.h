// The stored spells (CGameEffect_Contingency.cpp): effect 232 stores up to three spells with a
// condition and a target choice in the contingencies of the creature's live statistics, effect
// 256 stores them without a condition in its sequencers, and effect 258 fires the sequencers that
// a given spell stored at an object. Since every statistics pass rebuilds the live statistics,
// 232 and 256 enter their record again at every pass while they last; the record goes with the
// effect. Evaluating the conditions and casting is the contingency list's work.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 232: a contingency (condition by m_param2, target by m_param1, spells m_resource,
// m_resource2, m_resource3; m_param3 not 0: used up when it fires, with portrait icon 75).
class CGameEffectContingency : public CGameEffect {
public:
    CGameEffectContingency() = default;
    CGameEffectContingency(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 256: a sequencer (three spells without a condition; portrait icon 92).
class CGameEffectOp256 : public CGameEffect {
public:
    CGameEffectOp256() = default;
    CGameEffectOp256(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 258: fires at the object m_sourceTarget every sequencer stored from the spell
// m_resource, then ends.
class CGameEffectOp258 : public CGameEffect {
public:
    CGameEffectOp258() = default;
    CGameEffectOp258(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
