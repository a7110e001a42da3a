// CGamePartyLocation: where a party member stood when the party's places were stored (12 bytes,
// the same in memory, in the saved-game record and in the peer message).
//
// Layout (little-endian):
//   0  8  area name (eight zero bytes: no area)
//   8  2  x (SHORT)
//  10  2  y (SHORT)
//
// COmnGame::StorePartyLocations fills the game's two records of these, in portrait order, and
// RestorePartyToLocations sends the party back to them.
#pragma once

#include "PlTypes.h"

class CGamePartyLocation {
public:
    static constexpr DWORD RECORD_SIZE = 12;
    static_assert(8 + 2 + 2 == RECORD_SIZE, "the party location is 12 bytes");

    CGamePartyLocation();
    void Read(const BYTE* p);
    void Write(BYTE* p) const;

    BYTE m_area[8];
    SHORT m_x;
    SHORT m_y;
};
