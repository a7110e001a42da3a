// PartyScreenKeys: what the journal and area-map screens share in their keyboard handling: the
// table of keys they poll and the search of the game's key map for a pressed key.
//
// Threads: the game-loop thread (input).
#pragma once

#include "CKeyInfo.h"
#include "PlTypes.h"

class CTavrelEngine;

namespace PartyScreenKeys {

// The number of keys without and with Page Up and Page Down.
constexpr SHORT NUM_KEYS = 91;
constexpr SHORT NUM_KEYS_WITH_PAGES = 93;

// Fills aKeys with the keys in polling order: Escape, the digits 1 to 9, Space, the letters, 0,
// Backspace, End, Home, the arrows, Print Screen, Insert, Delete, the numeric pad, F1 to F12,
// Num Lock, Enter, the punctuation keys, Tab, (Page Up, Page Down,) the input-method key. The
// keys that repeat take the system's delay (0), the others 255. Returns the number stored
// (nSize must hold them: NUM_KEYS, or NUM_KEYS_WITH_PAGES with bPageKeys).
SHORT Fill(CKeyInfo* aKeys, SHORT nSize, BOOL bPageKeys);

// The key map searched for nKey (entries 0 to 386, in order): the first entry with that key and
// a Ctrl flag equal to bCtrlDown decides. Entries 0 to 8 switch to the inventory, record, world,
// journal, area map, mage spells, priest spells, options and multiplayer screens (the last only
// while the side bar's multiplayer button, control 8 of panel 0, is active); entry 31 is the
// screen's rest button; another entry does nothing. Nothing without a game.
void SearchKeymap(CTavrelEngine& screen, BYTE nKey, BOOL bCtrlDown);

} // namespace PartyScreenKeys
