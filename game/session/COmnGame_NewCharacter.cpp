// COmnGame: a new character's hand-over to the game (TEMPORARY (the game-session-completion
// issue); see the header).
#include "COmnGame.h"

#include "CStandInLog.h"

void COmnGame::StartExpansion(BOOL bCreated, BOOL bExperienceBonus, LONG nExperienceBonus)
{
    CStandInLog::Add("COmnGame::StartExpansion %d %d %ld", bCreated ? 1 : 0, bExperienceBonus ? 1 : 0,
        static_cast<long>(nExperienceBonus));
}

void COmnGame::SetFirstCharacterTokens(LONG id)
{
    CStandInLog::Add("COmnGame::SetFirstCharacterTokens %ld", static_cast<long>(id));
}
