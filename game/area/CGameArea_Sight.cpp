// CGameArea: lines of sight, straight walks and the occupancy marks.
#include "CGameArea.h"
