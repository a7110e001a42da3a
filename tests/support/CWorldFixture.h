// CWorldFixture: the world screen's data set and the game, display and clock it runs on.
//
// On SessionFixture (the rule tables, the "#n" talk table, one area record with its maps, the
// application object with a stand-in world screen and the real game object) it writes:
//   - "Area A" (ZZAREAA): 2048 x 1536 pixels, 32 x 24 cells, cell n showing tile n of its own
//     tile set ZZAREAA, whose 768 tiles all differ (seeded palettes and pixels);
//   - DMSMALL: 12 x 10 cells over the tile set DMSMALL (8 ground tiles shared through the
//     lookup, a 3-frame animated cell, two stencil tiles), overlay 1 of the tile set DMSMWAT
//     (4 frames) shown under the pond cells: shore cells with their stencils, water cells with
//     bit 0 (no base tile), one cell with bit 0 and no overlay (black); three walls, the last
//     with a base line; MakeFogBand unexplores a band of rows of the loaded area (fog);
//   - DMSMSPR, a sprite of one 40 x 56 frame standing on its centre (SpriteBam), drawn over DMSMALL
//     through the viewport's FX steps by DrawSprite;
//   - FOGOWAR (FogReference::TestFrames), CURSORS, CURSARW, TOOLSCRL, the fonts of the interface
//     tests (and TOOLFONT, VARNEL, NORMAL as copies of the 13-pixel one), and a minimal GUIW:
//     every panel the world screen names, flat, with the message windows' text displays and
//     scroll bars.
// The area the game loads is the one named at construction (AREA_A or AREA_SMALL); the other's
// tile map and tiles are in the set too.
//
//     CWorldFixture fx(CWorldFixture::AREA_SMALL);
//     fx.Build();                         // data set, application, game object
//     fx.FixClock(100000);                // GetTickCount answers 100000 until ReleaseClock
//     fx.HookSleeps(TRUE);                // this thread's sleeps return at once and are recorded
//     fx.StartDisplay(EVidFormat::RGB565);// window and mode 0 (640 x 480 unless m_nResolution) in
//                                         // that format
//     fx.Game().InitGame();
//     fx.SelectWorldScreen();             // the hook where the world screen is made active
//
// The reference side: WedBytes and Tiles give the bytes and tiles that VidRefViewport reads.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlTypes.h"
#include "SessionFixture.h"
#include "TisBuilder.h"
#include "VidPixelFormat.h"
#include "BamBuilder.h"
#include "FogReference.h"
#include "VidRef.h"
#include "VidRefViewport.h"

class CGameArea;
class COmnara;
class COmnGame;
class CPoint;
class CVidCell;
class CGameTestTessel;
class CScreenWorld;
class CVidMode;

class CWorldFixture {
public:
    static constexpr const char* AREA_A = "ZZAREAA";
    static constexpr const char* AREA_SMALL = "DMSMALL";
    static constexpr const char* SMALL_WATER = "DMSMWAT";
    static constexpr const char* SMALL_SPRITE = "DMSMSPR";
    // DMSMALL's cells (column, row): the animated cell, a shore cell, a water cell, the black cell.
    static constexpr int SMALL_ANIMATED_X = 1, SMALL_ANIMATED_Y = 1;
    static constexpr int SMALL_SHORE_X = 3, SMALL_SHORE_Y = 4;
    static constexpr int SMALL_WATER_X = 4, SMALL_WATER_Y = 5;
    static constexpr int SMALL_BLACK_X = 10, SMALL_BLACK_Y = 8;
    // The unexplored band of DMSMALL: 32-pixel rows from this one to the end.
    static constexpr int SMALL_UNEXPLORED_ROW = 16;

    // The minimal world layout "GUIW": every panel the world screen names, flat, at its 640 x 480
    // place, with the message windows' text displays and scroll bars; with bSideBars also the
    // screen buttons 0 to 8 of panel 0 and the portraits 0 to 5 of panel 1, which a whole game's
    // start needs.
    static std::vector<BYTE> WorldLayout(BOOL bSideBars);

    explicit CWorldFixture(const std::string& sArea = AREA_A);
    ~CWorldFixture();
    CWorldFixture(const CWorldFixture&) = delete;
    CWorldFixture& operator=(const CWorldFixture&) = delete;

    SessionFixture& Session() { return m_session; }
    // Writes the data set and builds the application and game objects (SessionFixture::Build).
    COmnGame& Build();
    COmnGame& Game() { return m_session.Game(); }
    CGameTestTessel& App() { return m_session.App(); }

    // The tile map written for an area (AREA_A or AREA_SMALL), and the tiles of a tile set
    // (AREA_A, AREA_SMALL, SMALL_WATER) as written.
    const std::vector<BYTE>& WedBytes(const std::string& sArea) const { return m_weds.at(sArea); }
    const TisBuilder& TileSet(const std::string& sName) const { return m_tileSets.at(sName); }
    // The same tiles as the reference reads them.
    std::vector<VidRef::Tile> Tiles(const std::string& sName) const;

    // The screen width the game's options name ("Resolution", read when Build makes the
    // application object): 640 unless a test sets another before Build.
    int m_nResolution = 640;

    // The reference's scene of the area named at construction as the game has it now: the
    // fixture's tile map and tiles (overlay n's tile set as layer n), the area's visibility words,
    // the fog pieces of FOGOWAR, the display in the format; viewport and view as given. The scene
    // points into the fixture, which must outlive it. Lighting, time, colour mode and sprites are
    // the caller's to set.
    VidRef::ViewportScene ReferenceScene(CGameArea& area, EVidFormat eFormat, const VidRef::Rect& rViewPort,
        const VidRef::Point& ptView);

    // The sprite DMSMSPR as written, and its frame as the reference draws it (palette, tint).
    static BamBuilder SpriteBam();
    static VidRef::Cell SpriteReference(COLORREF rgbTint);
    // Draws a cell over the area's ground as an object of the area does: the FX surface prepared
    // from the back surface under the cell's frame, the frame rendered with its centre at the area
    // point pt, the walls in front of it stamped out, copied back with the colour key. FALSE when
    // a step fails.
    static BOOL DrawSprite(COmnara& view, CVidCell& cell, const CPoint& pt, DWORD dwFlags);
    // The reference's sprite of that drawing.
    static VidRef::ViewportSprite ReferenceSprite(const VidRef::Cell& cell, const CPoint& pt, DWORD dwFlags);

    // DMSMALL's fog band: the 32-pixel rows from SMALL_UNEXPLORED_ROW down lose their explored
    // bit in the area's visibility map (the seen bits stay).
    static void MakeFogBand(CGameArea& area, int nFirstRow = SMALL_UNEXPLORED_ROW);
    // The visibility map's tile words as the reference reads them (width and height out).
    static std::vector<uint16_t> VisibilityWords(CGameArea& area, int& nWidth, int& nHeight);

    // Opens the application's window and video mode 0 at the resolution in the format (sound
    // off, window not full screen). FALSE when the display cannot be started.
    BOOL StartDisplay(EVidFormat eFormat);
    void StopDisplay();
    CVidMode* Mode() const;
    // The back surface as a tight image (rows of width x bytes per pixel).
    VidRef::Image BackSurface() const;
    // Writes a seeded byte pattern over the whole back surface.
    void FillBackSurface(uint32_t nSeed);

    // The clock hooks: GetTickCount answers dwNow (the clock stands) until ReleaseClock; sleeps of
    // the calling thread return at once and are recorded (SessionFixture::Sleeps).
    void FixClock(DWORD dwNow);
    void ReleaseClock();
    void HookSleeps(BOOL bOn) { m_session.ServeFrames(bOn); }

    // Makes the session's world screen the active engine on the started display.
    virtual void SelectWorldScreen();

private:
    void WriteSet();

    SessionFixture m_session;
    std::string m_sArea;
    std::map<std::string, std::vector<BYTE>> m_weds;
    std::map<std::string, TisBuilder> m_tileSets;
    // The reference's copies, made on first use.
    std::map<std::string, VidRef::WedMap> m_wedMaps;
    std::map<std::string, std::vector<VidRef::Tile>> m_tiles;
    std::map<EVidFormat, std::unique_ptr<FogReference>> m_fogs;
    BOOL m_bDisplay = FALSE;
    BOOL m_bWindow = FALSE;
    BOOL m_bClockFixed = FALSE;
    BOOL m_bHooked = FALSE;
    EVidFormat m_eFormat = EVidFormat::RGB565;
};
