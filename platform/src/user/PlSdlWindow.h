// The system window behind a window handle, for the platform's own presenters (internal to
// the platform; SDL stays private to it).
#pragma once

#include "PlTypes.h"

struct SDL_Window;

// The system window of hWnd, or null when hWnd is no window. The pointer stays valid until the
// window is destroyed (on the main thread); callers use it on the main thread only.
SDL_Window* PlSdlWindowOf(HWND hWnd);

// Where a presenter put the picture it last showed in hWnd (it may scale and centre it): turns r
// from picture into window coordinates and answers TRUE, or answers FALSE with r unchanged when
// no picture has been shown there. The presenter registers its answer (any thread, once); until
// then PlPictureToWindow answers FALSE. Both are safe on any thread.
using PlPictureToWindowFn = BOOL (*)(HWND hWnd, RECT& r);
void PlSetPictureToWindow(PlPictureToWindowFn pfn);
BOOL PlPictureToWindow(HWND hWnd, RECT& r);
