// CMessageHandler: the second per-frame step, the end of the first, and the network and session
// layer as the handler reaches them.
#include "CMessageHandler.h"

#include "CMessage.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelEngine.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "Tessel/CNetwork.h"

namespace {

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
    CNetwork* Get() { return g_pTessel != NULL ? &g_pTessel->cNetwork : NULL; }

    BOOL GetSessionOpen() override { return Get() != NULL && Get()->GetSessionOpen(); }
    BOOL GetSessionHosting() override { return Get() != NULL && Get()->GetSessionHosting(); }
    DWORD GetLocalPlayerID() override { return Get() != NULL ? Get()->GetLocalPlayerID() : 0; }
    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo) override
    {
        return Get() != NULL ? Get()->FindPlayerLocationByID(dwPlayerId, bInvisibleToo) : -1;
    }
    INT GetHostPlayerLocation() override
    {
        // TEMPORARY (until the network layer's player table lands): the local slot while hosting.
        if (Get() == NULL || !Get()->GetSessionHosting()) {
            return -1;
        }
        return Get()->GetLocalPlayerLocation();
    }
    DWORD GetPlayerID(INT nSlot) override { return Get() != NULL ? Get()->GetPlayerID(nSlot) : 0; }
    void GetPlayerName(INT nSlot, CString& sName) override
    {
        if (Get() != NULL) {
            Get()->GetPlayerName(nSlot, sName);
        }
    }
    BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType,
        BYTE* /*pData*/, DWORD dwSize) override
    {
        // TEMPORARY (until the network layer's framing lands): recorded, not sent.
        CStandInLog::Add("CNetwork::SendSpecificMessage %s %lu %c %d %lu", static_cast<const char*>(sPlayerName),
            dwFlags, nType, nSubType, dwSize);
        return FALSE;
    }
    // TEMPORARY (until the network layer's fetching lands): nothing arrives.
    BOOL IsMessageWaiting() override { return FALSE; }
    BYTE* FetchMessage(INT* /*pnSlot*/, DWORD* /*pdwSize*/) override { return NULL; }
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
    CTavrelMessage* Get() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTavrelMessage() : NULL; }

    // TEMPORARY (until the session layer's settings exchange lands): every machine of a session
    // counts as one of the settings' players.
    BOOL HasLocalPlayer() override { return TRUE; }
    // TEMPORARY (until the session layer's handlers land): recorded.
    void OnChatMessage(INT nSlot, BYTE* /*pData*/, DWORD nSize) override
    {
        CStandInLog::Add("CTavrelMessage::OnChatMessage %d %lu", nSlot, nSize);
    }
    BOOL OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize) override
    {
        CStandInLog::Add("CTavrelMessage::OnSessionMessage %d %c %c %lu", nSlot, pData[1], pData[2], nSize);
        return FALSE;
    }
    void PurgeDepartedPlayers() override { CStandInLog::Add("CTavrelMessage::PurgeDepartedPlayers"); }
    void SendObjectUpdates() override { CStandInLog::Add("CTavrelMessage::SendObjectUpdates"); }
    BOOL GetDialogRequestPending() override { return FALSE; }
    BOOL GetDialogReplyArrived() override { return FALSE; }
    LONG GetDialogReplyCountdown() override { return 0; }
    void SetDialogReplyCountdown(LONG /*nCountdown*/) override { }
    void SendDialogEnd() override { CStandInLog::Add("CTavrelMessage::SendDialogEnd"); }
    BOOL GetArbitrationLock() override { return FALSE; }
    void SetArbitrationLock() override { CStandInLog::Add("CMultiplayerSettings::SetArbitrationLockStatus 1"); }
    void DemandCharacterSlots() override { CStandInLog::Add("CTavrelMessage::DemandCharacterSlot"); }
    // ---- end TEMPORARY ----

    BOOL TakeCloseRequest() override { return Get() != NULL && Get()->m_bCloseRequested.exchange(FALSE); }
    BOOL TakeSessionClosed() override { return Get() != NULL && Get()->m_bSessionEnded.exchange(FALSE); }
    void UpdateListing() override
    {
        // The online listing stays off on this platform.
    }
    void SendSettings() override
    {
        if (Get() != NULL) {
            Get()->SendSettings(CString());
        }
    }
};

CApplicationNetwork g_cApplicationNetwork;
CApplicationSessionLayer g_cApplicationSessionLayer;

} // namespace

CMessageHandler::INetwork& CMessageHandler::Network()
{
    return m_pNetwork != NULL ? *m_pNetwork : g_cApplicationNetwork;
}

CMessageHandler::ISessionLayer& CMessageHandler::SessionLayer()
{
    return m_pSessionLayer != NULL ? *m_pSessionLayer : g_cApplicationSessionLayer;
}

BOOL CMessageHandler::IsAreaControllerId(LONG id)
{
    // TEMPORARY (game session completion): the game object gives each area it loads in a session
    // a negative controller id of its own, which no player has.
    return id < 0;
}

void CMessageHandler::AfterReceiving()
{
    INetwork& cNetwork = Network();
    ISessionLayer& cSession = SessionLayer();
    if (cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting()) {
        cSession.PurgeDepartedPlayers();
        cSession.SendObjectUpdates();
    }
    if (cSession.GetDialogRequestPending() && cSession.GetDialogReplyArrived()) {
        LONG nCountdown = cSession.GetDialogReplyCountdown() - 1;
        cSession.SetDialogReplyCountdown(nCountdown);
        if (nCountdown < 0) {
            cSession.SendDialogEnd();
        }
    }
}

void CMessageHandler::SynchronousUpdate()
{
    m_nSynchronousUpdates++;
    // TEMPORARY (message families I and II): the steps' trace read by the application's tests.
    CStandInLog::Add("CMessageHandler::SynchronousUpdate frame %lu", FrameCount());
    INetwork& cNetwork = Network();
    ISessionLayer& cSession = SessionLayer();
    COmnGame* pGame = Game();
    BOOL bHosting = cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting();
    if (bHosting) {
        cSession.UpdateListing();
    }
    if (bHosting && pGame != NULL) {
        BOOL bNewPlayer = pGame->m_bResendMultiplayerSettings;
        STRREF strError = 0;
        BOOL bLock = cSession.GetArbitrationLock();
        if (bLock || (bNewPlayer && pGame->CanSaveGame(&strError, FALSE, FALSE))) {
            if (!bLock) {
                // TEMPORARY (the connection-and-lobby issue): the players go to the lobby, whose
                // recorder stands for the move, and the lock tells the peers; a lock already set
                // stands for the lobby being up.
                CStandInLog::Add("CScreenMultiPlayer::UpdateMainPanel 1");
                cSession.SetArbitrationLock();
            }
            if (bNewPlayer) {
                cSession.SendSettings();
                cSession.DemandCharacterSlots();
            } else if (m_bPrevArbitrationLock == 0) {
                cSession.DemandCharacterSlots();
            }
            pGame->m_bResendMultiplayerSettings = FALSE;
        }
    }
    m_bPrevArbitrationLock = cSession.GetArbitrationLock() ? 1 : 0;
    if (cSession.TakeCloseRequest()) {
        cNetwork.CloseSession(TRUE);
    }
    if (cSession.TakeSessionClosed()) {
        if (pGame != NULL && pGame->m_bGameLoaded) {
            // TEMPORARY (the store-and-travel-screens issue): the start screen's disconnect
            // message is its recorder.
            CStandInLog::Add("CScreenStart::ShowDisconnectMessage");
            if (cNetwork.GetSessionOpen() && cNetwork.GetSessionHosting()) {
                pGame->SaveGame(FALSE, FALSE, TRUE);
            }
            pGame->DestroyGame(TRUE, FALSE);
        }
        if (cNetwork.GetSessionOpen()) {
            cNetwork.CloseSession(TRUE);
        }
    }
}
