// CUIControlEditMultiLine (see the header): construction, focus, layout, scrolling, mouse and
// drawing. The key handling is in CUIControlEditMultiLine_Keys.cpp.
#include "CUIControlEditMultiLine.h"

#include <string>

#include "CTavrelEngine.h"
#include "CTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "win32/Nls.h"
#include "win32/Rect.h"

namespace {

// Holds the manager's render lock for a change of what Render reads.
class CRenderLock {
public:
    // A NULL manager turns the lock into a no-op, so callers can pass GetManager() without
    // checking it first.
    explicit CRenderLock(CUIManager* pManager)
        : m_pManager(pManager)
    {
        if (m_pManager != NULL) {
            m_pManager->m_csRender.Lock();
        }
    }
    ~CRenderLock()
    {
        if (m_pManager != NULL) {
            m_pManager->m_csRender.Unlock();
        }
    }
    // A copied lock would unlock the same section a second time when it is destroyed.
    CRenderLock(const CRenderLock&) = delete;
    CRenderLock& operator=(const CRenderLock&) = delete;

private:
    CUIManager* m_pManager;
};

// Both kinds of break end a display line. Soft breaks come from the layout and are dropped by
// GetText, while hard breaks belong to the text.
BOOL IsBreakByte(char c)
{
    return c == CUIControlEditMultiLine::SOFT_BREAK || c == CUIControlEditMultiLine::HARD_BREAK;
}

// The smallest n in 0 .. nLength with fnWidth(n) >= nLimit, nLength + 1 when none. Widths grow with
// n; the search gallops from short prefixes so that a long piece is not measured whole.
template <class TWidth>
int FirstAtLeast(int nLength, int nLimit, TWidth fnWidth)
{
    // A limit of 0 or less is met by the empty prefix already. Past this point nLow = 0 satisfies
    // its invariant.
    if (fnWidth(0) >= nLimit) {
        return 0;
    }
    int nLow = 0; // fnWidth(nLow) < nLimit
    int nHigh = -1; // fnWidth(nHigh) >= nLimit
    // With doubling steps the probes fall at 16, 48, 112 and so on, each cut to nLength, so the
    // number of measurements follows the answer and not the length of the piece.
    int nStep = 16;
    while (nHigh == -1) {
        const int nProbe = nLow + nStep < nLength ? nLow + nStep : nLength;
        if (fnWidth(nProbe) >= nLimit) {
            nHigh = nProbe;
        } else if (nProbe == nLength) {
            // The probe was the whole piece and it is still narrower than the limit.
            return nLength + 1;
        } else {
            nLow = nProbe;
            nStep *= 2;
        }
    }
    // Bisection between the two bounds keeps both invariants. It ends when they are neighbours,
    // and then nHigh is the smallest length that reaches the limit.
    while (nHigh - nLow > 1) {
        const int nMid = nLow + (nHigh - nLow) / 2;
        if (fnWidth(nMid) >= nLimit) {
            nHigh = nMid;
        } else {
            nLow = nMid;
        }
    }
    return nHigh;
}

} // namespace

CUIControlEditMultiLine::CUIControlEditMultiLine(
    CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BOOL bRestoreOnCancel)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_ptTextOffset { 0, 0 }
    , m_nCaseMode(0)
    , m_nInputMode(0)
    , m_nRenderCount(0)
    , m_bFocused(FALSE)
    , m_nCursor(-1)
    , m_nFirstLine(0)
    , m_bRestoreOnCancel(bRestoreOnCancel)
    , m_bRecountVisible(TRUE)
    , m_nVisibleLines(0)
    , m_nTotalLines(0)
    , m_rgbText(RGB(200, 200, 200))
    , m_rgbBackground(RGB(60, 60, 60))
    , m_bDragging(FALSE)
    , m_nSelAnchor(-1)
    , m_nSelEnd(-1)
{
    if (pPanel == NULL || pControlInfo == NULL) {
        AssertionFailed(__LINE__, "TsUIControls", "panel != NULL && controlInfo != NULL", NULL);
    }
    CUIManager* pManager = GetManager();
    const BOOL bDouble = pManager != NULL && pManager->m_bDoubleSize;
    // The record holds its offsets for normal size, so in double size an nTextX of 3 becomes 6.
    const int nScale = bDouble ? 2 : 1;

    m_vcCursor.SetResRef(pControlInfo->refCursor, bDouble);
    m_vcCursor.SetSequence(pControlInfo->nCursorSequence);
    m_vcCursor.SetFrame(static_cast<SHORT>(pControlInfo->nCursorFrame));
    m_ptTextOffset.x = pControlInfo->nTextX * nScale;
    m_ptTextOffset.y = pControlInfo->nTextY * nScale;
    m_vfFont.SetResRef(pControlInfo->refFont, bDouble, TRUE);
    m_vfFont.SetColor(m_rgbText, m_rgbBackground, FALSE);
    // The multi-line reader hands +0x66 (case mode) in nMaxLength and +0x68 (input mode) in nCase.
    m_nCaseMode = pControlInfo->nMaxLength;
    m_nInputMode = pControlInfo->nCase;
    m_sText = pControlInfo->sText;

    m_nControlFlags = 1;
    SetReceiveMouseMove();
    // From here on the control's size is the size of its text area.
    m_nWidth -= m_ptTextOffset.x;
    m_nHeight -= m_ptTextOffset.y;

    // A record text is laid out at once so that the line counts describe it.
    if (!m_sText.IsEmpty()) {
        // The cursor is still -1 here, and Rewrap leaves it at -1 and shows the first line. During
        // construction this class's own EnsureCursorVisible runs, so a derived field's scroll bar
        // is not touched.
        Rewrap();
    }
}

CUIControlEditMultiLine::~CUIControlEditMultiLine() = default;

// ---- small services ---------------------------------------------------------------------------

BOOL CUIControlEditMultiLine::DBCSFlag()
{
    return g_pTessel != NULL && g_pTessel->m_bDBCSEnabled;
}

// A lead byte and the byte after it form a pair, unless that byte is a line break: a break is
// never taken as the second byte of a pair, so that pairs and lines agree.
BOOL CUIControlEditMultiLine::IsLead(int n) const
{
    // n must be the start of a character. The test looks at the byte's value alone, so a second
    // byte that falls in the lead range would also answer TRUE.
    return DBCSFlag() && n >= 0 && n + 1 < m_sText.GetLength()
        && IsDBCSLeadByte(static_cast<BYTE>(m_sText[n])) && !IsBreakByte(m_sText[n + 1]);
}

// Tells whether index n lies between the two bytes of a pair. A byte's value can't settle this, so
// the pairs are walked from the start of the text. With a pair at 0 and 1, n = 1 gives TRUE
// because the walk goes from 0 to 2, and n = 2 gives FALSE. The cost grows with n.
BOOL CUIControlEditMultiLine::SplitsPair(int n) const
{
    if (!DBCSFlag() || n <= 0 || n >= m_sText.GetLength()) {
        return FALSE;
    }
    int i = 0;
    while (i < n) {
        i += IsLead(i) ? 2 : 1;
    }
    return i != n;
}

// The result is at least 1, even without a loaded font, because RecountVisible and HitTest divide
// by it.
int CUIControlEditMultiLine::LineHeight()
{
    if (m_vfFont.m_cResCell.GetRes() == NULL) {
        return 1;
    }
    const int nHeight = UIFontHeight(m_vfFont, FALSE);
    return nHeight > 0 ? nHeight : 1;
}

// Brings m_nVisibleLines up to date if the flag asks for it. The flag starts as TRUE, so the first
// caller computes the value and later calls return at once. Code that reads m_nVisibleLines relies
// on this having run.
void CUIControlEditMultiLine::RecountVisible()
{
    if (!m_bRecountVisible) {
        return;
    }
    // The stored height already excludes the text offset, which thus counts twice here.
    const int nRoom = m_nHeight - m_ptTextOffset.y;
    m_nVisibleLines = nRoom > 0 ? nRoom / LineHeight() : 0;
    m_bRecountVisible = FALSE;
}

// Without a font the width is 0 for any text. As long as the limit is above 0, everything then
// fits and Rewrap puts in no soft breaks.
int CUIControlEditMultiLine::Width(const CString& s)
{
    if (s.IsEmpty() || m_vfFont.m_cResCell.GetRes() == NULL) {
        return 0;
    }
    const int nWidth = m_vfFont.GetStringLength(s, FALSE);
    return nWidth > 0 ? nWidth : 0;
}

int CUIControlEditMultiLine::Width(int nStart, int nLength)
{
    if (nLength <= 0) {
        return 0;
    }
    return Width(m_sText.Mid(nStart, nLength));
}

// Gives nLength + 1 when the whole stretch is narrower than nLimit. Callers have to allow for that
// value.
int CUIControlEditMultiLine::FirstPrefixAtLeast(int nStart, int nLength, int nLimit)
{
    return FirstAtLeast(nLength, nLimit, [&](int n) { return Width(nStart, n); });
}

// A text has one line more than it has breaks, so one ending in a break has an empty last line:
// "ab", break, "cd", break counts 3. The empty text counts 0 and not 1.
int CUIControlEditMultiLine::CountLines() const
{
    const int nLength = m_sText.GetLength();
    if (nLength == 0) {
        return 0;
    }
    const char* p = m_sText;
    int nLines = 1;
    for (int i = 0; i < nLength; i++) {
        if (IsBreakByte(p[i])) {
            nLines++;
        }
    }
    return nLines;
}

int CUIControlEditMultiLine::LineOfIndex(int n) const
{
    const int nLength = m_sText.GetLength();
    const char* p = m_sText;
    int nLine = 0;
    for (int i = 0; i < n && i < nLength; i++) {
        if (IsBreakByte(p[i])) {
            nLine++;
        }
    }
    return nLine;
}

int CUIControlEditMultiLine::LineStart(int nLine) const
{
    const int nLength = m_sText.GetLength();
    const char* p = m_sText;
    int nPos = 0;
    for (int nSeen = 0; nSeen < nLine; nSeen++) {
        while (nPos < nLength && !IsBreakByte(p[nPos])) {
            nPos++;
        }
        if (nPos >= nLength) {
            return nLength;
        }
        nPos++;
    }
    return nPos;
}

// The end is the index of the closing break, or the text length on the last line. The break itself
// is left out, so the next line starts at the end plus 1.
int CUIControlEditMultiLine::LineEnd(int nStart) const
{
    const int nLength = m_sText.GetLength();
    const char* p = m_sText;
    int nPos = nStart < 0 ? 0 : nStart;
    while (nPos < nLength && !IsBreakByte(p[nPos])) {
        nPos++;
    }
    return nPos;
}

// Inserts and keeps the cursor on the same character. At exactly the cursor's index the new text
// lands behind the cursor, which stays where it is. The selection and the line count are not
// adjusted here.
void CUIControlEditMultiLine::InsertAt(int nIndex, const CString& s)
{
    m_sText.Insert(nIndex, static_cast<LPCSTR>(s));
    if (nIndex < m_nCursor) {
        m_nCursor += s.GetLength();
    }
}

// A cursor inside the removed stretch falls back to its start. Removing 3 bytes at 4 takes a
// cursor at 6 to 4 and one at 9 to 6.
void CUIControlEditMultiLine::RemoveAt(int nIndex, int nCount)
{
    m_sText.Delete(nIndex, nCount);
    if (nIndex < m_nCursor) {
        m_nCursor = m_nCursor - nCount > nIndex ? m_nCursor - nCount : nIndex;
    }
}

// ---- focus and the simple slots --------------------------------------------------------------

void CUIControlEditMultiLine::SetActive(BOOL bActive)
{
    m_bActive = bActive ? 1 : 0;
}

void CUIControlEditMultiLine::SetFocus()
{
    {
        CRenderLock lock(GetManager());
        m_bFocused = TRUE;
        // The copy includes the soft breaks of the current layout. That does no harm when
        // CancelEdit puts it back, because the Rewrap that follows drops them and sets new ones.
        m_sSavedText = m_sText;
    }
    InvalidateRect();
    CTavrelEngine* pEngine = GetEngine();
    if (pEngine != NULL) {
        pEngine->EnableEditKeys(static_cast<SHORT>(m_nInputMode));
    }
}

// Undoes what SetFocus set up and closes an open IME as well. The typed text is left alone:
// putting the saved one back is CancelEdit's work, done before the capture is given up.
void CUIControlEditMultiLine::KillFocus()
{
    if (g_pTessel != NULL && g_pTessel->m_cImeUI.m_bImeOpen) {
        g_pTessel->m_cImeUI.CloseIme(g_pTessel->GetWnd()->m_hWnd);
    }
    {
        CRenderLock lock(GetManager());
        if (m_pPanel != NULL) {
            SetRectEmpty(&m_pPanel->m_rImeWindow);
            m_pPanel->m_pImeFont = NULL;
        }
    }
    CTavrelEngine* pEngine = GetEngine();
    if (pEngine != NULL) {
        pEngine->DisableEditKeys();
    }
    {
        CRenderLock lock(GetManager());
        m_bFocused = FALSE;
    }
    InvalidateRect();
}

// Draws nothing itself. It sets the count that NeedRender and Render test, and Render counts it
// down as it draws. A hidden control asks for nothing.
void CUIControlEditMultiLine::InvalidateRect()
{
    CUIManager* pManager = GetManager();
    if (IsVisible() && pManager != NULL) {
        pManager->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlEditMultiLine::NeedRender()
{
    CUIManager* pManager = GetManager();
    if (!IsVisible() || pManager == NULL) {
        return FALSE;
    }
    // The render count has its own lock, m_csInvalidate, apart from the render lock that guards
    // the text and the layout.
    pManager->m_csInvalidate.Lock();
    const BOOL bNeed = m_nRenderCount > 0;
    pManager->m_csInvalidate.Unlock();
    return bNeed;
}

// Stores the colours for the next draw. No redraw is requested here, so a caller that wants them
// shown at once has to ask for one.
void CUIControlEditMultiLine::SetTextColors(COLORREF rgbText, COLORREF rgbBackground)
{
    CRenderLock lock(GetManager());
    m_rgbText = rgbText;
    m_rgbBackground = rgbBackground;
}

void CUIControlEditMultiLine::OnEditReturn(CString /*sText*/) { }

// Returns the text without the breaks that wrapping put in, so the result does not depend on the
// width of the control. Hard breaks stay.
CString CUIControlEditMultiLine::GetText()
{
    CRenderLock lock(GetManager());
    CString sText = m_sText;
    sText.Remove(SOFT_BREAK);
    return sText;
}

void CUIControlEditMultiLine::SetText(CString sText)
{
    BOOL bEmptied = FALSE;
    {
        CRenderLock lock(GetManager());
        // Set even when the text turns out to be unchanged, so that a later cancel goes back to
        // this text and not to an earlier one.
        m_sSavedText = sText;
        // The stored text carries its soft breaks, so a text that is wrapped does not compare
        // equal to its plain form. It is laid out again and the cursor goes to the start.
        if (m_sText == sText) {
            return;
        }
        m_sText = sText;
        m_nCursor = 0;
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
        if (!m_sText.IsEmpty()) {
            Rewrap();
        } else {
            m_nTotalLines = 0;
            m_nFirstLine = 0;
            bEmptied = TRUE;
        }
    }
    // Only the emptied field needs this call. In the other case Rewrap ends in
    // EnsureCursorVisible, through which the note field updates its bar.
    if (bEmptied) {
        UpdateScrollBar();
    }
    InvalidateRect();
}

// Unlike SetText with an empty string, this leaves m_sSavedText alone, so a cancel that restores
// still brings the earlier text back.
void CUIControlEditMultiLine::ClearText()
{
    {
        CRenderLock lock(GetManager());
        m_sText.Empty();
        m_nCursor = 0;
        m_nTotalLines = 0;
        m_nFirstLine = 0;
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
    }
    UpdateScrollBar();
    InvalidateRect();
}

// The plain field has no scroll bar to drive. CUIControlEditMultiLineNote supplies the version
// that does the work.
void CUIControlEditMultiLine::UpdateScrollBar() { }

// ---- layout ------------------------------------------------------------------------------------

int CUIControlEditMultiLine::Rewrap()
{
    // Lays the whole text out anew: soft breaks are dropped, hard ones kept, and each paragraph is
    // cut into lines for the current width in a second buffer, which then replaces m_sText.
    // SetText and CancelEdit call this with the render lock held, because Render reads the fields
    // changed here.
    RecountVisible();
    const int nLimit = WidthLimit();
    const BOOL bDBCS = DBCSFlag();

    // 1. The text without its soft breaks; the cursor moves back for each one before it.
    const char* pOld = m_sText;
    const int nOldLength = m_sText.GetLength();
    std::string sPlain;
    sPlain.reserve(static_cast<size_t>(nOldLength));
    int nCursor = m_nCursor;
    for (int i = 0; i < nOldLength; i++) {
        if (pOld[i] == SOFT_BREAK) {
            // A cursor at 7 with soft breaks at 3 and 5 becomes 5 in the plain text.
            if (i < m_nCursor) {
                nCursor--;
            }
        } else {
            sPlain += pOld[i];
        }
    }
    // Cuts are compared with this fixed plain position, while nCursor moves on with each soft
    // break that is put in before it.
    const int nPlainCursor = nCursor;
    const int nLength = static_cast<int>(sPlain.size());
    const BOOL bFont = m_vfFont.m_cResCell.GetRes() != NULL;

    // 2. Pieces from each position to the next hard break; a piece that follows a soft break
    // starts with that break (and its width counts).
    std::string sOut;
    sOut.reserve(sPlain.size() + sPlain.size() / 16 + 16);
    int nLines = 0;
    int nPos = 0;
    // Starting below nPos makes the first pass search. After a hard break nPos lies past nHard,
    // which starts the next search; after a soft cut it does not, and the value is kept.
    int nHard = -1;
    BOOL bPendingSoft = FALSE;
    while (nPos < nLength) {
        const int nPrefix = bPendingSoft ? 1 : 0;
        // Pieces cut by soft breaks share their hard break: it is searched once per paragraph.
        if (nHard < nPos) {
            nHard = nPos;
            while (nHard < nLength && sPlain[static_cast<size_t>(nHard)] != HARD_BREAK) {
                if (bDBCS && nHard + 1 < nLength && IsDBCSLeadByte(static_cast<BYTE>(sPlain[static_cast<size_t>(nHard)]))
                    && !IsBreakByte(sPlain[static_cast<size_t>(nHard + 1)])) {
                    nHard += 2;
                } else {
                    nHard++;
                }
            }
            if (nHard > nLength) {
                nHard = nLength;
            }
        }
        // The piece in logical bytes: [soft break] + sPlain[nPos, nHard).
        const int nPieceLength = nPrefix + (nHard - nPos);
        // Maps an index within the piece to its byte. With a soft break in front and nPos = 40,
        // index 0 is the break and index 1 is plain byte 40.
        auto fnByte = [&](int i) -> char {
            return i < nPrefix ? SOFT_BREAK : sPlain[static_cast<size_t>(nPos + i - nPrefix)];
        };
        auto fnWidth = [&](int n) -> int {
            if (n <= 0 || !bFont) {
                return 0;
            }
            CString s;
            if (nPrefix != 0) {
                s = CString(SOFT_BREAK);
                // The soft break takes one of the n bytes, so n - 1 come from the plain text.
                s += CString(sPlain.data() + nPos, n - 1);
            } else {
                s = CString(sPlain.data() + nPos, n);
            }
            const int nWidth = m_vfFont.GetStringLength(s, FALSE);
            return nWidth > 0 ? nWidth : 0;
        };
        // A result above nPieceLength means that the whole rest of the paragraph fits on one line.
        const int nFirstTooWide = FirstAtLeast(nPieceLength, nLimit, fnWidth);
        BOOL bBreak = FALSE;
        int nCut = 0;
        if (nFirstTooWide <= nPieceLength) {
            // The longest prefix narrower than W, never splitting a pair.
            int nFit = nFirstTooWide - 1;
            auto fnSplits = [&](int n) {
                // The break in front of a piece and the two ends of the piece can't split a pair.
                // The walk may start at the plain part because earlier cuts were placed on
                // character boundaries.
                if (!bDBCS || n <= nPrefix || n >= nPieceLength) {
                    return FALSE;
                }
                // Walk the pairs of the plain part up to n.
                int i = nPrefix;
                while (i < n) {
                    const BYTE c = static_cast<BYTE>(fnByte(i));
                    i += (IsDBCSLeadByte(c) && i + 1 < nPieceLength && !IsBreakByte(fnByte(i + 1))) ? 2 : 1;
                }
                return i != n ? TRUE : FALSE;
            };
            if (nFit > 0 && fnSplits(nFit)) {
                nFit--;
            }
            // The last space at an index above 0 that still fits wins.
            int nSpace = -1;
            // The search starts at index nFit, the byte just after the longest fitting prefix, so
            // a space may hang over the edge. In "hello world foo" with 11 bytes fitting, the
            // space at index 11 wins and the line is "hello world " with 12 bytes. With 8 fitting,
            // the space at 5 wins and the line is "hello ".
            for (int i = nFit; i > 0; i--) {
                if (fnByte(i) == ' ' && !fnSplits(i)) {
                    nSpace = i;
                    break;
                }
            }
            int n = nSpace > 0 ? nSpace : nFit;
            // At least one character (a pair counts as one).
            int nMinimum = 1;
            if (bDBCS && nPrefix == 0 && nPieceLength > 1 && IsDBCSLeadByte(static_cast<BYTE>(fnByte(0)))
                && !IsBreakByte(fnByte(1))) {
                nMinimum = 2;
            }
            if (n < nMinimum) {
                n = nMinimum;
            }
            // The break goes after the first n + 1 bytes, so a breaking space stays on the line.
            nCut = n + 1;
            if (bDBCS && fnSplits(nCut)) {
                nCut++;
            }
            // A cut that would fall on the end of the piece is dropped, as a soft break there
            // would add an empty line. The piece then goes out whole.
            bBreak = nCut < nPieceLength;
        }
        if (!bBreak) {
            // The piece is one line: past the hard break (or to the end).
            if (nPrefix != 0) {
                sOut += SOFT_BREAK;
            }
            sOut.append(sPlain, static_cast<size_t>(nPos), static_cast<size_t>(nHard - nPos));
            nPos = nHard;
            if (nPos < nLength) {
                sOut += HARD_BREAK;
                nPos++;
            }
            bPendingSoft = FALSE;
        } else {
            // nCut counts the soft break in front, the plain text does not. From nPos = 40 a cut
            // at 12 with that break in front lands at 51.
            const int nPlainCut = nPos + nCut - nPrefix;
            if (nPrefix != 0) {
                sOut += SOFT_BREAK;
            }
            sOut.append(sPlain, static_cast<size_t>(nPos), static_cast<size_t>(nPlainCut - nPos));
            // A soft break before the cursor moves it on; one exactly at it leaves it above.
            if (nPlainCut < nPlainCursor) {
                nCursor++;
            }
            nPos = nPlainCut;
            // The break is not written yet. The next pass puts it at the head of its own piece,
            // where it is measured too.
            bPendingSoft = TRUE;
        }
        nLines++;
    }
    if (bPendingSoft) {
        // Cannot happen (a break is never put at a piece's end); kept as a line of its own.
        sOut += SOFT_BREAK;
        nLines++;
    }
    // 3. A final hard break begins one more, empty line (a break is never the second byte of a pair).
    if (nLength > 0 && sPlain[static_cast<size_t>(nLength - 1)] == HARD_BREAK) {
        nLines++;
    }
    m_sText = CString(sOut.data(), static_cast<int>(sOut.size()));
    m_nCursor = nCursor;
    m_nTotalLines = nLines;

    // 4. The view follows the cursor (the scroll bar too), then the cursor is cut to the text.
    EnsureCursorVisible();
    if (m_nCursor > m_sText.GetLength()) {
        m_nCursor = m_sText.GetLength();
    }
    // A cursor kept over a text put back (Escape, cancel) never rests inside a pair.
    if (SplitsPair(m_nCursor)) {
        m_nCursor--;
    }
    // The count agrees with what CountLines would find in the new text.
    return m_nTotalLines;
}

// Makes the line from nStart to nEnd shorter by moving its last word to the next line, and sets
// nEnd to the new, nearer end. "the quick brown " with nEnd = 16 finds the space at 9 and breaks
// at 10, leaving "the quick ". FALSE means that the line can't give anything up without becoming
// empty.
BOOL CUIControlEditMultiLine::MoveLastWordDown(int nStart, int& nEnd)
{
    // The word: the bytes after the last space before the line's final byte, or the last two.
    const int nLength = nEnd - nStart;
    if (nLength < 2) {
        return FALSE;
    }
    int nWord = -1;
    // The search skips the line's final byte, which is normally the space the line was broken at.
    // That space moves down together with its word.
    for (int i = nEnd - 2; i >= nStart; i--) {
        if (m_sText[i] == ' ') {
            nWord = i + 1;
            break;
        }
    }
    if (nWord == -1) {
        nWord = nEnd - 2;
    }
    if (nWord <= nStart) {
        return FALSE;
    }
    // Where a soft break closes the line, the word joins the front of the next line and the line
    // count stays the same. A hard break is kept, so the word gets a new line before it and the
    // count grows by one.
    const BOOL bSoftEnd = nEnd < m_sText.GetLength() && m_sText[nEnd] == SOFT_BREAK;
    // Closing soft break removed first (it lies after the word), then the new one put in.
    if (bSoftEnd) {
        RemoveAt(nEnd, 1);
    }
    // InsertAt and RemoveAt carry the cursor along, so it stays with its character while the
    // breaks move around it.
    InsertAt(nWord, CString(SOFT_BREAK));
    nEnd = nWord;
    return TRUE;
}

// Repairs the layout after an insertion without going through the whole text. TRUE means that the
// layout stands, FALSE makes UpdateLayout run Rewrap.
BOOL CUIControlEditMultiLine::LayoutAfterInsert()
{
    const int nLimit = WidthLimit();
    const int nLength = m_sText.GetLength();
    // When typing at the end, only the last line can have grown. If it still fits there is nothing
    // to do, otherwise a full Rewrap takes over.
    if (m_nCursor >= nLength) {
        const int nLastStart = LineStart(m_nTotalLines > 0 ? LineOfIndex(nLength) : 0);
        return Width(nLastStart, nLength - nLastStart) < nLimit;
    }
    const int nLine = LineOfIndex(m_nCursor);
    const int nStart = LineStart(nLine);
    int nEnd = LineEnd(nStart);
    // The line still fits, so the lines below it are unchanged as well.
    if (Width(nStart, nEnd - nStart) < nLimit) {
        return TRUE;
    }
    BOOL bMoved = FALSE;
    // The cursor's line gives up words while it is too wide (once when exactly W wide).
    do {
        if (!MoveLastWordDown(nStart, nEnd)) {
            break;
        }
        bMoved = TRUE;
    } while (Width(nStart, nEnd - nStart) > nLimit);
    // Then each following line that grew too wide passes its last words on in the same way.
    while (bMoved && nEnd < m_sText.GetLength()) {
        // nEnd is the index of the soft break just put in, so the line that took the word starts
        // right after it.
        const int nNext = nEnd + 1;
        int nNextEnd = LineEnd(nNext);
        // The first line that can hold what it was given ends the chain, because nothing below it
        // has changed.
        if (Width(nNext, nNextEnd - nNext) <= nLimit) {
            break;
        }
        BOOL bAny = FALSE;
        while (Width(nNext, nNextEnd - nNext) > nLimit) {
            if (!MoveLastWordDown(nNext, nNextEnd)) {
                break;
            }
            bAny = TRUE;
        }
        if (!bAny) {
            break;
        }
        nEnd = nNextEnd;
    }
    // EnsureCursorVisible compares this count with the visible lines, so it has to be right before
    // that call.
    m_nTotalLines = CountLines();
    if (bMoved) {
        EnsureCursorVisible();
    }
    return TRUE;
}

// Fills lines up again after a deletion by pulling first words upward across soft breaks. FALSE
// sends UpdateLayout to Rewrap. Breaks already moved by then do not matter, because Rewrap drops
// the soft ones.
BOOL CUIControlEditMultiLine::LayoutAfterDelete()
{
    const int nLimit = WidthLimit();
    const int nCursorLine = LineOfIndex(m_nCursor);
    // Without a line above the cursor's there is no place for this method to start from, so the
    // full layout is used.
    if (nCursorLine == 0) {
        return FALSE;
    }
    // Work starts one line above the cursor, because the cursor's line may now begin with a word
    // short enough to fit there.
    int nStart = LineStart(nCursorLine - 1);
    for (;;) {
        BOOL bGained = FALSE;
        for (;;) {
            const int nEnd = LineEnd(nStart);
            // Words move up within a paragraph. A hard break or the end of the text stops the
            // filling.
            if (nEnd >= m_sText.GetLength() || m_sText[nEnd] != SOFT_BREAK) {
                break;
            }
            const int nNext = nEnd + 1;
            // A next line that is empty or starts with a space has no first word to measure, so
            // the full layout decides.
            if (nNext >= m_sText.GetLength() || m_sText[nNext] == ' ' || IsBreakByte(m_sText[nNext])) {
                return FALSE;
            }
            // The next line's first word, up to the next space or break.
            int nWordEnd = nNext;
            while (nWordEnd < m_sText.GetLength() && m_sText[nWordEnd] != ' ' && !IsBreakByte(m_sText[nWordEnd])) {
                nWordEnd++;
            }
            if (Width(nStart, nEnd - nStart) + Width(nNext, nWordEnd - nNext) > nLimit) {
                break;
            }
            // The word moves up: the soft break goes after the word and the byte following it.
            RemoveAt(nEnd, 1);
            const int nAfter = nWordEnd - 1; // index of the byte after the word, shifted by one
            if (nAfter < m_sText.GetLength() && m_sText[nAfter] == ' ') {
                // In "ab ", soft break, "cd ef" the word ends at 6. With the old break gone, the
                // space is at 5 and the new break goes in at 6, giving "ab cd ", break, "ef".
                // Without text after the space no new break is needed.
                if (nAfter + 1 < m_sText.GetLength() && !IsBreakByte(m_sText[nAfter + 1])) {
                    InsertAt(nAfter + 1, CString(SOFT_BREAK));
                }
            }
            // A word followed by a break or by the end joins with the whole rest of its line.
            bGained = TRUE;
        }
        // A line that gained nothing leaves the one below it untouched, so the rest of the
        // paragraph still stands.
        if (!bGained) {
            break;
        }
        const int nEnd = LineEnd(nStart);
        if (nEnd >= m_sText.GetLength() || m_sText[nEnd] != SOFT_BREAK) {
            break;
        }
        // The next line has lost its start and may now have room for words from the line after it.
        nStart = nEnd + 1;
    }
    m_nTotalLines = CountLines();
    EnsureCursorVisible();
    return TRUE;
}

// Picks the cheapest layout that suits the change. The partial methods work on the lines near the
// cursor and report FALSE when they can't finish, and Rewrap then does the whole job.
void CUIControlEditMultiLine::UpdateLayout(int nMode)
{
    RecountVisible();
    // The partial methods cut by single bytes and know nothing of pairs, so double-byte text goes
    // through Rewrap, which does.
    if (DBCSFlag()) {
        nMode = LAYOUT_FULL;
    }
    BOOL bDone = FALSE;
    if (nMode == LAYOUT_INSERT) {
        bDone = LayoutAfterInsert();
    } else if (nMode == LAYOUT_DELETE) {
        bDone = LayoutAfterDelete();
    }
    if (!bDone) {
        Rewrap();
    }
    // LayoutAfterInsert can return TRUE early without counting, for example when its line still
    // fits.
    m_nTotalLines = CountLines();
}

// Moves the view by as little as it can to bring the cursor's line in. It reads m_nTotalLines and
// m_nVisibleLines, so both must be current when it is called.
void CUIControlEditMultiLine::EnsureCursorVisible()
{
    if (m_nVisibleLines >= m_nTotalLines) {
        m_nFirstLine = 0;
        return;
    }
    const int nLength = m_sText.GetLength();
    if (m_nCursor <= 0) {
        m_nFirstLine = 0;
        return;
    }
    if (m_nCursor >= nLength) {
        m_nFirstLine = m_nTotalLines - m_nVisibleLines;
        return;
    }
    const int nLine = LineOfIndex(m_nCursor);
    if (nLine > m_nFirstLine && nLine < m_nFirstLine + m_nVisibleLines) {
        if (m_nTotalLines - m_nFirstLine >= m_nVisibleLines) {
            return;
        }
        m_nFirstLine = m_nTotalLines - m_nVisibleLines;
    }
    if (m_nFirstLine < nLine) {
        const int nFirst = nLine - m_nVisibleLines + 1;
        m_nFirstLine = nFirst > 0 ? nFirst : 0;
    } else {
        // A cursor on or above the first line makes its own line the top row.
        m_nFirstLine = nLine;
    }
}

// ---- scrolling ---------------------------------------------------------------------------------

void CUIControlEditMultiLine::ScrollLineUp()
{
    {
        // Scrolling changes the first line shown and leaves the cursor where it is, so the cursor
        // can go out of view.
        CRenderLock lock(GetManager());
        if (m_nFirstLine > 0) {
            m_nFirstLine--;
        }
    }
    UpdateScrollBar();
    InvalidateRect();
}

void CUIControlEditMultiLine::ScrollLineDown()
{
    {
        CRenderLock lock(GetManager());
        int nFirst = m_nFirstLine + 1;
        // The last allowed first line is total minus visible. For a text shorter than the view
        // this is negative (5 - 8 = -3), and the next step raises it to 0.
        if (nFirst > m_nTotalLines - m_nVisibleLines) {
            nFirst = m_nTotalLines - m_nVisibleLines;
        }
        m_nFirstLine = nFirst > 0 ? nFirst : 0;
    }
    UpdateScrollBar();
    InvalidateRect();
}

void CUIControlEditMultiLine::ScrollPageUp(DWORD nLines)
{
    {
        CRenderLock lock(GetManager());
        // Taking the low 15 bits keeps the count from being negative, and the test below limits it
        // to one page.
        int n = static_cast<int>(nLines & 0x7FFF);
        if (n > m_nVisibleLines) {
            n = m_nVisibleLines;
        }
        const int nFirst = m_nFirstLine - n;
        m_nFirstLine = nFirst > 0 ? nFirst : 0;
    }
    UpdateScrollBar();
    InvalidateRect();
}

void CUIControlEditMultiLine::ScrollPageDown(DWORD nLines)
{
    {
        CRenderLock lock(GetManager());
        // A text that fits completely stays at the top, so the subtraction further down can't go
        // negative.
        if (m_nTotalLines <= m_nVisibleLines) {
            m_nFirstLine = 0;
        } else {
            int n = static_cast<int>(nLines & 0x7FFF);
            if (n > m_nVisibleLines) {
                n = m_nVisibleLines;
            }
            int nFirst = m_nFirstLine + n;
            if (nFirst > m_nTotalLines - m_nVisibleLines) {
                nFirst = m_nTotalLines - m_nVisibleLines;
            }
            m_nFirstLine = nFirst;
        }
    }
    UpdateScrollBar();
    InvalidateRect();
}

void CUIControlEditMultiLine::ScrollToPosition(int nPosition, int nRange)
{
    {
        CRenderLock lock(GetManager());
        // The test on nRange keeps the division below from dividing by zero.
        if (nRange > 0 && m_nTotalLines >= m_nVisibleLines) {
            const int nSpan = m_nTotalLines - m_nVisibleLines;
            const int nFirst = static_cast<int>(static_cast<double>(nPosition) / nRange * nSpan);
            if (nFirst != m_nFirstLine && nFirst >= 0 && nFirst <= nSpan) {
                m_nFirstLine = nFirst;
            }
        }
    }
    UpdateScrollBar();
    InvalidateRect();
}

void CUIControlEditMultiLine::ScrollToEnd()
{
    {
        CRenderLock lock(GetManager());
        // A text shorter than the view gives a negative value here, which becomes 0.
        const int nFirst = m_nTotalLines - m_nVisibleLines;
        m_nFirstLine = nFirst > 0 ? nFirst : 0;
    }
    UpdateScrollBar();
    InvalidateRect();
}

// ---- mouse -------------------------------------------------------------------------------------

int CUIControlEditMultiLine::HitTest(int x, int y)
{
    // Turns a point relative to the text area into a text index. The row gives the line, then the
    // width of the line's prefixes gives the place within it.
    RecountVisible();
    int nRow = y / LineHeight();
    if (nRow > m_nVisibleLines) {
        nRow = m_nVisibleLines;
    }
    if (nRow < 0) {
        nRow = 0;
    }
    int nLine = nRow + m_nFirstLine;
    if (nLine > m_nTotalLines) {
        nLine = m_nTotalLines;
    }
    const int nLength = m_sText.GetLength();
    const int nStart = LineStart(nLine);
    // A point below the last line, or on an empty last line, means the end of the text.
    if (nStart >= nLength) {
        return nLength;
    }
    const int nEnd = LineEnd(nStart);
    // To the right of the line's text the cursor goes to the line's end, before its break.
    if (Width(nStart, nEnd - nStart) < x) {
        return nEnd;
    }
    const int n = FirstPrefixAtLeast(nStart, nEnd - nStart, x);
    // The index in front of the character under the point is wanted. With prefix widths 0, 10, 20
    // and 30, x = 14 gives n = 2 and so index 1. An x of 0 gives n = 0, and the result is raised
    // back to the line's start.
    int nResult = nStart + n - 1;
    if (nResult < nStart) {
        nResult = nStart;
    }
    if (SplitsPair(nResult)) {
        // A hit on the second half of a pair moves to the front of the pair.
        nResult--;
    }
    return nResult < nLength ? nResult : nLength;
}

// Takes the focus from whichever control holds the capture, which the manager names and which need
// not be this one. Its KillFocus runs before the capture is cleared.
void CUIControlEditMultiLine::EndKeyboardCapture()
{
    CUIManager* pManager = GetManager();
    if (pManager == NULL) {
        return;
    }
    CUIControlBase* pFocus = pManager->GetCapture();
    if (pFocus != NULL) {
        pFocus->KillFocus();
    }
    pManager->ClearCapture();
}

void CUIControlEditMultiLine::CancelEdit()
{
    {
        CRenderLock lock(GetManager());
        // Fields built with the flag off, such as the note field, keep what was typed.
        if (m_bRestoreOnCancel) {
            m_sText = m_sSavedText;
            // The saved text may be shorter than the edited one. Rewrap lays it out and cuts the
            // cursor to its length.
            Rewrap();
        }
        m_nSelAnchor = -1;
        m_nSelEnd = -1;
    }
    // Called with the render lock released, since KillFocus takes it on its own. KillFocus also
    // asks for the redraw.
    EndKeyboardCapture();
}

BOOL CUIControlEditMultiLine::OnLButtonDown(int x, int y)
{
    if (!m_bActive) {
        return FALSE;
    }
    // The point is made relative to the text area, the same area that m_nWidth and m_nHeight
    // describe after the constructor's subtraction.
    const int xText = x - (m_nX + m_ptTextOffset.x);
    const int yText = y - (m_nY + m_ptTextOffset.y);
    if (xText < 0 || yText < 0 || xText > m_nWidth || yText > m_nHeight) {
        // A click outside ends an edit in progress as a cancel does. Without the focus it just
        // drops the selection.
        if (m_bFocused) {
            CancelEdit();
        } else {
            CRenderLock lock(GetManager());
            m_nSelAnchor = -1;
            m_nSelEnd = -1;
        }
        return TRUE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // Holding the button capture lets the drag go on outside the control. OnLButtonUp
        // exchanges it for the keyboard.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    }
    CTavrelEngine* pEngine = GetEngine();
    const BOOL bShift = pEngine != NULL && pEngine->GetShiftKey();
    int nHit;
    {
        CRenderLock lock(pManager);
        nHit = HitTest(xText, yText);
        m_nCursor = nHit;
        m_nSelEnd = nHit;
        // With Shift held the old anchor stays, so the selection runs from there to the click:
        // anchor 4 and a hit at 10 select 4 to 10.
        if (!bShift) {
            m_nSelAnchor = nHit;
        }
        m_bDragging = TRUE;
    }
    if (nHit != m_sText.GetLength()) {
        InvalidateRect();
    }
    return TRUE;
}

void CUIControlEditMultiLine::OnMouseMove(int x, int y)
{
    if (!m_bActive || !m_bDragging) {
        return;
    }
    int xText = x - (m_nX + m_ptTextOffset.x);
    int yText = y - (m_nY + m_ptTextOffset.y);
    // Dragging past the left or right edge counts as the edge itself, so the selection can reach
    // the line's start or end.
    if (xText < 1) {
        xText = 1;
    }
    if (xText > m_nWidth) {
        xText = m_nWidth;
    }
    BOOL bScrolled = FALSE;
    int nHit;
    {
        CRenderLock lock(GetManager());
        RecountVisible();
        if (yText < 0) {
            if (m_nFirstLine > 0) {
                m_nFirstLine--;
                EnsureCursorVisible();
                bScrolled = TRUE;
            }
            yText = 0;
        } else if (yText > m_nHeight) {
            if (m_nFirstLine + m_nVisibleLines < m_nTotalLines) {
                m_nFirstLine++;
                EnsureCursorVisible();
                bScrolled = TRUE;
            }
            // A pointer below the area is read as its last row of pixels, as one above it is read
            // as the first, which keeps the hit within the view.
            yText = m_nHeight - 1;
        }
        nHit = HitTest(xText, yText);
        m_nCursor = nHit;
        // A drag moves the cursor and the selection's end together, and the anchor stays where the
        // button went down.
        m_nSelEnd = nHit;
    }
    (void)bScrolled;
    if (nHit != m_sText.GetLength()) {
        InvalidateRect();
    }
}

void CUIControlEditMultiLine::OnLButtonUp(int /*x*/, int /*y*/)
{
    if (!m_bActive) {
        return;
    }
    m_bDragging = FALSE;
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->SetCapture(this, CUIManager::CAPTURE_KEYBOARD);
    }
    {
        CRenderLock lock(pManager);
        // Equal ends mean a click without a drag, so no selection is left. The anchor keeps its
        // place for a later Shift click.
        if (m_nSelAnchor != -1 && m_nSelAnchor == m_nSelEnd) {
            m_nCursor = m_nSelAnchor;
            m_nSelEnd = -1;
        }
    }
    InvalidateRect();
}

BOOL CUIControlEditMultiLine::OnRButtonDown(int x, int y)
{
    if (!m_bActive) {
        return FALSE;
    }
    const int xText = x - (m_nX + m_ptTextOffset.x);
    const int yText = y - (m_nY + m_ptTextOffset.y);
    const BOOL bOutside = xText < 0 || yText < 0 || xText > m_nWidth || yText > m_nHeight;
    // The right button just cancels an edit from outside the area. Within it the click is taken
    // but changes nothing.
    if (bOutside && m_bFocused) {
        CancelEdit();
    }
    return TRUE;
}

// ---- drawing -----------------------------------------------------------------------------------

BOOL CUIControlEditMultiLine::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (pManager == NULL) {
        return FALSE;
    }
    if (!bForce) {
        pManager->m_csInvalidate.Lock();
        const BOOL bDue = m_nRenderCount > 0;
        pManager->m_csInvalidate.Unlock();
        if (!bDue) {
            return FALSE;
        }
    }
    RecountVisible();
    // The pass counts as done even if a later step draws nothing, as with no video mode, a text
    // area outside the clip or a refused lock.
    pManager->DecrementRenderCount(m_nRenderCount);

    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL) {
        return TRUE;
    }
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    const int xOrigin = ptPanel.x + m_nX + m_ptTextOffset.x;
    const int yOrigin = ptPanel.y + m_nY + m_ptTextOffset.y;
    const RECT rText = { xOrigin + 1, yOrigin + 1, xOrigin + 1 + m_nWidth, yOrigin + 1 + m_nHeight };
    RECT rLock;
    // Only the part of the text area inside the clip is locked and drawn.
    if (!IntersectRect(&rLock, &rText, &m_rClip)) {
        return TRUE;
    }
    if (!pMode->BKLock(rLock)) {
        return TRUE;
    }
    const RECT rLocal = { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
    // Drawing positions are relative to the locked part. If the text starts at 100 and the clip at
    // 110, xLeft is -10 and the first pixels fall outside.
    const int xLeft = rText.left - rLock.left;
    const int yTop = rText.top - rLock.top;

    if (m_vfFont.m_cResCell.GetRes() != NULL) {
        const int nLineHeight = LineHeight();
        const int nBase = UIFontBaseHeight(m_vfFont, FALSE);
        const int nLength = m_sText.GetLength();
        const char* p = m_sText;
        const BOOL bSelection = HasSelection();
        // A selection dragged backwards has its anchor after its end, so the two are put in order.
        // Both are then held within the text.
        int nSelStart = bSelection ? (m_nSelAnchor < m_nSelEnd ? m_nSelAnchor : m_nSelEnd) : 0;
        int nSelStop = bSelection ? (m_nSelAnchor < m_nSelEnd ? m_nSelEnd : m_nSelAnchor) : 0;
        nSelStart = nSelStart < 0 ? 0 : (nSelStart > nLength ? nLength : nSelStart);
        nSelStop = nSelStop < 0 ? 0 : (nSelStop > nLength ? nLength : nSelStop);

        int nCursorRow = -1;
        int nCursorX = 0;
        // The loop below does not run for an empty text, so its cursor row is set here.
        if (nLength == 0 && m_nCursor == 0 && m_nFirstLine == 0) {
            nCursorRow = 0;
        }
        int nStart = 0;
        int nLine = 0;
        // nStart may equal nLength, which lets the empty line after a final break have its turn
        // and show the cursor. The next start is then nLength + 1 and ends the loop. Lines above
        // the view are walked just to find their breaks.
        while (nStart <= nLength && nLine < m_nFirstLine + m_nVisibleLines && nLength > 0) {
            int nEnd = nStart;
            while (nEnd < nLength && !IsBreakByte(p[nEnd])) {
                nEnd++;
            }
            if (nLine >= m_nFirstLine) {
                const int nRow = nLine - m_nFirstLine;
                // A cursor on a break belongs to the line the break closes. Line ranges do not
                // overlap, so a single row can match.
                if (m_nCursor >= nStart && m_nCursor <= nEnd) {
                    nCursorRow = nRow;
                    nCursorX = Width(nStart, m_nCursor - nStart);
                }
                const int y = yTop + nBase + nRow * nLineHeight;
                // The selection does not touch this line, so it goes out in one piece in the
                // normal colour.
                if (!bSelection || nSelStop <= nStart || nSelStart >= nEnd) {
                    m_vfFont.SetColor(m_rgbText, m_rgbBackground, TRUE);
                    pMode->TextOut(&m_vfFont, m_sText.Mid(nStart, nEnd - nStart), xLeft, y, rLocal, 0, FALSE);
                } else {
                    // Before, inside and after the selection, each piece starting where the last ended.
                    const int aBounds[4] = { nStart, nSelStart > nStart ? nSelStart : nStart,
                        nSelStop < nEnd ? nSelStop : nEnd, nEnd };
                    int x = xLeft;
                    for (int nPiece = 0; nPiece < 3; nPiece++) {
                        const int nFrom = aBounds[nPiece];
                        const int nTo = aBounds[nPiece + 1];
                        // For a line from 10 to 30 and a selection from 15 to 40 the bounds are
                        // 10, 15, 30 and 30. The third piece is empty and is skipped.
                        if (nTo <= nFrom) {
                            continue;
                        }
                        const CString sPiece = m_sText.Mid(nFrom, nTo - nFrom);
                        m_vfFont.SetColor(nPiece == 1 ? SELECTION_COLOR : m_rgbText, m_rgbBackground, TRUE);
                        pMode->TextOut(&m_vfFont, sPiece, x, y, rLocal, 0, FALSE);
                        x += Width(sPiece);
                    }
                }
            }
            nLine++;
            nStart = nEnd + 1;
        }
        // The last piece drawn may have left the selection colour in the font.
        m_vfFont.SetColor(m_rgbText, m_rgbBackground, FALSE);

        CResCell* pCursorRes = m_vcCursor.m_cResCell.GetRes();
        // The row is still -1 when the cursor's line is scrolled out of view, and then no cursor
        // is drawn.
        if (m_bFocused && nCursorRow >= 0 && pCursorRes != NULL) {
            if (pCursorRes->Demand() != NULL) {
                // The cell draws with its own colours, not those of the last image realised.
                m_vcCursor.RealizePalette(CVIDIMG_TRANSPARENT);
                CPoint ptCentre(0, 0);
                m_vcCursor.GetCurrentCenterPoint(ptCentre, TRUE);
                pMode->BKRender(&m_vcCursor, xLeft + ptCentre.x + nCursorX,
                    yTop + ptCentre.y + nCursorRow * nLineHeight, rLocal, TRUE, CVIDIMG_TRANSPARENT);
            }
            pCursorRes->Release();
        }
    }
    pMode->BKUnlock();
    return TRUE;
}

// ---- the note field ------------------------------------------------------------------------------

CUIControlEditMultiLineNote::CUIControlEditMultiLineNote(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEditMultiLine(pPanel, pControlInfo, FALSE)
    , m_nScrollBarId(pControlInfo != NULL ? pControlInfo->nScrollBarId : 0xFFFFFFFF)
    , m_bFlag0(0)
    , m_bFlag1(0)
    , m_bScrollUpHeld(0)
    , m_bScrollDownHeld(0)
{
}

CUIControlEditMultiLineNote::~CUIControlEditMultiLineNote() = default;

// Each time the view follows the cursor, the linked scroll bar follows too, including at the end
// of Rewrap.
void CUIControlEditMultiLineNote::EnsureCursorVisible()
{
    CUIControlEditMultiLine::EnsureCursorVisible();
    UpdateScrollBar();
}

void CUIControlEditMultiLineNote::UpdateScrollBar()
{
    // This id stands for no linked bar. The constructor also uses it when there is no control
    // record.
    if (m_nScrollBarId == 0xFFFFFFFF || m_pPanel == NULL) {
        return;
    }
    // A linked id naming no control, or a control of another kind, counts as none.
    CUIControlScrollBar* pScrollBar = dynamic_cast<CUIControlScrollBar*>(m_pPanel->GetControl(m_nScrollBarId));
    if (pScrollBar != NULL) {
        // The bar gets the values the layout has just settled, so m_nFirstLine and both line
        // counts must be set before this is called.
        pScrollBar->AdjustScrollBar(m_nFirstLine, m_nTotalLines, m_nVisibleLines);
    }
}
