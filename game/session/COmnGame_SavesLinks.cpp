// COmnGame: what a save and a load ask of screens that later issues build.
//
// TEMPORARY (the world-screen-completion issue: the multiplayer synchronisation; a later issue:
// multiplayer session services): each function answers as the service will in a game whose
// players answer at once (the lobby's game start and the load screen's filter are their own). The calls that
// would act are recorded in CStandInLog ("COmnGame::OpenSaveSynchronisation",
// "COmnGame::ServeSaveSignalWait <clean-up>").
#include "COmnGame.h"

#include "CScreenLoad.h"
#include "CScreenMultiPlayer.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

// The world screen opens the synchronisation (join requests off, the game paused on every
// machine, its synchronisation flag set) and the character slots are fetched and pushed.
void COmnGame::OpenSaveSynchronisation() { CStandInLog::Add("COmnGame::OpenSaveSynchronisation"); }

// Every player has answered the signal '1' (the world screen then clears its flag).
BOOL COmnGame::IsSaveSignalWaitOver() { return TRUE; }

// The requests that a blocking wait must answer; with bCleanUp the host removes the players that
// have not answered.
void COmnGame::ServeSaveSignalWait(BOOL bCleanUp)
{
    CStandInLog::Add("COmnGame::ServeSaveSignalWait %d", bCleanUp ? 1 : 0);
}

// The multiplayer screen is in the middle of starting a game.
BOOL COmnGame::IsMultiplayerStarting()
{
    const CScreenMultiPlayer* pLobby = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMultiPlayer : nullptr;
    return pLobby != nullptr && pLobby->m_bStartingGame;
}

// The load screen's first save filter hides the saves that carry the expansion marker.
BOOL COmnGame::IsLoadScreenHidingExpansionSaves()
{
    const CScreenLoad* pLoad = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineLoad : nullptr;
    return pLoad != nullptr && pLoad->m_bHideExpansionGames;
}
