// CScreenWorld: the three panels that stop the game and wait for the player: the party choice
// (the party holds more characters than it may and the player picks who leaves), the error popup
// (a question with up to two answers, here the confirmation of a removal) and the party death
// panel. Panels and controls change under the UI manager's render lock.
#include "CScreenWorld.h"

#include "CAIAction.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

// Runs a loop between two panels until enough characters have left, and puts up the death panel.
// StartPartyChoice stops the world, swaps the panels and fills the list; a portrait click selects,
// Remove opens the error popup, and its answer goes through OnErrorButtonClick back to
// StartPartyChoice. Done becomes available once m_nPartyChoicesPending is down to zero. The list
// survives the trip through the popup, because it is rebuilt only while m_nChoiceCount is
// negative. The top popup id ties the panels together: DismissPopup reads it to know what to
// close.
COmnGame* ChoiceGame() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

BOOL ChoiceSessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

BOOL ChoiceSessionHost() { return ChoiceSessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

// Not the opposite of ChoiceSessionHost: without a session both are FALSE, so a single player
// keeps all the controls that a client is denied.
BOOL ChoiceSessionClient() { return ChoiceSessionOpen() && !g_pTessel->cNetwork.GetSessionHosting(); }

// Takes no lock itself; the callers hold m_csRender around it. A panel that does not exist is
// skipped.
void PanelControls(CUIManager& manager, DWORD nPanel, BOOL bActive)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->SetControlsActive(bActive);
    }
}

void SetCursorZero()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
}

// The panel's label, when its layout has one.
void SetLabel(CUIPanel* pPanel, DWORD nId, const CString& sText)
{
    if (pPanel != NULL && pPanel->GetControl(nId) != NULL) {
        CTavrelEngine::SetLabelText(pPanel, nId, "%s", static_cast<const char*>(sText));
    }
}

// A missing panel, a missing control and a control of another type all give NULL, so callers need
// only one test.
CUIControlButton* ButtonOf(CUIPanel* pPanel, DWORD nId)
{
    return pPanel != NULL ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId)) : NULL;
}

constexpr DWORD INPUT_MODE_PARTY_CHOICE = 2050;
constexpr DWORD INPUT_MODE_ERROR_POPUP = 32768;
constexpr DWORD INPUT_MODE_DEATH_PANEL = 4096;
constexpr DWORD CONTROL_CHOICE_DONE = 8;
constexpr DWORD CONTROL_CHOICE_REMOVE = 15;
constexpr DWORD CONTROL_CHOICE_WHEEL = 11;
constexpr DWORD LABEL_CHOICE_COUNT = 0x1000000F;
constexpr DWORD LABEL_POPUP_TEXT = 0x0FFFFFFF;
// Fewer than CHOICE_MAX: the list can hold characters that have no portrait button yet. They move
// into view as RemoveChoiceId shifts the list down.
constexpr INT CHOICE_PORTRAITS = 7;
constexpr SHORT ACTION_LEAVE_PARTY = 21;
constexpr STRREF STRREF_REMOVE_YES = 17507;
constexpr STRREF STRREF_REMOVE_NO = 13727;

} // namespace

void CScreenWorld::StartPartyChoice()
{
    COmnGame* pGame = ChoiceGame();
    if (pGame == NULL) {
        return;
    }
    // 1.
    pGame->SetInteractionState(4);
    SetCursorZero();
    // 2.
    DismissPopup();
    // The new id is set only after DismissPopup, which acts on the old one. Set earlier, it would
    // make DismissPopup run StopPartyChoice on the panel that is about to open.
    const DWORD nPanel = GetPartyChoicePanelId();
    SetTopPopupId(static_cast<LONG>(nPanel));
    // 3.
    pGame->GetWorldTimer().StopTime();
    m_bPaused = TRUE;
    {
        // The active message window is recorded now because step 6 turns all of them off;
        // StopPartyChoice later calls RestoreTextWindow.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // 4.
        m_nRestoreTextPanelId = GetActiveTextWindowId();
    }
    // 5.
    pGame->GetGameSave().SetInputMode(INPUT_MODE_PARTY_CHOICE);
    {
        // The render lock is held for the panel switches only and is released before
        // SetPendingViewport, which takes a lock of its own.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // 6.
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, FALSE);
        PanelControls(m_cUIManager, PANEL_SMALL_MESSAGES, FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId4(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId3(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId2(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId1(), FALSE);
        PanelControls(m_cUIManager, GetDialogPanelId(), FALSE);
    }
    // 7.
    if (nPanel == 24) {
        SetPendingViewport(COmnara::VIEWPORT_RECT_5, FALSE);
    } else if (nPanel == 16) {
        SetPendingViewport(COmnara::VIEWPORT_RECT_6, FALSE);
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // 8.
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (pPanel != NULL) {
            m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_CHOICE_WHEEL));
            pPanel->SetControlsActive(TRUE);
            // A client sees the choice but cannot make it. This has to follow
            // SetControlsActive(TRUE), which would turn the two buttons on again.
            if (ChoiceSessionClient()) {
                for (DWORD nId : { CONTROL_CHOICE_DONE, CONTROL_CHOICE_REMOVE }) {
                    if (CUIControlBase* pControl = pPanel->GetControl(nId)) {
                        pControl->SetActive(FALSE);
                    }
                }
            }
        }
    }
    // 9.
    FillPartyChoice();
}

void CScreenWorld::FillPartyChoice()
{
    COmnGame* pGame = ChoiceGame();
    // A negative count means that the list is out of date. On the way back from the error popup
    // the count is zero or more, so the shortened list is kept and a character just removed is not
    // offered again from the portraits.
    if (pGame != NULL && m_nChoiceCount < 0) {
        m_nChoiceCount = 0;
        INT nLeftOut = 0;
        auto Offer = [&](LONG id) {
            if (id == -1) {
                return;
            }
            if (m_nChoiceCount < CHOICE_MAX) {
                m_aChoiceIds[m_nChoiceCount++] = id;
            } else {
                nLeftOut++;
            }
        };
        // The party in portrait order without the player's own character, then the newcomers.
        const LONG nOwn = pGame->GetCharacterSlot(0);
        for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
            const LONG id = pGame->m_characterPortraits[n];
            if (id != nOwn) {
                Offer(id);
            }
        }
        // Newcomers come last, so they are the first to be left out. With five companions and
        // seven newcomers, ten of the twelve are offered and the last two newcomers wait for the
        // next list.
        for (INT n = 0; n < pGame->m_aPartyOverflow.GetSize(); n++) {
            // The array's elements are pointer-sized but carry ids, hence the step through
            // intptr_t before narrowing to LONG.
            Offer(static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_aPartyOverflow.GetAt(n))));
        }
        for (INT n = m_nChoiceCount; n < CHOICE_MAX; n++) {
            m_aChoiceIds[n] = -1;
        }
        // The list has room for ten; the others come back when it is rebuilt after Done.
        if (nLeftOut > 0 && g_bLoggingOn) {
            g_logLine.Format("CScreenWorld: party choice offers %d of %d characters\n", static_cast<int>(m_nChoiceCount),
                static_cast<int>(m_nChoiceCount + nLeftOut));
            LogWrite(&g_logFile, &g_logLine);
        }
    }
    // The selection is dropped on every fill, including after a removal was declined, so the
    // player has to pick again before Remove is enabled.
    m_nChoiceSelected = -1;
    UpdatePartyChoice();
    if (CUIPanel* pPanel = m_cUIManager.GetPanel(GetPartyChoicePanelId())) {
        pPanel->InvalidateRect(NULL);
    }
}

void CScreenWorld::UpdatePartyChoice()
{
    COmnGame* pGame = ChoiceGame();
    CUIPanel* pPanel = m_cUIManager.GetPanel(GetPartyChoicePanelId());
    TESSEL_ASSERT_MSG(pPanel != NULL, "pPanel != NULL");
    if (pPanel == NULL || pGame == NULL) {
        return;
    }
    const BOOL bClient = ChoiceSessionClient();
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    for (INT n = 0; n < CHOICE_PORTRAITS; n++) {
        auto* pPortrait = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(static_cast<DWORD>(n)));
        TESSEL_ASSERT_MSG(pPortrait != NULL, "pPortrait != NULL");
        if (pPortrait == NULL) {
            continue;
        }
        const LONG id = GetChoiceId(n);
        // An empty portrait is switched off here, but the other branch never switches one on. That
        // relies on StartPartyChoice having activated the whole panel before the fill.
        if (id == -1) {
            pPortrait->SetEnabled(FALSE);
            pPortrait->SetActive(FALSE);
        } else {
            pPortrait->SetEnabled(!bClient);
            pPortrait->SetSelected(id == m_nChoiceSelected);
        }
    }
    CString sCount;
    // Shows how many characters still have to leave, not how many are in the list.
    sCount.Format("%d", static_cast<INT>(pGame->m_nPartyChoicesPending));
    SetLabel(pPanel, LABEL_CHOICE_COUNT, sCount);
    CUIControlButton* pRemove = ButtonOf(pPanel, CONTROL_CHOICE_REMOVE);
    CUIControlButton* pDone = ButtonOf(pPanel, CONTROL_CHOICE_DONE);
    TESSEL_ASSERT_MSG(pRemove != NULL && pDone != NULL, "pButton != NULL");
    if (pRemove != NULL) {
        pRemove->SetEnabled(CanRemoveChoice());
    }
    if (pDone != NULL) {
        pDone->SetEnabled(CanFinishChoice());
    }
}

// Gives -1 for every index outside the filled part of the list, also while the count is -1, so
// callers can pass a portrait number unchecked.
LONG CScreenWorld::GetChoiceId(INT nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nChoiceCount || nIndex >= CHOICE_MAX) {
        return -1;
    }
    return m_aChoiceIds[nIndex];
}

// Closes the gap and keeps the order: removing 8 from 5, 8, 9 leaves 5, 9, -1 with a count of 2.
// An id that is not in the list changes nothing, and neither does -1, since the fill never stores
// it among the counted entries.
void CScreenWorld::RemoveChoiceId(LONG nId)
{
    for (INT n = 0; n < m_nChoiceCount && n < CHOICE_MAX; n++) {
        if (m_aChoiceIds[n] == nId) {
            for (INT k = n; k + 1 < m_nChoiceCount && k + 1 < CHOICE_MAX; k++) {
                m_aChoiceIds[k] = m_aChoiceIds[k + 1];
            }
            m_nChoiceCount--;
            m_aChoiceIds[m_nChoiceCount] = -1;
            return;
        }
    }
}

void CScreenWorld::OnChoicePortraitClick(INT nIndex)
{
    const LONG id = GetChoiceId(nIndex);
    if (ChoiceSessionClient() || id == -1) {
        return;
    }
    // A second click on the same portrait clears the selection.
    m_nChoiceSelected = m_nChoiceSelected == id ? -1 : id;
    UpdatePartyChoice();
}

BOOL CScreenWorld::CanRemoveChoice()
{
    return !ChoiceSessionClient() && m_nChoiceSelected != -1;
}

BOOL CScreenWorld::CanFinishChoice()
{
    COmnGame* pGame = ChoiceGame();
    return !ChoiceSessionClient() && pGame != NULL && pGame->m_nPartyChoicesPending <= 0;
}

// The choice panel is only switched off and StopPartyChoice is not run, as that would bring back
// the bottom bar and the message window behind the question. The question and both answers are
// stored before ShowErrorPopup, which reads them.
void CScreenWorld::OnChoiceRemoveClick()
{
    if (!CanRemoveChoice()) {
        return;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, GetPartyChoicePanelId(), FALSE);
    }
    SetTopPopupId(-1);
    m_nErrorStrRef = STRREF_REMOVE_QUESTION;
    SetErrorButtonText(0, STRREF_REMOVE_YES);
    SetErrorButtonText(1, STRREF_REMOVE_NO);
    ShowErrorPopup(2);
}

void CScreenWorld::OnChoiceDoneClick()
{
    if (!CanFinishChoice()) {
        return;
    }
    COmnGame* pGame = ChoiceGame();
    if (ChoiceSessionHost() && g_pTavrelTessel != NULL) {
        // The clients close their panels too; they stay paused when the game was paused before.
        g_pTavrelTessel->m_cTavrelMessage.SendPartyOverflowDone(m_nPausedBeforeDialog != 0 ? 1 : 0);
    }
    // Marks the list for rebuilding, so the next StartPartyChoice reads the portraits and the
    // newcomers afresh.
    m_nChoiceCount = -1;
    DismissPopup();
    // Time starts again only if the game was running before; a game that was already paused stays
    // paused with the panel gone.
    if (m_nPausedBeforeDialog == 0) {
        if (pGame != NULL) {
            pGame->GetWorldTimer().StartTime();
        }
        m_bPaused = FALSE;
    }
}

// Leaves the world timer, m_bPaused and the list alone. DismissPopup also calls this when another
// popup takes over, and then the game must not start running; OnChoiceDoneClick restarts time
// itself.
void CScreenWorld::StopPartyChoice()
{
    COmnGame* pGame = ChoiceGame();
    if (pGame != NULL) {
        pGame->SetInteractionState(4);
        pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    }
    RestoreTextWindow();
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, GetPartyChoicePanelId(), FALSE);
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, TRUE);
        if (CUIPanel* pBar = m_cUIManager.GetPanel(PANEL_BOTTOM_BAR)) {
            pBar->InvalidateRect(NULL);
        }
    }
    SetTopPopupId(-1);
}

void CScreenWorld::SetErrorButtonText(INT nIndex, STRREF strref)
{
    if (!(0 <= nIndex && nIndex < CSCREENWORLD_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nIndex && nIndex < CSCREENWORLD_ERROR_BUTTONS", nullptr);
        return;
    }
    m_aErrorButtonStrRefs[nIndex] = strref;
}

STRREF CScreenWorld::GetErrorButtonText(INT nIndex) const
{
    if (!(0 <= nIndex && nIndex < CSCREENWORLD_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nIndex && nIndex < CSCREENWORLD_ERROR_BUTTONS", nullptr);
        return static_cast<STRREF>(-1);
    }
    return m_aErrorButtonStrRefs[nIndex];
}

// Does not dismiss an earlier popup, so the caller has to take that down first. Answer n is
// written to control n + 1: with two buttons, texts 0 and 1 go to controls 1 and 2.
void CScreenWorld::ShowErrorPopup(INT nNumButtons)
{
    if (!(0 <= nNumButtons && nNumButtons < CSCREENWORLD_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nNumButtons && nNumButtons < CSCREENWORLD_ERROR_BUTTONS", nullptr);
        return;
    }
    COmnGame* pGame = ChoiceGame();
    const DWORD nPanel = GetErrorPanelId();
    SetTopPopupId(static_cast<LONG>(nPanel));
    if (pGame != NULL) {
        pGame->GetWorldTimer().StopTime();
    }
    m_bPaused = TRUE;
    if (pGame != NULL) {
        pGame->GetGameSave().SetInputMode(INPUT_MODE_ERROR_POPUP);
    }
    // The texts are fetched before the render lock is taken, so drawing is not held up by the
    // lookups.
    const CString sText = FetchString(m_nErrorStrRef);
    CString aButtons[CSCREENWORLD_ERROR_BUTTONS];
    for (INT n = 0; n < nNumButtons; n++) {
        aButtons[n] = FetchString(m_aErrorButtonStrRefs[n]);
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    pPanel->SetControlsActive(TRUE);
    pPanel->InvalidateRect(NULL);
    SetLabel(pPanel, LABEL_POPUP_TEXT, sText);
    for (INT n = 0; n < nNumButtons; n++) {
        if (CUIControlButton* pButton = ButtonOf(pPanel, static_cast<DWORD>(n + 1))) {
            pButton->SetText(aButtons[n]);
        }
    }
}

void CScreenWorld::OnErrorButtonClick(INT nIndex)
{
    if (m_nErrorStrRef != STRREF_REMOVE_QUESTION) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    COmnGame* pGame = ChoiceGame();
    if (nIndex == 0) {
        // The id is read here because the selection is cleared below and again by the fill.
        const LONG id = m_nChoiceSelected;
        if (id != -1 && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageAddAction(CAIAction(ACTION_LEAVE_PARTY), id, id), FALSE);
        }
        // One removal settles one pending choice: from 2 it drops to 1, and Done stays disabled
        // until a second character goes.
        if (pGame != NULL && pGame->m_nPartyChoicesPending > 0) {
            pGame->m_nPartyChoicesPending--;
        }
        RemoveChoiceId(id);
        m_nChoiceSelected = -1;
    } else if (nIndex != 1) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    // Both answers end here. The popup is closed while its id is still the top one, then the
    // choice opens again on the same list.
    DismissPopup();
    StartPartyChoice();
}

void CScreenWorld::ShowDeathPanel()
{
    COmnGame* pGame = ChoiceGame();
    if (pGame == NULL) {
        return;
    }
    pGame->SetInteractionState(4);
    SetCursorZero();
    DismissPopup();
    SetTopPopupId(static_cast<LONG>(PANEL_DEATH));
    pGame->GetWorldTimer().StopTime();
    m_bPaused = TRUE;
    m_nHideInterfaceCount = 0;
    pGame->GetGameSave().SetInputMode(INPUT_MODE_DEATH_PANEL);
    const BOOL bSession = ChoiceSessionOpen();
    const BOOL bHost = ChoiceSessionHost();
    // Single player, host and client each get their own text; the quit label below only differs
    // between single player and a session.
    const CString sText = FetchString(!bSession ? 16498 : (bHost ? 19377 : 11331));
    const CString sQuit = FetchString(!bSession ? 15417 : 13906);
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, PANEL_BOTTOM_BAR, FALSE);
        PanelControls(m_cUIManager, PANEL_SMALL_MESSAGES, FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId4(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId3(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId2(), FALSE);
        PanelControls(m_cUIManager, GetTextWindowPanelId1(), FALSE);
        PanelControls(m_cUIManager, GetDialogPanelId(), FALSE);
    }
    SetPendingViewport(COmnara::VIEWPORT_RECT_4, FALSE);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DEATH);
    if (pPanel == NULL) {
        return;
    }
    pPanel->SetControlsActive(TRUE);
    const BOOL bEnabled = !m_bHardPaused;
    CUIControlButton* pLoad = ButtonOf(pPanel, 1);
    CUIControlButton* pQuit = ButtonOf(pPanel, 2);
    if (pLoad != NULL) {
        // Loading is open to a single player and to the host, never to a client. A hard pause
        // disables both buttons for everyone.
        pLoad->SetEnabled(bEnabled && !(bSession && !bHost));
    }
    if (pQuit != NULL) {
        pQuit->SetEnabled(bEnabled);
        pQuit->SetText(sQuit);
    }
    SetLabel(pPanel, LABEL_POPUP_TEXT, sText);
    pPanel->InvalidateRect(NULL);
}

// Starts time without asking whether the game was paused before, unlike OnChoiceDoneClick. It
// brings back the small message window whichever size was up when the panel opened.
void CScreenWorld::HideDeathPanel()
{
    COmnGame* pGame = ChoiceGame();
    if (pGame != NULL) {
        pGame->SetInteractionState(4);
        pGame->GetWorldTimer().StartTime();
    }
    m_bPaused = FALSE;
    if (pGame != NULL) {
        pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        PanelControls(m_cUIManager, PANEL_DEATH, FALSE);
        for (DWORD nPanel : { PANEL_BOTTOM_BAR, PANEL_SMALL_MESSAGES }) {
            PanelControls(m_cUIManager, nPanel, TRUE);
            if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
                pPanel->InvalidateRect(NULL);
            }
        }
    }
    SetTopPopupId(-1);
    // The control holding the capture loses its focus first, while GetCapture still gives access
    // to it.
    if (CUIControlBase* pCapture = m_cUIManager.GetCapture()) {
        pCapture->KillFocus();
        m_cUIManager.ClearCapture();
    }
}
