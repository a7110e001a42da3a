// CUIControlEditMultiLine (see the header): key handling, the character tables and the clipboard.
#include "CUIControlEditMultiLine.h"

#include <cstring>

#include "CImeUI.h"
#include "CTavrelEngine.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsUtil.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "win32/Clipboard.h"
#include "win32/Nls.h"
#include "win32/Rect.h"
#include "win32/VirtualKeys.h"


namespace {

// Holds the manager's render lock while a key changes what Render reads.
class CKeyLock {
public:
    // A NULL manager is allowed: the constructor and destructor then both do nothing, so callers
    // can pass GetManager() unchecked. Otherwise the lock lasts exactly as long as the object's
    // scope.
    explicit CKeyLock(CUIManager* pManager)
        : m_pManager(pManager)
    {
        if (m_pManager != NULL) {
            m_pManager->m_csRender.Lock();
        }
    }
    ~CKeyLock()
    {
        if (m_pManager != NULL) {
            m_pManager->m_csRender.Unlock();
        }
    }
    // Copying is barred because a second object would unlock m_csRender once more than it was
    // locked.
    CKeyLock(const CKeyLock&) = delete;
    CKeyLock& operator=(const CKeyLock&) = delete;

private:
    CUIManager* m_pManager;
};

// Virtual-key codes of the keys the field knows.
constexpr WORD KEY_BACK = 0x08;
constexpr WORD KEY_RETURN = 0x0D;
constexpr WORD KEY_ESCAPE = 0x1B;
constexpr WORD KEY_SPACE = 0x20;
constexpr WORD KEY_PRIOR = 0x21;
constexpr WORD KEY_NEXT = 0x22;
constexpr WORD KEY_END = 0x23;
constexpr WORD KEY_HOME = 0x24;
constexpr WORD KEY_LEFT = 0x25;
constexpr WORD KEY_UP = 0x26;
constexpr WORD KEY_RIGHT = 0x27;
constexpr WORD KEY_DOWN = 0x28;
constexpr WORD KEY_INSERT = 0x2D;
constexpr WORD KEY_DELETE = 0x2E;
constexpr WORD KEY_F3 = 0x72;
constexpr WORD KEY_F4 = 0x73;
constexpr WORD KEY_PROCESS = 0xE5;

// The shifted characters of the digit keys, by digit.
const char SHIFTED_DIGITS[] = ")!@#$%^&*(";
// The punctuation keys with their plain and shifted characters, position by position.
const WORD PUNCTUATION_KEYS[11] = { 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE };
// An entry here, its partner in PUNCTUATION_SHIFTED and its key code share one index, so a new key
// must be added at the same place in all three tables, and the loop bound of 11 in HandleKey must
// grow with them. Index 3, for example, is key 0xBD with '-' plain and '_' shifted.
const char PUNCTUATION_PLAIN[] = ";=,-./`[\\]'";
const char PUNCTUATION_SHIFTED[] = ":+<_>?~{|}\"";

// Primary languages of the input-method rules.
constexpr WORD LANG_JAPANESE_PRIMARY = 0x11;
constexpr WORD LANG_KOREAN_PRIMARY = 0x12;

WORD PrimaryLanguage()
{
    // The low ten bits of a language identifier are the primary language; the bits above them are
    // the sublanguage. 0x0411 & 0x3FF gives 0x11, so a regional variant still matches the
    // constants above.
    return static_cast<WORD>(GetSystemDefaultLangID() & 0x3FF);
}

HWND MainWindow()
{
    return g_pTessel != NULL ? g_pTessel->GetWnd()->m_hWnd : NULL;
}

// Pasted text keeps line feeds and drops carriage returns and the other control bytes.
CString FilterPasted(const char* pText)
{
    CString sOut;
    for (const char* p = pText; *p != 0; p++) {
        // The cast to BYTE matters: where char is signed, bytes from 0x80 up are negative and
        // would fail the c >= 0x20 test, which would strip double-byte characters. "a\r\nb\tc"
        // comes out as "a\nbc".
        const BYTE c = static_cast<BYTE>(*p);
        if (c == '\n' || (c >= 0x20 && c != 0x7F)) {
            sOut += static_cast<char>(c);
        }
    }
    return sOut;
}

BOOL IsBreakByte(char c)
{
    return c == CUIControlEditMultiLine::SOFT_BREAK || c == CUIControlEditMultiLine::HARD_BREAK;
}

BOOL IsWordSeparator(char c)
{
    // Soft breaks count too, so a word that the wrapping cuts in two is treated as two words by
    // Ctrl+Left and Ctrl+Right.
    return c == ' ' || IsBreakByte(c);
}

} // namespace

// Three stages decide what a key does: an open input-method window takes it, held Alt discards it,
// and otherwise HandleKey edits the text under the render lock. The follow-up calls to
// EndKeyboardCapture and InvalidateRect come after that lock is released.
void CUIControlEditMultiLine::OnKeyDown(WORD nKey)
{
    CUIManager* pManager = GetManager();
    CTavrelEngine* pEngine = GetEngine();

    // 1. While the input method's window is open it takes the keys.
    if (g_pTessel != NULL && g_pTessel->m_cImeUI.m_bImeOpen) {
        CImeUI& ime = g_pTessel->m_cImeUI;
        const WORD nLanguage = PrimaryLanguage();
        if (nKey == KEY_F3 && nLanguage == LANG_JAPANESE_PRIMARY) {
            ime.OpenIme(MainWindow());
        }
        const CString sResult = ime.TakeResultString();
        if (!sResult.IsEmpty()) {
            {
                CKeyLock lock(pManager);
                // This path bypasses HandleKey, which normally lifts a negative cursor to 0, so it
                // is done here before PutIn uses the cursor as an insert position.
                if (m_nCursor < 0) {
                    m_nCursor = 0;
                }
                PutIn(sResult, TRUE);
            }
            InvalidateRect();
        }
        // The result string has already been put into the text by this point, so closing the
        // window on the same key press does not lose it.
        if (nKey == KEY_F4 || (nKey == KEY_RETURN && nLanguage == LANG_KOREAN_PRIMARY)) {
            ime.CloseIme(MainWindow());
            if (m_pPanel != NULL) {
                // Undoes what OpenImeWindow stored in the panel: the window rectangle and the
                // pointer to this field's font.
                SetRectEmpty(&m_pPanel->m_rImeWindow);
                m_pPanel->m_pImeFont = NULL;
                m_pPanel->InvalidateRect(NULL);
            }
        }
        return;
    }
    // 2. Nothing while the screen reports Alt held.
    if (pEngine != NULL && pEngine->QueryReserved()) {
        return;
    }
    BOOL bEndCapture = FALSE;
    BOOL bRepaint;
    {
        CKeyLock lock(pManager);
        bRepaint = HandleKey(nKey, bEndCapture);
    }
    if (bEndCapture) {
        EndKeyboardCapture();
    }
    if (bRepaint) {
        InvalidateRect();
    }
}

// Runs with the render lock held by OnKeyDown. The return value says whether the field needs a
// repaint, not whether the key was recognised: unknown plain keys give TRUE as well. bEndCapture
// is only ever set to TRUE here, so the caller has to start it at FALSE.
BOOL CUIControlEditMultiLine::HandleKey(WORD nKey, BOOL& bEndCapture)
{
    CTavrelEngine* pEngine = GetEngine();
    const BOOL bShift = pEngine != NULL && pEngine->GetShiftKey();
    const BOOL bCtrl = pEngine != NULL && pEngine->GetCtrlKey();
    RecountVisible();
    // Taken before any edit. A case that changes m_sText must not rely on this value afterwards;
    // KEY_ESCAPE asks for the length again for that reason.
    const int nLength = m_sText.GetLength();
    // A field given the keyboard without a click or a text starts at 0.
    if (m_nCursor < 0) {
        m_nCursor = 0;
    }
    // The cases below index m_sText around the cursor, so it has to lie within 0 to nLength, where
    // nLength means behind the last byte.
    if (m_nCursor > nLength) {
        m_nCursor = nLength;
    }

    // 3. Ctrl keys.
    if (bCtrl) {
        // Every case returns, so a Ctrl combination never reaches the plain keys and Ctrl with
        // some other letter types nothing.
        switch (nKey) {
        case 'X':
            if (bShift) {
                return FALSE;
            }
            Copy(TRUE);
            return TRUE;
        case KEY_INSERT:
        case 'C':
            if (bShift) {
                return FALSE;
            }
            Copy(FALSE);
            return TRUE;
        case 'V':
            if (bShift) {
                return FALSE;
            }
            Paste();
            return TRUE;
        case KEY_END:
            BeginMove();
            m_nCursor = nLength;
            EndMove(TRUE);
            return TRUE;
        case KEY_HOME:
            BeginMove();
            m_nFirstLine = 0;
            m_nCursor = 0;
            EndMove(TRUE);
            return TRUE;
        case KEY_LEFT: {
            if (m_nCursor == 0) {
                return FALSE;
            }
            BeginMove();
            // The nearest separator before the cursor; one right before it is passed over.
            int nSep = m_nCursor - 1;
            while (nSep >= 0 && !IsWordSeparator(m_sText[nSep])) {
                nSep--;
            }
            // With "ab cd" and the cursor at 5, the first search stops at the space at 2 and the
            // cursor goes to 3. Pressed again, the separator at 2 is directly before the cursor,
            // so the search goes on, runs off the start and the cursor goes to 0.
            if (nSep >= 0 && nSep == m_nCursor - 1) {
                nSep--;
                while (nSep >= 0 && !IsWordSeparator(m_sText[nSep])) {
                    nSep--;
                }
            }
            m_nCursor = nSep < 0 ? 0 : nSep + 1;
            EndMove(TRUE);
            return TRUE;
        }
        case KEY_RIGHT: {
            if (m_nCursor >= nLength) {
                return FALSE;
            }
            BeginMove();
            // The nearest separator from the cursor; one at the cursor is passed over.
            int nSep = m_nCursor;
            while (nSep < nLength && !IsWordSeparator(m_sText[nSep])) {
                nSep++;
            }
            if (nSep < nLength && nSep == m_nCursor) {
                nSep++;
                while (nSep < nLength && !IsWordSeparator(m_sText[nSep])) {
                    nSep++;
                }
            }
            if (nSep >= nLength) {
                m_nCursor = nLength;
            } else {
                // Behind a space the cursor goes to the start of the next word, but it stops in
                // front of a break, at the end of that line. In "ab cd" it moves from 0 to 3. With
                // a break in place of the space it moves from 0 to 2, and the next press passes
                // over the break.
                m_nCursor = m_sText[nSep] == ' ' ? nSep + 1 : nSep;
            }
            EndMove(TRUE);
            return TRUE;
        }
        default:
            return FALSE;
        }
    }

    // 4. Plain keys.
    const int nLine = LineOfIndex(m_nCursor);
    switch (nKey) {
    case KEY_BACK: {
        if (m_nCursor == 0) {
            return FALSE;
        }
        if (HasSelection()) {
            RemoveSelection();
            return TRUE;
        }
        int n = m_nCursor - 1;
        // Deleting must take whole characters. For a two-byte character at 3 and 4 with the cursor
        // at 5, n starts as 4, SplitsPair reports the middle of the pair, and n becomes 3.
        if (SplitsPair(n)) {
            n--;
        }
        // Only a single-byte last character gets here: for a two-byte one n is nLength - 2 and the
        // last branch handles it.
        if (n == nLength - 1 && !IsBreakByte(m_sText[n])) {
            // The text's last byte goes without a re-wrap.
            m_sText.Delete(n, 1);
            m_nCursor = n;
            const int nLines = CountLines();
            if (nLines != m_nTotalLines) {
                m_nTotalLines = nLines;
                EnsureCursorVisible();
            }
        } else if (m_sText[n] == SOFT_BREAK) {
            // Right after a soft break: the last character of the line above goes with it.
            int nChar = n - 1;
            if (nChar >= 0 && SplitsPair(nChar)) {
                nChar--;
            }
            if (nChar < 0) {
                nChar = n;
            }
            // With "abc", a soft break at 3 and "def", a cursor at 4 gives n = 3 and nChar = 2.
            // Two bytes go, 'c' and the break, leaving "abdef" with the cursor at 2. Removing the
            // break alone would delete no character the user typed.
            m_sText.Delete(nChar, n + 1 - nChar);
            m_nCursor = nChar;
            UpdateLayout(LAYOUT_FULL);
        } else {
            m_sText.Delete(n, IsLead(n) ? 2 : 1);
            m_nCursor = n;
            UpdateLayout(LAYOUT_DELETE);
        }
        return TRUE;
    }
    case KEY_RETURN:
        PutIn(CString(HARD_BREAK), FALSE);
        return TRUE;
    case KEY_ESCAPE:
        // The selection holds offsets into the text being discarded, so it is dropped before
        // m_sSavedText comes back. The cursor is kept where it was as far as the restored text
        // reaches.
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
        m_sText = m_sSavedText;
        m_nCursor = m_nCursor > m_sText.GetLength() ? m_sText.GetLength() : m_nCursor;
        Rewrap();
        m_nTotalLines = CountLines();
        bEndCapture = TRUE;
        return TRUE;
    case KEY_SPACE:
        // Input mode 2 refuses the space here and the letters further down; digits and punctuation
        // are not tested against it.
        if (m_nInputMode == 2) {
            return FALSE;
        }
        PutIn(CString(' '), TRUE);
        return TRUE;
    case KEY_PRIOR: {
        // The test on nLine guarantees that nLine - m_nVisibleLines below is not negative. Less
        // than a full page above the cursor therefore means no move at all, not a shorter one.
        if (m_nFirstLine == 0 || nLine == 0 || nLine < m_nVisibleLines) {
            return FALSE;
        }
        const int nFirst = m_nFirstLine - m_nVisibleLines;
        m_nFirstLine = nFirst > 0 ? nFirst : 0;
        EnsureCursorVisible();
        BeginMove();
        MoveToLine(nLine - m_nVisibleLines);
        EndMove(FALSE);
        return TRUE;
    }
    case KEY_NEXT: {
        if (m_nFirstLine + m_nVisibleLines >= m_nTotalLines || m_nTotalLines - 1 - nLine < m_nVisibleLines) {
            return FALSE;
        }
        m_nFirstLine += m_nVisibleLines;
        EnsureCursorVisible();
        BeginMove();
        MoveToLine(nLine + m_nVisibleLines);
        EndMove(FALSE);
        return TRUE;
    }
    case KEY_END:
        BeginMove();
        m_nCursor = LineEnd(LineStart(nLine));
        EndMove(TRUE);
        return TRUE;
    case KEY_HOME:
        BeginMove();
        m_nCursor = LineStart(nLine);
        EndMove(TRUE);
        return TRUE;
    case KEY_LEFT: {
        if (m_nCursor == 0) {
            return FALSE;
        }
        BeginMove();
        int n = m_nCursor - 1;
        if (SplitsPair(n)) {
            n--;
        }
        // The cursor never rests just before a soft break.
        while (n > 0 && m_sText[n] == SOFT_BREAK) {
            n--;
            if (SplitsPair(n)) {
                n--;
            }
        }
        m_nCursor = n < 0 ? 0 : n;
        EndMove(TRUE);
        return TRUE;
    }
    case KEY_UP:
        if (nLine == 0) {
            return FALSE;
        }
        BeginMove();
        MoveToLine(nLine - 1);
        EndMove(TRUE);
        return TRUE;
    case KEY_RIGHT: {
        if (m_nCursor >= nLength) {
            return FALSE;
        }
        BeginMove();
        int n = m_nCursor + (IsLead(m_nCursor) ? 2 : 1);
        while (n < nLength && m_sText[n] == SOFT_BREAK) {
            n++;
        }
        m_nCursor = n > nLength ? nLength : n;
        EndMove(TRUE);
        return TRUE;
    }
    case KEY_DOWN:
        // The last line is recognised by its end reaching the end of the text, so MoveToLine is
        // not asked for a line beyond it.
        if (m_nCursor >= nLength || LineEnd(LineStart(nLine)) >= nLength) {
            return FALSE;
        }
        BeginMove();
        MoveToLine(nLine + 1);
        EndMove(TRUE);
        return TRUE;
    case KEY_INSERT:
        if (bShift) {
            Paste();
        }
        return TRUE;
    case KEY_DELETE: {
        if (bShift) {
            Copy(TRUE);
            return TRUE;
        }
        if (HasSelection()) {
            RemoveSelection();
            return TRUE;
        }
        if (m_nCursor >= nLength) {
            return FALSE;
        }
        // Ctrl+Right can leave the cursor directly in front of a soft break. Deleting only the
        // break would remove nothing the user typed, so the following character goes too, with
        // both bytes if it is a pair.
        if (m_sText[m_nCursor] == SOFT_BREAK) {
            // The soft break and the character after it.
            int nCount = 1;
            if (m_nCursor + 1 < nLength) {
                nCount += IsLead(m_nCursor + 1) ? 2 : 1;
            }
            m_sText.Delete(m_nCursor, nCount);
            UpdateLayout(LAYOUT_FULL);
        } else {
            m_sText.Delete(m_nCursor, IsLead(m_nCursor) ? 2 : 1);
            UpdateLayout(LAYOUT_DELETE);
        }
        return TRUE;
    }
    case KEY_F4:
        if (DBCSFlag() && m_pPanel != NULL) {
            m_pPanel->InvalidateRect(NULL);
        }
        OpenImeWindow();
        return TRUE;
    case KEY_F3:
    case KEY_PROCESS:
        OpenImeWindow();
        return TRUE;
    default:
        break;
    }

    if (nKey >= 'A' && nKey <= 'Z') {
        if (m_nInputMode != 2) {
            const BOOL bCaps = pEngine != NULL && pEngine->GetCapsLockKey();
            // In case mode 0, Shift and Caps Lock cancel each other: both on or both off gives
            // lower case, one alone gives upper case. Mode 2 forces lower case, and other modes
            // give upper case. Comparing with 0 first makes any non-zero BOOL count the same.
            const BOOL bLower = m_nCaseMode == 2 || (m_nCaseMode == 0 && (bShift != 0) == (bCaps != 0));
            PutIn(CString(static_cast<char>(bLower ? nKey - 'A' + 'a' : nKey)), TRUE);
        }
        return TRUE;
    }
    int nDigit = -1;
    if (nKey >= '0' && nKey <= '9') {
        nDigit = nKey - '0';
    } else if (nKey >= 0x60 && nKey <= 0x69) {
        nDigit = nKey - 0x60;
    }
    if (nDigit >= 0) {
        PutIn(CString(bShift ? SHIFTED_DIGITS[nDigit] : static_cast<char>('0' + nDigit)), TRUE);
        return TRUE;
    }
    switch (nKey) {
    case 0x6A:
        PutIn(CString('*'), TRUE);
        return TRUE;
    case 0x6B:
        PutIn(CString('+'), TRUE);
        return TRUE;
    case 0x6D:
        PutIn(CString('-'), TRUE);
        return TRUE;
    case 0x6E:
        PutIn(CString('.'), TRUE);
        return TRUE;
    case 0x6F:
        PutIn(CString('/'), TRUE);
        return TRUE;
    default:
        break;
    }
    for (int i = 0; i < 11; i++) {
        if (PUNCTUATION_KEYS[i] == nKey) {
            PutIn(CString(bShift ? PUNCTUATION_SHIFTED[i] : PUNCTUATION_PLAIN[i]), TRUE);
            return TRUE;
        }
    }
    // Any other key: the repaint alone.
    return TRUE;
}

// Replaces the selection if there is one, otherwise inserts at the cursor, and leaves the cursor
// behind the new text. Without a selection, m_nCursor must already be a valid position in the
// text.
void CUIControlEditMultiLine::PutIn(const CString& s, BOOL bTyped)
{
    const int nLength = m_sText.GetLength();
    if (HasSelection()) {
        // Anchor and end may stand in either order, since a selection can be extended backwards,
        // so they are sorted and then clamped to the text. In "hello" with anchor 4 and end 1,
        // putting in "a" replaces bytes 1 to 3, giving "hao" with the cursor at 2.
        int nStart = m_nSelAnchor < m_nSelEnd ? m_nSelAnchor : m_nSelEnd;
        int nStop = m_nSelAnchor < m_nSelEnd ? m_nSelEnd : m_nSelAnchor;
        nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
        nStop = nStop < nStart ? nStart : (nStop > nLength ? nLength : nStop);
        m_sText = m_sText.Left(nStart) + s + m_sText.Mid(nStop);
        m_nCursor = nStart + s.GetLength();
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
        UpdateLayout(LAYOUT_FULL);
        return;
    }
    m_sText.Insert(m_nCursor, static_cast<LPCSTR>(s));
    m_nCursor += s.GetLength();
    // A typed character (or the input method's result) re-wraps incrementally; a line break fully.
    UpdateLayout(bTyped && s.Find(HARD_BREAK) == -1 ? LAYOUT_INSERT : LAYOUT_FULL);
}

void CUIControlEditMultiLine::RemoveSelection()
{
    const int nLength = m_sText.GetLength();
    int nStart = m_nSelAnchor < m_nSelEnd ? m_nSelAnchor : m_nSelEnd;
    int nStop = m_nSelAnchor < m_nSelEnd ? m_nSelEnd : m_nSelAnchor;
    nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
    nStop = nStop < nStart ? nStart : (nStop > nLength ? nLength : nStop);
    // nStop is exclusive, so the byte at nStop stays. The cursor moves to nStart because its old
    // position may lie inside or behind the removed part.
    m_sText.Delete(nStart, nStop - nStart);
    m_nCursor = nStart;
    m_nSelAnchor = -1;
    m_nSelEnd = -1;
    UpdateLayout(LAYOUT_FULL);
}

// Must be called before m_nCursor changes, with EndMove after it. The anchor is set only when
// there is none, so repeated Shift moves extend from the first position: from 3, two Shift+Right
// presses over single bytes give anchor 3 and end 4, then 5.
void CUIControlEditMultiLine::BeginMove()
{
    CTavrelEngine* pEngine = GetEngine();
    if (pEngine != NULL && pEngine->GetShiftKey() && m_nSelAnchor == -1) {
        m_nSelAnchor = m_nCursor;
    }
}

// A move without Shift drops the selection. The page keys pass FALSE because they have already set
// m_nFirstLine and called EnsureCursorVisible themselves.
void CUIControlEditMultiLine::EndMove(BOOL bEnsureVisible)
{
    CTavrelEngine* pEngine = GetEngine();
    if (pEngine != NULL && pEngine->GetShiftKey()) {
        m_nSelEnd = m_nCursor;
    } else {
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
    }
    if (bEnsureVisible) {
        EnsureCursorVisible();
    }
}

// Keeps the cursor's horizontal distance from the line start as nearly as the target line allows.
// That distance is measured afresh on each call, so passing through a short line loses the
// original column. Callers check that the target line exists.
void CUIControlEditMultiLine::MoveToLine(int nTargetLine)
{
    const int nStart = LineStart(LineOfIndex(m_nCursor));
    const int x = Width(nStart, m_nCursor - nStart);
    const int nTarget = LineStart(nTargetLine);
    const int nEnd = LineEnd(nTarget);
    if (Width(nTarget, nEnd - nTarget) <= x) {
        m_nCursor = nEnd;
        return;
    }
    // The longest start of the line no wider than x.
    int n = FirstPrefixAtLeast(nTarget, nEnd - nTarget, x + 1) - 1;
    if (n < 0) {
        n = 0;
    }
    if (n > 0 && SplitsPair(nTarget + n)) {
        n--;
    }
    m_nCursor = nTarget + n;
}

// Without a selection the whole text is copied, or cut. A plain copy also drops the selection.
void CUIControlEditMultiLine::Copy(BOOL bCut)
{
    const int nLength = m_sText.GetLength();
    CString sClip = m_sText;
    if (HasSelection()) {
        int nStart = m_nSelAnchor < m_nSelEnd ? m_nSelAnchor : m_nSelEnd;
        int nStop = m_nSelAnchor < m_nSelEnd ? m_nSelEnd : m_nSelAnchor;
        nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
        nStop = nStop < nStart ? nStart : (nStop > nLength ? nLength : nStop);
        sClip = m_sText.Mid(nStart, nStop - nStart);
    }
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        // The block has the whole text's room, whatever part of it goes in.
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(nLength) + 1);
        if (hBlock != NULL) {
            char* pBlock = static_cast<char*>(GlobalLock(hBlock));
            if (pBlock != NULL) {
                // The extra byte is the terminating zero that CF_TEXT needs. sClip is never longer
                // than m_sText, so it fits into the nLength + 1 bytes allocated.
                memcpy(pBlock, static_cast<LPCSTR>(sClip), static_cast<size_t>(sClip.GetLength()) + 1);
                GlobalUnlock(hBlock);
                // Once SetClipboardData succeeds the system owns the block and it must not be
                // freed here; it is released only when the call fails.
                if (SetClipboardData(CF_TEXT, hBlock) == NULL) {
                    GlobalFree(hBlock);
                }
            } else {
                GlobalFree(hBlock);
            }
        }
        CloseClipboard();
    }
    if (!bCut) {
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
        return;
    }
    if (HasSelection()) {
        RemoveSelection();
        return;
    }
    m_sText.Empty();
    m_nCursor = 0;
    UpdateLayout(LAYOUT_FULL);
}

void CUIControlEditMultiLine::Paste()
{
    CString sPasted;
    if (!OpenClipboard(NULL)) {
        return;
    }
    HANDLE hData = GetClipboardData(CF_TEXT);
    if (hData != NULL) {
        const char* pText = static_cast<const char*>(GlobalLock(hData));
        if (pText != NULL) {
            // The handle belongs to the clipboard, so the text is copied into sPasted while it is
            // locked and the clipboard is open, and the handle is not freed.
            sPasted = FilterPasted(pText);
            GlobalUnlock(hData);
        }
    }
    CloseClipboard();
    // Tested after filtering, so clipboard text made up only of dropped bytes leaves the text and
    // the selection as they were.
    if (sPasted.IsEmpty()) {
        return;
    }
    // The cursor stays at the start of the pasted text.
    const int nLength = m_sText.GetLength();
    int nAt = m_nCursor;
    if (HasSelection()) {
        int nStart = m_nSelAnchor < m_nSelEnd ? m_nSelAnchor : m_nSelEnd;
        int nStop = m_nSelAnchor < m_nSelEnd ? m_nSelEnd : m_nSelAnchor;
        nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
        nStop = nStop < nStart ? nStart : (nStop > nLength ? nLength : nStop);
        m_sText.Delete(nStart, nStop - nStart);
        nAt = nStart;
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
    }
    m_sText.Insert(nAt, static_cast<LPCSTR>(sPasted));
    // Unlike PutIn, which moves behind what it inserts: pasting "bc" at 1 in "ad" gives "abcd"
    // with the cursor still at 1.
    m_nCursor = nAt;
    UpdateLayout(LAYOUT_FULL);
}

void CUIControlEditMultiLine::OpenImeWindow()
{
    if (g_pTessel == NULL || !g_pTessel->m_bIMEEnabled || m_pPanel == NULL) {
        return;
    }
    CImeUI& ime = g_pTessel->m_cImeUI;
    ime.OpenIme(MainWindow());
    // OpenIme may leave the window closed, so its flag is checked before anything is stored in the
    // panel.
    if (!ime.m_bImeOpen) {
        return;
    }
    const CRect rWindow = ime.CalculateWindowRect(CPoint(m_pPanel->m_ptOrigin.x, m_pPanel->m_ptOrigin.y),
        CSize(m_pPanel->m_size.cx, m_pPanel->m_size.cy), CPoint(m_nX, m_nY), CSize(m_nWidth, m_nHeight),
        static_cast<short>(LineHeight()));
    if (rWindow.IsRectEmpty()) {
        // The previous rectangle has to be invalidated before the assignment below overwrites it.
        RECT rOld = m_pPanel->m_rImeWindow;
        m_pPanel->InvalidateRect(&rOld);
    }
    m_pPanel->m_rImeWindow = rWindow;
    // The panel only borrows this font, which is a member of the field; OnKeyDown sets the pointer
    // back to NULL when it closes the input method.
    m_pPanel->m_pImeFont = &m_vfFont;
}
