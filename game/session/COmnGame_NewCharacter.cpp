// COmnGame: a new character's hand-over to the game (TEMPORARY (the game-session-completion
// issue); see the header).
#include "COmnGame.h"

#include "CStandInLog.h"

void COmnGame::SetFirstCharacterTokens(LONG id)
{
    CStandInLog::Add("COmnGame::SetFirstCharacterTokens %ld", static_cast<long>(id));
}
