// What the drawing of creatures and their markers reads of the application, the game object, the
// world screen and the creature's area. Bodies in game/creature/CGameSprite_Render.cpp.
//
// Threads: the game-loop thread (marker colours) and the main thread (drawing) both read these;
// each answer is one read of the state it names.
#pragma once

#include "PlTypes.h"

class CGameArea;
class CGameSprite;
class COmnGame;
class CVidMode;

namespace CreatureRenderServices {

// The application's game object (NULL without one).
COmnGame* Game();
// The application's frame counter (0 without an application).
DWORD FrameCount();
// The game's input mode word (the save-state block's; -1 without a game).
DWORD InputMode();
// TRUE on the OpenGL path.
BOOL Is3dAccelerated();
// The video mode's brightness byte (the correction that scales channels by (b + 8) / 8) of the
// current video mode; 0 without one.
BYTE BrightnessByte();
// The world screen's pause flag and its pause-display flag (set when a player paused).
BOOL IsPaused();
BOOL IsPauseDisplayed();
// The party-death sequence runs.
BOOL IsDeathSequence();
// The frame-rate governor has switched the blur's translucency off.
BOOL IsAutoBlurOff();
// Time stop: the caster's id (-1 none), the grey and sepia countdowns.
LONG TimeStopCaster();
LONG TimeStopGreyTicks();
LONG SepiaTicks();
// The creature is the time stop's caster or acts in stopped time (stat 197).
BOOL ActsInStoppedTime(CGameSprite* pSprite);
// No session is open, or this machine's player controls the creature.
BOOL IsControlledHere(CGameSprite* pSprite);
// In input mode 0x182 or 0x502: the creature stands within 16 x 12 pixels of the centre of its
// area's view.
BOOL IsCentred(CGameSprite* pSprite);
// The area's picked object and the picked object's target (-1 without an area).
LONG Picked(CGameArea* pArea);
LONG PickedTarget(CGameArea* pArea);
// The creature is its area's picked object or picked target.
BOOL IsPicked(CGameSprite* pSprite);
// A feedback level as the world reads it: 6 while the pause display is up, 1 while the party-death
// sequence runs or in the cut-scene input mode 0x3016E, else nLevel.
DWORD EffectiveFeedbackLevel(DWORD nLevel);

} // namespace CreatureRenderServices
