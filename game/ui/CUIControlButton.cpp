// CUIControlButton (see the header).
#include "CUIControlButton.h"

#include <algorithm>

#include "CTavrelEngine.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "win32/Rect.h"

namespace {

// Interface sounds of a press with the left and the right mouse button.
const char* const SOUND_LBUTTON = "GAM_09";
// The same name as g_resSoundButtonRightClick, but a separate copy.
const char* const SOUND_RBUTTON = "GAM_10";
// Text tint and flag of a disabled button; the tint under double-byte text.
const COLORREF DISABLED_TINT = 0xB4B4B4;
const COLORREF DISABLED_TINT_DBCS = 0x505050;
const DWORD TEXT_FLAG_DISABLED = 0x20000;
// The sepia look of the world screen's action buttons, for the image and the text.
const DWORD RENDER_FLAG_SEPIA = 0x2000000;
// Blit flag of the button image.
const DWORD RENDER_FLAG_IMAGE = 0x1;
// Button flags (the CHU record's flags byte).
const BYTE FLAG_LEFT = 0x01;
// Left is tested before right, and top before bottom, so the first wins if both bits are set. With
// neither bit of a pair, the text is centred in that direction.
const BYTE FLAG_RIGHT = 0x02;
const BYTE FLAG_TOP = 0x04;
const BYTE FLAG_BOTTOM = 0x08;
// Places the text against m_ptAnchor instead of the margins and size of the button.
const BYTE FLAG_ANCHOR = 0x10;
// Without this bit, SetText raises text that has no capital letters to upper case.
const BYTE FLAG_KEEP_CASE = 0x20;
// Clears TEXT_WRAP in the constructor, which limits SetText to one line.
const BYTE FLAG_ONE_LINE = 0x40;
// m_nTextFlags: the text may wrap over several lines.
const WORD TEXT_WRAP = 0x100;

BOOL DBCSOn()
{
    return g_pTessel != NULL && g_pTessel->m_bDBCSEnabled;
}

} // namespace

// Sets up the image, the font and the line buffer from the layout record. The double-size setting
// is read here for the anchor, the pressed shift and both resources, and the number of text lines
// is fixed here too, so later changes to size or font do not enlarge the buffer.
CUIControlButton::CUIControlButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags)
    : CUIControlBase(pPanel, pControlInfo, nControlFlags)
    , m_nNormalFrame(pControlInfo != NULL ? pControlInfo->nFrameNormal : 0)
    , m_nPressedFrame(pControlInfo != NULL ? pControlInfo->nFramePressed : 0)
    , m_nDisabledFrame(pControlInfo != NULL ? pControlInfo->nFrameDisabled : 0)
    , m_nRenderCount(0)
    , m_bPressed(FALSE)
    , m_nMouseButtons(nMouseButtons)
    , m_pText(NULL)
    , m_ptPressedShift { 2, 2 }
    , m_bEnabled(TRUE)
    , m_nTextLines(0)
    , m_bSepia(FALSE)
    , m_bUsable(TRUE)
    , m_nTextFlags(TEXT_WRAP)
    , m_nMaxTextLines(0)
    , m_nButtonFlags(pControlInfo != NULL ? pControlInfo->nTextFlags : 0)
    , m_ptAnchor { 0, 0 }
    , m_nFrame(pControlInfo != NULL ? pControlInfo->nFrameNormal : 0)
    , m_bImageFailureLogged(FALSE)
{
    // The initialisers above have already run by now, which is why they test pControlInfo for NULL
    // themselves.
    TESSEL_ASSERT(pPanel != NULL && pControlInfo != NULL);
    const BOOL bDouble = IsDoubleSize();
    const LONG nScale = bDouble ? 2 : 1;
    m_ptAnchor.x = static_cast<LONG>(pControlInfo->nAnchorX) * nScale;
    m_ptAnchor.y = static_cast<LONG>(pControlInfo->nAnchorY) * nScale;

    m_cResBam = pControlInfo->refBam;
    m_vidCell.SetResRef(pControlInfo->refBam, bDouble);
    m_vidCell.SetSequence(pControlInfo->nSequence);
    m_vidCell.SetFrame(static_cast<SHORT>(m_nNormalFrame));

    m_cVidFont.SetResRef(CResRef("STONESML"), bDouble, TRUE);
    m_ptPressedShift = bDouble ? POINT { 4, 4 } : POINT { 2, 2 };
    m_nTextFlags = (m_nButtonFlags & FLAG_ONE_LINE) != 0 ? 0 : TEXT_WRAP;

    // As many lines as the inner height holds; a font taller than the inner height, and an inner
    // height of 0 or less, give one line. A font without height counts as 1 pixel.
    const int nMargin = GetTextMargin();
    int nLineHeight = m_cVidFont.m_cResCell.GetRes() != NULL ? UIFontHeight(m_cVidFont, FALSE) : 0;
    if (nLineHeight <= 0) {
        nLineHeight = 1;
    }
    const int nInner = m_nHeight - 2 * nMargin;
    if (nInner <= 0) {
        m_nMaxTextLines = 1;
    } else {
        // A height of 30 with margin 2 leaves 26, and a 10-pixel font then gives 2 lines. The min
        // turns a 40-pixel font into 26 / 26 = 1, so the buffer has at least one entry.
        m_nMaxTextLines = nInner / std::min(nLineHeight, nInner);
    }
    // Owned by the button and freed in its destructor. SetText refills the entries but does not
    // reallocate.
    m_pText = new CString[m_nMaxTextLines];
    TESSEL_ASSERT(m_pText);
}

CUIControlButton::~CUIControlButton()
{
    delete[] m_pText;
    m_pText = NULL;
}

BOOL CUIControlButton::IsDoubleSize() const
{
    CUIManager* pManager = GetManager();
    return pManager != NULL && pManager->m_bDoubleSize;
}

int CUIControlButton::GetTextMargin() const
{
    return IsDoubleSize() ? 4 : 2;
}

void CUIControlButton::PlaySound(const char* szSound)
{
    CTavrelEngine::PlayGUISound(CResRef(szSound));
}

// The common part of a left and a right press. The callers have already checked that the button is
// active and accepts that mouse button.
void CUIControlButton::Press(BYTE nCaptureType, const char* szSound)
{
    SetFrame(m_nPressedFrame);
    m_bPressed = TRUE;
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // With the capture, the button can follow the mouse after it leaves: OnMouseMove handles a
        // pressed button that is no longer under the pointer.
        pManager->SetCapture(this, nCaptureType);
    }
    InvalidateRect();
    if (pManager != NULL) {
        // The tooltip stays away while the button is held.
        pManager->m_bToolTipArmed = 0;
        pManager->m_nToolTipBlockedID = m_nID;
        pManager->m_nToolTipCounter = 0;
    }
    PlaySound(szSound);
}

void CUIControlButton::KillFocus()
{
    // A disabled button must go back to its disabled frame, not to the normal one.
    SetFrame(m_bEnabled ? m_nNormalFrame : m_nDisabledFrame);
    m_bPressed = FALSE;
}

void CUIControlButton::OnMouseMove(int x, int y)
{
    const BOOL bOver = IsOnControl(x, y);
    // Sliding off a held button makes it look released, and sliding back presses it again with the
    // sound. The method does not check which mouse button is down: it takes any move over an
    // unpressed button as such a return.
    if (!bOver && m_bPressed) {
        SetFrame(m_nNormalFrame);
        m_bPressed = FALSE;
        InvalidateRect();
    } else if (bOver && !m_bPressed) {
        SetFrame(m_nPressedFrame);
        m_bPressed = TRUE;
        InvalidateRect();
        PlaySound(SOUND_LBUTTON);
    }
}

BOOL CUIControlButton::OnLButtonDown(int /*x*/, int /*y*/)
{
    // Refused before Press, so an inactive button or an unwanted mouse button causes no capture,
    // sound or redraw.
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    Press(CUIManager::CAPTURE_LBUTTON, SOUND_LBUTTON);
    return TRUE;
}

BOOL CUIControlButton::OnRButtonDown(int /*x*/, int /*y*/)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_RBUTTON) == 0) {
        return FALSE;
    }
    Press(CUIManager::CAPTURE_RBUTTON, SOUND_RBUTTON);
    return TRUE;
}

void CUIControlButton::OnLButtonUp(int x, int y)
{
    // A frame never shows a half-released button.
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    SetFrame(m_nNormalFrame);
    m_bPressed = FALSE;
    InvalidateRect();
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    // The click runs after the render lock is released and the pressed state is cleared, so a
    // handler does not hold up drawing and sees the button already up. A press that ends outside
    // the control gives no click.
    if (m_bActive && (m_nMouseButtons & MOUSE_LBUTTON) != 0 && IsOnControl(x, y)) {
        OnLButtonClick(x, y);
    }
}

void CUIControlButton::OnRButtonUp(int x, int y)
{
    SetFrame(m_nNormalFrame);
    m_bPressed = FALSE;
    InvalidateRect();
    if (m_bActive && (m_nMouseButtons & MOUSE_RBUTTON) != 0 && IsOnControl(x, y)) {
        OnRButtonClick(x, y);
    }
}

BOOL CUIControlButton::OnLButtonDblClk(int x, int y)
{
    // A double click goes straight to its handler: no Press, hence no capture, pressed frame or
    // sound.
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    OnLButtonDoubleClick(x, y);
    return TRUE;
}

// Does nothing here; OnLButtonUp calls it for a completed left click.
void CUIControlButton::OnLButtonClick(int /*x*/, int /*y*/) { }
void CUIControlButton::OnLButtonDoubleClick(int /*x*/, int /*y*/) { }
void CUIControlButton::OnRButtonClick(int /*x*/, int /*y*/) { }

void CUIControlButton::SetEnabled(BOOL bEnabled)
{
    // Reduced to TRUE or FALSE because the next test compares values: a 2 would count as different
    // from TRUE.
    bEnabled = bEnabled ? TRUE : FALSE;
    // Both flags are compared because SetActive can change m_bActive alone. After SetActive(FALSE)
    // on an enabled button, SetEnabled(TRUE) must still do its work.
    if (bEnabled == m_bEnabled && bEnabled == (m_bActive ? TRUE : FALSE)) {
        return;
    }
    if (!bEnabled) {
        SetActive(FALSE);
        SetInactiveRender(TRUE);
        SetFrame(m_nDisabledFrame);
    } else {
        SetActive(TRUE);
        SetInactiveRender(FALSE);
        // A button that is still held returns to its pressed frame, so the picture agrees with
        // m_bPressed.
        SetFrame(m_bPressed ? m_nPressedFrame : m_nNormalFrame);
    }
    m_bEnabled = bEnabled;
    // The input-method window draws over the interface while it is open.
    if (!(DBCSOn() && g_pTessel->m_cImeUI.m_bImeOpen)) {
        InvalidateRect();
    }
}

void CUIControlButton::SetUsable(BOOL bUsable)
{
    bUsable = bUsable ? TRUE : FALSE;
    if (m_bUsable != bUsable) {
        m_bUsable = bUsable;
        InvalidateRect();
    }
}

// Takes the text by value because the case change is made in the copy. The old lines are replaced
// as a whole, and a redraw is requested even if the text is the same.
void CUIControlButton::SetText(CString sText)
{
    if ((m_nButtonFlags & FLAG_KEEP_CASE) == 0) {
        CString sLower = sText;
        sLower.MakeLower();
        // Equality means the text has no capitals: "ok" becomes "OK", while "Done" is left as it
        // is. Text made only of digits also passes the test, and MakeUpper does not alter it.
        if (sLower == sText) {
            sText.MakeUpper();
        }
    }
    const int nMargin = GetTextMargin();
    // A button narrower than its two margins would give a negative width, which the cast to WORD
    // would turn into a huge one: width 3 with margin 2 gives -1, held at 0.
    const int nWidth = std::max(0, m_nWidth - 2 * nMargin);
    int nMaxLines = (m_nTextFlags & TEXT_WRAP) != 0 ? m_nMaxTextLines : 1;
    // The limit is passed as a BYTE, where 256 would become 0. It also stays within
    // m_nMaxTextLines, the size of m_pText.
    nMaxLines = std::min(nMaxLines, 255);

    // The lines are what Render draws: they change under the render lock.
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    // Every entry is cleared, not just those in use, so a shorter new text leaves no old lines
    // behind it.
    for (int i = 0; i < m_nMaxTextLines; i++) {
        m_pText[i].Empty();
    }
    m_nTextLines = DBCSWordWrap(m_cVidFont, sText, static_cast<WORD>(std::min(nWidth, 0xFFFF)),
        static_cast<BYTE>(nMaxLines), m_pText, FALSE, FALSE, TRUE);
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    InvalidateRect();
}

void CUIControlButton::InvalidateRect()
{
    // Without a manager no redraw can be counted, and the call does nothing.
    if (IsVisible() && GetManager() != NULL) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlButton::NeedRender()
{
    return IsVisible() && m_nRenderCount > 0;
}

// Decides whether to draw and uses up one pending redraw. A forced call with a count of 0 draws
// without lowering the count.
BOOL CUIControlButton::BeginRender(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    if (m_nRenderCount <= 0 && !bForce) {
        return FALSE;
    }
    // The count drops before any drawing, so a pass that then finds an empty rectangle or fails to
    // lock has still used its turn.
    if (m_nRenderCount > 0 && GetManager() != NULL) {
        GetManager()->DecrementRenderCount(m_nRenderCount);
    }
    return TRUE;
}

BOOL CUIControlButton::GetDrawRect(RECT& rDraw) const
{
    const RECT rControl = GetScreenRect();
    // Fails when the control lies wholly outside its clip rectangle, so Render stops before it
    // locks the screen.
    if (!IntersectRect(&rDraw, &rControl, &m_rClip)) {
        return FALSE;
    }
    return TRUE;
}

void CUIControlButton::LogImageFailure(const CResRef& cResRef)
{
    // One report per button, since Render may run many times. The flag is set even while logging
    // is off, so turning logging on later does not bring up an earlier failure.
    if (m_bImageFailureLogged) {
        return;
    }
    m_bImageFailureLogged = TRUE;
    if (g_bLoggingOn) {
        g_logLine.Format("UI: control %u cannot draw image '%s'\n", static_cast<unsigned>(m_nID),
            static_cast<const char*>(cResRef.GetResRefStr()));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Draws one frame inside an already locked surface. Each path that calls Demand also calls
// Release, including the failing ones; a new early return must keep that pairing.
void CUIControlButton::RenderCell(
    CVidMode* pVidMode, CVidCell& cell, const CResRef& cName, int x, int y, const RECT& rClip, DWORD dwFlags)
{
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pRes == NULL) {
        // A button without an image name draws no image, silently.
        if (!cName.IsEmpty()) {
            LogImageFailure(cName);
        }
        return;
    }
    if (pRes->Demand() == NULL) {
        pRes->Release();
        LogImageFailure(cName);
        return;
    }
    cell.RealizePalette(1);
    // The frame's centre is added to the position: the image's top-left lands at (x, y) for art
    // centred at (0, 0).
    if (!pVidMode->BKRender(&cell, x, y, rClip, TRUE, dwFlags)) {
        LogImageFailure(cName);
    }
    pRes->Release();
}

BOOL CUIControlButton::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    RECT rDraw;
    if (!GetDrawRect(rDraw)) {
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    // From here on the way out must pass BKUnlock at the end, so failures below skip their part
    // instead of returning.
    if (!pVidMode->BKLock(rDraw)) {
        return FALSE;
    }
    const RECT rScreen = GetScreenRect();
    // Coordinates relative to the locked rectangle.
    const int x0 = rScreen.left - rDraw.left;
    // The offsets may be negative: a control at left 100 clipped from 110 gives x0 = -10, and
    // rClip then cuts away the first 10 columns.
    const int y0 = rScreen.top - rDraw.top;
    const RECT rClip = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };

    m_vidCell.SetFrame(static_cast<SHORT>(GetFrame()));
    RenderCell(pVidMode, m_vidCell, m_cResBam, x0, y0, rClip, m_bSepia ? (RENDER_FLAG_SEPIA | RENDER_FLAG_IMAGE) : RENDER_FLAG_IMAGE);

    if (m_pText != NULL && m_nTextLines > 0) {
        CResCell* pFontRes = m_cVidFont.m_cResCell.GetRes();
        if (pFontRes != NULL && pFontRes->Demand() != NULL) {
            int xOrigin = x0;
            int yOrigin = y0;
            // Only the text moves by the shift; the image shows the press through its frame.
            if (m_bPressed) {
                xOrigin += m_ptPressedShift.x;
                yOrigin += m_ptPressedShift.y;
            }
            DWORD dwTextFlags = 0;
            // Saved because the disabled look changes the tint on the font object itself, which
            // lasts beyond this call. It is put back after the last line.
            const COLORREF rgbTint = m_cVidFont.GetTintColor();
            // Sepia is tested first, so a disabled sepia button gets neither the disabled tint nor
            // its flag.
            if (m_bSepia) {
                dwTextFlags = RENDER_FLAG_SEPIA;
            } else if (!m_bEnabled) {
                m_cVidFont.SetTintColor(DBCSOn() ? DISABLED_TINT_DBCS : DISABLED_TINT);
                dwTextFlags = TEXT_FLAG_DISABLED;
            }
            int nLineHeight = UIFontHeight(m_cVidFont, TRUE);
            if (nLineHeight < 0) {
                nLineHeight = 0;
            }
            const int nBase = UIFontBaseHeight(m_cVidFont, TRUE);
            const int n = m_nTextLines;
            const int m = GetTextMargin();
            int y;
            if ((m_nButtonFlags & FLAG_ANCHOR) == 0) {
                if ((m_nButtonFlags & FLAG_TOP) != 0) {
                    y = m;
                } else if ((m_nButtonFlags & FLAG_BOTTOM) != 0) {
                    y = m_nHeight - m - n * nLineHeight;
                } else {
                    // Centres the block of lines: in a height of 30, two lines of 10 start at 5.
                    y = (m_nHeight - n * nLineHeight) / 2;
                }
            } else {
                // The anchor is the top, the bottom or the middle of the block. For two lines of
                // 10 and an anchor at 40, the text starts at 40, 20 or 30.
                if ((m_nButtonFlags & FLAG_TOP) != 0) {
                    y = m_ptAnchor.y;
                } else if ((m_nButtonFlags & FLAG_BOTTOM) != 0) {
                    y = m_ptAnchor.y - n * nLineHeight;
                } else {
                    y = m_ptAnchor.y - (n * nLineHeight) / 2;
                }
            }
            for (int i = 0; i < n; i++) {
                const int w = m_cVidFont.GetStringLength(m_pText[i], TRUE);
                int x;
                if ((m_nButtonFlags & FLAG_ANCHOR) == 0) {
                    if ((m_nButtonFlags & FLAG_LEFT) != 0) {
                        x = m;
                    } else if ((m_nButtonFlags & FLAG_RIGHT) != 0) {
                        x = std::max(m, m_nWidth - m - w);
                    } else {
                        // The max keeps a line that is too wide starting at the margin, so its
                        // beginning stays readable: in width 100, a line of 60 starts at 20, and
                        // one of 110 starts at the margin instead of -5.
                        x = std::max(m, (m_nWidth - w) / 2);
                    }
                } else {
                    if ((m_nButtonFlags & FLAG_LEFT) != 0) {
                        x = m_ptAnchor.x;
                    } else if ((m_nButtonFlags & FLAG_RIGHT) != 0) {
                        x = m_ptAnchor.x - w;
                    } else {
                        // Anchored text is not held to the margin: a line may start left of the
                        // button, where rClip cuts it.
                        x = m_ptAnchor.x - w / 2;
                    }
                }
                // y is the top of the line, and the base height is added to reach the position
                // that TextOut is given.
                pVidMode->TextOut(&m_cVidFont, m_pText[i], xOrigin + x, yOrigin + y + nBase, rClip, dwTextFlags, TRUE);
                y += nLineHeight;
            }
            m_cVidFont.SetTintColor(rgbTint);
        }
        // Also reached when Demand returned NULL, matching the pairing in RenderCell.
        if (pFontRes != NULL) {
            pFontRes->Release();
        }
    }
    pVidMode->BKUnlock();
    return TRUE;
}
