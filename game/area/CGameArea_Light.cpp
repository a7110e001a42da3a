// CGameArea: height and tint, day and night, ambient sounds, music and activation.
#include "CGameArea.h"
