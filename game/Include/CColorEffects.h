// CColorEffects: the colour effects (steady and pulsing glows on palette ranges) that effects give
// a creature during a statistics pass, kept in its derived statistics so that they can be painted
// again and sent to the other players.
//
// The list owns its entries (new CColorEffect records, in the order the effects appended them);
// ClearAll and the destructor delete them. Set (and assignment) copies another list entry by
// entry. Marshal and Unmarshal turn the list into a packed buffer of 8-byte entries and back, for
// the colour message. Apply paints the creature's animation.
//
// Threads: as CColorRanges (Apply only where the creature is held exclusively).
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameSprite;

class CColorEffects : public CPtrList {
public:
    CColorEffects();
    ~CColorEffects() override;
    CColorEffects(const CColorEffects&) = delete;
    CColorEffects& operator=(const CColorEffects& other) { return Set(other); }

    // Appends a new entry.
    void AddEffect(BYTE nEffectType, BYTE nRange, COLORREF tint, BYTE nPeriodLength);
    // Deletes every entry and empties the list.
    void ClearAll();
    // Clears this list, then appends a copy of each entry of other, in order.
    CColorEffects& Set(const CColorEffects& other);

    // As CColorRanges::Marshal, with 8-byte entries.
    LONG Marshal(BYTE** ppData) const;
    // As CColorRanges::Unmarshal, with 8-byte entries.
    void Unmarshal(const BYTE* pData, DWORD nSize);
    // Clears every colour effect of the creature's animation, then sets each entry's effect in
    // list order. Entries with a selector above 63 are skipped; a creature without an animation
    // is left alone.
    void Apply(CGameSprite* pSprite) const;
};
