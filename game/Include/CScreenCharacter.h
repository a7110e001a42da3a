// CScreenCharacter: the character record screen (engine 3).
//
// TEMPORARY stand-in (the character record screen issue). It writes one log line
// when activated (with logging on), draws a plain background, goes back to the world on Escape
// (CScreenStandIn) and keeps the byte the level-up rules write: the range of
// level-up abilities the screen offers (1, with 0x10 and 0x20 or-ed in). Unlike the other
// stand-in screens it selects no display mode when it is built: the rule code's tests build it on
// several threads at once, and the display object makes its first mode on first request without a
// lock. The application selects mode 0 for it right after building it (without one the screen
// could draw nothing).
#pragma once

#include "CScreenStandIn.h"
#include "StandInScreen.h"

class CScreenCharacter : public CScreenStandIn {
public:
    CScreenCharacter()
        : m_nLevelUpAbilityRange(1)
    {
    }

    void EngineActivated() override { StandInScreenActivated("CScreenCharacter"); }

    BYTE m_nLevelUpAbilityRange;
};
