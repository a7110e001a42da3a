// CScreenMultiPlayer: the screen object, its lifecycle, panels, keys and mouse, and the main
// panel's status lines (see the header).
#include "CScreenMultiPlayer.h"

#include "CChatBuffer.h"
#include "CMultiplayerSettings.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSoundMixer.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

// Runs the multiplayer lobby: its layout and popups, its keys and mouse, and its chat displays.
// EngineInitialized builds the panels once; EngineActivated then registers the fonts and brings
// the panel and both chat displays up to date. The engine state decides the rest: in state 1
// activation starts the lobby music, and in state 2 cancelling goes back to the world screen.
// Enter and Escape go to the topmost popup if one is open, else to the main panel. Two counters
// record how far each chat display has followed the shared chat buffer.
const CResRef GUIMP_CHU("GUIMP");
const CResRef FONT_VARNEL("VARNEL");
const CResRef FONT_STONESML("STONESML");
const CResRef FONT_TOOLFONT("TOOLFONT");
// The popups whose controls start inactive, in the order they are hidden.
const DWORD POPUP_PANELS[] = { 1, 2, 3, 4, 8, 6, 5, 7 };
// The multi-line flag of a label or button.
constexpr DWORD CONTROL_FLAG_MULTILINE = 0x100;

// The permissions popup's tooltips: header, first toggle, last toggle, text.
const struct {
    // Control ids, with both ends of the range included. The first row gives one text to header 64
    // and to controls 13 to 18. A header of -1, as in the last row, means that the group has none.
    INT nHeader, nFirst, nLast;
    STRREF strRef;
} PERMISSION_TOOLTIPS[] = { { 64, 13, 18, 17565 }, { 65, 19, 24, 17566 }, { 66, 25, 30, 17567 },
    { 67, 31, 36, 17568 }, { 68, 37, 42, 17569 }, { 69, 49, 54, 17570 }, { 70, 55, 60, 17571 },
    { -1, 0, 5, 17564 } };

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Buttons and labels keep the flag in different fields, hence the two casts. A NULL control fails
// both and is passed over, so callers need not test. Other flags stay: 0x144 becomes 0x44.
void ClearMultiLine(CUIControlBase* pControl)
{
    if (auto* pButton = dynamic_cast<CUIControlButton*>(pControl)) {
        pButton->m_nTextFlags = static_cast<WORD>(pButton->m_nTextFlags & ~CONTROL_FLAG_MULTILINE);
    } else if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pControl)) {
        pLabel->m_wFlags = static_cast<WORD>(pLabel->m_wFlags & ~CONTROL_FLAG_MULTILINE);
    }
}

} // namespace

// Held in a pointer, so the action can be exchanged without changing its callers. The default does
// nothing if the engine does not exist.
void (*CScreenMultiPlayer::s_pfnCloseSession)() = [] {
    if (g_pTessel != NULL) {
        g_pTessel->cNetwork.CloseSession(TRUE);
    }
};

// Exchangeable in the same way. A missing engine counts as a failure and gives FALSE.
BOOL (*CScreenMultiPlayer::s_pfnDeleteDirectoryFiles)
(const CString& sFolder) = [](const CString& sFolder) -> BOOL {
    return g_pTessel != NULL && g_pTessel->cDimm.DeleteDirectoryFiles(sFolder);
};

CScreenMultiPlayer::CScreenMultiPlayer()
    : m_nCtrlKey(0)
    , m_nShiftKey(0)
    , m_nCapsLockKey(0)
    , m_lPopupStack(m_cUIManager, 10)
    , m_nPopupCharacterSlot(-1)
    , m_nEngineState(0)
    , m_nChatMessageCount(0)
    , m_nPermissionsChatMessageCount(0)
    , m_nErrorState(0)
    , m_strErrorText(static_cast<STRREF>(-1))
    , m_nNumErrorButtons(0)
    , m_nKickPlayerSlot(-1)
    , m_nViewCharacterSlot(-1)
    , m_bStartingGame(FALSE)
    , m_bGameLoaded(0)
{
    // (first key, last key, repeat delay), in the table's order.
    const struct {
        // Both keys of a range are included, so one entry can stand for a run of neighbouring
        // codes; a single key has the same value twice.
        BYTE nFirst, nLast, nDelay;
    } aKeys[] = { { VK_ESCAPE, VK_ESCAPE, 255 }, { '1', '9', 0 }, { VK_SPACE, VK_SPACE, 255 }, { 'A', 'Z', 0 },
        { '0', '0', 0 }, { VK_BACK, VK_BACK, 0 }, { VK_END, VK_HOME, 255 }, { VK_LEFT, VK_DOWN, 0 },
        { VK_SNAPSHOT, VK_SNAPSHOT, 255 }, { VK_INSERT, VK_INSERT, 255 }, { VK_DELETE, VK_DELETE, 0 },
        { VK_NUMPAD0, VK_F12, 255 }, { VK_NUMLOCK, VK_NUMLOCK, 255 }, { VK_RETURN, VK_RETURN, 255 },
        { 192, 192, 0 }, { 189, 189, 0 }, { 187, 187, 0 }, { 219, 219, 0 }, { 221, 221, 0 }, { 220, 220, 0 },
        { 186, 186, 0 }, { 222, 222, 0 }, { 188, 188, 0 }, { 190, 190, 0 }, { 191, 191, 0 },
        { VK_TAB, VK_TAB, 255 }, { 229, 229, 255 } };
    INT nKey = 0;
    for (const auto& keys : aKeys) {
        // The range from VK_END to VK_HOME fills two entries and the one from VK_LEFT to VK_DOWN
        // fills four. The ranges add up to 91 keys; the second test stops the filling at the end
        // of the table. The counter is wider than a byte, so it cannot wrap.
        for (INT n = keys.nFirst; n <= keys.nLast && nKey < NUM_VIRTUAL_KEYS; n++) {
            m_pVirtualKeys[nKey++] = CKeyInfo(static_cast<BYTE>(n), keys.nDelay, 0);
        }
    }
    for (BYTE& nFlag : m_pVirtualKeysFlags) {
        nFlag = 0;
    }
    // A text reference of -1 means that the error button has no text.
    for (STRREF& strText : m_strErrorButtonText) {
        strText = static_cast<STRREF>(-1);
    }
    SelectVideoMode(0);
}

CScreenMultiPlayer::~CScreenMultiPlayer() = default;

BOOL CScreenMultiPlayer::FramePanelsInUse()
{
    const BOOL bDouble = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
    const int nWidth = bDouble ? CVidMode::SCREENWIDTH / 2 : CVidMode::SCREENWIDTH;
    // Compares the width in layout pixels. A screen 1280 wide at double size counts as 640 and
    // gives FALSE; one 1024 wide at normal size gives TRUE.
    return nWidth != 640;
}

void CScreenMultiPlayer::EngineInitialized()
{
    const BOOL bDouble = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
    m_cUIManager.Init(this, GUIMP_CHU, bDouble);
    POINT ptOffset;
    if (bDouble) {
        // The doubled layout is 1280 by 960, so half of what remains is W / 2 - 640 and H / 2 -
        // 480. On 1920 by 1080 that is (320, 60).
        ptOffset.x = CVidMode::SCREENWIDTH / 2 - 640;
        ptOffset.y = CVidMode::SCREENHEIGHT / 2 - 480;
    } else {
        // At normal size the layout is 640 by 480. On 1024 by 768 the offset is (192, 144).
        ptOffset.x = (CVidMode::SCREENWIDTH - 640) / 2;
        ptOffset.y = (CVidMode::SCREENHEIGHT - 480) / 2;
    }
    m_cUIManager.SetOffset(ptOffset);
    if (g_pTavrelTessel != NULL) {
        // The border panels are added after SetOffset, so that call meets only the layout's own
        // panels.
        for (const CHU_PANEL& panel : g_pTavrelTessel->m_aBorderPanels) {
            m_cUIManager.AddPanel(&panel);
        }
    }
    m_pControlWheelFocus = NULL;
    for (DWORD nPanel : POPUP_PANELS) {
        // A popup missing from the layout is skipped without a report.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    // A data set without the lobby's layout leaves the manager unloaded (its own log line names
    // the layout); only a loaded layout must hold the permissions popup.
    CUIPanel* pPermissions = m_cUIManager.GetPanel(1);
    if (pPermissions == NULL) {
        if (m_cUIManager.m_bLoaded) {
            AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        }
    } else {
        for (const auto& tip : PERMISSION_TOOLTIPS) {
            SetControlToolTips(pPermissions, tip.nHeader, tip.nFirst, tip.nLast, tip.strRef);
        }
    }
    CUIPanel* pMain = m_cUIManager.GetPanel(0);
    CUIPanel* pChoice = m_cUIManager.GetPanel(4);
    for (DWORD n = 0; n < MAX_CHARACTERS; n++) {
        if (pMain != NULL) {
            // Player names and character choices stay on one line. Each label and button is looked
            // up on its own, and a missing one is ignored.
            ClearMultiLine(pMain->GetControl(LABEL_PLAYER0 + n));
            ClearMultiLine(pMain->GetControl(CONTROL_PLAYER0 + n));
        }
        if (pChoice != NULL) {
            ClearMultiLine(pChoice->GetControl(n));
        }
    }
}

void CScreenMultiPlayer::SetControlToolTips(CUIPanel* pPanel, INT nHeader, INT nFirst, INT nLast, STRREF strRef)
{
    if (nHeader != -1) {
        CUIControlBase* pControl = pPanel->GetControl(static_cast<DWORD>(nHeader));
        if (pControl == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pControl != NULL", NULL);
        } else {
            pControl->SetToolTipStrRef(strRef);
        }
    }
    // A missing control is reported, but the rest of the range still gets its text. The panel
    // itself must not be NULL.
    for (INT n = nFirst; n <= nLast; n++) {
        CUIControlBase* pControl = pPanel->GetControl(static_cast<DWORD>(n));
        if (pControl == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pControl != NULL", NULL);
            continue;
        }
        pControl->SetToolTipStrRef(strRef);
    }
}

void CScreenMultiPlayer::EngineActivated()
{
    // The fonts are registered before the test for a loaded interface, so that EngineDeactivated,
    // which makes no such test, has a matching registration to undo.
    m_fontVarnel.SetResRef(FONT_VARNEL, FALSE, TRUE);
    m_fontVarnel.RegisterFont();
    m_fontStoneSml.SetResRef(FONT_STONESML, FALSE, TRUE);
    m_fontStoneSml.RegisterFont();
    m_fontToolFont.SetResRef(FONT_TOOLFONT, FALSE, TRUE);
    m_fontToolFont.RegisterFont();
    if (!m_cUIManager.m_bLoaded) {
        // The screen runs without its interface (it was never initialised): nothing to show.
        return;
    }
    RefreshMainPanel();
    SetCursor(0);
    UpdateCharacterSlotButtons();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    m_cUIManager.InvalidateRect(NULL);
    // State 2 leaves the current music alone. Any state other than 1 or 2 gives a warning, but
    // activation goes on.
    if (m_nEngineState == 1) {
        COmnGame* pGame = Game();
        const BOOL bExpansion = pGame != NULL && pGame->m_bExpansion != 0;
        if (g_pTessel != NULL) {
            g_pTessel->cSoundMixer.StartSong(bExpansion ? SONG_LOBBY_EXPANSION : SONG_LOBBY, 2, FALSE);
        }
    } else if (m_nEngineState != 2) {
        WarningFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
    CTavrelMessage* pMessage = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTavrelMessage() : NULL;
    CUIPanel* pMain = m_cUIManager.GetPanel(0);
    CUIPanel* pPermissions = m_cUIManager.GetPanel(1);
    if (pMain == NULL || pPermissions == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pMain->GetControl(CONTROL_CHAT_DISPLAY));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    if (pMessage != NULL) {
        // The old count goes in and the new one comes back, so only this counter decides where the
        // display continues. Leaving the result unused would make the next activation start from
        // the same place again.
        m_nChatMessageCount = pMessage->m_cChatBuffer.UpdateTextDisplay(pText, m_nChatMessageCount);
    }
    pText->ScrollToBottom();
    // Runs over twice the number of characters: the labels form two runs with consecutive ids, and
    // both are blanked.
    for (DWORD n = 0; n < 2 * MAX_CHARACTERS; n++) {
        if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pMain->GetControl(LABEL_PLAYER0 + n))) {
            pLabel->SetText(CString(""));
        }
    }
    auto* pPermText
        = dynamic_cast<CUIControlTextDisplay*>(pPermissions->GetControl(CONTROL_PERMISSIONS_CHAT_DISPLAY));
    if (pPermText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    if (pMessage != NULL) {
        // The permissions popup has its own display of the same buffer, with its own counter,
        // because the two can be cleared or filled at different times.
        m_nPermissionsChatMessageCount
            = pMessage->m_cChatBuffer.UpdateTextDisplay(pPermText, m_nPermissionsChatMessageCount);
    }
    pPermText->ScrollToBottom();
}

void CScreenMultiPlayer::EngineDeactivated()
{
    m_fontVarnel.UnregisterFont();
    m_fontStoneSml.UnregisterFont();
    m_fontToolFont.UnregisterFont();
    if (CUIControlBase* pFocus = m_cUIManager.GetCapture()) {
        // The order matters: the control loses its focus while the manager still knows it.
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

void CScreenMultiPlayer::EngineDestroyed()
{
    // The counterpart of Init in EngineInitialized. Panels fetched earlier should not be used
    // after it.
    m_cUIManager.UnInit();
}

void CScreenMultiPlayer::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenMultiPlayer::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenMultiPlayer::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // Set before the manager gets the click, so the cursor already looks pressed while a
        // control reacts. The release and the right button follow the same order.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenMultiPlayer::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenMultiPlayer::OnRButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenMultiPlayer::OnRButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenMultiPlayer::OnKeyDown(SHORT nKeys)
{
    COmnGame* pGame = Game();
    // The game's key map is needed for the default case, so without a game no key at all is
    // handled, not even Escape.
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // A key used by the manager, for example typed into an edit field, does not act as a
        // shortcut as well.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            break;
        case VK_RETURN:
            // The same key confirms a popup or starts the game, so the popup has to be tested
            // first; otherwise Enter in a popup would start the game behind it.
            if (GetTopPopup() != NULL) {
                OnDoneButtonClick();
            } else {
                StartGame();
            }
            break;
        case VK_ESCAPE:
            if (GetTopPopup() != NULL) {
                OnCancelButtonClick();
            } else {
                OnMainCancel();
            }
            break;
        case VK_SNAPSHOT:
            if (g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
                && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        default:
            // Only the first key-map entry that matches the key and the Ctrl state counts.
            for (INT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
                if (pGame->m_pKeymap[nEntry] == nKey
                    && pGame->m_pKeymapFlags[nEntry] == static_cast<BYTE>(m_nCtrlKey)) {
                    if (nEntry == KEYMAP_CHAT) {
                        FocusChatEdit();
                    }
                    // Stops at the first match even if it is not the chat entry. If the same key
                    // is also mapped to an earlier action, the chat line gets no focus.
                    break;
                }
            }
            break;
        }
    }
}

void CScreenMultiPlayer::FocusChatEdit()
{
    CUIPanel* pTop = GetTopPopup();
    DWORD nPanel = 0;
    DWORD nControl = CONTROL_CHAT_EDIT;
    if (pTop != NULL) {
        // Only the permissions popup has a chat line of its own. Under any other popup the
        // shortcut does nothing, so typing cannot go to a field hidden behind it.
        if (pTop->m_nID != 1) {
            return;
        }
        nPanel = 1;
        nControl = CONTROL_PERMISSIONS_CHAT_EDIT;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CUIControlBase* pEdit = pPanel->GetControl(nControl);
    if (pEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", NULL);
        return;
    }
    m_cUIManager.SetCapture(pEdit, 2);
}

void CScreenMultiPlayer::TimerSynchronousUpdate()
{
    // Without a video mode nothing is drawn either, since there would be no frame to flip.
    if (pVidMode == NULL) {
        return;
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

void CScreenMultiPlayer::UpdateMainPanel(INT nEngineState)
{
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    COmnGame* pGame = Game();
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", NULL);
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_CHAT_DISPLAY));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    // Adds a line to the chat display on each call while the flag is set, so repeated calls repeat
    // the text.
    if (settings.m_bJoinedLate) {
        pText->DisplayString(CString(""), FetchString(STRREF_JOIN_PENDING), pText->m_rgbNameColor,
            pText->m_rgbTextColor, -1, FALSE);
    }
    // Tests the parameter, not the member of the same meaning, so the caller can pass a state that
    // is not stored yet.
    if (nEngineState == 1) {
        // The member copies the setting only in state 1; in other states it keeps its last value.
        m_bGameLoaded = settings.m_bGameLoaded;
        if (!m_bGameLoaded) {
            pText->DisplayString(CString(""), FetchString(STRREF_NOT_LOADED), pText->m_rgbNameColor,
                pText->m_rgbTextColor, -1, FALSE);
        }
    }
}

void CScreenMultiPlayer::OnMainCancel()
{
    switch (m_nEngineState) {
    case 2:
        // The world screen is tested first, and without it the lobby stays open.
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineWorld != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        }
        break;
    case 1:
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenMultiPlayer::ClearChatDisplays()
{
    if (CUIPanel* pPanel = m_cUIManager.GetPanel(0)) {
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_CHAT_DISPLAY));
        if (pText == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        } else {
            pText->RemoveAll();
        }
    }
    // Goes back to 0 together with the text, so the next update starts from the beginning of the
    // chat buffer. With the old count the cleared display would miss the earlier messages. It is
    // reset even if the panel or its display is missing.
    m_nChatMessageCount = 0;
    if (CUIPanel* pPanel = m_cUIManager.GetPanel(1)) {
        auto* pText
            = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_PERMISSIONS_CHAT_DISPLAY));
        if (pText == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        } else {
            pText->RemoveAll();
        }
    }
    // The second display is reset separately, as it keeps its own place in the same buffer.
    m_nPermissionsChatMessageCount = 0;
}
