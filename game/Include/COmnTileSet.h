// COmnTileSet: one tile layer of an area (the base map or one overlay of its WED): a tile
// resource per tile of its tile set, each optionally paired with the tile of the same index in
// a second tile set (night or rain variant), and the drawing of one tile onto the screen through
// a VRAM tile surface of the game's pool or the mode's scratch surface.
//
// Variant modes of a draw: 0 the tile tinted with rgbTint, 1 the tile lit with the mode's
// lighting colour, 2 the secondary tile tinted, 4 the secondary tile lit.
// Request masks: bit 0 the tile, bits 1 and 2 its secondary tile (one request each).
// Tile render flags: TILE_COLORKEY copies to the screen with the transparent colour as source
// key, TILE_DITHER draws with the tile image's dither flag; 0x80000 (grey) and 0x2000000 (warm)
// go on to the image.
//
// On the OpenGL display a pool slot n is texture n + 8 (SLOT_TEXTURE_BASE): a tile holding a slot is
// uploaded once and then drawn as a textured quad; a tile without one goes through texture 2, the
// 3D layer's 256 x 256 work texture, which gets its work image back afterwards. Tiles over an
// overlay are blended at level 128; lighting is applied over the viewport by the 3D layer, not
// to the tiles.
//
// Made, loaded, freed and deleted by the area viewport (COmnara). Threads: the thread that holds
// the owning area's lock; the resource thread only loads the requested tiles.
#pragma once

#include "CResRef.h"
#include "CVidTile.h"
#include "PlTypes.h"

class COmnVRamPool;
class CResVRamTile;
class CVidMode;

class COmnTileSet {
public:
    // Tile render flags.
    static constexpr DWORD TILE_COLORKEY = 0x1;
    static constexpr DWORD TILE_DITHER = 0x2;
    // Request mask bits.
    static constexpr BYTE REQUEST_TILE = 0x1;
    static constexpr BYTE REQUEST_SECONDARY = 0x2;
    static constexpr BYTE REQUEST_SECONDARY2 = 0x4;
    // Tiles released between two pauses of FreeTiles, and the pause.
    static constexpr INT FREE_PAUSE_TILES = 700;
    static constexpr DWORD FREE_PAUSE_MS = 60;
    // The fill of a tile square that cannot be shown.
    static constexpr COLORREF BLACK_TILE_COLOR = 0x030103;
    // OpenGL textures: the work texture that tiles without a slot go through, and the texture
    // of pool slot 0 (slot n uses SLOT_TEXTURE_BASE + n).
    static constexpr INT SCRATCH_TEXTURE = 2;
    static constexpr INT SLOT_TEXTURE_BASE = 8;
    // OpenGL blend level of a tile drawn over an overlay, and of every other tile.
    static constexpr BYTE OVERLAY_TILE_LEVEL = 128;
    static constexpr BYTE OPAQUE_TILE_LEVEL = 255;

    // An empty set with tint 0xFFFFFF; the viewport attaches the pool later through pVRamPool.
    explicit COmnTileSet(COmnVRamPool* pPool = nullptr);
    // Lets every tile go (as FreeTiles, without the pauses).
    virtual ~COmnTileSet();
    COmnTileSet(const COmnTileSet&) = delete;
    COmnTileSet& operator=(const COmnTileSet&) = delete;

    // Drops the tiles held, then makes one tile per tile of the tile set at locator (named name),
    // or, when locator2 is not 0, one per tile of the second tile set, each paired with its tile
    // of that set. A count below 1 leaves the set empty: FALSE.
    BOOL Load(DWORD locator, CResRef name, DWORD locator2, CResRef name2);
    // Frees each tile's slot, drops its data and deletes it, pausing 60 ms after every 700 tiles
    // so that other threads run while a large set goes.
    void FreeTiles();

    // One more VRAM use of the tile: a fresh slot (valid bit cleared) gives 1, a full pool 0, a
    // held slot its new count; -1 without pool or tile.
    INT AcquireVRam(INT nTile);
    // One use less: 0 once the slot is freed, else the remaining count; -1 without pool, tile or
    // slot.
    INT ReleaseVRam(INT nTile);
    BOOL GetTileKey(INT nTile, BYTE key[4]);
    BOOL SetTileKey(INT nTile, const BYTE key[4]);
    // Clears the valid bit of every tile (with a pool).
    void InvalidateVRam();
    // Requests the tile (mask bit 0) and its secondary (bit 1, again for bit 2) at the priority.
    BOOL Request(INT nTile, BYTE mask, INT nPriority);
    // Cancels one request of each named by the mask.
    BOOL CancelRequest(INT nTile, BYTE mask);

    // Draws tile nTile with its top-left corner at (x, y) into surface nSurface, clipped to
    // *pClip: through its VRAM slot (drawn there only when not valid, or when its fog key, stencil,
    // dither, palette effect or mode changed) or through the scratch surface. nStencilTile: -1 or a tile of
    // this set used as stencil.
    BOOL RenderTile(CVidMode* pVidMode, INT nSurface, INT nTile, INT nStencilTile, const RECT* pClip, INT x,
        INT y, const BYTE key[4], DWORD dwRenderFlags, DWORD dwColorKey, BYTE nMode);
    // The OpenGL form of RenderTile (RenderTile hands over to it on the OpenGL display): the tile
    // is uploaded into its slot's texture when the copy there is not valid, then drawn from it;
    // without a slot it is uploaded into texture 2 and drawn on every call, and texture 2 gets the
    // work image back (unless "Backwards Compatible 3d"). FALSE when the tile does not exist or
    // could not be uploaded.
    BOOL RenderTile3d(CVidMode* pVidMode, INT nTile, INT nStencilTile, const RECT* pClip, INT x, INT y,
        const BYTE key[4], DWORD dwRenderFlags, DWORD dwColorKey, BYTE nMode);
    // Loads tile nTile (modes 0 and 1) or its secondary (modes 2 and 4; another mode is an
    // assertion) into texture nTexture, with nStencilTile (-1: none) as stencil. Over an overlay
    // (TILE_DITHER) at level 128, translucent when there is no stencil; grey and warm pass on.
    // FALSE when a tile or its data is missing.
    virtual BOOL UploadTile3d(INT nTexture, INT nTile, INT nStencilTile, BYTE nMode, DWORD dwRenderFlags);
    // Draws texture nTexture as the 64 x 64 square at (x, y), translucent over an overlay
    // (TILE_DITHER), with the fog of key over it, when the square touches *pClip (edges
    // included); FALSE when it does not.
    virtual BOOL DrawTile3d(
        INT nTexture, const RECT* pClip, INT x, INT y, const BYTE key[4], DWORD dwRenderFlags);
    // Fills the 64 x 64 square at (x, y), clipped, with near-black after the mode's corrections.
    // FALSE for a missing surface or an empty clipped square. On the OpenGL display the fog of
    // war's unexplored quad is drawn over the square instead: TRUE.
    BOOL RenderBlackTile(CVidMode* pVidMode, INT nSurface, const RECT* pClip, INT x, INT y);
    // A tiled object switching its tiles moves the VRAM use (and the fog key) from nOld to nNew.
    void SwapTile(WORD nOld, WORD nNew);

    // Tile n, or null for an index out of range or a missing tile object.
    CResVRamTile* GetTile(INT nTile) const;

    COLORREF rgbTint; // tint of variant modes 0 and 2 (the viewport's global lighting)
    CVidTile cTile; // the image the tiles are drawn through
    COmnVRamPool* pVRamPool; // the game's pool (not owned)
    CResVRamTile** pTiles; // nTiles tiles (owned)
    INT nTiles;

protected:
    // The drawing of a copy besides its fog key (dither, palette effect, mode), and whether the
    // tile's copy was made with this key, stencil and drawing.
    static DWORD CopyForm(DWORD dwRenderFlags, BYTE nMode);
    static BOOL CopyMatches(const CResVRamTile* pTile, const BYTE key[4], INT nStencilTile, DWORD dwForm);
    // Drops and deletes every tile; with bPause, the pauses of FreeTiles.
    void Free(BOOL bPause);
    // Draws the tile (or its secondary, by nMode) at (0, 0) of pSurface, then its fog.
    BOOL RenderToSurface(CVidMode* pVidMode, LPDIRECTDRAWSURFACE pSurface, CResVRamTile* pTile,
        INT nStencilTile, const BYTE key[4], DWORD dwRenderFlags, BYTE nMode);
    // Copies the part of pSource's 64 x 64 square that lies in *pClip to (x, y) of surface
    // nSurface; with TILE_COLORKEY through the source key dwColorKey.
    BOOL BltTile(CVidMode* pVidMode, INT nSurface, LPDIRECTDRAWSURFACE pSource, const RECT* pClip, INT x,
        INT y, DWORD dwRenderFlags, DWORD dwColorKey);
};
