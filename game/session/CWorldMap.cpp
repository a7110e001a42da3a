// CWorldMap (see the header).
#include "CWorldMap.h"
