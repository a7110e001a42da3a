// CDemoSceneEngine: TEMPORARY stand-in starting engine of the test application, until the game's
// screens exist (replaced by issue 18). Run on the demo data set (tesseltestapp --scene, from
// scripts/demo), it draws a scene from the set's images every frame: a mosaic background; a row
// of tiles drawn plain, dithered, through a stencil and blended; bitmaps (an 8-bit one plain, a
// 24-bit one keyed and keyed with its translucent shadow); walking figures drawn plain,
// translucent with translucent shadows, mirrored and with a pulsing range palette, the first one
// behind a wall polygon that cuts it; selection ellipses, a reticle, an outline, a light, falling
// particles (lines, dots and blobs), the visibility cells; a panel of text in each of the six
// demo fonts in several colours (with a face name in the ini, "Font Name", the same text in that
// typeface); a text line standing in for an edit control, with the game's input-method window
// below it while the system's input method composes; and the game's pointer with a number
// following the mouse. The S key asks for a screenshot (written to ScrnShot at the next frame).
// The set's song plays behind the scene through the mixer, and a left click plays the chime at
// the pointer, panned by its distance from the listener at the window's centre.
//
// Once, at its third frame, and again at the first frame that shows the input-method window, the
// scene prints what it finds on the back surface right after drawing each part:
//   demo: probe NAME (X,Y) R G B           a pixel, its channels widened to 8 bits
//   demo: text FONT ink=N shades=K         the text line's pixels that differ from the panel, and
//                                          how many values they take
//   demo: ime window (L,T,R,B) ink=N       the input-method window and its white text pixels
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CEngine.h"
#include "CKeyInfo.h"
#include "CParticle.h"
#include "CSound.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "CVidPalette.h"
#include "CVidPoly.h"
#include "afx/CString.h"
#include "dx/DDraw.h"

class CResTile;

class CDemoSceneEngine : public CEngine {
public:
    CDemoSceneEngine();
    ~CDemoSceneEngine() override;

    // Sprites, palettes and the pointer are set up once the display exists.
    void EngineActivated() override;
    // The application shuts down: the images give their resources back while the resource
    // manager still exists.
    void EngineDestroyed() override;
    // One game tick: the walkers' frames and the particles move on.
    void TimerAsynchronousUpdate() override;
    // Draws the scene onto the back surface and presents it with the pointer.
    void TimerSynchronousUpdate() override;

    SHORT GetNumVirtualKeys() override;
    CKeyInfo* GetVirtualKeys() override;
    BYTE* GetVirtualKeysFlags() override;
    void OnKeyDown(SHORT nKeys) override;
    BOOL CheckMouseMove() override;
    BOOL CheckMouseLButton() override;
    // Plays the chime at the pointer.
    void OnLButtonDown(LONG x, LONG y) override;

    // The music-list set-up of the test application on a data set: reads the list file
    // szFolder/songs.txt (one playlist file name per line, its first word; "#" lines are
    // comments), points the mixer's music folder at szFolder and loads those playlists. The number
    // of songs loaded (0 when the list is missing or empty: no music).
    static INT LoadSongList(CSoundMixer& mixer, const char* szFolder);

    // The song the scene starts, the chime's resource and its range.
    static constexpr INT SONG = 0;
    static constexpr const char* CHIME = "DMCHIME";
    static constexpr INT CHIME_RANGE = 1000;

    // Left clicks made at the first tick after set-up (tesseltestapp --click), as if by the mouse.
    std::vector<POINT> m_aScriptedClicks;
    // UTF-8 text the system's input method composes at the first tick after set-up
    // (tesseltestapp --compose): a text-editing event on the event queue, as the system sends it.
    std::string m_sScriptedComposition;
    // What the last click's PlayAt answered (FALSE before any click).
    BOOL m_bLastChimePlayed;

    // Frames drawn so far.
    DWORD m_nFrames;

    // Where the parts are drawn (screen coordinates).
    static constexpr INT TILE_Y = 56;
    static constexpr INT TILE_X[4] = { 20, 92, 164, 236 }; // plain, dithered, stencilled, blended
    static constexpr INT BITMAP_Y = 56;
    static constexpr INT BITMAP8_X = 316;
    static constexpr INT BITMAP_KEYED_X = 348;
    static constexpr INT BITMAP_SHADOW_X = 400;
    static constexpr RECT TEXT_PANEL = { 16, 132, 470, 262 };
    static constexpr COLORREF TEXT_PANEL_COLOUR = RGB(32, 24, 16);
    static constexpr COLORREF WALL_COLOUR = RGB(96, 96, 128);
    static constexpr RECT EDIT_FIELD = { 40, 388, 320, 408 };
    static constexpr INT FONTS = 6;
    static const char* const FONT_NAMES[FONTS];
    static const COLORREF FONT_COLOURS[FONTS];

    // The text line's contents (what the input method handed over, as an edit control keeps it).
    CString m_sEditText;

private:
    void DrawBackground();
    void DrawTiles();
    void DrawBitmaps();
    void DrawWall();
    void DrawText();
    void DrawEditLine();
    void DrawFigures();
    void DrawPrimitives();
    void DrawParticles();
    void SpawnParticle(INT nKind);
    void ReleaseImages();
    // Probes of the back surface (only on frames that print them).
    BOOL Probing() const { return m_bProbeFrame; }
    void Probe(const char* szName, INT x, INT y);
    // Pixels of rBox that differ from rgbGround, and the number of values they take.
    void CountInk(const RECT& rBox, COLORREF rgbGround, INT& nInk, INT& nShades);
    void CountInkOf(const RECT& rBox, COLORREF rgbInk, INT& nInk);

    std::unique_ptr<CVidCell> m_pWalker;
    std::unique_ptr<CVidCell> m_pRangeWalker;
    std::unique_ptr<CVidCell> m_pPointer;
    std::unique_ptr<CVidBitmap> m_pGradients;
    std::unique_ptr<CVidPalette> m_pRangePalette;
    std::unique_ptr<CSound> m_pChime;
    std::vector<CParticle> m_aParticles;
    std::vector<INT> m_aParticleKinds;
    CKeyInfo m_aKeys[1];
    BYTE m_aKeyFlags[1];
    DWORD m_nTicks;
    BOOL m_bReady;
    std::unique_ptr<CVidMosaic> m_pBackground;
    std::unique_ptr<CResTile> m_apTiles[2];
    std::unique_ptr<CResTile> m_pStencil;
    LPDIRECTDRAWSURFACE m_pTileSurface;
    std::unique_ptr<CVidBitmap> m_pPicture8;
    std::unique_ptr<CVidBitmap> m_pPicture24;
    std::unique_ptr<CVidFont> m_apFonts[FONTS];
    CVIDPOLY_VERTEX m_aWallVertices[4];
    CVidPoly m_wall;
    BOOL m_bImeOpened;
    BOOL m_bProbeFrame;
    BOOL m_bImeShown;
};
