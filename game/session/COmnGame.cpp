// COmnGame: the game object (TEMPORARY stand-in, replaced by issue 21).
#include "COmnGame.h"

COmnGame::COmnGame()
    : m_bExpansion(0)
    , m_nDifficultyMultiplier(0)
    , m_nMPDifficultyMultiplier(0)
{
}

COmnGame::~COmnGame() { }
