// The creature of an object id, held by a share on the game loop's side of the object table.
#pragma once

#include "PlTypes.h"

class CGameObjectArray;
class CGameSprite;

// The creature with the id, held by a share (THREAD_ASYNCH, taken again while the object is
// SHARED or DENIED); NULL when it cannot be had (nothing to release) or is not a creature (its
// share given back at once). The caller releases the share of a creature it gets.
CGameSprite* ShareSprite(CGameObjectArray& objects, LONG id);
