// ShowArea: makes a test's area the game's visible area by putting it into the last area slot
// (tests keep the area; the slot only points at it). ShowArea(game, nullptr) empties that slot
// again, leaving no visible area. Every test that shows an area empties the slot before the area
// goes.
#pragma once

#include "COmnGame.h"

inline void ShowArea(COmnGame& game, CGameArea* pArea)
{
    constexpr BYTE nSlot = COMNGAME_MAX_AREAS - 1;
    game.m_gameAreas[nSlot] = pArea;
    game.SetVisibleArea(nSlot);
}
