// CScreenStart: The start screen.
//
// TEMPORARY stand-in (replaced by issue 21): selects video mode 0 and, with logging on, writes
// "CScreenStart: activated, menu mode N" when activated. Every frame it shows a black screen with
// the line "Start screen: not built yet" and the pointer; every tick it shows the normal pointer.
// On its first tick, when no song plays, it starts the start-up song (the data sets here have no
// logo-movie archive).
#pragma once

#include "CTavrelEngine.h"

class CScreenStart : public CTavrelEngine {
public:
    // The text the stand-in shows, and where.
    static const char* const PLACEHOLDER_TEXT;
    static constexpr INT PLACEHOLDER_X = 30;
    static constexpr INT PLACEHOLDER_Y = 30;
    // The start-up songs: the base game's and the expansion's.
    static constexpr INT SONG_START = 33;
    static constexpr INT SONG_START_EXPANSION = 81;

    CScreenStart();
    ~CScreenStart() override;

    // Logs the activation; with m_bSplashPending set, clears it and selects the splash screen.
    void EngineActivated() override;
    // Game-loop thread: the first tick's song, then the pointer.
    void TimerAsynchronousUpdate() override;
    // Main thread: black, the placeholder line in white, presented with the pointer.
    void TimerSynchronousUpdate() override;

    // The page the main menu shows: 0 top page, 1 single player, 2 multiplayer.
    INT m_nEngineState;
    // The screen has not run its first tick yet.
    BOOL m_bFirstActivation;
    // The splash screen is due when the screen next becomes active.
    BOOL m_bSplashPending;
};
