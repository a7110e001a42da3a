// VidRefViewport: the naive reference of one frame of an area viewport, composed one screen pixel
// at a time straight from the drawing rules, to compare the game's viewport frames with.
//
// For every screen pixel of the viewport rectangle: the screen point gives the area point (the
// view position at the viewport's top-left), the area point its 64 x 64 cell; a cell outside the
// map is near black. Inside the map the cell's entry of the base layer says what is drawn: the
// overlay it shows (frame (t / 2) of the overlay's cell (0, 0), tinted with the lighting, no fog),
// then the base tile over it (the state's secondary tile or frame (t / speed) of its animation,
// tinted with the lighting and the colour mode, dithered through its stencil or plainly when it
// covers an overlay, fogged by the quarter codes of the visibility words, keyed over the overlay),
// or near black for a cell without base tile and overlay. Sprites follow, each drawn over the
// ground except where a wall of the tile map that hides it covers the pixel (bounding boxes,
// wall-group cells, base lines and the fillers' spans as the wall clipping decides).
//
// It reads the tile map's bytes itself (ReadWed) and shares no code with the game; tile pixels,
// palettes, fog pieces and sprite writers come from the other VidRef parts and FogReference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FogReference.h"
#include "VidRef.h"

namespace VidRef {

// ---- the tile map, as read from its bytes -----------------------------------------------------

struct WedCell {
    uint16_t nStart = 0;
    uint16_t nCount = 0;
    uint16_t nSecondary = 0xFFFF;
    uint8_t nFlags = 0;
    uint8_t nSpeed = 0;
    uint16_t nState = 0;
};

struct WedOverlay {
    int nWidth = 0;
    int nHeight = 0;
    std::string sTileSet;
    std::vector<WedCell> aCells; // nWidth x nHeight, row by row
    std::vector<uint16_t> aLookup; // every lookup entry up to the next section or the end of the file
};

struct WedPolygon {
    std::vector<Point> aVertices;
    uint8_t nFlags = 0;
    int32_t nLeft = 0;
    int32_t nRight = 0;
    int32_t nTop = 0;
    int32_t nBottom = 0;
};

struct WedMap {
    std::vector<WedOverlay> aOverlays;
    std::vector<WedPolygon> aPolygons; // the polygon table (wall polygons first)
    std::vector<std::pair<uint16_t, uint16_t>> aWallGroups; // first lookup index, count
    std::vector<uint16_t> aPolygonLookup;
};

// Reads a tile map file ("WED ", "V1.3"). The lookups and the polygon table have no stored
// counts: each runs to the start of the section that follows it in the file (or the file's end).
// False for a file that is not one.
bool ReadWed(const std::vector<uint8_t>& aBytes, WedMap& wed, std::string& sError);

// ---- a frame ------------------------------------------------------------------------------------

// A sprite over the ground: the cell drawn with its centre at the area point ptPos (FX form,
// flags and transparency as given), clipped by the walls that hide a sprite standing at ptPos
// over the area rectangle rArea (moved down by nHeight for the fill), walls with a base line left
// out under flag 0x400.
struct ViewportSprite {
    Cell cell;
    Point ptPos;
    Rect rArea;
    int nHeight = 0;
    uint32_t dwFlags = 0;
    int nTransVal = 0;
};

struct ViewportScene {
    Display display;
    Rect rViewPort; // screen pixels, right and bottom outside
    Point ptView; // the area point at the viewport's top-left (the layout's view position)
    const WedMap* pWed = nullptr;
    // The tiles of layers 0 to 4 (overlay n's tile set); a null or short set draws nothing.
    const std::vector<Tile>* apLayers[5] = {};
    // The rain tiles of layers 1 to 4 (drawn in place of the overlay tiles when bRain).
    const std::vector<Tile>* apRainLayers[5] = {};
    bool bRain = false;
    uint32_t rgbLighting = 0xFFFFFF; // the global lighting: the tiles' tint
    uint32_t nTime = 0; // world time in ticks (0 while time stops)
    uint32_t dwColourMode = 0; // 0, 0x80000 (grey) or 0x2000000 (warm)
    // The visibility map's tile words (32 x 32 tiles, nVisWidth per row); empty: no fog.
    std::vector<uint16_t> aVisibility;
    int nVisWidth = 0;
    int nVisHeight = 0;
    const FogReference* pFog = nullptr;
    std::vector<ViewportSprite> aSprites;
};

// The quarter codes of 32 x 32 tile t of the visibility words (four corners: the tile, below,
// below right, right; bits 4 + k not seen, bits k not explored; the last row and column copy the
// tile's own state).
uint8_t FogTileCode(const std::vector<uint16_t>& aWords, int nWidth, int nHeight, int t);

// The screen point of an area point: p - view + viewport top-left.
Point AreaToScreen(const ViewportScene& scene, Point p);

// Draws the frame's viewport into the screen image (a tight image of the whole screen); pixels
// outside the viewport rectangle are left as they are.
void RenderViewport(Image& screen, const ViewportScene& scene);

// Whether the wall clipping hides pixel (x, y) (area point) of a sprite (the rules of the
// clipping, for the self-test and the sprite pass).
bool WallHides(const WedMap& wed, int nAreaWidth, int nAreaHeight, const ViewportSprite& sprite, int x, int y);

} // namespace VidRef
