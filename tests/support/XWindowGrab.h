// Reads the game window's picture back from the X server, for the tests that check what the
// player sees (they run under xvfb-run with SDL_VIDEODRIVER=x11 and skip elsewhere).
#pragma once

#include <vector>

#include "PlTypes.h"

// TRUE when SDL draws on an X display (SDL_VIDEODRIVER=x11).
BOOL OnX11();

// The game window's client area as the X server holds it, 0x00RRGGBB per pixel, row by row; empty
// when it cannot be read.
std::vector<DWORD> GrabWindow(int nWidth, int nHeight);
