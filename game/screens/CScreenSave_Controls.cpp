// The save screen's controls (see CScreenSaveControls.h) and their creators.
#include "CScreenSaveControls.h"

#include "CGameSlot.h"
#include "CScreenLoadControls.h"
#include "CScreenSave.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Both steps to the screen can fail: with no g_pTavrelTessel, or no save screen in it, the result
// is NULL and the assertion reports it. The handlers below use the result without a test of their
// own, so the save screen has to exist before a control is drawn or clicked.
CScreenSave* Save()
{
    CScreenSave* pSave = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineSave : NULL;
    TESSEL_ASSERT(pSave != NULL);
    return pSave;
}

} // namespace

// ---- the picture controls ----

CUIControlButtonSaveScreenShot::~CUIControlButtonSaveScreenShot() = default;

// The name popup shows the one slot kept in m_nPopupGameSlot. On the main panel the slot follows
// the scroll position, and ids start at 1: with m_nTopGameSlot at 5, control 3 draws slot 5 + 3 -
// 1 = 7. A row past the last save needs no test here, as DrawScreenShot checks the index.
BOOL CUIControlButtonSaveScreenShot::Draw(const POINT& pt, const RECT& rClip)
{
    CScreenSave* pSave = Save();
    const INT nGameSlot = m_pPanel != NULL && m_pPanel->m_nID == CScreenSave::PANEL_NAME
        ? pSave->m_nPopupGameSlot
        : pSave->m_nTopGameSlot + static_cast<INT>(m_nID) - 1;
    return pSave->DrawScreenShot(nGameSlot, pt, rClip);
}

// Passes the row counted from 0 on the panel, as the row's save button does, not the slot number.
// In the name popup the double click does nothing.
void CUIControlButtonSaveScreenShot::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    if (m_pPanel != NULL && m_pPanel->m_nID == CScreenSave::PANEL_MAIN) {
        Save()->OnSaveButtonClick(static_cast<INT>(m_nID) - 1);
    }
}

CUIControlButtonSavePortrait::~CUIControlButtonSavePortrait() = default;

// The ids run on from CONTROL_PORTRAIT through the rows, so one distance gives both row and
// portrait. Were NUM_PORTRAITS 6, a distance of 8 would be portrait 8 % 6 = 2 in row 8 / 6 = 1.
// The popup has a single slot, so there the distance is the portrait itself.
BOOL CUIControlButtonSavePortrait::Draw(const POINT& pt, const RECT& rClip)
{
    CScreenSave* pSave = Save();
    const INT n = static_cast<INT>(m_nID) - static_cast<INT>(CGameSlotList::CONTROL_PORTRAIT);
    if (m_pPanel != NULL && m_pPanel->m_nID == CScreenSave::PANEL_NAME) {
        return pSave->DrawPortrait(static_cast<WORD>(n), pSave->m_nPopupGameSlot, pt, rClip);
    }
    return pSave->DrawPortrait(static_cast<WORD>(n % CGameSlot::NUM_PORTRAITS),
        pSave->m_nTopGameSlot + n / CGameSlot::NUM_PORTRAITS, pt, rClip);
}

// ---- the screen's drawing of the pictures ----

BOOL CScreenSave::DrawScreenShot(INT nGameSlot, const POINT& pt, const RECT& rClip)
{
    // The last record is the new-save slot: no picture.
    CGameSlot* pSlot = nGameSlot >= 0 && nGameSlot < m_nNumGameSlots - 1 ? GetGameSlot(nGameSlot) : NULL;
    // The -1 stands where DrawPortrait passes a portrait number. With 4 records, indexes 0 to 2
    // get this far and index 3 gives FALSE.
    return pSlot != NULL && DrawGameSlotPicture(m_cUIManager, *pSlot, -1, pt, rClip);
}

BOOL CScreenSave::DrawPortrait(WORD nPortrait, INT nGameSlot, const POINT& pt, const RECT& rClip)
{
    // The bound takes in the last record, unlike the one in DrawScreenShot, so the new-save slot
    // can reach the drawing call here.
    CGameSlot* pSlot = nGameSlot >= 0 && nGameSlot < m_nNumGameSlots ? GetGameSlot(nGameSlot) : NULL;
    if (pSlot == NULL || nPortrait >= CGameSlot::NUM_PORTRAITS) {
        return FALSE;
    }
    return DrawGameSlotPicture(m_cUIManager, *pSlot, nPortrait, pt, rClip);
}

CUIControlButtonSaveSave::CUIControlButtonSaveSave(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenSave::STRREF_SAVE));
}

void CUIControlButtonSaveSave::OnLButtonClick(int /*x*/, int /*y*/)
{
    // The first save button gives row 0, so the ids of the buttons must follow the rows without
    // gaps from CONTROL_SAVE.
    Save()->OnSaveButtonClick(static_cast<INT>(m_nID) - CScreenSave::CONTROL_SAVE);
}

CUIControlButtonSaveDelete::CUIControlButtonSaveDelete(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenSave::STRREF_DELETE));
}

void CUIControlButtonSaveDelete::OnLButtonClick(int /*x*/, int /*y*/)
{
    Save()->OnDeleteButtonClick(static_cast<INT>(m_nID) - CScreenSave::CONTROL_DELETE);
}

CUIControlButtonSaveCancel::CUIControlButtonSaveCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenSave::STRREF_CANCEL));
}

void CUIControlButtonSaveCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    Save()->OnMainCancelButtonClick();
}

CUIControlButtonSaveDone::CUIControlButtonSaveDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenSave::STRREF_DONE));
}

void CUIControlButtonSaveDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    Save()->OnDoneButtonClick();
}

CUIControlButtonSavePopupCancel::CUIControlButtonSavePopupCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The label is the same as on the main panel's Cancel, but the click goes to another handler,
    // so the two need separate classes.
    SetText(CTavrelEngine::FetchString(CScreenSave::STRREF_CANCEL));
}

void CUIControlButtonSavePopupCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    Save()->OnCancelButtonClick();
}

CUIControlButtonSaveError::CUIControlButtonSaveError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

void CUIControlButtonSaveError::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenSave* pSave = Save();
    // The render lock is held until the whole click is handled. Button ids start at 1 and the
    // screen counts from 0, hence the - 1 below.
    CSingleLock lock(&pSave->m_cUIManager.m_csRender, TRUE);
    pSave->OnErrorButtonClick(static_cast<INT>(m_nID) - 1);
}

CUIControlEditSaveName::CUIControlEditSaveName(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

void CUIControlEditSaveName::OnKeyDown(WORD nKey)
{
    // The base class takes the key first, so that the refresh of the name popup sees the edit
    // field after the key and not before it.
    CUIControlEdit::OnKeyDown(nKey);
    Save()->UpdatePopupPanel(CScreenSave::PANEL_NAME);
}

CUIControlScrollBarSaveGames::CUIControlScrollBarSaveGames(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

void CUIControlScrollBarSaveGames::OnKnobMoved()
{
    CScreenSave* pSave = Save();
    // The new top slot is worked out from the knob's place in its range. This is the one scroll
    // path here that passes TRUE to ScrollTo.
    pSave->ScrollTo(GameSlotsTopAfterKnob(pSave->m_nNumGameSlots, m_nKnobPos, m_nKnobRange), TRUE);
}

void CUIControlScrollBarSaveGames::OnLineUp()
{
    CScreenSave* pSave = Save();
    pSave->ScrollTo(GameSlotsTopAfterLines(pSave->m_nTopGameSlot, pSave->m_nNumGameSlots, -1), FALSE);
}

void CUIControlScrollBarSaveGames::OnLineDown()
{
    CScreenSave* pSave = Save();
    pSave->ScrollTo(GameSlotsTopAfterLines(pSave->m_nTopGameSlot, pSave->m_nNumGameSlots, 1), FALSE);
}

void CUIControlScrollBarSaveGames::OnPageUp(DWORD nLines)
{
    CScreenSave* pSave = Save();
    // A page moves at most 3 slots: 10 lines become 3, while 2 stay 2. The comparison is made on
    // the unsigned value, so a huge count is capped before the cast and can't turn negative.
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pSave->ScrollTo(GameSlotsTopAfterLines(pSave->m_nTopGameSlot, pSave->m_nNumGameSlots, -nMove), FALSE);
}

void CUIControlScrollBarSaveGames::OnPageDown(DWORD nLines)
{
    CScreenSave* pSave = Save();
    const INT nMove = nLines < 3 ? static_cast<INT>(nLines) : 3;
    pSave->ScrollTo(GameSlotsTopAfterLines(pSave->m_nTopGameSlot, pSave->m_nNumGameSlots, nMove), FALSE);
}

// Ties each class name to the function that builds the control. A new control class for this
// screen needs an entry here, with its name spelled as the lookup will ask for it.
void RegisterSaveUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonSaveSave", &CreateUIControlFromRecord<CUIControlButtonSaveSave>);
    RegisterUIControlCreator(
        "CUIControlButtonSaveDelete", &CreateUIControlFromRecord<CUIControlButtonSaveDelete>);
    RegisterUIControlCreator(
        "CUIControlButtonSaveCancel", &CreateUIControlFromRecord<CUIControlButtonSaveCancel>);
    RegisterUIControlCreator(
        "CUIControlButtonSaveDone", &CreateUIControlFromRecord<CUIControlButtonSaveDone>);
    RegisterUIControlCreator(
        "CUIControlButtonSavePopupCancel", &CreateUIControlFromRecord<CUIControlButtonSavePopupCancel>);
    RegisterUIControlCreator(
        "CUIControlButtonSaveError", &CreateUIControlFromRecord<CUIControlButtonSaveError>);
    RegisterUIControlCreator("CUIControlEditSaveName", &CreateUIControlFromRecord<CUIControlEditSaveName>);
    RegisterUIControlCreator(
        "CUIControlScrollBarSaveGames", &CreateUIControlFromRecord<CUIControlScrollBarSaveGames>);
    RegisterUIControlCreator(
        "CUIControlButtonSaveScreenShot", &CreateUIControlFromRecord<CUIControlButtonSaveScreenShot>);
    RegisterUIControlCreator(
        "CUIControlButtonSavePortrait", &CreateUIControlFromRecord<CUIControlButtonSavePortrait>);
}
