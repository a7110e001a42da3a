// The world screen's message-window switches, dialog picture and message display (see
// CUIControlButtonWorld.h).
#include "CUIControlButtonWorld.h"

#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTextDisplayLine.h"
#include "CUIControlScrollBar.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "UISharedHelpers.h"
#include "CVidBitmap.h"
#include "CVidMode.h"

#include <algorithm>

namespace {

CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
}

// The panel's control nId as a text display, or NULL.
CUIControlTextDisplay* DisplayOf(CUIPanel* pPanel, DWORD nId)
{
    return pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nId)) : NULL;
}

// The small window keeps its display at control 3, the others at control 1.
constexpr DWORD PANEL_SMALL = 4;

} // namespace

CUIControlButtonWorldMessage::CUIControlButtonWorldMessage(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWorldMessage::~CUIControlButtonWorldMessage() = default;

// Puts the button back to its normal look. The frame and the pressed flag change together under
// the render lock, so a draw does not see one without the other.
void CUIControlButtonWorldMessage::Unpress()
{
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    SetFrame(m_nNormalFrame);
    m_bPressed = FALSE;
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    InvalidateRect();
}

// Carries out the window switch that the subclass describes in GetSwitch: it moves activity, text,
// scroll focus, viewport and chat input from this button's panel to the target panel. The
// subclasses differ only in the values they return.
void CUIControlButtonWorldMessage::OnLButtonUp(int x, int y)
{
    // Letting go outside the button cancels the press, and no switch takes place.
    if (!IsOnControl(x, y)) {
        Unpress();
        return;
    }
    CScreenWorld* pWorld = World();
    if (!m_bActive || pWorld == NULL || pWorld->m_pActiveTextDisplay == NULL || m_pPanel == NULL) {
        return;
    }
    const SSwitch sw = GetSwitch(pWorld);
    CUIControlTextDisplay* pOldDisplay = pWorld->m_pActiveTextDisplay;
    CUIPanel* pSource = pOldDisplay->GetPanel();
    // The switch applies only while the active display sits in the panel it starts from. If
    // another window is active, the click changes nothing.
    if (pSource == NULL || pSource->m_nID != sw.nSourcePanel) {
        return;
    }
    if (sw.bCheckSourceActive) {
        TESSEL_ASSERT_MSG(pSource->IsActive(), "pActive->GetPanel()->IsActive()");
    }
    CUIPanel* pTarget = pWorld->m_cUIManager.GetPanel(sw.nTargetPanel);
    CUIControlTextDisplay* pNewDisplay = DisplayOf(pTarget, sw.nTargetDisplay);
    // The target panel and its display are looked up before anything is altered, so a missing one
    // leaves the current window fully in place.
    if (pTarget == NULL || pNewDisplay == NULL) {
        return;
    }
    if (sw.bResetSelf) {
        Unpress();
    }
    m_pPanel->SetControlsActive(FALSE);
    pTarget->SetControlsActive(TRUE);

    // From here on the world screen points at the new display. The old one was kept in pOldDisplay
    // beforehand, because its strings are still needed two lines further down.
    pWorld->m_pActiveTextDisplay = pNewDisplay;
    pWorld->m_pControlWheelFocus = pNewDisplay->GetScrollBar();
    // The new window goes on with the old one's strings, so the conversation so far carries over.
    pNewDisplay->ShareStrings(pOldDisplay);
    if (sw.bVariant) {
        CUIControlTextDisplay* pSecond = DisplayOf(pTarget, 3);
        CUIControlTextDisplay* pOwnSecond = DisplayOf(m_pPanel, 3);
        // The variant windows have a second display at control 3, which becomes the chat display.
        // It is set even when it is NULL, so the old panel's display does not stay in use; the
        // strings are shared only when both panels have one.
        pWorld->m_pActiveChatDisplay = pSecond;
        if (pSecond != NULL && pOwnSecond != NULL) {
            pSecond->ShareStrings(pOwnSecond);
        }
        pTarget->InvalidateRect(NULL);
    }

    // The way back looks unpressed.
    CUIControlButton* pBack = dynamic_cast<CUIControlButton*>(pTarget->GetControl(sw.nTargetButton));
    // The cast also covers a missing control or one that is not a button, and an unpressed button
    // needs no repaint.
    if (pBack != NULL && pBack->m_bPressed) {
        CUIManager* pManager = GetManager();
        if (pManager != NULL) {
            pManager->m_csRender.Lock();
        }
        pBack->SetFrame(pBack->m_nNormalFrame);
        pBack->m_bPressed = FALSE;
        if (pManager != NULL) {
            pManager->m_csRender.Unlock();
        }
        pBack->InvalidateRect();
    }
    // A NULL viewport means that the switch leaves the view's size as it is.
    if (sw.pViewport != NULL) {
        pWorld->SetPendingViewport(*sw.pViewport, FALSE);
    }
    // Comes last and takes the two panel IDs, this button's own and the target's, so that the chat
    // edit follows the switch.
    pWorld->CopyChatEdit(m_pPanel->m_nID, sw.nTargetPanel);
}

CUIControlButtonWorldMessageToMedium::~CUIControlButtonWorldMessageToMedium() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageToMedium::GetSwitch(CScreenWorld* pWorld)
{
    // Starts from the small window, whose ID is fixed, while the other panel's ID is asked from
    // the world screen at each click.
    return { PANEL_SMALL, pWorld->GetTextWindowPanelId2(), 1, FALSE, 3, &COmnara::VIEWPORT_RECT_3, FALSE,
        FALSE };
}

CUIControlButtonWorldMessageToLarge::~CUIControlButtonWorldMessageToLarge() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageToLarge::GetSwitch(CScreenWorld* pWorld)
{
    return { pWorld->GetTextWindowPanelId2(), pWorld->GetTextWindowPanelId1(), 1, FALSE, 0,
        &COmnara::VIEWPORT_RECT_2, FALSE, TRUE };
}

CUIControlButtonWorldMessageLargeToMedium::~CUIControlButtonWorldMessageLargeToMedium() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageLargeToMedium::GetSwitch(
    CScreenWorld* pWorld)
{
    // Runs the opposite way to CUIControlButtonWorldMessageToLarge: the same two panel IDs, with
    // source and target exchanged.
    return { pWorld->GetTextWindowPanelId1(), pWorld->GetTextWindowPanelId2(), 1, TRUE, 0,
        &COmnara::VIEWPORT_RECT_3, FALSE, FALSE };
}

CUIControlButtonWorldMessageToSmall::~CUIControlButtonWorldMessageToSmall() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageToSmall::GetSwitch(CScreenWorld* pWorld)
{
    // The target display is control 3 here, not 1, because the target is the small window.
    return { pWorld->GetTextWindowPanelId2(), PANEL_SMALL, 3, TRUE, 2, &COmnara::VIEWPORT_RECT_1, FALSE,
        FALSE };
}

CUIControlButtonWorldMessageToVariant3::~CUIControlButtonWorldMessageToVariant3() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageToVariant3::GetSwitch(CScreenWorld* pWorld)
{
    // This switch and the next one go back and forth between the same two panels. Both pass NULL
    // for the viewport, so the view keeps its size.
    return { pWorld->GetTextWindowPanelId4(), pWorld->GetTextWindowPanelId3(), 1, TRUE, 0, NULL, TRUE,
        FALSE };
}

CUIControlButtonWorldMessageToVariant4::~CUIControlButtonWorldMessageToVariant4() = default;

CUIControlButtonWorldMessage::SSwitch CUIControlButtonWorldMessageToVariant4::GetSwitch(CScreenWorld* pWorld)
{
    return { pWorld->GetTextWindowPanelId3(), pWorld->GetTextWindowPanelId4(), 1, TRUE, 0, NULL, TRUE,
        FALSE };
}

CUIControlButtonWorldDialogPicture::CUIControlButtonWorldDialogPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_nLine(-1)
{
}

CUIControlButtonWorldDialogPicture::~CUIControlButtonWorldDialogPicture() = default;

// Scrolls the active message display to the line stored with the picture. A negative line, the
// value set by the constructor, means that there is none.
void CUIControlButtonWorldDialogPicture::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorld* pWorld = World();
    // Copied once, so that the test and the lookup use the same number even if SetPicture changes
    // the field in between.
    const LONG nLine = m_nLine;
    if (nLine < 0 || pWorld == NULL || pWorld->m_pActiveTextDisplay == NULL) {
        return;
    }
    CUIControlTextDisplay* pDisplay = pWorld->m_pActiveTextDisplay;
    POSITION pos = NULL;
    pDisplay->m_csStrings.Lock();
    if (pDisplay->m_plstStrings != NULL) {
        // FindIndex gives NULL for an index past the end of the list, so a line that is no longer
        // there scrolls nothing. The list is searched under its own lock.
        pos = pDisplay->m_plstStrings->FindIndex(nLine);
    }
    pDisplay->m_csStrings.Unlock();
    if (pos != NULL) {
        pDisplay->SetTopString(pos);
    }
}

void CUIControlButtonWorldDialogPicture::SetPicture(const CResRef& picture, LONG nLine)
{
    CUIManager* pManager = GetManager();
    BOOL bChanged = FALSE;
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    // An equal picture is not assigned again and causes no repaint. The line number is stored
    // either way, so the same face speaking a new line still leads a click to that line.
    if (!(m_cResPicture == picture)) {
        m_cResPicture = picture;
        bChanged = TRUE;
    }
    m_nLine = nLine;
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    if (bChanged) {
        InvalidateRect();
    }
}

BOOL CUIControlButtonWorldDialogPicture::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Cleared before the checks, so that each early return below leaves no picture recorded as
    // drawn.
    m_drawnPicture = CResRef();
    // The name NONE counts as no picture, just like an empty one, and is not looked up or logged
    // as a failure.
    if (m_cResPicture.IsEmpty() || m_cResPicture == CResRef("NONE")) {
        return TRUE;
    }
    RECT rDraw;
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (!GetDrawRect(rDraw)) {
        return TRUE;
    }
    CVidBitmap bitmap(m_cResPicture, IsDoubleSize());
    // The resource must be present before its bit depth and size are asked for.
    if (bitmap.m_resBitmap.GetRes() == NULL) {
        LogImageFailure(m_cResPicture);
        return TRUE;
    }
    const WORD nBits = bitmap.GetBitCount(TRUE);
    // Only 8-bit and 24-bit pictures are drawn. Another depth, 16 for example, leaves the button
    // without a picture and writes no log line.
    if (nBits != 24 && nBits != 8) {
        return TRUE;
    }
    CSize size;
    if (!bitmap.GetImageDimensions(size, TRUE)) {
        LogImageFailure(m_cResPicture);
        return TRUE;
    }
    const RECT rControl = GetScreenRect();
    // A picture larger than the control is cut, not scaled: one 60 wide in a control 50 wide shows
    // its left 50 columns. A smaller one keeps its own size.
    RECT rPicture = { rControl.left, rControl.top, rControl.left + std::min<LONG>(size.cx, m_nWidth),
        rControl.top + std::min<LONG>(size.cy, m_nHeight) };
    RECT rClip;
    if (!IntersectRect(&rClip, &rPicture, &rDraw)) {
        return TRUE;
    }
    m_drawnPicture = m_cResPicture;
    if (pVidMode != NULL && !bitmap.Render(0, rControl.left, rControl.top, CRect(rClip), 0, TRUE)) {
        // A picture the data set cannot draw stops nothing: one line in the log.
        LogImageFailure(m_cResPicture);
        m_drawnPicture = CResRef();
    }
    return TRUE;
}

CUIControlTextDisplayWorldMessages::CUIControlTextDisplayWorldMessages(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, FALSE)
{
    SetReceiveMouseMove();
}

CUIControlTextDisplayWorldMessages::~CUIControlTextDisplayWorldMessages() = default;

// Highlighting is passed to the base class only while m_bDialogOwner is set on the world screen,
// so otherwise the lines do not react as choices.
void CUIControlTextDisplayWorldMessages::HighlightItem(POSITION pos)
{
    CScreenWorld* pWorld = World();
    if (pWorld != NULL && pWorld->m_bDialogOwner) {
        CUIControlTextDisplay::HighlightItem(pos);
    }
}

void CUIControlTextDisplayWorldMessages::UnhighlightItem()
{
    CScreenWorld* pWorld = World();
    if (pWorld != NULL && pWorld->m_bDialogOwner) {
        CUIControlTextDisplay::UnhighlightItem();
    }
}

// The number attached to the chosen line goes to the dialog as the selected reply. The owner test
// comes first, so a selection made without owning the dialog has no effect on it.
void CUIControlTextDisplayWorldMessages::OnItemSelected(LONG nItemData)
{
    CScreenWorld* pWorld = World();
    if (pWorld != NULL && pWorld->m_bDialogOwner) {
        pWorld->m_pGameDialog->SetReplySelection(nItemData);
    }
}
