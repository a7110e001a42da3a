// CGameArea: mouse input over the visible area and the group orders it gives.
#include "CGameArea.h"
