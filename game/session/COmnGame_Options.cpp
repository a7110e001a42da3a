// COmnGame: the game options of [Game Options] and [Multiplayer], and the key map ".\Keymap.ini".
#include "COmnGame.h"

void COmnGame::LoadKeymap()
{
}

void COmnGame::ParseKeymapEntry(CString& sValue, SHORT nIndex)
{
}

BYTE COmnGame::GetKeymap(SHORT nIndex)
{
    return 0;
}

BYTE COmnGame::GetKeymapFlag(SHORT nIndex)
{
    return 0;
}

void COmnGame::LoadOptions()
{
}

void COmnGame::SaveOptions()
{
}

void COmnGame::LoadMultiplayerPreferences()
{
}

void COmnGame::SaveMultiplayerPreferences()
{
}
