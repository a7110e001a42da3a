// The interface sounds: WAV resources with fixed names, which the controls and screens play
// through CTavrelEngine::PlayGUISound.
#pragma once

#include "CResRef.h"

// A button pressed with the left button (and again when the pointer re-enters a held button).
extern const CResRef g_resSoundButtonClick; // "GAM_09"
// A button pressed with the right button.
extern const CResRef g_resSoundButtonRightClick; // "GAM_10"
// A screen opens a pop-up panel / its main panels come back after one.
extern const CResRef g_resSoundPopupOpen; // "GAM_03"
extern const CResRef g_resSoundPopupClose; // "GAM_04"
// The mage spell screen's spell level changes.
extern const CResRef g_resSoundSpellLevel; // "GAM_05"
// The journal's page and the priest spell screen's level change.
extern const CResRef g_resSoundPageTurn; // "GAM_06"

// The inventory's item sounds: pairs of an "A" and a "B" name, one pair per entry; which item
// type takes which entry is the inventory screen's.
constexpr int NUM_ITEM_SOUNDS = 34;
extern const CResRef g_aresItemSoundsA[NUM_ITEM_SOUNDS];
extern const CResRef g_aresItemSoundsB[NUM_ITEM_SOUNDS];
