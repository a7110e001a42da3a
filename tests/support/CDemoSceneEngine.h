// CDemoSceneEngine: TEMPORARY stand-in starting engine of the test application, until the game's
// screens exist (replaced by issue 18). Run on the demo data set (tesseltestapp --scene, from
// scripts/demo), it draws a scene from the set's sprites every frame: a graded background, walking
// figures drawn plain, translucent with translucent shadows, mirrored and with a pulsing range
// palette, selection ellipses, a reticle, an outline, a light, falling particles (lines, dots and
// blobs), the visibility cells, and the game's pointer with a number following the mouse. The S key
// asks for a screenshot (written to ScrnShot at the next frame). The set's song plays behind the
// scene through the mixer, and a left click plays the chime at the pointer, panned by its distance
// from the listener at the window's centre.
#pragma once

#include <memory>
#include <vector>

#include "CEngine.h"
#include "CKeyInfo.h"
#include "CParticle.h"
#include "CSound.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"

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
    // What the last click's PlayAt answered (FALSE before any click).
    BOOL m_bLastChimePlayed;

    // Frames drawn so far.
    DWORD m_nFrames;

private:
    void DrawBackground();
    void DrawFigures();
    void DrawPrimitives();
    void DrawParticles();
    void SpawnParticle(INT nKind);
    void ReleaseImages();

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
};
