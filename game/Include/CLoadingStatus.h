// CLoadingStatus: the loading-progress screen's state and drawing.
//
// The picture that covers the screen while the game loads or saves: the border art, the loading
// frame "GPROGBAR", an area picture with its caption or a title, a bar of "loadbar" frames, the
// "loadcntr" counter (its completion picture once the bar is full), a hint line from the hint
// table, and in multiplayer a panel with the progress of each of the six player slots. It is not
// an engine: the application object holds it (m_cLoadingStatus) and forwards its loading-status
// hook to Update, which draws straight onto the active video mode's back surface over whatever
// engine is active.
//
// Update is called three ways: a start call (active 1, done = total = 0) sets the screen up, a
// progress call (done or total non-zero) draws one frame, an end call (active 0, done = total = 0)
// tears it down. Progress counts above 100,000 are divided by 1,000 first; the bar's arithmetic is
// done in 64 bits, a negative count counts as 0, and with a total of 0 neither bar nor completion
// picture is drawn.
//
// Layout: every position is on the 640 x 480 frame (the frame centred on the screen); in
// double-size mode DoubleLayout doubles them once, and the frame is 1280 x 960.
//
// Threads: start and end calls come from game code on the game-loop thread, progress calls from
// the application's synchronous update on the main thread; m_cs serialises them for the whole of
// Update. ResetProgress may be called from any thread (m_nDrawCount is atomic).
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

class CVidMode;

class CLoadingStatus {
public:
    // Counts above this are divided by 1,000 before they are drawn.
    static constexpr LONG LARGE_COUNT = 100000;
    // Progress frames after a full redraw that draw the frame, borders and title again.
    static constexpr LONG STATIC_DRAWS = 2;
    // Milliseconds after which a progress call redraws everything again.
    static constexpr DWORD REDRAW_INTERVAL = 3000;
    // The hint table's string references for the texts of the host's count-down.
    static constexpr STRREF STRREF_COUNTDOWN_1 = 13980;
    static constexpr STRREF STRREF_COUNTDOWN_2 = 11794;
    // Colour of the hint in the world screen's message window after the load.
    static constexpr COLORREF HINT_MESSAGE_COLOR = 0x96F5F5;
    static constexpr int NUM_PLAYER_SLOTS = 6;

    // The screen's positions (see the class comment).
    struct SLayout {
        LONG nFrameWidth = 640, nFrameHeight = 480;
        LONG nTitleX = 320, nTitleY = 385;
        LONG nHintX = 320, nHintY = 428, nHintWidth = 569;
        LONG nPictureX = 180, nPictureY = 60;
        LONG nCountDownX = 45, aCountDownY[3] = { 200, 212, 229 };
        LONG nSlotX = 40, nSlotWidth = 195, nSlotY = 370, nSlotHeight = 55;
        LONG nSlotNameY = 11, nSlotNameWidth = 108;
        LONG nSlotBackgroundY = 8;
        LONG nSlotIconX = 112, nSlotIconY = 15;
        LONG nSlotBarX = 11, nSlotBarY = 24, nSlotBarBase = 20, nSlotBarFull = 93, nSlotCapY = 3;
    };

    // What the player panel shows of one slot.
    struct SPlayerSlot {
        BOOL bPresent = FALSE;
        CString sName;
        BOOL bWaiting = FALSE;
        LONG nDone = 0;
        LONG nTotal = 0;
    };

    CLoadingStatus();
    ~CLoadingStatus();

    // The application's loading-status hook, forwarded (see the class comment).
    void Update(BYTE bActive, STRREF strrefTitle, LONG nDone, LONG nTotal, BYTE bShowPicture,
        STRREF strrefCaption, BYTE bWaiting, STRREF strrefWaiting, BYTE bAllPlayers, BYTE bHostCountDown,
        LONG nSecondsLeft);
    // The next two progress calls redraw the whole screen.
    void ResetProgress();
    // Doubles every position once (the application's constructor, in double-size mode).
    void DoubleLayout();

    // ----- Steps of the set-up and the drawing, each usable on its own -----

    // The area picture for loading-screen number n: n 0 and 6 take the custom picture when it
    // exists, else a random number 1 to 5; then the base set (n 0-5) or the expansion set (n 1-16)
    // names the picture. Any other n leaves the picture as it is.
    void SelectPicture(BOOL bExpansionSet, INT nLoadingScreen, const CResRef& customPicture);
    // The hint of this loading screen: "Current Loading Hint" of [Game Options], back to 0 past
    // the hint count (negative values included), written back plus 1.
    void AdvanceHint();
    // Bar frames drawn for a progress of done of total out of nFrames (0 with a total of 0).
    static LONG BarFrames(LONG nFrames, LONG nDone, LONG nTotal);
    // done x 100 / total >= 99 (FALSE with a total of 0).
    static BOOL IsComplete(LONG nDone, LONG nTotal);
    // The base-line y of line nLine of nLines hint lines of height h, centred around y.
    static LONG HintLineY(LONG y, LONG nLine, LONG nLines, LONG h);
    // The right end of a slot's bar that starts at x.
    LONG SlotBarEnd(LONG x, LONG nDone, LONG nTotal) const;
    // Draws the six player slots on the back surface (frame origin at ptFrame).
    void DrawPlayerPanel(CVidMode* pMode, const POINT& ptFrame, const SPlayerSlot aSlots[NUM_PLAYER_SLOTS]);

    std::atomic<LONG> m_nDrawCount;
    LONG m_bActive;
    LONG m_bShowPicture;
    STRREF m_strrefTitle;
    STRREF m_strrefCaption;
    DWORD m_nLastRedraw;
    LONG m_nHint;
    STRREF m_strrefHint;
    LONG m_bLastWaiting;
    CVidMosaic m_aMosBorder[4];
    CVidMosaic m_mosFrame;
    CVidMosaic m_mosPicture;
    CVidFont m_fontText;
    CVidCell m_vcCounter;
    CVidCell m_vcBar;
    CVidMosaic m_mosPlayerIcon;
    CVidMosaic m_mosPlayerIconReady;
    CVidMosaic m_mosPlayerBackground;
    CVidMosaic m_mosPlayerBar;
    CVidMosaic m_mosPlayerCap;
    CCriticalSection m_cs;
    BOOL m_bReactivate;

    SLayout m_layout;
    BOOL m_bLayoutDoubled;

private:
    void SetUp(BYTE bShowPicture, STRREF strrefTitle, STRREF strrefCaption);
    void TearDown();
    // One progress frame; FALSE when the back surface would not lock for the bar (the frame was
    // presented as it was).
    BOOL Draw(STRREF strrefTitle, LONG nDone, LONG nTotal, BYTE bWaiting, STRREF strrefWaiting,
        BYTE bAllPlayers, BYTE bHostCountDown, LONG nSecondsLeft);
    // The demands taken at set-up and given back at the tear-down.
    void DemandImages();
    void ReleaseImages();
    // The frame's top left on the screen.
    POINT FrameOrigin() const;
    // The hint's text (its strref or the hint table's row), line feeds as spaces.
    CString HintText() const;
    // Text centred on x at base line y, inside the locked frame rectangle.
    void DrawCentred(CVidMode* pMode, const CString& sText, LONG x, LONG y, const RECT& rClip);
    void DrawHint(CVidMode* pMode, const RECT& rClip);

    // The images demanded at set-up (so the tear-down gives back exactly those).
    BOOL m_bImagesDemanded;
};
