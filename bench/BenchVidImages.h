// What the entries of bench_VidImages share: the display (mode 0 of the video object on the memory
// surfaces, switched between depths), taken down by main after the run, and the SDL pixel format
// of each depth.
#pragma once

#include <SDL.h>

#include "BenchDisplay.h"

// The program's one display.
CBenchDisplay& VidImagesDisplay();

// The SDL format whose pixels are laid out as the engine's surfaces of that depth.
inline Uint32 VidImagesSdlFormat(int nBits)
{
    switch (nBits) {
    case 16:
        return SDL_PIXELFORMAT_RGB565;
    case 24:
        return SDL_PIXELFORMAT_BGR24; // bytes B, G, R
    default:
        return SDL_PIXELFORMAT_RGB888; // X8R8G8B8
    }
}
