// CScreenCharacter: the character record screen (engine 3).
//
// TEMPORARY stand-in: a later issue (the character screens) replaces it. It selects video mode 0,
// writes one log line when activated (with logging on) and keeps the byte the level-up rules
// write: the range of level-up abilities the screen offers (1, with 0x10 and 0x20 or-ed in).
#pragma once

#include "CTavrelEngine.h"
#include "StandInScreen.h"

class CScreenCharacter : public CTavrelEngine {
public:
    CScreenCharacter()
        : m_nLevelUpAbilityRange(1)
    {
        SelectVideoMode(0);
    }

    void EngineActivated() override { StandInScreenActivated("CScreenCharacter"); }

    BYTE m_nLevelUpAbilityRange;
};
