// CScreenMovies: The movies screen.
//
// TEMPORARY stand-in (a later issue: options and movies screens): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenMovies : public CTavrelEngine {
public:
    CScreenMovies();
    ~CScreenMovies() override;

    void EngineActivated() override;
    // Readies the list before the start screen selects the screen: recorded
    // ("CScreenMovies::StartMovies").
    void StartMovies();
};
