// CScreenWorld: construction, the engine slots, the key table, mouse routing and the small screen
// operations (see the header).
#include "CScreenWorld.h"

#include <atomic>
#include <cstring>

#include "CAIGroup.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenStore.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TavrelLayout.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"



namespace {

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

COmnCursor* Cursor() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

// The input-mode word of the game (normal play without a game object).
DWORD InputMode()
{
    COmnGame* pGame = Game();
    // Written on the game loop while frames are drawn: read as one relaxed atomic word.
    return pGame != NULL ? std::atomic_ref<DWORD>(pGame->m_gameSave.m_mode).load(std::memory_order_relaxed)
                         : 0xFFFFFFFFu;
}

BOOL IsCutSceneMode(DWORD nMode) { return nMode == 0x1016E || nMode == 0x3016E; }

// One entry of the virtual-key table: keys nFirst ... nLast (codes in order) with their delay and
// rate.
struct SKeyRun {
    BYTE nFirstCode;
    BYTE nCount;
    BYTE nDelay;
    BYTE nRate;
};

// The 93 keys in table order. Codes of a run follow each other where the run has more than one.
const SKeyRun KEY_RUNS[] = {
    { VK_ESCAPE, 1, 255, 0 },
    { '1', 9, 0, 0 },
    { VK_SPACE, 1, 255, 0 },
    { 'A', 26, 0, 0 },
    { '0', 1, 0, 0 },
    { VK_BACK, 1, 0, 0 },
    { VK_END, 1, 255, 0 },
    { VK_HOME, 1, 255, 0 },
    { VK_LEFT, 1, 1, 1 },
    { VK_UP, 1, 1, 1 },
    { VK_RIGHT, 1, 1, 1 },
    { VK_DOWN, 1, 1, 1 },
    { VK_PRINT, 1, 255, 0 },
    { VK_INSERT, 1, 255, 0 },
    { VK_DELETE, 1, 0, 0 },
    { VK_NUMPAD0, 1, 255, 0 },
    { VK_NUMPAD1, 4, 1, 1 },
    { VK_NUMPAD5, 1, 255, 0 },
    { VK_NUMPAD6, 4, 1, 1 },
    { VK_MULTIPLY, 1, 255, 0 },
    { VK_ADD, 1, 255, 0 },
    { VK_SEPARATOR, 1, 255, 0 },
    { VK_SUBTRACT, 1, 255, 0 },
    { VK_DECIMAL, 1, 255, 0 },
    { VK_DIVIDE, 1, 255, 0 },
    { VK_F1, 12, 255, 0 },
    { VK_SNAPSHOT, 1, 255, 0 },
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
    { VK_TAB, 1, 1, 1 },
    { VK_NEXT, 1, 255, 0 },
    { VK_PRIOR, 1, 255, 0 },
    { VK_PROCESSKEY, 1, 255, 0 },
};

// The panels game init hides, in order.
const DWORD GAME_INIT_HIDDEN_PANELS[]
    = { 13, 19, 30, 14, 21, 31, 7, 29, 18, 12, 22, 6, 8, 9, 24, 16, 17, 25, 26, 27, 28, 2 };

// Shared access to an object on the game-update thread, retried while it is busy; SUCCESS or the
// code that gave up.
BYTE ShareObject(COmnGame* pGame, LONG nId, CGameObject** ppObject)
{
    BYTE rc;
    do {
        rc = pGame->GetObjectArray().GetShare(nId, CGameObjectArray::THREAD_ASYNCH, ppObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc;
}

} // namespace

CScreenWorld::CScreenWorld()
{
    // 2. Video mode 0.
    SelectVideoMode(0);
    // 3. The virtual-key table.
    INT nKey = 0;
    for (const SKeyRun& run : KEY_RUNS) {
        for (BYTE n = 0; n < run.nCount; n++) {
            m_pVirtualKeys[nKey++] = CKeyInfo(static_cast<BYTE>(run.nFirstCode + n), run.nDelay, run.nRate);
        }
    }
    TESSEL_ASSERT(nKey == NUM_VIRTUAL_KEYS);
    // 4. The members without an initialiser of their own.
    m_rSavedViewport = COmnara::VIEWPORT_RECT_1;
    m_nViewportLeft = COmnara::VIEWPORT_RECT_1.left;
    m_nViewportRight = COmnara::VIEWPORT_RECT_1.right;
}

CScreenWorld::~CScreenWorld() { FreeSoundSetQueue(); }

CGameArea* CScreenWorld::VisibleArea()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetVisibleArea() : NULL;
}

void CScreenWorld::FreeSoundSetQueue()
{
    while (!m_lstSoundSetQueue.IsEmpty()) {
        delete static_cast<CSoundSetEntry*>(m_lstSoundSetQueue.RemoveHead());
    }
}

// ---- engine slots ----

void CScreenWorld::EngineDestroyed() { }

void CScreenWorld::EngineInitialized() { }

void CScreenWorld::EngineGameInit()
{
    // 1. The game's paused flag (the one the pause toggle sets).
    if (COmnGame* pGame = Game()) {
        pGame->m_bGamePaused = 0;
    }
    // 2. The panels of the resolution's interface.
    const BOOL bDoubleSize = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeWorld;
    m_cUIManager.Init(this, CResRef(CString("GUIW") + g_strFrameArtSuffix), bDoubleSize);
    // 3. The members of a new game.
    m_pControlWheelFocus = NULL;
    m_bSkipScrollToTop = 0;
    m_nBoredTicks = 0;
    m_bBoredTimerStarted = FALSE;
    m_bPaused = 0;
    m_bHardPaused = 0;
    m_bPlayerPaused = 0;
    m_bDebugMode = FALSE;
    m_nDebugSequence = 0;
    m_nDebugCounter = 0;
    m_nTopPopupId = -1;
    // The chat display of the former game's panels is gone with them.
    m_pActiveChatDisplay = NULL;
    {
        CSingleLock lock(&m_csPendingViewport, TRUE);
        SetRect(&m_rPendingViewport, 0, 0, 1, 1);
        m_bPendingViewportRecenter = FALSE;
        m_nPendingViewportTicks = 0;
    }
    m_bConsoleInputActive = 0;
    m_nScrollFollowId = -1;
    m_nDialogReplySelection = -1;
    m_bDialogReplyPending = FALSE;
    m_bDayToNightPending = 0;
    m_bNightToDayPending = 0;
    m_nPendingCompressTime = 0;
    m_nChatLinesShown = 0;
    m_movieResRef = CResRef();
    m_bDeathMovieQueued = FALSE;
    m_pendingMovieResRef = CResRef();
    m_nAutoPauseObjectId = -1;
    m_nAutoPauseTextRef = static_cast<STRREF>(-1);
    m_nSavedJoinRequestOption = 0;
    m_bPausedBeforeSequence = 0;
    m_bChapterPending = 0;
    m_nPendingChapter = 255;
    m_bChapterTextPending = 0;
    m_bMoviePending = 0;
    m_bWorldMapPending = 0;
    m_nWorldMapPlayerId = 0;
    m_nWorldMapParam = 0;
    m_bRestPending = 0;
    m_nRestParam1 = 0;
    m_bRestParam2 = 0;
    m_bRestParam3 = 1;
    m_nRestParam4 = 0;
    m_nSoundSetDelay = 0;
    m_nDialogStartDelay = 0;
    m_bGameEnding = 0;
    m_bRefreshFogOWar = 0;
    m_bReturnToWorldPending = 0;
    m_bLeaveAreaLuaPanicPending = 0;
    m_nLeaveAreaLuaPanicTime = 0xFFFFFFFFu;
    m_nLastPauseTime = 0xFFFFFFFFu;
    m_nLastUnpauseTime = 0xFFFFFFFFu;
    // 4. Every popup and window panel hidden; a panel the interface lacks is skipped.
    for (DWORD nPanel : GAME_INIT_HIDDEN_PANELS) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (pPanel != NULL) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    // 5. The small message window receives the text.
    CUIPanel* pSmall = m_cUIManager.GetPanel(PANEL_SMALL_MESSAGES);
    m_pActiveTextDisplay
        = pSmall != NULL ? dynamic_cast<CUIControlTextDisplay*>(pSmall->GetControl(3)) : NULL;
    m_pControlWheelFocus = m_pActiveTextDisplay != NULL ? m_pActiveTextDisplay->GetScrollBar() : NULL;
    // 6.
    m_nHideInterfaceCount = 0;
    m_nCutSceneCount = 0;
    // 7. Side bars a cut-scene folded away come back at their saved edges.
    RECT* aRects[] = { &COmnara::VIEWPORT_RECT_1, &COmnara::VIEWPORT_RECT_2, &COmnara::VIEWPORT_RECT_3, &COmnara::VIEWPORT_RECT_4,
        &COmnara::VIEWPORT_RECT_5, &COmnara::VIEWPORT_RECT_6 };
    {
        CSingleLock lock(&m_csSideBars, TRUE);
        if (!m_bViewportLeftSet) {
            m_bViewportLeftSet = TRUE;
            for (RECT* pRect : aRects) {
                pRect->left = m_nViewportLeft;
            }
        }
        if (!m_bViewportRightSet) {
            m_bViewportRightSet = TRUE;
            for (RECT* pRect : aRects) {
                pRect->right = m_nViewportRight;
            }
        }
    }
    // 8. No sound-set line of a former game survives.
    FreeSoundSetQueue();
}

void CScreenWorld::EngineGameUninit()
{
    // The panels go with the game: nothing may go on pointing into them. A text shown while the
    // game is torn down (the loading hint of a load made from this screen) then finds no message
    // window instead of a deleted one.
    m_pActiveTextDisplay = NULL;
    m_pActiveChatDisplay = NULL;
    m_pControlWheelFocus = NULL;
    m_cUIManager.UnInit();
}

void CScreenWorld::EngineActivated()
{
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    COmnGame* pGame = Game();
    if (pGame != NULL && pGame->m_bGameLoaded) {
        g_pTavrelTessel->m_bInGame = 1;
        // The log's status line after a new game or a load, written before the area's activation
        // stops the clock (which steps it back one tick): a game saved on the first tick of an hour
        // would otherwise read as the hour before.
        LogGameStatusOnEntry();
        CGameArea* pArea = NULL;
        {
            // The main thread may be drawing through the pool while this runs on the game loop.
            CSingleLock lock(&m_critSect, TRUE);
            pGame->m_cVRamPool.Destroy();
            pGame->m_cVRamPool.Init(pVidMode);
            pArea = pGame->GetVisibleArea();
            if (pArea != NULL) {
                pArea->OnActivate();
            }
            pGame->GetButtonArray()->ResetState();
        }
        m_bRefreshFogOWar = 1;
        if (COmnCursor* pCursor = Cursor()) {
            pCursor->SetCursor(0, TRUE, -1);
            if (!IsCutSceneMode(InputMode())) {
                pCursor->SetVisible(TRUE);
            }
        }
        m_cUIManager.InvalidateRect(NULL);
        SetPendingViewport(GetViewportRect(), TRUE);
        if (pArea != NULL && m_bDayToNightPending) {
            pArea->m_cOmnara.SetNight();
            m_bDayToNightPending = 0;
        }
        if (pArea != NULL && m_bNightToDayPending) {
            pArea->m_cOmnara.SetDay();
            pArea->m_cOmnara.UpdateDawn(128, TRUE);
            m_bNightToDayPending = 0;
        }
        if (!m_bHardPaused && m_nHideInterfaceCount > 0 && (InputMode() & 0x10000) != 0) {
            m_nHideInterfaceCount--;
            HideInterface();
        }
        if (pSoundMixer != NULL) {
            pSoundMixer->HalveMusicVolume(FALSE);
        }
    }

    // 2. The chat lines not shown yet.
    CUIControlTextDisplay* pChat = m_pActiveChatDisplay != NULL ? m_pActiveChatDisplay : m_pActiveTextDisplay;
    if (pChat != NULL && g_pTavrelTessel != NULL) {
        m_nChatLinesShown = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer.UpdateTextDisplay(pChat, m_nChatLinesShown);
        pChat->ScrollToBottom();
    }

    // 3. A dead protagonist starts the death sequence.
    if (pGame != NULL && pGame->m_iProtagonist != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pObject = NULL;
        if (ShareObject(pGame, pGame->m_iProtagonist, &pObject) == CGameObjectArray::SUCCESS) {
            BOOL bDead = FALSE;
            if (pObject != NULL && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                bDead = !static_cast<CGameSprite*>(pObject)->IsAlive();
            }
            pGame->GetObjectArray().ReleaseShare(pGame->m_iProtagonist, CGameObjectArray::THREAD_ASYNCH, -1);
            if (bDead && pGame->m_gameSave.m_bArenaMode == 0 && pGame->m_nDeathCountdown == 0) {
                pGame->StartDeathSequence();
            }
        }
    }
}

void CScreenWorld::EngineDeactivated()
{
    CUIControlBase* pCapture = m_cUIManager.GetCapture();
    if (pCapture != NULL) {
        pCapture->KillFocus();
        m_cUIManager.ClearCapture();
    }
    COmnGame* pGame = Game();
    if (pGame == NULL || !pGame->m_bGameLoaded) {
        return;
    }
    if (!SessionOpen() && !m_bPaused) {
        pGame->GetWorldTimer().StopTime();
    }
    if (CGameArea* pArea = pGame->GetVisibleArea()) {
        pArea->OnDeactivate();
    }
    g_pTavrelTessel->m_bInGame = 0;
    if (pSoundMixer != NULL) {
        pSoundMixer->HalveMusicVolume(TRUE);
    }
}

// ---- keys ----

void CScreenWorld::EnableEditKeys(SHORT /*nMode*/)
{
    for (INT n = KEY_EDIT_FIRST; n <= KEY_EDIT_LAST; n++) {
        m_pVirtualKeys[n].SetRepeat(0, 0);
    }
}

void CScreenWorld::DisableEditKeys()
{
    for (INT n = KEY_EDIT_FIRST; n <= KEY_EDIT_LAST; n++) {
        m_pVirtualKeys[n].SetRepeat(1, 1);
    }
}

void CScreenWorld::EnableNumpadRepeat()
{
    for (INT n = KEY_NUMPAD_FIRST; n <= KEY_NUMPAD_LAST; n++) {
        m_pVirtualKeys[n].SetRepeat(1, 1);
    }
}

void CScreenWorld::DisableNumpadRepeat()
{
    for (INT n = KEY_NUMPAD_FIRST; n <= KEY_NUMPAD_LAST; n++) {
        m_pVirtualKeys[n].SetRepeat(0, 0);
    }
}

void CScreenWorld::SetPanelByInputMode(DWORD nPanelId, DWORD nMask)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanelId);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
    }
    if (pPanel->IsActive() || pPanel->m_bInactiveRender) {
        pPanel->SetActive((InputMode() & nMask) != 0);
    }
}

// ---- mouse ----

namespace {

// Area routing needs bit 0 of the input mode and a visible area.
CGameArea* MouseArea()
{
    if ((InputMode() & 1) == 0) {
        return NULL;
    }
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetVisibleArea() : NULL;
}

void SetPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_bPressed = bPressed;
    }
}

} // namespace

void CScreenWorld::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
    if (CGameArea* pArea = MouseArea()) {
        pArea->OnMouseMove(CPoint(x, y));
    }
}

void CScreenWorld::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
    if ((InputMode() & 1) != 0) {
        if (CGameArea* pArea = MouseArea()) {
            pArea->OnLButtonDblClk(CPoint(x, y));
        }
        SetPressed(TRUE);
    }
}

void CScreenWorld::OnLButtonDown(LONG x, LONG y)
{
    m_cUIManager.m_bShiftKeyDown = m_bShiftKeyDown;
    m_cUIManager.m_bCtrlKeyDown = m_bCtrlKeyDown;
    m_cUIManager.OnLButtonDown(x, y);
    if ((InputMode() & 1) != 0) {
        if (CGameArea* pArea = MouseArea()) {
            pArea->OnLButtonDown(CPoint(x, y));
        }
        SetPressed(TRUE);
    }
}

void CScreenWorld::OnLButtonUp(LONG x, LONG y)
{
    m_cUIManager.m_bShiftKeyDown = m_bShiftKeyDown;
    m_cUIManager.m_bCtrlKeyDown = m_bCtrlKeyDown;
    m_cUIManager.OnLButtonUp(x, y);
    if ((InputMode() & 1) != 0) {
        if (CGameArea* pArea = MouseArea()) {
            pArea->OnLButtonUp(CPoint(x, y));
        }
        SetPressed(FALSE);
    }
}

void CScreenWorld::OnRButtonDblClk(LONG /*x*/, LONG /*y*/)
{
    // No UI-manager handler and no area handler: only the pressed flag.
    if ((InputMode() & 1) != 0) {
        SetPressed(TRUE);
    }
}

void CScreenWorld::OnRButtonDown(LONG x, LONG y)
{
    m_cUIManager.OnRButtonDown(x, y);
    if ((InputMode() & 1) != 0) {
        if (CGameArea* pArea = MouseArea()) {
            pArea->OnRButtonDown(CPoint(x, y));
        }
        SetPressed(TRUE);
    }
}

void CScreenWorld::OnRButtonUp(LONG x, LONG y)
{
    m_cUIManager.OnRButtonUp(x, y);
    if ((InputMode() & 1) != 0) {
        if (CGameArea* pArea = MouseArea()) {
            pArea->OnRButtonUp(CPoint(x, y));
        }
        SetPressed(FALSE);
    }
}

// ---- small screen operations ----

LONG CScreenWorld::GetSelectedCharacter()
{
    LONG nSelected = 0;
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        const LONG nLeader = pGame->GetGroup()->GetGroupLeader();
        if (nLeader != CGameObjectArray::INVALID_INDEX) {
            nSelected = pGame->GetCharacterPortraitNum(nLeader);
        } else {
            const BOOL bSession = SessionOpen();
            for (SHORT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
                const LONG nId = pGame->m_characterPortraits[n];
                if (nId == CGameObjectArray::INVALID_INDEX) {
                    continue;
                }
                CGameObject* pObject = NULL;
                if (ShareObject(pGame, nId, &pObject) != CGameObjectArray::SUCCESS) {
                    continue;
                }
                BOOL bControlled = TRUE;
                if (bSession) {
                    bControlled = pObject != NULL && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
                        && static_cast<CGameSprite*>(pObject)->IsControllable();
                }
                pGame->GetObjectArray().ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, -1);
                if (bControlled) {
                    nSelected = n;
                    break;
                }
            }
        }
    }
    m_nSelectedCharacter = nSelected;
    return nSelected;
}

void CScreenWorld::UpdateContainerStatus(LONG nContainer, LONG nSlot)
{
    COmnGame* pGame = Game();
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_CONTAINER);
    if (pGame == NULL || pPanel == NULL || !pPanel->IsActive() || nContainer != pGame->m_iContainer) {
        return;
    }
    if (nSlot == -1) {
        for (DWORD n = 0; n < 6; n++) {
            if (CUIControlBase* pControl = pPanel->GetControl(n)) {
                pControl->InvalidateRect();
            }
        }
        return;
    }
    const LONG nControl = nSlot - 3 * m_nContainerTopRow;
    if (nControl >= 0 && nControl <= 5) {
        CUIControlBase* pControl = pPanel->GetControl(static_cast<DWORD>(nControl));
        if (pControl == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pControl != NULL", nullptr);
        }
        pControl->InvalidateRect();
    }
}

void CScreenWorld::OnRestButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
    }
    STRREF nReason = static_cast<STRREF>(-1);
    if (!pGame->CanRest(&nReason, FALSE)) {
        DisplayTextColored(CString(), FetchString(nReason), 0xFFFFFF, 0xFF, -1, FALSE);
    } else {
        pGame->RestParty(0xFF, 1, FALSE, TRUE, 0);
    }
}


