// The movies screen's controls (CHU "GUIMOVIE", panel 0): the list of watched movies (0), the
// Play (2), Credits (3) and Done (4) buttons. Each reaches the movies screen through the
// application; a missing screen is a broken invariant ("pMovies != NULL").
//
// Threads: built on the thread that loads the layout, clicked on the game-loop thread (input).
#pragma once

#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"

// The list: owns its lines, lights the paragraph under the pointer, and a click on a paragraph
// chooses its movie (the paragraph's marker is the list index).
class CUIControlTextDisplayMovieList : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayMovieList(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayMovieList() override;
    void OnItemSelected(LONG nItemData) override;
};

// Play (text 17318).
class CUIControlButtonMoviesPlay : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMoviesPlay(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMoviesPlay() override;
    void OnLButtonClick(int x, int y) override;
};

// Credits (text 15591).
class CUIControlButtonMoviesCredits : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMoviesCredits(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMoviesCredits() override;
    void OnLButtonClick(int x, int y) override;
};

// Done (text 11973).
class CUIControlButtonMoviesDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMoviesDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMoviesDone() override;
    void OnLButtonClick(int x, int y) override;
};
