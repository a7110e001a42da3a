// COmnGame: the game object. It owns the rule tables as its first member (built before anything
// else of it and torn down last) and the object handle table.
//
// TEMPORARY stand-in: issue 21 (the game session) replaces it. It keeps what the rule queries use:
// the rule tables, the expansion flag (non-zero while the expansion campaign is played), the two
// difficulty percentages of the game options and the object handle table, plus the world clock. The
// game object is reached through g_pObjectGame (see TavrelGlobals.h).
#pragma once

#include "CGameObjectArray.h"
#include "CRuleTables.h"
#include "CTimerWorld.h"
#include "PlTypes.h"

class COmnGame {
public:
    COmnGame();
    ~COmnGame();

    COmnGame(const COmnGame&) = delete;
    COmnGame& operator=(const COmnGame&) = delete;

    CRuleTables& GetRuleTables() { return m_ruleTables; }
    CGameObjectArray& GetObjectArray() { return m_cObjectArray; }

    // Built first, destroyed last.
    CRuleTables m_ruleTables;
    // Non-zero while the expansion campaign is played; read by the rule queries at each call.
    BYTE m_bExpansion;
    // [Game Options] "Difficulty Level" as a percentage (1 -> -50, 2 -> -25, 3 -> 0, 4 -> 50,
    // 5 -> 100) and its multiplayer copy.
    INT m_nDifficultyMultiplier;
    INT m_nMPDifficultyMultiplier;
    CGameObjectArray m_cObjectArray;
    CTimerWorld m_worldTime;
};
