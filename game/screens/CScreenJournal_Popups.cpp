// CScreenJournal: the popups over the journal (a message, a question and the note editor), resting
// from the journal, the note editor's buttons, the entry-list click that opens the editor, and
// the popup controls (CUIControlButtonJournalError, CUIControlButtonJournalNote and the entry
// list CUIControlTextDisplayJournal) with their creators.
//
// The note editor works on the entry clicked: m_nSelectedNote counts the entries of the view
// mode that the local party sees, as the list shows them. Of that entry the journal reads the
// text, kind, time and own wording by its position in the chapter's list, and changes it by its
// index among the entries the local party sees (GetSelectedEntry gives both). A new note has no
// entry: its date label shows the game time now.
#include "CScreenJournal.h"

#include "CGameJournal.h"
#include "COmnGame.h"
#include "CScreenJournalControls.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CTimerWorld.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

#include <algorithm>
#include <utility>

namespace {

// Texts of the popups.
constexpr STRREF STRREF_DONE = 11973;
constexpr STRREF STRREF_CANCEL = 13727;
constexpr STRREF STRREF_REVERT = 2240;
constexpr STRREF STRREF_DELETE = 13957;
constexpr STRREF STRREF_REST = 17199;
constexpr STRREF STRREF_REST_QUESTION = 15358;
constexpr STRREF STRREF_DELETE_QUESTION = 57669;
// The time format of the journal's headings.
constexpr STRREF STRREF_JOURNAL_TIME = 15980;
// The note editor's colours (0x00BBGGRR).
constexpr COLORREF NOTE_TEXT_COLOR = 0x21212C;
// In the byte order named above, 0x668A96 reads as blue 0x66, green 0x8A and red 0x96. Swapping
// the order would turn the brownish paper colour bluish.
constexpr COLORREF NOTE_BACKGROUND_COLOR = 0x668A96;

// The controls below reach their screen through this global lookup. It gives NULL while the
// application object does not exist, so callers test the result before using it.
CScreenJournal* JournalScreen()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineJournal : NULL;
}

// Without the application object the answer is FALSE, which means "do not ask": resting and
// deleting then go ahead at once.
BOOL ConfirmQuestions()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions;
}

// Whether an entry of this kind shows in view mode nMode (as the journal's list fill decides).
BOOL ShownInMode(WORD type, BYTE nMode)
{
    // The first three modes test one bit, so an entry with several bits set can show in more than
    // one of them. The notes mode compares the whole value, so any additional bit keeps an entry
    // out. A mode not named here shows entries of every kind.
    switch (nMode) {
    case CScreenJournal::MODE_QUESTS:
        return (type & CGameJournalEntry::TYPE_QUEST) != 0;
    case CScreenJournal::MODE_DONE:
        return (type & CGameJournalEntry::TYPE_QUEST_DONE) != 0;
    case CScreenJournal::MODE_THIRD:
        return (type & CGameJournalEntry::TYPE_THIRD) != 0;
    case CScreenJournal::MODE_NOTES:
        return type == CGameJournalEntry::TYPE_PLAIN;
    default:
        return TRUE;
    }
}

// A missing panel, a missing control and a control of another class all give NULL, so callers need
// one check for the three cases.
CUIControlEditMultiLine* NoteEdit(CUIPanel* pPanel)
{
    return pPanel != NULL
        ? dynamic_cast<CUIControlEditMultiLine*>(pPanel->GetControl(CScreenJournal::CONTROL_NOTE_EDIT))
        : NULL;
}

} // namespace

// ---- the popup stack ------------------------------------------------------------------------

CUIPanel* CScreenJournal::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

void CScreenJournal::SummonPopup(DWORD nPanel)
{
    // The callers in this class hold m_csRender. For the message and the question they first set
    // m_nErrorState, m_strError and the button texts, because ResetErrorPanel and
    // OnErrorButtonClick read those members and take no arguments for them.
    m_lPopupStack.Summon(*this, nPanel);
}

void CScreenJournal::DismissPopup()
{
    // This takes no lock itself; OnCancelButtonClick, OnErrorButtonClick and OnNoteButtonClick
    // hold m_csRender around the call.
    m_lPopupStack.Dismiss(*this);
}

void CScreenJournal::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopupStack.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(PANEL_MAIN));
}

void CScreenJournal::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    // The stack's own enabling has to come first: the loop below then switches the spare buttons
    // off again, and in the other order they could come back to life.
    m_lPopupStack.EnablePopup(nPanel, bEnable);
    // The message's and question's buttons past the ones they show stay inactive.
    if (bEnable && (nPanel == PANEL_MESSAGE || nPanel == PANEL_QUESTION)) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            // A button's control ID is its number. The message stores a count of 1, so the loop
            // starts at control 1; the question stores 2 and starts at control 2. The count is the
            // one ResetErrorPanel stored last.
            for (INT nButton = m_nNumErrorButtons; nButton < ERROR_BUTTONS; nButton++) {
                if (CUIControlBase* pButton = pPanel->GetControl(static_cast<DWORD>(nButton))) {
                    pButton->SetActive(FALSE);
                }
            }
        }
    }
}

void CScreenJournal::ResetPopupPanel(DWORD nPanel)
{
    // Without a game the popup is left as it was; the note editor could not be filled, since its
    // text and date come from the game.
    if (ScreenStoreSupport::Game() == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    switch (nPanel) {
    case PANEL_MESSAGE:
    case PANEL_QUESTION:
        ResetErrorPanel(pPanel);
        break;
    case PANEL_NOTE:
        ResetNotePanel();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenJournal::UpdatePopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_MESSAGE:
    case PANEL_QUESTION:
        break;
    case PANEL_NOTE:
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_NOTE)) {
            // If the control is missing or is no scroll bar, the cast gives NULL and the wheel
            // focus is cleared. The message and the question leave the wheel focus as it was.
            m_pControlWheelFocus
                = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_NOTE_SCROLL));
        }
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenJournal::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenJournal::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

void CScreenJournal::ResetErrorPanel(CUIPanel* pPanel)
{
    // A null panel is turned into an ID that matches neither case, so it ends in the default
    // branch with the assertion and is never dereferenced.
    switch (pPanel != NULL ? pPanel->m_nID : 0xFFFFFFFF) {
    case PANEL_MESSAGE:
        m_nNumErrorButtons = 1;
        break;
    case PANEL_QUESTION:
        m_nNumErrorButtons = 2;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    // The text control and the buttons are checked before anything is filled in, so a layout
    // lacking one of them leaves the popup's texts unchanged. The button count has already been
    // stored by then.
    if (dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_ERROR_TEXT)) == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    for (INT nButton = 0; nButton < m_nNumErrorButtons; nButton++) {
        if (dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(nButton))) == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            return;
        }
    }
    // The text with its sound (channel 0, no area, fire and forget), then the buttons' texts.
    CScreenPopupStack::ResetMessagePanel(
        pPanel, m_strError, m_strErrorButtonText, m_nNumErrorButtons, CONTROL_ERROR_TEXT, 0);
}

// Walks the chapter once with three counters: nIndex for all entries, nSeen for those the local
// party sees, nShown for those the view mode also lists. Take a quest, a hidden entry, a plain
// note and a second quest, with quest mode and m_nSelectedNote 1. The first quest makes nSeen and
// nShown 1, the hidden entry moves only nIndex, the note makes nSeen 2, and the last quest matches
// with nPosition 3 and nVisible 2.
BOOL CScreenJournal::GetSelectedEntry(INT& nPosition, INT& nVisible)
{
    // Both results are -1 whenever FALSE is returned, so a caller that goes on without an entry
    // does not work with a stale index.
    nPosition = -1;
    nVisible = -1;
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL || m_bNewNote || m_nSelectedNote < 0) {
        return FALSE;
    }
    // The chapter indexes the array of lists below, so a value outside it is pulled to the nearest
    // valid chapter.
    const INT nChapter = std::clamp<INT>(m_nChapter, 0, CGameJournal::NUM_CHAPTERS - 1);
    const BYTE nMask = pGame->GetLocalPartyMask();
    CGameJournal::CEntryList* pList = pGame->m_cJournal.m_aChapters[nChapter];
    INT nIndex = 0;
    INT nSeen = 0;
    INT nShown = 0;
    for (POSITION pos = pList->GetHeadPosition(); pos != NULL; nIndex++) {
        const CGameJournalEntry* pEntry = pList->GetNext(pos);
        // One shared bit is enough for the party to see the entry. A skipped entry still advances
        // nIndex, because the increment sits in the loop header; that keeps nPosition a true
        // position in the list.
        if ((pEntry->m_nCharacterMask & nMask) == 0) {
            continue;
        }
        if (ShownInMode(pEntry->m_type, m_nDisplayMode)) {
            if (nShown == m_nSelectedNote) {
                nPosition = nIndex;
                nVisible = nSeen;
                return TRUE;
            }
            nShown++;
        }
        // Counted after the match test, so nSeen is the zero-based index of the entry being looked
        // at. Entries the view mode leaves out count here too.
        nSeen++;
    }
    return FALSE;
}

void CScreenJournal::ResetNotePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_NOTE);
    COmnGame* pGame = ScreenStoreSupport::Game();
    CUIControlEditMultiLine* pEdit = NoteEdit(pPanel);
    if (pEdit == NULL || pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", NULL);
        return;
    }
    pEdit->SetTextColors(NOTE_TEXT_COLOR, NOTE_BACKGROUND_COLOR);
    // Keyboard input goes to the edit control as soon as the editor is filled, without a click
    // into the text first.
    m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
    INT nPosition = -1;
    INT nVisible = -1;
    // The entry is looked up from m_nSelectedNote and m_nDisplayMode, so both must be set before
    // the panel is reset; OnEntryLineClick sets the selection before it summons the editor.
    const BOOL bEntry = GetSelectedEntry(nPosition, nVisible);
    CGameJournal& journal = pGame->m_cJournal;
    pEdit->SetText(bEntry ? journal.GetEntryText(nPosition) : CString(""));
    CString sDate;
    if (bEntry) {
        sDate = journal.GetEntryTimeText(nPosition);
    } else {
        // A new note (or an entry gone meanwhile) has no time of its own: the game time now.
        CTimerWorld::GetCurrentTimeString(
            static_cast<DWORD>(pGame->m_worldTime.m_gameTime), STRREF_JOURNAL_TIME, sDate);
    }
    if (auto* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(LABEL_NOTE_DATE))) {
        pLabel->SetText(sDate);
    }
    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NOTE_DONE));
    auto* pCancel = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NOTE_CANCEL));
    auto* pRevert = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NOTE_REVERT));
    auto* pDelete = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_NOTE_DELETE));
    TESSEL_ASSERT(pDone != NULL);
    TESSEL_ASSERT(pCancel != NULL);
    TESSEL_ASSERT(pDelete != NULL);
    TESSEL_ASSERT(pRevert != NULL);
    // All four buttons are needed from here on. If one is missing, the text and date are already
    // set, but no caption or enabled state is changed.
    if (pDone == NULL || pCancel == NULL || pDelete == NULL || pRevert == NULL) {
        return;
    }
    const std::pair<CUIControlButton*, STRREF> aButtons[] = { { pDone, STRREF_DONE },
        { pCancel, STRREF_CANCEL }, { pRevert, STRREF_REVERT }, { pDelete, STRREF_DELETE } };
    // The controls outlive one opening of the editor, so all four are enabled first. Otherwise a
    // button switched off for the previous entry would stay off for this one.
    for (const auto& button : aButtons) {
        button.first->SetText(FetchString(button.second));
        button.first->SetEnabled(TRUE);
    }
    // Without an entry there is nothing to delete or to revert, so Done and Cancel are the two
    // buttons left enabled.
    if (!bEntry) {
        pDelete->SetEnabled(FALSE);
        pRevert->SetEnabled(FALSE);
        return;
    }
    // A plain note can be deleted but has no other wording to go back to. A quest entry is the
    // reverse: it cannot be deleted here, and it can be reverted once it carries the user's text.
    switch (journal.GetEntryType(nPosition)) {
    case CGameJournalEntry::TYPE_PLAIN:
        pRevert->SetEnabled(FALSE);
        break;
    case CGameJournalEntry::TYPE_QUEST:
    case CGameJournalEntry::TYPE_QUEST_DONE:
    case CGameJournalEntry::TYPE_THIRD:
        pDelete->SetEnabled(FALSE);
        pRevert->SetEnabled(journal.IsUserText(nPosition));
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenJournal::OnDoneButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        WarningFailed(__LINE__, __FILE__, "GetTopPopup() != NULL", NULL);
        return;
    }
    // Done stands for the first button of a message or question. With the note editor on top
    // nothing happens, so its text is neither stored nor lost.
    if (pTop->m_nID == PANEL_MESSAGE || pTop->m_nID == PANEL_QUESTION) {
        OnErrorButtonClick(0);
    }
}

void CScreenJournal::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DismissPopup();
}

void CScreenJournal::CleanUp()
{
    // Each pass dismisses the top popup, so the loop relies on a dismissal shortening the stack;
    // it also works on an empty stack.
    while (GetTopPopup() != NULL) {
        OnCancelButtonClick();
    }
}

// ---- resting and the answers ------------------------------------------------------------------

void CScreenJournal::OnRestButtonClick()
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strError = 0;
    // When resting is refused, CanRest supplies the text that explains why, and the message shows
    // it with a single button.
    if (!pGame->CanRest(&strError, FALSE)) {
        m_nErrorState = ERROR_CANNOT_REST;
        m_strError = strError;
        SetErrorButtonText(0, STRREF_DONE);
        SummonPopup(PANEL_MESSAGE);
    } else if (!ConfirmQuestions()) {
        // The same call, with the same arguments, is made in OnErrorButtonClick after a confirmed
        // question. Change both together, or resting will differ with the confirmation setting.
        pGame->RestParty(255, 1, 0, 1, 0);
    } else {
        // The state is what tells OnErrorButtonClick which question was answered, since the
        // popup's buttons pass on nothing but their number.
        m_nErrorState = ERROR_REST;
        m_strError = STRREF_REST_QUESTION;
        SetErrorButtonText(0, STRREF_REST);
        SetErrorButtonText(1, STRREF_CANCEL);
        SummonPopup(PANEL_QUESTION);
    }
}

void CScreenJournal::OnErrorButtonClick(INT nButton)
{
    // A button past the ones the popup shows (a layout's spare button) does nothing.
    if (nButton < 0 || nButton >= GetNumErrorButtons()) {
        return;
    }
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (m_nErrorState) {
    case ERROR_CANNOT_REST:
        DismissPopup();
        break;
    case ERROR_REST:
        // The question closes on either answer; only button 0 goes on to rest.
        DismissPopup();
        if (nButton == 0) {
            pGame->RestParty(255, 1, 0, 1, 0);
        }
        break;
    case ERROR_DELETE_NOTE:
        // By now the editor has been dismissed in favour of the question, so the entry comes from
        // m_nDeleteNote, which OnNoteButtonClick stored. It is an index among the entries the
        // party sees, as ChangeUserEntry expects.
        if (nButton == 0) {
            pGame->m_cJournal.ChangeUserEntry(m_nDeleteNote, CString(""));
        }
        DismissPopup();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

// ---- the note editor --------------------------------------------------------------------------

void CScreenJournal::OnNoteButtonClick(DWORD nButton)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pJournal != NULL", NULL);
        return;
    }
    CGameJournal& journal = pGame->m_cJournal;
    INT nPosition = -1;
    INT nVisible = -1;
    // The entry is looked up afresh on each click instead of being kept from the opening, so the
    // indexes fit the list as it is now.
    const BOOL bEntry = GetSelectedEntry(nPosition, nVisible);
    switch (nButton) {
    case CONTROL_NOTE_DONE: {
        CUIControlEditMultiLine* pEdit = NoteEdit(m_cUIManager.GetPanel(PANEL_NOTE));
        const CString sText = pEdit != NULL ? pEdit->GetText() : CString("");
        // An existing entry is changed by its index among the visible ones. If the entry has gone
        // and the editor was not opened for a new note, neither branch runs and the text is
        // dropped. When a note is added, nVisible goes in as -1.
        if (bEntry) {
            journal.ChangeUserEntry(nVisible, sText);
        } else if (m_bNewNote) {
            journal.AddUserEntry(sText, nVisible, CGameJournalEntry::TYPE_PLAIN);
        }
        break;
    }
    case CONTROL_NOTE_REVERT:
        if (bEntry) {
            // Reverting takes the position in the chapter's list, unlike ChangeUserEntry. With a
            // hidden entry ahead of the chosen one the two numbers differ, and mixing them up
            // would touch the wrong entry.
            journal.RevertEntryText(nPosition);
        }
        break;
    case CONTROL_NOTE_DELETE:
        if (!bEntry) {
            break;
        }
        // Stored for the answer to the question, which arrives in a later call when nVisible no
        // longer exists.
        m_nDeleteNote = nVisible;
        if (ConfirmQuestions()) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            m_nErrorState = ERROR_DELETE_NOTE;
            m_strError = STRREF_DELETE_QUESTION;
            SetErrorButtonText(0, STRREF_DELETE);
            SetErrorButtonText(1, STRREF_CANCEL);
            // The editor is dismissed before the question is summoned, so the question takes its
            // place. The return that follows skips the OnCancelButtonClick at the end, which would
            // close the question straight away.
            DismissPopup();
            SummonPopup(PANEL_QUESTION);
            return;
        }
        {
            // The inner braces end this lock before OnCancelButtonClick takes its own.
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            journal.ChangeUserEntry(nVisible, CString(""));
        }
        break;
    default:
        // Cancel arrives here: the journal stays as it is and the editor closes below.
        break;
    }
    OnCancelButtonClick();
}

void CScreenJournal::OnEntryLineClick(LONG nLine)
{
    CUIControlTextDisplay* pText = GetTextDisplay();
    auto* pEntries = dynamic_cast<CUIControlTextDisplayJournal*>(pText);
    if (pEntries == NULL) {
        return;
    }
    INT nIndex = 0;
    // NoteIndexAtLine also sets m_bNewNote, so it must run before the test that follows. In notes
    // mode it is called even for an empty list, which is how the first note gets started. In other
    // modes an empty list skips it and leaves the flag unchanged.
    if (m_nDisplayMode == MODE_NOTES || pEntries->GetLineCount() > 0) {
        nIndex = pEntries->NoteIndexAtLine(static_cast<INT>(nLine));
    }
    // In notes mode any line opens the editor, a blank one for a new note. In the other modes the
    // editor opens on a line with text, while a blank line merely clears the flag, so that
    // GetSelectedEntry does not take the next selection for a new note.
    if (m_nDisplayMode == MODE_NOTES || m_bNewNote == 0) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_nSelectedLine = static_cast<INT>(nLine);
        m_nSelectedNote = nIndex;
        SummonPopup(PANEL_NOTE);
    } else {
        m_bNewNote = 0;
    }
}

// ---- controls ---------------------------------------------------------------------------------

CUIControlButtonJournalError::CUIControlButtonJournalError(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonJournalError::~CUIControlButtonJournalError() = default;

void CUIControlButtonJournalError::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenJournal* pJournal = JournalScreen();
    if (pJournal == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pJournal != NULL", NULL);
        return;
    }
    // The control ID is handed over as the button number, so the layout's answer buttons must be
    // numbered from 0 in the order of their texts.
    pJournal->OnErrorButtonClick(static_cast<INT>(m_nID));
}

CUIControlButtonJournalNote::CUIControlButtonJournalNote(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonJournalNote::~CUIControlButtonJournalNote() = default;

BOOL CUIControlButtonJournalNote::OnLButtonDown(int x, int y)
{
    // A disabled button refuses the press and reports FALSE, so the base class never starts
    // tracking it. The release and the double click are guarded the same way.
    return m_bEnabled ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

void CUIControlButtonJournalNote::OnLButtonUp(int x, int y)
{
    if (m_bEnabled) {
        CUIControlButton::OnLButtonUp(x, y);
    }
}

BOOL CUIControlButtonJournalNote::OnLButtonDblClk(int x, int y)
{
    return m_bEnabled ? CUIControlButton::OnLButtonDblClk(x, y) : FALSE;
}

void CUIControlButtonJournalNote::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Checked once more at the click itself, so Delete or Revert cannot act while ResetNotePanel
    // has them switched off, however the click got here.
    if (!m_bEnabled) {
        return;
    }
    CScreenJournal* pJournal = JournalScreen();
    if (pJournal == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pScreen != NULL", NULL);
        return;
    }
    pJournal->OnNoteButtonClick(m_nID);
}

CUIControlTextDisplayJournal::CUIControlTextDisplayJournal(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
}

CUIControlTextDisplayJournal::~CUIControlTextDisplayJournal() = default;

void CUIControlTextDisplayJournal::OnItemClick(int x, int y)
{
    int nLine = 0;
    // A click that hits no line ends here and leaves the selection and the new-note flag alone.
    if (!LineUnder(x, y, nLine)) {
        return;
    }
    CScreenJournal* pJournal = JournalScreen();
    if (pJournal == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pScreen != NULL", NULL);
        return;
    }
    pJournal->OnEntryLineClick(nLine);
}

INT CUIControlTextDisplayJournal::NoteIndexAtLine(INT nLine)
{
    CScreenJournal* pJournal = JournalScreen();
    // Held until the method returns, because the walk keeps pointers and positions into the list
    // that a change to it would invalidate.
    CSingleLock strings(&m_csStrings, TRUE);
    const INT nLines = m_plstStrings != NULL ? m_plstStrings->GetCount() : 0;
    if (nLines == 0) {
        if (pJournal != NULL) {
            pJournal->m_bNewNote = 1;
        }
        return 0;
    }
    INT nCount = 0;
    INT nIndex = 0;
    const CTextDisplayLine* pStop = NULL;
    for (POSITION pos = m_plstStrings->GetHeadPosition(); pos != NULL; nIndex++) {
        const POSITION posThis = pos;
        const CTextDisplayLine* pLine = m_plstStrings->GetLine(posThis);
        // Moves pos on before the test, so NULL now means that pLine is the last line. That line
        // is never counted as a heading.
        m_plstStrings->GetNext(pos);
        const BOOL bLast = pos == NULL;
        // An entry's first line, its heading; the empty paragraph after each entry is one empty
        // line (a quest without a title line has an empty heading but more lines).
        if (!bLast && pLine->m_posBoss == posThis && (!pLine->m_sName.IsEmpty() || pLine->m_nLines > 1)) {
            nCount++;
        }
        pStop = pLine;
        // A line number beyond the end never triggers this; the walk then finishes on the last
        // line, and that line decides the new-note flag.
        if (nIndex >= nLine) {
            break;
        }
    }
    if (pJournal != NULL) {
        pJournal->m_bNewNote = pStop == NULL || pStop->m_sText.IsEmpty() ? 1 : 0;
    }
    // If no heading was counted the result is -1, which GetSelectedEntry treats as no entry.
    return nCount - 1;
}

void RegisterJournalPopupUIControls()
{
    // The class is registered under a text name, which does not follow when the class is renamed;
    // keep the two the same by hand.
    RegisterUIControlCreator(
        "CUIControlButtonJournalError", &CreateUIControlFromRecord<CUIControlButtonJournalError>);
}
