// CWorldMap: the world map of the running game ("WMAPV1.0"): maps, their areas and the links
// between areas, with routes, reveals and the expansion's additions.
#pragma once

#include "PlTypes.h"

class CWorldMap {
public:
    CWorldMap() = default;
};
