// CScreenMultiPlayer: the refreshes of the permissions, options, character and player-choice
// popups, the kick and the arbitration lock.
//
// Also the automatic host of the automated runs ("+host" with "+newgame"): see UpdateDemoHost.
#include "CScreenMultiPlayer.h"

#include "CGameOptions.h"
#include "CGamePermission.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenConnection.h"
#include "CScreenCreateChar.h"
#include "CScreenLoad.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Popup 1: the permissions shown, each with the first toggle of its column (player slot 0).
constexpr struct {
    INT nPermission;
    DWORD nFirstToggle;
} PERMISSION_COLUMNS[] = { { 7, 13 }, { 0, 19 }, { 1, 25 }, { 2, 31 }, { 3, 37 }, { 4, 49 }, { 6, 55 } };
constexpr DWORD LABEL_PERMISSION_PLAYER0 = 0x10000005;
constexpr DWORD CONTROL_JOIN_REQUEST = 61;
constexpr DWORD CONTROL_PERMISSIONS_SCROLL = 73;
// Popup 2: the importing option of each button, the restrict-store toggle and its label, the
// dialog-pause toggle and the help's scroll bar.
constexpr struct {
    DWORD nControl;
    BYTE nOption;
} IMPORTING_BUTTONS[] = { { 2, 7 }, { 3, 3 }, { 4, 1 } };
constexpr DWORD CONTROL_RESTRICT_STORE = 18;
constexpr DWORD LABEL_RESTRICT_STORE = 17;
constexpr DWORD CONTROL_DIALOG_PAUSE = 22;
constexpr DWORD CONTROL_OPTIONS_SCROLL = 15;
// Popup 3: create and remove; popup 4: the first player button.
constexpr DWORD CONTROL_CREATE = 0;
constexpr DWORD CONTROL_REMOVE = 3;
// The permission that makes a leader, and the one that lets a player make characters.
constexpr INT PERMISSION_LEADER = 6;
constexpr INT PERMISSION_CREATE = 7;
// Texts of the kick and arbitration questions and of the refusal.
constexpr STRREF STRREF_KICK_QUESTION = 10916;
constexpr STRREF STRREF_KICK = 10918;
constexpr STRREF STRREF_CANCEL = 13727;
constexpr STRREF STRREF_LOCK_QUESTION = 10317;
constexpr STRREF STRREF_LOCK = 10316;
constexpr STRREF STRREF_CANNOT_SAVE = 10133;
constexpr STRREF STRREF_DONE = 11973;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

CTavrelMessage::CNetworkPort& Net()
{
    return g_pTavrelTessel->GetTavrelMessage()->Network();
}

BOOL IsHost()
{
    CTavrelMessage::CNetworkPort& net = Net();
    return net.GetSessionOpen() && net.GetSessionHosting();
}

// The local player's slot among the visible players (-1 when it is not one of them).
INT LocalPlayerSlot()
{
    CTavrelMessage::CNetworkPort& net = Net();
    return net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
}

// The host, or a player holding permission 6.
BOOL IsLeaderOrHost(CMultiplayerSettings& settings)
{
    const INT nLocal = LocalPlayerSlot();
    return IsHost() || (nLocal >= 0 && settings.GetPermission(nLocal, PERMISSION_LEADER));
}

template <class T> T* ControlOf(CUIPanel* pPanel, DWORD nId)
{
    T* pControl = dynamic_cast<T*>(pPanel->GetControl(nId));
    if (pControl == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
    }
    return pControl;
}

// Enables and selects a toggle; SetEnabled repaints it when the enabled state changes.
void SetToggle(CUIPanel* pPanel, DWORD nId, BOOL bEnabled, BOOL bSelected)
{
    if (auto* pToggle = ControlOf<CUIControlButton3State>(pPanel, nId)) {
        pToggle->SetEnabled(bEnabled);
        pToggle->SetSelected(bSelected);
    }
}

BOOL CheckPanel(CUIPanel* pPanel, COmnGame* pGame)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return FALSE;
    }
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", NULL);
        return FALSE;
    }
    return TRUE;
}

} // namespace

void CScreenMultiPlayer::UpdatePermissionsPanel(CUIPanel* pPanel)
{
    COmnGame* pGame = Game();
    if (!CheckPanel(pPanel, pGame)) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_PERMISSIONS_SCROLL));
    for (INT p = 0; p < MAX_CHARACTERS; p++) {
        UpdatePermissionRow(pPanel, p);
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_PERMISSIONS_CHAT_DISPLAY));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    if (pMessage->m_cChatBuffer.GetMessageCount() > 0) {
        m_nPermissionsChatMessageCount = pMessage->m_cChatBuffer.UpdateTextDisplay(pText, m_nPermissionsChatMessageCount);
    }
    SetToggle(pPanel, CONTROL_JOIN_REQUEST, IsLeaderOrHost(settings), settings.GetJoinRequestOption() != 0);
}

void CScreenMultiPlayer::UpdatePermissionRow(CUIPanel* pPanel, INT nPlayerSlot)
{
    if (!(0 <= nPlayerSlot && nPlayerSlot < MAX_CHARACTERS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nPlayerSlot && nPlayerSlot < COMNGAME_MAXCHARACTERS", NULL);
        return;
    }
    COmnGame* pGame = Game();
    if (!CheckPanel(pPanel, pGame)) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage::CNetworkPort& net = Net();
    CString sName;
    net.GetPlayerName(nPlayerSlot, sName);
    if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(LABEL_PERMISSION_PLAYER0 + nPlayerSlot))) {
        pLabel->SetText(sName);
    }
    const BOOL bLeader = IsLeaderOrHost(settings);
    const DWORD idPlayer = net.GetPlayerID(nPlayerSlot);
    const INT nHostSlot = net.GetHostPlayerSlot();
    const BOOL bKickable = bLeader && idPlayer != 0 && nPlayerSlot != LocalPlayerSlot() && nPlayerSlot != nHostSlot;
    if (auto* pKick = ControlOf<CUIControlButton>(pPanel, static_cast<DWORD>(nPlayerSlot))) {
        pKick->SetEnabled(bKickable);
    }
    const BOOL bChangeable = bLeader && !pGame->m_gameSave.m_bArenaMode;
    for (const auto& column : PERMISSION_COLUMNS) {
        UpdatePermissionButton(pPanel, column.nFirstToggle + static_cast<DWORD>(nPlayerSlot), bChangeable,
            settings.GetPermission(nPlayerSlot, column.nPermission));
    }
}

void CScreenMultiPlayer::UpdatePermissionButton(CUIPanel* pPanel, DWORD nControl, BOOL bEnabled, BOOL bSelected)
{
    SetToggle(pPanel, nControl, bEnabled, bSelected);
}

void CScreenMultiPlayer::UpdateOptionsPanel(CUIPanel* pPanel)
{
    COmnGame* pGame = Game();
    if (!CheckPanel(pPanel, pGame)) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_OPTIONS_SCROLL));
    const BOOL bLeader = IsLeaderOrHost(settings);
    for (const auto& button : IMPORTING_BUTTONS) {
        SetToggle(pPanel, button.nControl, bLeader, settings.GetImportingOption() == button.nOption);
    }
    // The restrict-store option is shown but never changed here.
    SetToggle(pPanel, CONTROL_RESTRICT_STORE, bLeader, settings.GetRestrictStoreOption() != 0);
    if (CUIControlBase* pToggle = pPanel->GetControl(CONTROL_RESTRICT_STORE)) {
        pToggle->SetActive(FALSE);
    }
    if (CUIControlBase* pLabel = pPanel->GetControl(LABEL_RESTRICT_STORE)) {
        pLabel->SetActive(FALSE);
    }
    SetToggle(pPanel, CONTROL_DIALOG_PAUSE, bLeader, pGame->m_cOptions.m_bForceDialogPause != 0);
}

void CScreenMultiPlayer::UpdatePlayerChoicePanel(CUIPanel* pPanel)
{
    COmnGame* pGame = Game();
    if (!CheckPanel(pPanel, pGame)) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage::CNetworkPort& net = Net();
    const BOOL bLeader = IsLeaderOrHost(settings);
    for (INT p = 0; p < MAX_CHARACTERS; p++) {
        auto* pButton = ControlOf<CUIControlButton>(pPanel, static_cast<DWORD>(p));
        if (pButton == NULL) {
            continue;
        }
        CString sName;
        net.GetPlayerName(p, sName);
        pButton->SetText(sName);
        // Shown: taking input, or drawn disabled.
        const BOOL bVisible = net.GetPlayerID(p) != 0;
        const BOOL bShown = pButton->m_bActive || pButton->GetInactiveRender();
        if (bShown != bVisible) {
            pButton->SetActive(bVisible);
            pButton->SetInactiveRender(bVisible);
            pButton->InvalidateRect();
        }
        if (bVisible) {
            pButton->SetEnabled(settings.GetPlayerReady(p) && bLeader);
        }
    }
}

void CScreenMultiPlayer::UpdateCharacterActionPanel(CUIPanel* pPanel)
{
    const INT nSlot = m_nPopupCharacterSlot;
    if (!(0 <= nSlot && nSlot < MAX_CHARACTERS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS", NULL);
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    if (!CheckPanel(pPanel, pGame)) {
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const BOOL bAllowed = m_nEngineState == 1 && settings.GetCharacterControlledByPlayer(nSlot) == LocalPlayerSlot()
        && pGame->m_singlePlayerPermissions.GetPermission(PERMISSION_CREATE);
    const BYTE nStatus = settings.GetCharacterStatus(nSlot);
    if (auto* pCreate = ControlOf<CUIControlButton>(pPanel, CONTROL_CREATE)) {
        pCreate->SetEnabled(bAllowed && nStatus == 0);
    }
    if (auto* pRemove = ControlOf<CUIControlButton>(pPanel, CONTROL_REMOVE)) {
        pRemove->SetEnabled(
            bAllowed && nStatus == 1 && pGame->GetCharacterSlot(nSlot) != CGameObjectArray::INVALID_INDEX);
    }
}

void CScreenMultiPlayer::OnKickPlayerButtonClick(INT nPlayerSlot)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nKickPlayerSlot = nPlayerSlot;
    if (g_pTessel != NULL && g_pTessel->m_bConfirmQuestions) {
        m_nErrorState = ERROR_KICK;
        m_strErrorText = STRREF_KICK_QUESTION;
        SetErrorButtonText(0, STRREF_KICK);
        SetErrorButtonText(1, STRREF_CANCEL);
        SummonPopup(7);
        return;
    }
    KickPlayer(nPlayerSlot);
}

void CScreenMultiPlayer::KickPlayer(INT nPlayerSlot)
{
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CString sName;
    pMessage->Network().GetPlayerName(nPlayerSlot, sName);
    pMessage->KickPlayer(sName);
}

BOOL CScreenMultiPlayer::CanLockArbitration()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    return settings.m_bJoinedLate == 0 && IsHost() && m_nEngineState == 2 && settings.m_bGameLoaded != 0;
}

void CScreenMultiPlayer::OnLockArbitrationButtonClick()
{
    if (!CanLockArbitration()) {
        return;
    }
    // The reason the game cannot be saved is not shown.
    STRREF strError = 0;
    const BOOL bCanSave = Game()->CanSaveGame(&strError, FALSE, FALSE);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!bCanSave) {
        m_nErrorState = ERROR_CANNOT_SAVE;
        m_strErrorText = STRREF_CANNOT_SAVE;
        SetErrorButtonText(0, STRREF_DONE);
        SummonPopup(5);
        return;
    }
    if (g_pTessel != NULL && g_pTessel->m_bConfirmQuestions) {
        m_nErrorState = ERROR_ARBITRATION;
        m_strErrorText = STRREF_LOCK_QUESTION;
        SetErrorButtonText(0, STRREF_LOCK);
        SetErrorButtonText(1, STRREF_CANCEL);
        SummonPopup(7);
        return;
    }
    LockArbitration();
}

void CScreenMultiPlayer::LockArbitration()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (IsHost()) {
        pGame->MultiplayerSetCharacterCreationLocation();
        pGame->GetMultiplayerSettings().SetArbitrationLockStatus(TRUE);
    } else {
        g_pTavrelTessel->GetTavrelMessage()->SettingsArbitrationLockRequest(TRUE);
    }
}

BOOL CScreenMultiPlayer::EnterFromRunningGame(BOOL bPlaceCharacters)
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    COmnGame* pGame = Game();
    CScreenMultiPlayer* pLobby = pApp != NULL ? pApp->m_pEngineMultiPlayer : NULL;
    if (pGame == NULL || pLobby == NULL || g_pTessel == NULL) {
        return FALSE;
    }
    CEngine* pActive = g_pTessel->m_pActiveEngine;
    const BOOL bCreating = pActive != NULL && pActive == pApp->m_pEngineCharacter
        && pApp->m_pEngineCharacter->m_bCreationMode;
    // The screens that take the lobby's place themselves when they end.
    const BOOL bElsewhere = pActive != pApp->m_pEngineLoad && pActive != pApp->m_pEngineCreateChar
        && pActive != pLobby && pActive != pApp->m_pEngineConnection && !bCreating;
    if (!bElsewhere && !(pActive == pLobby && pLobby->m_nEngineState != 1)) {
        return FALSE;
    }
    if (bPlaceCharacters) {
        pGame->MultiplayerSetCharacterCreationLocation();
    }
    pGame->m_nIconIndex.store(4, std::memory_order_relaxed);
    {
        CSingleLock lock(&pLobby->m_cUIManager.m_csRender, TRUE);
        pLobby->m_nEngineState = 1;
        pLobby->UpdateMainPanel(1);
    }
    if (bElsewhere && pActive != NULL) {
        pActive->SelectEngine(pLobby);
    }
    return TRUE;
}

// The automated runs' host: only with "+host" and "+newgame" (nobody sits at the host). On the
// host's first lobby tick the premade party fills character slots 0-4 (each followed by status
// signal 11); it readies each filled slot it controls or the lobby aid (CDemoLobby) gave, once
// for the slot's creature and controller;
// once "+maxplayers" players are visible, the aid has given them their slots and the game can
// start, it answers TRUE: the tick then starts as a client would.
BOOL CScreenMultiPlayer::UpdateDemoHost()
{
    if (g_pTessel == NULL || !g_pTessel->m_bCommandHost || !g_pTessel->m_bCommandNewGame) {
        return FALSE;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    if (pGame == NULL || !net.GetSessionOpen() || !net.GetSessionHosting() || m_nEngineState != 1) {
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    if (!m_bDemoPartyCreated) {
        m_bDemoPartyCreated = TRUE;
        // The generation screen's premade party, as for a slot created from the lobby: it fills
        // the empty slots it has characters for and comes back to the lobby.
        if (CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar) {
            pCreateChar->StartCreateChar(0, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
            pCreateChar->CreatePremadeParty();
        }
        for (INT n = 0; n < MAX_CHARACTERS; n++) {
            if (pGame->GetCharacterSlot(n) != CGameObjectArray::INVALID_INDEX) {
                settings.SignalCharacterStatus(n, 11, TRUE, TRUE);
            }
        }
    }
    // [Multiplayer] "Demo Controllers" and "Demo Permissions": the slots planned for the players
    // who have joined go to them (the game starts only once they have).
    m_demoLobby.Read(g_pTavrelTessel->GetIniFileName());
    const INT nWanted = g_pTessel->m_nMaxPlayers > 0 ? g_pTessel->m_nMaxPlayers : 1;
    const BOOL bPlanDone = m_demoLobby.Update(settings, nWanted);
    const INT nLocal = net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
    // Each filled slot is readied once for its creature and controller, as a player readies his:
    // a slot that the host's player made unready again (to open its character popup) stays so.
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        const BOOL bOwn = settings.GetCharacterControlledByPlayer(n) == nLocal || m_demoLobby.Gave(n);
        const LONG idCreature = pGame->GetCharacterSlot(n);
        const DWORD idController = settings.m_pnCharacterControlledByPlayer[n];
        if (idCreature == CGameObjectArray::INVALID_INDEX || !bOwn) {
            continue;
        }
        if (m_anDemoReadiedCreature[n] == idCreature && m_anDemoReadiedController[n] == idController) {
            continue;
        }
        m_anDemoReadiedCreature[n] = idCreature;
        m_anDemoReadiedController[n] = idController;
        if (!settings.GetCharacterReady(n)) {
            settings.SetCharacterReady(n, TRUE, TRUE);
        }
    }
    INT nVisible = 0;
    BOOL bAllReady = TRUE;
    for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
        const DWORD idPlayer = net.GetPlayerID(nSlot);
        nVisible += idPlayer != 0 ? 1 : 0;
        bAllReady = bAllReady && (idPlayer == 0 || settings.HasPlayerID(idPlayer));
    }
    // "Demo Party Gold": once a player has joined and every joined player is ready, the party's
    // gold grows on every machine (the runs watch it fall again when a character leaves a slot).
    if (const LONG nGold = m_demoLobby.PartyGoldToGive(); nGold > 0 && nVisible >= 2 && bAllReady) {
        m_demoLobby.GavePartyGold();
        pGame->AddPartyGold(nGold);
    }
    return bPlanDone && nVisible >= nWanted && CanStartGame();
}
