// CGameArea: the area map in its timed mode.
#include "CGameArea.h"

#include "CGameSprite.h"

// The timed point pick of effect 239: the area-map screen opens on the creature's area for it.
void CGameArea::RequestRevealPick(CGameSprite* pCreature, LONG nDuration, BYTE nMode)
{
    OpenMapForTimedVisibility(pCreature, nDuration, nMode);
}
