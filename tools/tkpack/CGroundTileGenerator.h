// The ground of the demo area, drawn by code with integer arithmetic only (the same bytes
// everywhere): tile sets of 64 x 64 tiles, each with its own 256-colour palette whose entry 0 is
// pure green (transparent) and unused by the pixels.
//
// Kinds:
//   ground       GROUND_TILES tiles: GRASS_COUNT grass tiles (blades scattered by a seeded walk,
//                a hue of their own each), PAVING_COUNT paving tiles (slabs with mortar joints;
//                the first half the floor, the second half the darker wall stones with a lit
//                top edge), STONE_COUNT numbered stones (a grid of 16-pixel blocks with the
//                stone's number, 0 up, in large digits in the middle), then STENCIL_COUNT
//                stencil tiles for shore cells (index 0, which lets the overlay's dither through,
//                on the water's side: the bottom, top, right and left halves, then the
//                bottom-right, bottom-left, top-right and top-left quarters; 1 elsewhere), then
//                DOOR_COUNT tiles of a closed wooden door filling a doorway two tiles high (the
//                upper and the lower half: vertical planks, dark joints, an iron band across).
//   groundNight  the same tiles at night: every colour at 45 % with a blue cast.
//   water        WATER_FRAMES frames of water: blue with light ripples that move one step a
//                frame, so that the animation cycles.
// Every tile of a kind differs from every other one of it.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CGroundTileGenerator {
public:
    static constexpr DWORD GRASS_FIRST = 0;
    static constexpr DWORD GRASS_COUNT = 16;
    static constexpr DWORD PAVING_FIRST = 16;
    static constexpr DWORD PAVING_COUNT = 16;
    static constexpr DWORD WALL_FIRST = 24;
    static constexpr DWORD STONE_FIRST = 32;
    static constexpr DWORD STONE_COUNT = 64;
    static constexpr DWORD STENCIL_FIRST = 96;
    static constexpr DWORD STENCIL_COUNT = 8;
    static constexpr DWORD DOOR_FIRST = STENCIL_FIRST + STENCIL_COUNT;
    static constexpr DWORD DOOR_COUNT = 2;
    static constexpr DWORD GROUND_TILES = DOOR_FIRST + DOOR_COUNT;
    static constexpr DWORD WATER_FRAMES = 4;

    // The tiles of the kind back to back (1024-byte palette and 4096 indexes each), and their
    // number. FALSE with sError for an unknown kind.
    static BOOL Make(const std::string& sKind, std::vector<BYTE>& aOut, DWORD& nTiles, std::string& sError);
};
