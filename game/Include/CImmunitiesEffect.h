// CImmunitiesEffect: the effects a creature is immune to (or turns back), each entry an effect
// object used as a pattern. Filled by effects; asked with OnList when an effect reaches the
// creature.
//
// The list owns its entries as an effect list does (CDerivedEffectList: deleted by ClearAll and
// the destructor, copied entry by entry by assignment).
#pragma once

#include "CDerivedEffectList.h"
#include "PlTypes.h"

class CGameEffect;

class CImmunitiesEffect : public CDerivedEffectList {
public:

    // TRUE when some entry, tested in this order, equals the effect (IsSameEffect); has the
    // match-opcode flag and the same opcode; has the match-second-parameter flag and the same opcode
    // and second parameter; has the match-resource flag and the same opcode and resource name
    // (8 bytes compared exactly); has the match-first-parameter flag and the same opcode and first
    // parameter.
    BOOL OnList(const CGameEffect& effect) const;
};
