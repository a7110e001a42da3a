// CGameArea: object queries (nearest objects, objects in range or in a shape).
#include "CGameArea.h"
