// A video-memory cap for tests that draw but look at no optional VRAM tile. Without a cap a
// display mode fills video memory with optional 64 x 64 tiles, 4800 of them (75 MiB at 32 bits,
// made and cleared on every activation). Under this cap every surface still goes where the
// mode's rules put it and only the optional tiles stop early.
#pragma once

#include "CVidMode.h"
#include "CVidOmn.h"
#include "PlTypes.h"

// Optional tiles the cap leaves room for, and how many an activation must show for every other
// surface to have had its video memory (fewer would mean one went to system memory).
constexpr DWORD VIDEO_MEMORY_SPARE_TILES = 32;
constexpr INT VIDEO_MEMORY_SPARE_TILES_SEEN = 16;

// Video memory for everything a mode places in it at nBytes per pixel: two whole screens (the
// flip chain, or the windowed primary and the back surface), both pointer backgrounds, the FX
// surface, the two visibility cells, the required VRAM tiles and the spare ones.
inline DWORD DrawingVideoMemory(int nBytes)
{
    auto bytes = [nBytes](DWORD w, DWORD h) { return ((w * static_cast<DWORD>(nBytes) + 3u) & ~3u) * h; };
    const DWORD dwTile = bytes(CVIDOMN_VRAMTILE_WIDTH, CVIDOMN_VRAMTILE_HEIGHT);
    return 2 * bytes(CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT)
        + 2 * bytes(CVIDOMN_POINTER_WIDTH, CVIDOMN_POINTER_HEIGHT) + bytes(CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT)
        + 2 * bytes(CVIDOMN_VISIBILITY_SIZE, CVIDOMN_VISIBILITY_SIZE)
        + (CVidMode::NUM_VRAM_TILES + VIDEO_MEMORY_SPARE_TILES) * dwTile;
}
