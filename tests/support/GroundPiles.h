// GroundPiles: what the ground pile at a point of an area holds, read on the test's (game-loop)
// thread through the object table: the items in slot order as (resref, first usage count).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameArea;
class COmnGame;

namespace GroundPiles {

using Contents = std::vector<std::pair<std::string, WORD>>;

// Empty when the area has no pile at the point.
Contents At(COmnGame& game, CGameArea& area, const CPoint& pt);
// The number of items of that resref in the pile at the point.
size_t Count(COmnGame& game, CGameArea& area, const CPoint& pt, const std::string& sItem);

} // namespace GroundPiles
