// CScreenOptions: the screen object, its engine slots, the popup stack with Done and Cancel, and
// the copies of the options record the option popups put back.
#include "CScreenOptions.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "CGameOptions.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

const CResRef GUIOPT_CHU("GUIOPT");
const CResRef FONT_VARNEL("VARNEL");
const CResRef FONT_STONESML("STONESML");

COmnGame* Game()
{
    return ScreenStoreSupport::Game();
}

void SetCursorPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL) {
        pCursor->m_bPressed = bPressed;
    }
}

// Tells which panels own an entry in m_lSavedOptions. Done and Cancel pop one copy for a panel
// accepted here, so a new option popup has to be covered by this test and must push its copy when
// it opens. The character sounds panel is named separately from the range.
BOOL IsOptionPopup(DWORD nPanel)
{
    return (nPanel >= CScreenOptions::PANEL_GRAPHICS && nPanel <= CScreenOptions::PANEL_AUTOPAUSE)
        || nPanel == CScreenOptions::PANEL_CHARACTER_SOUNDS;
}

// The record copied whole except the automatic speed adjustment's states: the main thread reads
// those as atomics, and a copy taken when a popup opened holds no newer measurement.
void CopyOptionsKeepingAutomated(CGameOptions& dst, const CGameOptions& src)
{
    // offsetof needs a standard-layout type and memcpy a trivially copyable one. A member that
    // breaks either, such as a CString, stops the build here instead of corrupting the record at
    // run time.
    static_assert(std::is_standard_layout_v<CGameOptions> && std::is_trivially_copyable_v<CGameOptions>);
    constexpr size_t nStatesBegin = offsetof(CGameOptions, m_aAutomatedState);
    constexpr size_t nStatesEnd = nStatesBegin + sizeof(CGameOptions::m_aAutomatedState);
    // The record is copied in two pieces around the states. If they took bytes 100 to 107 of a
    // 200-byte record, bytes 0 to 99 and 108 to 199 would be copied and the 8 between them left as
    // they are in dst.
    std::memcpy(reinterpret_cast<BYTE*>(&dst), reinterpret_cast<const BYTE*>(&src), nStatesBegin);
    std::memcpy(reinterpret_cast<BYTE*>(&dst) + nStatesEnd, reinterpret_cast<const BYTE*>(&src) + nStatesEnd,
        sizeof(CGameOptions) - nStatesEnd);
}

} // namespace

// m_piKeymapTool starts zeroed, since a NULL hProcess is how the tick and the destructor know that
// no key-map editor is being watched.
CScreenOptions::CScreenOptions()
    : m_piKeymapTool {}
{
    const SHORT nKeys = PartyScreenKeys::Fill(m_pVirtualKeys, NUM_VIRTUAL_KEYS, FALSE);
    TESSEL_ASSERT(nKeys == NUM_VIRTUAL_KEYS);
    // Sets aside room for ten copies; the list still starts empty and can grow beyond that.
    m_lSavedOptions.reserve(10);
    SelectVideoMode(0);
    m_bCtrlKeyDown = 0;
}

// Closes the handle only. An editor that is still running goes on after the screen object is gone.
CScreenOptions::~CScreenOptions()
{
    if (m_piKeymapTool.hProcess != NULL) {
        CloseHandle(m_piKeymapTool.hProcess);
    }
}

// ---- engine slots ----

void CScreenOptions::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, GUIOPT_CHU);
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    m_bFromStartScreen = 0;
    static const DWORD s_aPopups[] = { 3, 4, 5, 6, 7, 12, 8, 9, 10, 13 };
    for (DWORD nPanel : s_aPopups) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    // Drawn over the side bar, the portraits and the main panel, under the popups.
    if (m_cUIManager.GetPanel(PANEL_FRONT_END) != NULL && m_cUIManager.GetPanel(PANEL_MAIN) != NULL) {
        m_cUIManager.MovePanelAfter(PANEL_FRONT_END, PANEL_MAIN);
    }
}

// Runs each time the screen comes to the front and picks one of three states: a popup still on the
// stack is activated again, a visit from the game shows the main panel, and a visit from the start
// screen opens the front-end popup with the main panel off.
void CScreenOptions::EngineActivated()
{
    // The runs follow the screens by this line.
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenOptions: activated\n");
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    // The fonts are registered for as long as the screen is active; EngineDeactivated is the
    // counterpart that unregisters them.
    m_vfVarnel.SetResRef(FONT_VARNEL, FALSE, TRUE);
    m_vfVarnel.RegisterFont();
    m_vfStoneSml.SetResRef(FONT_STONESML, FALSE, TRUE);
    m_vfStoneSml.RegisterFont();
    COmnGame* pGame = Game();
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (CUIPanel* pFrontEnd = m_cUIManager.GetPanel(PANEL_FRONT_END)) {
            const BOOL bExpansion = pGame != NULL && pGame->m_bExpansion != 0;
            pFrontEnd->m_mosBackground.m_cResMosaic.SetResRef(
                CResRef(bExpansion ? "START" : "StartOld"), FALSE, FALSE);
        }
        if (CUIPanel* pTop = GetTopPopup()) {
            CUIPanel* pGraphics = m_cUIManager.GetPanel(PANEL_GRAPHICS);
            auto* pFull = pGraphics != NULL ? dynamic_cast<CUIControlButton3State*>(pGraphics->GetControl(9)) : NULL;
            if (pFull != NULL && g_pTessel != NULL) {
                // The display mode may have changed while another screen was active, so the button
                // is set from the engine's present state.
                pFull->SetSelected(g_pTessel->FullScreen() != 0);
            }
            // FALSE marks a return to a popup that was already open, as opposed to the first
            // activation made by SummonPopup.
            ActivatePopupPanel(pTop->m_nID, FALSE);
        } else if (!m_bFromStartScreen) {
            // A visit from the start screen left the main panel off.
            if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
                pMain->SetControlsActive(TRUE);
                pMain->SetInactiveRender(TRUE);
            }
            UpdateMainPanel();
        } else {
            SummonPopup(PANEL_FRONT_END);
            if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
                pMain->SetControlsActive(FALSE);
                pMain->SetInactiveRender(FALSE);
            }
        }
        // Portraits and side bar buttons are refreshed only for a visit from the game; one from
        // the start screen leaves them alone.
        if (!m_bFromStartScreen) {
            EnablePortraits(PANEL_RIGHT);
            UpdateSideBarButtons();
        }
    }
    SetCursor(0);
    if (COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL) {
        pCursor->SetCursor(0, FALSE, -1);
    }
    m_cUIManager.InvalidateRect(NULL);
    // What the key-map editor wrote.
    if (pGame != NULL) {
        pGame->LoadKeymap();
    }
}

// Both option stores are written here, so changes are saved whichever way the screen is left.
void CScreenOptions::EngineDeactivated()
{
    m_vfVarnel.UnregisterFont();
    m_vfStoneSml.UnregisterFont();
    if (COmnGame* pGame = Game()) {
        pGame->SaveOptions();
    }
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->SaveProgramOptions();
    }
}

// The popup stack holds pointers to panels obtained from the manager, so it is emptied before
// UnInit takes the interface down.
void CScreenOptions::EngineDestroyed()
{
    m_lPopups.RemoveAll();
    m_lSavedOptions.clear();
    m_cUIManager.UnInit();
}

void CScreenOptions::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenOptions::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenOptions::OnLButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenOptions::OnLButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenOptions::OnRButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenOptions::OnRButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnRButtonUp(x, y);
}

// The screen's periodic work. The game under it is kept going, then the cursor and the controls
// are updated; the drawing is left to TimerSynchronousUpdate.
void CScreenOptions::TimerAsynchronousUpdate()
{
    // A key-map editor that has ended: the window may never have lost the activation (there need
    // be no window manager to minimise it), so the key map is read again here too.
    if (m_piKeymapTool.hProcess != NULL) {
        DWORD dwExit = 0;
        // A failed query is treated like an ended process, so a handle that can no longer be read
        // is not polled for ever.
        if (!GetExitCodeProcess(m_piKeymapTool.hProcess, &dwExit) || dwExit != STILL_ACTIVE) {
            CloseHandle(m_piKeymapTool.hProcess);
            // Zeroed after the close so that neither a later tick nor the destructor closes the
            // same handle again.
            m_piKeymapTool = PROCESS_INFORMATION {};
            if (COmnGame* pGame = Game()) {
                pGame->LoadKeymap();
            }
        }
    }
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL) {
        if (pVidMode != NULL) {
            pCursor->ApplyToVidMode(pVidMode);
        }
    }
}

void CScreenOptions::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// Accepts 0 up to m_nCharacters - 1 and ignores other values. The selection is stored even when
// the interface is not loaded; only the redrawing is skipped then.
void CScreenOptions::SelectCharacter(LONG nCharacter)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    const LONG nOld = m_nSelectedCharacter;
    m_nSelectedCharacter = nCharacter;
    SetCursor(0);
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    UpdateMainPanel();
    if (CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT)) {
        // Both portraits change their look, the one losing the selection and the one gaining it.
        // Going from 0 to 2 redraws controls 0 and 2; a negative old value has no portrait.
        for (LONG n : { nOld, nCharacter }) {
            if (CUIControlBase* pPortrait = n >= 0 ? pRight->GetControl(static_cast<DWORD>(n)) : NULL) {
                pPortrait->InvalidateRect();
            }
        }
    }
}

// Closes the popups by cancelling from the top down, so the saved options go back in the reverse
// order of opening. If the front-end popup is on the stack, its cancel also selects the start
// screen.
void CScreenOptions::CleanUp()
{
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
}

// ---- panels and popups ----

CUIPanel* CScreenOptions::GetTopPopup()
{
    return m_lPopups.GetTop();
}

// Puts a popup on top of the stack. What lay beneath, the former top popup or the main panel, is
// switched off first, and a mouse capture is let go so that a control below does not keep
// receiving input.
void CScreenOptions::SummonPopup(DWORD nPanel)
{
    m_lPopups.ReleaseCapture();
    if (CUIPanel* pTop = GetTopPopup()) {
        ShowPopupPanel(pTop->m_nID, FALSE);
    } else {
        EnableMainPanel(FALSE);
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    // The panel joins the stack before the four calls below, so GetTopPopup already returns it to
    // anything they call.
    m_lPopups.AddTail(pPanel);
    // The runs follow the popups by this line.
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenOptions: popup %lu\n", static_cast<unsigned long>(nPanel));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    ResetPopupPanel(nPanel);
    EnablePopupPanel(nPanel, TRUE);
    ShowPopupPanel(nPanel, TRUE);
    ActivatePopupPanel(nPanel, TRUE);
}

// Takes the top popup off and hands control back to what lies beneath, the next popup or else the
// main panel. It does not touch the saved options; Done and Cancel pop those themselves before
// calling this.
void CScreenOptions::DismissPopup()
{
    m_lPopups.ReleaseCapture();
    if (m_lPopups.IsEmpty()) {
        return;
    }
    CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPopups.RemoveTail());
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    EnablePopupPanel(pPanel->m_nID, FALSE);
    if (pPanel->m_nID == PANEL_SOUND && g_pTessel != NULL) {
        // Puts back the halving that ResetPopupPanel noted when the sound popup was opened.
        g_pTessel->cSoundMixer.HalveMusicVolume(m_bMusicHalved);
    }
    if (CUIPanel* pTop = GetTopPopup()) {
        EnablePopupPanel(pTop->m_nID, TRUE);
        ShowPopupPanel(pTop->m_nID, TRUE);
        ActivatePopupPanel(pTop->m_nID, FALSE);
    } else {
        EnableMainPanel(TRUE);
        UpdateMainPanel();
    }
}

// Switches the main, left and right panels together, and does nothing unless the three of them
// exist. The portraits and side bar buttons are updated last, so their own state is applied on top
// of the general switch.
void CScreenOptions::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMainPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    TESSEL_WARNING(pMainPanel != NULL);
    TESSEL_WARNING(pLeftPanel != NULL);
    TESSEL_WARNING(pRightPanel != NULL);
    if (pMainPanel == NULL || pLeftPanel == NULL || pRightPanel == NULL) {
        return;
    }
    // The sound belongs to the return to the main panel; opening a popup passes FALSE and does not
    // play it here.
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
    }
    pMainPanel->SetActive(bEnable);
    pLeftPanel->SetActive(bEnable);
    pRightPanel->SetActive(bEnable);
    m_lPopups.EnableFramePanels(bEnable);
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
}

void CScreenOptions::UpdateMainPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    const BOOL bSession = g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
    // Loading and saving are open to a player without a session and to the host of one. A client
    // in a session has both buttons disabled.
    const BOOL bMayFile = !bSession || g_pTessel->cNetwork.GetSessionHosting();
    for (DWORD nId : { CONTROL_LOAD, CONTROL_SAVE }) {
        if (auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId))) {
            pButton->SetEnabled(bMayFile);
        }
    }
    // "v<major>.<minor>.<private build>" from the program's version block.
    int nMajor = 0;
    int nMinor = 0;
    // Takes a version written with commas or with points. "2, 14, 0, 7" yields 2 and 14 at once.
    // For "2.14" the first format stops after the 2 and returns 1, so the second reads it again
    // from the start. If neither fits, the numbers not read stay 0.
    if (std::sscanf(static_cast<const char*>(g_sProductVersion), "%d, %d", &nMajor, &nMinor) != 2) {
        std::sscanf(static_cast<const char*>(g_sProductVersion), "%d.%d", &nMajor, &nMinor);
    }
    CString sVersion;
    sVersion.Format("v%d.%d.%s", nMajor, nMinor, static_cast<const char*>(g_sPrivateBuild));
    if (pPanel->GetControl(LABEL_VERSION) != NULL) {
        SetLabelText(pPanel, LABEL_VERSION, "%s", static_cast<const char*>(sVersion));
    }
}

// For a message popup, m_nNumErrorButtons must be set before the popup is summoned, because it
// decides which buttons stay usable.
void CScreenOptions::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopups.ShowPopup(nPanel, bEnable, m_cUIManager.GetPanel(PANEL_MAIN));
    // A message popup's buttons beyond those it shows stay off when its controls come on.
    if (bEnable && nPanel >= PANEL_MESSAGE_1 && nPanel <= PANEL_MESSAGE_3) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        // The buttons are controls numbered from 0. With m_nNumErrorButtons at 1, control 0 is
        // left on and those from 1 up to the limit are turned off.
        for (INT n = m_nNumErrorButtons; pPanel != NULL && n < CSCREENOPTIONS_ERROR_BUTTONS; n++) {
            if (CUIControlBase* pButton = pPanel->GetControl(static_cast<DWORD>(n))) {
                pButton->SetActive(FALSE);
            }
        }
    }
}

void CScreenOptions::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopups.EnablePopup(nPanel, bShow);
}

// Brings a popup to its opening state before it is shown. Message popups have their own reset and
// the front-end popup needs none; the option popups get their default help text. A panel without
// an entry in the table ends at the assertion, so a new option popup needs a row there.
void CScreenOptions::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    static const struct {
        DWORD nPanel;
        STRREF strHelp;
    } s_aDefaultHelp[] = {
        { PANEL_GRAPHICS, 18038 },
        { PANEL_SOUND, 18040 },
        { PANEL_CHARACTER_SOUNDS, 18041 },
        { PANEL_GAMEPLAY, 18042 },
        { PANEL_FEEDBACK, 18043 },
        { PANEL_AUTOPAUSE, 18044 },
    };
    switch (nPanel) {
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
    case PANEL_MESSAGE_3:
        ResetErrorPanel(pPanel);
        return;
    case PANEL_SOUND:
        // The sound system restarted, the music at its full volume while the popup is open.
        if (g_pTessel != NULL) {
            g_pTessel->StopSound();
            g_pTessel->StartSound();
            // Noted before the next call lifts the halving, because DismissPopup needs the earlier
            // state to restore it. A saved music volume other than 0 is taken to mean that the
            // music is halved.
            m_bMusicHalved = g_pTessel->cSoundMixer.m_nSavedMusicVolume != 0 ? 1 : 0;
            g_pTessel->cSoundMixer.HalveMusicVolume(FALSE);
        }
        break;
    case PANEL_FRONT_END:
        return;
    default:
        break;
    }
    for (const auto& h : s_aDefaultHelp) {
        if (h.nPanel == nPanel) {
            SetHelpText(nPanel, HelpDisplayOf(nPanel), h.strHelp);
            if (nPanel == PANEL_GRAPHICS || nPanel == PANEL_SOUND || nPanel == PANEL_GAMEPLAY) {
                pPanel->InvalidateRect(NULL);
            }
            return;
        }
    }
    AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
}

// Passes control to the popup's own activation code. bFirst is TRUE when SummonPopup has just
// opened it, and FALSE when a popup above it has closed or the screen has become active again.
void CScreenOptions::ActivatePopupPanel(DWORD nPanel, BYTE bFirst)
{
    switch (nPanel) {
    case PANEL_MAIN:
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
    case PANEL_MESSAGE_3:
        break;
    case PANEL_FRONT_END:
        m_cUIManager.InvalidateRect(NULL);
        break;
    case PANEL_GRAPHICS:
        ActivateGraphicsPopup(bFirst);
        break;
    case PANEL_SOUND:
        ActivateSoundPopup(bFirst);
        break;
    case PANEL_CHARACTER_SOUNDS:
        ActivateCharacterSoundsPopup(bFirst);
        break;
    case PANEL_GAMEPLAY:
        ActivateGameplayPopup(bFirst);
        break;
    case PANEL_FEEDBACK:
        ActivateFeedbackPopup(bFirst);
        break;
    case PANEL_AUTOPAUSE:
        ActivateAutoPausePopup(bFirst);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

// Replaces the content of a help display with one string from the talk table. The string is
// fetched before the render lock is taken, which keeps the locked part down to clearing and
// refilling the control.
void CScreenOptions::SetHelpText(DWORD nPanel, DWORD nControl, STRREF strref)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl));
    TESSEL_WARNING(pText != NULL);
    if (pText == NULL) {
        return;
    }
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    pText->RemoveAll();
    // The text goes through "%s" because it is data: a percent sign in it would otherwise be read
    // as a format directive.
    DisplayText(pText, "%s", static_cast<const char*>(str.szText));
}

// Drops both fonts and registers them anew under the names EngineActivated gave them. Cancelling
// the graphics popup uses this once the old options are back.
void CScreenOptions::RefreshFonts()
{
    m_vfVarnel.UnregisterFont();
    m_vfStoneSml.UnregisterFont();
    m_vfVarnel.RegisterFont();
    m_vfStoneSml.RegisterFont();
}

// Keeps a full copy of the options as they are now. Copies are stacked like the popups, so one
// popup's copy is not lost when another opens over it.
void CScreenOptions::PushOptionsBackup(const CGameOptions* pOptions)
{
    TESSEL_ASSERT(pOptions != NULL);
    if (pOptions == NULL) {
        return;
    }
    m_lSavedOptions.push_back(std::make_unique<CGameOptions>(*pOptions));
}

// Removes the newest copy. With NULL it is dropped and the changes stand, which is what Done
// wants; with a record it is written back, which is what Cancel wants. An empty stack leaves the
// record alone.
void CScreenOptions::PopOptionsBackup(CGameOptions* pRestore)
{
    TESSEL_ASSERT(!m_lSavedOptions.empty());
    if (m_lSavedOptions.empty()) {
        return;
    }
    // Ownership is moved out first, since pop_back destroys the list's element and the copy is
    // still needed below.
    std::unique_ptr<CGameOptions> pCopy = std::move(m_lSavedOptions.back());
    m_lSavedOptions.pop_back();
    if (pRestore != NULL) {
        CopyOptionsKeepingAutomated(*pRestore, *pCopy);
    }
}

// Acts on the top popup. A message popup answers with its first button, an option popup keeps its
// changes, and the front-end popup leads back to the start screen.
void CScreenOptions::OnDoneButtonClick()
{
    CUIPanel* pPanel = GetTopPopup();
    if (pPanel == NULL) {
        WarningFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    const DWORD nPanel = pPanel->m_nID;
    switch (nPanel) {
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
        OnErrorButtonClick(0);
        return;
    case PANEL_MESSAGE_3:
        // The player has to pick one of the three buttons.
        return;
    default:
        break;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The graphics choices are applied while the popup is still on the stack and before its saved
    // copy is dropped.
    if (nPanel == PANEL_GRAPHICS) {
        ApplyGraphics(pPanel);
    }
    if (IsOptionPopup(nPanel)) {
        PopOptionsBackup(NULL);
        DismissPopup();
    } else if (nPanel == PANEL_FRONT_END) {
        DismissPopup();
        m_bFromStartScreen = 0;
        // The lock taken here is released before the switch of screens, so SelectEngine does not
        // run under it.
        lock.Unlock();
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStart != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineStart);
        }
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

// Closes the top popup and takes back what was changed in it. Message popups have nothing to
// restore, and the front-end popup returns to the start screen just as Done does.
void CScreenOptions::OnCancelButtonClick()
{
    CUIPanel* pPanel = GetTopPopup();
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    const DWORD nPanel = pPanel->m_nID;
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (nPanel) {
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
    case PANEL_MESSAGE_3:
        DismissPopup();
        break;
    case PANEL_FRONT_END:
        DismissPopup();
        m_bFromStartScreen = 0;
        lock.Unlock();
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStart != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineStart);
        }
        break;
    default: {
        if (!IsOptionPopup(nPanel)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
            break;
        }
        COmnGame* pGame = Game();
        TESSEL_ASSERT(pGame != NULL);
        if (pGame == NULL) {
            break;
        }
        // The record has to be restored first: the steps below bring the sound, the fonts and the
        // shadow flag back into line with it.
        PopOptionsBackup(&pGame->m_cOptions);
        // What the popup applied while it was open goes back with the record.
        if (nPanel == PANEL_SOUND) {
            pGame->ApplyVolumeSettings();
        } else if (nPanel == PANEL_GRAPHICS) {
            if (CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL) {
                // Brightness and gamma were kept in members of this screen, so they are put back
                // into the video mode from there and not from the options record.
                pMode->m_nBrightnessCorrection = m_nOldBrightness;
                pMode->m_nGammaCorrection = m_nOldGamma;
            }
            RefreshFonts();
            // This global repeats an option of the record, so it has to be set again once the
            // record has its old values.
            g_bTranslucentShadows = pGame->m_cOptions.m_graphicsTranslucentShadows;
            m_cUIManager.InvalidateRect(NULL);
        }
        DismissPopup();
        break;
    }
    }
}

// The help display of each option popup.
DWORD CScreenOptions::HelpDisplayOf(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_GRAPHICS:
        return 33;
    case PANEL_SOUND:
        return 14;
    case PANEL_CHARACTER_SOUNDS:
        return 16;
    case PANEL_GAMEPLAY:
        return 40;
    case PANEL_FEEDBACK:
        return 28;
    case PANEL_AUTOPAUSE:
        return 15;
    default:
        return 0;
    }
}
