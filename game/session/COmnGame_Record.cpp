// COmnGame: the saved-game record "TAVREL.GAM" (GAMEV2.0 / GAMEV2.1), written and read field by field.
#include "COmnGame.h"

void COmnGame::Marshal(BYTE** ppGame, DWORD* pnGame, BOOL bProgress)
{
}

BOOL COmnGame::Unmarshal(const BYTE* pGame, LONG nGame, BOOL bProgress)
{
    return FALSE;
}
