// CUIControlEdit (see the header).
#include "CUIControlEdit.h"

#include <cstring>

#include "CScreenWorld.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"
#include "win32/Clipboard.h"
#include "win32/Nls.h"
#include "win32/VirtualKeys.h"

namespace {

// Digits with Shift, by digit.
const char SHIFTED_DIGITS[] = ")!@#$%^&*(";
// The punctuation keys, their characters and their shifted characters, position by position.
const BYTE PUNCTUATION_KEYS[] = { 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE };
// Both strings must keep one character per entry of PUNCTUATION_KEYS, in the same order, because
// OnKeyDown uses one index for all three. The third key, for instance, gives ',' or, with Shift,
// '<'.
const char PUNCTUATION_PLAIN[] = ";=,-./`[\\]'";
const char PUNCTUATION_SHIFTED[] = ":+<_>?~{|}\"";

const WORD PRIMARY_LANGUAGE_JAPANESE = 0x11;
const WORD PRIMARY_LANGUAGE_KOREAN = 0x12;

WORD PrimaryLanguage()
{
    // A LANGID holds the primary language in its low ten bits, so the mask makes regional variants
    // of one language compare equal.
    return static_cast<WORD>(GetSystemDefaultLangID() & 0x3FF);
}

// The size of a mosaic, (0, 0) when it holds no image.
SIZE MosaicSize(CVidMosaic& mos)
{
    if (mos.m_cResMosaic.GetRes() == NULL) {
        return SIZE { 0, 0 };
    }
    CSize size(0, 0);
    mos.GetSize(size, FALSE);
    return SIZE { size.cx, size.cy };
}

// Right and bottom are exclusive, so equal edges already count as empty.
BOOL IsRectEmptyOrInverted(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

HWND MainWindow()
{
    return g_pTessel != NULL ? g_pTessel->GetWnd()->m_hWnd : NULL;
}

} // namespace

// The field starts without focus, which is written as a cursor of -1. Other methods test for a
// negative cursor, so 0 must not be used to mean "no cursor".
CUIControlEdit::CUIControlEdit(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_ptTextOffset { 0, 0 }
    , m_nMaxLength(0)
    , m_nCaseMode(0)
    , m_nInputMode(0)
    , m_nRenderCount(0)
    , m_bFocused(FALSE)
    , m_nCursor(-1)
    , m_nFirstVisible(0)
    , m_nHistoryPos(1)
    , m_nHistoryCount(1)
    , m_bRestoreOnCancel(bRestoreOnCancel)
    , m_bDropFocusOnEnter(1)
    , m_bRefreshFontTexture(0)
{
    TESSEL_ASSERT_MSG(pPanel != NULL && pControlInfo != NULL, "panel != NULL && controlInfo != NULL");
    m_nControlFlags = 1;
    const BOOL bDoubleSize = pPanel->m_pManager != NULL && pPanel->m_pManager->m_bDoubleSize;
    const int nScale = bDoubleSize ? 2 : 1;

    m_mosBackground.m_bDoubleSize = bDoubleSize;
    m_mosBackground.m_cResMosaic.SetResRef(pControlInfo->refMosaic[0], TRUE, TRUE);
    m_mosFieldFocused.m_bDoubleSize = bDoubleSize;
    m_mosFieldFocused.m_cResMosaic.SetResRef(pControlInfo->refMosaic[1], TRUE, TRUE);
    m_mosFieldUnfocused.m_bDoubleSize = bDoubleSize;
    m_mosFieldUnfocused.m_cResMosaic.SetResRef(pControlInfo->refMosaic[2], TRUE, TRUE);

    m_vcCursor.SetResRef(pControlInfo->refCursor, bDoubleSize);
    m_vcCursor.SetSequence(pControlInfo->nCursorSequence);
    m_vcCursor.SetFrame(static_cast<SHORT>(pControlInfo->nCursorFrame));

    // Offsets in the control data are for normal size; double size turns an offset of 5 into 10.
    m_ptTextOffset.x = static_cast<LONG>(pControlInfo->nTextX) * nScale;
    m_ptTextOffset.y = static_cast<LONG>(pControlInfo->nTextY) * nScale;

    m_vfFont.SetResRef(pControlInfo->refFont, bDoubleSize, TRUE);
    m_vfFont.SetColor(RGB(200, 200, 200), RGB(60, 60, 60), TRUE);

    // The limit from the control data is capped at MAX_TEXT_LENGTH, the same bound that SetText
    // and the typing code apply.
    m_nMaxLength = pControlInfo->nMaxLength > MAX_TEXT_LENGTH ? static_cast<WORD>(MAX_TEXT_LENGTH)
                                                              : pControlInfo->nMaxLength;
    m_nCaseMode = pControlInfo->nCase;
    m_nInputMode = pControlInfo->nInputKind;
    m_sText = pControlInfo->sText;
}

CUIControlEdit::~CUIControlEdit() = default;

BOOL CUIControlEdit::IsDBCS()
{
    return g_pTessel != NULL && g_pTessel->m_bDBCSEnabled;
}

BOOL CUIControlEdit::IsIMEEnabled()
{
    return g_pTessel != NULL && g_pTessel->m_bIMEEnabled;
}

// Returns the byte length of the character at nIndex, which must be the start of a character and
// not a trail byte. A lead byte at the very end of the text counts as one byte, so callers never
// step past the end.
int CUIControlEdit::CharLength(const CString& sText, int nIndex) const
{
    if (IsDBCS() && nIndex + 1 < sText.GetLength() && IsDBCSLeadByte(static_cast<BYTE>(sText[nIndex]))) {
        return 2;
    }
    return 1;
}

// Measures the bytes from nStart up to but not including nEnd. An empty range, a missing font or a
// negative measurement gives 0, so the callers' running sums never grow from a subtraction.
int CUIControlEdit::TextWidth(const CString& sText, int nStart, int nEnd)
{
    if (nEnd <= nStart || m_vfFont.m_cResCell.GetRes() == NULL) {
        return 0;
    }
    const int nWidth = m_vfFont.GetStringLength(sText.Mid(nStart, nEnd - nStart), FALSE);
    return nWidth > 0 ? nWidth : 0;
}

// The result is relative to the panel, like the x and y given to the mouse handlers; Render adds
// the panel's origin itself. The size comes from the mosaic for the current focus state, so it can
// change with focus, and a missing mosaic gives an empty area.
RECT CUIControlEdit::GetTextArea()
{
    const SIZE size = MosaicSize(m_bFocused ? m_mosFieldFocused : m_mosFieldUnfocused);
    const LONG x = m_nX + m_ptTextOffset.x;
    const LONG y = m_nY + m_ptTextOffset.y;
    return RECT { x, y, x + size.cx, y + size.cy };
}

// Moves the first visible character so that the cursor stays inside the field. It walks from there
// to the cursor and drops a character from the left whenever the room runs out. With a mosaic 52
// wide and 10 pixel characters the room is 50: a cursor at 6 drops two characters and leaves
// m_nFirstVisible at 2. Callers that edit shared text hold the render lock around it.
void CUIControlEdit::ScrollToCursor()
{
    if (m_nCursor < 0) {
        return;
    }
    // A cursor that moved left of the visible part pulls the view back to itself; the walk below
    // can only push the view to the right.
    if (m_nFirstVisible > m_nCursor) {
        m_nFirstVisible = m_nCursor;
    }
    int nRoom = static_cast<int>(MosaicSize(m_mosFieldFocused).cx) - 2;
    int i = m_nFirstVisible;
    while (i < m_nCursor) {
        const int n = CharLength(m_sText, i);
        nRoom -= TextWidth(m_sText, i, i + n);
        i += n;
        if (nRoom <= 0 && m_nFirstVisible < i) {
            // Dropping goes by whole characters, so the visible text never begins on the trail
            // byte of a pair.
            const int m = CharLength(m_sText, m_nFirstVisible);
            nRoom += TextWidth(m_sText, m_nFirstVisible, m_nFirstVisible + m);
            m_nFirstVisible += m;
        }
    }
}

void CUIControlEdit::SetActive(BOOL bActive)
{
    // The font's texture slot matters only to the OpenGL display; in 2D there is nothing to
    // register.
    CUIControlBase::SetActive(bActive);
}

// Takes a copy of the text for a later cancel, then puts the cursor at the end and scrolls to it.
// The edit keys are enabled for the current input mode after the render lock has been released.
void CUIControlEdit::SetFocus()
{
    CUIManager* pManager = GetManager();
    {
        // Without a manager the lock gets no object and does not lock at construction. The same
        // pattern guards the other edits of the text and cursor.
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        m_bFocused = TRUE;
        m_sSavedText = m_sText;
        m_nCursor = static_cast<SHORT>(m_sText.GetLength());
        m_nFirstVisible = 0;
        ScrollToCursor();
    }
    InvalidateRect();
    if (CTavrelEngine* pEngine = GetEngine()) {
        pEngine->EnableEditKeys(static_cast<SHORT>(m_nInputMode));
    }
}

void CUIControlEdit::CloseImeWindow()
{
    if (g_pTessel == NULL) {
        return;
    }
    g_pTessel->m_cImeUI.CloseIme(MainWindow());
    if (m_pPanel != NULL) {
        // The old rectangle is read and invalidated before it is cleared, otherwise the area that
        // the window covered would not be redrawn.
        const RECT rOld = m_pPanel->m_rImeWindow;
        if (!IsRectEmptyOrInverted(rOld)) {
            m_pPanel->InvalidateRect(&rOld);
        }
        m_pPanel->m_rImeWindow = RECT { 0, 0, 0, 0 };
        // This pointer refers to a font inside the edit control, see OpenImeWindow, so it must not
        // outlast the window's use of it.
        m_pPanel->m_pImeFont = NULL;
    }
}

// Shuts the input method's window, turns the edit keys off and returns the cursor to -1. The text
// stays as it is: restoring the saved copy is up to the callers that cancel.
void CUIControlEdit::KillFocus()
{
    if (g_pTessel != NULL && g_pTessel->m_cImeUI.m_bImeOpen) {
        CloseImeWindow();
    }
    if (CTavrelEngine* pEngine = GetEngine()) {
        pEngine->DisableEditKeys();
    }
    CUIManager* pManager = GetManager();
    {
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        m_bFocused = FALSE;
        m_nCursor = -1;
        m_nFirstVisible = 0;
    }
    InvalidateRect();
}

// Gives up the keyboard through the manager. KillFocus goes to whichever control holds the
// capture, which need not be this one, and the holder is fetched before ClearCapture. With no
// manager this control simply drops its own focus.
void CUIControlEdit::EndCapture()
{
    CUIManager* pManager = GetManager();
    if (pManager == NULL) {
        KillFocus();
        return;
    }
    CUIControlBase* pHolder = pManager->GetCapture();
    if (pHolder != NULL) {
        pHolder->KillFocus();
    }
    pManager->ClearCapture();
}

// Three cases: a click inside an unfocused field asks for the keyboard, one inside a focused field
// places the cursor, and one outside a focused field ends the edit. An active control returns TRUE
// in each case, even for a click outside its text area.
BOOL CUIControlEdit::OnLButtonDown(int x, int y)
{
    if (!m_bActive) {
        return FALSE;
    }
    const RECT rArea = GetTextArea();
    const BOOL bInside = x >= rArea.left && x <= rArea.right && y >= rArea.top && y <= rArea.bottom;
    if (bInside && !m_bFocused) {
        if (CUIManager* pManager = GetManager()) {
            pManager->SetCapture(this, CUIManager::CAPTURE_KEYBOARD);
        }
    } else if (bInside) {
        CUIManager* pManager = GetManager();
        {
            CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
            // Subtracts character widths from the click's distance until it goes negative. At 25
            // pixels with 10 pixel characters the values are 15, 5 and -5, so the cursor lands
            // before the third visible character. A click beyond the text puts it at the end.
            int d = x - rArea.left;
            int i = m_nFirstVisible;
            const int nLength = m_sText.GetLength();
            while (i < nLength) {
                const int n = CharLength(m_sText, i);
                d -= TextWidth(m_sText, i, i + n);
                if (d < 0) {
                    break;
                }
                i += n;
            }
            m_nCursor = static_cast<SHORT>(i);
        }
        InvalidateRect();
    } else if (m_bFocused) {
        // The lock lives only in this inner block, so it is released before EndCapture, which
        // calls into the engine and takes the lock itself through KillFocus.
        if (m_bRestoreOnCancel) {
            CUIManager* pManager = GetManager();
            CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
            m_sText = m_sSavedText;
        }
        EndCapture();
    }
    return TRUE;
}

// A right click matters just outside a focused field, where it cancels in the same way as the left
// button. Inside the field it changes nothing.
BOOL CUIControlEdit::OnRButtonDown(int x, int y)
{
    if (!m_bActive) {
        return FALSE;
    }
    const RECT rArea = GetTextArea();
    const BOOL bInside = x >= rArea.left && x <= rArea.right && y >= rArea.top && y <= rArea.bottom;
    if (!bInside && m_bFocused) {
        if (m_bRestoreOnCancel) {
            CUIManager* pManager = GetManager();
            CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
            m_sText = m_sSavedText;
        }
        EndCapture();
    }
    return TRUE;
}

// Inserts at the cursor and moves it by nAdvance bytes: "abcd" with the cursor at 2, "X" and an
// advance of 1 become "abXcd" with the cursor at 3. No length limit is applied here, so callers
// check the room first. It takes the render lock on its own.
void CUIControlEdit::InsertAtCursor(const CString& sInsert, int nAdvance)
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
    // An unfocused field has a cursor of -1, which is treated as the start of the text; a cursor
    // beyond the end is pulled back to it.
    int nCursor = m_nCursor < 0 ? 0 : m_nCursor;
    if (nCursor > m_sText.GetLength()) {
        nCursor = m_sText.GetLength();
    }
    m_sText = m_sText.Left(nCursor) + sInsert + m_sText.Mid(nCursor);
    nCursor += nAdvance;
    if (nCursor > m_sText.GetLength()) {
        nCursor = m_sText.GetLength();
    }
    // Bytes inserted after a lone lead byte pair up with it: the cursor never stays between them.
    if (IsDBCS() && nCursor > 0 && DBCSIsSplitAt(m_sText, nCursor)) {
        --nCursor;
    }
    m_nCursor = static_cast<SHORT>(nCursor);
    ScrollToCursor();
}

void CUIControlEdit::CopyToClipboard()
{
    if (!OpenClipboard(NULL)) {
        return;
    }
    const CString sText = m_sText;
    // The extra byte is for the terminating zero, which CF_TEXT data needs and the copy below
    // includes.
    const SIZE_T nBytes = static_cast<SIZE_T>(sText.GetLength()) + 1;
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes);
    if (hMem != NULL) {
        char* p = static_cast<char*>(GlobalLock(hMem));
        if (p != NULL) {
            std::memcpy(p, static_cast<const char*>(sText), nBytes);
            GlobalUnlock(hMem);
            // Once SetClipboardData succeeds the system owns the block and it must not be freed
            // here. A refused block still belongs to this code.
            if (SetClipboardData(CF_TEXT, hMem) == NULL) {
                GlobalFree(hMem);
            }
        } else {
            GlobalFree(hMem);
        }
    }
    CloseClipboard();
}

void CUIControlEdit::PasteFromClipboard()
{
    if (!OpenClipboard(NULL)) {
        return;
    }
    CString sClip;
    HANDLE hMem = GetClipboardData(CF_TEXT);
    if (hMem != NULL) {
        const char* p = static_cast<const char*>(GlobalLock(hMem));
        if (p != NULL) {
            // The search for the terminator stops at the size of the block, so data without one is
            // not read past its end. The text is copied out before the clipboard closes, and the
            // handle is not freed because the clipboard owns it.
            sClip = CString(p, static_cast<int>(strnlen(p, GlobalSize(hMem))));
            GlobalUnlock(hMem);
        }
    }
    CloseClipboard();
    if (sClip.IsEmpty()) {
        return;
    }
    // Pasted text is held to the room left in the field, loses its control bytes and never ends
    // on half a double-byte pair.
    const int nLength = m_sText.GetLength();
    // A field already at or over its limit has no room, and the loop below then ends before it
    // copies a byte.
    const int nRoom = (nLength < m_nMaxLength ? m_nMaxLength - nLength : 0);
    const BOOL bDBCS = IsDBCS();
    CString sInsert;
    const int nClip = sClip.GetLength();
    for (int i = 0; i < nClip && sInsert.GetLength() < nRoom;) {
        const BYTE c = static_cast<BYTE>(sClip[i]);
        if (bDBCS && IsDBCSLeadByte(c)) {
            // A pair is accepted only with a trail byte that is present and not a control code.
            // Otherwise the lead byte alone is skipped, and the next byte is judged on its own.
            const BYTE nTrail = i + 1 < nClip ? static_cast<BYTE>(sClip[i + 1]) : 0;
            if (nTrail < 0x20 || nTrail == 0x7F) {
                ++i; // a lead byte without its trail byte
                continue;
            }
            // A pair goes in whole or not at all. With room for 3 bytes and 2 already taken, 2 + 2
            // > 3 ends the paste at 2 bytes.
            if (sInsert.GetLength() + 2 > nRoom) {
                break;
            }
            sInsert += static_cast<char>(c);
            sInsert += static_cast<char>(nTrail);
            i += 2;
            continue;
        }
        if (c >= 0x20 && c != 0x7F) {
            sInsert += static_cast<char>(c);
        }
        ++i;
    }
    if (sInsert.IsEmpty()) {
        return;
    }
    // The cursor stays where it was.
    InsertAtCursor(sInsert, 0);
}

void CUIControlEdit::OnEnter()
{
    {
        CUIManager* pManager = GetManager();
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        m_nHistoryPos = 1;
        if (m_nHistoryCount > HISTORY_SIZE) {
            m_nHistoryCount = HISTORY_SIZE;
        }
        if (m_sText != m_aHistory[0]) {
            for (int i = m_nHistoryCount - 2; i >= 0; --i) {
                m_aHistory[i + 1] = m_aHistory[i];
            }
            m_aHistory[0] = m_sText;
        }
    }
    // Called after the block above has closed, so an override of OnEditReturn runs without this
    // method's render lock.
    OnEditReturn(m_sText);
    CUIManager* pManager = GetManager();
    // The capture is looked up after OnEditReturn, because that handler may have changed it. If
    // nobody holds it any more there is nothing to end.
    if (m_bDropFocusOnEnter && pManager != NULL && pManager->GetCapture() != NULL) {
        EndCapture();
    }
}

// Opens the input method, then stores its window rectangle and font in the panel. If the input
// method did not open, or there is no panel, the panel is left unchanged.
void CUIControlEdit::OpenImeWindow()
{
    if (g_pTessel == NULL) {
        return;
    }
    CImeUI& ime = g_pTessel->m_cImeUI;
    ime.OpenIme(MainWindow());
    if (!ime.m_bImeOpen || m_pPanel == NULL) {
        return;
    }
    const SHORT nLineHeight = m_vfFont.m_cResCell.GetRes() != NULL ? UIFontHeight(m_vfFont, FALSE) : 0;
    const CRect rWindow = ime.CalculateWindowRect(CPoint(m_pPanel->m_ptOrigin.x, m_pPanel->m_ptOrigin.y),
        CSize(m_pPanel->m_size.cx, m_pPanel->m_size.cy), CPoint(m_nX, m_nY), CSize(m_nWidth, m_nHeight),
        nLineHeight);
    const RECT rNew = { rWindow.left, rWindow.top, rWindow.right, rWindow.bottom };
    // An empty new rectangle means no window will be shown, so the area of the previous one is
    // invalidated while its rectangle is still known.
    if (IsRectEmptyOrInverted(rNew)) {
        const RECT rOld = m_pPanel->m_rImeWindow;
        if (!IsRectEmptyOrInverted(rOld)) {
            m_pPanel->InvalidateRect(&rOld);
        }
    }
    m_pPanel->m_rImeWindow = rNew;
    // The panel gets a pointer to this control's own font, not a copy. CloseImeWindow sets it back
    // to NULL.
    m_pPanel->m_pImeFont = &m_vfFont;
}

// While the input method's window is open it handles every key and returns before the normal
// typing code. Otherwise Alt stops the key, Ctrl leads to the clipboard, and the rest goes to the
// switch. Cases that change nothing mostly return early and so skip the redraw at the end.
void CUIControlEdit::OnKeyDown(WORD nKey)
{
    CTavrelEngine* pEngine = GetEngine();
    CUIManager* pManager = GetManager();
    const BOOL bDBCS = IsDBCS();

    // 1. The input method's window, while it is open.
    if (bDBCS && g_pTessel != NULL && g_pTessel->m_cImeUI.m_bImeOpen) {
        CImeUI& ime = g_pTessel->m_cImeUI;
        const WORD nLanguage = PrimaryLanguage();
        // F4 closes the window in any language. Enter closes it just for Korean, so the Enter
        // handling further down is reached by the other languages alone.
        const BOOL bClose = nKey == VK_F4 || (nKey == VK_RETURN && nLanguage == PRIMARY_LANGUAGE_KOREAN);
        if (nKey == VK_F3 && nLanguage == PRIMARY_LANGUAGE_JAPANESE) {
            ime.OpenIme(MainWindow());
        }
        // A full field takes no more input: the result string is left unfetched, and the close
        // keys still work.
        if (m_sText.GetLength() >= m_nMaxLength) {
            if (bClose) {
                CloseImeWindow();
            }
            if (m_pPanel != NULL) {
                m_pPanel->InvalidateRect(NULL);
            }
            return;
        }
        const CString sResult = ime.TakeResultString();
        if (!sResult.IsEmpty()) {
            CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
            int nCursor
                = m_nCursor < 0 ? 0 : (m_nCursor > m_sText.GetLength() ? m_sText.GetLength() : m_nCursor);
            m_sText = m_sText.Left(nCursor) + sResult + m_sText.Mid(nCursor);
            if (m_sText.GetLength() >= m_nMaxLength) {
                // Cut to the maximum, never keeping half a double-byte pair.
                int nKeep = m_nMaxLength;
                // Example with a limit of 10: nine single bytes plus two pairs make 13, and a cut
                // at 10 would split the first pair, so 9 bytes are kept. The cursor, computed as
                // 13, is then pulled back to 9.
                if (bDBCS && DBCSIsSplitAt(m_sText, nKeep)) {
                    --nKeep;
                }
                m_sText = m_sText.Left(nKeep);
            }
            nCursor += sResult.GetLength();
            if (nCursor > m_sText.GetLength()) {
                nCursor = m_sText.GetLength();
            }
            if (bDBCS && nCursor > 0 && DBCSIsSplitAt(m_sText, nCursor)) {
                --nCursor;
            }
            m_nCursor = static_cast<SHORT>(nCursor);
            ScrollToCursor();
        }
        if (bClose) {
            CloseImeWindow();
            if (m_pPanel != NULL) {
                m_pPanel->InvalidateRect(NULL);
            }
            CTavrelEngine* pActive = g_pTessel->m_pActiveEngine != NULL
                ? dynamic_cast<CTavrelEngine*>(g_pTessel->m_pActiveEngine)
                : NULL;
            if (pActive != NULL && pActive->GetManager() != NULL) {
                pActive->GetManager()->InvalidateRect(NULL);
            }
            return;
        }
        // In this mode Enter submits the text only if the world screen is the active engine; on
        // other screens it goes no further than the redraw.
        if (nKey == VK_RETURN && g_pTavrelTessel != NULL && g_pTessel->m_pActiveEngine != NULL
            && g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->GetScreenWorld())) {
            OnEnter();
        }
        InvalidateRect();
        return;
    }

    // 2. Nothing while Alt is held.
    if (pEngine != NULL && pEngine->QueryReserved()) {
        return;
    }
    const BOOL bShift = pEngine != NULL && pEngine->GetShiftKey();

    // 3. Ctrl: the clipboard.
    if (pEngine != NULL && pEngine->GetCtrlKey()) {
        // Ctrl with Shift is ignored completely, so it neither copies nor types a character.
        if (bShift) {
            return;
        }
        if (nKey == VK_INSERT || nKey == 'C') {
            CopyToClipboard();
        } else if (nKey == 'V') {
            PasteFromClipboard();
        } else {
            return;
        }
        InvalidateRect();
        return;
    }

    // 4. By key.
    const int nLength = m_sText.GetLength();
    // Every key that adds a character stops at the longest text the field can hold.
    const BOOL bFull = nLength >= MAX_TEXT_LENGTH;
    auto insertChar = [&](char c) { InsertAtCursor(CString(c), 1); };
    // Created unlocked on purpose. OnEnter, EndCapture and InsertAtCursor do their own locking, so
    // just the cases that edit the fields directly call lockEdit. Its destructor releases the lock
    // if a case returns while holding it.
    CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, FALSE);
    auto lockEdit = [&]() {
        if (pManager != NULL) {
            lock.Lock();
        }
    };

    switch (nKey) {
    case VK_BACK: {
        if (m_nCursor <= 0) {
            return;
        }
        lockEdit();
        int nCursor = m_nCursor - 1;
        int nRemove = 1;
        // One step back may land between the halves of a pair, and then both go. With "a" and a
        // pair, the cursor moves from 3 to 2 and on to 1, two bytes are removed, and "a" is left.
        if (bDBCS && DBCSIsSplitAt(m_sText, nCursor)) {
            --nCursor;
            nRemove = IsDBCSLeadByte(static_cast<BYTE>(m_sText[nCursor])) ? 2 : 1;
        }
        m_sText.Delete(nCursor, nRemove);
        m_nCursor = static_cast<SHORT>(nCursor);
        if (m_nFirstVisible > nCursor) {
            m_nFirstVisible = nCursor;
        }
        break;
    }
    case VK_RETURN:
        OnEnter();
        break;
    case VK_ESCAPE:
        // Escape brings back the saved text even when m_bRestoreOnCancel is off; that flag governs
        // the mouse clicks outside the field.
        lockEdit();
        m_sText = m_sSavedText;
        m_nHistoryPos = 1;
        // Released before EndCapture, which notifies the capture holder and the engine, so those
        // calls do not run under this lock.
        lock.Unlock();
        EndCapture();
        break;
    case VK_SPACE:
        // Input mode 2 refuses spaces here and letters further down; digits and punctuation are
        // not tested against the mode in this switch.
        if (m_nInputMode == 2 || nLength >= m_nMaxLength || bFull) {
            return;
        }
        insertChar(' ');
        break;
    case VK_END:
        lockEdit();
        m_nCursor = static_cast<SHORT>(nLength);
        ScrollToCursor();
        break;
    case VK_HOME:
        lockEdit();
        // A cursor of -1 stays -1, so Home does not make a cursor appear in a field without focus.
        if (m_nCursor >= 0) {
            m_nCursor = 0;
        }
        m_nFirstVisible = 0;
        break;
    case VK_LEFT: {
        if (m_nCursor <= 0) {
            return;
        }
        lockEdit();
        int nCursor = m_nCursor - 1;
        // Keeps the cursor on a character boundary: a step that lands inside a pair goes back one
        // more byte to its lead byte.
        if (bDBCS && nCursor > 0 && DBCSIsSplitAt(m_sText, nCursor)) {
            --nCursor;
        }
        m_nCursor = static_cast<SHORT>(nCursor);
        if (m_nFirstVisible > nCursor) {
            m_nFirstVisible = nCursor;
        }
        break;
    }
    case VK_UP:
        if (m_nHistoryPos >= m_nHistoryCount || m_nHistoryPos >= HISTORY_SIZE
            || m_aHistory[m_nHistoryPos].IsEmpty()) {
            return;
        }
        lockEdit();
        m_sText = m_aHistory[m_nHistoryPos];
        ++m_nHistoryPos;
        m_nCursor = static_cast<SHORT>(m_sText.GetLength());
        ScrollToCursor();
        break;
    case VK_RIGHT:
        if (m_nCursor < 0 || m_nCursor >= nLength) {
            return;
        }
        lockEdit();
        // Steps over a whole character, two bytes for a pair. The test above guarantees that there
        // is a character at the cursor.
        m_nCursor = static_cast<SHORT>(m_nCursor + CharLength(m_sText, m_nCursor));
        ScrollToCursor();
        break;
    case VK_DOWN:
        if (m_nHistoryPos < 2 || m_nHistoryPos - 2 >= HISTORY_SIZE
            || m_aHistory[m_nHistoryPos - 2].IsEmpty()) {
            return;
        }
        lockEdit();
        m_sText = m_aHistory[m_nHistoryPos - 2];
        --m_nHistoryPos;
        m_nCursor = static_cast<SHORT>(m_sText.GetLength());
        ScrollToCursor();
        break;
    case VK_INSERT:
        if (bShift) {
            PasteFromClipboard();
        }
        break;
    case VK_DELETE:
        if (m_nCursor < 0 || m_nCursor >= nLength) {
            return;
        }
        lockEdit();
        // Removes the character after the cursor, whole pairs included. The cursor and the first
        // visible character stay put, so no scrolling follows.
        m_sText.Delete(m_nCursor, CharLength(m_sText, m_nCursor));
        break;
    case VK_F3:
    case VK_PROCESSKEY:
        if (IsIMEEnabled()) {
            OpenImeWindow();
        }
        break;
    case VK_F4:
        if (bDBCS && m_pPanel != NULL) {
            m_pPanel->InvalidateRect(NULL);
        }
        break;
    default:
        if (nKey >= 'A' && nKey <= 'Z') {
            if (nLength >= m_nMaxLength || bFull) {
                return;
            }
            if (m_nInputMode != 2) {
                BOOL bLower;
                if (m_nCaseMode == 2) {
                    bLower = TRUE;
                } else if (m_nCaseMode == 0) {
                    // Shift and Caps Lock cancel each other out: both or neither give lower case,
                    // exactly one gives upper case. The comparisons with FALSE matter because a
                    // BOOL may hold other non-zero values. Case mode 2 forces lower case, and
                    // modes other than 0 and 2 force upper case.
                    const BOOL bCaps = pEngine != NULL && pEngine->GetCapsLockKey();
                    bLower = (bShift != FALSE) == (bCaps != FALSE);
                } else {
                    bLower = FALSE;
                }
                // Letter key codes equal the upper case characters, so lower case just needs the
                // shift in the alphabet: 'C' - 'A' + 'a' is 'c'.
                insertChar(static_cast<char>(bLower ? nKey - 'A' + 'a' : nKey));
            }
            break;
        }
        if ((nKey >= '0' && nKey <= '9') || (nKey >= VK_NUMPAD0 && nKey <= VK_NUMPAD9)) {
            if (nLength == m_nMaxLength || bFull) {
                return;
            }
            // The keypad codes lie above those of the digit row, so one comparison tells them
            // apart. The digit then indexes SHIFTED_DIGITS: 5 with Shift gives '%'.
            const int nDigit = nKey >= VK_NUMPAD0 ? nKey - VK_NUMPAD0 : nKey - '0';
            insertChar(bShift ? SHIFTED_DIGITS[nDigit] : static_cast<char>('0' + nDigit));
            break;
        }
        if (nKey == VK_MULTIPLY || nKey == VK_ADD || nKey == VK_SUBTRACT || nKey == VK_DECIMAL
            || nKey == VK_DIVIDE) {
            if (nLength == m_nMaxLength || bFull) {
                return;
            }
            char c = '*';
            switch (nKey) {
            case VK_ADD:
                c = '+';
                break;
            case VK_SUBTRACT:
                c = '-';
                break;
            case VK_DECIMAL:
                c = '.';
                break;
            case VK_DIVIDE:
                c = '/';
                break;
            default:
                break;
            }
            insertChar(c);
            break;
        }
        for (size_t i = 0; i < sizeof(PUNCTUATION_KEYS); ++i) {
            if (nKey == PUNCTUATION_KEYS[i]) {
                if (nLength == m_nMaxLength || bFull) {
                    return;
                }
                insertChar(bShift ? PUNCTUATION_SHIFTED[i] : PUNCTUATION_PLAIN[i]);
                break;
            }
        }
        break;
    }
    // Also reached by cases that never took the lock. It comes before InvalidateRect so that the
    // redraw request is made outside this edit's lock.
    lock.Unlock();
    InvalidateRect();
}

// Sets the number of frames still to be drawn; Render uses them up one call at a time. A hidden
// control, or one with no manager, requests nothing.
void CUIControlEdit::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlEdit::NeedRender()
{
    return IsVisible() && m_nRenderCount > 0;
}

// Draws from back to front: background, text field, text, cursor. The mosaics are drawn before
// BKLock and the text and cursor between BKLock and BKUnlock. Later failures, such as a missing
// font or a refused lock, still return TRUE because a redraw has been used up and the mosaics were
// already handled.
BOOL CUIControlEdit::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (m_nRenderCount == 0 && !bForce) {
        return FALSE;
    }
    if (pManager != NULL) {
        pManager->DecrementRenderCount(m_nRenderCount);
    }
    if (m_bRefreshFontTexture) {
        // The font's texture matters only to the OpenGL display.
        m_bRefreshFontTexture = 0;
    }
    CVidMode* pVidMode = NULL;
    if (CTavrelEngine* pEngine = GetEngine()) {
        pVidMode = pEngine->pVidMode;
    }
    if (pVidMode == NULL && g_pTessel != NULL) {
        // Drawn on the main thread while the game loop may switch screens.
        pVidMode = g_pTessel->GetCurrentVideoMode();
    }
    TESSEL_ASSERT(pVidMode != NULL);

    const POINT ptOrigin = m_pPanel != NULL ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
    const LONG x = ptOrigin.x + m_nX;
    const LONG y = ptOrigin.y + m_nY;

    // 1. The background over the whole control.
    const SIZE sizeBackground = MosaicSize(m_mosBackground);
    if (sizeBackground.cx > 0 && sizeBackground.cy > 0) {
        const RECT rSource = { 0, 0, sizeBackground.cx, sizeBackground.cy };
        m_mosBackground.Render(0, x, y, rSource, m_rClip, 0, FALSE);
    }

    // 2. The text area's background, cut to the control.
    const BOOL bFocused = m_bFocused;
    CVidMosaic& mosField = bFocused ? m_mosFieldFocused : m_mosFieldUnfocused;
    const SIZE sizeField = MosaicSize(mosField);
    const LONG xField = x + m_ptTextOffset.x;
    const LONG yField = y + m_ptTextOffset.y;
    {
        LONG w = sizeField.cx;
        LONG h = sizeField.cy;
        // An oversized field mosaic is cut at the control's edge. In a control 100 wide with an
        // offset of 10, a mosaic 120 wide is drawn 90 wide.
        if (w > m_nWidth - m_ptTextOffset.x) {
            w = m_nWidth - m_ptTextOffset.x;
        }
        if (h > m_nHeight - m_ptTextOffset.y) {
            h = m_nHeight - m_ptTextOffset.y;
        }
        if (w > 0 && h > 0) {
            const RECT rSource = { 0, 0, w, h };
            mosField.Render(0, xField, yField, rSource, m_rClip, 0, FALSE);
        }
    }

    // 3. The text.
    const RECT rText
        = { xField + 1, yField + 1, xField + 1 + (sizeField.cx - 3), yField + 1 + (sizeField.cy - 3) };
    RECT rLock;
    // Just the overlap of the text box and the clip rectangle is locked. From here on, positions
    // are given relative to its corner by subtracting rLock.left and rLock.top.
    rLock.left = rText.left > m_rClip.left ? rText.left : m_rClip.left;
    rLock.top = rText.top > m_rClip.top ? rText.top : m_rClip.top;
    rLock.right = rText.right < m_rClip.right ? rText.right : m_rClip.right;
    rLock.bottom = rText.bottom < m_rClip.bottom ? rText.bottom : m_rClip.bottom;
    if (IsRectEmptyOrInverted(rLock) || m_vfFont.m_cResCell.GetRes() == NULL) {
        return TRUE;
    }
    if (!pVidMode->BKLock(rLock)) {
        return TRUE;
    }
    const RECT rLocalClip = { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
    const int nFontHeight = UIFontHeight(m_vfFont, FALSE);
    const int nBaseHeight = UIFontBaseHeight(m_vfFont, FALSE);
    // Centres the line vertically. A box 17 high and a font 11 high give 17 / 2 - 11 / 2 = 3
    // pixels above the text, with integer division.
    const LONG nTop = rText.top + (rText.bottom - rText.top) / 2 - nFontHeight / 2;
    const int nLength = m_sText.GetLength();
    // Held within the text, so a stale scroll position shows an empty string at worst.
    const int nFirst = m_nFirstVisible < 0 ? 0 : (m_nFirstVisible > nLength ? nLength : m_nFirstVisible);
    const CString sShown = m_sText.Mid(nFirst);
    pVidMode->TextOut(
        &m_vfFont, sShown, rText.left - rLock.left, nTop + nBaseHeight - rLock.top, rLocalClip, 0, FALSE);

    // 4. The cursor, drawn while the field holds the keyboard.
    const int nCursor = m_nCursor;
    if (nCursor != -1 && m_vcCursor.m_cResCell.GetRes() != NULL) {
        // The cursor is measured from the first visible character. A position scrolled off to the
        // left is drawn at the left edge, and one past the end is drawn after the last character.
        const int nTo = nCursor < nFirst ? nFirst : (nCursor > nLength ? nLength : nCursor);
        CPoint ptCentre(0, 0);
        m_vcCursor.GetCurrentCenterPoint(ptCentre, FALSE);
        const LONG xCursor = rText.left + TextWidth(m_sText, nFirst, nTo) + ptCentre.x;
        const LONG yCursor = nTop + ptCentre.y;
        m_vcCursor.RealizePalette(1);
        pVidMode->BKRender(&m_vcCursor, xCursor - rLock.left, yCursor - rLock.top, rLocalClip, FALSE, 0);
    }
    pVidMode->BKUnlock();
    return TRUE;
}

// Does nothing in this class. OnEnter passes it the entered text, so a derived control overrides
// it to act on Enter.
void CUIControlEdit::OnEditReturn(CString /*sText*/) { }

CString CUIControlEdit::GetText()
{
    return m_sText;
}

// Replaces the text, cut to MAX_TEXT_LENGTH bytes and not to the field's own m_nMaxLength. A
// focused field gets its cursor at the new end; an unfocused one keeps its cursor as it was.
void CUIControlEdit::SetText(CString sText)
{
    if (sText.GetLength() > MAX_TEXT_LENGTH) {
        sText = sText.Left(MAX_TEXT_LENGTH);
    }
    CUIManager* pManager = GetManager();
    {
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        // Saved before the comparison, so that a later cancel returns to the text set here even if
        // the field already showed it. In that case the cursor, the scrolling and the redraw are
        // left alone.
        m_sSavedText = sText;
        if (sText == m_sText) {
            return;
        }
        m_sText = sText;
        if (m_bFocused) {
            m_nCursor = static_cast<SHORT>(m_sText.GetLength());
        }
        m_nFirstVisible = 0;
        ScrollToCursor();
    }
    InvalidateRect();
}
