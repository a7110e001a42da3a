// VidRefViewport (see the header): the viewport frame, one screen pixel at a time.
#include "VidRefViewport.h"

#include <algorithm>
#include <set>

namespace VidRef {

namespace {

    // Must match the tile size RenderTile draws, since TileSurface and the cell arithmetic both
    // assume it.
    const int EDGE = 64;
    const uint32_t IMAGE_TINT = 0x20000;
    const uint32_t IMAGE_DITHER = 0x8;
    const uint32_t NEAR_BLACK = 0x030103;

    // Reads the low byte first, so bytes 0x34, 0x12 give 0x1234. There is no bounds check: callers
    // must have made sure that all the bytes read lie in the array.
    uint32_t U16(const std::vector<uint8_t>& a, size_t n) { return uint32_t(a[n]) | (uint32_t(a[n + 1]) << 8); }
    uint32_t U32(const std::vector<uint8_t>& a, size_t n) { return U16(a, n) | (U16(a, n + 2) << 16); }

    // floor(v / 64) for any sign.
    int TileOf(int v) { return v >= 0 ? v / EDGE : -((-v + EDGE - 1) / EDGE); }

    // The overlay a cell's flags byte shows (0 none).
    int OverlayOf(uint8_t nFlags)
    {
        // Only bits 1 to 4 choose an overlay; bit 0 has its own meaning in DrawCell. When several
        // are set, as in 0x06, the default picks overlay 1.
        switch (nFlags & 0x1E) {
        case 0:
            return 0;
        case 0x02:
            return 1;
        case 0x04:
            return 2;
        case 0x08:
            return 3;
        case 0x10:
            return 4;
        default:
            return 1;
        }
    }

    // Negative and too large numbers give null, so callers can pass values such as -1 for no tile.
    // The pointer leads into the set and lasts only as long as the vector is not changed.
    const Tile* TileAt(const std::vector<Tile>* pSet, int n)
    {
        if (pSet == nullptr || n < 0 || size_t(n) >= pSet->size())
            return nullptr;
        return &(*pSet)[size_t(n)];
    }

    // The 64 x 64 surface a cell's base or overlay tile is drawn into: the tile's realized pixels
    // (stencil or plain dither under IMAGE_DITHER), then the fog.
    Image TileSurface(const Display& d, const Tile& tile, const Tile* pStencil, uint32_t dwImageFlags,
        uint32_t rgbTint, const FogReference* pFog, const uint8_t codes[4])
    {
        // The tile is drawn whole, so its width of 64 passes the width rule at every depth and the
        // dither pattern starts at the tile's own corner.
        Image surface(EDGE, EDGE, d.Bpp());
        ColorRecord colors;
        colors.rgbTint = rgbTint;
        RenderTile(surface, d, 0, 0, Rect { 0, 0, EDGE, EDGE }, tile, pStencil != nullptr ? TILE_STENCIL : TILE_PLAIN,
            pStencil, 0, dwImageFlags, colors);
        // With all four codes 0 there is no fog on this cell and the renderer is not called.
        if (pFog != nullptr && (codes[0] | codes[1] | codes[2] | codes[3]) != 0) {
            pFog->Render(surface.aBytes, EDGE, codes, d.Convert(d.ApplyBrightnessContrast(NEAR_BLACK)));
        }
        return surface;
    }

    // What one map cell shows, kept apart from the screen so that it is drawn once and read pixel
    // by pixel. An image has meaning only when its flag is set, and bBlack is set only when there
    // is neither overlay nor base.
    struct CellPicture {
        bool bBlack = false;
        bool bOverlay = false;
        Image overlay;
        bool bBase = false;
        bool bKeyed = false; // the base goes over the overlay with the colour key
        Image base;
    };

    // Chooses the tiles for cell (c, r) at the scene's time. The map must have at least one
    // overlay and the cell must lie inside it; RenderViewport checks both.
    CellPicture DrawCell(const ViewportScene& s, int c, int r)
    {
        CellPicture p;
        const WedMap& wed = *s.pWed;
        const WedOverlay& o0 = wed.aOverlays[0];
        const WedCell& cell = o0.aCells[size_t(r) * size_t(o0.nWidth) + size_t(c)];
        const Display& d = s.display;
        const int n = OverlayOf(cell.nFlags);
        const uint8_t noFog[4] = { 0, 0, 0, 0 };
        if (n != 0 && size_t(n) < wed.aOverlays.size() && !wed.aOverlays[size_t(n)].aCells.empty()
            && !wed.aOverlays[size_t(n)].aLookup.empty()) {
            const WedOverlay& on = wed.aOverlays[size_t(n)];
            // The overlay's first cell stands for the whole layer, so all cells showing this
            // overlay are at the same animation frame.
            const WedCell& first = on.aCells[0];
            // A count of 0 is treated as 1 so that the modulo has a divisor.
            const uint32_t nCount = first.nCount == 0 ? 1 : first.nCount;
            // The frame changes every second tick: start 4 and count 3 at time 10 give 4 + 5 % 3 =
            // 6. The entry is then checked against the lookup's length.
            const size_t nEntry = size_t(first.nStart) + (s.nTime / 2) % nCount;
            const std::vector<Tile>* pSet = s.bRain ? s.apRainLayers[n] : s.apLayers[n];
            const Tile* pTile = nEntry < on.aLookup.size() ? TileAt(pSet, on.aLookup[nEntry]) : nullptr;
            if (pTile != nullptr) {
                p.bOverlay = true;
                // Rain tiles are lit by the display's lighting colour, the others tinted.
                p.overlay = s.bRain ? TileSurface(d, *pTile, nullptr, 0x10000, 0xFFFFFF, nullptr, noFog)
                                    : TileSurface(d, *pTile, nullptr, IMAGE_TINT, s.rgbLighting, nullptr, noFog);
            }
        }
        // Bit 0 set means the cell has no base tile of its own.
        if ((cell.nFlags & 1) == 0 && !o0.aLookup.empty()) {
            int nTile = -1;
            // In this state the cell shows its secondary tile, which is a tile number and does not
            // go through the lookup. 0xFFFF marks that there is none, and the normal animation is
            // used instead.
            if ((cell.nState & 2) != 0 && cell.nSecondary != 0xFFFF) {
                nTile = int16_t(cell.nSecondary);
            } else {
                const uint32_t nSpeed = cell.nSpeed == 0 ? 1 : cell.nSpeed;
                const uint32_t nCount = cell.nCount == 0 ? 1 : cell.nCount;
                const size_t nEntry = size_t(cell.nStart) + (s.nTime / nSpeed) % nCount;
                nTile = nEntry < o0.aLookup.size() ? int(o0.aLookup[nEntry]) : -1;
            }
            const Tile* pTile = TileAt(s.apLayers[0], nTile);
            if (pTile != nullptr) {
                uint8_t codes[4] = { 0, 0, 0, 0 };
                if (!s.aVisibility.empty()) {
                    const int W = s.nVisWidth;
                    // One cell covers 2 x 2 visibility tiles, and t is the upper left of them. For
                    // c = 3, r = 1 and W = 10, t = 20 + 6 = 26. The codes run upper left, upper
                    // right, lower left, lower right.
                    const int t = r * 2 * W + c * 2;
                    codes[0] = FogTileCode(s.aVisibility, W, s.nVisHeight, t);
                    // In the last column t + 1 would wrap to the start of the next row. Neighbours
                    // outside the visibility map keep code 0, which means no fog.
                    if ((t + 1) % W != 0)
                        codes[1] = FogTileCode(s.aVisibility, W, s.nVisHeight, t + 1);
                    if (t + W < W * s.nVisHeight)
                        codes[2] = FogTileCode(s.aVisibility, W, s.nVisHeight, t + W);
                    if ((t + 1) % W != 0 && t + W < W * s.nVisHeight)
                        codes[3] = FogTileCode(s.aVisibility, W, s.nVisHeight, t + W + 1);
                }
                const bool bOver = n != 0;
                // Over an overlay the secondary tile serves as the stencil. If it is missing,
                // TileSurface falls back to a plain tile, and IMAGE_DITHER then makes every other
                // pixel the key, so the overlay shows through evenly.
                const Tile* pStencil = bOver ? TileAt(s.apLayers[0], int16_t(cell.nSecondary)) : nullptr;
                const uint32_t dwFlags = IMAGE_TINT | s.dwColourMode | (bOver ? IMAGE_DITHER : 0);
                p.bBase = true;
                p.bKeyed = bOver;
                p.base = TileSurface(d, *pTile, pStencil, dwFlags, s.rgbLighting, s.pFog, codes);
            }
        } else if ((cell.nFlags & 1) != 0 && n == 0) {
            p.bBlack = true;
        }
        return p;
    }

    // Whether (x, y) lies in one of the spans.
    bool InSpans(const std::vector<PolySpan>& spans, int x, int y)
    {
        // Both ends of a span are included. The whole list is searched, so the spans need no
        // particular order.
        for (const PolySpan& span : spans) {
            if (span.y == y && x >= span.left && x <= span.right)
                return true;
        }
        return false;
    }

    bool Intersects(const Rect& a, const Rect& b)
    {
        // The comparison is strict: rectangles that merely touch do not cross, and neither does
        // one without width or height.
        return std::max(a.left, b.left) < std::min(a.right, b.right)
            && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    }

} // namespace

// Fills wed from the bytes of a map file. wed is cleared first and may be partly filled when false
// is returned, so use it only after true; sError is written only on failure.
bool ReadWed(const std::vector<uint8_t>& a, WedMap& wed, std::string& sError)
{
    wed = WedMap();
    if (a.size() < 32 || std::string(a.begin(), a.begin() + 8) != "WED V1.3") {
        sError = "not a tile map";
        return false;
    }
    const uint32_t nOverlays = U32(a, 8);
    const uint32_t nOverlayTable = U32(a, 0x10);
    const uint32_t nSecondary = U32(a, 0x14);
    // Section starts, to end the lookups and tables that have no count.
    std::set<size_t> starts { a.size() };
    for (size_t n = 0x10; n <= 0x1C; n += 4)
        starts.insert(U32(a, n));
    // Checks the overlay table at 24 bytes per entry and the five offsets of the secondary header
    // before they are read. The 64-bit factor keeps a large overlay count from wrapping the
    // product.
    if (size_t(nOverlayTable) + 24ull * nOverlays > a.size() || size_t(nSecondary) + 20 > a.size()) {
        sError = "tables outside the file";
        return false;
    }
    for (size_t n = 0; n < 5; n++)
        starts.insert(U32(a, nSecondary + 4 * n));
    for (uint32_t n = 0; n < nOverlays; n++) {
        const size_t o = nOverlayTable + 24ull * n;
        starts.insert(U32(a, o + 16));
        starts.insert(U32(a, o + 20));
    }
    // Finds the nearest section start strictly after nFrom. The set contains a.size(), so there is
    // a result to dereference as long as nFrom lies inside the file; each caller tests that first.
    auto NextStart = [&](size_t nFrom) { return *starts.upper_bound(nFrom); };
    for (uint32_t n = 0; n < nOverlays; n++) {
        const size_t o = nOverlayTable + 24ull * n;
        WedOverlay overlay;
        overlay.nWidth = int(U16(a, o));
        overlay.nHeight = int(U16(a, o + 2));
        // The name takes up to 8 bytes and need not end in a zero.
        for (size_t k = 0; k < 8 && a[o + 4 + k] != 0; k++)
            overlay.sTileSet.push_back(char(a[o + 4 + k]));
        const size_t nMap = U32(a, o + 16);
        const size_t nLookup = U32(a, o + 20);
        const size_t nCells = size_t(overlay.nWidth) * size_t(overlay.nHeight);
        if (nMap + 10 * nCells > a.size()) {
            sError = "tile map outside the file";
            return false;
        }
        // Each cell record takes 10 bytes, stored row by row, which is the order DrawCell indexes.
        for (size_t k = 0; k < nCells; k++) {
            const size_t e = nMap + 10 * k;
            WedCell cell;
            cell.nStart = uint16_t(U16(a, e));
            cell.nCount = uint16_t(U16(a, e + 2));
            cell.nSecondary = uint16_t(U16(a, e + 4));
            cell.nFlags = a[e + 6];
            cell.nSpeed = a[e + 7];
            cell.nState = uint16_t(U16(a, e + 8));
            overlay.aCells.push_back(cell);
        }
        // A lookup offset of 0 or past the end leaves the lookup empty and is not an error;
        // DrawCell then skips that overlay or base.
        if (nLookup != 0 && nLookup < a.size()) {
            const size_t nEnd = std::min(NextStart(nLookup), a.size());
            // Entries are read up to the next section, and an odd byte left at the end is ignored.
            for (size_t e = nLookup; e + 2 <= nEnd; e += 2)
                overlay.aLookup.push_back(uint16_t(U16(a, e)));
        }
        wed.aOverlays.push_back(overlay);
    }
    const size_t nPolygons = U32(a, nSecondary + 4);
    const size_t nVertices = U32(a, nSecondary + 8);
    const size_t nGroups = U32(a, nSecondary + 12);
    const size_t nIndices = U32(a, nSecondary + 16);
    if (nPolygons != 0 && nPolygons < a.size()) {
        const size_t nEnd = std::min(NextStart(nPolygons), a.size());
        // Polygons are taken in whole 18-byte records until the next section starts, so the count
        // comes from the space they fill.
        for (size_t e = nPolygons; e + 18 <= nEnd; e += 18) {
            WedPolygon polygon;
            const size_t nFirst = U32(a, e);
            const size_t nCount = U16(a, e + 4);
            polygon.nFlags = a[e + 8];
            polygon.nLeft = int32_t(U16(a, e + 10));
            polygon.nRight = int32_t(U16(a, e + 12));
            polygon.nTop = int32_t(U16(a, e + 14));
            polygon.nBottom = int32_t(U16(a, e + 16));
            for (size_t v = 0; v < nCount; v++) {
                const size_t at = nVertices + 4 * (nFirst + v);
                // A polygon whose vertices run past the file keeps those read so far. HidingSpans
                // therefore checks the vertex count again before using them.
                if (at + 4 > a.size())
                    break;
                polygon.aVertices.push_back(Point { int32_t(U16(a, at)), int32_t(U16(a, at + 2)) });
            }
            wed.aPolygons.push_back(polygon);
        }
    }
    if (nGroups != 0 && nGroups < a.size()) {
        const size_t nEnd = std::min(NextStart(nGroups), a.size());
        // Each pair is the first position in the polygon lookup and the number of entries from
        // there.
        for (size_t e = nGroups; e + 4 <= nEnd; e += 4)
            wed.aWallGroups.emplace_back(uint16_t(U16(a, e)), uint16_t(U16(a, e + 2)));
    }
    if (nIndices != 0 && nIndices < a.size()) {
        const size_t nEnd = std::min(NextStart(nIndices), a.size());
        for (size_t e = nIndices; e + 2 <= nEnd; e += 2)
            wed.aPolygonLookup.push_back(uint16_t(U16(a, e)));
    }
    if (wed.aOverlays.empty()) {
        sError = "no overlay";
        return false;
    }
    return true;
}

// Packs the four corners around visibility tile t into one byte: bit k when corner k's top bit is
// clear, and bit 4 + k when its lower 15 bits are all zero. Four words of 0x8000 give 0xF0, four
// of 0 give 0xFF, and four of 0x8001 give 0.
uint8_t FogTileCode(const std::vector<uint16_t>& aWords, int nWidth, int nHeight, int t)
{
    const bool bLastRow = t / nWidth == nHeight - 1;
    const bool bLastColumn = t % nWidth == nWidth - 1;
    // The order is the tile itself, below, below right, right. At the map's last row or column a
    // missing neighbour is replaced by t, which keeps the index inside the words.
    const int corners[4] = {
        t,
        bLastRow ? t : t + nWidth,
        bLastRow || bLastColumn ? t : t + nWidth + 1,
        bLastColumn ? t : t + 1,
    };
    uint8_t code = 0;
    for (int k = 0; k < 4; k++) {
        const uint16_t w = aWords[size_t(corners[k])];
        if ((w & 0x7FFF) == 0)
            code = uint8_t(code | (0x10 << k));
        if ((w & 0x8000) == 0)
            code = uint8_t(code | (1 << k));
    }
    return code;
}

Point AreaToScreen(const ViewportScene& scene, Point p)
{
    // The inverse of the ax and ay computation in RenderViewport; the two must change together.
    // With the view at (100, 50) and the viewport at (20, 10), area point (130, 60) is drawn at
    // (50, 20).
    return Point { p.x - scene.ptView.x + scene.rViewPort.left, p.y - scene.ptView.y + scene.rViewPort.top };
}

namespace {

    // The spans of every wall polygon that hides the sprite, each polygon once: the polygons of the
    // wall groups under the sprite's area rectangle that are not left out, cross the rectangle and,
    // for a wall with a base line, have the sprite's feet behind that line. Which polygons hide a
    // sprite does not depend on the pixel, so the sprite pass finds them once per sprite.
    std::vector<std::vector<PolySpan>> HidingSpans(
        const WedMap& wed, int nAreaWidth, int nAreaHeight, const ViewportSprite& sprite)
    {
        std::vector<std::vector<PolySpan>> aHiding;
        const Rect& rArea = sprite.rArea;
        // Wall groups cover 640 x 480 area pixels each, and a part block at the edge counts as a
        // full one: a width of 1000 gives 2 columns.
        const int nColumns = (nAreaWidth + 639) / 640;
        const int nRows = (nAreaHeight + 479) / 480;
        // Clamps to the grid, so a sprite reaching outside the area is checked against the nearest
        // groups. With no groups at all it gives 0, and the size test on g then skips the block.
        auto Limit = [](int v, int nMax) { return std::max(0, std::min(v, nMax - 1)); };
        // A large polygon can be listed in several groups; its index is remembered so that its
        // spans are built once.
        std::set<uint16_t> filled;
        for (int row = Limit(rArea.top / 480, nRows); row <= Limit(rArea.bottom / 480, nRows); row++) {
            for (int col = Limit(rArea.left / 640, nColumns); col <= Limit(rArea.right / 640, nColumns); col++) {
                const size_t g = size_t(row) * size_t(nColumns) + size_t(col);
                if (g >= wed.aWallGroups.size())
                    continue;
                for (uint32_t k = 0; k < wed.aWallGroups[g].second; k++) {
                    const size_t at = size_t(wed.aWallGroups[g].first) + k;
                    if (at >= wed.aPolygonLookup.size() || wed.aPolygonLookup[at] >= wed.aPolygons.size())
                        continue;
                    const uint16_t nIndex = wed.aPolygonLookup[at];
                    const WedPolygon& polygon = wed.aPolygons[nIndex];
                    // Bit 1 leaves the polygon out of hiding altogether.
                    if ((polygon.nFlags & 2) != 0 || filled.count(nIndex) != 0)
                        continue;
                    if (!Intersects(Rect { polygon.nLeft, polygon.nTop, polygon.nRight, polygon.nBottom }, rArea))
                        continue;
                    if ((polygon.nFlags & 1) != 0) {
                        // With sprite flag 0x400, walls that have a base line do not hide the
                        // sprite; polygons without one still can.
                        if ((sprite.dwFlags & 0x400) != 0 || polygon.aVertices.size() < 2)
                            continue;
                        Point v1 = polygon.aVertices[0];
                        Point v2 = polygon.aVertices[1];
                        // The line must run from left to right, because the sign of the product
                        // below depends on its direction.
                        if (v2.x < v1.x)
                            std::swap(v1, v2);
                        const int sx = sprite.ptPos.x;
                        const int sy = sprite.ptPos.y;
                        bool bHides;
                        // On a level line the feet must be strictly above it. The slanted case
                        // also accepts feet exactly on the line, and a vertical base line hides
                        // nothing.
                        if (v1.y == v2.y) {
                            bHides = sy < v1.y;
                        } else if (v1.x == v2.x) {
                            bHides = false;
                        } else {
                            // The cross product is at least 0 when the feet are on or above the
                            // line, y growing downward. For a line from (0, 100) to (100, 200),
                            // feet at (50, 120) give 5000 - 2000 = 3000 and are hidden, while (50,
                            // 180) gives -3000 and is not.
                            const int64_t dd
                                = int64_t(v2.y - v1.y) * (sx - v1.x) - int64_t(v2.x - v1.x) * (sy - v1.y);
                            bHides = dd >= 0;
                        }
                        if (!bHides)
                            continue;
                    }
                    // A copy, because the base line's two vertices may be taken off below while
                    // the map itself must stay unchanged.
                    std::vector<Point> outline = polygon.aVertices;
                    if ((polygon.nFlags & 4) != 0)
                        outline.erase(outline.begin(), outline.begin() + std::min<size_t>(2, outline.size()));
                    if (outline.size() < 3)
                        continue;
                    filled.insert(nIndex);
                    // Bit 3 chooses which of the two fill routines turns the outline into spans,
                    // and their edge pixels need not agree.
                    aHiding.push_back((polygon.nFlags & 8) != 0 ? FastFillSpans(outline) : ComplexFillSpans(outline));
                }
            }
        }
        return aHiding;
    }

    // Whether area point (x, y) of the sprite is hidden by one of its hiding polygons' spans: it
    // must lie in the sprite's area rectangle (moved down by the sprite's height) and in a span.
    bool HiddenBy(const std::vector<std::vector<PolySpan>>& aHiding, const ViewportSprite& sprite, int x, int y)
    {
        const Rect& rArea = sprite.rArea;
        // Right and bottom are exclusive here. Only this rectangle is moved down by the height;
        // the spans are searched with the point as given.
        if (y < rArea.top + sprite.nHeight || y >= rArea.bottom + sprite.nHeight || x < rArea.left || x >= rArea.right)
            return false;
        for (const std::vector<PolySpan>& spans : aHiding) {
            if (InSpans(spans, x, y))
                return true;
        }
        return false;
    }

} // namespace

bool WallHides(const WedMap& wed, int nAreaWidth, int nAreaHeight, const ViewportSprite& sprite, int x, int y)
{
    // Builds the spans anew on every call, which suits single queries. RenderViewport builds them
    // once per sprite instead.
    return HiddenBy(HidingSpans(wed, nAreaWidth, nAreaHeight, sprite), sprite, x, y);
}

// Draws the map cells over the visible viewport first, then the sprites in list order, so later
// sprites cover earlier ones.
void RenderViewport(Image& screen, const ViewportScene& s)
{
    const Display& d = s.display;
    const uint32_t black = d.Convert(d.ApplyBrightnessContrast(NEAR_BLACK));
    const uint32_t key = d.Key();
    const Rect rDraw = Intersect(s.rViewPort, Rect { 0, 0, screen.nWidth, screen.nHeight });
    // Without a map, or with one that has no overlay, the tile counts are 0 and the whole viewport
    // becomes black.
    const WedOverlay* pBase = s.pWed != nullptr && !s.pWed->aOverlays.empty() ? &s.pWed->aOverlays[0] : nullptr;
    const int nTilesX = pBase != nullptr ? pBase->nWidth : 0;
    const int nTilesY = pBase != nullptr ? pBase->nHeight : 0;
    // Each cell's pictures, drawn when a pixel first needs them (row by row, cell by cell).
    std::vector<CellPicture> cells(size_t(nTilesX) * size_t(nTilesY));
    std::vector<bool> drawn(cells.size(), false);
    for (int sy = rDraw.top; sy < rDraw.bottom; sy++) {
        for (int sx = rDraw.left; sx < rDraw.right; sx++) {
            const int ax = sx - s.rViewPort.left + s.ptView.x;
            const int ay = sy - s.rViewPort.top + s.ptView.y;
            // TileOf rounds down, so area x = -1 gives tile -1 and is black. Plain division would
            // give 0 and repeat the first column.
            const int c = TileOf(ax);
            const int r = TileOf(ay);
            if (c < 0 || r < 0 || c >= nTilesX || r >= nTilesY) {
                screen.Set(sx, sy, black);
                continue;
            }
            const size_t nCell = size_t(r) * size_t(nTilesX) + size_t(c);
            if (!drawn[nCell]) {
                cells[nCell] = DrawCell(s, c, r);
                drawn[nCell] = true;
            }
            const CellPicture& p = cells[nCell];
            const int tx = ax - c * EDGE;
            const int ty = ay - r * EDGE;
            if (p.bBlack) {
                screen.Set(sx, sy, black);
                continue;
            }
            // The overlay goes first and the base over it. Where a keyed base pixel is the key
            // colour, the overlay pixel just written stays visible.
            if (p.bOverlay)
                screen.Set(sx, sy, p.overlay.Get(tx, ty));
            if (p.bBase) {
                const uint32_t v = p.base.Get(tx, ty);
                if (!p.bKeyed || v != key)
                    screen.Set(sx, sy, v);
            }
        }
    }
    for (const ViewportSprite& sprite : s.aSprites) {
        // The FX surface starts as a copy of the screen; the sprite is written into it and every
        // pixel that is not the key and not hidden by a wall goes back.
        Image fx = screen;
        const Point pt = AreaToScreen(s, sprite.ptPos);
        FxRender(fx, pt.x, pt.y, sprite.cell, d, sprite.dwFlags, sprite.nTransVal);
        // The area size is taken from the base overlay in whole tiles. Without a map nothing hides
        // the sprite.
        const std::vector<std::vector<PolySpan>> aHiding = s.pWed != nullptr
            ? HidingSpans(*s.pWed, nTilesX * EDGE, nTilesY * EDGE, sprite)
            : std::vector<std::vector<PolySpan>>();
        const size_t nRowBytes = size_t(screen.nWidth) * size_t(screen.nBpp);
        for (int sy = rDraw.top; sy < rDraw.bottom; sy++) {
            // A row the sprite left as it was has nothing to go back.
            const size_t nRow = size_t(sy) * nRowBytes;
            // Compares whole rows of bytes, which relies on rows being packed without padding.
            // This only saves time, since the loop below skips unchanged pixels anyway.
            if (std::equal(fx.aBytes.begin() + nRow, fx.aBytes.begin() + nRow + nRowBytes, screen.aBytes.begin() + nRow))
                continue;
            for (int sx = rDraw.left; sx < rDraw.right; sx++) {
                const uint32_t v = fx.Get(sx, sy);
                if (v == screen.Get(sx, sy) || v == key)
                    continue;
                const int ax = sx - s.rViewPort.left + s.ptView.x;
                const int ay = sy - s.rViewPort.top + s.ptView.y;
                // The walls are tested last because searching the spans costs far more than the
                // two comparisons above.
                if (HiddenBy(aHiding, sprite, ax, ay))
                    continue;
                screen.Set(sx, sy, v);
            }
        }
    }
}

} // namespace VidRef
