// COmnGame: a save's synchronisation with the other players of a session, and what a save and a
// load ask of the multiplayer and load screens.
//
// The synchronisation is the world screen's save sequence (CScreenWorld::StartSaveSequence and
// CheckSequenceEnd): joins refused, the game paused on every machine, and its hard-pause flag set
// until every player has given signal 'S','1'. The session messages go through the world screen's
// session calls and the message layer, which record them until the session services send them.
#include "COmnGame.h"

#include "CScreenLoad.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"

namespace {

CScreenWorld* World() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr; }

BOOL Hosting() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionHosting(); }

} // namespace

// The world screen opens its save sequence; every character slot is brought up to date from the
// machine that controls it, the departed players' objects are given away, the slots this machine
// controls are pushed to the others and, on the host, every client is asked for signal '1'.
void COmnGame::OpenSaveSynchronisation()
{
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        pWorld->StartSaveSequence();
    }
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    layer.DemandCharacterSlot(TRUE, 0, FALSE);
    CScreenWorld::SessionPurgeDepartedPlayers();
    layer.UpdateCharacterSlots(TRUE, 0, FALSE);
    if (Hosting()) {
        layer.RequestSignal(CTavrelMessage::SIGNAL_VALUE_1);
    }
}

// The world screen ends the sequence once every player has given the signal; the save's wait is
// over when its hard-pause flag is clear.
BOOL COmnGame::IsSaveSignalWaitOver()
{
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return TRUE;
    }
    pWorld->CheckSequenceEnd();
    return pWorld->m_bHardPaused == 0;
}

// One round of the wait: the requests a blocking wait must answer; with bCleanUp the host removes
// the players that have not given signal '1' and gives away their objects.
void COmnGame::ServeSaveSignalWait(BOOL bCleanUp)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTavrelMessage.HandleBlockingMessages();
    }
    if (bCleanUp) {
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cTavrelMessage.KickPlayersWithoutSignal(
                CTavrelMessage::SIGNAL_SERVER, CTavrelMessage::SIGNAL_VALUE_1);
        }
        CScreenWorld::SessionPurgeDepartedPlayers();
    }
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
