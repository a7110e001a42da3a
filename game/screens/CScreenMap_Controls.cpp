// The area map screen's buttons, note markers and colour choices (see CScreenMapControls.h).
#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CScreenWorldMap.h"
#include "CTavrelTessel.h"
#include "CUIControlEditMultiLine.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The area map engine every handler works through ("pMap" asserted by the callers that use it).
CScreenMap* MapScreen()
{
    // A missing g_pTavrelTessel and a missing area map engine both end as a null pointer here, so
    // one test covers both. The failure is reported and null is still returned, so each handler
    // tests the result before using it.
    CScreenMap* pMap = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMap : nullptr;
    if (pMap == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pMap != NULL", nullptr);
    }
    return pMap;
}

} // namespace

// ---- CUIControlButtonMapWorld ----

CUIControlButtonMapWorld::CUIControlButtonMapWorld(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetToolTipStrRef(15418);
}

CUIControlButtonMapWorld::~CUIControlButtonMapWorld() = default;

void CUIControlButtonMapWorld::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenMap* pMap = MapScreen();
    CScreenWorldMap* pWorldMap = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorldMap : nullptr;
    if (pMap == nullptr) {
        // MapScreen has already reported this failure, so the handler only leaves; the world map
        // pointer below has no such helper and gets its own assertion.
        return;
    }
    if (pWorldMap == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pWorldMap != NULL", nullptr);
        return;
    }
    // The area map's render lock is held until the handler returns, so the world map is started
    // and made the current engine as one step under that lock.
    CSingleLock lock(&pMap->m_cUIManager.m_csRender, TRUE);
    pWorldMap->StartWorldMap(0, 8, FALSE);
    g_pTavrelTessel->SelectEngine(pWorldMap);
}

// ---- CUIControlButtonMapShowNotes ----

CUIControlButtonMapShowNotes::CUIControlButtonMapShowNotes(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetToolTipStrRef(21436);
    SetSelected(TRUE);
}

CUIControlButtonMapShowNotes::~CUIControlButtonMapShowNotes() = default;

void CUIControlButtonMapShowNotes::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenMap* pMap = MapScreen();
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (pMap == nullptr || pGame == nullptr) {
        return;
    }
    CSingleLock lock(&pMap->m_cUIManager.m_csRender, TRUE);
    // The flag is normalised while it is flipped: 0 becomes 1, and any other value becomes 0. The
    // note markers read the same flag in SetInactiveRender.
    pGame->m_bShowMapNotes = pGame->m_bShowMapNotes != 0 ? 0 : 1;
    if (CUIControlButtonMapAreaMap* pView = pMap->GetAreaMap()) {
        pView->RefreshNoteMarkers(TRUE);
        pView->InvalidateRect();
    }
    // The button's look is taken from the stored flag instead of being toggled separately, so
    // after a click the two agree. This also happens when there is no map view to refresh.
    SetSelected(pGame->m_bShowMapNotes != 0);
}

// ---- CUIControlButtonMapNote ----

CUIControlButtonMapNote::CUIControlButtonMapNote(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_RBUTTON, 0)
{
    SetNeedMouseMove();
    // Mouse moves over it reach it too (the tooltip pass alone does not pass them).
    SetReceiveMouseMove();
    // The sequence set through SetSequence selects the marker's look; within it, frame 0 is shown
    // at rest and frame 1 while pressed.
    m_nNormalFrame = 0;
    m_nPressedFrame = 1;
    SetFrame(0);
}

CUIControlButtonMapNote::~CUIControlButtonMapNote() = default;

void CUIControlButtonMapNote::OnMouseMove(int /*x*/, int /*y*/)
{
    CScreenMap* pMap = MapScreen();
    if (!m_bShown || pMap == nullptr) {
        return;
    }
    CGameAreaNotes* pNotes = pMap->ShownNotes();
    // The control's id doubles as the note's id, so the marker needs no link of its own to its
    // note. Without initialized notes, string reference -1 is passed instead.
    pMap->SetMapText(pNotes != nullptr && pNotes->m_bInitialized ? pNotes->GetStrRef(static_cast<LONG>(m_nID))
                                                                 : static_cast<STRREF>(-1));
}

BOOL CUIControlButtonMapNote::Render(BOOL bForce)
{
    if (!m_bShown) {
        return FALSE;
    }
    return CUIControlButton::Render(bForce);
}

void CUIControlButtonMapNote::SetInactiveRender(BOOL bOn)
{
    // Only a marker of the area shown, while notes are shown, follows its panel.
    CScreenMap* pMap = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMap : nullptr;
    COmnGame* pGame = ScreenStoreSupport::Game();
    CUIControlButtonMapAreaMap* pView = pMap != nullptr ? pMap->GetAreaMap() : nullptr;
    // The tests run left to right, so the area is only reached once the view is known to exist.
    // The marker's own m_cResArea must match the shown area's m_resRef; otherwise the call changes
    // nothing.
    if (pGame == nullptr || pGame->m_bShowMapNotes == 0 || pView == nullptr || pView->m_pArea == nullptr
        || !(pView->m_pArea->m_resRef == m_cResArea)) {
        return;
    }
    CUIControlButton::SetInactiveRender(bOn);
}

void CUIControlButtonMapNote::OnRButtonClick(int x, int y)
{
    CScreenMap* pMap = MapScreen();
    // A pick in progress, meaning a source id other than -1, takes precedence: the note editor
    // does not open during it, nor from a hidden marker.
    if (pMap == nullptr || pMap->m_nPickSourceId != -1 || !m_bShown) {
        return;
    }
    CUIControlButtonMapAreaMap* pView = pMap->GetAreaMap();
    CGameAreaNotes* pNotes = pMap->ShownNotes();
    CUIPanel* pPopup = pMap->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE);
    auto* pEdit = pPopup != nullptr
        ? dynamic_cast<CUIControlEditMultiLine*>(pPopup->GetControl(CScreenMap::CONTROL_NOTE_EDIT))
        : nullptr;
    // Everything the popup needs is checked before the notes are touched, so an early return
    // leaves the pending note and the edited id as they were.
    if (pView == nullptr || pNotes == nullptr || !pNotes->m_bInitialized || pEdit == nullptr) {
        return;
    }
    CSingleLock lock(&pMap->m_cUIManager.m_csRender, TRUE);
    pNotes->m_bNewNote = FALSE;
    const CPoint pt = pView->ScreenToArea(x, y);
    // The pending note takes the clicked point, converted from screen to area coordinates, with
    // each coordinate cut to 16 bits.
    pNotes->m_pendingNote.m_x = static_cast<WORD>(pt.x);
    pNotes->m_pendingNote.m_y = static_cast<WORD>(pt.y);
    // This id ties the popup to the note: the popup's Delete button later removes the note named
    // here, and -1 would mean there is none.
    pNotes->m_nEditNoteId = static_cast<LONG>(m_nID);
    pEdit->SetText(CTavrelEngine::FetchString(pNotes->GetStrRef(static_cast<LONG>(m_nID))));
    pMap->SummonPopup(CScreenMap::PANEL_NOTE);
    // The keyboard goes to the edit field last, once its text is filled in and the popup is up, so
    // typing reaches it without a click first.
    pMap->m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
}

void CUIControlButtonMapNote::SetSequence(WORD nSequence)
{
    m_vidCell.SetSequence(nSequence);
    // Setting the sequence only changes the cell's state; the invalidation asks for the marker to
    // be drawn again with it.
    InvalidateRect();
}

// ---- the popups' buttons ----

CUIControlButtonMapError::CUIControlButtonMapError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonMapError::~CUIControlButtonMapError() = default;

void CUIControlButtonMapError::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMap* pMap = MapScreen()) {
        // The button passes its own id, so one class can serve several buttons and the screen
        // decides what each one does.
        pMap->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

CUIControlButtonMapNoteDone::CUIControlButtonMapNoteDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonMapNoteDone::~CUIControlButtonMapNoteDone() = default;

void CUIControlButtonMapNoteDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMap* pMap = MapScreen()) {
        pMap->OnDoneButtonClick();
    }
}

CUIControlButtonMapNoteCancel::CUIControlButtonMapNoteCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonMapNoteCancel::~CUIControlButtonMapNoteCancel() = default;

void CUIControlButtonMapNoteCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenMap* pMap = MapScreen()) {
        pMap->OnCancelButtonClick();
    }
}

CUIControlButtonMapNoteDelete::CUIControlButtonMapNoteDelete(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonMapNoteDelete::~CUIControlButtonMapNoteDelete() = default;

void CUIControlButtonMapNoteDelete::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenMap* pMap = MapScreen();
    if (pMap == nullptr) {
        return;
    }
    // A new note's popup edits no note (id -1): Delete there only closes it.
    CGameAreaNotes* pNotes = pMap->ShownNotes();
    if (pNotes != nullptr && pNotes->m_bInitialized && pNotes->m_nEditNoteId != -1) {
        // The note is removed before the popup is closed, while m_nEditNoteId still names it. The
        // closing call below runs whether or not a note was removed.
        pNotes->RemoveNote(pNotes->m_nEditNoteId);
    }
    pMap->OnCancelButtonClick();
}

// ---- CUIControlButtonMapNoteColor ----

CUIControlButtonMapNoteColor::CUIControlButtonMapNoteColor(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    const BOOL bDouble = IsDoubleSize();
    m_cResBam = CResRef(CGameAreaNotes::MARKER_RESREF);
    m_vidCell.SetResRef(m_cResBam, bDouble);
    // The choice's place in the id range is its sequence number: the first colour id gives 0 and
    // the next gives 1. The subtraction is signed, so an id one below the range gives -1 and fails
    // the test below.
    const LONG nIndex = static_cast<LONG>(m_nID) - static_cast<LONG>(CScreenMap::CONTROL_NOTE_COLOR_FIRST);
    // If the marker resource is not available the count is 0, so no index passes and the button is
    // not marked valid.
    const LONG nSequences = m_vidCell.m_cResCell.GetRes() != nullptr ? m_vidCell.GetNumberSequences(FALSE) : 0;
    if (nIndex >= 0 && nIndex < nSequences) {
        m_vidCell.SetSequence(static_cast<WORD>(nIndex));
        m_nNormalFrame = 0;
        m_nPressedFrame = 1;
        m_nSelectedFrame = 2;
        SetFrame(0);
        m_bValid = TRUE;
    }
}

CUIControlButtonMapNoteColor::~CUIControlButtonMapNoteColor() = default;

BOOL CUIControlButtonMapNoteColor::OnLButtonDown(int x, int y)
{
    // Without a valid sequence the press is refused here and the base class never handles it;
    // Render holds back drawing in the same way.
    return m_bValid && CUIControlButton3State::OnLButtonDown(x, y);
}

BOOL CUIControlButtonMapNoteColor::Render(BOOL bForce)
{
    return m_bValid && CUIControlButton3State::Render(bForce);
}

void CUIControlButtonMapNoteColor::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenMap* pMap = MapScreen();
    if (!m_bValid || pMap == nullptr) {
        return;
    }
    if (CGameAreaNotes* pNotes = pMap->ShownNotes()) {
        // The stored colour is what MarkerSequence returns for the button's current sequence,
        // narrowed to a byte, and not the control id. If there are no notes, only this step is
        // skipped and the selection below still changes.
        pNotes->m_nColor = static_cast<BYTE>(CAreaFileNote::MarkerSequence(m_vidCell.m_nCurrentSequence));
    }
    // The choices act as a radio group: the loop covers both end ids and selects only the clicked
    // one, clearing the rest. An id with no control, or with another kind of control, gives null
    // from the cast and is passed over.
    for (DWORD nId = CScreenMap::CONTROL_NOTE_COLOR_FIRST; nId <= CScreenMap::CONTROL_NOTE_COLOR_LAST; nId++) {
        if (auto* pChoice = dynamic_cast<CUIControlButton3State*>(m_pPanel->GetControl(nId))) {
            pChoice->SetSelected(nId == m_nID);
        }
    }
}
