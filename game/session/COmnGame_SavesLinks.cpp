// COmnGame: what new game, load and save ask of services other parts of the game build.
//
// TEMPORARY (issue 21's merge): each function answers as the service will in a single-player game
// with nothing pending until the owning part is joined in: the world map (CWorldMap::Unmarshal /
// Marshal), the world screen's dialog-end countdown and synchronisation flag with the save's
// multiplayer synchronisation, the session's dialog lock, the move lists, the global script of
// the expansion, the remote object table, the multiplayer screen's start flag and the load
// screen's filter.
#include "COmnGame.h"

BOOL COmnGame::ReadWorldMapResource(const CResRef& resRef)
{
    (void)resRef; // CWorldMap::Unmarshal(resRef)
    return TRUE;
}

BOOL COmnGame::WriteWorldMapToFolder(const CString& sFolder)
{
    (void)sFolder; // CWorldMap::Marshal(sFolder)
    return TRUE;
}

DWORD COmnGame::GetSaveDialogCountdown() { return 0; }

BOOL COmnGame::IsSaveSynchronising() { return FALSE; }

BOOL COmnGame::IsSaveDialogLocked() { return FALSE; }

void COmnGame::MoveListsToEffects() { }

void COmnGame::ClearMoveListSaveFlags() { }

void COmnGame::SetGameScriptForLoad(const CResRef& resRef) { (void)resRef; }

void COmnGame::ChangeControlOnLoadGame() { }

void COmnGame::OpenSaveSynchronisation() { }

BOOL COmnGame::IsSaveSignalWaitOver() { return TRUE; }

void COmnGame::ServeSaveSignalWait(BOOL bCleanUp) { (void)bCleanUp; }

BOOL COmnGame::IsMultiplayerStarting() { return FALSE; }

BOOL COmnGame::IsLoadScreenHidingExpansionSaves() { return FALSE; }
