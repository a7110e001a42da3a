// CScreenJournal: the screen object, its engine slots, keys, chapters, view modes and sort order.
#include "CScreenJournal.h"

#include "CGameSlotList.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "ScreenActivationLog.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

#include <algorithm>



namespace {

// The mode buttons' and the sort button's texts.
constexpr STRREF SORT_NEW_NOTE = 45488;
// The button names the order a press would switch to, while the caption beside it names the order
// in use. The two texts shown together are therefore always opposites.
constexpr STRREF SORT_TO_TIME = 4628;
constexpr STRREF SORT_TO_ALPHABETICAL = 4627;
constexpr STRREF CAPTION_ALPHABETICAL = 45228;
constexpr STRREF CAPTION_BY_TIME = 45202;

COmnCursor* GameCursor()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

// Does nothing when there is no cursor object, so the mouse handlers can call it without a test.
void SetCursorPressed(BOOL bPressed)
{
    if (COmnCursor* pCursor = GameCursor()) {
        pCursor->m_bPressed = bPressed;
    }
}

// The chapter's text as one paragraph: with drop capitals its first character (both bytes of a
// double-byte one) is the heading, drawn as the large initial.
void ShowChapterText(CUIControlTextDisplay& text, const CString& sText)
{
    text.RemoveAll();
    text.m_sNameSuffix = " ";
    // Replaces a missing line height with 1, because the height is a divisor below.
    const int nLineHeight = text.m_nLineHeight > 0 ? text.m_nLineHeight : 1;
    const int nInitialHeight = text.m_vfName.GetResRef().IsEmpty() ? 0 : text.m_vfName.GetFontHeight(TRUE);
    // Rounds up, so that every text line beside the large initial is indented: an initial 40 high
    // with lines of 12 gives (40 + 11) / 12 = 4 lines.
    text.m_nIndentLines = nInitialHeight > 0 ? (nInitialHeight + nLineHeight - 1) / nLineHeight : 0;
    const BOOL bDropCapitals = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDropCapitals;
    if (bDropCapitals && sText.GetLength() > 0) {
        // A double-byte first character is split at byte 1, so two bytes are taken; cutting after
        // one would break both the initial and the rest of the text.
        const int nInitial = sText.GetLength() > 1 && DBCSIsSplitAt(sText, 1) ? 2 : 1;
        text.DisplayString(sText.Left(nInitial), sText.Mid(nInitial), text.m_rgbNameColor, text.m_rgbTextColor, -1,
            FALSE);
    } else {
        text.DisplayString(CString(""), sText, text.m_rgbNameColor, text.m_rgbTextColor, -1, FALSE);
    }
}

} // namespace

CScreenJournal::CScreenJournal()
{
    // Fills the key table from the set shared by the party screens. The assertion catches a table
    // whose length no longer matches the number of keys filled in.
    const SHORT nKeys = PartyScreenKeys::Fill(m_pVirtualKeys, NUM_VIRTUAL_KEYS, TRUE);
    TESSEL_ASSERT(nKeys == NUM_VIRTUAL_KEYS);
    m_vidFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, FALSE);
    m_vidFontTool.SetResRef(CResRef("TOOLFONT"), FALSE, FALSE);
    SelectVideoMode(0);
}

CScreenJournal::~CScreenJournal() = default;

// ---- lifecycle ----

void CScreenJournal::EngineGameInit()
{
    CScreenPopupStack::InitCentred(this, CResRef("GUIJRNL"));
    m_nSelectedCharacter = 0;
    m_pControlWheelFocus = NULL;
    COmnGame* pGame = ScreenStoreSupport::Game();
    const LONG nChapter = pGame != NULL ? pGame->GetCurrentChapter() : 0;
    // The chapter may be 0 when there is no game; UpdateMainPanel raises that to 1 before showing
    // anything.
    m_nChapter = static_cast<INT>(std::clamp<LONG>(nChapter, 0, MAX_CHAPTER));
    for (DWORD nPanel = 7; nPanel <= 9; nPanel++) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            // Panels 7 to 9 start with their controls inactive.
            pPanel->SetControlsActive(FALSE);
        }
    }
    // GetTextDisplay returns NULL until the manager is loaded, so this has to come after
    // InitCentred.
    if (CUIControlTextDisplay* pEntries = GetTextDisplay()) {
        pEntries->m_bNameColumn = FALSE;
        pEntries->m_sNameSuffix = "";
    }
}

void CScreenJournal::EngineGameUninit()
{
    // The popup list is emptied before the manager takes down the panels, so it does not go on
    // naming panels that are gone.
    m_lPopupStack.RemoveAll();
    m_cUIManager.UnInit();
}

void CScreenJournal::EngineActivated()
{
    // The runs follow the screens by this line.
    LogScreenActivation("CScreenJournal");
    // Each registration here is matched by an unregistration in EngineDeactivated.
    m_vidFontVarnel.RegisterFont();
    m_vidFontTool.RegisterFont();
    if (m_cUIManager.m_bLoaded) {
        UpdateMainPanel();
        SetCursor(0);
        EnablePortraits(PANEL_RIGHT);
        UpdateSideBarButtons();
        if (COmnCursor* pCursor = GameCursor()) {
            pCursor->SetCursor(0, FALSE, -1);
        }
        m_cUIManager.InvalidateRect(NULL);
    }
    // Cleared only after UpdateMainPanel, which uses the selected line to restore the scroll
    // position. Done earlier, the list would lose its place.
    m_nSelectedLine = -1;
    m_nSelectedNote = -1;
}

void CScreenJournal::EngineDeactivated()
{
    m_vidFontVarnel.UnregisterFont();
    m_vidFontTool.UnregisterFont();
    m_lPopupStack.ReleaseCapture();
}

// ---- input ----

void CScreenJournal::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenJournal::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenJournal::OnLButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenJournal::OnLButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenJournal::OnRButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenJournal::OnRButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenJournal::OnKeyDown(SHORT nKeys)
{
    // Bounded by the table size as well as by nKeys, so a larger count cannot read past the flags
    // array.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // A key taken by the manager, for instance by a focused control, goes no further. The rest
        // go to the shared handler, which gets callbacks for done, cancel and paging; paging up
        // means the previous chapter.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        PartyScreenKeys::AnswerKey(*this, nKey, GetTopPopup() != NULL, m_bCtrlKeyDown,
            { [this]() { OnDoneButtonClick(); }, [this]() { OnCancelButtonClick(); },
                [this](BOOL bUp) { bUp ? OnPreviousChapter() : OnNextChapter(); } });
    }
}

// ---- timers ----

void CScreenJournal::TimerAsynchronousUpdate()
{
    CScreenWorld::AsynchronousUpdateUnderOtherScreen();
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (COmnCursor* pCursor = GameCursor(); pCursor != NULL && pVidMode != NULL) {
        pCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenJournal::TimerSynchronousUpdate()
{
    // Without a video mode the whole tick is skipped, including the game's synchronous update.
    // Otherwise the panels are rendered before the flip, so that the finished frame is the one
    // shown.
    if (pVidMode == NULL) {
        return;
    }
    if (COmnGame* pGame = ScreenStoreSupport::Game()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- screen slots ----

void CScreenJournal::SelectCharacter(LONG nCharacter)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    // Rejects a character outside the party, which leaves the present selection as it was.
    if (pGame == NULL || nCharacter < 0 || nCharacter >= pGame->m_nCharacters) {
        return;
    }
    const LONG nOld = m_nSelectedCharacter;
    m_nSelectedCharacter = nCharacter;
    if (CUIPanel* pRight = m_cUIManager.GetPanel(PANEL_RIGHT)) {
        for (LONG n : { nOld, nCharacter }) {
            // A portrait's control number equals the character's index. The old and the new
            // portrait both need redrawing, since the mark moves from one to the other.
            if (CUIControlBase* pPortrait = pRight->GetControl(static_cast<DWORD>(n))) {
                pPortrait->InvalidateRect();
            }
        }
    }
    m_cUIManager.InvalidateRect(NULL);
}

// ---- main panel ----

CUIControlTextDisplay* CScreenJournal::GetTextDisplay()
{
    CUIPanel* pPanel = m_cUIManager.m_bLoaded ? m_cUIManager.GetPanel(PANEL_MAIN) : NULL;
    return pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_ENTRIES)) : NULL;
}

// Rebuilds the whole panel from m_nChapter, m_nDisplayMode and m_nSortOrder. It does not sort:
// callers that change the chapter or the order call SortChapter first.
void CScreenJournal::UpdateMainPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // Held until the method returns, on the early exits too, so a render cannot see texts that are
    // only half replaced.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_SCROLL));
    if (m_nChapter < 1) {
        m_nChapter = 1;
    }
    auto* pChapterText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_CHAPTER_TEXT));
    if (pChapterText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    ShowChapterText(*pChapterText, CGameSlotList::GetChapterText(m_nChapter));
    for (BYTE nMode = MODE_QUESTS; nMode <= MODE_NOTES; nMode++) {
        // Modes count from 1 and controls from CONTROL_FIRST_MODE, hence the minus 1.
        // CUIControlButtonJournalMode does the reverse.
        if (auto* pMode = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(CONTROL_FIRST_MODE + nMode - 1))) {
            pMode->SetSelected(nMode == m_nDisplayMode);
        }
    }
    // These are the values for the notes view, where the button makes a new note and the caption
    // stays blank. The other modes replace both.
    STRREF strSort = SORT_NEW_NOTE;
    CString sCaption;
    if (m_nDisplayMode != MODE_NOTES) {
        const BOOL bAlphabetical = m_nSortOrder == SORT_ALPHABETICAL;
        strSort = bAlphabetical ? SORT_TO_TIME : SORT_TO_ALPHABETICAL;
        sCaption.Format("%s", static_cast<const char*>(FetchString(bAlphabetical ? CAPTION_ALPHABETICAL : CAPTION_BY_TIME)));
    }
    if (auto* pSort = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_SORT))) {
        pSort->SetText(FetchString(strSort));
    }
    if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(LABEL_SORT))) {
        pLabel->SetText(sCaption);
    }
    CUIControlTextDisplay* pEntries = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_ENTRIES));
    if (pEntries == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    if (COmnGame* pGame = ScreenStoreSupport::Game()) {
        pGame->m_cJournal.DisplayChapter(m_nChapter, pEntries, m_nDisplayMode);
    }
    if (m_nSelectedLine != -1) {
        const int nTop = std::min(m_nSelectedLine, pEntries->GetLineCount() - pEntries->m_nVisibleLines);
        if (POSITION pos = nTop >= 0 ? pEntries->GetItemAtLine(nTop) : NULL) {
            pEntries->SetTopString(pos);
        }
    }
    pPanel->InvalidateRect(NULL);
}

// Switches the screen's frame off under a popup and on again after it. All three panels must
// exist, or nothing is changed.
void CScreenJournal::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMainPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    CUIPanel* pLeftPanel = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIPanel* pRightPanel = m_cUIManager.GetPanel(PANEL_RIGHT);
    TESSEL_ASSERT(pMainPanel != NULL);
    TESSEL_ASSERT(pLeftPanel != NULL);
    TESSEL_ASSERT(pRightPanel != NULL);
    if (pMainPanel == NULL || pLeftPanel == NULL || pRightPanel == NULL) {
        return;
    }
    // Enabling means that a popup has just gone, so the closing sound is played only then.
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
    pMainPanel->SetActive(bEnable);
    pLeftPanel->SetActive(bEnable);
    pRightPanel->SetActive(bEnable);
    m_lPopupStack.EnableFramePanels(bEnable);
    // Portraits and side buttons have their own rules for being enabled, so they are set again
    // after the panels were switched as a whole.
    EnablePortraits(PANEL_RIGHT);
    UpdateSideBarButtons();
}

void CScreenJournal::OnPreviousChapter()
{
    // Chapter 1 is the first that can be shown; at the limit there is neither a redraw nor a page
    // sound.
    if (m_nChapter <= 1) {
        return;
    }
    m_nChapter--;
    if (COmnGame* pGame = ScreenStoreSupport::Game()) {
        pGame->m_cJournal.SortChapter(m_nChapter);
    }
    UpdateMainPanel();
    PlayGUISound(g_resSoundPageTurn);
}

void CScreenJournal::OnNextChapter()
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    // The reader cannot go beyond the game's current chapter: at chapter 3 of a game in chapter 3,
    // the call ends here. Without a game the limit is 0, which m_nChapter is never below, so pGame
    // is not used further down.
    const LONG nLimit = std::min<LONG>(pGame != NULL ? pGame->GetCurrentChapter() : 0, MAX_CHAPTER);
    if (m_nChapter >= nLimit) {
        return;
    }
    m_nChapter++;
    pGame->m_cJournal.SortChapter(m_nChapter);
    UpdateMainPanel();
    PlayGUISound(g_resSoundPageTurn);
}

void CScreenJournal::SetDisplayMode(BYTE nMode)
{
    // Any number is accepted and brought into range, so the mode always matches one of the mode
    // buttons.
    m_nDisplayMode = std::clamp<BYTE>(nMode, MODE_QUESTS, MODE_NOTES);
    UpdateMainPanel();
}

void CScreenJournal::OnSortButtonClick()
{
    if (m_nDisplayMode == MODE_NOTES) {
        // The note editor for a new note, placed at the end of the chapter's entries.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // With no note or line selected and m_bNewNote set, the popup starts on a new note, not on
        // an existing one. These are set before it opens, under the render lock.
        m_nSelectedNote = -1;
        m_nSelectedLine = -1;
        m_bNewNote = 1;
        SummonPopup(PANEL_NOTE);
        return;
    }
    // Switches between the two orders; the chapter is then sorted anew before the panel shows it.
    m_nSortOrder = m_nSortOrder == SORT_ALPHABETICAL ? SORT_BY_TIME : SORT_ALPHABETICAL;
    if (COmnGame* pGame = ScreenStoreSupport::Game()) {
        pGame->m_cJournal.SortChapter(m_nChapter);
    }
    UpdateMainPanel();
}
