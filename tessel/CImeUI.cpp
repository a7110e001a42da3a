// CImeUI: the input-method window (see the header).
#include "CImeUI.h"

#include <vector>

#include "CEngine.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"
#include "win32/Nls.h"

namespace {

// Windows keeps the primary language in the low ten bits of a language identifier, so these two
// values are compared after masking.
const WORD LANG_CHINESE_PRIMARY = 0x04;
const WORD LANG_JAPANESE_PRIMARY = 0x11;
// Candidates per page when the list gives no page size.
const DWORD DEFAULT_PAGE_SIZE = 5;
// A candidate list block: dwSize, dwStyle, dwCount, dwSelection, dwPageStart, dwPageSize (six
// 32-bit words), then dwCount offsets from the block's start.
const DWORD CANDIDATE_HEADER_SIZE = 24;

// "Full-width katakana" and "full-width hiragana", in code page 932.
const char MODE_KATAKANA[] = "\x91\x53\x8A\x70\x83\x4A\x83\x5E\x83\x4A\x83\x69";
const char MODE_HIRAGANA[] = "\x91\x53\x8A\x70\x82\xD0\x82\xE7\x82\xAA\x82\xC8";

// Uses the system default language rather than the current keyboard layout, so switching layouts
// in OpenIme does not change which branch CloseIme or GetImeModeName takes.
WORD PrimaryLanguage()
{
    // The mask drops the sublanguage bits: 0x0411 gives 0x11 (Japanese), and both 0x0404 and
    // 0x0804 give 0x04 (Chinese).
    return static_cast<WORD>(GetSystemDefaultLangID() & 0x3FF);
}

} // namespace

// A NULL m_hSavedLayout means that no layout has been saved yet; OpenIme fills it once and
// CloseIme goes back to it.
CImeUI::CImeUI()
    : m_pImeUI(NULL)
    , m_dwImeFlags(0)
    , m_hSavedLayout(NULL)
    , m_bImeOpen(FALSE)
{
}

CImeUI::~CImeUI() { }

// Takes m_critSectIme itself. OpenIme and CloseIme call it last, so text left from before the
// switch is not shown or taken afterwards.
void CImeUI::EmptyTexts()
{
    CSingleLock lock(&m_critSectIme, TRUE);
    m_strResult.Empty();
    m_strComposition.Empty();
    m_strCandidates.Empty();
}

// Turns native input on and, for Chinese and Japanese, moves on from the current keyboard layout.
// Without an input context it returns early and leaves the open flag and the texts as they were.
void CImeUI::OpenIme(HWND hWnd)
{
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence);
    // Only bits are added to the mode that was read, and the sentence mode is written back as it
    // was.
    dwConversion |= IME_CMODE_NATIVE;
    const WORD nLanguage = PrimaryLanguage();
    if (nLanguage == LANG_CHINESE_PRIMARY) {
        HKL hPrevious = ActivateKeyboardLayout(HKL_NEXT, 0);
        // Only the first layout is kept. A second OpenIme would otherwise save an input method's
        // layout, and CloseIme could no longer return to the user's own.
        if (m_hSavedLayout == NULL) {
            m_hSavedLayout = hPrevious;
        }
        // The saved layout is the keyboard's own: one more step reaches an input method.
        if (GetKeyboardLayout(0) == m_hSavedLayout) {
            ActivateKeyboardLayout(HKL_NEXT, 0);
        }
    } else if (nLanguage == LANG_JAPANESE_PRIMARY) {
        // The previous layout comes back as the return value of the same call that switches, so
        // nothing has to be queried beforehand.
        HKL hPrevious = ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
        if (m_hSavedLayout == NULL) {
            m_hSavedLayout = hPrevious;
        }
        ImmSetOpenStatus(hIMC, TRUE);
        // Together with the native bit set above, this gives full-width katakana, the combination
        // GetImeModeName tests for.
        dwConversion |= IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE;
    }
    ImmSetConversionStatus(hIMC, dwConversion, dwSentence);
    m_bImeOpen = TRUE;
    ImmReleaseContext(hWnd, hIMC);
    EmptyTexts();
}

// Undoes OpenIme: the native bit goes off, the Japanese input method is closed and the saved
// layout returns. m_hSavedLayout keeps its value, so a later OpenIme still knows the original
// layout.
void CImeUI::CloseIme(HWND hWnd)
{
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence);
    // Clears the native bit alone; the other conversion bits and the sentence mode stay as the
    // input method has them.
    ImmSetConversionStatus(hIMC, dwConversion & ~static_cast<DWORD>(IME_CMODE_NATIVE), dwSentence);
    const WORD nLanguage = PrimaryLanguage();
    if (nLanguage == LANG_JAPANESE_PRIMARY) {
        ImmSetOpenStatus(hIMC, FALSE);
    }
    // OpenIme saves a layout for these two languages only, and the NULL test covers a CloseIme
    // that had no OpenIme before it.
    if ((nLanguage == LANG_JAPANESE_PRIMARY || nLanguage == LANG_CHINESE_PRIMARY) && m_hSavedLayout != NULL) {
        ActivateKeyboardLayout(m_hSavedLayout, KLF_REORDER);
    }
    ImmReleaseContext(hWnd, hIMC);
    m_bImeOpen = FALSE;
    EmptyTexts();
}

// Copies the input method's text into m_strResult or m_strComposition. The bits of lParam say what
// changed, and a message with neither a result nor a composition string, such as a cursor move, is
// ignored.
void CImeUI::OnImeComposition(HWND hWnd, WPARAM /*wParam*/, LPARAM lParam)
{
    const DWORD dwWhat = static_cast<DWORD>(lParam);
    if ((dwWhat & (GCS_RESULTSTR | GCS_COMPSTR)) == 0) {
        return;
    }
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return;
    }
    BOOL bKeyDown = FALSE;
    {
        CSingleLock lock(&m_critSectIme, TRUE);
        // A result goes before a composition: when one message carries both bits, only the result
        // is read.
        if ((dwWhat & GCS_RESULTSTR) != 0) {
            const BOOL bResultClause = (dwWhat & GCS_RESULTCLAUSE) != 0;
            // With a NULL buffer the call returns the length in bytes without a terminator; a
            // negative value is an error and lands in the branch that empties the text.
            const LONG nLength = ImmGetCompositionStringA(hIMC, GCS_RESULTSTR, NULL, 0);
            if (nLength > 0) {
                // One byte more than the text, zero-filled, so the buffer stays terminated even
                // when all nLength bytes are written.
                std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
                const LONG nRead = ImmGetCompositionStringA(hIMC, GCS_RESULTSTR, buffer.data(), nLength);
                // The second call can fail too; a negative nRead becomes length 0 instead of
                // reaching the string constructor.
                m_strResult = CString(buffer.data(), nRead > 0 ? static_cast<int>(nRead) : 0);
                // Only a result that arrives with clause data finishes the composition and is
                // announced to the engine. Without it the result is stored, while composition and
                // candidates stay.
                if (bResultClause && ImmGetCompositionStringA(hIMC, GCS_RESULTCLAUSE, NULL, 0) > 0) {
                    m_strComposition.Empty();
                    m_strCandidates.Empty();
                    bKeyDown = TRUE;
                }
            } else {
                m_strResult.Empty();
            }
        } else {
            // An empty composition (the last composed character deleted) empties the text.
            const LONG nLength = ImmGetCompositionStringA(hIMC, GCS_COMPSTR, NULL, 0);
            if (nLength > 0) {
                std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
                const LONG nRead = ImmGetCompositionStringA(hIMC, GCS_COMPSTR, buffer.data(), nLength);
                m_strComposition = CString(buffer.data(), nRead > 0 ? static_cast<int>(nRead) : 0);
            } else {
                m_strComposition.Empty();
            }
        }
    }
    // The context is released before the engine is called, so OnKeyDown runs with neither the lock
    // nor the context held here.
    ImmReleaseContext(hWnd, hIMC);
    // The engine takes the result outside the lock: it may read the texts.
    if (bKeyDown && g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL) {
        // The result is not passed along; it waits in m_strResult until TakeResultString removes
        // it or a later message replaces it.
        g_pTessel->m_pActiveEngine->OnKeyDown(1);
    }
}

// Returns TRUE for the notifications it handles, even when there turned out to be nothing to do,
// and FALSE for the rest, so the caller can tell them apart.
BOOL CImeUI::OnImeNotify(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case IMN_CHANGECANDIDATE:
    case IMN_OPENCANDIDATE:
        GetCandidateList(hWnd, lParam);
        return TRUE;
    case IMN_CLOSECANDIDATE: {
        CSingleLock lock(&m_critSectIme, TRUE);
        m_strCandidates.Empty();
        // Bit 2 of m_dwImeFlags goes with a loaded candidate list: GetCandidateList sets it after
        // a successful read and it is cleared here.
        m_dwImeFlags &= ~static_cast<DWORD>(2);
        return TRUE;
    }
    case IMN_SETOPENSTATUS: {
        HIMC hIMC = ImmGetContext(hWnd);
        if (hIMC != NULL) {
            // The notification comes for opening as well as closing, so the state is asked for;
            // only a closed input method drops the candidates and all flags.
            if (!ImmGetOpenStatus(hIMC)) {
                CSingleLock lock(&m_critSectIme, TRUE);
                m_strCandidates.Empty();
                m_dwImeFlags = 0;
            }
            ImmReleaseContext(hWnd, hIMC);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Reads the lowest-numbered list that lParam names and turns its current page into
// m_strCandidates. The lock is held from the clearing to the new text, so a reader never sees the
// state in between.
void CImeUI::GetCandidateList(HWND hWnd, LPARAM lParam)
{
    CSingleLock lock(&m_critSectIme, TRUE);
    // Flag and text are cleared first, so each early return below leaves no stale candidates.
    m_dwImeFlags &= ~static_cast<DWORD>(2);
    m_strCandidates.Empty();
    const DWORD dwLists = static_cast<DWORD>(lParam);
    DWORD dwIndex = 0;
    // lParam holds one bit per list: 0x04 gives index 2. The range test comes before the shift
    // because shifting a 32-bit value by 32 is undefined.
    while (dwIndex < 32 && (dwLists & (1u << dwIndex)) == 0) {
        ++dwIndex;
    }
    if (dwIndex == 32) {
        return;
    }
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return;
    }
    // The first call only asks for the size in bytes; 0 means there is no list to read.
    const DWORD dwSize = ImmGetCandidateListA(hIMC, dwIndex, NULL, 0);
    if (dwSize != 0) {
        std::vector<BYTE> block(dwSize, 0);
        const DWORD dwRead
            = ImmGetCandidateListA(hIMC, dwIndex, reinterpret_cast<LPCANDIDATELIST>(block.data()), dwSize);
        if (dwRead != 0) {
            // The formatter gets the smaller of the two sizes, so it never reads past the block
            // even if the list changed between the calls.
            m_strCandidates = FormatCandidateList(block.data(), dwRead < dwSize ? dwRead : dwSize);
            m_dwImeFlags |= 2;
        }
    }
    ImmReleaseContext(hWnd, hIMC);
}

// Builds one line such as "1:ka  2:ki  " from the current page. It works on the raw bytes and
// treats each count and offset in them as unchecked; a block without a whole header gives an empty
// string.
CString CImeUI::FormatCandidateList(const BYTE* pList, DWORD nSize)
{
    CString sPage;
    if (pList == NULL || nSize < CANDIDATE_HEADER_SIZE) {
        return sPage;
    }
    // Only as many offsets as the block holds are read.
    const DWORD dwCount = ReadUint32LE(pList + 8);
    // The subtraction cannot wrap because the header size was tested above. A 40-byte block holds
    // (40 - 24) / 4 = 4 offsets, so a count of 9 is cut to 4.
    const DWORD dwOffsetsPresent = (nSize - CANDIDATE_HEADER_SIZE) / 4;
    const DWORD dwAvailable = dwCount < dwOffsetsPresent ? dwCount : dwOffsetsPresent;
    const DWORD dwPageStart = ReadUint32LE(pList + 16);
    DWORD dwPageSize = ReadUint32LE(pList + 20);
    if (dwPageSize == 0) {
        dwPageSize = DEFAULT_PAGE_SIZE;
    }
    // Added in 64 bits: start 0xFFFFFFFE plus 5 would wrap to 3 in a DWORD. The end is then capped
    // to the offsets present.
    const uint64_t nEnd = static_cast<uint64_t>(dwPageStart) + dwPageSize;
    const DWORD dwEnd = nEnd < dwAvailable ? static_cast<DWORD>(nEnd) : dwAvailable;
    int nNumber = 1;
    // Numbers restart at 1 on each page: with 12 candidates, page start 5 and page size 5, entries
    // 5 to 9 show as 1 to 5. A start at or past the end gives no entries.
    for (DWORD i = dwPageStart; i < dwEnd; ++i, ++nNumber) {
        const DWORD dwOffset = ReadUint32LE(pList + CANDIDATE_HEADER_SIZE + 4 * i);
        CString sCandidate;
        // An offset outside the block gives an empty text, but the entry keeps its number, so the
        // numbers after it still match.
        if (dwOffset < nSize) {
            const BYTE* pText = pList + dwOffset;
            DWORD nLength = 0;
            // The bound is tested before the byte is read, so a text without a terminator ends at
            // the block's end.
            while (dwOffset + nLength < nSize && pText[nLength] != 0) {
                ++nLength;
            }
            sCandidate = CString(reinterpret_cast<const char*>(pText), static_cast<int>(nLength));
        }
        CString sEntry;
        sEntry.Format("%d:%s  ", nNumber, static_cast<const char*>(sCandidate));
        sPage += sEntry;
    }
    return sPage;
}

// Gives the label that Render puts in front of the composition. For languages other than Japanese
// and Chinese it stays empty.
CString CImeUI::GetImeModeName(HWND hWnd)
{
    CString sMode;
    HIMC hIMC = ImmGetContext(hWnd);
    if (hIMC == NULL) {
        return sMode;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    // A mode that cannot be read is not invented: the first line then shows the composition only.
    if (ImmGetConversionStatus(hIMC, &dwConversion, &dwSentence)) {
        const WORD nLanguage = PrimaryLanguage();
        if (nLanguage == LANG_JAPANESE_PRIMARY) {
            const DWORD dwKatakana = IME_CMODE_NATIVE | IME_CMODE_KATAKANA;
            // Both bits must be set for katakana; any other Japanese mode shows as hiragana.
            sMode = (dwConversion & dwKatakana) == dwKatakana ? MODE_KATAKANA : MODE_HIRAGANA;
        } else if (nLanguage == LANG_CHINESE_PRIMARY) {
            HKL hLayout = GetKeyboardLayout(0);
            // This length leaves out the terminator, which is why the buffer and the second call
            // use nLength + 1.
            const UINT nLength = ImmGetDescriptionA(hLayout, NULL, 0);
            CString sDescription;
            if (nLength > 0) {
                std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
                const UINT nRead = ImmGetDescriptionA(hLayout, buffer.data(), nLength + 1);
                sDescription = CString(buffer.data(), static_cast<int>(nRead <= nLength ? nRead : nLength));
            }
            // A layout without a description shows "En"; otherwise the first four chars are taken,
            // which is two characters in a double-byte code page.
            sMode = sDescription.IsEmpty() ? CString("En") : sDescription.Left(4);
        }
    }
    ImmReleaseContext(hWnd, hIMC);
    return sMode;
}

// The copy is made while the lock is held, so the caller can use it after another message has
// changed the member. The other two getters work the same way.
CString CImeUI::GetCompositionText()
{
    CSingleLock lock(&m_critSectIme, TRUE);
    return m_strComposition;
}

CString CImeUI::GetCandidateText()
{
    CSingleLock lock(&m_critSectIme, TRUE);
    return m_strCandidates;
}

CString CImeUI::GetResultText()
{
    CSingleLock lock(&m_critSectIme, TRUE);
    return m_strResult;
}

// Reads and empties in one hold of the lock, so a result is handed out once. GetResultText, by
// contrast, leaves it in place.
CString CImeUI::TakeResultString()
{
    CSingleLock lock(&m_critSectIme, TRUE);
    CString sResult = m_strResult;
    m_strResult.Empty();
    return sResult;
}

// Places the window next to the anchor, in coordinates relative to the area; ptOrigin is added at
// the end. With a line height of 20, area 800x600, anchor (100,560) sized 200x20 and window
// 150x60, below needs 640 > 600, so the top is 560 - 60 = 500 and the left is 100 + 200 - 150 =
// 150.
CRect CImeUI::CalculateWindowRect(const CPoint& ptOrigin, const CSize& sizeArea, const CPoint& ptAnchor,
    const CSize& sizeAnchor, short nLineHeight)
{
    // No window without its image: an image name that names no mosaic counts as none.
    if (m_pImeUI == NULL || m_pImeUI->m_cResMosaic.GetRes() == NULL) {
        return CRect(0, 0, 0, 0);
    }
    CSize size(0, 0);
    m_pImeUI->GetSize(size, FALSE);
    const LONG w = size.cx;
    LONG h = size.cy;
    // Room for the three lines Render draws: mode with composition, then up to two lines of
    // candidates.
    const LONG nMaxHeight = 3 * static_cast<LONG>(nLineHeight) + 2 * MARGIN_Y;
    if (h > nMaxHeight) {
        h = nMaxHeight;
    }

    LONG nTop;
    // Order of choice: the area's top if the window is at least as tall, then below the anchor,
    // above it, and last the middle.
    if (h >= sizeArea.cy) {
        nTop = 0;
    } else if (ptAnchor.y + sizeAnchor.cy + h <= sizeArea.cy) {
        nTop = ptAnchor.y + sizeAnchor.cy;
    } else if (ptAnchor.y - h >= 0) {
        nTop = ptAnchor.y - h;
    } else {
        nTop = (sizeArea.cy - h) / 2;
    }

    LONG nLeft;
    // Horizontally the right edges are lined up first; if that would start left of the area, the
    // left edges are, and the middle is the last choice.
    if (w >= sizeArea.cx) {
        nLeft = 0;
    } else if (ptAnchor.x + sizeAnchor.cx - w >= 0) {
        nLeft = ptAnchor.x + sizeAnchor.cx - w;
    } else if (sizeArea.cx >= ptAnchor.x + w) {
        nLeft = ptAnchor.x;
    } else {
        nLeft = (sizeArea.cx - w) / 2;
    }
    return CRect(ptOrigin.x + nLeft, ptOrigin.y + nTop, ptOrigin.x + nLeft + w, ptOrigin.y + nTop + h);
}

// Draws the image first, then the text inside the margins. rText is a copy, so shrinking and
// shifting it here does not reach the caller.
void CImeUI::Render(const CRect& rWindow, CRect rText, CVidFont* pFont, BOOL bFontDemanded)
{
    if (m_pImeUI == NULL || pFont == NULL || g_pTessel == NULL) {
        return;
    }
    CVidMode* pVidMode = g_pTessel->GetCurrentVideoMode();
    if (pVidMode == NULL) {
        return;
    }
    HWND hWnd = g_pTessel->GetWnd()->m_hWnd;
    // The system's own candidate list opens beside the window instead of over the text field.
    if (HIMC hIMC = ImmGetContext(hWnd)) {
        CANDIDATEFORM form = {};
        form.dwIndex = 0;
        // With CFS_EXCLUDE, rcArea is the rectangle the system's list has to keep clear of.
        form.dwStyle = CFS_EXCLUDE;
        form.ptCurrentPos.x = rWindow.left;
        form.ptCurrentPos.y = rWindow.top;
        form.rcArea = rWindow;
        ImmSetCandidateWindow(hIMC, &form);
        ImmReleaseContext(hWnd, hIMC);
    }

    m_pImeUI->Render(0, rWindow.left, rWindow.top, CRect(0, 0, rWindow.Width(), rWindow.Height()), rText, 0, FALSE);

    CString sComposition;
    CString sCandidates;
    {
        // Both texts are copied in one hold, so they belong together, and the lock is free again
        // before the drawing.
        CSingleLock lock(&m_critSectIme, TRUE);
        sComposition = m_strComposition;
        sCandidates = m_strCandidates;
    }
    CString sLine = GetImeModeName(hWnd);
    if (!sComposition.IsEmpty()) {
        // The separator appears only when there is both a mode and a composition; either one alone
        // is shown as it is.
        sLine = sLine.IsEmpty() ? sComposition : sLine + " :  " + sComposition;
    }

    rText.DeflateRect(MARGIN_X, MARGIN_Y, MARGIN_X, MARGIN_Y);
    // From here on each return has to call BKUnlock first.
    if (!pVidMode->BKLock(rText)) {
        return;
    }
    // The rectangle is moved to (0,0) after the lock, because the text below is drawn relative to
    // the locked part.
    rText.OffsetRect(-rText.left, -rText.top);
    CResCell* pFontRes = pFont->m_cResCell.GetRes();
    // bFontDemanded says the caller already holds the font's resource; otherwise it is demanded
    // here and released again before leaving.
    if (!bFontDemanded) {
        if (pFontRes == nullptr) {
            pVidMode->BKUnlock();
            return;
        }
        if (pFontRes->Demand() == nullptr) {
            pFontRes->Release();
            pVidMode->BKUnlock();
            return;
        }
    }
    // The font's colors are saved because SetColor changes the font object itself; they are put
    // back before it is released.
    const COLORREF rgbForeground = pFont->m_rgbForeground;
    const COLORREF rgbBackground = pFont->m_rgbBackground;
    pFont->SetColor(RGB(255, 255, 255), RGB(0, 0, 0), FALSE);
    const int nBase = pFont->GetBaseHeight(TRUE);
    pVidMode->TextOut(pFont, sLine, rText.left, nBase, rText, 0, TRUE);

    const int nWidth = rText.Width();
    if (!sCandidates.IsEmpty() && nWidth > 0) {
        CString asLines[2];
        // The width goes in as a WORD, so it is capped: 70000 would otherwise be cut to 4464.
        DBCSWordWrap(*pFont, sCandidates, static_cast<WORD>(nWidth > 0xFFFF ? 0xFFFF : nWidth), 2, asLines,
            FALSE, TRUE);
        const int nLineHeight = pFont->GetFontHeight(TRUE);
        for (int n = 1; n <= 2; ++n) {
            if (asLines[n - 1].IsEmpty()) {
                break;
            }
            pVidMode->TextOut(pFont, asLines[n - 1], rText.left, n * nLineHeight + nBase, rText, 0, TRUE);
        }
    }

    pFont->SetColor(rgbForeground, rgbBackground, FALSE);
    if (!bFontDemanded) {
        pFontRes->Release();
    }
    pVidMode->BKUnlock();
}
