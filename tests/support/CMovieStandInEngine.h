// CMovieStandInEngine: an engine of the test application that plays one movie through the movie
// player onto the 2D display, then selects the next engine. The game plays its movies through its
// own movie screen (CTavrelProjector); this engine serves the base library's movie-output tests and
// the test application, which have no game screens.
//
// The movie comes from memory: either bytes given to the engine, or a plain resource of type 2
// demanded through the resource manager (held while it plays). The engine installs the player's
// callbacks in their least form:
//   - allocate and free are malloc and free; read answers TRUE only when every byte arrived;
//   - the palette callback fills a table of 256 screen values: each 6-bit component shifted by
//     (highest set bit of the back surface's mask for it) - 5 and masked (16-bit entries on 16-bit
//     surfaces, 32-bit ones on 24- and 32-bit surfaces);
//   - show frame locks surface 0 of the active video mode, copies the frame's rectangle into it
//     at the rectangle's place within the frame (the screen position the player gives is the
//     frame's), clipped to the frame buffer and to the surface (8-bit frames through the table; true-colour
//     pixels unchanged on 16-bit surfaces, each 5-5-5 component x 8 on 24- and 32-bit ones),
//     unlocks and presents without the pointer (Flip(FALSE)). The first two frames clear the
//     surface first.
// It calls the player in its order: callbacks, screen (the back surface's size, true-colour movies
// allowed), the mixer's DirectSound object (or none), MVE_Reset with a 16-bit pixel format (the
// surface's masks on 16-bit surfaces, 5-5-5 masks on 24- and 32-bit ones, so that both kinds of
// movie play without knowing which one this is), MVE_PrepMovie centred on track 0; then one
// MVE_StepMovie per synchronous update. Escape or a left click ends the movie. A movie that
// cannot be had, or any non-zero step, ends it too; the next asynchronous update selects the next
// engine.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "CEngine.h"
#include "CKeyInfo.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "dx/DDraw.h"

class CRes;

class CMovieStandInEngine : public CEngine {
public:
    // The resource type of movies.
    static constexpr WORD RES_TYPE_MOVIE = 2;

    // Plays the movie resource, then selects pNext (none: stays, finished).
    CMovieStandInEngine(const CResRef& movie, CEngine* pNext);
    // Plays these bytes, then selects pNext.
    CMovieStandInEngine(std::vector<BYTE> aMovie, CEngine* pNext);
    ~CMovieStandInEngine() override;

    // Starts the movie from its beginning.
    void EngineActivated() override;
    // Releases the movie (and the resource's demand).
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    // Selects the next engine once the movie has ended.
    void TimerAsynchronousUpdate() override;
    // One step of the player: at most one frame drawn.
    void TimerSynchronousUpdate() override;

    SHORT GetNumVirtualKeys() override;
    CKeyInfo* GetVirtualKeys() override;
    BYTE* GetVirtualKeysFlags() override;
    // Escape ends the movie.
    void OnKeyDown(SHORT nKeys) override;
    BOOL CheckMouseLButton() override;
    // A click ends the movie.
    void OnLButtonDown(LONG x, LONG y) override;

    // The movie has ended (or never started); the next asynchronous update leaves.
    BOOL IsFinished() const { return m_bFinished.load(); }
    // What ended the movie: the step's non-zero answer (-1 at its end), 1 when Escape or a click
    // ended it, 0 while it plays.
    int GetResult() const { return m_nResult.load(); }
    // MVE_PrepMovie's answer at the last activation (the movie then ends at its first step when
    // it is not 0).
    int GetPrepResult() const { return m_nPrepResult; }
    // Frames drawn onto the surface since the last activation.
    DWORD GetFramesDrawn() const;
    // The surface rectangle the last frame was copied to (after clipping; empty when nothing was).
    static RECT LastDrawnRect();
    // The palette table the palette callback keeps (256 screen values).
    static const DWORD* PaletteTable();

    // The copy step of show frame, apart from the display (the show-frame callback locks the
    // surface, calls it, unlocks and presents): the frame's rectangle, given as the callback's
    // arguments, into the locked surface desc describes (lpSurface, lPitch, dwWidth, dwHeight,
    // dwRGBBitCount), at the rectangle's place within the frame, clipped to the frame buffer and to
    // the surface. 8-bit frames go through pTable (256 screen values); true-colour pixels are
    // stored unchanged on 16-bit surfaces and as each 5-5-5 component x 8 at the place of pdwMask's
    // masks (red, green, blue) on 24- and 32-bit ones. Answers the surface rectangle written (empty
    // when nothing was: nothing left after clipping, or a surface of another depth).
    static RECT CopyFrame(const BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nSrcWidth,
        int nSrcHeight, int nDstX, int nDstY, BOOL bTrueColor, const DDSURFACEDESC& desc, const DWORD* pTable,
        const DWORD* pdwMask);
    // The palette callback's rule: entries nFirst to nFirst + nCount - 1 (those within 0..255) of
    // the palette (6-bit components) into pTable, each component shifted by (highest set bit of its
    // mask in pdwMask) - 5 and masked.
    static void PaletteToTable(const BYTE* pPalette, int nFirst, int nCount, const DWORD* pdwMask, DWORD* pTable);

    // Hand the mixer's DirectSound object to the player (FALSE: the movie plays silent).
    BOOL m_bSound = TRUE;
    // Print a line on standard output when the movie starts and ends ("movie: ...").
    BOOL m_bReport = FALSE;

private:
    void Finish(int nResult);
    std::string Name() const;
    void ReleaseMovie();

    CResRef m_cMovie;
    std::vector<BYTE> m_aMovie;
    CEngine* m_pNext;
    CRes* m_pRes = nullptr; // the demanded resource while it plays
    std::mutex m_csMovie; // around each step and the release of the movie
    BOOL m_bPlaying = FALSE;
    std::atomic<BOOL> m_bFinished { FALSE };
    std::atomic<BOOL> m_bAbort { FALSE };
    std::atomic<int> m_nResult { 0 };
    int m_nPrepResult = 0;
    CKeyInfo m_aKeys[1];
    BYTE m_aKeyFlags[1];
};
