// COmnGame: new game, load and save, the save folders and their listing.
#include "COmnGame.h"

BOOL COmnGame::NewGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    return FALSE;
}

BOOL COmnGame::LoadGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    return FALSE;
}

BOOL COmnGame::SaveGame(BOOL bProgressBar, BOOL bProgressBarInPlace, BOOL bScreenShot)
{
    return FALSE;
}

BOOL COmnGame::CanSaveGame(STRREF* pStrError, BOOL bAnyMachine, BOOL bIgnoreDialogCountdown)
{
    return FALSE;
}

CString COmnGame::GetReservedSaveName(BYTE nType)
{
    return CString();
}

CStringList* COmnGame::GetSaveGames(BOOL bFullPath, BOOL bAllRoots, BOOL bAllowReadOnly, BOOL bHideExpansionSaves, BOOL bHideOtherSaves)
{
    return nullptr;
}

CString COmnGame::GetSaveRoot(BYTE nKind)
{
    return CString();
}

CString COmnGame::GetSaveGameFolder()
{
    return CString();
}

BOOL COmnGame::IsSaveGameFolder(const CString& sName, BYTE nKind, BOOL bAllowReadOnly)
{
    return FALSE;
}

BOOL COmnGame::IsExpansionSaveGame(const CString& sName, BYTE nKind, BOOL bAllowReadOnly)
{
    return FALSE;
}

BOOL COmnGame::DeleteSaveGame(const CString& sName)
{
    return FALSE;
}
