// CTavrelProjector: the movie screen.
//
// Other screens start movies only through PlayMovie (optionally followed by QueueMovie). The
// screen then becomes the active engine, hands the display to the movie player (TsMve.h), reads
// the movie straight out of its archive file, draws the decoded frames itself through the
// player's callbacks, draws subtitles under the picture, plays an optional replacement sound and,
// when the last queued movie has ended, selects again the engine that was active before it.
//
// Movies are resources of type 2 in the archives. The table MVESND may replace a movie by another
// one (column OVERRIDE) and give it a sound (SOUND_OVERRIDE); a 2DA of the movie's name holds its
// subtitles (decoder step, string reference).
//
// Bodies: CTavrelProjector.cpp (queue, activation, decoder step, 2D frames and palette),
// CTavrelProjector3d.cpp (the OpenGL activation, frames and palette), CMovieSubtitles.cpp.
//
// Threads: PlayMovie, QueueMovie, AddMovie, the asynchronous update and screen switching run on
// the game-loop thread; the decoder step (and with it every callback, frame and subtitle drawing)
// on the main thread. m_csMovie is held around each decoder step, around the queue's changes and
// around the closing of the archive file, so the queue and the subtitle track never change under
// a step. The flags the two threads share without that lock are atomic.
#pragma once

#include <atomic>

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CSound.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"
#include "dx/DDraw.h"

class CFile;
struct SUBTITLE_ENTRY;

// The number of consecutive frames a change on the screen is drawn on (one per buffer of the page
// flip), initially 2; set only through the application's SetNumDisplayBuffers.
extern BYTE g_nRedrawCount;

class CTavrelProjector : public CTavrelEngine {
public:
    // The resource type of movies.
    static constexpr WORD RES_TYPE_MOVIE = 2;
    // The size of one OpenGL texture tile (pixels on each side).
    static constexpr int GL_TILE = 256;

    // Video mode 0; no movie, no game set up.
    CTavrelProjector();
    // Deletes every queued movie name.
    ~CTavrelProjector() override;

    // ----- What other screens call (game-loop thread) -----

    // Nothing with "Disable Movies" set or an empty name. Otherwise forgets every queued movie
    // and starts this one at once (a disc holding its archive may be asked for). The caller may
    // set m_bSkippable right after the call.
    void PlayMovie(const CResRef& movie);
    // Appends a movie to the queue; played when the movies before it have ended.
    void QueueMovie(const CResRef& movie);

    // Prepares one movie and shows it: the MVESND replacement and its sound, the subtitles, the
    // colour mode and the skip rule, the record in [MOVIES]; then (re)activates the screen. A
    // movie whose archive cannot be located changes nothing.
    void AddMovie(const CResRef& movie, BOOL bAllowDiscRequest);
    // The subtitle entries of the movie's 2DA (step, text of the string reference), ended by an
    // entry {0, ""}; NULL when the movie has no table. A string reference the talk table lacks
    // leaves its text empty and writes one line to the error log.
    static SUBTITLE_ENTRY* LoadSubtitles(const CResRef& movie);

    // Number of queued movies (tests and the thread checks).
    INT GetQueueLength();

    // ----- Engine slots -----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckMouseLButton() override;
    void OnLButtonDown(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override;
    CKeyInfo* GetVirtualKeys() override;
    BYTE* GetVirtualKeysFlags() override;
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    BOOL RetainAreaHover() override;

    // ----- The player's callbacks (program-wide state; they get no object) -----

    static void* MovieAlloc(DWORD nBytes);
    static void MovieFree(void* pMemory);
    // TRUE when the archive file's read gave exactly nBytes.
    static BOOL MovieRead(void* hFile, void* pBuffer, DWORD nBytes);
    // One frame into the back surface of the active video mode at 16, 24 or 32 bits per pixel.
    static void MovieShowFrame16(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
        int nRectHeight, int nDstX, int nDstY, BOOL bHiColor);
    static void MovieShowFrame24(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
        int nRectHeight, int nDstX, int nDstY, BOOL bHiColor);
    static void MovieShowFrame32(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
        int nRectHeight, int nDstX, int nDstY, BOOL bHiColor);
    // One frame as textured tiles through the application's OpenGL entry table.
    static void MovieShowFrameGL(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
        int nRectHeight, int nDstX, int nDstY, BOOL bHiColor);
    // Palette entries (6-bit components) into the 2D table at the display's depth, and into the
    // OpenGL table.
    static void MovieSetPalette(const BYTE* pPalette, int nFirst, int nCount);
    static void MovieSetPaletteGL(const BYTE* pPalette, int nFirst, int nCount);
    // The back surface's masks and shifts (the previous ones stay when its format cannot be read).
    static void MovieReadSurfaceMasks();
    // The OpenGL masks: RGBA bytes, alpha 0.
    static void MovieSetGLMasks();

    // The copy step of the 2D show-frame: the decoder's rectangle into locked memory (pSurface is
    // the pixel (0, 0), lPitch bytes per row, nSurfaceWidth x nSurfaceHeight pixels of nBytes each),
    // palette pixels through the 2D table, clipped to the frame buffer and to the surface.
    // Answers the surface rectangle written (empty when nothing was).
    static RECT CopyFrame(const BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
        int nRectHeight, int nDstX, int nDstY, BOOL bHiColor, BYTE* pSurface, LONG lPitch, LONG nSurfaceWidth,
        LONG nSurfaceHeight, int nBytes);
    // The 2D palette table (16-bit values stored in the low half on 16-bit displays), its masks
    // and shifts; the OpenGL table, its masks and shifts; the staging buffer of the texture tiles.
    static DWORD* PaletteTable();
    static DWORD* PaletteMasks();
    static INT* PaletteShifts();
    static DWORD* PaletteTableGL();
    static DWORD* PaletteMasksGL();
    static INT* PaletteShiftsGL();
    static BYTE* StagingBuffer();
    // The position of the highest set bit of a mask (-1 for 0).
    static INT HighestSetBit(DWORD dwMask);

    // The screen the callbacks draw for (the one movie screen).
    static CTavrelProjector* GetCurrent();

    // ----- Members -----
    DWORD m_nMovieResID;
    CFile* m_pMovieFile;
    std::atomic<BOOL> m_bAbort;
    CKeyInfo m_aVirtualKeys[2];
    BYTE m_aVirtualKeysFlags[2];
    CPtrList m_lMovies; // heap copies of CResRef, head first
    BYTE m_bNoGame;
    std::atomic<BYTE> m_bSkippable;
    std::atomic<BYTE> m_bFinished;
    std::atomic<BYTE> m_nClearCount;
    BYTE m_bHiColor;
    CCriticalSection m_csMovie;
    CSound m_sndOverride;
    CVidFont m_fontSubtitles;
    // The pixel format the player was last reset with (size 0 when it got none).
    DDPIXELFORMAT m_pfMovie;

private:
    // The activation's OpenGL form.
    void EngineActivatedGL();
    // [Movies] or [Movies25] holds a non-zero number under the movie's name.
    static BOOL IsMovieSeen(const CString& sMovie);
    // Forgets every queued movie.
    void ClearQueue();
};
