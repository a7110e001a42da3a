// What the short-lived animation objects of an area (bouncing pieces, moving animations, the 3D
// fireball) share: the time-stop hold, leaving the area and the object table, and the drawing of a
// creature-style animation at the object's position.
//
// Threads: HeldByTimeStop and RemoveAndDelete on the game-loop thread, from the object's own
// update or removal; DrawAnimation on the main thread under a THREAD_SYNCH share.
#pragma once

#include "PlTypes.h"

class CGameArea;
class CGameObject;
class CSpriteAnimation;
class CVidMode;

namespace AnimationObjectSupport {

// The search-map cost table of the animation objects: impassable (255) for terrain codes 0, 10
// and 13, 5 for all others.
extern const BYTE TERRAIN_TABLE[16];

// The C library's rand scaled to 0 .. n - 1, as (rand() x n) >> 15 (n may be large).
LONG Draw(LONGLONG n);

// TRUE while time is stopped and id is not the object exempt from the stop.
BOOL HeldByTimeStop(LONG id);

// The object leaves its area (the base removal), leaves the object table and is deleted. A
// refused deletion from the table is a broken invariant ("FALSE") and the object stays.
void RemoveAndDelete(CGameObject* pObject);

// The cost of the search-map cell under an area point by the table (255 outside the map or
// without an area).
BYTE CellCost(CGameArea* pArea, LONG x, LONG y, const BYTE* terrainTable);

// Draws the animation at the object's position and height as a creature's body is drawn: only
// when the fog tile under it is seen now and its bounds meet the visible part of the area.
void DrawAnimation(CGameObject& object, CSpriteAnimation& animation, CGameArea* pArea, CVidMode* pVidMode,
    INT nSurface, BOOL bDimmed, BOOL bDither);

} // namespace AnimationObjectSupport
