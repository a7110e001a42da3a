// CScreenLoad: construction, engine slots, the list, load, delete, cancel and the popup stack.
#include "CScreenLoad.h"

#include "CGameRemoteObjectArray.h"
#include "CMultiplayerSettings.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenActivationLog.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

namespace {

const CResRef GUILOAD_CHU("GUILOAD");
// Word wrap of a label's flags.
constexpr WORD LABEL_FLAG_WORD_WRAP = 0x100;

// Gives NULL while the application object does not exist. Methods that cannot work without a game
// assert on the result; the timer updates simply skip their game step.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

BOOL InSession()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

// TRUE implies an open session and a non-null g_pTessel, which is why the hosting branches of
// LoadGameSlot use g_pTessel without testing it again.
BOOL IsHosting()
{
    return InSession() && g_pTessel->cNetwork.GetSessionHosting();
}

// The start screen tells the player why the session ended (it is active by now).
void ShowStartDisconnectMessage()
{
    // Does nothing when there is no start screen to show the message on.
    if (CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL) {
        pStart->ShowDisconnectMessage();
    }
}

} // namespace

CScreenLoad::CScreenLoad()
    : m_bCtrlKeyDown(0)
    , m_nLoadMode(0)
    , m_nPopupGameSlot(-1)
    , m_strErrorText(static_cast<STRREF>(-1))
    , m_nNumErrorButtons(0)
    , m_lPopups(m_cUIManager)
    , m_bExpansionGamesOnly(FALSE)
    , m_bHideExpansionGames(FALSE)
{
    // Repeat delay 255 keeps a key from repeating; 0 takes the system's keyboard settings.
    m_pVirtualKeys[0] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_pVirtualKeys[1] = CKeyInfo('8', 0, 0);
    m_pVirtualKeys[2] = CKeyInfo(VK_RETURN, 255, 0);
    m_pVirtualKeys[3] = CKeyInfo(VK_ESCAPE, 255, 0);
    m_pVirtualKeys[4] = CKeyInfo(VK_TAB, 255, 0);
    // The button texts start at the same -1 as m_strErrorText and keep it until
    // OnDeleteButtonClick sets both for its question.
    for (STRREF& strText : m_strErrorButtonText) {
        strText = static_cast<STRREF>(-1);
    }
    SelectVideoMode(0);
}

CScreenLoad::~CScreenLoad() = default;

// ---- engine slots ---------------------------------------------------------------------------

void CScreenLoad::EngineInitialized()
{
    // The layout has to be loaded first: the panels and labels adjusted below come from it.
    CScreenPopupStack::InitCentred(this, GUILOAD_CHU);
    m_pControlWheelFocus = NULL;
    if (CUIPanel* pConfirm = m_cUIManager.GetPanel(PANEL_CONFIRM)) {
        // No popup is up at this point, so the confirmation's controls start out inactive.
        pConfirm->SetControlsActive(FALSE);
    }
    // A long save name stays on one line.
    if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
        for (INT nSlot = 0; nSlot < GAME_SLOTS; nSlot++) {
            CUIControlLabel* pLabel
                = dynamic_cast<CUIControlLabel*>(pMain->GetControl(LABEL_NAME + static_cast<DWORD>(nSlot)));
            if (pLabel != NULL) {
                // Clears one bit and keeps the others: flags of 0x0104 become 0x0004. The cast is
                // needed because the operators widen the WORD to int.
                pLabel->m_wFlags = static_cast<WORD>(pLabel->m_wFlags & ~LABEL_FLAG_WORD_WRAP);
            }
        }
    }
}

void CScreenLoad::EngineActivated()
{
    // The two fonts are registered on activation and unregistered in EngineDeactivated; a font
    // added here needs its counterpart there.
    m_vmFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_vmFontVarnel.RegisterFont();
    m_vmFontStoneSml.SetResRef(CResRef("STONESML"), FALSE, TRUE);
    m_vmFontStoneSml.RegisterFont();
    // With logging on, the activation line the end-to-end scripts wait for.
    LogScreenActivation("CScreenLoad");
    // Draws the rows from the list and top position that StartLoad prepared, so StartLoad belongs
    // before the activation.
    UpdateMainPanel();
    SetCursor(0);
    m_cUIManager.InvalidateRect(NULL);
    COmnGame* pGame = Game();
    if (m_nLoadMode == 0 || m_nLoadMode == 1) {
        // Music starts in modes 0 and 1 and only when no song is current, so a song already
        // playing carries on without a restart. Modes 2 and 3 start nothing.
        if (g_pTessel != NULL && g_pTessel->cSoundMixer.m_nCurrentSong == -1) {
            const BOOL bExpansion = pGame != NULL && pGame->m_bExpansion != 0;
            g_pTessel->cSoundMixer.StartSong(bExpansion ? SONG_START_EXPANSION : SONG_START, 1, 0);
        }
    } else {
        TESSEL_WARNING(m_nLoadMode <= 3);
    }
}

void CScreenLoad::EngineDeactivated()
{
    m_vmFontVarnel.UnregisterFont();
    m_vmFontStoneSml.UnregisterFont();
    m_lPopups.ReleaseCapture();
}

void CScreenLoad::EngineDestroyed()
{
    m_cUIManager.UnInit();
}

void CScreenLoad::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenLoad::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenLoad::OnLButtonDown(LONG x, LONG y)
{
    // The pressed state is set before the UI manager gets the event, so whatever a control does in
    // response already sees the cursor pressed.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenLoad::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenLoad::OnRButtonDown(LONG x, LONG y)
{
    // The right button uses the same single flag as the left one, so the cursor has one pressed
    // look for both.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenLoad::OnRButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenLoad::OnKeyDown(SHORT nKeys)
{
    // The number of keys handled is bounded by the caller's count and by the size of the key
    // table, whichever is smaller.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        switch (nKey) {
        case VK_ESCAPE:
            // Escape takes back one step at a time: it closes an open popup first, and leaves the
            // screen when none is open.
            if (GetTopPopup() != NULL) {
                OnCancelButtonClick();
            } else {
                OnMainCancelButtonClick();
            }
            break;
        case VK_RETURN:
            // Return counts only while a popup is open, where it stands for button 0 and so
            // confirms the deletion. In the plain list it does nothing.
            if (GetTopPopup() != NULL) {
                OnDoneButtonClick();
            }
            break;
        default:
            // Other keys are offered to the controls first. Tab and the print-screen key get their
            // own meaning only if no control has used them.
            if (m_cUIManager.OnKeyDown(nKey)) {
                break;
            }
            if (nKey == VK_TAB) {
                m_cUIManager.ForceToolTip();
            } else if (nKey == VK_SNAPSHOT && g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
                && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        }
    }
}

void CScreenLoad::TimerAsynchronousUpdate()
{
    // Applies to the two multiplayer modes. The settings are sent only when MakePlayersVisible
    // reports TRUE, not on every update.
    if ((m_nLoadMode == 1 || m_nLoadMode == 3) && g_pTavrelTessel != NULL
        && g_pTavrelTessel->cNetwork.MakePlayersVisible()) {
        g_pTavrelTessel->GetTavrelMessage()->SendSettings(CString(""));
    }
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
    // The lobby's settings stay locked while this screen is up.
    COmnGame* pGame = Game();
    // Tested on each update, so a lock released while the screen is still running is taken again
    // at the next one. OnMainCancelButtonClick has to allow for this when it leaves.
    if (pGame != NULL && InSession() && !pGame->GetMultiplayerSettings().m_bArbitrationLockStatus) {
        pGame->GetMultiplayerSettings().SetArbitrationLockStatus(TRUE);
    }
}

void CScreenLoad::TimerSynchronousUpdate()
{
    // The game is updated before the screen is drawn, and the flip comes last so that it presents
    // the frame just rendered.
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

void CScreenLoad::CleanUp()
{
    // Relies on each cancel removing the top popup; with an empty stack the loop does not run.
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
}

// ---- the list ---------------------------------------------------------------------------------

void CScreenLoad::StartLoad(INT nLoadMode)
{
    // The mode decides where the screen leads. After a load, 0 and 2 go to the world screen, 1 and
    // 3 to the multiplayer screen; on cancel all four return to the start screen, and 1 and 3 also
    // close the session.
    m_nLoadMode = nLoadMode;
    RefreshGameSlots();
    // The top row is chosen after the list has been rebuilt, so it can fit the number of saves
    // found.
    m_nTopGameSlot = GetLastTopGameSlot();
}

// Rereads the saves into the slot list but draws nothing. Callers on an active screen follow it
// with UpdateMainPanel, or the rows would go on showing the old list.
void CScreenLoad::RefreshGameSlots()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CStringList* pGames
        = pGame->GetSaveGames(FALSE, FALSE, TRUE, m_bHideExpansionGames, m_bExpansionGamesOnly);
    TESSEL_ASSERT(pGames != NULL);
    BuildLoadList(*pGames, pGame->GetSaveRoot(0));
    // The list of names belongs to this method and is freed once the slots have been built from
    // it.
    delete pGames;
}

void CScreenLoad::UpdateMainPanel()
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    // Without its layout (the resource did not load, which was logged) the screen shows nothing.
    if (pMain == NULL) {
        return;
    }
    UpdateGameSlotRows(this, pMain);
    // Each visible row has its own Load and Delete button, at the base control ID plus the row
    // number. Both are required in the layout.
    for (INT nSlot = 0; nSlot < GAME_SLOTS; nSlot++) {
        CUIControlButton* pLoad = dynamic_cast<CUIControlButton*>(pMain->GetControl(CONTROL_LOAD + nSlot));
        TESSEL_ASSERT(pLoad != NULL);
        pLoad->SetEnabled(IsLoadEnabled(nSlot));
        CUIControlButton* pDelete
            = dynamic_cast<CUIControlButton*>(pMain->GetControl(CONTROL_DELETE + nSlot));
        TESSEL_ASSERT(pDelete != NULL);
        pDelete->SetEnabled(IsDeleteEnabled(nSlot));
    }
}

BOOL CScreenLoad::IsLoadEnabled(INT nSlot)
{
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    // Rows count from the top of the visible part. With m_nTopGameSlot 3 and 5 saves, rows 0 and 1
    // stand for saves 3 and 4 and are enabled; a row that comes to 5 or more is empty and
    // disabled.
    return m_nTopGameSlot + nSlot < m_nNumGameSlots;
}

BOOL CScreenLoad::IsDeleteEnabled(INT nSlot)
{
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    return m_nTopGameSlot + nSlot < m_nNumGameSlots;
}

void CScreenLoad::ScrollTo(INT nTop, BOOL bAlways)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The scroll stands first in the condition, so it happens even when bAlways is set; bAlways
    // merely forces the redraw when the position did not change.
    if (ScrollGameSlots(nTop) || bAlways) {
        UpdateMainPanel();
    }
}

// ---- load -------------------------------------------------------------------------------------

void CScreenLoad::OnLoadButtonClick(INT nSlot)
{
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    TESSEL_ASSERT(Game() != NULL);
    // Repeats the test that enables the button, since an empty row would index past the end of the
    // slot list.
    if (IsLoadEnabled(nSlot)) {
        // A copy: the list is freed on the way.
        const CString sFileName = m_aGameSlots[static_cast<size_t>(m_nTopGameSlot + nSlot)]->m_sFileName;
        LoadGameSlot(sFileName);
    }
}

void CScreenLoad::LoadGameSlot(const CString& sFileName)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The folder or its game record has gone since the listing: nothing happens.
    if (!pGame->IsSaveGameFolder(sFileName, 0, TRUE)) {
        return;
    }
    // LoadGame is not given a name, so the save has to be chosen here before either call below.
    pGame->m_sSaveGame = sFileName;
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    BOOL bLoaded = FALSE;
    if (m_nLoadMode == 3 && IsHosting()) {
        // Every character slot is the host's own for the load.
        INT aControllers[CMultiplayerSettings::MAX_CHARACTERS];
        const INT nLocal = g_pTessel->cNetwork.GetLocalPlayerLocation();
        for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
            // The present controller is saved before it is overwritten, slot by slot, so that the
            // assignment can be put back after the load.
            aControllers[n] = settings.GetCharacterControlledByPlayer(n);
            settings.SetCharacterControlledByPlayer(n, nLocal, FALSE, FALSE);
        }
        bLoaded = pGame->LoadGame(TRUE, FALSE);
        // Runs before bLoaded is looked at, so the players get their character slots back after a
        // failed load as well.
        for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
            settings.SetCharacterControlledByPlayer(n, aControllers[n], FALSE, FALSE);
        }
    } else {
        bLoaded = pGame->LoadGame(TRUE, FALSE);
    }
    if (!bLoaded) {
        // A save the game refused (damaged or hostile) leaves no game: the screen stays with the
        // list as it now is on disk.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // Reread before drawing, so a save that has vanished or changed does not stay on offer.
        // The mode is kept and the player can pick another.
        RefreshGameSlots();
        UpdateMainPanel();
        return;
    }
    ClearGameSlots(this);
    // Modes 0 and 2 are finished once the world screen is selected. Modes 1 and 3 go on to prepare
    // the multiplayer settings below.
    switch (m_nLoadMode) {
    case 0:
    case 2:
        SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        return;
    case 1:
    case 3:
        break;
    default:
        TESSEL_ASSERT(FALSE);
        return;
    }
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    // Confined to mode 1: in mode 3, and on a machine that is not hosting, nothing is broadcast
    // here.
    if (m_nLoadMode == 1 && IsHosting()) {
        // The party's characters go to the other players.
        pMessage->BroadcastCharacterSlotData(TRUE, 0, FALSE);
    }
    settings.SetGameLoadedFlag(TRUE);
    // The loaded game's hand-over is announced by the load itself: the queued changes are dropped.
    pGame->m_cRemoteObjectArray.ClearControlChanges();
    pGame->MultiplayerSetCharacterCreationLocation();
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        // An invalid object index marks an empty character slot. Filled slots are signalled with
        // 11 and empty ones with 12, so every slot gets a status, not just those in use.
        const BOOL bFilled = pGame->GetCharacterSlot(n) != CGameObjectArray::INVALID_INDEX;
        settings.SignalCharacterStatus(n, bFilled ? 11 : 12, TRUE, TRUE);
    }
    settings.m_bClearCharacterSlots = 1;
    if (IsHosting()) {
        for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
            // Clears the ready state of the players first and sets the host's own afterwards. The
            // loop can reach the host's ID too, so the other order could leave the host not ready.
            settings.SetPlayerReady(g_pTessel->cNetwork.GetPlayerID(n), FALSE, FALSE);
        }
        settings.SetPlayerReady(g_pTessel->cNetwork.GetLocalPlayerID(), TRUE, FALSE);
    }
    // Sent after the flags, character statuses and ready states are in place, so the settings go
    // out with the load's results in them.
    pMessage->SendSettings(CString(""));
    pGame->LoadMultiplayerPreferences();
    if (g_pTavrelTessel->m_pEngineMultiPlayer != NULL) {
        // The multiplayer screen's panel is brought up to date before that screen is selected.
        g_pTavrelTessel->m_pEngineMultiPlayer->UpdateMainPanel(1);
        SelectEngine(g_pTavrelTessel->m_pEngineMultiPlayer);
    }
}

// ---- delete -----------------------------------------------------------------------------------

void CScreenLoad::OnDeleteButtonClick(INT nSlot)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    TESSEL_ASSERT(0 <= nSlot && nSlot < GAME_SLOTS);
    if (!IsDeleteEnabled(nSlot)) {
        return;
    }
    TESSEL_ASSERT(m_cUIManager.GetPanel(PANEL_MAIN) != NULL);
    // The index into the whole list is kept, not the row: with the top at 4, row 1 is stored as 5.
    // The answer therefore still names the same save whatever the row would mean by then.
    m_nPopupGameSlot = m_nTopGameSlot + nSlot;
    // The text and both captions are set before the popup is summoned, because ResetErrorPanel
    // fills the panel from these members.
    m_strErrorText = STRREF_DELETE_QUESTION;
    SetErrorButtonText(0, STRREF_DELETE);
    SetErrorButtonText(1, STRREF_CANCEL);
    SummonPopup(PANEL_CONFIRM);
}

void CScreenLoad::OnErrorButtonClick(INT nButton)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Deleting is the one question this screen asks, so the text doubles as a check that the
    // answer belongs to it. A second question would need a case of its own here.
    TESSEL_ASSERT(m_strErrorText == STRREF_DELETE_QUESTION);
    switch (nButton) {
    case 0:
        DismissPopup();
        // The order matters: the slot index refers to the list as it was when the question was
        // asked, so the save is deleted before the list is reread, and the rows are drawn last
        // from the new list.
        DeleteGameSlot(m_nPopupGameSlot);
        RefreshGameSlots();
        UpdateMainPanel();
        break;
    case 1:
        DismissPopup();
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenLoad::OnDoneButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        TESSEL_WARNING(FALSE);
        return;
    }
    // Done stands for button 0 of the confirmation, so it carries out the deletion.
    if (pTop->m_nID == PANEL_CONFIRM) {
        OnErrorButtonClick(0);
    }
}

void CScreenLoad::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DismissPopup();
}

// ---- cancel -----------------------------------------------------------------------------------

void CScreenLoad::OnMainCancelButtonClick()
{
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    TESSEL_ASSERT(pStart != NULL);
    COmnGame* pGame = Game();
    switch (m_nLoadMode) {
    case 0:
    case 2:
        ClearGameSlots(this);
        // The start screen's state is set before it is selected: 1 when coming back from modes 0
        // and 2, 0 once a session has been closed.
        pStart->m_nEngineState = 1;
        SelectEngine(pStart);
        break;
    case 1:
    case 3: {
        // Releases the arbitration lock if a session is open and the lock is held; otherwise it
        // does nothing, so calling it repeatedly does no harm.
        auto unlock = [pGame]() {
            if (pGame != NULL && InSession()) {
                CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
                if (settings.m_bArbitrationLockStatus) {
                    settings.SetGameLoadedFlag(TRUE);
                    settings.SetArbitrationLockStatus(FALSE);
                }
            }
        };
        unlock();
        ClearGameSlots(this);
        // Called a second time because TimerAsynchronousUpdate takes the lock again whenever it
        // finds it released, which can happen while the slots are being cleared. It must come
        // before CloseSession, since without a session the release is skipped.
        unlock();
        g_pTessel->cNetwork.CloseSession(TRUE);
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
        // Comes after the start screen has been selected, as the message is shown there.
        ShowStartDisconnectMessage();
        break;
    }
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// ---- the popup stack --------------------------------------------------------------------------

void CScreenLoad::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenLoad::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

CUIPanel* CScreenLoad::GetTopPopup()
{
    return m_lPopups.GetTop();
}

void CScreenLoad::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pMain != NULL);
    pMain->SetActive(bEnable);
    // The frame panels follow the main panel, so the whole background is switched on or off
    // together. Enabling means a popup has gone, hence the closing sound in that direction only.
    m_lPopups.EnableFramePanels(bEnable);
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
}

void CScreenLoad::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopups.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(PANEL_MAIN));
}

void CScreenLoad::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopups.EnablePopup(nPanel, bEnable);
}

void CScreenLoad::SummonPopup(DWORD nPanel)
{
    // For the confirmation, m_strErrorText and the button texts must already be set;
    // OnDeleteButtonClick does so while holding m_csRender.
    m_lPopups.Summon(*this, nPanel);
}

void CScreenLoad::DismissPopup()
{
    m_lPopups.Dismiss(*this);
}

void CScreenLoad::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    // The confirmation is the only popup of this screen. Another one needs its own branch here and
    // in UpdatePopupPanel, which asserts the same.
    TESSEL_ASSERT(nPanel == PANEL_CONFIRM);
    ResetErrorPanel(pPanel);
}

void CScreenLoad::UpdatePopupPanel(DWORD nPanel)
{
    TESSEL_ASSERT(nPanel == PANEL_CONFIRM);
}

void CScreenLoad::ResetErrorPanel(CUIPanel* pPanel)
{
    // The count is set before the call below, which takes it as the number of buttons to fill:
    // Delete as 0 and Cancel as 1, the same numbers OnErrorButtonClick switches on.
    m_nNumErrorButtons = 2;
    CScreenPopupStack::ResetMessagePanel(pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons);
}
