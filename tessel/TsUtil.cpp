// Double-byte text functions, word wrap, biased random numbers, locked compression, bit rotation
// and forced deletion.
#include "TsUtil.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>
#include <zlib.h>

#include "CTessel.h"
#include "CResCell.h"
#include "CVidFont.h"
#include "TsAssert.h"
#include "win32/FileWriteHooks.h"
#include "win32/Nls.h" // GetACP, IsDBCSLeadByte
#include "afx/CCriticalSection.h"
#include "afx/CSingleLock.h"
#include "win32/Files.h"
#include "win32/Kernel.h"
#include "win32/Random.h"

CCriticalSection g_csZLib;

// Double-byte text is on for the application (its [Program Options] setting).
static BOOL DBCSEnabled()
{
    return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
}

static BOOL IsLead(char ch)
{
    return IsDBCSLeadByte(static_cast<BYTE>(ch));
}

// Length in bytes of the character at nIndex: 2 for a lead byte followed by another byte (with
// DBCS on), else 1. A lead byte at the very end counts as one byte.
static int CharLength(const CString& s, int nIndex, BOOL bDBCS)
{
    return (bDBCS && IsLead(s[nIndex]) && nIndex + 1 < s.GetLength()) ? 2 : 1;
}

int DBCSFind(const CString& s, char c, int nStart)
{
    const int nLength = s.GetLength();
    if (nStart < 0 || nStart > nLength) {
        return -1;
    }
    const BOOL bDBCS = DBCSEnabled();
    if (bDBCS && IsLead(c)) {
        return -1;
    }
    int nIndex = nStart;
    while (nIndex < nLength) {
        const int nChar = CharLength(s, nIndex, bDBCS);
        if (nChar == 1 && s[nIndex] == c) {
            return nIndex;
        }
        nIndex += nChar;
    }
    return -1;
}

int DBCSFindOneOf(const CString& s, CString sSet, int nStart)
{
    const int nLength = s.GetLength();
    if (nStart < 0 || nStart > nLength) {
        return -1;
    }
    const BOOL bDBCS = DBCSEnabled();
    if (bDBCS) {
        // Only single-byte characters can be sought.
        CString sSingle;
        for (int i = 0; i < sSet.GetLength(); ++i) {
            if (!IsLead(sSet[i])) {
                sSingle += sSet[i];
            }
        }
        sSet = sSingle;
    }
    if (sSet.IsEmpty()) {
        return -1;
    }
    int nIndex = nStart;
    while (nIndex < nLength) {
        const int nChar = CharLength(s, nIndex, bDBCS);
        if (nChar == 1 && s[nIndex] != '\0' && sSet.Find(s[nIndex]) >= 0) {
            return nIndex;
        }
        nIndex += nChar;
    }
    return -1;
}

void DBCSReverse(CString& s)
{
    const int nLength = s.GetLength();
    if (nLength < 2) {
        return;
    }
    const BOOL bDBCS = DBCSEnabled();
    CString sResult(' ', nLength);
    char* pResult = sResult.GetBuffer(nLength);
    int nIndex = 0;
    while (nIndex < nLength) {
        const int nChar = CharLength(s, nIndex, bDBCS);
        // Each character goes in front of those already taken, its bytes in their order.
        for (int i = 0; i < nChar; ++i) {
            pResult[nLength - nIndex - nChar + i] = s[nIndex + i];
        }
        nIndex += nChar;
    }
    sResult.ReleaseBuffer(nLength);
    s = sResult;
}

static BOOL IsTrimmedBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n';
}

void DBCSTrimLeft(CString& s)
{
    const BOOL bDBCS = DBCSEnabled();
    const int nLength = s.GetLength();
    int nIndex = 0;
    while (nIndex < nLength && IsTrimmedBlank(s[nIndex]) && !(bDBCS && IsLead(s[nIndex]))) {
        ++nIndex;
    }
    if (nIndex > 0) {
        s = s.Mid(nIndex);
    }
}

void DBCSTrimRight(CString& s)
{
    const BOOL bDBCS = DBCSEnabled();
    const int nLength = s.GetLength();
    // The end of the last character that is not a blank; a double-byte character is never one.
    int nKeep = 0;
    int nIndex = 0;
    while (nIndex < nLength) {
        const int nChar = CharLength(s, nIndex, bDBCS);
        if (nChar == 2 || !IsTrimmedBlank(s[nIndex])) {
            nKeep = nIndex + nChar;
        }
        nIndex += nChar;
    }
    if (nKeep < nLength) {
        s = s.Left(nKeep);
    }
}

BOOL DBCSIsSplitAt(const CString& s, int n)
{
    if (n <= 0 || n >= s.GetLength()) {
        return FALSE;
    }
    // Walk the characters of the code page up to n; a double-byte character that starts at
    // n - 1 steps over n.
    int nIndex = 0;
    while (nIndex < n) {
        nIndex += IsLead(s[nIndex]) ? 2 : 1;
    }
    return nIndex > n;
}

namespace {

std::atomic<ULONGLONG> g_nWrapBytesExamined { 0 };

// Width of sText[nStart, nEnd] as GetStringLength gives it, kept up one character at a time: with
// glyph measurement each call adds the glyph at nIndex (the characters before it were added by
// earlier calls); otherwise the span is measured whole.
class CWrapMeasure {
public:
    CWrapMeasure(CVidFont& font, const CString& sText, int nStart)
        : m_font(font)
        , m_sText(sText)
        , m_nStart(nStart)
        , m_bByGlyph(font.MeasuresByGlyph())
        , m_nWidth(0)
    {
    }

    int Through(int nIndex, int nEnd)
    {
        if (m_bByGlyph) {
            int nBytes = 1;
            m_nWidth += m_font.GetGlyphWidth(m_sText, nIndex, &nBytes);
            g_nWrapBytesExamined.fetch_add(static_cast<ULONGLONG>(nBytes), std::memory_order_relaxed);
            return m_nWidth;
        }
        const int nCount = nEnd + 1 - m_nStart;
        g_nWrapBytesExamined.fetch_add(static_cast<ULONGLONG>(nCount), std::memory_order_relaxed);
        return m_font.GetStringLength(m_sText.Mid(m_nStart, nCount), TRUE);
    }

private:
    CVidFont& m_font;
    const CString& m_sText;
    const int m_nStart;
    const BOOL m_bByGlyph;
    int m_nWidth;
};

} // namespace

ULONGLONG DBCSWrapBytesExamined()
{
    return g_nWrapBytesExamined.load(std::memory_order_relaxed);
}

void DBCSWrapLine(CVidFont& font, const CString& sText, int nStart, WORD nWidth, BOOL bLastLine,
    BOOL bBreakAnywhere, BOOL bCutLastLine, WORD nBreakWidth, int* pnEnd, int* pnNext)
{
    const int nLength = sText.GetLength();
    // Unless cut below, the line runs to the end of the text and nothing follows.
    int nEnd = nLength;
    int nNext = nLength;
    const BOOL bDBCS = DBCSEnabled();
    // Double-byte fonts draw slightly wider than they measure.
    const int nMargin = bDBCS ? 10 : 0;
    CWrapMeasure measure(font, sText, nStart);
    int nSpace = -1;
    int nIndex = nStart < 0 ? 0 : nStart;
    while (nIndex < nLength) {
        const int nChar = CharLength(sText, nIndex, bDBCS);
        const int nLast = nIndex + nChar - 1;
        const char ch = sText[nIndex];
        g_nWrapBytesExamined.fetch_add(static_cast<ULONGLONG>(nChar), std::memory_order_relaxed);

        if (nChar == 1 && (ch == '\r' || ch == '\n')) {
            if (!bLastLine || bCutLastLine) {
                nEnd = nIndex;
                nNext = nIndex + 1;
            }
            break;
        }
        const BOOL bSpace = nChar == 1 && ch == ' ';
        if (bSpace) {
            nSpace = nIndex;
        }
        const int nMeasured = measure.Through(nIndex, nLast);
        if (nMeasured > static_cast<int>(nWidth) - nMargin || (nMeasured >= nBreakWidth && bSpace)) {
            if (!bLastLine) {
                if (!bBreakAnywhere && nSpace != -1) {
                    // Broken at the last space, which is dropped.
                    nEnd = nSpace;
                    nNext = nSpace + 1;
                } else {
                    nEnd = nIndex;
                    nNext = nIndex;
                }
            }
            break;
        }
        nIndex = nLast + 1;
    }
    *pnEnd = nEnd;
    *pnNext = nNext;
}

BYTE DBCSWordWrap(CVidFont& font, const CString& sText, WORD nWidth, BYTE nMaxLines, CString* pLines,
    BOOL bBreakAnywhere, BOOL bFontDemanded, BOOL bCutLastLine, WORD nBreakWidth)
{
    if (sText.IsEmpty() || pLines == nullptr || nMaxLines == 0 || nWidth == 0) {
        return 0;
    }
    CResCell* pFontRes = font.m_cResCell.GetRes();
    if (!bFontDemanded) {
        if (pFontRes == nullptr) {
            return 0;
        }
        if (pFontRes->Demand() == nullptr) {
            pFontRes->Release();
            return 0;
        }
    }

    // The text may be one of the lines filled.
    const CString sWhole = sText;
    for (int i = 0; i < nMaxLines; ++i) {
        pLines[i].Empty();
    }
    const int nLength = sWhole.GetLength();
    int nLine = 0;
    int nStart = 0;
    while (nLine < nMaxLines && nStart < nLength) {
        int nEnd = nLength;
        int nNext = nLength;
        DBCSWrapLine(font, sWhole, nStart, nWidth, nLine + 1 >= nMaxLines, bBreakAnywhere, bCutLastLine,
            nBreakWidth, &nEnd, &nNext);
        pLines[nLine] = (nStart == 0 && nEnd == nLength) ? sWhole : sWhole.Mid(nStart, nEnd - nStart);
        nStart = nNext;
        ++nLine;
    }

    if (!bFontDemanded) {
        pFontRes->Release();
    }
    return static_cast<BYTE>(nLine);
}

int RandomWithBias(int n, int nBias)
{
    const LONGLONG nRandom = rand();
    // In 64 bits: rand() * n does not fit in 32 for large n.
    LONGLONG nValue = ((nRandom * n) >> 15) + nBias;
    if (nValue > static_cast<LONGLONG>(n) - 1) {
        nValue = static_cast<LONGLONG>(n) - 1;
    }
    if (nValue < 0) {
        nValue = 0;
    }
    return static_cast<int>(nValue);
}

int LockedCompress(BYTE* dest, ULONG* destLen, const BYTE* source, ULONG sourceLen, int level)
{
    if (destLen == nullptr) {
        return Z_STREAM_ERROR;
    }
    CSingleLock lock(&g_csZLib, TRUE);
    // zlib's length type is wider than ULONG here.
    uLongf nLength = *destLen;
    const int nResult = compress2(dest, &nLength, source, sourceLen, level);
    *destLen = static_cast<ULONG>(nLength);
    return nResult;
}

int LockedUncompress(BYTE* dest, ULONG* destLen, const BYTE* source, ULONG sourceLen)
{
    if (destLen == nullptr) {
        return Z_STREAM_ERROR;
    }
    CSingleLock lock(&g_csZLib, TRUE);
    uLongf nLength = *destLen;
    const int nResult = uncompress(dest, &nLength, source, sourceLen);
    *destLen = static_cast<ULONG>(nLength);
    return nResult;
}

DWORD RotateBitsLeft(DWORD v, BYTE nBits, BYTE n)
{
    if (v == 0 || nBits == 0 || n == 0 || n >= nBits) {
        return v;
    }
    if (nBits > 32) {
        AssertionFailed(__LINE__, __FILE__, "nBits <= 32", nullptr);
    }
    // 64-bit arithmetic: a 32-bit field would shift by 32.
    const ULONGLONG nMask = (1ull << nBits) - 1;
    const ULONGLONG nField = v & nMask;
    return static_cast<DWORD>(((nField << n) | (nField >> (nBits - n))) & nMask);
}

DWORD RotateBitsRight(DWORD v, BYTE nBits, BYTE n)
{
    if (v == 0 || nBits == 0 || n == 0 || n >= nBits) {
        return v;
    }
    if (nBits > 32) {
        AssertionFailed(__LINE__, __FILE__, "nBits <= 32", nullptr);
    }
    const ULONGLONG nValue = v;
    const ULONGLONG nLow = nValue & ((1ull << n) - 1);
    return static_cast<DWORD>((nValue >> n) | (nLow << (nBits - n)));
}

BOOL DeleteFileForce(const char* szPath)
{
    if (szPath == nullptr) {
        return FALSE;
    }
    const DWORD dwAttributes = GetFileAttributes(szPath);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributes(szPath, dwAttributes & ~FILE_ATTRIBUTE_READONLY);
    }
    return DeleteFile(szPath);
}

BOOL IsConfinedName(const CString& sName)
{
    const int nLength = sName.GetLength();
    if (nLength == 0 || sName[0] == '\\' || sName[0] == '/' || sName.Find(':') >= 0) {
        return FALSE;
    }
    int nStart = 0;
    for (int i = 0; i <= nLength; i++) {
        if (i == nLength || sName[i] == '\\' || sName[i] == '/') {
            if (i - nStart == 2 && sName[nStart] == '.' && sName[nStart + 1] == '.') {
                return FALSE;
            }
            nStart = i + 1;
        }
    }
    return TRUE;
}

DWORD ReadFull(int fd, BYTE* pDest, DWORD n)
{
    DWORD nDone = 0;
    while (nDone < n) {
        const ssize_t nRead = read(fd, pDest + nDone, n - nDone);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead <= 0) {
            break;
        }
        nDone += static_cast<DWORD>(nRead);
    }
    return nDone;
}

BOOL WriteFull(int fd, const BYTE* pData, DWORD n)
{
    DWORD nDone = 0;
    while (nDone < n) {
        const ssize_t nWritten = PlWrite(fd, pData + nDone, n - nDone);
        if (nWritten < 0 && errno == EINTR) {
            continue;
        }
        if (nWritten <= 0) {
            return FALSE;
        }
        nDone += static_cast<DWORD>(nWritten);
    }
    return TRUE;
}
