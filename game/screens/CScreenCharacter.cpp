// CScreenCharacter: construction, the engine slots, the keys and the selection of a party member.
#include "CScreenCharacter.h"

#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CMultiplayerSettings.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "ScreenActivationLog.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

// Both names live for the whole program as static members, so they are built once and the screen's
// code can use them without making a new string.
const CString CScreenCharacter::SPELLLEVEL("SPELLLEVEL");
const CString CScreenCharacter::WEAPONNAME("WEAPONNAME");

namespace {

const CResRef GUIREC_CHU("GUIREC");

// The polled keys in table order: key code and repeat delay (0 takes the system's delay, 255
// keeps the key from repeating); runs of consecutive codes are one row.
struct SKeyRun {
    // Both ends belong to the run, so a row with nFirst equal to nLast stands for a single key.
    BYTE nFirst;
    BYTE nLast;
    BYTE nDelay;
};
// The order of the rows fixes the index of each key in m_pVirtualKeys. With the standard Windows
// codes the rows expand to 91 entries, for example 28 from VK_NUMPAD0 (0x60) to VK_F12 (0x7B). A
// row added or widened here needs CSCREENCHARACTER_VIRTUAL_KEYS changed by the same number.
constexpr SKeyRun KEY_RUNS[] = {
    { VK_ESCAPE, VK_ESCAPE, 255 },
    { '1', '9', 0 },
    { VK_SPACE, VK_SPACE, 255 },
    { 'A', 'Z', 0 },
    { '0', '0', 0 },
    { VK_BACK, VK_BACK, 0 },
    { VK_END, VK_HOME, 255 },
    { VK_LEFT, VK_DOWN, 4 },
    { VK_SNAPSHOT, VK_INSERT, 255 },
    { VK_DELETE, VK_DELETE, 0 },
    { VK_NUMPAD0, VK_F12, 255 },
    { VK_NUMLOCK, VK_NUMLOCK, 255 },
    { VK_RETURN, VK_RETURN, 255 },
    { VK_OEM_3, VK_OEM_3, 0 },
    { VK_OEM_MINUS, VK_OEM_MINUS, 0 },
    { VK_OEM_PLUS, VK_OEM_PLUS, 0 },
    { VK_OEM_4, VK_OEM_4, 0 },
    { VK_OEM_6, VK_OEM_6, 0 },
    { VK_OEM_5, VK_OEM_5, 0 },
    { VK_OEM_1, VK_OEM_1, 0 },
    { VK_OEM_7, VK_OEM_7, 0 },
    { VK_OEM_COMMA, VK_OEM_COMMA, 0 },
    { VK_OEM_PERIOD, VK_OEM_PERIOD, 0 },
    { VK_OEM_2, VK_OEM_2, 0 },
    { VK_TAB, VK_TAB, 255 },
    { VK_PROCESSKEY, VK_PROCESSKEY, 255 },
};

// The key-map entries that switch to a party screen (entry n to screen KEYMAP_SCREENS[n]).
constexpr BYTE KEYMAP_SCREENS[] = { 3, 4, 0, 2, 1, 5, 6, 7, 8 };
// This is the last entry of KEYMAP_SCREENS; OnKeyDown checks a side bar button before it follows
// this one.
constexpr SHORT KEYMAP_ARBITRATION = 8;
constexpr SHORT KEYMAP_REST = 31;
constexpr DWORD CONTROL_ARBITRATION = 8;

} // namespace

// The pointers start as NULL because the destructor and EngineGameInit delete them without knowing
// whether a popup ever filled them. The body then expands KEY_RUNS into the flat key table.
CScreenCharacter::CScreenCharacter()
    : m_nDualClass(0)
    , m_pScripts(NULL)
    , m_nScriptIndex(-1)
    , m_pCharacters(NULL)
    , m_pPortraits(NULL)
    , m_pSounds(NULL)
    , m_pTempBaseStats(NULL)
    , m_pTempDerivedStats(NULL)
    , m_nTempConHPBonus(0)
    , m_bCreationMode(0)
    , m_nSpellsChosen(0)
    , m_nSpellLevel(1)
    , m_bCtrlKeyDown(0)
    , m_bLevelUpSummaryShown(TRUE)
    , m_szCharInfoStorage(new CStringList(10))
    , m_nSpellPanelMode(0)
    , m_nAbilityLevel(1)
    , m_pAbilities(NULL)
    , m_nSelectedAbilityInd(0)
{
    // n runs on across the rows: escape lands at 0, '1' to '9' at 1 to 9, space at 10 and 'A' at
    // 11.
    INT n = 0;
    for (const SKeyRun& run : KEY_RUNS) {
        for (INT nKey = run.nFirst; nKey <= run.nLast; nKey++) {
            // Tested before the write, so a table that has grown too long is reported before it
            // runs past the array.
            TESSEL_ASSERT(n < CSCREENCHARACTER_VIRTUAL_KEYS);
            m_pVirtualKeys[n++] = CKeyInfo(static_cast<BYTE>(nKey), run.nDelay, 0);
        }
    }
    // Catches the opposite case, a table too short, which would leave entries at the end without a
    // key.
    TESSEL_ASSERT(n == CSCREENCHARACTER_VIRTUAL_KEYS);
    TESSEL_ASSERT(m_szCharInfoStorage != NULL);
    // No display mode here: see the header.
}

CScreenCharacter::~CScreenCharacter()
{
    delete m_szCharInfoStorage;
    // The list holds pointers to heap copies that belong to the screen, so each is deleted as it
    // is taken off.
    while (!m_lSpellChoices.IsEmpty()) {
        delete m_lSpellChoices.RemoveHead();
    }
    // The picker lists and undo copies exist only while their popup is open; a game torn down
    // with one open leaves them here.
    delete m_pScripts;
    delete m_pCharacters;
    delete m_pPortraits;
    delete m_pSounds;
    delete m_pTempBaseStats;
    delete m_pTempDerivedStats;
    if (m_pAbilities != NULL) {
        // The entries go first, while the list that leads to them still exists; ResetAbilityPanel
        // uses the same pair of calls.
        m_pAbilities->DeleteAll();
        delete m_pAbilities;
    }
}

// ----- Character access -----

LONG CScreenCharacter::GetCharacterId(LONG nCharacter)
{
    return ScreenStoreSupport::PortraitId(nCharacter);
}

// Gives the id of the character that the screen works on. While a character is being created that
// is the sprite of the creation screen, and without that screen the result is INVALID_INDEX.
// Otherwise it is the selected party member, so callers need not test the mode themselves.
LONG CScreenCharacter::GetActionCharacterId() const
{
    if (m_bCreationMode) {
        return g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineCreateChar != NULL
            ? g_pTavrelTessel->m_pEngineCreateChar->GetSpriteId()
            : CGameObjectArray::INVALID_INDEX;
    }
    return GetCharacterId(m_nSelectedCharacter);
}

// Ties access to a character to a scope. With bRenderLock set, the render lock is taken first and
// the character second, the same order that EngineActivated and SelectCharacter use; code that
// took them the other way round could deadlock with these.
CScreenCharacter::CCharacterAccess::CCharacterAccess(CScreenCharacter& screen, LONG nId, BOOL bRenderLock)
    : m_screen(screen)
    , m_nId(nId)
    , m_bLocked(bRenderLock)
{
    if (m_bLocked) {
        m_screen.GetRenderLock().Lock();
    }
    m_pAccess = std::make_unique<CObjectAccess>(nId, CGameObjectArray::THREAD_ASYNCH, TRUE);
}

CScreenCharacter::CCharacterAccess::~CCharacterAccess()
{
    Release();
}

// Gives NULL once the character has been released, so a pointer from an earlier call must not be
// used past that point.
CGameSprite* CScreenCharacter::CCharacterAccess::Sprite() const
{
    return m_pAccess != nullptr ? m_pAccess->Sprite() : NULL;
}

// Gives up the character but keeps the render lock, for code that still has panels to change
// afterwards.
void CScreenCharacter::CCharacterAccess::ReleaseCharacter()
{
    m_pAccess.reset();
}

// Lets go in the reverse order of the constructor, the character before the render lock. It may be
// called early and again by the destructor: the reset pointer and the cleared flag make the second
// call do nothing, so the lock is not released twice.
void CScreenCharacter::CCharacterAccess::Release()
{
    m_pAccess.reset();
    if (m_bLocked) {
        m_bLocked = FALSE;
        m_screen.GetRenderLock().Unlock();
    }
}

// A missing panel is logged and returned as NULL, so callers must test the result. Where a panel
// may rightly be absent, the code calls GetPanel directly and logs nothing.
CUIPanel* CScreenCharacter::GetPanelLogged(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        CString sLine;
        sLine.Format("CScreenCharacter: GUIREC has no panel %d", static_cast<int>(nPanel));
        LogLineEndedWhenOn(&g_logFile, sLine);
    }
    return pPanel;
}

// If the panel itself is missing, GetPanelLogged has already written its line, so this returns
// without a second one about the control.
CUIControlBase* CScreenCharacter::GetControlLogged(DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = GetPanelLogged(nPanel);
    if (pPanel == NULL) {
        return NULL;
    }
    CUIControlBase* pControl = pPanel->GetControl(nControl);
    if (pControl == NULL) {
        CString sLine;
        sLine.Format("CScreenCharacter: GUIREC panel %d has no control %u", static_cast<int>(nPanel),
            static_cast<unsigned>(nControl));
        LogLineEndedWhenOn(&g_logFile, sLine);
    }
    return pControl;
}

// ----- Engine slots -----

void CScreenCharacter::EngineActivated()
{
    // The runs follow the screens by this line.
    LogScreenActivation("CScreenCharacter");
    // The fonts are registered before the test for a loaded layout, so EngineDeactivated has a
    // registration to undo on either path.
    m_cVidFont.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_cVidFont.RegisterFont();
    m_cVidFontSmall.SetResRef(CResRef("STONESML"), FALSE, TRUE);
    m_cVidFontSmall.RegisterFont();
    m_cVidFontTip.SetResRef(CResRef("TOOLFONT"), FALSE, TRUE);
    m_cVidFontTip.RegisterFont();
    if (!m_cUIManager.m_bLoaded) {
        return;
    }

    if (m_bCreationMode) {
        // The selection stays a party index; the character being built is generation's.
        const LONG nId = GetActionCharacterId();
        // The render lock is taken before access to the sprite, in the order CCharacterAccess
        // keeps.
        CSingleLock lock(&GetRenderLock(), TRUE);
        CObjectAccess access(nId, CGameObjectArray::THREAD_ASYNCH, TRUE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL) {
            return;
        }
        // A popup may still be open when the screen becomes active again. It is then refreshed in
        // place, since summoning it again would put a second one on the stack.
        if (GetTopPopup() == NULL) {
            SummonPopup(PANEL_LEVELUP, pSprite);
        } else {
            UpdatePopupPanel(PANEL_LEVELUP, pSprite);
        }
        // Creation ends here; the status, portraits and side bar below belong to a party member.
        return;
    }

    CSingleLock lock(&GetRenderLock(), TRUE);
    UpdateCharacterStatus();
    // With a popup open the main panel is left as it is.
    if (GetTopPopup() == NULL) {
        UpdateMainPanel(FALSE);
    }
    SetCursor(0);
    EnablePortraits(PANEL_PORTRAITS);
    if (GetPanelLogged(PANEL_SIDEBAR) != NULL) {
        UpdateSideBarButtons();
    }
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenCharacter::EngineDeactivated()
{
    // Undoes the three registrations made in EngineActivated, so the two calls have to stay
    // paired.
    m_cVidFont.UnregisterFont();
    m_cVidFontSmall.UnregisterFont();
    m_cVidFontTip.UnregisterFont();
    m_lPopupStack.ReleaseCapture();
}

void CScreenCharacter::EngineDestroyed()
{
}

void CScreenCharacter::EngineInitialized()
{
}

// Prepares the screen for a game. The layout is set up first because the later steps look up its
// panels and controls; then, under the render lock, whatever an earlier game left behind is freed
// and the selection goes back to the first character.
void CScreenCharacter::EngineGameInit()
{
    CScreenPopupStack::InitCentred(this, GUIREC_CHU);
    CSingleLock lock(&GetRenderLock(), TRUE);
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    // Each pointer is set to NULL right after its delete, as the destructor deletes it again and
    // would otherwise free the same memory twice.
    delete m_pScripts;
    m_pScripts = NULL;
    m_nScriptIndex = -1;
    delete m_pCharacters;
    m_pCharacters = NULL;
    delete m_pPortraits;
    m_pPortraits = NULL;
    delete m_pSounds;
    m_pSounds = NULL;
    delete m_pTempBaseStats;
    m_pTempBaseStats = NULL;
    delete m_pTempDerivedStats;
    m_pTempDerivedStats = NULL;
    m_nTempConHPBonus = 0;
    m_nSpellsChosen = 0;
    m_lPopupStack.RemoveAll();
    // Both end numbers are included. Numbers without a panel are passed over silently, since the
    // plain GetPanel is used.
    for (DWORD nPanel = FIRST_POPUP_PANEL; nPanel <= LAST_POPUP_PANEL; nPanel++) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    const struct {
        DWORD nControl;
        STRREF strRef;
    } aTips[] = { { 0x10000028, 17183 }, { 0x10000029, 17184 }, { 0x1000002A, 17378 } };
    for (const auto& tip : aTips) {
        if (CUIControlBase* pControl = GetControlLogged(PANEL_RECORD, tip.nControl)) {
            pControl->SetToolTipStrRef(tip.strRef);
        }
    }
}

void CScreenCharacter::EngineGameUninit()
{
    {
        CSingleLock lock(&GetRenderLock(), TRUE);
        while (!m_lSpellChoices.IsEmpty()) {
            delete m_lSpellChoices.RemoveHead();
        }
        m_lPopupStack.RemoveAll();
    }
    // Runs after the inner scope has given back the render lock and after the popup stack, which
    // refers to the panels, has been emptied.
    m_cUIManager.UnInit();
}

// ----- Mouse -----

void CScreenCharacter::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenCharacter::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenCharacter::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // The pressed state is set before the event is handed on, so a handler that looks at the
        // cursor sees the new state; the other button handlers keep this order.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenCharacter::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenCharacter::OnRButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenCharacter::OnRButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

// ----- Keys -----

void CScreenCharacter::OnKeyDown(SHORT nKeys)
{
    // The first nKeys entries of m_pVirtualKeysFlags hold key codes, not flags. The second bound
    // keeps the loop inside the array if nKeys is larger than the table.
    for (SHORT n = 0; n < nKeys && n < CSCREENCHARACTER_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The controls get the key first; one they take, such as a letter typed into an edit
        // field, does not also act as a shortcut.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        CUIPanel* pTop = GetTopPopup();
        // Escape closes one layer at a time: the top popup if there is one, otherwise the screen
        // itself in favour of the world screen.
        if (nKey == VK_ESCAPE) {
            if (pTop != NULL) {
                OnCancelButtonClick();
            } else if (g_pTavrelTessel != NULL && g_pTavrelTessel->GetScreenWorld() != NULL) {
                SelectEngine(g_pTavrelTessel->GetScreenWorld());
            }
            continue;
        }
        // Return confirms the top popup, except in the biography editor, where a line break must
        // not close the popup.
        if (nKey == VK_RETURN && pTop != NULL && pTop->m_nID != PANEL_BIOGRAPHY_EDIT) {
            OnDoneButtonClick();
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            continue;
        case VK_SNAPSHOT:
            if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != NULL
                && g_pTavrelTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTavrelTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            continue;
        default:
            break;
        }
        // These digits pick a party member, '3' giving index 2. They are used up here even with a
        // popup open, so a key-map entry bound to one of them is not reached.
        if (nKey >= '1' && nKey <= '6') {
            if (pTop == NULL) {
                SelectCharacter(nKey - '1');
            }
            continue;
        }
        COmnGame* pGame = Game();
        // Key-map shortcuts work on the bare screen alone; with a popup open they could leave it
        // half done.
        if (pTop != NULL || pGame == NULL) {
            continue;
        }
        for (SHORT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
            // Key and control state must both match, so one key can serve two entries, one with
            // the control key and one without.
            if (pGame->GetKeymap(nEntry) != nKey || pGame->GetKeymapFlag(nEntry) != m_bCtrlKeyDown) {
                continue;
            }
            // Entries 0 to 8 index the table directly, for example entry 2 leads to screen 0.
            if (nEntry < static_cast<SHORT>(sizeof(KEYMAP_SCREENS))) {
                BOOL bSwitch = TRUE;
                if (nEntry == KEYMAP_ARBITRATION) {
                    // The side bar's multiplayer button is enabled (made active) only in a session.
                    CUIPanel* pSideBar = m_cUIManager.GetPanel(PANEL_SIDEBAR);
                    CUIControlBase* pButton = pSideBar != NULL ? pSideBar->GetControl(CONTROL_ARBITRATION) : NULL;
                    bSwitch = pButton != NULL && pButton->m_bActive;
                }
                if (bSwitch) {
                    SwitchToScreen(KEYMAP_SCREENS[nEntry]);
                }
            } else if (nEntry == KEYMAP_REST) {
                OnRestButtonClick();
            }
            // The first matching entry ends the search, even when its switch was refused.
            break;
        }
    }
}

// ----- Timers -----

void CScreenCharacter::TimerAsynchronousUpdate()
{
    if (!m_bCreationMode) {
        CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    }
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL && pVidMode != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

// The game state is advanced first, then drawn, then shown; flipping earlier would show the
// previous picture.
void CScreenCharacter::TimerSynchronousUpdate()
{
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

// ----- Selection -----

void CScreenCharacter::SelectCharacter(LONG nCharacter)
{
    COmnGame* pGame = Game();
    // With four characters the values 0 to 3 pass; others leave the selection untouched.
    if (pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    CSingleLock lock(&GetRenderLock(), TRUE);
    // Kept so that the portrait losing the selection is repainted along with the one gaining it.
    const LONG nOld = m_nSelectedCharacter;
    m_nSelectedCharacter = nCharacter;

    if (SessionServices::InSession() && g_pTavrelTessel != NULL) {
        const LONG nId = GetCharacterId(nCharacter);
        // Slots and portraits can be in different orders, so the slot is found by comparing ids.
        // An invalid id skips the loop, as it might otherwise match an empty slot.
        for (INT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS && nId != CGameObjectArray::INVALID_INDEX; nSlot++) {
            if (pGame->GetCharacterSlot(nSlot) == nId) {
                g_pTavrelTessel->m_cTavrelMessage.DemandCharacterSlot(FALSE, static_cast<SHORT>(nSlot), FALSE);
            }
        }
    }

    UpdateCharacterStatus();
    SetCursor(0);
    UpdateMainPanel(TRUE);
    if (CUIPanel* pPortraits = m_cUIManager.GetPanel(PANEL_PORTRAITS)) {
        for (LONG nPortrait : { nOld, nCharacter }) {
            if (CUIControlBase* pControl = pPortraits->GetControl(static_cast<DWORD>(nPortrait))) {
                pControl->InvalidateRect();
            }
        }
    }
    m_cUIManager.InvalidateRect(NULL);

    // Follows the render lock taken above, which keeps the usual order of the two.
    CObjectAccess access(GetCharacterId(nCharacter), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    const BYTE* pPending = GetPendingSpellChoices(pSprite);
    BOOL bPending = FALSE;
    // One nonzero count among the ten levels is enough to ask the question; a NULL array means
    // nothing is pending.
    for (INT nLevel = 0; pPending != NULL && nLevel < 10; nLevel++) {
        bPending = bPending || pPending[nLevel] != 0;
    }
    if (bPending) {
        // State, text and both button captions are set before the popup is summoned, as it is
        // built from them.
        m_nErrorState = 7;
        m_strErrorText = 31973;
        SetErrorButtonText(0, 13912);
        SetErrorButtonText(1, 13913);
        SummonPopup(PANEL_QUESTION, pSprite);
    }
}
