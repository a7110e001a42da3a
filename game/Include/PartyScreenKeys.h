// PartyScreenKeys: what the journal, area-map and spell-book screens share in their keyboard
// handling: the table of keys they poll, the search of the game's key map for a pressed key and
// their answer to a key that no control took.
//
// Threads: the game-loop thread (input).
#pragma once

#include <functional>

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

// What a screen does for the keys it answers alike: the top popup's Done and Cancel, and the page
// turn (bUp for Page Up; none: the screen has no pages).
struct SScreenActions {
    std::function<void()> fnDone;
    std::function<void()> fnCancel;
    std::function<void(BOOL bUp)> fnTurnPage;
};

// A key that no control took: Tab forces the tooltip; Return and Escape act on the top popup
// (bPopup), Escape without one goes back to the world screen; Page Up and Page Down turn the
// page without a popup (a screen without pages looks them up in the key map); Print Screen asks the screen's video mode for a screenshot; without a
// popup the digits 1 to 6 select a party member and any other key goes to the key map.
void AnswerKey(CTavrelEngine& screen, BYTE nKey, BOOL bPopup, BOOL bCtrlDown, const SScreenActions& actions);

} // namespace PartyScreenKeys
