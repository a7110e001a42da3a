// CScreenSplash: the splash slide show.
//
// Shows the BMP slides of a 2DA list one after the other, each for the number of game-loop ticks
// its row gives (column 0 the bitmap, column 1 the ticks). The constructor loads the list
// "SplashSc". When a list ends, its table's default value decides: "*END" ends the program (on the
// next frame); anything else loads "SPLASHSC2" for the next time and hands over to the start
// screen. Space, Escape, Return and mouse clicks skip the current slide, except the first slide
// of a list while 500 or more of its ticks remain. Print Screen writes a screen shot and draws the
// slide again.
//
// Threads: the input and timer slots, the activation and the list's table run on the game-loop
// thread; TimerSynchronousUpdate draws on the main thread. The bitmap changes only while no draw
// is due (m_nRedraw 0), and the members read by both threads are atomic.
#pragma once

#include <atomic>

#include "C2DArray.h"
#include "CKeyInfo.h"
#include "CTavrelEngine.h"
#include "CVidBitmap.h"

class CScreenSplash : public CTavrelEngine {
public:
    // The keys the screen polls: Print Screen, 0x38, Escape, space and Return.
    static constexpr SHORT NUM_VIRTUAL_KEYS = 5;
    // A first slide cannot be skipped while this many of its ticks or more remain.
    static constexpr LONG FIRST_SLIDE_LOCK_TICKS = 500;

    // Loads "SplashSc"; no slide up yet.
    CScreenSplash();
    ~CScreenSplash() override;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override;
    void SetCtrlKey(BOOL bDown) override;
    BOOL CheckMouseMove() override;
    void OnMouseMove(LONG x, LONG y) override;
    BOOL CheckMouseLButton() override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseRButton() override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override;
    CKeyInfo* GetVirtualKeys() override;
    BYTE* GetVirtualKeysFlags() override;
    void OnKeyDown(SHORT nKeys) override;
    // One game-loop tick: starts a list, counts the current slide's ticks down and moves on.
    void TimerAsynchronousUpdate() override;
    // One frame: ends the program once the last list is done; draws a new slide on two frames.
    void TimerSynchronousUpdate() override;

    // Ends the current slide at the next tick (see the class comment for the first slide).
    void Skip();

    CVidBitmap m_bmpSlide;
    C2DArray m_tSlides;
    std::atomic<SHORT> m_nSlide; // row of the current slide; -1 before a list's first slide
    std::atomic<LONG> m_nTicksLeft;
    std::atomic<BOOL> m_bFinished;
    std::atomic<BYTE> m_nRedraw; // frames on which the current slide must still be drawn
    CKeyInfo m_aVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_aVirtualKeysFlags[NUM_VIRTUAL_KEYS];
    BYTE m_bCtrlDown;

private:
    // Takes row nRow of the list: its ticks, and its bitmap when the key table has one.
    void LoadSlide(SHORT nRow);
};
