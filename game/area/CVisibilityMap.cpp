// CVisibilityMap: an area's fog-of-war map.
#include "CVisibilityMap.h"

CVisibilityMap::CVisibilityMap() = default;

CVisibilityMap::~CVisibilityMap() = default;
