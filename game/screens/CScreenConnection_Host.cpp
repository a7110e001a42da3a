// CScreenConnection: hosting a session (popup 6, a new or a saved game).
#include "CScreenConnection.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

CNetwork& Net()
{
    return g_pTessel->cNetwork;
}

const char* IniFile()
{
    return g_pTessel->GetIniFileName();
}

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Takes its argument by value, so the caller's string keeps its blanks and just the returned copy
// loses them.
CString Trimmed(CString s)
{
    s.TrimLeft();
    s.TrimRight();
    return s;
}

// Gives the trimmed text, or an empty string when the panel is NULL or the control is absent or no
// edit. An entry of blanks alone therefore reads the same as an empty one.
CString EditText(CUIPanel* pPanel, DWORD nId)
{
    auto* pEdit = pPanel != NULL ? dynamic_cast<CUIControlEdit*>(pPanel->GetControl(nId)) : NULL;
    TESSEL_ASSERT(pEdit != NULL);
    return pEdit != NULL ? Trimmed(pEdit->GetText()) : CString("");
}

} // namespace

void CScreenConnection::ResetCreateGamePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CREATE_GAME);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    auto* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(0));
    TESSEL_ASSERT(pEdit != NULL);
    if (pEdit == NULL) {
        return;
    }
    CTavrelTessel* pApp = g_pTavrelTessel;
    // The name put into control 0 here is what PrepareHost later reads back as the session name.
    // Without the flag, or with an empty name, the edit keeps the text it has.
    if (pApp != NULL && pApp->m_bConnectionScreenFlag && !pApp->m_sCommandHostName.IsEmpty()) {
        pEdit->SetText(pApp->m_sCommandHostName);
        if (COmnGame* pGame = Game()) {
            pGame->m_bExpansion = pApp->m_bExpansion;
        }
    }
    m_cUIManager.SetCapture(pEdit, 2);
    SetHelpText(PANEL_CREATE_GAME, 13, 11320);
}

void CScreenConnection::UpdateCreateGamePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CREATE_GAME);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    // The cast gives NULL when control 14 is no scroll bar, so the wheel then has no target rather
    // than one left from another popup.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(14));
    const BOOL bReady = IsDoneButtonClickable();
    auto* pLoad = dynamic_cast<CUIControlButton*>(pPanel->GetControl(11));
    TESSEL_ASSERT(pLoad != NULL);
    if (pLoad != NULL) {
        pLoad->SetEnabled(bReady);
        pLoad->SetText(FetchString(m_bArenaMode ? 4383 : 13729));
    }
    auto* pNew = dynamic_cast<CUIControlButton*>(pPanel->GetControl(10));
    TESSEL_ASSERT(pNew != NULL);
    if (pNew != NULL) {
        // Arena mode withdraws control 10 whatever bReady says: it is made inactive and its
        // inactive look is switched off as well. Control 11 stays and just changes its text.
        if (m_bArenaMode) {
            pNew->SetActive(FALSE);
            pNew->SetInactiveRender(FALSE);
        } else {
            pNew->SetEnabled(bReady);
        }
    }
    auto* pOther = dynamic_cast<CUIControlButton*>(pPanel->GetControl(15));
    TESSEL_ASSERT(pOther != NULL);
    if (pOther != NULL) {
        COmnGame* pGame = Game();
        // Depends on the flag that ResetCreateGamePanel may have copied from the application, so
        // the reset has to come before this update.
        if (pGame != NULL && pGame->m_bExpansion) {
            pOther->SetText(FetchString(71175));
            pOther->SetEnabled(bReady);
        } else {
            pOther->SetActive(FALSE);
            pOther->SetInactiveRender(FALSE);
        }
    }
}

namespace {

// What both ways to host share, up to the session: FALSE when the connection could not be made,
// the session could not be hosted or the player could not be created (the popup stays), or when a
// step was posted (*pbPosted).
BOOL PrepareHost(CScreenConnection& screen, BYTE nOperation, BOOL* pbPosted)
{
    *pbPosted = FALSE;
    g_pTessel->cSoundMixer.StopMusic(TRUE);
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return FALSE;
    }
    CUIPanel* pPanel = screen.m_cUIManager.GetPanel(CScreenConnection::PANEL_CREATE_GAME);
    const CString sSession = EditText(pPanel, 0);
    const CString sPassword = EditText(pPanel, 4);
    // A load stores the password before the connection is tried, a new game only once the
    // connection stands. If connecting fails, the stored password has thus changed for a load but
    // not for a new game.
    if (nOperation == CScreenConnection::OPERATION_LOAD_GAME) {
        g_pTessel->m_sCommandPassword = sPassword;
    }
    const CString sPlayer = EditText(pPanel, 1);
    // Written before any network call, so the three entries are kept even when hosting fails
    // further down.
    WritePrivateProfileString("Multiplayer", "Player Name", sPlayer, IniFile());
    WritePrivateProfileString("Multiplayer", "Session Password", sPassword, IniFile());
    WritePrivateProfileString("Multiplayer", "Session Name", sSession, IniFile());
    CNetwork& net = Net();
    if (!net.m_bConnectionInitialized) {
        net.InitializeConnectionToServiceProvider(TRUE);
    }
    // The flag is read a second time because it, and not a return value, tells whether the attempt
    // above worked.
    if (!net.m_bConnectionInitialized) {
        return FALSE;
    }
    // The prefix tells the two kinds of session apart for those who join: "Keep" is hosted as
    // "MP-Keep", or as "DM-Keep" in arena mode. UpdateSessionList filters on the first letter and
    // cuts off three characters, so both places must change together.
    net.SetSessionName((screen.m_bArenaMode ? "DM-" : "MP-") + sSession);
    net.m_bSessionNameSet = 1;
    net.SetPassword(sPassword);
    net.m_bPasswordSet = sPassword.IsEmpty() ? 0 : 1;
    net.SetMaxPlayers(g_pTessel->m_nMaxPlayers);
    net.SetSessionKeepAlive(TRUE);
    if (nOperation == CScreenConnection::OPERATION_NEW_GAME) {
        g_pTessel->m_sCommandPassword = sPassword;
    }
    net.SetPlayerName(sPlayer);
    net.m_bPlayerNameSet = 1;
    INT nType = 0;
    net.GetServiceProviderType(net.m_nServiceProvider, &nType);
    // For these two providers hosting goes on in the posted step, so nothing is hosted here. The
    // FALSE makes the callers stop, and *pbPosted sets this case apart from a failure.
    if (nType == CNetwork::SERVICE_PROVIDER_MODEM || nType == CNetwork::SERVICE_PROVIDER_TCPIP) {
        screen.PostStep(nOperation, 1, 0);
        *pbPosted = TRUE;
        return FALSE;
    }
    if (!net.HostNewSession()) {
        screen.SetReleaseConnection(1);
        return FALSE;
    }
    // Zero means success. By now the session exists, so a failure has to close it before the
    // connection is released; when HostNewSession itself fails there is nothing to close.
    if (CScreenConnection::CreatePlayerOnMainThread() != 0) {
        net.CloseSession(TRUE);
        screen.SetReleaseConnection(1);
        return FALSE;
    }
    CScreenConnection::LogHosting();
    {
        // The inner block holds the render lock for the popup alone, so it is free again before
        // the settings are filled.
        CSingleLock lock(&screen.m_cUIManager.m_csRender, TRUE);
        screen.DismissPopup();
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    // Reset goes first because the slot control and the ready mark below are meant to stand on
    // cleared settings.
    settings.Reset();
    for (INT nSlot = 0; nSlot < CMultiplayerSettings::MAX_CHARACTERS; nSlot++) {
        settings.SetCharacterControlledByPlayer(nSlot, 0, TRUE, FALSE);
    }
    // The host is marked ready with TRUE as second argument, while OnPlayerNameDone passes FALSE
    // there for a player who joins.
    settings.SetPlayerReady(net.GetLocalPlayerID(), TRUE, TRUE);
    return TRUE;
}

} // namespace

void CScreenConnection::OnNewGameButtonClick()
{
    BOOL bPosted = FALSE;
    if (!PrepareHost(*this, OPERATION_NEW_GAME, &bPosted)) {
        return;
    }
    // Needs no NULL test: PrepareHost returns TRUE only after it has found the game object.
    COmnGame* pGame = Game();
    pGame->NewGame(TRUE, FALSE);
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CResRef cArea;
    POINT ptArea {};
    POINT ptStart {};
    CRuleTables& rules = pGame->GetRuleTables();
    if (pGame->m_bStartTutorial) {
        rules.GetStartAreaTutorial(&cArea, &ptArea);
        ptStart = rules.GetStartPointTutorial(0);
    } else {
        rules.GetStartArea(&cArea, &ptArea);
        ptStart = rules.GetStartPoint(0);
    }
    CString sArea;
    cArea.CopyToString(sArea);
    settings.SetStartArea(sArea, CPoint(ptStart.x, ptStart.y));
    // The flag counts for one game: it is cleared once the start area has been chosen, so the next
    // new game takes the normal start unless the flag is set again.
    pGame->m_bStartTutorial = 0;
    pGame->LoadMultiplayerPreferences();
    EnterLobby();
    settings.SetArbitrationLockStatus(TRUE);
    g_pTessel->cSoundMixer.StartSong(33, 1, 0);
}

void CScreenConnection::OnLoadGameButtonClick()
{
    BOOL bPosted = FALSE;
    if (!PrepareHost(*this, OPERATION_LOAD_GAME, &bPosted)) {
        return;
    }
    COmnGame* pGame = Game();
    CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
    TESSEL_ASSERT(pLoad != NULL);
    if (pLoad != NULL) {
        // Unlike a new game, this path calls neither NewGame nor EnterLobby. It prepares the load
        // screen and then hands control to it, while the session is already open.
        pLoad->StartLoad(1);
        SelectEngine(pLoad);
    }
    pGame->LoadMultiplayerPreferences();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    settings.SetGameLoadedFlag(FALSE);
    settings.SetArbitrationLockStatus(TRUE);
    g_pTessel->cSoundMixer.StartSong(33, 1, 0);
}
