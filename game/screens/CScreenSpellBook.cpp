// CScreenSpellBook: construction, engine slots, keys, mouse, timers, character selection, the
// popup stack, the message popups and the flash.
#include "CScreenSpellBook.h"

#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "ScreenActivationLog.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

COmnCursor* GameCursor()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

// Does nothing when there is no cursor, so the mouse handlers can call it without a test.
void SetCursorPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = GameCursor()) {
        pCursor->m_bPressed = bPressed;
    }
}

} // namespace

CScreenSpellBook::CScreenSpellBook(BOOL bPriest, INT nLevels)
    : m_bPriestBook(bPriest)
    , m_nLevels(nLevels)
{
    // Fill returns how many keys it wrote, and the assertion checks that the table is exactly
    // full.
    const SHORT nKeys = PartyScreenKeys::Fill(m_pVirtualKeys, NUM_VIRTUAL_KEYS, TRUE);
    TESSEL_ASSERT(nKeys == NUM_VIRTUAL_KEYS);
    SelectVideoMode(0);
}

CScreenSpellBook::~CScreenSpellBook()
{
    m_lPopups.RemoveAll();
}

// ---- lifecycle ----

void CScreenSpellBook::EngineGameInit()
{
    CScreenPopupStack::InitCentred(this, GetLayoutName());
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    m_nSpellLevel = 0;
    {
        // The flash state is shared with the drawing side, so it is reset as one step under the
        // render lock. Clearing it here also keeps a flash from an earlier game from going on with
        // old control pointers.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_pFlashControl = nullptr;
        m_pFlashFirst = nullptr;
        m_pFlashSecond = nullptr;
        m_bFlashing = FALSE;
        m_bForgetFlash = FALSE;
        m_bMemorizeFlash = FALSE;
        m_bFlashPhaseEnded = FALSE;
        m_vcFlash.SetResRef(CResRef(g_bDisableBrighten ? "FLASH" : "FLASHBR"), m_cUIManager.m_bDoubleSize);
    }
    m_resInfoSpell = CResRef();
    InitPanels();
}

void CScreenSpellBook::EngineGameUninit()
{
    // The popup list holds panel pointers that came from m_cUIManager, so it is emptied before the
    // manager is shut down.
    m_lPopups.RemoveAll();
    m_cUIManager.UnInit();
}

void CScreenSpellBook::EngineActivated()
{
    // The runs follow the screens by this line.
    LogScreenActivation(m_bPriestBook ? "CScreenPriestSpell" : "CScreenWizSpell");
    // Without a loaded layout there are no panels to fill, so only the log line above is written.
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    // Each font gets its resource before it is registered; EngineDeactivated unregisters the same
    // three, so a font added here needs a line there too.
    m_vfVarnel.SetResRef(CResRef("VARNEL"), m_cUIManager.m_bDoubleSize, FALSE);
    m_vfStoneSml.SetResRef(CResRef("STONESML"), m_cUIManager.m_bDoubleSize, FALSE);
    m_vfToolFont.SetResRef(CResRef("TOOLFONT"), m_cUIManager.m_bDoubleSize, FALSE);
    m_vfVarnel.RegisterFont();
    m_vfStoneSml.RegisterFont();
    m_vfToolFont.RegisterFont();
    CheckBookEnabled();
    // The screen can come back with a popup still open. That popup is refreshed then, and the main
    // panel waits until DismissPopup closes the last one.
    if (CUIPanel* pTop = GetTopPopup()) {
        ActivatePopupPanel(pTop->m_nID);
    } else {
        UpdateMainPanel();
    }
    SetCursor(0);
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenSpellBook::EngineDeactivated()
{
    m_vfVarnel.UnregisterFont();
    m_vfStoneSml.UnregisterFont();
    m_vfToolFont.UnregisterFont();
    m_lPopups.ReleaseCapture();
}

// ---- input ----

void CScreenSpellBook::OnMouseMove(LONG x, LONG y)
{
    if (!IsFlashBlocking()) {
        m_cUIManager.OnMouseMove(x, y);
    }
}

void CScreenSpellBook::OnLButtonDblClk(LONG x, LONG y)
{
    if (!IsFlashBlocking()) {
        m_cUIManager.OnLButtonDblClk(x, y);
    }
}

void CScreenSpellBook::OnLButtonDown(LONG x, LONG y)
{
    // The cursor's pressed state is set before the flash test here and in the three handlers
    // below. If a flash swallowed the release as well, the cursor would stay pressed after the
    // button went up.
    SetCursorPressed(TRUE);
    if (!IsFlashBlocking()) {
        m_cUIManager.OnLButtonDown(x, y);
    }
}

void CScreenSpellBook::OnLButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    if (!IsFlashBlocking()) {
        m_cUIManager.OnLButtonUp(x, y);
    }
}

void CScreenSpellBook::OnRButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    if (!IsFlashBlocking()) {
        m_cUIManager.OnRButtonDown(x, y);
    }
}

void CScreenSpellBook::OnRButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    if (!IsFlashBlocking()) {
        m_cUIManager.OnRButtonUp(x, y);
    }
}

void CScreenSpellBook::OnKeyDown(SHORT nKeys)
{
    if (IsFlashBlocking()) {
        return;
    }
    // The first nKeys entries hold the keys to answer, and the second bound keeps the index inside
    // the table if the count is larger.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The UI manager has first call on a key. One that it takes, such as a key typed into a
        // control with focus, must not also act as a screen shortcut.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        // The shared key handler gets this screen's own actions as callbacks: done, cancel, and a
        // level step where TRUE means the previous spell level and FALSE the next.
        PartyScreenKeys::AnswerKey(*this, nKey, GetTopPopup() != NULL, m_bCtrlDown,
            { [this]() { OnDoneButtonClick(); }, [this]() { OnCancelButtonClick(); },
                [this](BOOL bUp) { bUp ? PrevSpellLevel() : NextSpellLevel(); } });
    }
}

// ---- timers ----

void CScreenSpellBook::TimerAsynchronousUpdate()
{
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (COmnCursor* pCursor = GameCursor(); pCursor != NULL && pVidMode != NULL) {
        pCursor->ApplyToVidMode(pVidMode);
    }
    // Comes last, and on this timer rather than the drawing one, because the end of a phase can
    // rebuild the main panel. UpdateFlash only raises a flag for it.
    TakeFlashPhase();
}

void CScreenSpellBook::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
    // The flash moves on after the flip, so the current frame, frame 0 included, gets its turn on
    // the display before the next one is chosen.
    UpdateFlash();
}

// ---- character selection ----

LONG CScreenSpellBook::GetSelectedCharacterId() const
{
    return ScreenStoreSupport::PortraitId(m_nSelectedCharacter);
}

// nCharacter is a place in the party, from 0 to m_nCharacters - 1, not an object id. A place out
// of range, or a call while a flash blocks input, is dropped without a message. With no layout
// loaded the choice is still stored, but nothing is redrawn.
void CScreenSpellBook::SelectCharacter(LONG nCharacter)
{
    COmnGame* pGame = Game();
    if (IsFlashBlocking() || pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    const LONG nOld = m_nSelectedCharacter;
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_nSelectedCharacter = nCharacter;
    }
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    CheckBookEnabled();
    SetCursor(0);
    UpdateMainPanel();
    if (CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId())) {
        pMain->InvalidateRect(NULL);
    }
    if (CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT)) {
        // Portrait controls have the party place as their id, so a change from 0 to 2 redraws
        // controls 0 and 2: one loses the selection mark and the other gains it.
        for (LONG n : { nOld, nCharacter }) {
            if (CUIControlBase* pPortrait = pRight->GetControl(static_cast<DWORD>(n))) {
                pPortrait->InvalidateRect();
            }
        }
    }
}

void CScreenSpellBook::SelectCharacterById(LONG nId)
{
    if (Game() == NULL) {
        WarningFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CTavrelEngine::SelectCharacterById(nId);
    // The base class makes the selection, and it may not take effect. The refresh goes on only if
    // the selected character really is nId now.
    if (nId != GetSelectedCharacterId() || !m_cUIManager.m_bLoaded) {
        return;
    }
    if (CUIPanel* pTop = GetTopPopup()) {
        ActivatePopupPanel(pTop->m_nID);
    } else {
        UpdateMainPanel();
    }
}

// Ends because OnCancelButtonClick takes one popup off the list each time, even one with an
// unknown id.
void CScreenSpellBook::CleanUp()
{
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
}

// ---- panels ----

DWORD CScreenSpellBook::GetMainPanelId()
{
    return PANEL_BOOK;
}

// Switches the book and its side panels together. All three are looked up before any is changed,
// so a missing panel leaves the others as they were instead of half switched.
void CScreenSpellBook::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMainPanel = m_cUIManager.GetPanel(GetMainPanelId());
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    if (pMainPanel == NULL || pLeftPanel == NULL || pRightPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__,
            pMainPanel == NULL ? "pMainPanel != NULL" : pLeftPanel == NULL ? "pLeftPanel != NULL" : "pRightPanel != NULL",
            NULL);
        return;
    }
    // The sound belongs to the return from the last popup, so switching the panels off is silent.
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
    pMainPanel->SetActive(bEnable);
    pLeftPanel->SetActive(bEnable);
    pRightPanel->SetActive(bEnable);
    m_lPopups.EnableFramePanels(bEnable);
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
}

// ---- popups ----

CUIPanel* CScreenSpellBook::GetTopPopup()
{
    return m_lPopups.GetTop();
}

// Opens a popup over the current one or over the main panel. The panel is looked up before the
// list or any other panel is touched, so an unknown id leaves the stack as it was. What the popup
// shows must be stored before the call, because the reset reads it here.
void CScreenSpellBook::SummonPopup(DWORD nPanel)
{
    m_lPopups.ReleaseCapture();
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // Has to come before AddTail: after it, GetTopPopup would give the new panel, and the one
    // beneath would stay enabled.
    if (CUIPanel* pTop = GetTopPopup()) {
        ShowPopupPanel(pTop->m_nID, FALSE);
    } else {
        EnableMainPanel(FALSE);
    }
    m_lPopups.AddTail(pPanel);
    ResetPopupPanel(nPanel);
    EnablePopupPanel(nPanel, TRUE);
    ShowPopupPanel(nPanel, TRUE);
    ActivatePopupPanel(nPanel);
    m_cUIManager.KillToolTip();
}

// Closes the top popup and gives control back to the one below, or to the main panel when none is
// left. The main panel is refreshed only in that last case.
void CScreenSpellBook::DismissPopup()
{
    m_lPopups.ReleaseCapture();
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // Removing the popup drops it from the list only. The panel itself stays with the UI manager,
    // so pTop can still be used for its id, and GetTopPopup then finds the next one.
    m_lPopups.RemoveTail();
    EnablePopupPanel(pTop->m_nID, FALSE);
    if (CUIPanel* pNext = GetTopPopup()) {
        EnablePopupPanel(pNext->m_nID, TRUE);
        ShowPopupPanel(pNext->m_nID, TRUE);
        ActivatePopupPanel(pNext->m_nID);
    } else {
        EnableMainPanel(TRUE);
        UpdateMainPanel();
    }
}

void CScreenSpellBook::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    // Goes to the list's ShowPopup, while ShowPopupPanel goes to its EnablePopup. SummonPopup uses
    // only the second on the popup it covers; DismissPopup uses this one on the popup it closes.
    m_lPopups.ShowPopup(nPanel, bEnable, m_cUIManager.GetPanel(GetMainPanelId()));
}

void CScreenSpellBook::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopups.EnablePopup(nPanel, bShow);
}

// Fills a popup once, when it is opened. A new kind of popup must be added here and also in
// ActivatePopupPanel, IsDoneButtonClickable, OnDoneButtonClick and OnCancelButtonClick, or it ends
// in their assertions.
void CScreenSpellBook::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (nPanel == PANEL_INFO) {
        ResetSpellInfoPanel(pPanel);
    } else if (nPanel == GetErrorPanelId(1) || nPanel == GetErrorPanelId(2)) {
        ResetErrorPanel(pPanel);
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

// Runs again whenever the popup returns to the top or the character changes. The message panels
// keep the text set by their reset, so they need nothing here.
void CScreenSpellBook::ActivatePopupPanel(DWORD nPanel)
{
    if (nPanel == PANEL_INFO) {
        UpdateSpellInfoPanel(m_cUIManager.GetPanel(nPanel));
    } else if (nPanel != GetErrorPanelId(1) && nPanel != GetErrorPanelId(2)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

BOOL CScreenSpellBook::IsDoneButtonClickable()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return FALSE;
    }
    const DWORD nPanel = pTop->m_nID;
    if (nPanel == PANEL_INFO || nPanel == GetErrorPanelId(1) || nPanel == GetErrorPanelId(2)) {
        return TRUE;
    }
    AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    return FALSE;
}

void CScreenSpellBook::OnDoneButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        TESSEL_WARNING(GetTopPopup() != NULL);
        return;
    }
    const DWORD nPanel = pTop->m_nID;
    if (nPanel == GetErrorPanelId(1) || nPanel == GetErrorPanelId(2)) {
        // Done on a message popup counts as its first button, so on ERROR_REST it starts the rest,
        // while OnCancelButtonClick closes the popup and does nothing more. OnErrorButtonClick
        // takes the render lock itself.
        OnErrorButtonClick(0);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsDoneButtonClickable()) {
        return;
    }
    if (nPanel == PANEL_INFO) {
        DismissPopup();
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

void CScreenSpellBook::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    const DWORD nPanel = pTop->m_nID;
    if (nPanel == PANEL_INFO || nPanel == GetErrorPanelId(1) || nPanel == GetErrorPanelId(2)) {
        DismissPopup();
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        // The popup goes all the same, so that a clean-up loop ends.
        DismissPopup();
    }
}

// ---- message popups ----

void CScreenSpellBook::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenSpellBook::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

// Stores the state and texts before SummonPopup, which reads them through ResetErrorPanel.
// nButtons picks the panel and should be 1 or 2, the counts that ResetErrorPanel knows. With 1,
// strButton1 is ignored.
void CScreenSpellBook::OpenErrorPopup(INT nState, STRREF strText, STRREF strButton0, STRREF strButton1, INT nButtons)
{
    m_nErrorState = nState;
    m_strErrorText = strText;
    SetErrorButtonText(0, strButton0);
    if (nButtons > 1) {
        SetErrorButtonText(1, strButton1);
    }
    SummonPopup(GetErrorPanelId(nButtons));
}

void CScreenSpellBook::ResetErrorPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (pPanel->m_nID == GetErrorPanelId(1)) {
        // The button count is taken from the panel, so it always fits the one that is shown.
        m_nNumErrorButtons = 1;
    } else if (pPanel->m_nID == GetErrorPanelId(2)) {
        m_nNumErrorButtons = 2;
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    CScreenPopupStack::ResetMessagePanel(
        pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons, CONTROL_ERROR_TEXT, 0);
}

// Carries out the answer to a message popup according to m_nErrorState. The render lock is taken
// first and the selected character's object after it. If that object can't be had, the popup stays
// open and nothing is done.
void CScreenSpellBook::OnErrorButtonClick(INT nButton)
{
    if (!(0 <= nButton && nButton < GetNumErrorButtons())) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < GetNumErrorButtons()", NULL);
        return;
    }
    if (Game() == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    switch (m_nErrorState) {
    case ERROR_REST_REFUSED:
        if (nButton == 0) {
            DismissPopup();
        } else {
            AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        }
        break;
    case ERROR_REST:
        // The popup goes before the rest begins. Dismissing afterwards could close a message that
        // the rest itself had opened.
        DismissPopup();
        if (nButton == 0) {
            RestFromBook();
            UpdateMainPanel();
        }
        break;
    case ERROR_FORGET:
        DismissPopup();
        if (nButton == 0) {
            ForgetSpell(pSprite, m_nForgetSlot);
            // DismissPopup has already refreshed the panel, but that was before the spell was
            // forgotten, so it is done once more.
            UpdateMainPanel();
        }
        break;
    default:
        if (!OnErrorStateButton(m_nErrorState, nButton, *pSprite)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        }
        break;
    }
}

// Takes the states that OnErrorButtonClick doesn't know. FALSE means not handled and leads to its
// assertion.
BOOL CScreenSpellBook::OnErrorStateButton(INT /*nState*/, INT /*nButton*/, CGameSprite& /*sprite*/)
{
    return FALSE;
}

// ---- flash ----

void CScreenSpellBook::StartForgetFlash(CUIControlBase* pControl)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_bForgetFlash = TRUE;
    m_pFlashSecond = pControl;
    m_pFlashControl = pControl;
    m_bFlashPhaseEnded = FALSE;
    m_vcFlash.m_nCurrentFrame = 0;
    // Set last, once the control and frame are ready, because RenderFlash tests it first and takes
    // no lock of its own.
    m_bFlashing = TRUE;
}

void CScreenSpellBook::StartMemorizeFlash(CUIControlBase* pFirst, CUIControlBase* pSecond)
{
    // This flash has two phases. It begins on pFirst, and TakeFlashPhase moves it to pSecond when
    // the first run of frames is over.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_bMemorizeFlash = TRUE;
    m_pFlashSecond = pSecond;
    m_pFlashFirst = pFirst;
    m_pFlashControl = pFirst;
    m_bFlashPhaseEnded = FALSE;
    m_vcFlash.m_nCurrentFrame = 0;
    m_bFlashing = TRUE;
}

void CScreenSpellBook::UpdateFlash()
{
    CUIControlBase* pControl = NULL;
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (!m_bFlashing) {
            return;
        }
        const INT nLength = m_vcFlash.GetSequenceLength(m_vcFlash.m_nCurrentSequence, FALSE);
        // With 5 frames, frames 0 to 3 move on and frame 4 ends the phase. A sequence of one frame
        // or none ends at the first call.
        if (m_vcFlash.m_nCurrentFrame + 1 < nLength) {
            m_vcFlash.FrameAdvance();
        } else {
            // The phase is over: the game loop switches it (TakeFlashPhase).
            m_bFlashing = FALSE;
            m_bFlashPhaseEnded = TRUE;
        }
        pControl = m_pFlashControl;
    }
    // Done after the lock is released. The control is also redrawn when the phase ends, which
    // clears the last flash frame from it.
    if (pControl != NULL) {
        pControl->InvalidateRect();
    }
}

void CScreenSpellBook::TakeFlashPhase()
{
    // Reads and clears the flag in one step, so each finished phase is handled once.
    if (!m_bFlashPhaseEnded.exchange(FALSE)) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_bForgetFlash) {
        m_bForgetFlash = FALSE;
        // A forget flash has one phase, and the book is updated only now, when the flash is over.
        UpdateMainPanel();
        if (CUIPanel* pMain = m_cUIManager.GetPanel(GetMainPanelId())) {
            pMain->InvalidateRect(NULL);
        }
    } else if (m_bMemorizeFlash) {
        // Still on the first control means that phase one has ended: the panel is updated and the
        // flash starts again from frame 0 on the second control. When that run ends the control no
        // longer matches, and the flag is cleared.
        if (m_pFlashControl.load() == m_pFlashFirst) {
            UpdateMainPanel();
            m_pFlashControl = m_pFlashSecond;
            m_vcFlash.m_nCurrentFrame = 0;
            m_bFlashing = TRUE;
            if (CUIControlBase* pControl = m_pFlashControl.load()) {
                pControl->InvalidateRect();
            }
        } else {
            m_bMemorizeFlash = FALSE;
        }
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

// Draws the current flash frame over pControl if that is the control now flashing; for any other
// control it returns at once.
void CScreenSpellBook::RenderFlash(CUIControlBase* pControl)
{
    if (!m_bFlashing || pControl == NULL || pControl != m_pFlashControl.load()) {
        return;
    }
    CSize size;
    CPoint centre;
    if (!m_vcFlash.GetCurrentFrameSize(size, FALSE) || !m_vcFlash.GetCurrentCenterPoint(centre, FALSE)) {
        return;
    }
    const RECT rControl = pControl->GetScreenRect();
    LONG x = rControl.left + centre.x;
    LONG y = rControl.top + centre.y;
    // A frame smaller than the control is centred by half the spare room: a width of 40 and a
    // frame of 32 move it 4 to the right. A larger frame isn't moved.
    if (pControl->m_nWidth > size.cx) {
        x += (pControl->m_nWidth - size.cx) / 2;
    }
    if (pControl->m_nHeight > size.cy) {
        y += (pControl->m_nHeight - size.cy) / 2;
    }
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL) {
        return;
    }
    const BOOL bResult = m_vcFlash.Render(0, x, y, pControl->m_rClip, NULL, 0, CVIDCELL_BRIGHTEST, -1);
    if (!bResult) {
        AssertionFailed(__LINE__, __FILE__, "bResult", NULL);
    }
}
