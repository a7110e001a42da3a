// CScreenMovies: the screen, its engine slots and keys, the list of watched movies and its
// buttons; and the screen's controls (see CScreenMoviesControls.h) with their creators.
#include "CScreenMovies.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenMoviesControls.h"
#include "CScreenPopupStack.h"
#include "CScreenStart.h"
#include "CSoundMixer.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

namespace {

// Lists the movies the player has already seen and plays the chosen one or the credits.
// StartMovies has to fill the list first, and Done frees it and goes back to the start screen,
// after which StartMovies may run again. The buttons and the list control hold no state of the
// screen; they find it through MoviesScreen and pass their clicks on. One index, m_nSelectedMovie,
// addresses both the list of names and the displayed paragraphs, so the two must stay in step, and
// -1 means that nothing is chosen.
const CResRef GUIMOVIE_CHU("GUIMOVIE");

constexpr STRREF STRREF_PLAY = 17318;
constexpr STRREF STRREF_CREDITS = 15591;
constexpr STRREF STRREF_DONE = 11973;

// NULL before the engine object exists; callers have to test for it.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

BOOL ExpansionGame()
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_bExpansion != 0;
}

void SetCursorPressed(BOOL bPressed)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = bPressed;
    }
}

// Reports a missing screen and still returns NULL, which is why the controls test the result
// before using it.
CScreenMovies* MoviesScreen()
{
    CScreenMovies* pMovies = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineMovies : NULL;
    if (pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pMovies != NULL", NULL);
    }
    return pMovies;
}

} // namespace

CScreenMovies::CScreenMovies()
{
    // Repeat delay 255 keeps a key from repeating; 0 takes the system's keyboard settings.
    m_pVirtualKeys[0] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_pVirtualKeys[1] = CKeyInfo(VK_RETURN, 0, 0);
    m_pVirtualKeys[2] = CKeyInfo(VK_ESCAPE, 0, 0);
    m_pVirtualKeys[3] = CKeyInfo(VK_TAB, 255, 0);
    SelectVideoMode(0);
}

CScreenMovies::~CScreenMovies()
{
    // Covers a screen destroyed while its list is still held, without a click on Done. Deleting
    // NULL does nothing.
    delete m_pMovies;
    m_pMovies = NULL;
}

// ---- engine slots ----------------------------------------------------------------------------

void CScreenMovies::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, GUIMOVIE_CHU);
    // The scroll bar is looked up later, in UpdateMainPanel.
    m_pControlWheelFocus = NULL;
}

void CScreenMovies::EngineActivated()
{
    // The font is registered while the screen is active; EngineDeactivated undoes it, so the two
    // calls must stay paired.
    m_vmFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_vmFontVarnel.RegisterFont();
    if (g_bLoggingOn) {
        // The runs follow the screens by this line.
        g_logLine = "CScreenMovies: activated\n";
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // Brings the Play button in line with the selection, which OnPlayButtonClick clears without
    // touching the button.
    UpdateMainPanel();
    m_cUIManager.InvalidateRect(NULL);
    SetCursor(0);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    // The start screen starts music only when none plays; this screen asks every time.
    if (g_pTessel != NULL) {
        g_pTessel->cSoundMixer.StartSong(ExpansionGame() ? SONG_START_EXPANSION : SONG_START, 1, 0);
    }
}

void CScreenMovies::EngineDeactivated()
{
    m_vmFontVarnel.UnregisterFont();
    // The control is told that it loses the focus before the manager forgets it; after
    // ClearCapture it could no longer be reached this way.
    if (CUIControlBase* pCapture = m_cUIManager.GetCapture()) {
        pCapture->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

void CScreenMovies::EngineDestroyed() { }

void CScreenMovies::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenMovies::OnLButtonDblClk(LONG /*x*/, LONG /*y*/) { }

void CScreenMovies::OnLButtonDown(LONG x, LONG y)
{
    SetCursorPressed(TRUE);
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenMovies::OnLButtonUp(LONG x, LONG y)
{
    SetCursorPressed(FALSE);
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenMovies::OnRButtonDown(LONG /*x*/, LONG /*y*/) { }

void CScreenMovies::OnRButtonUp(LONG /*x*/, LONG /*y*/) { }

void CScreenMovies::OnKeyDown(SHORT nKeys)
{
    // The array holds the codes of the pressed keys in its first nKeys entries. The second limit
    // guards against a count larger than the array.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The manager gets the key first, and a key that it uses does nothing more here.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            break;
        case VK_RETURN:
        case VK_ESCAPE:
            OnDoneButtonClick();
            // Leaves the loop, since Done has freed the list and asked for another screen. A
            // second Enter or Escape in the same batch would run Done again and fail the assertion
            // in FreeMovieList.
            return;
        case VK_SNAPSHOT:
            // The request goes to the video mode of the active engine, so the whole chain is
            // tested before use.
            if (g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
                && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        default:
            break;
        }
    }
}

void CScreenMovies::TimerAsynchronousUpdate()
{
    // The cursor is set on every asynchronous tick and applied to this screen's video mode before
    // the controls get their update.
    SetCursor(0);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
    m_cUIManager.TimerUpdate();
}

void CScreenMovies::TimerSynchronousUpdate()
{
    // Draws the controls first and flips afterwards, so the finished frame is the one shown.
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

// ---- the list ---------------------------------------------------------------------------------

CUIControlTextDisplay* CScreenMovies::GetMovieList()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return NULL;
    }
    // The cast gives NULL both for a missing control and for one of another class. Either is
    // reported, and callers must cope with NULL.
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_LIST));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
    }
    return pText;
}

void CScreenMovies::StartMovies()
{
    // An earlier list must have been freed by Done. Replacing the pointer here would lose it.
    if (m_pMovies != NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMovies == NULL", NULL);
        return;
    }
    // The screen owns the returned list from here on and deletes it in FreeMovieList or in its
    // destructor.
    m_pMovies = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetSeenMovies() : NULL;
    if (m_pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMovies != NULL", NULL);
        return;
    }
    // Held to the end, so no frame is drawn from a half filled list.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nSelectedMovie = -1;
    CUIControlTextDisplay* pText = GetMovieList();
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    pText->m_rgbHighlightColor = COLOR_HOVER;
    COmnGame* pGame = Game();
    LONG nIndex = 0;
    POSITION pos = m_pMovies->GetHeadPosition();
    while (pos != NULL) {
        // GetNext moves pos on to the following entry, so the entry's own position is kept for
        // RemoveAt. Removing it then leaves pos valid.
        const POSITION posThis = pos;
        const CString sName = m_pMovies->GetNext(pos);
        CString sDescription;
        if (pGame != NULL) {
            pGame->GetRuleTables().GetMovieDescription(sName, &sDescription);
        }
        // A movie without a description is dropped from the names too. With A, B and C, where B
        // has none, A gets index 0 and C index 1, and FindIndex(1) then finds C. Without a game
        // all descriptions are empty and the list ends up empty.
        if (sDescription.IsEmpty()) {
            // Index and paragraph marker stay equal.
            m_pMovies->RemoveAt(posThis);
            continue;
        }
        pText->DisplayString(
            CString(""), sDescription, pText->m_rgbNameColor, pText->m_rgbTextColor, nIndex, FALSE);
        // Counts only the movies shown, so the numbering has no gaps.
        nIndex++;
    }
    // Shows the list from its first line, or from nothing if there are no lines.
    pText->SetTopString(pText->m_plstStrings != NULL ? pText->m_plstStrings->GetHeadPosition() : NULL);
}

void CScreenMovies::UpdateMainPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Sends the mouse wheel to the list's scroll bar. If the layout has none, the focus is NULL.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_SCROLL));
    auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_PLAY));
    if (pButton == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
        return;
    }
    // Play can be used only while a movie is chosen. SelectMovie calls this method after a change
    // for that reason.
    pButton->SetEnabled(IsMovieSelected());
}

void CScreenMovies::SelectMovie(INT nIndex)
{
    // Choosing the same movie again changes nothing, which also saves a repaint.
    if (nIndex == m_nSelectedMovie) {
        return;
    }
    if (m_pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMovies != NULL", NULL);
        return;
    }
    // UpdateMainPanel takes this lock again further down, so it must be one that its own thread
    // can enter twice.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIControlTextDisplay* pText = GetMovieList();
    if (pText == NULL) {
        return;
    }
    // The old paragraph gets its plain colour back before the index is overwritten. Going from 0
    // to 2 resets paragraph 0 and then colours paragraph 2. A negative index on either side skips
    // its step, so -1 just clears the choice.
    if (POSITION pos = m_nSelectedMovie >= 0 ? pText->GetParagraphPos(m_nSelectedMovie) : NULL) {
        pText->SetItemValue(pos, pText->m_rgbTextColor);
    }
    m_nSelectedMovie = nIndex;
    if (POSITION pos = nIndex >= 0 ? pText->GetParagraphPos(nIndex) : NULL) {
        pText->SetItemValue(pos, COLOR_CHOSEN);
    }
    UpdateMainPanel();
}

void CScreenMovies::PlayMovie(const CResRef& movie)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenMovies: playing %s\n", static_cast<const char*>(movie.GetResRefStr()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // The projector screen does the playing; without it the request is dropped after the log line.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineProjector != NULL) {
        g_pTavrelTessel->m_pEngineProjector->PlayMovie(movie);
    }
}

void CScreenMovies::OnPlayButtonClick()
{
    if (!IsMovieSelected()) {
        return;
    }
    if (m_pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMovies != NULL", NULL);
        return;
    }
    // Relies on the index being the same in the names and in the display, as StartMovies arranged.
    POSITION pos = m_pMovies->FindIndex(m_nSelectedMovie);
    if (pos == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pos != NULL", NULL);
        return;
    }
    // The name is read while the selection still stands. The selection is cleared afterwards, so
    // the list has nothing chosen when the player comes back.
    PlayMovie(CResRef(m_pMovies->GetAt(pos)));
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CUIControlTextDisplay* pText = GetMovieList()) {
        // Takes the mark off the played movie, since no later SelectMovie would: the index becomes
        // -1, and SelectMovie skips its reset for a negative one.
        if (POSITION posParagraph = pText->GetParagraphPos(m_nSelectedMovie)) {
            pText->SetItemValue(posParagraph, pText->m_rgbTextColor);
        }
    }
    m_nSelectedMovie = -1;
}

void CScreenMovies::OnCreditsButtonClick()
{
    // The expansion shows its credits as text on the chapter screen, and the base game plays a
    // movie.
    if (ExpansionGame()) {
        // No test of the engine object is needed here, as ExpansionGame answers TRUE only if it
        // exists.
        CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter;
        if (pChapter == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pChapter != NULL", NULL);
            return;
        }
        // The text is set up before the chapter screen is selected, so that screen has it when it
        // starts.
        pChapter->StartText(CString("25ecredNORM"));
        SelectEngine(pChapter);
        return;
    }
    PlayMovie(CResRef("ENDCRDIT"));
}

void CScreenMovies::FreeMovieList()
{
    if (m_pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pMovies != NULL", NULL);
        return;
    }
    delete m_pMovies;
    // The NULL is what lets StartMovies accept the next list, and it keeps the destructor from
    // deleting twice.
    m_pMovies = NULL;
}

void CScreenMovies::OnDoneButtonClick()
{
    {
        // List and selection are dropped together under the lock, so no frame sees an index
        // without its list. The block releases the lock before the screen changes.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        FreeMovieList();
        m_nSelectedMovie = -1;
    }
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    if (pStart == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pStart != NULL", NULL);
        return;
    }
    // The start screen's state is reset before it is selected, so that it is already in place when
    // the screen is activated.
    pStart->m_nEngineState = 0;
    SelectEngine(pStart);
}

// ---- controls ---------------------------------------------------------------------------------

CUIControlTextDisplayMovieList::CUIControlTextDisplayMovieList(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    // The list follows the mouse as well as clicks; StartMovies sets the colour for the line under
    // it.
    SetNeedMouseMove();
    SetReceiveMouseMove();
}

CUIControlTextDisplayMovieList::~CUIControlTextDisplayMovieList() = default;

void CUIControlTextDisplayMovieList::OnItemSelected(LONG nItemData)
{
    if (CScreenMovies* pMovies = MoviesScreen()) {
        // The item data is the number StartMovies passed with the line, so it serves directly as
        // the movie's index.
        pMovies->SelectMovie(static_cast<INT>(nItemData));
    }
}

CUIControlButtonMoviesPlay::CUIControlButtonMoviesPlay(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The caption is fetched once, when the control is built.
    SetText(CTavrelEngine::FetchString(STRREF_PLAY));
}

CUIControlButtonMoviesPlay::~CUIControlButtonMoviesPlay() = default;

void CUIControlButtonMoviesPlay::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMovies* pMovies = MoviesScreen()) {
        // The button makes no check of its own; the screen ignores the click if no movie is
        // chosen.
        pMovies->OnPlayButtonClick();
    }
}

CUIControlButtonMoviesCredits::CUIControlButtonMoviesCredits(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_CREDITS));
}

CUIControlButtonMoviesCredits::~CUIControlButtonMoviesCredits() = default;

void CUIControlButtonMoviesCredits::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMovies* pMovies = MoviesScreen()) {
        pMovies->OnCreditsButtonClick();
    }
}

CUIControlButtonMoviesDone::CUIControlButtonMoviesDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_DONE));
}

CUIControlButtonMoviesDone::~CUIControlButtonMoviesDone() = default;

void CUIControlButtonMoviesDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMovies* pMovies = MoviesScreen()) {
        pMovies->OnDoneButtonClick();
    }
}

// Ties the name of each control class to a creator made from one shared template. The name in the
// string and the class in the template must match, since nothing here checks them against each
// other.
void RegisterMoviesUIControls()
{
    RegisterUIControlCreator(
        "CUIControlTextDisplayMovieList", &CreateUIControlFromRecord<CUIControlTextDisplayMovieList>);
    RegisterUIControlCreator(
        "CUIControlButtonMoviesPlay", &CreateUIControlFromRecord<CUIControlButtonMoviesPlay>);
    RegisterUIControlCreator(
        "CUIControlButtonMoviesCredits", &CreateUIControlFromRecord<CUIControlButtonMoviesCredits>);
    RegisterUIControlCreator(
        "CUIControlButtonMoviesDone", &CreateUIControlFromRecord<CUIControlButtonMoviesDone>);
}
