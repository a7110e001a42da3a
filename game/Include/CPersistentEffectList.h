// CPersistentEffectList: the periodic effect objects of a creature's derived statistics (poison,
// disease, regeneration, repeated effects, forced movement), rebuilt by the effects at every new
// evaluation of the creature's effects; and CPersistentEffectVisualList, the creature's own list of
// visual periodic objects (burning deaths, colour pulses), which lives as long as the creature.
//
// Both own their objects. Copying a statistics record copies its objects through Copy. Threads:
// the game-loop thread, as the creature.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameSprite;
class CPersistentEffect;

class CPersistentEffectList : public CPtrList {
public:
    CPersistentEffectList();
    ~CPersistentEffectList() override;
    CPersistentEffectList(const CPersistentEffectList&) = delete;
    // Copies of the other list's objects in their order, in place of this list's (the pass
    // counter stays).
    CPersistentEffectList& operator=(const CPersistentEffectList& other);

    // Deletes every object (the pass counter stays).
    void ClearAll();
    // Marks every object of the kind removed; the next walk drops it.
    void RemoveByType(SHORT nType);
    // One step of every object with nTicks: a removed object is dropped without a step; each
    // other object gets the pass counter in m_tick, its step, and is dropped when finished or
    // removed. The counter then counts the pass.
    void Process(CGameSprite* pSprite, LONG nTicks);

    // Passes made so far; stamped into each object before its step.
    LONG m_nPass;
};

class CPersistentEffectVisualList : public CPtrList {
public:
    CPersistentEffectVisualList();
    ~CPersistentEffectVisualList() override;
    CPersistentEffectVisualList(const CPersistentEffectVisualList&) = delete;
    CPersistentEffectVisualList& operator=(const CPersistentEffectVisualList&) = delete;

    void ClearAll();
    void RemoveByType(SHORT nType);
    // As the statistics list's walk, without the pass counter.
    void Process(CGameSprite* pSprite, LONG nTicks);
};
