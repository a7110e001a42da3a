// The system window behind a window handle, for the platform's own presenters (internal to
// the platform; SDL stays private to it).
#pragma once

#include "PlTypes.h"

struct SDL_Window;

// The system window of hWnd, or null when hWnd is no window. The pointer stays valid until the
// window is destroyed (on the main thread); callers use it on the main thread only.
SDL_Window* PlSdlWindowOf(HWND hWnd);
