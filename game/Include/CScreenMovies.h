// CScreenMovies: The movies screen.
//
// TEMPORARY stand-in (the periphery III issue: options and movies screens): selects video mode 0 and, with
// logging on, writes one log line when activated; it draws a plain background and Escape goes back
// (CScreenStandIn).
#pragma once

#include "CScreenStandIn.h"

class CScreenMovies : public CScreenStandIn {
public:
    CScreenMovies();
    ~CScreenMovies() override;

    void EngineActivated() override;
    // Readies the list before the start screen selects the screen: recorded
    // ("CScreenMovies::StartMovies").
    void StartMovies();
    // Escape goes back to the start screen, the only screen that opens this one.
    void LeaveStandIn() override;
    // No game runs under this screen (the start screen opens it): no world tick.
    void TimerAsynchronousUpdate() override { }
};
