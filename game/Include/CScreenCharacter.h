// CScreenCharacter: the character record screen.
//
// TEMPORARY stand-in: a later issue (the character screens) replaces it. It keeps the byte the
// level-up rules write: the range of level-up abilities the screen offers (1, with 0x10 and 0x20
// or-ed in).
#pragma once

#include "CTavrelEngine.h"

class CScreenCharacter : public CTavrelEngine {
public:
    CScreenCharacter() : m_nLevelUpAbilityRange(1) { }

    BYTE m_nLevelUpAbilityRange;
};
