// CMessageHandler: the second per-frame step, the end of the first, and the network and session
// layer as the handler reaches them.
#include "CMessageHandler.h"

#include <atomic>

#include "CMessage.h"
#include "CMessageDemandServerStore.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CScreenStart.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "Tessel/CNetwork.h"

namespace {

// NULL before the application exists or while it has no game, so callers have to test it.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

DWORD FrameCount()
{
    return g_pTessel != NULL ? g_pTessel->m_nFrameCount.load() : 0;
}

// The application's network object.
class CApplicationNetwork : public CMessageHandler::INetwork {
public:
    // Looked up anew on each call, since this object is built at program start, before g_pTessel
    // need be set. Without the application the methods answer as for a closed session: FALSE, id
    // 0, slot -1.
    CNetwork* Get() { return g_pTessel != NULL ? &g_pTessel->cNetwork : NULL; }

    BOOL GetSessionOpen() override { return Get() != NULL && Get()->GetSessionOpen(); }
    BOOL GetSessionHosting() override { return Get() != NULL && Get()->GetSessionHosting(); }
    DWORD GetLocalPlayerID() override { return Get() != NULL ? Get()->GetLocalPlayerID() : 0; }
    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo) override
    {
        return Get() != NULL ? Get()->FindPlayerLocationByID(dwPlayerId, bInvisibleToo) : -1;
    }
    INT GetHostPlayerLocation() override { return Get() != NULL ? Get()->GetHostPlayerLocation() : -1; }
    DWORD GetPlayerID(INT nSlot) override { return Get() != NULL ? Get()->GetPlayerID(nSlot) : 0; }
    // Without the application sName keeps what the caller put in it.
    void GetPlayerName(INT nSlot, CString& sName) override
    {
        if (Get() != NULL) {
            Get()->GetPlayerName(nSlot, sName);
        }
    }
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType,
        BYTE* pData, DWORD dwSize) override
    {
        // The && turns any nonzero result into TRUE, which SendToAll relies on when it compares
        // the result with TRUE.
        return Get() != NULL
            && Get()->SendSpecificMessage(sPlayerName, dwFlags, nType, nSubType, pData, dwSize);
    }
    BOOL IsMessageWaiting() override { return Get() != NULL && Get()->IsMessageWaiting(); }
    BYTE* FetchMessage(INT* pnSlot, DWORD* pdwSize) override
    {
        // The array goes on to the caller, who frees it with delete[] as ReceiveMessages does. The
        // handler has no use for the middle argument.
        return Get() != NULL ? Get()->FetchMessage(pnSlot, NULL, pdwSize) : NULL;
    }
    void CloseSession(BOOL bImmediately) override
    {
        if (Get() != NULL) {
            Get()->CloseSession(bImmediately);
        }
    }
};

// The application's session message layer and multiplayer settings.
class CApplicationSessionLayer : public CMessageHandler::ISessionLayer {
public:
    // Looked up on each call like the network, so every method copes with a missing message layer
    // by doing nothing or answering FALSE or 0.
    CTavrelMessage* Get() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTavrelMessage() : NULL; }

    // The game's multiplayer settings; NULL without a game.
    static CMultiplayerSettings* Settings()
    {
        COmnGame* pGame = Game();
        return pGame != NULL ? &pGame->GetMultiplayerSettings() : NULL;
    }

    BOOL HasLocalPlayer() override
    {
        // True only once the settings hold this machine's player id; until then DispatchPacket
        // lets few packets through.
        CMultiplayerSettings* pSettings = Settings();
        return pSettings != NULL && g_pTessel != NULL
            && pSettings->HasPlayerID(g_pTessel->cNetwork.GetLocalPlayerID());
    }
    void OnChatMessage(INT nSlot, BYTE* pData, DWORD nSize) override
    {
        if (Get() != NULL) {
            Get()->OnChatMessage(nSlot, pData, nSize);
        }
    }
    BOOL OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize) override
    {
        return Get() != NULL && Get()->DispatchMessage(nSlot, pData, nSize);
    }
    void PurgeDepartedPlayers() override
    {
        if (Get() != NULL) {
            Get()->PurgeDepartedPlayers();
        }
    }
    void HandleSessionEvents() override
    {
        if (Get() != NULL) {
            Get()->HandleSessionEvents();
        }
    }
    void SendObjectUpdates() override
    {
        if (Get() != NULL) {
            Get()->SendObjectUpdates();
        }
    }
    void SendDialogEnd() override
    {
        if (Get() != NULL) {
            Get()->SendDialogEnd();
        }
    }
    BOOL GetDialogRequestPending() override { return Get() != NULL && Get()->m_bDialogRequestPending != 0; }
    BOOL GetDialogReplyArrived() override { return Get() != NULL && Get()->m_bDialogReplyReturned != 0; }
    LONG GetDialogReplyCountdown() override { return Get() != NULL ? Get()->m_nDialogReplyUpdates : 0; }
    void SetDialogReplyCountdown(LONG nCountdown) override
    {
        if (Get() != NULL) {
            Get()->m_nDialogReplyUpdates = nCountdown;
        }
    }
    BOOL GetArbitrationLock() override
    {
        return Settings() != NULL && Settings()->m_bArbitrationLockStatus != 0;
    }
    BOOL EnterLobby() override { return CScreenMultiPlayer::EnterFromRunningGame(TRUE); }
    void SetArbitrationLock() override
    {
        if (Settings() != NULL) {
            Settings()->SetArbitrationLockStatus(TRUE);
        }
    }
    // Each of the six character slots is brought up to date from the player that controls it.
    void DemandCharacterSlots() override
    {
        CMultiplayerSettings* pSettings = Settings();
        if (Get() == NULL || pSettings == NULL) {
            return;
        }
        Get()->DemandCharacterSlot(TRUE, 0, FALSE);
    }

    // The exchange reads and clears in one atomic step, so one request is reported once and a
    // request set by another thread in between is not lost.
    BOOL TakeCloseRequest() override { return Get() != NULL && Get()->m_bCloseRequested.exchange(FALSE); }
    BOOL TakeSessionClosed() override
    {
        // Without a message layer or an ended session nothing is cleared. The flag is taken here,
        // so the caller must act on TRUE at once: the next call answers FALSE.
        if (Get() == NULL || !Get()->m_bSessionEnded.exchange(FALSE)) {
            return FALSE;
        }
        // The talk-table notes asked of the host are no longer answered.
        Get()->ClearAreaNoteMemo();
        return TRUE;
    }
    // The matchmaking reporter's heartbeats and one waiting query (nothing unless reporting).
    void UpdateListing() override
    {
        if (g_pTessel != NULL) {
            g_pTessel->cGameSpy.Update();
        }
    }
    void SendSettings() override
    {
        if (Get() != NULL) {
            Get()->SendSettings(CString());
        }
    }
};

// Both objects hold no state of their own, so one of each can serve every handler.
CApplicationNetwork g_cApplicationNetwork;
CApplicationSessionLayer g_cApplicationSessionLayer;

} // namespace

CMessageHandler::INetwork& CMessageHandler::Network()
{
    // A network set in m_pNetwork takes the place of the application's. It is used by reference
    // and must outlive its use here.
    return m_pNetwork != NULL ? *m_pNetwork : g_cApplicationNetwork;
}

CMessageHandler::ISessionLayer& CMessageHandler::SessionLayer()
{
    return m_pSessionLayer != NULL ? *m_pSessionLayer : g_cApplicationSessionLayer;
}

BOOL CMessageHandler::IsAreaControllerId(LONG id)
{
    // The game object gives each area it loads in a session a controller id of its own, which no
    // player has.
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    // SendToController asks this when no player has the id: a message for such an object is
    // dropped and not passed to the host. Without a game the answer is FALSE.
    return pGame != NULL && pGame->IsAreaPlayerId(id);
}

// Last step of AsynchronousUpdate, after the waiting packets have been dispatched.
void CMessageHandler::AfterReceiving()
{
    INetwork& cNetwork = Network();
    ISessionLayer& cSession = SessionLayer();
    if (cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting()) {
        // Departed players are cleared away before the object updates go out, so the updates
        // follow the new state. Only the host does this.
        cSession.PurgeDepartedPlayers();
        CMessageDemandServerStore::ReleaseDepartedPlayers(cNetwork);
        cSession.SendObjectUpdates();
    }
    if (cSession.GetDialogRequestPending() && cSession.GetDialogReplyArrived()) {
        // Counted down once per pass while a request is pending and its reply has arrived. From 2
        // the passes give 1, 0 and -1, so the dialog end goes out on the third; from 0 it goes out
        // on the first.
        LONG nCountdown = cSession.GetDialogReplyCountdown() - 1;
        cSession.SetDialogReplyCountdown(nCountdown);
        if (nCountdown < 0) {
            cSession.SendDialogEnd();
        }
    }
}

// The order matters: lobby and lock first, then a requested close, then the teardown after an
// ended session.
void CMessageHandler::SynchronousUpdate()
{
    m_nSynchronousUpdates++;
    if (m_fnUpdateForTest) {
        m_fnUpdateForTest(TRUE, FrameCount());
    }
    INetwork& cNetwork = Network();
    ISessionLayer& cSession = SessionLayer();
    COmnGame* pGame = Game();
    // Taken once and used for both blocks below; the teardown further down asks the network again,
    // because the session may have been closed by then.
    BOOL bHosting = cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting();
    if (bHosting) {
        cSession.UpdateListing();
    }
    if (bHosting && pGame != NULL) {
        // A join on the network thread sets the flag: read and cleared as an atomic.
        BOOL bNewPlayer = std::atomic_ref<BOOL>(pGame->m_bResendMultiplayerSettings).load();
        STRREF strError = 0;
        BOOL bLock = cSession.GetArbitrationLock();
        // The lock leads to the lobby at once. A new player alone waits until the game can be
        // saved: if CanSaveGame says no, the flag stays set and the next frame tries again.
        // CanSaveGame is not asked when the lock is on.
        if (bLock || (bNewPlayer && pGame->CanSaveGame(&strError, FALSE, FALSE))) {
            // The players go to the pre-game lobby, and the lock tells the peers.
            if (cSession.EnterLobby()) {
                cSession.SetArbitrationLock();
            }
            // A new player gets the settings first and then the slots are demanded. With the lock
            // alone the slots are demanded only in the frame where it is first seen: the previous
            // value is 0 then and 1 in the next frame.
            if (bNewPlayer) {
                cSession.SendSettings();
                cSession.DemandCharacterSlots();
            } else if (m_bPrevArbitrationLock == 0) {
                cSession.DemandCharacterSlots();
            }
            std::atomic_ref<BOOL>(pGame->m_bResendMultiplayerSettings).store(FALSE);
        }
    }
    // The lock is read again and bLock is not reused, because SetArbitrationLock above may have
    // just turned it on. The next frame then does not take it for a new lock. This is kept up to
    // date on clients too.
    m_bPrevArbitrationLock = cSession.GetArbitrationLock() ? 1 : 0;
    // Comes before the test for an ended session, so an end that this close reports at once is
    // handled in the same frame.
    if (cSession.TakeCloseRequest()) {
        cNetwork.CloseSession(TRUE);
    }
    if (cSession.TakeSessionClosed()) {
        // With no loaded game there is nothing to show, save or destroy; only the session is
        // closed below.
        if (pGame != NULL && pGame->m_bGameLoaded) {
            // The start screen's top page tells why the session ended.
            if (CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart) {
                pStart->m_nEngineState = 0;
                g_pTavrelTessel->SelectEngine(pStart);
                pStart->ShowDisconnectMessage();
            }
            // The save must come before DestroyGame, which takes away what is to be saved, and
            // before the session is closed, since only a host with an open session saves.
            if (cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting()) {
                pGame->SaveGame(FALSE, FALSE, TRUE);
            }
            pGame->DestroyGame(TRUE, FALSE);
        }
        // The earlier close request may have closed the session already, so it is closed here only
        // if still open.
        if (cNetwork.GetSessionOpen()) {
            cNetwork.CloseSession(TRUE);
        }
    }
}
