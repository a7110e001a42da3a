// CScreenStore: the screen object, its engine slots, input, the main panel and the popup stack.
#include "CScreenStore.h"

#include "COmnCursor.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CTavrelMessage.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "ScreenActivationLog.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

using ScreenStoreSupport::Game;

namespace {

// One row of KEY_RUNS: nCount consecutive key codes starting at nFirstCode, all with the same
// nDelay. The constructor expands the rows into single keys, so { '1', 9, 0 } becomes the keys '1'
// to '9', and { VK_LEFT, 4, 0 } the four arrow keys, whose codes follow each other.
struct SKeyRun {
    BYTE nFirstCode;
    BYTE nCount;
    BYTE nDelay;
};

// The 91 keys the screen polls (rate 0 everywhere): delay 255 for the keys that do not repeat, 0
// (the system's settings) for the others.
constexpr SKeyRun KEY_RUNS[] = {
    { VK_ESCAPE, 1, 255 },
    { '1', 9, 0 },
    { VK_SPACE, 1, 255 },
    { 'A', 26, 0 },
    { '0', 1, 0 },
    { VK_BACK, 1, 0 },
    { VK_END, 1, 255 },
    { VK_HOME, 1, 255 },
    { VK_LEFT, 4, 0 },
    { VK_SNAPSHOT, 1, 255 },
    { VK_INSERT, 1, 255 },
    { VK_DELETE, 1, 0 },
    { VK_NUMPAD0, 10, 255 },
    { VK_MULTIPLY, 1, 255 },
    { VK_ADD, 1, 0 },
    { VK_SEPARATOR, 1, 255 },
    { VK_SUBTRACT, 1, 0 },
    { VK_DECIMAL, 1, 255 },
    { VK_DIVIDE, 1, 255 },
    { VK_F1, 12, 255 },
    { VK_NUMLOCK, 1, 255 },
    { VK_RETURN, 1, 255 },
    { VK_OEM_3, 1, 0 },
    { VK_OEM_MINUS, 1, 0 },
    { VK_OEM_PLUS, 1, 0 },
    { VK_OEM_4, 1, 0 },
    { VK_OEM_6, 1, 0 },
    { VK_OEM_5, 1, 0 },
    { VK_OEM_1, 1, 0 },
    { VK_OEM_7, 1, 0 },
    { VK_OEM_COMMA, 1, 0 },
    { VK_OEM_PERIOD, 1, 0 },
    { VK_OEM_2, 1, 0 },
    { VK_TAB, 1, 255 },
    { VK_PROCESSKEY, 1, 255 },
};

// The key-map entry that focuses the chat edit.
constexpr SHORT KEYMAP_CHAT = 26;

// The panels whose controls start inactive when a game starts.
constexpr DWORD INACTIVE_PANELS[] = { 4, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 3, 15, 16 };

// Gives NULL while there is no application object, so callers test the result before they touch
// the world screen's pause state.
CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

} // namespace

CScreenStore::CScreenStore()
{
    INT nKey = 0;
    // nKey runs on across the rows, so the table's order fixes each key's index: Escape gets 0,
    // '1' to '9' get 1 to 9, Space gets 10 and 'A' gets 11.
    for (const SKeyRun& run : KEY_RUNS) {
        for (BYTE n = 0; n < run.nCount; n++) {
            m_pVirtualKeys[nKey++] = CKeyInfo(static_cast<BYTE>(run.nFirstCode + n), run.nDelay, 0);
        }
    }
    // The rows must fill m_pVirtualKeys exactly. The check comes after the writes, so a row added
    // to KEY_RUNS needs NUM_VIRTUAL_KEYS raised with it.
    TESSEL_ASSERT(nKey == NUM_VIRTUAL_KEYS);
    m_vmFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, FALSE);
    m_vmFontStoneSml.SetResRef(CResRef("STONESML"), FALSE, FALSE);
    m_vmFontToolFont.SetResRef(CResRef("TOOLFONT"), FALSE, FALSE);
    SelectVideoMode(0);
}

CScreenStore::~CScreenStore()
{
    // An open bag is closed while m_pStore still exists, the same order as in EngineGameUninit.
    if (m_pBag != NULL) {
        CloseBag(FALSE);
    }
    delete m_pStore;
    // Cleared at once, so that nothing called below can reach the deleted store through the
    // member.
    m_pStore = NULL;
    m_cResStore = CResRef();
    DestroyGroupItems(TRUE);
    DestroySpellItems();
    DestroyIdentifyItems();
    DestroyStoreItems(TRUE);
}

DWORD CScreenStore::GetMainPanelId() const
{
    // NO_PANEL lets callers switch on the result without a null test of their own; SelectCharacter
    // has a case for it.
    return m_pMainPanel != NULL ? m_pMainPanel->m_nID : NO_PANEL;
}

// ---- lifecycle ----

void CScreenStore::EngineGameInit()
{
    // This has to come first: the loop at the end looks its panels up in the UI manager.
    CScreenPopupStack::InitCentred(this, CResRef("GUISTORE"));
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    m_pMainPanel = NULL;
    m_nTopGroupItem = m_nTopStoreItem = m_nTopSpellItem = m_nTopIdentifyItem = m_nTopDrinkItem = 0;
    m_nStoreCost = m_nGroupCost = m_nSpellCost = m_nIdentifyCost = 0;
    m_pStore = NULL;
    m_pBag = NULL;
    m_pButtonBar = NULL;
    m_pChatDisplay = NULL;
    m_nChatMessageCount = 0;
    m_nTavernRumour = m_nTempleRumour = -1;
    m_nQuantity = -1;
    m_nQuantityItem = -1;
    m_bQuantityStoreItem = TRUE;
    for (DWORD nPanel : INACTIVE_PANELS) {
        // A panel the layout does not have is passed over without an assertion.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

void CScreenStore::EngineGameUninit()
{
    if (m_pBag != NULL) {
        CloseBag(FALSE);
    }
    {
        // The render lock covers the item lists and the popup stack while they are emptied. The
        // block ends it before the store is deleted and the UI manager is shut down.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DestroyGroupItems(TRUE);
        DestroyStoreItems(TRUE);
        DestroySpellItems();
        DestroyIdentifyItems();
        m_lPopups.RemoveAll();
    }
    delete m_pStore;
    m_pStore = NULL;
    m_cResStore = CResRef();
    m_bStoreOpen = FALSE;
    // These pointers refer to the UI manager's panels and controls, so they are dropped before
    // UnInit. TimerAsynchronousUpdate, for one, tests m_pChatDisplay before using it.
    m_pMainPanel = NULL;
    m_pButtonBar = NULL;
    m_pChatDisplay = NULL;
    m_cUIManager.UnInit();
}

void CScreenStore::EngineActivated()
{
    LogScreenActivation("CScreenStore");
    // Without a loaded layout there are no panels to refresh, and the bag pause at the end is not
    // entered either.
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    m_vmFontVarnel.RegisterFont();
    m_vmFontStoneSml.RegisterFont();
    m_vmFontToolFont.RegisterFont();
    if (m_pButtonBar != NULL) {
        CUIControlBase* pIcon = m_pButtonBar->GetControl(5);
        if (pIcon == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pIcon != NULL", nullptr);
        } else if (CUIControlButtonIcon* pButton = dynamic_cast<CUIControlButtonIcon*>(pIcon)) {
            // The icon depends on the current store, so it is fetched anew at each activation. A
            // control 5 of another type is left as it is, without an assertion.
            CResRef art;
            GetStoreArtResRef(art);
            pButton->SetIcon(art);
        }
        for (INT n = 1; n <= CSCREENSTORE_NUM_BOTTOMBUTTONS; n++) {
            CUIControlBase* pButton = m_pButtonBar->GetControl(static_cast<DWORD>(n));
            if (pButton == NULL) {
                AssertionFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
                continue;
            }
            // Controls count from 1 but the button functions from 0: control 1 takes the text of
            // button 0. The same shift appears wherever the bottom buttons are walked.
            pButton->SetToolTipStrRef(GetBottomButtonStrRef(n - 1));
        }
    }
    // With a popup on top the main panel is left alone, as in UpdatePartyGoldStatus.
    if (GetTopPopup() == NULL) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        UpdateMainPanel();
    }
    CheckEnableButtonBar();
    CheckEnablePortraits();
    UpdateSideBarButtons();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bVisible = TRUE;
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    m_cUIManager.InvalidateRect(NULL);
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    // Opening a bag as the store pauses the world, but only outside a session; in a session
    // neither this method nor EngineDeactivated touches the pause or the clock.
    if (pWorld != NULL && pGame != NULL && m_pStore != NULL
        && m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG
        && !SessionServices::InSession()) {
        // The old pause state must be read before the store(1) below overwrites it.
        // EngineDeactivated puts it back: a world that was already paused (1) stays paused with
        // its clock stopped, while one that was running (0) gets its clock started again.
        m_bPausedBeforeBag = pWorld->m_bPaused.load();
        pWorld->m_nPausedBeforeStore = m_bPausedBeforeBag;
        pGame->GetWorldTimer().StopTime();
        pWorld->m_bPaused.store(1);
    }
}

void CScreenStore::EngineDeactivated()
{
    m_vmFontVarnel.UnregisterFont();
    m_vmFontStoneSml.UnregisterFont();
    m_vmFontToolFont.UnregisterFont();
    // The popup stack lets go of the mouse and key capture before the early return below, so this
    // happens in a session too.
    m_lPopups.ReleaseCapture();
    CScreenWorld* pWorld = World();
    COmnGame* pGame = Game();
    if (pWorld == NULL || pGame == NULL || SessionServices::InSession() || !m_cUIManager.m_bLoaded) {
        return;
    }
    // Only a bag restores the remembered state. For any other store type, or no store, the world
    // is left unpaused whatever its state was.
    if (m_pStore != NULL && m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG) {
        pWorld->m_bPaused.store(m_bPausedBeforeBag);
    } else {
        pWorld->m_bPaused.store(0);
    }
    // The clock follows the flag just written, so a world that was paused before the bag was
    // opened does not start running.
    if (pWorld->m_bPaused.load() == 0) {
        pGame->GetWorldTimer().StartTime();
    }
}

// ---- input ----

void CScreenStore::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenStore::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenStore::OnLButtonDown(LONG x, LONG y)
{
    // The cursor's pressed state is set before the controls get the click. OnLButtonUp clears it
    // whether or not a control takes the release, and the right button shares the same flag.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenStore::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenStore::OnRButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenStore::OnRButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenStore::OnKeyDown(SHORT nKeys)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    // The first nKeys entries of m_pVirtualKeysFlags are the codes of the keys to handle; the
    // second test keeps the index inside the array. Each key goes through the controls, the fixed
    // keys, the digits and the key map in that order, and the first stage that takes it ends its
    // turn.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // A key that a control has taken must not also work as a shortcut, or typing into an edit
        // could leave the store or change the member.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            // Inside the switch, "continue" goes on to the next key of the loop, so a fixed key
            // never reaches the digits or the key map.
            continue;
        case VK_RETURN:
            // Enter and Escape act on the top popup if there is one and on the whole screen
            // otherwise. Both tests are made per key, so a popup closed by one key is already gone
            // for the next key of the same call.
            if (GetTopPopup() == NULL) {
                LeaveStore();
            } else {
                OnPopupDone();
            }
            continue;
        case VK_ESCAPE:
            if (GetTopPopup() == NULL) {
                LeaveToWorld();
            } else {
                OnPopupCancel();
            }
            continue;
        case VK_SNAPSHOT:
            if (pVidMode != NULL) {
                pVidMode->RequestPrintScreen();
            }
            continue;
        case VK_ADD:
            // Plus and minus on the number pad only change the amount in the quantity popup.
            // Elsewhere they are used up without effect.
            if (GetTopPopup() != NULL && GetTopPopup()->m_nID == PANEL_QUANTITY) {
                IncrementQuantity();
            }
            continue;
        case VK_SUBTRACT:
            if (GetTopPopup() != NULL && GetTopPopup()->m_nID == PANEL_QUANTITY) {
                DecrementQuantity();
            }
            continue;
        default:
            // This leaves the switch only; the key goes on to the digits and the key map below.
            break;
        }
        if (nKey >= '1' && nKey <= '6') {
            if (GetTopPopup() == NULL) {
                // '1' to '6' give portraits 0 to 5: '3' is 51, less 49 for '1', so 2. While a
                // popup is up the digit does nothing, but it still does not reach the key map.
                SelectCharacter(nKey - '1');
            }
            continue;
        }
        for (SHORT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
            // The key and the Ctrl state must both match the entry.
            if (pGame->GetKeymap(nEntry) != nKey || pGame->GetKeymapFlag(nEntry) != m_bCtrlKeyDown) {
                continue;
            }
            if (nEntry == KEYMAP_CHAT) {
                FocusChatEdit();
            }
            // The search ends at the first matching entry even if it does nothing here. If an
            // entry below KEYMAP_CHAT has the same key and Ctrl state, the chat edit is not
            // focused.
            break;
        }
    }
}

// ---- timers ----

void CScreenStore::TimerAsynchronousUpdate()
{
    if (m_pChatDisplay != NULL && g_pTavrelTessel != NULL) {
        // The returned count is kept and passed in again at the next update, so the display goes
        // on from where it stopped. EngineGameInit sets it back to 0.
        m_nChatMessageCount = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer.UpdateTextDisplay(
            m_pChatDisplay, m_nChatMessageCount);
    }
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL && pVidMode != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenStore::TimerSynchronousUpdate()
{
    // Without a video mode the whole step is skipped, the game's own synchronous update included.
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    // The side bar is hidden on this screen and nothing else covers its column: it is cleared, so
    // that the picture of the screen before (the world's view) does not stay there.
    if (CUIPanel* pLeft = m_cUIManager.GetPanel(PANEL_LEFT)) {
        // The column is painted only while the panel draws nothing itself, that is, when it is
        // neither active nor set to draw while inactive.
        if (m_cUIManager.m_bLoaded && !pLeft->IsActive() && !pLeft->m_bInactiveRender) {
            // Right and bottom are origin plus size: an origin x of 10 and a width of 64 give 10
            // and 74.
            const RECT rColumn = { pLeft->m_ptOrigin.x, pLeft->m_ptOrigin.y,
                pLeft->m_ptOrigin.x + pLeft->m_size.cx, pLeft->m_ptOrigin.y + pLeft->m_size.cy };
            pVidMode->FillRect(0, pVidMode->ApplyBrightnessContrast(RGB(0, 0, 0)), 0, rColumn);
        }
    }
    // The panels are drawn after the black fill so that they lie on top of it, and the flip comes
    // last to show the finished picture.
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- the trading member ----

void CScreenStore::SelectCharacter(LONG nPortrait)
{
    // The number keys also come through here, so hiding the portraits blocks the keyboard as well.
    // The range is tested before IsCharacterAvailable is asked about the number.
    CUIPanel* pPortraits = m_cUIManager.GetPanel(PANEL_PORTRAITS);
    if (pPortraits == NULL || !pPortraits->IsActive() || nPortrait < 0 || nPortrait >= COMNGAME_MAXCHARACTERS
        || !IsCharacterAvailable(static_cast<SHORT>(nPortrait))) {
        return;
    }
    // Held to the end, so that no picture is drawn with the new member and the old lists.
    // UpdateMainPanel locks m_csRender again inside, so the lock must allow the same thread to
    // enter twice.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const LONG nOld = m_nSelectedCharacter;
    m_nSelectedCharacter = nPortrait;
    // In a session the character is claimed: every character slot that holds the member is brought
    // up to date from the player who controls it.
    COmnGame* pGame = Game();
    if (SessionServices::InSession() && pGame != NULL && g_pTavrelTessel != NULL) {
        const LONG id = pGame->GetCharacterId(static_cast<SHORT>(nPortrait));
        // An id of -1 (no member) fails the condition before the first pass, so empty slots are
        // not claimed by mistake.
        for (INT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS && id != -1; nSlot++) {
            if (pGame->GetCharacterSlot(nSlot) == id) {
                g_pTavrelTessel->m_cTavrelMessage.DemandCharacterSlot(FALSE, static_cast<SHORT>(nSlot), FALSE);
            }
        }
    }
    // An open bag is not carried over to the new member. The store list is rebuilt right after the
    // bag is closed.
    if (m_pBag != NULL) {
        CloseBag(TRUE);
        UpdateStoreItems();
    }
    switch (GetMainPanelId()) {
    case PANEL_BUYSELL:
        // Only the member's side is reset here; the store's list keeps its selection and scroll
        // position, unlike in ResetMainPanel. The cost is computed last because it depends on the
        // selection just cleared.
        UpdateGroupItems();
        SelectAllGroupItems(FALSE);
        SetTopGroupItem(0);
        UpdateGroupCost();
        break;
    case PANEL_IDENTIFY:
        UpdateIdentifyItems();
        SelectAllIdentifyItems(FALSE);
        SetTopIdentifyItem(0);
        UpdateIdentifyCost();
        break;
    case PANEL_HEAL:
        // The spell list's selection and scroll position are not reset here, while ResetMainPanel
        // clears both.
        UpdateSpellItems();
        UpdateSpellCost();
        break;
    case PANEL_STEAL:
        UpdateGroupItems();
        SelectAllGroupItems(FALSE);
        SetTopGroupItem(0);
        break;
    case NO_PANEL:
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", nullptr);
        break;
    default:
        break;
    }
    UpdateMainPanel();
    // Both the old and the new portrait are redrawn, so that the selection mark moves. Choosing
    // the same member again only marks one portrait twice.
    for (LONG n : { nOld, nPortrait }) {
        if (CUIControlBase* pControl = pPortraits->GetControl(static_cast<DWORD>(n))) {
            pControl->InvalidateRect();
        }
    }
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenStore::UpdatePartyGoldStatus()
{
    // While a popup is up, the gold shown on the main panel is not refreshed from here.
    if (GetTopPopup() == NULL) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        UpdateMainPanel();
    }
}

void CScreenStore::CleanUp()
{
    // Cancel does nothing while the world screen does not let the party leave; a popup it leaves
    // up is dismissed directly, so that the loop ends.
    while (GetTopPopup() != NULL) {
        CUIPanel* pTop = GetTopPopup();
        OnPopupCancel();
        // Comparing the pointers tells a cancel without effect from one that uncovered the popup
        // below. In the second case the loop goes round again and gives that popup its own cancel.
        if (GetTopPopup() == pTop) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            DismissPopup();
        }
    }
}

// ---- main panel ----

void CScreenStore::UpdateMainPanel()
{
    // No store is a normal state and returns quietly; a store without a main panel is asserted.
    if (m_pStore == NULL) {
        return;
    }
    if (m_pMainPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pButtonBar != NULL) {
        // The bar's scroll bar becomes the wheel's target before the panel's own update below
        // runs. A bar without such a control 7 leaves the target NULL.
        m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(m_pButtonBar->GetControl(7));
        if (CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(m_pButtonBar->GetControl(0))) {
            // Worked out again at each update, because whether the party may leave can change
            // while the screen is open.
            pDone->SetEnabled(CanLeaveStore());
        }
    }
    switch (m_pMainPanel->m_nID) {
    case PANEL_BUYSELL:
        UpdateBuySellPanel();
        break;
    case PANEL_IDENTIFY:
        UpdateIdentifyPanel();
        break;
    case PANEL_HEAL:
        UpdateHealPanel();
        break;
    case PANEL_STEAL:
        UpdateStealPanel();
        break;
    case PANEL_ROOMS:
        UpdateRoomPanel();
        break;
    case PANEL_DRINKS:
        UpdateDrinkPanel();
        break;
    case PANEL_DONATE:
        UpdateDonatePanel();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

void CScreenStore::SelectMainPanel(DWORD nPanel)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // An open bag is closed before the panel changes, so the new panel starts from the rebuilt
    // store list.
    if (m_pBag != NULL) {
        CloseBag(TRUE);
        UpdateStoreItems();
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    // For an unknown panel the old main panel stays selected and active, though an open bag has
    // been closed by then.
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
        return;
    }
    if (m_pMainPanel != NULL) {
        // The old panel is switched off before the new one goes on, so that two main panels never
        // take input together.
        m_pMainPanel->SetControlsActive(FALSE);
    }
    m_pMainPanel = pPanel;
    m_pMainPanel->SetControlsActive(TRUE);
    m_pMainPanel->InvalidateRect(NULL);
    if (m_pButtonBar == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pButtonBar != NULL", nullptr);
    } else {
        for (INT n = 1; n <= CSCREENSTORE_NUM_BOTTOMBUTTONS; n++) {
            CUIControlButton3State* pButton
                = dynamic_cast<CUIControlButton3State*>(m_pButtonBar->GetControl(static_cast<DWORD>(n)));
            if (pButton == NULL) {
                AssertionFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
                continue;
            }
            // Every bottom button is set, not just the new one, which also clears the mark of the
            // button chosen before.
            pButton->SetSelected(GetBottomButtonPanel(n - 1) == nPanel);
        }
    }
    // The reset must come first: it rebuilds the lists and clears selection and scroll position,
    // and the update then shows the result.
    ResetMainPanel();
    UpdateMainPanel();
}

void CScreenStore::ResetMainPanel()
{
    if (m_pMainPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (m_pMainPanel->m_nID) {
    case PANEL_BUYSELL:
    case PANEL_STEAL:
        // The lists are rebuilt first, because selection and scroll position apply to their
        // entries. The costs come last, when nothing is selected any more.
        UpdateGroupItems();
        UpdateStoreItems();
        SelectAllGroupItems(FALSE);
        SelectAllStoreItems(FALSE);
        SetTopGroupItem(0);
        SetTopStoreItem(0);
        // The steal panel shares the two lists but has no costs to work out.
        if (m_pMainPanel->m_nID == PANEL_BUYSELL) {
            UpdateGroupCost();
            UpdateStoreCost();
        }
        break;
    case PANEL_IDENTIFY:
        UpdateIdentifyItems();
        SelectAllIdentifyItems(FALSE);
        SetTopIdentifyItem(0);
        UpdateIdentifyCost();
        break;
    case PANEL_HEAL:
        UpdateSpellItems();
        SelectAllSpellItems(FALSE);
        SetTopSpellItem(0);
        UpdateSpellCost();
        break;
    case PANEL_ROOMS: {
        const DWORD nFlags = m_pStore != NULL ? m_pStore->m_header.m_nRoomFlags : 0;
        m_nRoomType = 0;
        // The lowest set bit among the first four gives the room type, counted from 1. Flags of 6
        // (binary 0110) skip bit 0, stop at bit 1 and give type 2. With none of the four bits set,
        // or no store, the type stays 0.
        for (INT nBit = 0; nBit < 4; nBit++) {
            if ((nFlags & (1u << nBit)) != 0) {
                m_nRoomType = nBit + 1;
                break;
            }
        }
        break;
    }
    case PANEL_DRINKS:
        SetTopDrinkItem(0);
        break;
    case PANEL_DONATE:
        m_nDonation = 0;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
    EnableSidePanels(TRUE);
}

void CScreenStore::EnableSidePanels(BOOL bEnable)
{
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_PORTRAITS);
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    if (m_pMainPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", nullptr);
        return;
    }
    if (pRightPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pRightPanel != NULL", nullptr);
        return;
    }
    if (pLeftPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pLeftPanel != NULL", nullptr);
        return;
    }
    // The left panel is switched off whatever bEnable says. This is why TimerSynchronousUpdate has
    // to clear its column.
    pLeftPanel->SetControlsActive(FALSE);
    pLeftPanel->SetInactiveRender(FALSE);
    BOOL bShow = FALSE;
    if (bEnable) {
        // Only panels that work with a chosen member show the portraits. Rooms and donations keep
        // them off, and SelectCharacter then refuses a change of member.
        switch (m_pMainPanel->m_nID) {
        case PANEL_BUYSELL:
        case PANEL_IDENTIFY:
        case PANEL_HEAL:
        case PANEL_STEAL:
        case PANEL_DRINKS:
            bShow = TRUE;
            break;
        default:
            break;
        }
    }
    pRightPanel->SetControlsActive(bShow);
    pRightPanel->InvalidateRect(NULL);
    // These run after SetControlsActive, which treats all controls of a panel alike; they set each
    // button and portrait by its own state.
    CheckEnableButtonBar();
    CheckEnablePortraits();
    UpdateSideBarButtons();
}

void CScreenStore::EnableMainPanel(BOOL bEnable)
{
    if (m_pButtonBar == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pButtonBar != NULL", nullptr);
        return;
    }
    if (m_pMainPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMainPanel != NULL", nullptr);
        return;
    }
    // The sound belongs to enabling only; disabling the panel is silent.
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
    }
    m_pMainPanel->SetControlsActive(bEnable);
    m_pMainPanel->InvalidateRect(NULL);
    if (m_pMainPanel->m_nID == PANEL_BUYSELL) {
        if (CUIControlBase* pClose = m_pMainPanel->GetControl(50)) {
            // Control 50 of the buy and sell panel stays drawn on a disabled panel only while a
            // bag is open.
            pClose->SetInactiveRender(m_pBag != NULL);
        }
    }
    m_pButtonBar->SetControlsActive(bEnable);
    m_pButtonBar->InvalidateRect(NULL);
    m_lPopups.SetFrameControlsActive(bEnable);
    EnableSidePanels(bEnable);
}

void CScreenStore::CheckEnablePortraits()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PORTRAITS);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
        return;
    }
    BOOL bChanged = FALSE;
    for (DWORD n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        CUIControlBase* pControl = pPanel->GetControl(n);
        if (pControl == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pControl != NULL", nullptr);
            continue;
        }
        const BOOL bAvailable = IsCharacterAvailable(static_cast<SHORT>(n));
        // Both flags are compared as true or false, because a BOOL may hold any nonzero value: 2
        // and 1 count as equal here. The comparison must come before the two setters below, or no
        // change would be seen.
        if ((pControl->m_bActive != 0) != (bAvailable != 0)
            || (pControl->m_bInactiveRender != 0) != (bAvailable != 0)) {
            bChanged = TRUE;
        }
        pControl->SetActive(bAvailable);
        pControl->SetInactiveRender(bAvailable);
    }
    // The panel is redrawn only if a portrait really changed.
    if (bChanged) {
        pPanel->InvalidateRect(NULL);
    }
}

void CScreenStore::CheckEnableButtonBar()
{
    if (m_pButtonBar == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pButtonBar != NULL", nullptr);
        return;
    }
    for (INT n = 1; n <= CSCREENSTORE_NUM_BOTTOMBUTTONS; n++) {
        CUIControlBase* pButton = m_pButtonBar->GetControl(static_cast<DWORD>(n));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", nullptr);
            continue;
        }
        // A button without a panel in this store is switched off and not drawn at all, since both
        // flags are cleared together.
        const BOOL bOn = GetBottomButtonPanel(n - 1) != NO_PANEL;
        pButton->SetActive(bOn);
        pButton->SetInactiveRender(bOn);
    }
}

// ---- popups ----

CUIPanel* CScreenStore::GetTopPopup()
{
    return m_lPopups.GetTop();
}

void CScreenStore::SummonPopup(DWORD nPanel)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_lPopups.Summon(*this, nPanel);
}

void CScreenStore::DismissPopup()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Dismiss reports failure when there is no popup to take down, so callers look at GetTopPopup
    // first, as CleanUp does.
    if (!m_lPopups.Dismiss(*this)) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
    }
}

void CScreenStore::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopups.ShowPopup(nPanel, bShow, m_pMainPanel);
}

void CScreenStore::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopups.EnablePopup(nPanel, bEnable);
}

void CScreenStore::ResetPopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_ERROR1:
    case PANEL_ERROR2:
        ResetErrorPanel(nPanel);
        break;
    case PANEL_DESCRIPTION:
        ResetDescriptionPanel(nPanel);
        break;
    case PANEL_SPELL_DESCRIPTION:
        ResetSpellDescriptionPanel(nPanel);
        break;
    // Nothing to reset here; UpdatePopupPanel fills this popup. It still needs its own case,
    // because an id not listed ends in the assertion below.
    case PANEL_QUANTITY:
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

void CScreenStore::UpdatePopupPanel(DWORD nPanel)
{
    if (nPanel == PANEL_DESCRIPTION) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            if (CUIControlBase* pOpen = pPanel->GetControl(9)) {
                // The button that opens a bag appears only when the described item is one; for
                // other items it is neither active nor drawn.
                pOpen->SetActive(m_bDescriptionIsBag);
                pOpen->SetInactiveRender(m_bDescriptionIsBag);
            }
        }
    } else if (nPanel == PANEL_QUANTITY) {
        UpdateQuantityPopup();
    }
}

// ---- chat edit ----

void CScreenStore::FocusChatEdit()
{
    // Chat exists only in a session, and a popup on top keeps the keys for itself.
    if (!SessionServices::InSession() || GetTopPopup() != NULL) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_BAR_MULTI);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
        return;
    }
    CUIControlBase* pEdit = pPanel->GetControl(8);
    if (pEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", nullptr);
        return;
    }
    // With the capture the edit receives the typed keys first, through the UI manager's OnKeyDown.
    // Holding the capture is also what GetChatEditBoxStatus reports as focus.
    m_cUIManager.SetCapture(pEdit, 2);
}

void CScreenStore::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    // Both results are set before the first return, so the caller gets an empty text and no focus
    // when there is no chat bar.
    sText = CString("");
    nState = FALSE;
    if (m_pButtonBar == NULL || m_pButtonBar->m_nID != PANEL_BAR_MULTI) {
        return;
    }
    if (CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(m_pButtonBar->GetControl(8))) {
        sText = pEdit->m_sText;
        nState = m_cUIManager.GetCapture() == pEdit;
    }
}

void CScreenStore::SetChatEditBoxStatus(const CString& sText, LONG nState)
{
    // Only the multiplayer bar has the chat edit; with another bar, or none, the text is dropped.
    if (m_pButtonBar == NULL || m_pButtonBar->m_nID != PANEL_BAR_MULTI) {
        return;
    }
    if (CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(m_pButtonBar->GetControl(8))) {
        pEdit->SetText(sText);
        // A zero state only sets the text; it does not take the capture away from an edit that
        // already has it.
        if (nState) {
            m_cUIManager.SetCapture(pEdit, 2);
        }
    }
}
