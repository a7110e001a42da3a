// CVisibilityMap: drawing the fog into a tile.
#include "CVisibilityMap.h"
