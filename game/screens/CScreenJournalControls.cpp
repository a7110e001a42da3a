// The journal screen's main-panel buttons (see CScreenJournalControls.h) and their creators.
#include "CScreenJournalControls.h"

#include "CScreenJournal.h"
#include "CTavrelTessel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"

#include <algorithm>
#include <iterator>

namespace {

// Passes clicks on the journal's chapter, mode and sort buttons to the journal screen, which holds
// the state and redraws the panel. The buttons find that screen through the global tessel object
// at each click and do nothing if it is missing. RegisterJournalUIControls ties each class name to
// a creator, so it must run before controls are created by those names.
CScreenJournal* JournalScreen()
{
    CScreenJournal* pJournal = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineJournal : nullptr;
    if (pJournal == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pJournal != NULL", nullptr);
    }
    return pJournal;
}

// Ties the class name to a creator made for T, so name and type must be given as a matching pair.
template <class T> void Register(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

// The mode buttons' texts, controls 6 to 9.
constexpr STRREF MODE_TEXTS[] = { 45485, 45486, 15333, 45487 };

} // namespace

CUIControlButtonJournalChapter::CUIControlButtonJournalChapter(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonJournalChapter::~CUIControlButtonJournalChapter() = default;

void CUIControlButtonJournalChapter::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenJournal* pJournal = JournalScreen();
    if (pJournal == nullptr) {
        return;
    }
    switch (m_nID) {
    case CScreenJournal::CONTROL_PREVIOUS_CHAPTER:
        pJournal->OnPreviousChapter();
        break;
    case CScreenJournal::CONTROL_NEXT_CHAPTER:
        pJournal->OnNextChapter();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

// The second press of a quick pair counts as a click too, so fast clicking turns a page for each
// press.
void CUIControlButtonJournalChapter::OnLButtonDoubleClick(int x, int y)
{
    OnLButtonClick(x, y);
}

CUIControlButtonJournalMode::CUIControlButtonJournalMode(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The subtraction is unsigned: a control number below the first mode wraps to a huge index,
    // fails the range test and gets no text.
    const DWORD nIndex = m_nID - CScreenJournal::CONTROL_FIRST_MODE;
    if (nIndex < std::size(MODE_TEXTS)) {
        SetText(CTavrelEngine::FetchString(MODE_TEXTS[nIndex]));
    }
    m_nDisabledFrame = 0;
    m_nSelectedFrame = 2;
}

CUIControlButtonJournalMode::~CUIControlButtonJournalMode() = default;

void CUIControlButtonJournalMode::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenJournal* pJournal = JournalScreen()) {
        const DWORD nMode = m_nID - CScreenJournal::CONTROL_FIRST_MODE + 1;
        // The limit is applied before the cast to BYTE, since a large number could otherwise be
        // cut down to a wrong but valid mode.
        pJournal->SetDisplayMode(static_cast<BYTE>(std::min<DWORD>(nMode, CScreenJournal::MODE_NOTES)));
    }
}

CUIControlButtonJournalSort::CUIControlButtonJournalSort(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonJournalSort::~CUIControlButtonJournalSort() = default;

void CUIControlButtonJournalSort::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenJournal* pJournal = JournalScreen()) {
        pJournal->OnSortButtonClick();
    }
}

void RegisterJournalUIControls()
{
    Register<CUIControlButtonJournalChapter>("CUIControlButtonJournalChapter");
    Register<CUIControlButtonJournalMode>("CUIControlButtonJournalMode");
    Register<CUIControlButtonJournalSort>("CUIControlButtonJournalSort");
    RegisterJournalPopupUIControls();
}
