// CScreenMovies: the movies screen (CHU "GUIMOVIE", panel 0). The start screen's main menu opens
// it. It lists the movies the player has already watched, each under its description (the
// "MoviDesc" rule table), plays the chosen one again through the movie player, plays the end
// credits, and returns to the start screen's top page.
//
// The list (m_pMovies) is the screen's from StartMovies until Done: entry i is paragraph i of the
// list display. A movie recorded as watched without a description is left out of both. Leaving
// for the movie player keeps the list, so that the screen shows it again when it comes back.
//
// Threads: input, timers and screen changes run on the game-loop thread, the render
// (TimerSynchronousUpdate) on the main thread. Every change of the list display, the Play button
// or the choice the render reads is made under the UI manager's render lock.
#pragma once

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"

class CStringList;
class CUIControlTextDisplay;

class CScreenMovies : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 4;
    // Panel 0 and its controls.
    static constexpr DWORD PANEL_MAIN = 0;
    static constexpr DWORD CONTROL_LIST = 0;
    static constexpr DWORD CONTROL_SCROLL = 1;
    static constexpr DWORD CONTROL_PLAY = 2;
    static constexpr DWORD CONTROL_CREDITS = 3;
    static constexpr DWORD CONTROL_DONE = 4;
    // Colours (0x00BBGGRR) of the paragraph under the pointer and of the chosen one.
    static constexpr COLORREF COLOR_HOVER = 0x0000B7FF;
    static constexpr COLORREF COLOR_CHOSEN = 0x000066FF;
    // Songs started on every activation.
    static constexpr INT SONG_START = 33;
    static constexpr INT SONG_START_EXPANSION = 81;

    CScreenMovies();
    ~CScreenMovies() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- the screen's operations ----
    // Builds the list of watched movies with a description; the start screen calls it before it
    // switches here. A second call without Done first is a broken invariant.
    void StartMovies();
    // The wheel focus and the Play button (enabled while a movie is chosen).
    void UpdateMainPanel();
    // Paragraph nIndex becomes the chosen movie (the highlight moves); the chosen one again does
    // nothing.
    void SelectMovie(INT nIndex);
    BOOL IsMovieSelected() const { return m_nSelectedMovie >= 0; }
    // Plays the chosen movie and clears the choice; nothing without one.
    void OnPlayButtonClick();
    // The end credits: the expansion's credits text on the chapter screen, else the movie
    // "ENDCRDIT".
    void OnCreditsButtonClick();
    // Frees the list and goes back to the start screen's top page.
    void OnDoneButtonClick();
    void FreeMovieList();

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    CStringList* m_pMovies = NULL;
    INT m_nSelectedMovie = -1;
    CVidFont m_vmFontVarnel;

protected:
    // Hands the movie to the application's movie player (one log line with logging on).
    virtual void PlayMovie(const CResRef& movie);

private:
    CUIControlTextDisplay* GetMovieList();
};
