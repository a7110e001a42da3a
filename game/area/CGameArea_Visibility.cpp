// CGameArea: timed visibility sources.
#include "CGameArea.h"
