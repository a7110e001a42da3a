// CGameEffectHitPoints: effect 18, the maximum hit points. A permanent effect (timing 1) rewrites
// the maximum in the creature record (m_baseStats) once, asks for another statistics pass and
// ends; any other timing changes the live maximum (m_derivedStats) at every pass while it lasts.
//
// m_param2 is the mode: 0 adds the low word of m_param1 (signed) to the maximum and, once, to the
// current hit points; 1 and 4 set the maximum to the low byte of m_param1; 2 sets it to a
// percentage of the record's maximum and raises the current hit points by what the maximum gained
// since the last pass; 3 adds without healing; 5 sets the percentage without healing. The dice
// are added to m_param1 first, with the creature's luck as a bonus. A creature at 0 hit points or
// less, or in a death state, is left alone; a mode outside 0-5 ends the effect with one line in
// the error log. Every sum is held within the signed 16-bit range of the hit points.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access.
#pragma once

#include "CGameEffect.h"

class CGameEffectHitPoints : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 18;

    CGameEffectHitPoints() = default;
    // The class constructor: the dice of the record land in the dice fields.
    CGameEffectHitPoints(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Nothing: the effect acts only when it applies.
    void OnAddSpecific(CGameSprite* pSprite) override;
    BOOL UsesDice() override;
};
