// CGameEffectPolymorph: effect 135, a change of body into the creature of a creature file.
// Parameter 2 of 0 is a full change (the form's statistics too, no spells, no weapon buttons); any
// other value changes the looks only. An effect with no resource is the ending form: it removes the
// changes of its parameter 2 and ends. Every application while the effect lasts puts the form's
// colours (and, for a full change, statistics) into the live statistics again; the body is rebuilt
// only while something differs. When the effect goes, the next statistics pass gives the creature
// its own animation back.
//
// Threads: the game-loop thread, inside the creature's effect pass with the creature held under
// its deny, so the animation is never replaced while the main thread draws it.
#pragma once

#include "CGameEffect.h"

class CGameEffectPolymorph : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 135;
    // The equipment slot whose item the ending form destroys (the last miscellaneous slot).
    static constexpr SHORT SLOT_FORM_ITEM = 34;

    CGameEffectPolymorph() = default;
    CGameEffectPolymorph(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};
