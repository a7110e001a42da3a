// CContingency: one stored contingency of a creature: up to three spells that the creature casts,
// without casting time, at an object when a condition comes true, with a copy of the effect that
// stored them.
//
// Made by the effects that store spells (opcodes 232 and 256) and kept in a CContingencyList of
// the creature's statistics, which owns it. Threads: the game-loop thread, as the creature.
#pragma once

#include "CAIObjectType.h"
#include "CAITrigger.h"
#include "CGameEffect.h"
#include "CResRef.h"
#include "PlTypes.h"

class CContingency {
public:
    // Flag bit 0: used up after it fires once.
    static constexpr DWORD FLAG_ONE_SHOT = 0x1;

    // An empty condition (trigger 0), no spells, an empty target, no flags, a default effect.
    CContingency();
    // A deep copy (the effect through CGameEffect::CopyFrom).
    CContingency(const CContingency& other);
    CContingency& operator=(const CContingency&) = delete;
    ~CContingency() = default;

    // The trigger that fires it; ids with bit 0x4000 are status conditions that the creature
    // evaluates itself.
    CAITrigger m_condition;
    // Cast in this order; the second and third only when not empty.
    CResRef m_spell1;
    CResRef m_spell2;
    CResRef m_spell3;
    // Whom the spells are cast at, resolved against the creature when it fires.
    CAIObjectType m_target;
    DWORD m_flags;
    // The effect that stored it (a plain copy; its source resource names the stored spells' origin).
    CGameEffect m_effect;
    // Copied with the record, read by nothing here.
    LONG m_nSpare1;
    LONG m_nSpare2;
    // The world-clock tick at which a persistent contingency last fired on a trigger; 0 when made.
    DWORD m_nLastCheck;
};
