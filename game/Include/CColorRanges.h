// CColorRanges: the palette-range colours that effects give a creature during a statistics pass,
// kept in its derived statistics so that they can be painted again and sent to the other players.
//
// The list owns its entries (new CColorRange records, in the order the effects appended them);
// ClearAll and the destructor delete them. Set (and assignment) copies another list entry by
// entry. Marshal and Unmarshal turn the list into a packed buffer of 2-byte entries and back, for
// the colour message. Apply paints the creature's animation.
//
// Threads: the game loop. Apply changes the animation, so it runs where the creature is held
// exclusively (its deny: an effect pass or a message run), never while the main thread draws it.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameSprite;

class CColorRanges : public CPtrList {
public:
    CColorRanges();
    ~CColorRanges() override;
    CColorRanges(const CColorRanges&) = delete;
    CColorRanges& operator=(const CColorRanges& other) { return Set(other); }

    // Appends a new entry.
    void AddRange(BYTE nRange, BYTE nColor);
    // Deletes every entry and empties the list.
    void ClearAll();
    // Clears this list, then appends a copy of each entry of other, in order.
    CColorRanges& Set(const CColorRanges& other);

    // The colour of the first entry for the range; 0xFF when there is none.
    BYTE GetColor(BYTE nRange) const;

    // Allocates (new[]) and fills *ppData with the entries, packed, in list order, and returns its
    // byte count; an empty list gives 0 and leaves *ppData NULL. The caller deletes the buffer.
    LONG Marshal(BYTE** ppData) const;
    // Appends the entries of a buffer of nSize bytes (the list is not cleared first). A size that
    // is not a whole number of entries, or that holds more than 32,767 of them, appends nothing;
    // an entry whose range selector is above 63 is left out; each refusal writes one line to the
    // error log.
    void Unmarshal(const BYTE* pData, DWORD nSize);
    // Sets palette ranges 0 to 6 to the creature's base colours, then each entry's range to its
    // colour in list order (a later entry for the same range wins). Entries with a selector above
    // 63 are skipped; a creature without an animation is left alone.
    void Apply(CGameSprite* pSprite) const;
};
