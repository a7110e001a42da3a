// CScreenCharacter: the character record screen (engine 3).
//
// TEMPORARY stand-in (a later issue: character record screen). It writes one log line
// when activated (with logging on) and keeps the byte the level-up rules write: the range of
// level-up abilities the screen offers (1, with 0x10 and 0x20 or-ed in). Unlike the other
// stand-in screens it selects no display mode when it is built: the rule code's tests build it on
// several threads at once, and the display object makes its first mode on first request without a
// lock.
#pragma once

#include "CTavrelEngine.h"
#include "StandInScreen.h"

class CScreenCharacter : public CTavrelEngine {
public:
    CScreenCharacter()
        : m_nLevelUpAbilityRange(1)
    {
    }

    void EngineActivated() override { StandInScreenActivated("CScreenCharacter"); }
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;

    BYTE m_nLevelUpAbilityRange;
};
