// Action 142: the creature opens a closed door or closes an open one (the door's id is the current
// action's first number), from within reach of the door's nearer use point.
//
// TEMPORARY (a later issue: creature action handlers II): a free function of the creature until
// the handlers make it CGameSprite::ToggleDoor.
#pragma once

#include "PlTypes.h"

class CGameSprite;

SHORT CGameSpriteToggleDoor(CGameSprite& sprite);
