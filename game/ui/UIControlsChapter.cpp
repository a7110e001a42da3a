// The chapter screen's control classes (see UIControlsChapter.h) and their creators.
#include "UIControlsChapter.h"

#include "CScreenChapter.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Gives NULL both when there is no application and when its chapter screen is not set, so each
// caller has to test the result.
CScreenChapter* Chapter()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineChapter : NULL;
}

} // namespace

// ---- Done ---------------------------------------------------------------------------------------

CUIControlButtonChapterDone::CUIControlButtonChapterDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The caption is fetched once, at construction; a later change of the string source does not
    // reach it.
    SetText(CTavrelEngine::FetchString(CScreenChapter::STRREF_DONE));
}

CUIControlButtonChapterDone::~CUIControlButtonChapterDone() = default;

void CUIControlButtonChapterDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenChapter* pChapter = Chapter();
    if (pChapter == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pChapter != NULL", NULL);
        // Keeps the click from going through a NULL pointer if AssertionFailed returns.
        return;
    }
    pChapter->OnDoneButtonClick();
}

// ---- Replay -------------------------------------------------------------------------------------

CUIControlButtonChapterReplay::CUIControlButtonChapterReplay(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(CScreenChapter::STRREF_REPLAY));
}

CUIControlButtonChapterReplay::~CUIControlButtonChapterReplay() = default;

void CUIControlButtonChapterReplay::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenChapter* pChapter = Chapter();
    if (pChapter == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pChapter != NULL", NULL);
        return;
    }
    // TRUE takes the lock at once, and it is held until the function ends. The text thus restarts
    // under the manager's render lock, apart from any drawing that holds the same lock.
    CSingleLock lock(&pChapter->m_cUIManager.m_csRender, TRUE);
    pChapter->RestartText();
}

// ---- the text -----------------------------------------------------------------------------------

CUIControlTextDisplayChapter::CUIControlTextDisplayChapter(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
}

CUIControlTextDisplayChapter::~CUIControlTextDisplayChapter() = default;

void CUIControlTextDisplayChapter::ActivateToolTip(BOOL bOver)
{
    // The base tooltip step only: the text display's own arrow scroll would move the text a
    // second time.
    CUIControlBase::ActivateToolTip(bOver);
    CScreenChapter* pChapter = Chapter();
    // Only the display the screen currently names as its text control drives the scroll; another
    // instance of this class just gets the tooltip step.
    if (pChapter != NULL && pChapter->m_pTextControl == this) {
        pChapter->ScrollStep(this);
    }
}

// ---- the picture --------------------------------------------------------------------------------

CUIControlButtonChapterPicture::CUIControlButtonChapterPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
{
}

CUIControlButtonChapterPicture::~CUIControlButtonChapterPicture() = default;

// Stores only the name; the bitmap is looked up anew in each Render. The redraw request is needed
// because assigning the name draws nothing.
void CUIControlButtonChapterPicture::SetPicture(const CResRef& cPicture)
{
    m_cResPicture = cPicture;
    InvalidateRect();
}

// Replaces the button's click handling with a plain redraw request.
void CUIControlButtonChapterPicture::OnLButtonClick(int /*x*/, int /*y*/)
{
    InvalidateRect();
}

BOOL CUIControlButtonChapterPicture::Render(BOOL bForce)
{
    // A hidden control is never drawn, not even when forced; a visible one with a render count of
    // zero is drawn only when forced.
    if (!IsVisible() || (m_nRenderCount == 0 && !bForce)) {
        return FALSE;
    }
    // The button is drawn first so that the picture lands on top of it.
    if (!CUIControlButton::Render(bForce)) {
        return FALSE;
    }
    // From here on the result is TRUE even without a picture, because the button itself has been
    // drawn.
    if (m_cResPicture.IsEmpty() || m_cResPicture == "NONE") {
        return TRUE;
    }
    CUIManager* pManager = GetManager();
    const BOOL bDouble = pManager != NULL && pManager->m_bDoubleSize;
    CVidBitmap bitmap(m_cResPicture, bDouble);
    if (bitmap.m_resBitmap.GetRes() == NULL) {
        return TRUE;
    }
    const WORD nBits = bitmap.GetBitCount(FALSE);
    // Only 8-bit and 24-bit bitmaps are drawn; with 16 bits, for example, the button stays bare.
    if (nBits != 8 && nBits != 24) {
        return TRUE;
    }
    const RECT r = GetScreenRect();
    CRect rControl(r);
    CRect rClip;
    // Limits drawing to the part of the control inside m_rClip. With a control from x 100 to 300
    // and a clip from 250 to 400, rClip covers 250 to 300, while the bitmap's origin stays at 100,
    // so the visible part keeps its place.
    rClip.IntersectRect(&rControl, &m_rClip);
    // Without an overlap there is nothing to draw.
    if (!rClip.IsRectEmpty()) {
        bitmap.Render(0, r.left, r.top, rClip, 0, TRUE);
    }
    return TRUE;
}

// The text display shares the template with the three buttons, as the record kind follows from the
// class.
void RegisterChapterUIControls()
{
    RegisterUIControlCreator("CUIControlButtonChapterDone", &CreateUIControlFromRecord<CUIControlButtonChapterDone>);
    RegisterUIControlCreator("CUIControlButtonChapterReplay", &CreateUIControlFromRecord<CUIControlButtonChapterReplay>);
    RegisterUIControlCreator("CUIControlTextDisplayChapter", &CreateUIControlFromRecord<CUIControlTextDisplayChapter>);
    RegisterUIControlCreator("CUIControlButtonChapterPicture", &CreateUIControlFromRecord<CUIControlButtonChapterPicture>);
}
