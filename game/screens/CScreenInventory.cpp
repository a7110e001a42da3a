// CScreenInventory: the screen object, its engine slots, the shown character, its labels, the
// cursor, the ground piles and the clean-up that puts a carried item away.
#include "CScreenInventory.h"

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageSetContainerItem.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenInventoryControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"
#include "win32/VirtualKeys.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;
using ScreenStoreSupport::PortraitId;

namespace {

// Describes a run of consecutive key codes that share one repeat setting. The constructor expands
// each run into single keys: { VK_NUMPAD0, 10, 255, 0 } becomes ten entries, from VK_NUMPAD0 to
// VK_NUMPAD0 + 9, each with delay 255 and rate 0.
struct SKeyRun {
    BYTE nFirstCode;
    BYTE nCount;
    BYTE nDelay;
    BYTE nRate;
};

// The 91 keys the screen polls: delay 255 for the keys that do not repeat, 0 (the system's
// settings) for the others.
constexpr SKeyRun KEY_RUNS[] = {
    { VK_ESCAPE, 1, 255, 0 },
    { '1', 9, 0, 0 },
    { VK_SPACE, 1, 255, 0 },
    { 'A', 26, 0, 0 },
    { '0', 1, 0, 0 },
    { VK_BACK, 1, 0, 0 },
    { VK_END, 1, 255, 0 },
    { VK_HOME, 1, 255, 0 },
    { VK_LEFT, 1, 0, 0 },
    { VK_UP, 1, 0, 0 },
    { VK_RIGHT, 1, 0, 0 },
    { VK_DOWN, 1, 0, 0 },
    { VK_SNAPSHOT, 1, 255, 0 },
    { VK_INSERT, 1, 255, 0 },
    { VK_DELETE, 1, 0, 0 },
    { VK_NUMPAD0, 10, 255, 0 },
    { VK_MULTIPLY, 1, 255, 0 },
    { VK_ADD, 1, 0, 0 },
    { VK_SEPARATOR, 1, 255, 0 },
    { VK_SUBTRACT, 1, 0, 0 },
    { VK_DECIMAL, 1, 255, 0 },
    { VK_DIVIDE, 1, 255, 0 },
    { VK_F1, 12, 255, 0 },
    { VK_NUMLOCK, 1, 255, 0 },
    { VK_RETURN, 1, 255, 0 },
    { VK_OEM_3, 1, 0, 0 },
    { VK_OEM_MINUS, 1, 0, 0 },
    { VK_OEM_PLUS, 1, 0, 0 },
    { VK_OEM_4, 1, 0, 0 },
    { VK_OEM_6, 1, 0, 0 },
    { VK_OEM_5, 1, 0, 0 },
    { VK_OEM_1, 1, 0, 0 },
    { VK_OEM_7, 1, 0, 0 },
    { VK_OEM_COMMA, 1, 0, 0 },
    { VK_OEM_PERIOD, 1, 0, 0 },
    { VK_OEM_2, 1, 0, 0 },
    { VK_TAB, 1, 255, 0 },
    { VK_PROCESSKEY, 1, 255, 0 },
};

// The slot controls in hit-test order, the paper doll last.
constexpr DWORD HIT_TEST_ORDER[] = { 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 68, 69, 70, 71, 72, 22,
    24, 25, 26, 23, 21, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 50 };

// Key-map entries 0 to 8: the screen each switches to.
constexpr BYTE KEYMAP_SCREENS[] = { 3, 4, 0, 2, 1, 5, 6, 7, 8 };
// This entry lies past the nine entries of KEYMAP_SCREENS, so OnKeyDown can test for a screen
// entry first and for this one afterwards without any overlap.
constexpr SHORT KEYMAP_REST = 31;

// This machine's player id in the open session.
LONG LocalPlayerId()
{
    // With no g_pTessel the id is 0. Callers compare the result with a sprite's m_remotePlayerId,
    // and they do so after checking that a session is open.
    return g_pTessel != NULL ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

} // namespace

CScreenInventory::CScreenInventory()
{
    // nKey runs on across all the runs, so the key array is filled without gaps and in table
    // order: entry 0 is VK_ESCAPE, entries 1 to 9 are '1' to '9', entry 10 is VK_SPACE.
    INT nKey = 0;
    for (const SKeyRun& run : KEY_RUNS) {
        for (BYTE n = 0; n < run.nCount; n++) {
            m_pVirtualKeys[nKey++] = CKeyInfo(static_cast<BYTE>(run.nFirstCode + n), run.nDelay, run.nRate);
        }
    }
    // The counts in KEY_RUNS must add up to exactly NUM_VIRTUAL_KEYS. Whoever adds or removes a
    // run has to change that constant with it.
    TESSEL_ASSERT(nKey == NUM_VIRTUAL_KEYS);
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        // A cached pile id means something only while its checked flag is set. Both start out as
        // "not looked up yet".
        m_groundPiles[n].store(CGameObjectArray::INVALID_INDEX, std::memory_order_relaxed);
        m_bGroundPileChecked[n].store(FALSE, std::memory_order_relaxed);
    }
    m_fontVarnel.SetResRef(CResRef("VARNEL"), FALSE, FALSE);
    m_fontStoneSmall.SetResRef(CResRef("STONESML"), FALSE, FALSE);
    m_fontToolTip.SetResRef(CResRef("TOOLFONT"), FALSE, FALSE);
    SelectVideoMode(0);
}

CScreenInventory::~CScreenInventory()
{
    // The screen owns the item on the cursor until a slot, a pile or the game's disposable items
    // take it over, so one still held here is deleted. Deleting NULL does nothing.
    delete m_pTempItem;
    SetAbilityList(NULL);
}

LONG CScreenInventory::GetShownCharacterId()
{
    return PortraitId(m_nSelectedCharacter);
}

// ---- lifecycle ----

void CScreenInventory::EngineGameInit()
{
    CScreenPopupStack::InitCentred(this, CResRef("GUIINV"));
    // A carried item of the former game was put away when the screen was left (CleanUp) or
    // deleted with the game (EngineGameUninit).
    m_pTempItem = NULL;
    m_pControlWheelFocus = NULL;
    m_nSelectedCharacter = 0;
    // In the fields reset here, -1 stands for "none", because 0 is a valid portrait, slot or
    // control number.
    m_nPopupSlot = -1;
    m_nQuantity = -1;
    m_nColorIndex = 0;
    m_nColorChoice = 0;
    m_nSelectedAbility = 0;
    m_pAbilityList = NULL;
    m_nCursorItemPortrait = -1;
    m_nCursorItemControl = -1;
    // From 0 the first TimerAsynchronousUpdate calls ShowSpellLearnResult once, with the spell
    // name already reset below, and then counts down to -1, where the timer rests.
    m_nSpellLearnDelay = 0;
    m_cResSpellToLearn = CResRef();
    m_bItemReturned = FALSE;
    m_nAbilitiesButtonMode = -1;
    m_nUseButtonMode = -1;
    // Panels 3 to 9 start with their controls switched off. Ids for which the layout has no panel
    // are skipped.
    for (DWORD nPanel = 3; nPanel <= 9; nPanel++) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
        const struct {
            DWORD nId;
            STRREF strref;
        } aTips[]
            = { { LABEL_ARMOR_CLASS, 17183 }, { LABEL_HIT_POINTS, 17184 }, { LABEL_MAX_HIT_POINTS, 17378 } };
        for (const auto& tip : aTips) {
            if (CUIControlBase* pLabel = pMain->GetControl(tip.nId)) {
                pLabel->SetToolTipStrRef(tip.strref);
            }
        }
    }
}

void CScreenInventory::EngineGameUninit()
{
    // A game torn down while an item is carried (a session that ends) takes the item with it.
    delete m_pTempItem;
    // The pointer is cleared because the destructor deletes it as well. Left as it was, the same
    // item would be deleted twice.
    m_pTempItem = NULL;
    m_cUIManager.UnInit();
}

void CScreenInventory::EngineActivated()
{
    // The fonts are registered before the test for a loaded interface, and EngineDeactivated
    // unregisters them without any test, so the two calls stay paired even when the rest of the
    // activation is skipped.
    m_fontVarnel.RegisterFont();
    m_fontStoneSmall.RegisterFont();
    m_fontToolTip.RegisterFont();
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    // This has to come before UpdateMainPanel, which reads m_bItemsEnabled to decide whether
    // class, armour class, hit points and encumbrance are shown and whether the panel takes input.
    UpdateInventoryPermission();
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID);
    } else {
        UpdateMainPanel(TRUE);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    // Remembers whether the world was already paused on entry. TogglePauseGame flips the state, so
    // without this flag a game the player had paused himself would start running on entry and be
    // paused again on exit.
    m_bWasPaused = pWorld != NULL && pWorld->m_bPaused.load() != 0;
    if (pWorld != NULL && !SessionServices::InSession() && !m_bWasPaused) {
        pWorld->TogglePauseGame(0, 1, 0);
        DisplayStatusText(16321, STATUS_RED);
    }
    // CleanUp sets this flag when it puts a carried item away, and the message waits for the next
    // activation. It must come after UpdateMainPanel(TRUE), which empties the status line, and it
    // replaces the pause text written just above.
    if (m_bItemReturned) {
        DisplayStatusText(11328, STATUS_WHITE);
        m_bItemReturned = FALSE;
    }
    UpdateCursorShape();
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
    m_nGroundTop.store(0, std::memory_order_relaxed);
    // Characters may have moved since the last visit, so no pile lookup is carried over from one
    // activation to the next.
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_bGroundPileChecked[n].store(FALSE, std::memory_order_relaxed);
    }
    // The shown character's ground pile is looked up here, on the game loop, for the renders.
    if (m_nSelectedCharacter >= 0 && m_nSelectedCharacter < MAX_CHARACTERS) {
        GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
    }
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenInventory::EngineDeactivated()
{
    m_fontVarnel.UnregisterFont();
    m_fontStoneSmall.UnregisterFont();
    m_fontToolTip.UnregisterFont();
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    // Mirrors the conditions under which EngineActivated paused the world, so that exactly that
    // pause is undone. The m_bLoaded test matters because activation returns before it sets
    // m_bWasPaused when the interface is not loaded.
    if (pWorld != NULL && m_cUIManager.m_bLoaded && !SessionServices::InSession() && !m_bWasPaused) {
        pWorld->TogglePauseGame(0, 1, 0);
    }
    m_lPopupStack.ReleaseCapture();
}

// ---- input ----

void CScreenInventory::OnMouseMove(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenInventory::OnLButtonDblClk(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenInventory::OnLButtonDown(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // The pressed state is set before the panels see the click, and OnLButtonUp clears it in
        // the same place, so the handlers of both events already find the new state.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenInventory::OnLButtonUp(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenInventory::OnRButtonDown(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenInventory::OnRButtonUp(LONG x, LONG y)
{
    m_ptMousePos = CPoint(x, y);
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenInventory::OnKeyDown(SHORT nKeys)
{
    // The first nKeys entries of m_pVirtualKeysFlags hold the key codes to handle. The second
    // bound keeps the loop inside the array if nKeys is larger.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The interface gets each key first. A key it handles goes no further, so it triggers none
        // of the shortcuts below.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            continue;
        case VK_RETURN:
            if (GetTopPopup() != NULL) {
                OnDoneButtonClick();
            }
            continue;
        case VK_ESCAPE:
            // Escape closes one popup at a time and leaves the screen only when none is open.
            if (GetTopPopup() != NULL) {
                OnCancelButtonClick();
            } else {
                SwitchToScreen(0);
            }
            continue;
        case VK_SNAPSHOT:
            if (pVidMode != NULL) {
                pVidMode->RequestPrintScreen();
            }
            continue;
        case VK_ADD:
        case VK_SUBTRACT:
            if (CUIPanel* pTop = GetTopPopup(); pTop != NULL && pTop->m_nID == PANEL_QUANTITY) {
                // The quantity changes under the render lock, since a frame could otherwise read
                // it halfway through the update.
                CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                if (nKey == VK_ADD) {
                    IncrementQuantity();
                } else {
                    DecrementQuantity();
                }
            }
            continue;
        default:
            break;
        }
        // '1' to '6' choose portraits 0 to 5. These keys end here even when a popup blocks the
        // choice, so a key-map entry bound to one of them has no effect on this screen.
        if (nKey >= '1' && nKey <= '6') {
            if (GetTopPopup() == NULL) {
                SelectCharacter(nKey - '1');
            }
            continue;
        }
        COmnGame* pGame = Game();
        if (GetTopPopup() != NULL || pGame == NULL) {
            continue;
        }
        // The first entry whose key and Ctrl state both match decides, and the search stops there.
        // Both flags are reduced to true or false before they are compared, because any nonzero
        // value counts as set.
        for (SHORT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
            if (pGame->GetKeymap(nEntry) != nKey
                || (pGame->GetKeymapFlag(nEntry) != 0) != (m_bCtrlKeyDown != 0)) {
                continue;
            }
            // The table holds BYTEs, so its size in bytes is also its number of entries, 9. Entry
            // 0, for example, leads to screen 3 and entry 2 to screen 0.
            if (nEntry < static_cast<SHORT>(sizeof(KEYMAP_SCREENS))) {
                // Entry 8 works only while button 8 of the left panel is active, so the key cannot
                // do what the button would refuse. The break ends the search for this key.
                if (nEntry == 8) {
                    CUIPanel* pLeft = m_cUIManager.GetPanel(PANEL_LEFT);
                    CUIControlBase* pButton = pLeft != NULL ? pLeft->GetControl(8) : NULL;
                    if (pButton == NULL || !pButton->m_bActive) {
                        break;
                    }
                }
                SwitchToScreen(KEYMAP_SCREENS[nEntry]);
            } else if (nEntry == KEYMAP_REST) {
                OnRestButtonClick();
            }
            break;
        }
    }
}

// ---- timers ----

void CScreenInventory::TimerAsynchronousUpdate()
{
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    // Counts game-loop ticks down to the result of learning a spell, and a negative value means
    // nothing is pending. From 2, the first tick leaves 1, the second 0, and the third shows the
    // result and leaves -1. The decrement follows the call, so a delay set inside
    // ShowSpellLearnResult loses one tick at once.
    if (m_nSpellLearnDelay >= 0) {
        if (m_nSpellLearnDelay == 0) {
            ShowSpellLearnResult();
        }
        m_nSpellLearnDelay--;
    }
    UpdateCursorShape();
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL && pVidMode != NULL) {
        // The cursor is handed over after UpdateCursorShape and the interface update, so it
        // carries the shape chosen in this same tick.
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenInventory::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = Game()) {
        // The game updates first, then the panels are drawn, and the flip comes last, so the frame
        // shown is complete.
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- the shown character ----

void CScreenInventory::SelectCharacter(LONG nPortrait)
{
    COmnGame* pGame = Game();
    // A number beyond the party is ignored. With four characters, key '6' arrives here as 5 and
    // changes nothing.
    if (pGame == NULL || nPortrait < 0 || nPortrait >= pGame->m_nCharacters) {
        return;
    }
    const LONG nOld = m_nSelectedCharacter;
    {
        // The frames read the shown character under the render lock.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_nSelectedCharacter = nPortrait;
    }
    // Before the interface is loaded the choice is merely recorded. EngineActivated fills the
    // panel later from m_nSelectedCharacter.
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    // The permission belongs to the character and not to the screen, so it is worked out again
    // before UpdateMainPanel uses it.
    UpdateInventoryPermission();
    m_nGroundTop.store(0, std::memory_order_relaxed);
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    // The ground pile of the new character is looked up here, on the game loop.
    GetGroundPileId(nPortrait, CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (CUIControlScrollBarInventoryGround* pScroll = pMain != NULL
            ? dynamic_cast<CUIControlScrollBarInventoryGround*>(pMain->GetControl(CONTROL_GROUND_SCROLL))
            : NULL) {
        pScroll->UpdateGroundScrollBar();
    }
    UpdateCursorShape();
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        UpdateMainPanel(TRUE);
    }
    if (pMain != NULL) {
        pMain->InvalidateRect(NULL);
    }
    if (CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT)) {
        // Both portraits are redrawn, the old one to lose its mark and the new one to gain it. The
        // control ids of the right panel equal the portrait numbers.
        for (LONG n : { nOld, nPortrait }) {
            if (CUIControlBase* pPortrait = pRight->GetControl(static_cast<DWORD>(n))) {
                pPortrait->InvalidateRect();
            }
        }
    }
}

void CScreenInventory::SelectCharacterById(LONG nId)
{
    CTavrelEngine::SelectCharacterById(nId);
    // Refreshes the main panel only if the chosen id is the character on show. Passing FALSE keeps
    // the text on the status line.
    if (nId == GetShownCharacterId() && GetTopPopup() == NULL && m_cUIManager.m_bLoaded) {
        UpdateMainPanel(FALSE);
    }
}

void CScreenInventory::UpdatePartyGoldStatus()
{
    // UpdateMainPanel also sets whether the main panel takes input, so this refresh is left out
    // while a popup is open.
    if (GetTopPopup() == NULL && m_cUIManager.m_bLoaded) {
        UpdateMainPanel(FALSE);
    }
}

void CScreenInventory::UpdateCharacterStatus(LONG nCharacter)
{
    if (nCharacter != GetShownCharacterId() || !m_cUIManager.m_bLoaded) {
        return;
    }
    // Without a popup the main panel is refreshed and redrawn. With one, the main panel is left
    // alone and the popup on top is refreshed below under the render lock.
    if (GetTopPopup() == NULL) {
        UpdateMainPanel(FALSE);
        if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
            pMain->InvalidateRect(NULL);
        }
    }
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (pTop->m_nID) {
    case PANEL_QUANTITY:
        UpdateQuantityPanel();
        break;
    case PANEL_DESCRIPTION:
        UpdateDescriptionPanel(FALSE);
        break;
    case PANEL_ABILITY:
        UpdateAbilityPanel();
        break;
    default:
        break;
    }
}

void CScreenInventory::UpdateContainerStatus(LONG nContainer, LONG nSlot)
{
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    // While a popup is open the ground slots are not redrawn. The popup is refreshed instead, as
    // its contents may depend on the item that changed.
    if (GetTopPopup() != NULL) {
        UpdateCharacterStatus(GetShownCharacterId());
        return;
    }
    if (nContainer != GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE)) {
        return;
    }
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pMain == NULL) {
        return;
    }
    const LONG nTop = m_nGroundTop.load(std::memory_order_relaxed);
    for (DWORD nId = CONTROL_GROUND_FIRST; nId <= CONTROL_GROUND_LAST; nId++) {
        // An nSlot of -1 redraws every ground control. Otherwise the slot is counted from the
        // first visible one: with nTop 4, slot 6 is the control at CONTROL_GROUND_FIRST + 2. A
        // slot scrolled out of view matches no control.
        if (nSlot == -1 || static_cast<LONG>(nId - CONTROL_GROUND_FIRST) == nSlot - nTop) {
            if (CUIControlBase* pControl = pMain->GetControl(nId)) {
                pControl->InvalidateRect();
            }
        }
    }
}

void CScreenInventory::UpdateInventoryPermission()
{
    // Stays FALSE if the sprite is not found or not controllable. In a session, another player's
    // character also needs this machine to be the host or its player to hold the leader
    // permission.
    BOOL bEnabled = FALSE;
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    if (CGameSprite* pSprite = access.Sprite()) {
        bEnabled = pSprite->IsControllable(TRUE);
        if (bEnabled && SessionServices::InSession() && pSprite->m_remotePlayerId != LocalPlayerId()) {
            BOOL bPermission = SessionServices::IsHost();
            if (!bPermission && Game() != NULL && g_pTessel != NULL) {
                const INT nSlot = g_pTessel->cNetwork.GetLocalPlayerLocation();
                // A negative location means the local player has no place in the session. It is
                // refused before it could serve as an index for the permission lookup.
                bPermission = nSlot >= 0
                    && Game()->GetMultiplayerSettings().GetPermission(
                        nSlot, CMultiplayerSettings::PERMISSION_LEADER);
            }
            bEnabled = bPermission;
        }
    }
    m_bItemsEnabled.store(bEnabled, std::memory_order_relaxed);
}

void CScreenInventory::UpdateMainPanel(BOOL bClearStatus)
{
    COmnGame* pGame = Game();
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pGame == NULL || pMain == NULL) {
        return;
    }
    CObjectAccess access(GetShownCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    const BOOL bEnabled = m_bItemsEnabled.load(std::memory_order_relaxed);
    // 1. Gold; in an arena game of a session only the local player's characters show it.
    LONG nGold = static_cast<LONG>(pGame->m_gameSave.m_nPartyGold);
    if (pGame->m_gameSave.m_bArenaMode != 0 && SessionServices::InSession()
        && pSprite->m_remotePlayerId != LocalPlayerId()) {
        // Changes only the number displayed. The party gold itself stays untouched.
        nGold = 0;
    }
    // 2. Name.
    CString sName = pSprite->m_baseStats.m_name == static_cast<STRREF>(-1)
        ? pSprite->GetName()
        : FetchString(pSprite->m_baseStats.m_name);
    // The name is passed as an argument and not as the format, so a '%' in it is printed as it
    // stands.
    SetLabelText(pMain, LABEL_NAME, "%s", static_cast<const char*>(sName));
    // 3. Class.
    if (bEnabled) {
        CString sClass;
        pGame->GetRuleTables().GetClassDescription(pSprite->GetAIType().GetClass(), pSprite->GetKit(),
            pSprite->m_baseStats.m_flags, &sClass, pSprite);
        SetLabelText(pMain, LABEL_CLASS, "%s", static_cast<const char*>(sClass));
    } else {
        SetLabelText(pMain, LABEL_CLASS, "%s", "");
    }
    // 4. Gold.
    SetLabelText(pMain, LABEL_GOLD, "%d", static_cast<int>(nGold));
    // 5.
    if (bClearStatus) {
        DisplayStatusText(static_cast<STRREF>(-1), STATUS_WHITE);
    }
    // 6. Armour class and hit points.
    CDerivedStats* pStats = pSprite->GetActiveStats();
    if (bEnabled) {
        SetLabelText(pMain, LABEL_ARMOR_CLASS, "%d", static_cast<int>(pStats->m_nArmorClass));
        SetLabelText(pMain, LABEL_HIT_POINTS, "%d", static_cast<int>(pSprite->m_baseStats.m_hitPoints));
        SetLabelText(pMain, LABEL_MAX_HIT_POINTS, "%d", static_cast<int>(pStats->m_nMaxHitPoints));
    } else {
        for (DWORD nId : { LABEL_ARMOR_CLASS, LABEL_HIT_POINTS, LABEL_MAX_HIT_POINTS }) {
            SetLabelText(pMain, nId, "%s", "");
        }
    }
    // 7. Encumbrance.
    DWORD nWeight = 0;
    DWORD nLimit = 0;
    DWORD nUsed = 0;
    DWORD nSlots = 0;
    if (bEnabled) {
        nWeight = pSprite->GetTotalItemWeight();
        const CRuleTables& rules = pGame->GetRuleTables();
        // The weight limit is the sum of two table values, one looked up by strength and one by
        // extra strength, both in column 3. The scores come from the active stats, so effects on
        // strength change the limit.
        nLimit = static_cast<DWORD>(rules.m_tSTRMOD.GetIntAtPoint(CPoint(3, pStats->m_nSTR))
            + rules.m_tSTRMODEX.GetIntAtPoint(CPoint(3, pStats->m_nSTRExtra)));
        // Counts the occupied equipment slots from 18 to 33, both included. Worn items lie outside
        // this range, so they add to the weight but not to the volume.
        for (INT nSlot = 18; nSlot <= 33; nSlot++) {
            nUsed += pSprite->m_equipment.m_items[nSlot] != NULL ? 1 : 0;
        }
        nSlots = PERSONAL_INVENTORY_SIZE;
    }
    if (CUIControlEncumbrance* pEncumbrance
        = dynamic_cast<CUIControlEncumbrance*>(pMain->GetControl(CONTROL_ENCUMBRANCE))) {
        pEncumbrance->SetEncumbrance(nWeight, nLimit);
        pEncumbrance->SetVolume(nUsed, nSlots);
    }
    // 8. The panel takes input only for a living character whose items may be changed. (The world
    // screen's rest and chapter sequences do not run under this screen yet.)
    pMain->SetActive(pSprite->m_baseStats.m_hitPoints > 0 && bEnabled);
}

void CScreenInventory::UpdateCursorShape()
{
    COmnGame* pGame = Game();
    COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
    if (pGame == NULL || pCursor == NULL) {
        return;
    }
    const BYTE nIconIndex = pGame->m_nIconIndex.load(std::memory_order_relaxed);
    // The carried item is drawn only while the icon index is 4. Any other index goes straight to
    // the cursor and hides the item, which stays in m_pTempItem.
    if (nIconIndex != 4) {
        pCursor->SetCursor(nIconIndex, FALSE, -1);
        return;
    }
    if (m_pTempItem != NULL && GetTopPopup() == NULL) {
        const CResRef icon
            = m_pTempItem->GetItemType() == 11 ? CResRef("iscrl01") : m_pTempItem->GetInventoryIcon();
        // A count is passed only for items that can stack. A stack of 12 from a type that allows
        // 20 passes 12, while an item whose limit is 1 passes -1 for no number.
        const INT nCount = m_pTempItem->GetMaxStackAmount() >= 2 ? m_pTempItem->GetUsageCount(0) : -1;
        pCursor->SetItemPointer(icon, FALSE, nCount);
    } else {
        pCursor->SetCursor(0, FALSE, -1);
    }
}

// ---- status line ----

void CScreenInventory::DisplayStatusText(STRREF strref, COLORREF rgbColor)
{
    // Nothing is written unless this screen is the active one, so calls made while another screen
    // is up have no effect on the label.
    if (g_pTavrelTessel == NULL || g_pTavrelTessel->m_pActiveEngine != this) {
        return;
    }
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    CUIControlLabel* pLabel
        = pMain != NULL ? dynamic_cast<CUIControlLabel*>(pMain->GetControl(LABEL_STATUS)) : NULL;
    if (pLabel == NULL) {
        return;
    }
    STR_RES str;
    // The string reference -1 fetches nothing and leaves the text empty. UpdateMainPanel clears
    // the status line this way.
    if (strref != static_cast<STRREF>(-1)) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    }
    pLabel->SetForegroundColor(rgbColor);
    pLabel->SetText(str.szText);
    if (!str.GetSoundName().IsEmpty()) {
        str.cSound.SetChannel(0, NULL);
        str.cSound.SetFireForget(TRUE);
        str.cSound.Play(FALSE);
    }
}

void CScreenInventory::ShowPauseWarning()
{
    COmnGame* pGame = Game();
    // In a session the game is not paused by this screen, so the warning is left out there. It is
    // also left out for a negative difficulty multiplier.
    if (pGame == NULL || SessionServices::InSession() || pGame->GetOptions().m_nDifficultyMultiplier < 0) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DisplayStatusText(16321, STATUS_RED);
}

// ---- ground piles ----

LONG CScreenInventory::GetGroundPileId(LONG nPortrait, BYTE nThread, BOOL bEvenIfDead)
{
    TESSEL_ASSERT(0 <= nPortrait && nPortrait < COMNGAME_MAXCHARACTERS);
    // The caches hold MAX_CHARACTERS entries, so the index is checked against that size before
    // either of them is read.
    if (nPortrait < 0 || nPortrait >= MAX_CHARACTERS) {
        return CGameObjectArray::INVALID_INDEX;
    }
    if (nThread != CGameObjectArray::THREAD_ASYNCH) {
        // Off the game loop only the cached answer is read.
        if (!m_bGroundPileChecked[nPortrait].load(std::memory_order_relaxed)) {
            return CGameObjectArray::INVALID_INDEX;
        }
        return m_groundPiles[nPortrait].load(std::memory_order_relaxed);
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return CGameObjectArray::INVALID_INDEX;
    }
    const LONG id = PortraitId(nPortrait);
    {
        // The sprite is needed only inside this block. Its failures return without touching the
        // cache, so the lookup is tried again on the next call, for example once the character is
        // back in an area.
        CObjectAccess access(id, nThread, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL || pSprite->GetArea() == NULL) {
            return CGameObjectArray::INVALID_INDEX;
        }
        // A dead character reaches no pile unless the caller asks for it. CleanUp does, so that an
        // item carried for a dead character can still be put on the ground.
        if (!bEvenIfDead && pSprite->m_baseStats.m_hitPoints < 1) {
            return CGameObjectArray::INVALID_INDEX;
        }
    }
    // The lookup runs once for each character until the flag is cleared. A refusal is cached as
    // well, so the messages below do not return with every call.
    if (!m_bGroundPileChecked[nPortrait].load(std::memory_order_relaxed)) {
        LONG idPile = pGame->GetGroundPile(id);
        CObjectAccess pile(idPile, nThread, FALSE);
        CGameObject* pObject = pile.Object();
        if (pObject != NULL && pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
            const CGameContainer* pPile = static_cast<CGameContainer*>(pObject);
            const DWORD dwFlags = pPile->m_dwFlags;
            const WORD nTrapped = pPile->m_trapped;
            const WORD nDetected = pPile->m_trapDetected;
            // A pile with flag 0x1 or with a trap is refused like a missing one, each with its own
            // message. For a trapped pile the text depends on whether the trap has been detected.
            if ((dwFlags & 0x1) != 0) {
                DisplayStatusText(54294, STATUS_WHITE);
                idPile = CGameObjectArray::INVALID_INDEX;
            } else if (nTrapped != 0) {
                DisplayStatusText(nDetected != 0 ? 54295 : 54296, STATUS_WHITE);
                idPile = CGameObjectArray::INVALID_INDEX;
            }
        } else {
            idPile = CGameObjectArray::INVALID_INDEX;
        }
        m_groundPiles[nPortrait].store(idPile, std::memory_order_relaxed);
        m_bGroundPileChecked[nPortrait].store(TRUE, std::memory_order_relaxed);
    }
    return m_groundPiles[nPortrait].load(std::memory_order_relaxed);
}

// Sends one message for each looked-up pile, with an empty item and the append slot, and forgets
// the lookups. CleanUp calls it last, since its own steps may still use or look up a pile.
void CScreenInventory::ReleaseGroundPiles()
{
    COmnGame* pGame = Game();
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        if (!m_bGroundPileChecked[n].load(std::memory_order_relaxed)) {
            continue;
        }
        const LONG idPile = m_groundPiles[n].load(std::memory_order_relaxed);
        if (idPile != CGameObjectArray::INVALID_INDEX && pGame != NULL) {
            SessionServices::SendGameMessage(new CMessageSetContainerItem(
                CCreatureFileItem(), CGameContainer::SLOT_APPEND, 1, idPile, idPile));
        }
        // Clearing the flag is enough. The old id stays in m_groundPiles, but GetGroundPileId does
        // not return it before a new lookup has replaced it.
        m_bGroundPileChecked[n].store(FALSE, std::memory_order_relaxed);
    }
}

// ---- panels ----

void CScreenInventory::EnableMainPanels(BOOL bEnable)
{
    CUIPanel* pMainPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    // The three panels are required parts of the layout and are used below without a further test.
    TESSEL_ASSERT(pMainPanel != NULL);
    TESSEL_ASSERT(pLeftPanel != NULL);
    TESSEL_ASSERT(pRightPanel != NULL);
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
    }
    pMainPanel->SetActive(bEnable);
    pLeftPanel->SetActive(bEnable);
    pRightPanel->SetActive(bEnable);
    m_lPopupStack.EnableFramePanels(bEnable);
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
}

CUIPanel* CScreenInventory::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

LONG CScreenInventory::GetSlotAtPoint(LONG x, LONG y)
{
    // The point is passed on as it is, so x and y must already be relative to the main panel.
    // GetPortraitAtPoint, by contrast, takes screen coordinates. The first hit in HIT_TEST_ORDER
    // wins, so a slot lying over the paper doll is found before the doll. The result is -1 if
    // nothing is hit.
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pMain == NULL) {
        return -1;
    }
    for (DWORD nId : HIT_TEST_ORDER) {
        CUIControlBase* pControl = pMain->GetControl(nId);
        if (pControl != NULL && pControl->IsOnControl(x, y)) {
            return static_cast<LONG>(nId);
        }
    }
    return -1;
}

LONG CScreenInventory::GetPortraitAtPoint(LONG x, LONG y)
{
    COmnGame* pGame = Game();
    CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT);
    if (pGame == NULL || pRight == NULL) {
        return -1;
    }
    // Turns the screen position into one relative to the panel. With the panel at x 700, a click
    // at 720 becomes 20.
    const LONG xPanel = x - pRight->m_ptOrigin.x;
    const LONG yPanel = y - pRight->m_ptOrigin.y;
    for (LONG n = 0; n < pGame->m_nCharacters && n < MAX_CHARACTERS; n++) {
        CUIControlBase* pPortrait = pRight->GetControl(static_cast<DWORD>(n));
        if (pPortrait != NULL && pPortrait->IsOnControl(xPanel, yPanel)) {
            return n;
        }
    }
    return -1;
}

BOOL CScreenInventory::IsWithinReach(LONG nPortrait)
{
    // With no character recorded as the item's source there is no distance to measure, so every
    // portrait is in reach.
    if (m_nCursorItemPortrait == -1) {
        return TRUE;
    }
    // Area and position are copied out in two separate blocks, so the two sprites are not held at
    // the same time. The target must also be alive, while the source only has to stand in an area.
    CResRef fromArea;
    CResRef toArea;
    CPoint ptFrom;
    CPoint ptTo;
    {
        CObjectAccess from(PortraitId(m_nCursorItemPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameSprite* pFrom = from.Sprite();
        if (pFrom == NULL || pFrom->GetArea() == NULL) {
            return FALSE;
        }
        fromArea = pFrom->GetArea()->m_resRef;
        ptFrom = pFrom->GetPos();
    }
    {
        CObjectAccess to(PortraitId(nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameSprite* pTo = to.Sprite();
        if (pTo == NULL || pTo->GetArea() == NULL
            || (pTo->GetActiveStats()->m_generalState & CGameSprite::STATE_DEAD) != 0) {
            return FALSE;
        }
        toArea = pTo->GetArea()->m_resRef;
        ptTo = pTo->GetPos();
    }
    return fromArea == toArea && IsWithinReachDistance(ptFrom, ptTo);
}

BOOL CScreenInventory::IsWithinReachDistance(const CPoint& ptFrom, const CPoint& ptTo)
{
    // 64-bit: coordinates from data reach 65,535, whose square overflows 32 bits.
    const LONGLONG dx = static_cast<LONGLONG>(ptTo.x) - ptFrom.x;
    const LONGLONG dy = static_cast<LONGLONG>(ptTo.y) - ptFrom.y;
    // The limit is 512 squared. Vertical distance counts 4/3 as much, which squared gives 16/9, so
    // the reach is an ellipse: 512 across or 384 down is just inside, because 384 * 384 * 16 / 9 =
    // 262144. Multiplying before dividing keeps the integer division from losing more than a
    // fraction.
    return dx * dx + dy * dy * 16 / 9 <= 262144;
}

BOOL CScreenInventory::IsCharacterDead(LONG nPortrait)
{
    CObjectAccess access(PortraitId(nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    // A portrait whose sprite cannot be found counts as not dead, so FALSE does not prove that a
    // living character is there.
    return pSprite != NULL && (pSprite->GetActiveStats()->m_generalState & CGameSprite::STATE_DEAD) != 0;
}

// ---- leaving the screen ----

void CScreenInventory::CleanUp()
{
    // 1.
    while (GetTopPopup() != NULL) {
        // Each call has to take the top popup away, because the loop ends only when none is left.
        OnCancelButtonClick();
    }
    // 2. The carried item goes back, into the backpack, onto the ground, and at last to the game's
    // disposable items: the cursor is always empty afterwards.
    if (m_pTempItem != NULL) {
        m_bItemReturned = TRUE;
        const LONG nSelected = m_nSelectedCharacter;
        // The character the item was taken from stands in as the shown one for the steps below, so
        // the item returns to its owner and not to whoever was on display. The former selection is
        // put back at the end.
        if (m_nCursorItemPortrait >= 0) {
            m_nSelectedCharacter = m_nCursorItemPortrait;
        }
        COmnGame* pGame = Game();
        if (m_nCursorItemControl >= 0) {
            CItem* pItem = NULL;
            STRREF strName;
            CResRef icon;
            CResRef resRef;
            WORD nCount;
            GetSlotItemInfo(static_cast<DWORD>(m_nCursorItemControl), pItem, strName, icon, resRef, nCount);
            // The slot the item came from is tried first, and only if it shows neither an item nor
            // an icon, so nothing that has since been placed there is displaced.
            if (icon.IsEmpty() && pItem == NULL) {
                SwapWithSlot(static_cast<DWORD>(m_nCursorItemControl), FALSE, 0xFFFF, TRUE);
            }
        }
        // Controls 30 to 45 are tried in order for an empty place. The loop stops as soon as a
        // swap has emptied m_pTempItem, and if a swap is refused it goes on to the next slot.
        for (DWORD nId = 30; nId <= 45 && m_pTempItem != NULL && pGame != NULL; nId++) {
            CItem* pItem = NULL;
            STRREF strName;
            CResRef icon;
            CResRef resRef;
            WORD nCount;
            GetSlotItemInfo(nId, pItem, strName, icon, resRef, nCount);
            if (pItem == NULL) {
                SwapWithSlot(nId, FALSE, 0xFFFF, TRUE);
            }
        }
        if (m_pTempItem != NULL && pGame != NULL) {
            const LONG idPile = GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, TRUE);
            if (idPile != CGameObjectArray::INVALID_INDEX) {
                STRREF strError = static_cast<STRREF>(-1);
                // The call receives the address of m_pTempItem and can change it. That is why each
                // later step tests the pointer again instead of assuming that the item is gone.
                pGame->SwapItemContainer(idPile, 0x7FFF, &m_pTempItem, &strError, 0xFFFF, FALSE);
                // The pile compacts where it is controlled.
                SessionServices::SendGameMessage(new CMessageSetContainerItem(
                    CCreatureFileItem(), CGameContainer::SLOT_APPEND, 1, idPile, idPile));
            }
        }
        if (m_pTempItem != NULL && pGame != NULL && (m_pTempItem->GetFlagsFile() & 0x1) != 0) {
            // An indestructible item changes place with a destructible one of the backpack.
            for (DWORD nId = 30; nId <= 45; nId++) {
                CItem* pItem = NULL;
                STRREF strName;
                CResRef icon;
                CResRef resRef;
                WORD nCount;
                GetSlotItemInfo(nId, pItem, strName, icon, resRef, nCount);
                if (pItem != NULL && (pItem->GetFlagsFile() & 0x1) == 0) {
                    // After this swap m_pTempItem holds the destructible item, and that one goes
                    // to the disposable items below. If the backpack has no such item, the
                    // indestructible one goes there itself.
                    SwapWithSlot(nId, FALSE, 0xFFFF, FALSE);
                    break;
                }
            }
        }
        if (m_pTempItem != NULL) {
            if (pGame != NULL) {
                // The game takes over the item here, so it is not deleted as well. Without a game
                // there is nobody to take it, and it is deleted. In both cases the pointer is
                // cleared afterwards.
                pGame->AddDisposableItem(m_pTempItem);
            } else {
                delete m_pTempItem;
            }
            m_pTempItem = NULL;
        }
        // 3.
        m_nSelectedCharacter = nSelected;
    }
    // Reset even if nothing was carried, so that no stale source is left for IsWithinReach to
    // measure from.
    m_nCursorItemPortrait = -1;
    m_nCursorItemControl = -1;
    // 4.
    ReleaseGroundPiles();
}
