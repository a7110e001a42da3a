// CScreenWorldMap: the screen object, its engine slots, opening and closing, keys and the
// per-tick update.
#include "CScreenWorldMap.h"

#include "CAIGroup.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CWorldMap.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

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
    { VK_LEFT, 4, 0, 0 },
    { VK_SNAPSHOT, 1, 255, 0 },
    { VK_INSERT, 1, 255, 0 },
    { VK_DELETE, 1, 0, 0 },
    { VK_NUMPAD0, 1, 255, 0 },
    { VK_NUMPAD1, 4, 0, 0 },
    { VK_NUMPAD5, 1, 255, 0 },
    { VK_NUMPAD6, 4, 0, 0 },
    { VK_MULTIPLY, 6, 255, 0 },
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

// The key-map entry that focuses the chat edit ("Chat Window").
constexpr SHORT KEYMAP_CHAT = 26;

// The numeric-pad key that each scroll direction applies.
constexpr BYTE SCROLL_KEYS[8]
    = { VK_NUMPAD8, VK_NUMPAD9, VK_NUMPAD6, VK_NUMPAD3, VK_NUMPAD2, VK_NUMPAD1, VK_NUMPAD4, VK_NUMPAD7 };

constexpr COLORREF CAPTION_GREY = RGB(180, 180, 180);

// Returns nullptr while there is no application object. Callers either test the result or assert
// on it.
COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

COmnCursor* Cursor()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
}

// Does nothing without a game. The relaxed store makes the value itself atomic but orders no other
// memory, so a reader must not infer from it that other writes have arrived.
void SetGameCursorState(BYTE nState)
{
    if (COmnGame* pGame = Game()) {
        pGame->m_nIconIndex.store(nState, std::memory_order_relaxed);
    }
}

// Builds the text in the shared g_logLine, overwriting what was there, and flushes so that the
// line is on file at once.
void LogActivated(const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("%s: activated\n", szWhat);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

// While this is null, Roll draws from rand().
INT (*CScreenWorldMap::s_pfnRandHook)() = nullptr;

// Expands KEY_RUNS into one CKeyInfo per key, in table order. A change to the table needs a
// matching change to NUM_VIRTUAL_KEYS, which sizes the polling and is compared with the total
// here.
CScreenWorldMap::CScreenWorldMap()
{
    INT nKey = 0;
    for (const SKeyRun& run : KEY_RUNS) {
        for (BYTE n = 0; n < run.nCount; n++) {
            // Each run covers consecutive codes: the run from 'A' with count 26 ends at 'A' + 25,
            // which is 'Z'. The run from VK_LEFT with count 4 gives left, up, right and down.
            m_pVirtualKeys[nKey++] = CKeyInfo(static_cast<BYTE>(run.nFirstCode + n), run.nDelay, run.nRate);
        }
    }
    TESSEL_ASSERT(nKey == NUM_VIRTUAL_KEYS);
    SelectVideoMode(0);
    m_fontCaption.SetColor(CAPTION_GREY, 0, FALSE);
}

// The screen owns m_pPath, and deleting a null pointer is harmless.
CScreenWorldMap::~CScreenWorldMap()
{
    delete m_pPath;
    m_pPath = nullptr;
}

// ---- lifecycle ----

void CScreenWorldMap::EngineGameInit()
{
    // Loads the layout and resets all view, mouse and chat state. No panel is chosen yet: that
    // happens in StartWorldMap, which must run before the map can be shown.
    CScreenPopupStack::InitCentred(this, CResRef("GUIWMAP"));
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = nullptr;
    m_ptMapViewX = 0;
    m_ptMapViewY = 0;
    m_rgbCaption = 0;
    m_fontCaption.SetColor(CAPTION_GREY, 0, FALSE);
    m_nHoverArea = -1;
    m_nPressedArea = -1;
    m_bPressedHighlight = FALSE;
    m_bMouseDown = FALSE;
    m_bDragging = FALSE;
    // A path kept from earlier use is freed here, as clearing the pointer alone would leak it.
    delete m_pPath;
    m_pPath = nullptr;
    // These three stay null until StartWorldMap picks a panel, so code that can run before then
    // tests them.
    m_pMainPanel = nullptr;
    m_pMapControl = nullptr;
    m_pChatDisplay = nullptr;
    m_nChatLines = 0;
}

void CScreenWorldMap::EngineGameUninit()
{
    {
        // The drawing reads both arrays under this lock, so they may only be emptied while it is
        // held.
        CSingleLock lock(&m_critSect, TRUE);
        m_aAreaRects.clear();
        m_aAreaCaptions.clear();
    }
    // The pointers came from the UI manager's panels, so they are dropped before the manager is
    // shut down.
    m_pMainPanel = nullptr;
    m_pMapControl = nullptr;
    m_pChatDisplay = nullptr;
    m_cUIManager.UnInit();
}

void CScreenWorldMap::EngineActivated()
{
    LogActivated("CScreenWorldMap");
    // With no layout loaded, the rest is skipped, including the font registration.
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    const BOOL bDouble = FALSE;
    m_fontVarnel.SetResRef(CResRef("VARNEL"), bDouble, FALSE);
    // Both fonts registered here are unregistered in EngineDeactivated; keep the two methods
    // paired. The same goes for m_bScreenEdgePointer below.
    m_fontVarnel.RegisterFont();
    m_fontTool.SetResRef(CResRef("TOOLFONT"), bDouble, FALSE);
    m_fontTool.RegisterFont();
    m_rgbCaption = 0;
    SetCaptionColor(CAPTION_GREY);
    SetWheelFocus();
    SetCursor(0);
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->SetCursor(0, FALSE, -1);
    }
    if (g_pTessel != nullptr) {
        g_pTessel->m_bScreenEdgePointer = TRUE;
    }
    m_nScrollDirection = SCROLL_NONE;
    m_nToolTipCount = 0;
    m_cUIManager.InvalidateRect(nullptr);
    // Catches up with chat that arrived while another screen was active and shows the newest
    // lines. m_nChatLines carries the result of one update into the next. The display is null
    // outside a session, so nothing happens there.
    if (m_pChatDisplay != nullptr && g_pTavrelTessel != nullptr) {
        m_nChatLines
            = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer.UpdateTextDisplay(m_pChatDisplay, m_nChatLines);
        m_pChatDisplay->ScrollToBottom();
    }
}

void CScreenWorldMap::EngineDeactivated()
{
    m_fontVarnel.UnregisterFont();
    m_fontTool.UnregisterFont();
    m_lPopups.ReleaseCapture();
    if (g_pTessel != nullptr) {
        g_pTessel->m_bScreenEdgePointer = FALSE;
    }
    // Forgets any hover, press or drag in progress, so that a button held while leaving does not
    // act when the screen is opened again.
    m_nHoverArea = -1;
    m_nPressedArea = -1;
    m_bPressedHighlight = FALSE;
    m_bMouseDown = FALSE;
    m_bDragging = FALSE;
    SetGameCursorState(CURSOR_STATE_NONE);
}

// ---- input ----

void CScreenWorldMap::OnMouseMove(LONG x, LONG y)
{
    // The controls see the move first. Any move also restarts the tooltip count, and only then is
    // the position checked for edge scrolling.
    m_cUIManager.OnMouseMove(x, y);
    m_nToolTipCount = 0;
    CheckEdgeScroll(CPoint(x, y));
}

void CScreenWorldMap::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenWorldMap::OnLButtonDown(LONG x, LONG y)
{
    // The left and right buttons share this one flag on the cursor.
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenWorldMap::OnLButtonUp(LONG x, LONG y)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenWorldMap::OnRButtonDown(LONG x, LONG y)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenWorldMap::OnRButtonUp(LONG x, LONG y)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenWorldMap::OnKeyDown(SHORT nKeys)
{
    // m_pVirtualKeysFlags holds the codes of the keys pressed, nKeys of them. The second bound
    // keeps the index inside the table whatever count is passed.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The controls have first claim on every key, so a key they use, such as one typed into an
        // edit, does not also scroll or close the map.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB: {
            m_cUIManager.ForceToolTip();
            COmnGame* pGame = Game();
            // The count is set from the player's tooltip option straight after forcing the tip,
            // and falls back to 0 without a game. The next mouse move clears it again.
            m_nToolTipCount = pGame != nullptr ? pGame->GetOptions().m_toolTips : 0;
            continue;
        }
        case VK_RETURN:
            OnDone();
            continue;
        case VK_ESCAPE:
            OnCancel();
            continue;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            ScrollByKey(nKey);
            continue;
        case VK_SNAPSHOT:
            if (pVidMode != nullptr) {
                pVidMode->RequestPrintScreen();
            }
            continue;
        default:
            break;
        }
        // Reached only by keys the switch did not handle; the digits 1 to 9 of the numeric pad
        // scroll the view as the arrow keys do.
        if (nKey >= VK_NUMPAD1 && nKey <= VK_NUMPAD9) {
            ScrollByKey(nKey);
            continue;
        }
        COmnGame* pGame = Game();
        if (pGame == nullptr) {
            continue;
        }
        for (SHORT nEntry = 0; nEntry < COMNGAME_KEYMAP_SIZE; nEntry++) {
            // An entry matches only if both its key and its Ctrl requirement agree with the
            // keyboard. Comparing each with 0 first turns any nonzero flag into plain true. The
            // first match ends the search, even when it is an entry this screen does not act on.
            if (pGame->GetKeymap(nEntry) != nKey
                || (pGame->GetKeymapFlag(nEntry) != 0) != (m_bCtrlKeyDown != 0)) {
                continue;
            }
            if (nEntry == KEYMAP_CHAT) {
                FocusChatEdit();
            }
            break;
        }
    }
}

// Moves the keyboard to the chat edit. It does nothing outside a session, where there is no chat,
// or while a popup is open, which would otherwise lose the keyboard to the edit behind it.
void CScreenWorldMap::FocusChatEdit()
{
    if (!SessionServices::InSession() || !m_lPopups.IsEmpty()) {
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_SESSION);
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlBase* pEdit = pPanel->GetControl(CONTROL_CHAT_EDIT);
    TESSEL_ASSERT(pEdit != NULL);
    m_cUIManager.SetCapture(pEdit, 2);
}

void CScreenWorldMap::SetWheelFocus()
{
    CUIControlBase* pControl
        = m_pMainPanel != nullptr ? m_pMainPanel->GetControl(CONTROL_CHAT_SCROLL) : nullptr;
    // A dynamic_cast of null gives null, so a missing panel, a missing control or one of another
    // type all leave the wheel without a target.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pControl);
}

// Reads the chat text and whether the edit has the keyboard, in the form that SetChatEditBoxStatus
// takes back.
void CScreenWorldMap::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    // Both results are set before the checks, so each early return reports an empty text and no
    // focus.
    sText = CString();
    nState = FALSE;
    if (m_pMainPanel == nullptr || m_pMainPanel->m_nID != PANEL_SESSION) {
        return;
    }
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(m_pMainPanel->GetControl(CONTROL_CHAT_EDIT));
    if (pEdit == nullptr) {
        return;
    }
    sText = pEdit->GetText();
    nState = m_cUIManager.GetCapture() == pEdit ? TRUE : FALSE;
}

// Puts back a text and focus as read by GetChatEditBoxStatus. Nothing changes unless the session
// panel is the main one. A zero nState sets the text but does not take the capture away from
// whatever holds it.
void CScreenWorldMap::SetChatEditBoxStatus(const CString& sText, LONG nState)
{
    if (m_pMainPanel == nullptr || m_pMainPanel->m_nID != PANEL_SESSION) {
        return;
    }
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(m_pMainPanel->GetControl(CONTROL_CHAT_EDIT));
    if (pEdit == nullptr) {
        return;
    }
    pEdit->SetText(sText);
    if (nState) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

// ---- timers ----

void CScreenWorldMap::TimerAsynchronousUpdate()
{
    if (m_pChatDisplay != nullptr && g_pTavrelTessel != nullptr) {
        m_nChatLines
            = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer.UpdateTextDisplay(m_pChatDisplay, m_nChatLines);
    }
    // While browsing, the game world keeps being updated behind the map. In travel mode this call
    // is left out.
    if (m_nMode == MODE_BROWSE) {
        CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    }
    UpdateHover();
    // The direction indexes SCROLL_KEYS, so the test against 8 keeps the lookup in range.
    // Direction 0 applies numeric pad 8 and direction 2 applies numeric pad 6.
    if (m_nScrollDirection != SCROLL_NONE && m_nScrollDirection < 8) {
        const CPoint ptBefore = GetMapView();
        ScrollByKey(SCROLL_KEYS[m_nScrollDirection]);
        // An unchanged view means that the scroll had no effect, as at the edge of the map, so
        // scrolling stops and the scroll cursor is not set.
        if (GetMapView() == ptBefore) {
            m_nScrollDirection = SCROLL_NONE;
        } else {
            SetGameCursorState(CURSOR_STATE_SCROLL);
        }
    }
    COmnCursor* pCursor = Cursor();
    if (pCursor != nullptr) {
        // Copied after the scroll step, so the cursor sees SCROLL_NONE in the same tick in which
        // scrolling stopped.
        pCursor->m_nScrollDirection = m_nScrollDirection;
    }
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (pCursor != nullptr && pVidMode != nullptr) {
        pCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenWorldMap::TimerSynchronousUpdate()
{
    // Without a video mode the whole tick is skipped, including the game's synchronous update.
    // Otherwise the game is updated first, the controls are drawn next, and the flip then shows
    // the finished frame.
    if (pVidMode == nullptr) {
        return;
    }
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- opening and closing ----

void CScreenWorldMap::StartWorldMap(DWORD nMode, WORD nHeading, BOOL bCanTravel)
{
    // Stored first because the reveal step below depends on it, as do the timer, StopWorldMap and
    // OnDone later.
    m_nMode = nMode;
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // 2. The panel of this kind of game.
    CUIPanel* pSingle = m_cUIManager.GetPanel(PANEL_SINGLE);
    CUIPanel* pSession = m_cUIManager.GetPanel(PANEL_SESSION);
    // Exactly one of the two panels becomes active. The other may be missing, so it is tested
    // before being switched off, while the chosen one is required.
    if (SessionServices::InSession()) {
        m_pMainPanel = pSession;
        TESSEL_ASSERT(m_pMainPanel != NULL);
        m_pMapControl = m_pMainPanel->GetControl(CONTROL_MAP);
        TESSEL_ASSERT(m_pMapControl != NULL);
        m_pChatDisplay = dynamic_cast<CUIControlTextDisplay*>(m_pMainPanel->GetControl(CONTROL_CHAT_DISPLAY));
        TESSEL_ASSERT(m_pChatDisplay != NULL);
        if (pSingle != nullptr) {
            pSingle->SetControlsActive(FALSE);
        }
        pSession->SetControlsActive(TRUE);
    } else {
        m_pMainPanel = pSingle;
        TESSEL_ASSERT(m_pMainPanel != NULL);
        m_pMapControl = m_pMainPanel->GetControl(CONTROL_MAP);
        TESSEL_ASSERT(m_pMapControl != NULL);
        // A null display is what turns off the chat updates in the timer and on activation.
        m_pChatDisplay = nullptr;
        if (pSession != nullptr) {
            pSession->SetControlsActive(FALSE);
        }
        pSingle->SetControlsActive(TRUE);
    }
    // 3. The pictures and the caption font.
    CWorldMap& map = pGame->GetWorldMap();
    const BOOL bDouble = m_cUIManager.m_bDoubleSize;
    // Only map 0 is used. If there are no maps, the map and icon pictures are left as they were,
    // no rectangles are made and nothing is revealed.
    CWorldMapData* pMap = map.GetNumMaps() > 0 ? map.GetMap(0) : nullptr;
    {
        // The drawing reads the pictures under the same lock as the rectangles.
        CSingleLock lock(&m_critSect, TRUE);
        if (pMap != nullptr) {
            m_vmMap.m_cResMosaic.SetResRef(CResRef(pMap->m_resMosaic), TRUE, TRUE);
            m_vmMap.m_bDoubleSize = bDouble;
            m_vcAreaIcons.SetResRef(CResRef(pMap->m_resIcons), bDouble);
        }
        m_vcPartyMarker.SetResRef(CResRef(PARTY_MARKER), bDouble);
        m_fontCaption.SetResRef(CResRef("FLOATTXT"), bDouble, TRUE);
        // 4. Filled under the lock, which the drawing holds (the rectangles are read there).
        m_aAreaRects.clear();
        FetchAreaCaptions();
        const DWORD nAreas = pMap != nullptr ? map.GetNumAreas(0) : 0;
        // Entry n of m_aAreaRects belongs to area n of map 0, so the order must not change.
        for (DWORD n = 0; n < nAreas; n++) {
            m_aAreaRects.push_back(GetAreaRect(0, n));
        }
    }
    // 5.
    m_nHoverArea = -1;
    m_nPressedArea = -1;
    m_nHeading = nHeading;
    CGameSave& save = pGame->GetGameSave();
    // Made signed so that it can be compared with -1 below, the value for which areas are
    // revealed.
    m_nCurrentLink = static_cast<LONG>(save.m_nSaveStateValue);
    m_cCurrentArea = save.m_saveStateArea;
    m_bTravelRequested = 0;
    m_bCanTravel = bCanTravel ? 1 : 0;
    // 6. Reveals towards the direction of travel.
    if (m_nMode == MODE_TRAVEL && m_nCurrentLink == -1 && pMap != nullptr) {
        // Headings count in sixteenths of a turn, and only the four quarter points are accepted
        // here: 0 is south, 4 west, 8 north and 12 east. Any other value asserts and reveals
        // nothing.
        switch (nHeading) {
        case 0:
            map.RevealAreasSouth(0, m_cCurrentArea);
            break;
        case 4:
            map.RevealAreasWest(0, m_cCurrentArea);
            break;
        case 8:
            map.RevealAreasNorth(0, m_cCurrentArea);
            break;
        case 12:
            map.RevealAreasEast(0, m_cCurrentArea);
            break;
        default:
            TESSEL_ASSERT(FALSE);
            break;
        }
    }
    // 7.
    CenterOnParty();
}

void CScreenWorldMap::StopWorldMap(BOOL bTravelled)
{
    // 1. The peers learn that the map closed.
    if (m_bCanTravel && !bTravelled) {
        if (g_pTavrelTessel != NULL) {
            CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
            if (!SessionServices::IsClient()) {
                layer.SendWorldMapStatus(0, 0, 0);
            } else {
                layer.CancelWorldMap();
            }
        }
    }
    // 2.
    if (m_nMode == MODE_TRAVEL) {
        // Leaving travel mode deselects the characters and clears the group's actions, so orders
        // given before the map opened are not resumed.
        COmnGame* pGame = Game();
        TESSEL_ASSERT(pGame != NULL);
        pGame->SelectAllCharacters(FALSE);
        pGame->GetGroup()->ClearActions();
    }
    // 3.
    {
        // Emptied under the drawing's lock; StartWorldMap fills both again the next time.
        CSingleLock lock(&m_critSect, TRUE);
        m_aAreaRects.clear();
        m_aAreaCaptions.clear();
    }
    // 4.
    for (DWORD nPanel : { PANEL_SINGLE, PANEL_SESSION }) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

// Closes the map and hands over to the next screen: the area map after browsing, the world after
// travel. StopWorldMap comes first so that its clean-up is complete before the other engine is
// selected.
void CScreenWorldMap::OnDone()
{
    switch (m_nMode) {
    case MODE_BROWSE:
        StopWorldMap(FALSE);
        if (g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pEngineMap != nullptr) {
            SelectEngine(g_pTavrelTessel->m_pEngineMap);
        }
        break;
    case MODE_TRAVEL:
        // If this fails, nothing is closed and the player stays on the map.
        if (IsTravelPossible()) {
            StopWorldMap(FALSE);
            CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
            TESSEL_ASSERT(pWorld != NULL);
            SelectEngine(pWorld);
        }
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// Escape takes the same route as Return, including the travel check.
void CScreenWorldMap::OnCancel()
{
    OnDone();
}

// Gives 0 by 0 until StartWorldMap has chosen a map control, so callers must not divide by the
// result unchecked.
CSize CScreenWorldMap::GetControlSize() const
{
    return m_pMapControl != nullptr ? CSize(m_pMapControl->m_nWidth, m_pMapControl->m_nHeight) : CSize(0, 0);
}

// The result is a raw number, from 0 to RAND_MAX when it comes from rand(), and the caller has to
// reduce it to the range it needs. A hook replaces the source entirely, which makes the rolls
// repeatable if it returns fixed values.
INT CScreenWorldMap::Roll()
{
    return s_pfnRandHook != nullptr ? s_pfnRandHook() : rand();
}
