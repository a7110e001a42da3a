// Test hooks of the console's commands. Production code never sets them.
#pragma once

#include "PlTypes.h"

class CSound;

// Called by CLUAConsole::PlaySound with its sound right after PlayAt (x, y, z: the point it was
// played at), before the sound object goes; NULL (the default): nothing.
using PFN_LUACONSOLE_SOUND_PLAYED = void (*)(CSound& sound, INT x, INT y, INT z);
void LuaConsoleSetSoundHook(PFN_LUACONSOLE_SOUND_PLAYED pfnHook);
