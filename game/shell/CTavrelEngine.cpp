// CTavrelEngine: the screen base class (see the header).
#include "CTavrelEngine.h"

#include <cstdarg>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenMap.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "PlFormat.h"
#include "TsAssert.h"

namespace {

// The size of the buffer the formatting helpers fill; a longer text is cut to one byte less.
const size_t FORMAT_BUFFER_SIZE = 4096;

// The panel of the portrait buttons and of the side-bar buttons.
const DWORD PANEL_PORTRAITS = 1;
const DWORD PANEL_SIDEBAR = 0;
// The number of party positions.
const LONG PARTY_POSITIONS = 6;
// The chapters of the game: 0 to 10.
const LONG LAST_CHAPTER = 10;
// Label colours of SetLabelHighlight.
const COLORREF LABEL_HIGHLIGHT = 0x0000FF;
// A COLORREF is laid out as 0x00BBGGRR, so the highlight above is pure red and this one is white.
const COLORREF LABEL_NORMAL = 0xFFFFFF;
// The channel of interface sounds.
const INT GUI_SOUND_CHANNEL = 5;

COmnGame* Game()
{
    return (g_pTavrelTessel != NULL) ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The number of party members (0 without a game object).
LONG PartySize()
{
    COmnGame* pGame = Game();
    return (pGame != NULL) ? pGame->m_nCharacters : 0;
}

COmnCursor* Cursor()
{
    return (g_pTavrelTessel != NULL) ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

// The screen a side-bar button stands for (buttons 0 to 7, in SwitchToScreen's numbering).
CEngine* SideBarScreen(int nButton)
{
    // The pointers are returned as they are and may be NULL, so callers must check. The numbers
    // have to stay in step with the cases of SwitchToScreen, or the wrong side-bar button shows as
    // selected.
    if (g_pTavrelTessel == NULL) {
        return NULL;
    }
    switch (nButton) {
    case 0:
        return g_pTavrelTessel->m_pEngineWorld;
    case 1:
        return g_pTavrelTessel->m_pEngineMap;
    case 2:
        return g_pTavrelTessel->m_pEngineJournal;
    case 3:
        return g_pTavrelTessel->m_pEngineInventory;
    case 4:
        return g_pTavrelTessel->m_pEngineCharacter;
    case 5:
        return g_pTavrelTessel->m_pEngineWizSpell;
    case 6:
        return g_pTavrelTessel->m_pEnginePriestSpell;
    case 7:
        return g_pTavrelTessel->m_pEngineOptions;
    default:
        return NULL;
    }
}

} // namespace

// Position 0 starts out selected, while -1 stands for "nobody picked". The wheel has no target
// until m_pControlWheelFocus is set.
CTavrelEngine::CTavrelEngine()
    : m_nSelectedCharacter(0)
    , m_nPickedCharacter(-1)
    , m_pControlWheelFocus(NULL)
{
}

CTavrelEngine::~CTavrelEngine() = default;

void CTavrelEngine::SetViewport(const RECT* pRect)
{
    if (pRect == NULL) {
        return;
    }
    const RECT rViewport = *pRect;
    m_cUIManager.SetViewport(rViewport);
}

// Leaves this screen for another. The order matters: the chat line is read before CleanUp and
// before the base class makes the switch, and it is handed over only once the new engine has been
// selected.
void CTavrelEngine::SelectEngine(CEngine* pEngine)
{
    m_cUIManager.KillToolTip();
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->SetCursor(0, FALSE, -1);
    }

    // A half-typed chat line follows the player to the new screen.
    CString sChatText("");
    LONG nChatState = 0;
    GetChatEditBoxStatus(sChatText, nChatState);
    CleanUp();

    CEngine::SelectEngine(pEngine);

    // The cast gives NULL for a NULL engine and for one that is not a CTavrelEngine; the chat line
    // is then dropped.
    CTavrelEngine* pNew = dynamic_cast<CTavrelEngine*>(pEngine);
    if (pNew != NULL) {
        pNew->SetChatEditBoxStatus(sChatText, nChatState);
    }
}

// Reports whether a control is there to scroll. OnMouseWheel relies on this answer, since it
// asserts the focus and then uses it without a further test.
BOOL CTavrelEngine::CheckMouseWheel()
{
    return m_pControlWheelFocus != NULL;
}

void CTavrelEngine::OnMouseWheel(BOOL bForward, INT nLines, INT nScrollLines, WORD /*wKeyFlags*/)
{
    // nLines: the steps of 120 wheel units; nScrollLines: the lines one step scrolls.
    TESSEL_ASSERT(m_pControlWheelFocus != NULL);
    if (nScrollLines == 0) {
        return;
    }
    // The focus may outlast the visibility of its control, so a wheel turn over an inactive panel
    // or control is ignored.
    CUIPanel* pPanel = m_pControlWheelFocus->m_pPanel;
    if (pPanel == NULL || !pPanel->IsActive() || !m_pControlWheelFocus->m_bActive) {
        return;
    }
    // One call for each wheel step: nLines = 2 with nScrollLines = 3 makes two calls of 3 lines
    // each. A step count of 0 or less makes none.
    for (INT nStep = 0; nStep < nLines; nStep++) {
        if (bForward) {
            m_pControlWheelFocus->OnPageUp(static_cast<DWORD>(nScrollLines));
        } else {
            m_pControlWheelFocus->OnPageDown(static_cast<DWORD>(nScrollLines));
        }
    }
}

void CTavrelEngine::InvalidateScreen()
{
    m_cUIManager.InvalidateRect(NULL);
}

void CTavrelEngine::UpdateTimers()
{
    // The game's real-time counter runs at half the update rate.
    COmnGame* pGame = Game();
    // Parity is taken from the shared frame counter, not from a toggle of this screen, so changing
    // screens does not upset the rhythm. Frames 10, 11 and 12 add one at 10 and one at 12.
    if (pGame != NULL && g_pTessel != NULL && (g_pTessel->m_nFrameCount.load() % 2) == 0) {
        pGame->m_nRealTime++;
    }
    CEngine::UpdateTimers();
}

CUIManager* CTavrelEngine::GetManager()
{
    return &m_cUIManager;
}

// Not a pure read: an index past the end of the party is put back to 0 and stored. If position 5
// was selected and the party shrinks to 4, the result is 0. An empty party also gives 0, so the
// caller cannot take the result as proof of a member, and -1 passes unchanged.
LONG CTavrelEngine::GetSelectedCharacter()
{
    if (m_nSelectedCharacter >= PartySize()) {
        m_nSelectedCharacter = 0;
    }
    return m_nSelectedCharacter;
}

// Works like GetSelectedCharacter, but an index past the party becomes -1, because no pick is a
// valid state here.
LONG CTavrelEngine::GetPickedCharacter()
{
    if (m_nPickedCharacter >= PartySize()) {
        m_nPickedCharacter = -1;
    }
    return m_nPickedCharacter;
}

// Stores the index unchecked and redraws nothing. SelectCharacter is the variant that also
// refreshes the old portrait, and GetSelectedCharacter does the range check later.
void CTavrelEngine::SetSelectedCharacter(LONG nCharacter)
{
    m_nSelectedCharacter = nCharacter;
}

void CTavrelEngine::SetPickedCharacter(LONG nCharacter)
{
    m_nPickedCharacter = nCharacter;
}

void CTavrelEngine::SelectCharacter(LONG nCharacter)
{
    const LONG nPrevious = m_nSelectedCharacter;
    m_nSelectedCharacter = nCharacter;
    // With -1 there was no selected portrait to refresh. Otherwise the old position doubles as the
    // control's id on the portrait panel.
    if (nPrevious == -1) {
        return;
    }
    // The previously selected portrait is redrawn without its selection.
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PORTRAITS);
    CUIControlBase* pControl = (pPanel != NULL) ? pPanel->GetControl(static_cast<DWORD>(nPrevious)) : NULL;
    if (pControl != NULL) {
        pControl->InvalidateRect();
    }
}

void CTavrelEngine::OnPortraitLDblClk(LONG /*nCharacter*/) { }
void CTavrelEngine::UpdateContainerStatus(LONG /*nContainer*/, LONG /*nSlot*/) { }
void CTavrelEngine::UpdateCharacterStatus(LONG /*nCharacter*/) { }
void CTavrelEngine::OnRestButtonClick() { }

void CTavrelEngine::SetCursor(BYTE nCursor)
{
    COmnCursor* pCursor = Cursor();
    if (pCursor == NULL) {
        return;
    }
    // A tooltip or a game mode keeps its own cursor.
    COmnGame* pGame = Game();
    // Icon state 4 means "no override"; any other value is itself the cursor number. State 2 with
    // a request for cursor 0 shows cursor 2. The value is loaded once, so the test and the use
    // below agree even if it changes in between.
    const BYTE nState = (pGame != NULL) ? pGame->m_nIconIndex.load(std::memory_order_relaxed) : 4;
    pCursor->SetCursor((nState == 4) ? nCursor : nState, FALSE, -1);
}

// Control ids 0 to 5 of the panel must be the portraits in party order. A party of 4 switches 0 to
// 3 on, and 4 and 5 off.
void CTavrelEngine::EnablePortraits(DWORD nPanel)
{
    const LONG nParty = PartySize();
    for (LONG n = 0; n < PARTY_POSITIONS; n++) {
        EnablePortrait(nPanel, static_cast<DWORD>(n), n < nParty);
    }
}

// Brings the side bar in line with the active engine and the network session. The panel must hold
// three-state buttons under ids 0 to 7 and a control under id 8, as the asserts demand.
void CTavrelEngine::UpdateSideBarButtons()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_SIDEBAR);
    TESSEL_ASSERT(pPanel != NULL);
    CEngine* pActive = (g_pTessel != NULL) ? g_pTessel->m_pActiveEngine : NULL;
    for (int nButton = 0; nButton < 8; nButton++) {
        CUIControlButton3State* pButton
            = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(static_cast<DWORD>(nButton)));
        TESSEL_ASSERT(pButton != NULL);
        CEngine* pScreen = SideBarScreen(nButton);
        // Without the NULL test, a screen that does not exist would equal a missing active engine,
        // and its button would show as selected.
        pButton->SetSelected(pScreen != NULL && pScreen == pActive);
    }
    // Id 8 matches the multiplayer screen's number in SwitchToScreen. It follows the open session
    // instead of the active screen, so it stays out of the loop.
    CUIControlBase* pButton = pPanel->GetControl(8);
    TESSEL_ASSERT(pButton != NULL);
    const BOOL bSession = (g_pTessel != NULL) ? g_pTessel->cNetwork.GetSessionOpen() : FALSE;
    pButton->SetActive(bSession);
    pButton->SetInactiveRender(bSession);
}

void CTavrelEngine::EnablePortrait(DWORD nPanel, DWORD nControl, BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    // A screen may lack the panel altogether, and then nothing happens. If the panel exists, the
    // control has to exist too.
    if (pPanel == NULL) {
        return;
    }
    CUIControlBase* pControl = pPanel->GetControl(nControl);
    TESSEL_ASSERT(pControl != NULL);
    pControl->SetActive(bEnable);
    pControl->SetInactiveRender(bEnable);
}

void CTavrelEngine::CleanUp() { }

// Turns a character id into a party position and has the game update that portrait. An id that
// yields no position from 0 to 5 is ignored, and m_nSelectedCharacter stays as it was.
void CTavrelEngine::SelectCharacterById(LONG nId)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const INT nPortrait = pGame->GetCharacterPortraitNum(nId);
    if (nPortrait >= 0 && nPortrait < PARTY_POSITIONS) {
        pGame->UpdatePortrait(static_cast<SHORT>(nPortrait), PANEL_PORTRAITS);
    }
}

void CTavrelEngine::UpdatePartyGoldStatus() { }

// The answer of a screen without a chat line: empty text and state 0. Both outputs are written, so
// SelectEngine always has defined values to pass on.
void CTavrelEngine::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    sText = "";
    nState = 0;
}

void CTavrelEngine::SetChatEditBoxStatus(const CString& /*sText*/, LONG /*nState*/) { }

BOOL CTavrelEngine::RetainAreaHover()
{
    return FALSE;
}

// An empty string stands for a missing application object as well as for a failed lookup, so
// callers cannot tell these from an entry that is really empty.
CString CTavrelEngine::FetchString(STRREF strref)
{
    if (g_pTavrelTessel == NULL) {
        return CString();
    }
    STR_RES str;
    if (!g_pTavrelTessel->GetTlkTable()->Fetch(strref, str)) {
        return CString();
    }
    return str.szText;
}

// The arguments after szFormat are not checked against it by the language, so their types must
// match the format exactly.
void CTavrelEngine::DisplayText(CUIControlTextDisplay* pText, const char* szFormat, ...)
{
    TESSEL_ASSERT(pText != NULL);
    char szBuffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, szFormat);
    // A negative result means the formatting failed. The buffer may then hold no usable text, so
    // it is made an empty string before it is turned into a CString.
    if (PlVsnprintf(szBuffer, sizeof(szBuffer), szFormat, args) < 0) {
        szBuffer[0] = '\0';
    }
    va_end(args);
    pText->DisplayString(
        CString(""), CString(szBuffer), pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
}

// The control must be a CUIControlLabel; any other kind fails the cast and trips the assert.
// Formatting follows the same rules as in DisplayText.
void CTavrelEngine::SetLabelText(CUIPanel* pPanel, DWORD nControl, const char* szFormat, ...)
{
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlLabel* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nControl));
    TESSEL_ASSERT(pLabel != NULL);
    char szBuffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, szFormat);
    if (PlVsnprintf(szBuffer, sizeof(szBuffer), szFormat, args) < 0) {
        szBuffer[0] = '\0';
    }
    va_end(args);
    pLabel->SetText(CString(szBuffer));
}

void CTavrelEngine::SetLabelHighlight(CUIPanel* pPanel, DWORD nControl, BOOL bHighlight)
{
    TESSEL_ASSERT(pPanel != NULL);
    CUIControlLabel* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nControl));
    TESSEL_ASSERT(pLabel != NULL);
    pLabel->SetForegroundColor(bHighlight ? LABEL_HIGHLIGHT : LABEL_NORMAL);
}

// Both hooks are shared by all screens, and NULL means none is set. They are called before
// anything else, even without an application object, and they do not replace the normal action,
// which goes on afterwards.
void (*CTavrelEngine::s_pfnGUISoundHook)(const CResRef& sound) = NULL;
void (*CTavrelEngine::s_pfnSwitchToScreenHook)(BYTE nScreen) = NULL;

void CTavrelEngine::PlayGUISound(const CResRef& sound)
{
    if (s_pfnGUISoundHook != NULL) {
        s_pfnGUISoundHook(sound);
    }
    if (g_pTessel == NULL) {
        return;
    }
    // The sound plays to its end after the local object is gone.
    CSound cSound(sound, 0, 0, FALSE, 0x7FFFFFFF);
    // Has to come before Play, because cSound is destroyed as soon as this function returns.
    cSound.SetFireForget(TRUE);
    cSound.SetChannel(GUI_SOUND_CHANNEL, NULL);
    cSound.Play(FALSE);
}

// Finds the target, prepares it while the old screen is still active, then switches. Numbers 0 to
// 7 are those of the side-bar buttons and 8 is the multiplayer screen. An unknown number gives a
// warning and changes nothing, though the hook has already seen it.
void CTavrelEngine::SwitchToScreen(BYTE nScreen)
{
    if (s_pfnSwitchToScreenHook != NULL) {
        s_pfnSwitchToScreenHook(nScreen);
    }
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
    CTavrelEngine* pTarget = NULL;
    BOOL bHandOver = TRUE;
    switch (nScreen) {
    case 0:
        pTarget = g_pTavrelTessel->m_pEngineWorld;
        // The world and multiplayer screens keep their own selection; the others take over that of
        // the screen being left.
        bHandOver = FALSE;
        break;
    case 1:
        pTarget = g_pTavrelTessel->m_pEngineMap;
        break;
    case 2:
        pTarget = g_pTavrelTessel->m_pEngineJournal;
        break;
    case 3:
        pTarget = g_pTavrelTessel->m_pEngineInventory;
        break;
    case 4:
        pTarget = g_pTavrelTessel->m_pEngineCharacter;
        break;
    case 5:
        pTarget = g_pTavrelTessel->m_pEngineWizSpell;
        break;
    case 6:
        pTarget = g_pTavrelTessel->m_pEnginePriestSpell;
        break;
    case 7:
        pTarget = g_pTavrelTessel->m_pEngineOptions;
        break;
    case 8:
        pTarget = g_pTavrelTessel->m_pEngineMultiPlayer;
        bHandOver = FALSE;
        break;
    default:
        TESSEL_WARNING(FALSE);
        return;
    }
    // Asking for the screen already shown does nothing, so it is not cleaned up and activated
    // again. The check also lets the lines below use the journal, multiplayer and inventory
    // pointers without testing them.
    if (pTarget == NULL || pActive == NULL || pTarget == pActive) {
        return;
    }
    if (nScreen == 2) {
        // The journal opens on the game's current chapter.
        COmnGame* pGame = Game();
        // The chapter is held within 0 to 10: -1 becomes 0, and 12 becomes 10. Without a game it
        // is 0.
        LONG nChapter = (pGame != NULL) ? pGame->GetCurrentChapter() : 0;
        if (nChapter < 0) {
            nChapter = 0;
        } else if (nChapter > LAST_CHAPTER) {
            nChapter = LAST_CHAPTER;
        }
        g_pTavrelTessel->m_pEngineJournal->m_nChapter = nChapter;
    }
    if (nScreen == 8) {
        // The state and the main panel are set before the switch, so the screen is already in
        // state 2 when it is selected.
        g_pTavrelTessel->m_pEngineMultiPlayer->m_nEngineState = 2;
        g_pTavrelTessel->m_pEngineMultiPlayer->UpdateMainPanel(2);
    }
    if (bHandOver) {
        // GetSelectedCharacter corrects an outdated index first, so the target does not inherit a
        // position beyond the party.
        pTarget->SelectCharacter(pActive->GetSelectedCharacter());
    }
    // Called on the screen being left, because its SelectEngine removes the tooltip, saves the
    // chat line and cleans up.
    pActive->SelectEngine(pTarget);
    // Comes after the switch, when the inventory has already been selected as the new screen.
    if (nScreen == 3) {
        g_pTavrelTessel->m_pEngineInventory->ShowPauseWarning();
    }
}
