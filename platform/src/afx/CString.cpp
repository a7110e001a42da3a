// CString: byte strings with the classic class's interface (see CString.h).
#include "afx/CString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PlFormat.h"
#include "afx/AfxDebug.h"

namespace {

// The shared empty string: an empty header followed by one zero byte. It is never written.
struct CNilString {
    // Length and capacity are both 0, so code that reads the header needs no special case for a
    // string without a buffer.
    CStringData header;
    char chTerminator;
};
// AllocChars places the characters straight after the header; the shared empty string must have
// the same layout.
static_assert(offsetof(CNilString, chTerminator) == sizeof(CStringData), "the characters follow the header");

CNilString s_nilString = { { 0, 0 }, '\0' };

const char* const WHITESPACE = " \t\r\n\v\f";

// A CString is at most INT_MAX bytes long; a longer result is a broken invariant of the caller.
int CheckedLength(long long nLength)
{
    // The margin below INT_MAX lets callers add 1 to a checked length without overflowing int.
    if (nLength < 0 || nLength > INT_MAX - 64) {
        fprintf(stderr, "CString: length %lld out of range\n", nLength);
        abort();
    }
    return static_cast<int>(nLength);
}

// Null counts as an empty string, which is how the LPCSTR overloads come to accept it.
int SafeLength(LPCSTR psz)
{
    return psz == nullptr ? 0 : CheckedLength(static_cast<long long>(strlen(psz)));
}

// Folds ASCII letters only, whatever the locale; bytes above 0x7F pass through.
char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

// Strings without a buffer of their own point here, so m_pchData is always a readable, terminated
// string.
char* const g_plStringNilChars = &s_nilString.chTerminator;

// ---- storage ---------------------------------------------------------------------------------

char* CString::AllocChars(int nAllocLength)
{
    ASSERT(nAllocLength >= 0);
    // One block holds header, characters and terminator; the 1 is for the terminator, which
    // nAllocLength does not count.
    void* pBlock = ::operator new(sizeof(CStringData) + static_cast<size_t>(nAllocLength) + 1);
    CStringData* pData = static_cast<CStringData*>(pBlock);
    // The length starts at 0, so callers must set nDataLength once they have filled the buffer.
    pData->nDataLength = 0;
    pData->nAllocLength = nAllocLength;
    char* pch = reinterpret_cast<char*>(pData + 1);
    pch[0] = '\0';
    return pch;
}

// Leaves the shared empty string alone and resets the pointer, so a second call does nothing. Any
// pointer into the old buffer is dead afterwards.
void CString::Release()
{
    if (!IsNil()) {
        ::operator delete(static_cast<void*>(GetData()));
        m_pchData = g_plStringNilChars;
    }
}

// Ensures a private buffer for nLength characters and keeps the present text and length. A string
// without a buffer gets one even for length 0, so the result can be written to.
void CString::Reserve(int nLength, BOOL bExact)
{
    if (!IsNil() && nLength <= GetData()->nAllocLength) {
        return;
    }
    int nAlloc = nLength;
    if (!bExact) {
        // Growing by half saves repeated copying: with capacity 100, a request for 101 allocates
        // 150, while a request for 200 allocates just 200.
        long long nGrown = static_cast<long long>(GetData()->nAllocLength) * 3 / 2;
        if (nGrown > nAlloc && nGrown < INT_MAX - 64) {
            nAlloc = static_cast<int>(nGrown);
        }
    }
    int nOldLength = GetLength();
    char* pchNew = AllocChars(nAlloc);
    // The extra byte carries the terminator across.
    memcpy(pchNew, m_pchData, static_cast<size_t>(nOldLength) + 1);
    Release();
    m_pchData = pchNew;
    GetData()->nDataLength = nOldLength;
}

// Common path of the assignments and most constructors. pch need not be terminated, and may be
// null only when nLength is 0.
void CString::AssignCopy(const char* pch, int nLength)
{
    if (nLength == 0) {
        // An existing buffer is kept for reuse; the shared empty string must not be written, hence
        // the test.
        if (!IsNil()) {
            GetData()->nDataLength = 0;
            m_pchData[0] = '\0';
        }
        return;
    }
    if (IsNil() || nLength > GetData()->nAllocLength) {
        // pch may point into the old buffer: copy before releasing it.
        char* pchNew = AllocChars(nLength);
        memcpy(pchNew, pch, static_cast<size_t>(nLength));
        Release();
        m_pchData = pchNew;
    } else {
        // pch may lie inside this same buffer, as when a string is assigned its own tail, so the
        // ranges can overlap.
        memmove(m_pchData, pch, static_cast<size_t>(nLength));
    }
    GetData()->nDataLength = nLength;
    m_pchData[nLength] = '\0';
}

// Common path of the += operators and Replace. Appending a string to itself works: both branches
// read pch while the old buffer is still alive, and the terminator is written last.
void CString::AppendCopy(const char* pch, int nLength)
{
    if (nLength <= 0) {
        return;
    }
    int nOldLength = GetLength();
    int nNewLength = CheckedLength(static_cast<long long>(nOldLength) + nLength);
    if (IsNil() || nNewLength > GetData()->nAllocLength) {
        // pch may point into the old buffer: copy it before releasing that buffer.
        int nAlloc = nNewLength;
        long long nGrown = static_cast<long long>(GetData()->nAllocLength) * 3 / 2;
        if (nGrown > nAlloc && nGrown < INT_MAX - 64) {
            nAlloc = static_cast<int>(nGrown);
        }
        char* pchNew = AllocChars(nAlloc);
        // The old terminator is left out, because the appended text starts at its place.
        memcpy(pchNew, m_pchData, static_cast<size_t>(nOldLength));
        memcpy(pchNew + nOldLength, pch, static_cast<size_t>(nLength));
        Release();
        m_pchData = pchNew;
    } else {
        memmove(m_pchData + nOldLength, pch, static_cast<size_t>(nLength));
    }
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

// ---- construction and assignment -------------------------------------------------------------

CString::CString(const CString& other)
    : m_pchData(g_plStringNilChars)
{
    // Copies the characters instead of sharing the buffer, so changing one string does not affect
    // the other.
    AssignCopy(other.m_pchData, other.GetLength());
}

// A count of zero or less leaves the string empty, without a buffer.
CString::CString(char ch, int nRepeat)
    : m_pchData(g_plStringNilChars)
{
    if (nRepeat > 0) {
        m_pchData = AllocChars(CheckedLength(nRepeat));
        memset(m_pchData, static_cast<unsigned char>(ch), static_cast<size_t>(nRepeat));
        m_pchData[nRepeat] = '\0';
        GetData()->nDataLength = nRepeat;
    }
}

CString::CString(LPCSTR psz)
    : m_pchData(g_plStringNilChars)
{
    AssignCopy(psz, SafeLength(psz));
}

// Copies exactly nLength bytes and does not stop at a zero byte, so the text may contain zeros and
// pch needs no terminator.
CString::CString(LPCSTR pch, int nLength)
    : m_pchData(g_plStringNilChars)
{
    ASSERT(nLength >= 0);
    if (pch != nullptr && nLength > 0) {
        AssignCopy(pch, nLength);
    }
}

CString::CString(const unsigned char* psz)
    : CString(reinterpret_cast<LPCSTR>(psz))
{
}

CString::~CString()
{
    Release();
}

// Gives the buffer back, unlike assigning "", which keeps it.
void CString::Empty()
{
    Release();
}

CString& CString::operator=(const CString& other)
{
    if (this != &other) {
        AssignCopy(other.m_pchData, other.GetLength());
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    // Without this test a self-move would free the text and then keep a pointer to the shared
    // empty string.
    if (this != &other) {
        Release();
        m_pchData = other.m_pchData;
        // The source must let go of the buffer, or both destructors would free it.
        other.m_pchData = g_plStringNilChars;
    }
    return *this;
}

CString& CString::operator=(char ch)
{
    AssignCopy(&ch, 1);
    return *this;
}

// Null empties the string. psz may point into this string, since AssignCopy handles overlap.
CString& CString::operator=(LPCSTR psz)
{
    AssignCopy(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator+=(const CString& other)
{
    AppendCopy(other.m_pchData, other.GetLength());
    return *this;
}

CString& CString::operator+=(char ch)
{
    AppendCopy(&ch, 1);
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    AppendCopy(psz, SafeLength(psz));
    return *this;
}

namespace {

// Builds the result in one exact allocation. A null pointer is fine when its length is 0, because
// that copy is skipped.
CString Concat(const char* pchA, int nA, const char* pchB, int nB)
{
    CString result;
    int nLength = CheckedLength(static_cast<long long>(nA) + nB);
    if (nLength == 0) {
        return result;
    }
    char* pch = result.GetBuffer(nLength);
    if (nA > 0) {
        memcpy(pch, pchA, static_cast<size_t>(nA));
    }
    if (nB > 0) {
        memcpy(pch + nA, pchB, static_cast<size_t>(nB));
    }
    // The length is passed explicitly, so zero bytes inside the operands do not cut the result
    // short.
    result.ReleaseBuffer(nLength);
    return result;
}

} // namespace

CString operator+(const CString& a, const CString& b)
{
    return Concat(a, a.GetLength(), b, b.GetLength());
}

CString operator+(const CString& a, char ch)
{
    return Concat(a, a.GetLength(), &ch, 1);
}

CString operator+(char ch, const CString& b)
{
    return Concat(&ch, 1, b, b.GetLength());
}

CString operator+(const CString& a, LPCSTR psz)
{
    return Concat(a, a.GetLength(), psz, SafeLength(psz));
}

CString operator+(LPCSTR psz, const CString& b)
{
    return Concat(psz, SafeLength(psz), b, b.GetLength());
}

// ---- element access --------------------------------------------------------------------------

char CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    // An index outside the text is ignored, which also keeps the shared empty string from being
    // written.
    if (nIndex >= 0 && nIndex < GetLength()) {
        m_pchData[nIndex] = ch;
    }
}

// ---- comparison ------------------------------------------------------------------------------

int CString::Compare(LPCSTR psz) const
{
    // Comparison ends at the first zero byte, so text after an embedded zero does not count. Null
    // compares as "".
    return strcmp(m_pchData, psz != nullptr ? psz : "");
}

// Returns the difference of the first unequal bytes after folding: "Abc" against "abD" gives 'c' -
// 'd' = -1. Bytes are compared as unsigned, so those above 0x7F sort after ASCII.
int CString::CompareNoCase(LPCSTR psz) const
{
    const unsigned char* p1 = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* p2 = reinterpret_cast<const unsigned char*>(psz != nullptr ? psz : "");
    for (;; p1++, p2++) {
        unsigned char c1 = static_cast<unsigned char>(FoldLower(static_cast<char>(*p1)));
        unsigned char c2 = static_cast<unsigned char>(FoldLower(static_cast<char>(*p2)));
        // Equal bytes that are both zero mean both strings have ended, which stops the loop with
        // 0.
        if (c1 != c2 || c1 == 0) {
            return static_cast<int>(c1) - static_cast<int>(c2);
        }
    }
}

// All the relational operators rest on Compare, so they are case-sensitive and share its treatment
// of null.
bool operator==(const CString& a, const CString& b)
{
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, LPCSTR b)
{
    return a.Compare(b) == 0;
}
bool operator==(LPCSTR a, const CString& b)
{
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b)
{
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, LPCSTR b)
{
    return a.Compare(b) != 0;
}
bool operator!=(LPCSTR a, const CString& b)
{
    return b.Compare(a) != 0;
}
bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCSTR b)
{
    return a.Compare(b) < 0;
}
// With the literal on the left the operands are swapped, so the test is mirrored: a < b becomes b
// > a.
bool operator<(LPCSTR a, const CString& b)
{
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
bool operator>(const CString& a, LPCSTR b)
{
    return a.Compare(b) > 0;
}
bool operator>(LPCSTR a, const CString& b)
{
    return b.Compare(a) < 0;
}
bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
bool operator<=(const CString& a, LPCSTR b)
{
    return a.Compare(b) <= 0;
}
bool operator<=(LPCSTR a, const CString& b)
{
    return b.Compare(a) >= 0;
}
bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
bool operator>=(const CString& a, LPCSTR b)
{
    return a.Compare(b) >= 0;
}
bool operator>=(LPCSTR a, const CString& b)
{
    return b.Compare(a) <= 0;
}

// ---- extraction ------------------------------------------------------------------------------

CString CString::Mid(int nFirst) const
{
    // The full length is more than enough for the count; the two-argument form trims it.
    return Mid(nFirst, GetLength());
}

// Out-of-range arguments are clamped rather than refused: Mid(3, 10) of "hello" takes the last 2
// characters, "lo", and a start beyond the end gives an empty string.
CString CString::Mid(int nFirst, int nCount) const
{
    int nLength = GetLength();
    if (nFirst < 0) {
        nFirst = 0;
    }
    if (nCount < 0) {
        nCount = 0;
    }
    if (nFirst > nLength) {
        nFirst = nLength;
    }
    // Written as a subtraction because nFirst + nCount could overflow.
    if (nCount > nLength - nFirst) {
        nCount = nLength - nFirst;
    }
    if (nFirst == 0 && nCount == nLength) {
        return *this;
    }
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nLength = GetLength();
    if (nCount < 0) {
        nCount = 0;
    }
    // Must come before the subtraction below, or the start would be negative.
    if (nCount > nLength) {
        nCount = nLength;
    }
    return Mid(nLength - nCount, nCount);
}

// Returns the leading run made up only of characters from the set: "123abc" with "0123456789"
// gives "123". A null set gives an empty string.
CString CString::SpanIncluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(strspn(m_pchData, pszCharSet != nullptr ? pszCharSet : "")));
}

// Returns the text before the first character that is in the set, or the text up to the first zero
// byte when none is.
CString CString::SpanExcluding(LPCSTR pszCharSet) const
{
    return Left(static_cast<int>(strcspn(m_pchData, pszCharSet != nullptr ? pszCharSet : "")));
}

// ---- changes in place ------------------------------------------------------------------------

void CString::MakeUpper()
{
    // An empty string never enters the loop, so the shared empty string is not written.
    for (int i = 0; i < GetLength(); i++) {
        char c = m_pchData[i];
        if (c >= 'a' && c <= 'z') {
            m_pchData[i] = static_cast<char>(c - ('a' - 'A'));
        }
    }
}

void CString::MakeLower()
{
    for (int i = 0; i < GetLength(); i++) {
        m_pchData[i] = FoldLower(m_pchData[i]);
    }
}

void CString::MakeReverse()
{
    int nLength = GetLength();
    for (int i = 0, j = nLength - 1; i < j; i++, j--) {
        char c = m_pchData[i];
        m_pchData[i] = m_pchData[j];
        m_pchData[j] = c;
    }
}

void CString::TrimRight()
{
    TrimRight(WHITESPACE);
}

void CString::TrimRight(char chTarget)
{
    int nLength = GetLength();
    while (nLength > 0 && m_pchData[nLength - 1] == chTarget) {
        nLength--;
    }
    // Writes only when something was trimmed, which a string without a buffer cannot reach. The
    // capacity stays as it was.
    if (nLength != GetLength()) {
        GetData()->nDataLength = nLength;
        m_pchData[nLength] = '\0';
    }
}

void CString::TrimRight(LPCSTR pszTargets)
{
    if (pszTargets == nullptr) {
        return;
    }
    int nLength = GetLength();
    // strchr also matches the terminator of pszTargets, so without the zero test an embedded zero
    // byte would be trimmed as if it were listed.
    while (nLength > 0 && m_pchData[nLength - 1] != '\0'
        && strchr(pszTargets, m_pchData[nLength - 1]) != nullptr) {
        nLength--;
    }
    if (nLength != GetLength()) {
        GetData()->nDataLength = nLength;
        m_pchData[nLength] = '\0';
    }
}

void CString::TrimLeft()
{
    TrimLeft(WHITESPACE);
}

void CString::TrimLeft(char chTarget)
{
    int nLength = GetLength();
    int nSkip = 0;
    while (nSkip < nLength && m_pchData[nSkip] == chTarget) {
        nSkip++;
    }
    if (nSkip > 0) {
        // All skipped characters go in one Delete, so the rest is moved once.
        Delete(0, nSkip);
    }
}

void CString::TrimLeft(LPCSTR pszTargets)
{
    if (pszTargets == nullptr) {
        return;
    }
    int nLength = GetLength();
    int nSkip = 0;
    // The zero test has the same purpose as in TrimRight: strchr would report a zero byte as a
    // target.
    while (nSkip < nLength && m_pchData[nSkip] != '\0' && strchr(pszTargets, m_pchData[nSkip]) != nullptr) {
        nSkip++;
    }
    if (nSkip > 0) {
        Delete(0, nSkip);
    }
}

// ---- editing ---------------------------------------------------------------------------------

int CString::Replace(char chOld, char chNew)
{
    // Equal characters count as no replacement.
    if (chOld == chNew) {
        return 0;
    }
    int nCount = 0;
    for (int i = 0; i < GetLength(); i++) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            nCount++;
        }
    }
    return nCount;
}

// Builds the new text in a separate string, so both arguments may point into this one. Inserted
// text is not searched again: replacing "aa" by "b" in "aaa" gives "ba" and returns 1. An empty
// pszNew deletes the matches.
int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    int nOld = SafeLength(pszOld);
    if (nOld == 0) {
        return 0;
    }
    int nNew = SafeLength(pszNew);
    int nCount = 0;
    CString result;
    const char* pchStart = m_pchData;
    const char* pchEnd = m_pchData + GetLength();
    const char* pch = pchStart;
    const char* pchMatch;
    // strstr stops at an embedded zero byte, so matches beyond one are not found.
    while (pch < pchEnd && (pchMatch = strstr(pch, pszOld)) != nullptr) {
        result.AppendCopy(pch, static_cast<int>(pchMatch - pch));
        result.AppendCopy(pszNew, nNew);
        pch = pchMatch + nOld;
        nCount++;
    }
    if (nCount > 0) {
        // The rest is measured from pchEnd, so it is kept whole even if it contains zero bytes.
        result.AppendCopy(pch, static_cast<int>(pchEnd - pch));
        *this = static_cast<CString&&>(result);
    }
    return nCount;
}

// Packs the kept characters towards the front in one pass: "banana" without 'a' becomes "bnn", and
// 3 is returned. nKept never passes i, so no unread character is overwritten.
int CString::Remove(char chRemove)
{
    int nLength = GetLength();
    int nKept = 0;
    for (int i = 0; i < nLength; i++) {
        if (m_pchData[i] != chRemove) {
            m_pchData[nKept++] = m_pchData[i];
        }
    }
    if (nKept != nLength) {
        m_pchData[nKept] = '\0';
        GetData()->nDataLength = nKept;
    }
    return nLength - nKept;
}

// The index is clamped to the text, so a negative one inserts at the front and a large one
// appends. Returns the new length.
int CString::Insert(int nIndex, char ch)
{
    int nLength = GetLength();
    if (nIndex < 0) {
        nIndex = 0;
    }
    if (nIndex > nLength) {
        nIndex = nLength;
    }
    // Must come before any pointer into the text is formed, since it may move the buffer.
    Reserve(CheckedLength(static_cast<long long>(nLength) + 1), FALSE);
    // The extra byte moves the terminator too.
    memmove(m_pchData + nIndex + 1, m_pchData + nIndex, static_cast<size_t>(nLength - nIndex) + 1);
    m_pchData[nIndex] = ch;
    GetData()->nDataLength = nLength + 1;
    return nLength + 1;
}

// Clamps the index like the single-character form. "XY" at 1 in "abc" gives "aXYbc" and returns 5.
// The new buffer has no spare room.
int CString::Insert(int nIndex, LPCSTR psz)
{
    int nInsert = SafeLength(psz);
    int nLength = GetLength();
    if (nInsert == 0) {
        return nLength;
    }
    if (nIndex < 0) {
        nIndex = 0;
    }
    if (nIndex > nLength) {
        nIndex = nLength;
    }
    // Built in a new buffer, because psz may point into this string.
    int nNewLength = CheckedLength(static_cast<long long>(nLength) + nInsert);
    char* pchNew = AllocChars(nNewLength);
    memcpy(pchNew, m_pchData, static_cast<size_t>(nIndex));
    memcpy(pchNew + nIndex, psz, static_cast<size_t>(nInsert));
    memcpy(pchNew + nIndex + nInsert, m_pchData + nIndex, static_cast<size_t>(nLength - nIndex));
    pchNew[nNewLength] = '\0';
    // Only now may the old buffer go, as psz and the tail have both been copied.
    Release();
    m_pchData = pchNew;
    GetData()->nDataLength = nNewLength;
    return nNewLength;
}

// Trims the count to what is left: Delete(1, 9) on "abc" removes 2 characters, leaves "a" and
// returns 1. The capacity is kept.
int CString::Delete(int nIndex, int nCount)
{
    int nLength = GetLength();
    if (nIndex < 0) {
        nIndex = 0;
    }
    if (nCount <= 0 || nIndex >= nLength) {
        return nLength;
    }
    if (nCount > nLength - nIndex) {
        nCount = nLength - nIndex;
    }
    memmove(
        m_pchData + nIndex, m_pchData + nIndex + nCount, static_cast<size_t>(nLength - nIndex - nCount) + 1);
    GetData()->nDataLength = nLength - nCount;
    return nLength - nCount;
}

// ---- searching -------------------------------------------------------------------------------

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0) {
        nStart = 0;
    }
    // strchr would find the terminator when asked for '\0', so that search is answered with -1.
    if (nStart >= GetLength() || ch == '\0') {
        return -1;
    }
    const char* pch = strchr(m_pchData + nStart, ch);
    // The index counts from the start of the string, not from nStart.
    return pch == nullptr ? -1 : static_cast<int>(pch - m_pchData);
}

int CString::Find(LPCSTR pszSub) const
{
    return Find(pszSub, 0);
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    if (nStart < 0) {
        nStart = 0;
    }
    // A start equal to the length is allowed, so an empty pszSub is found there; beyond it the
    // search would read outside the text.
    if (pszSub == nullptr || nStart > GetLength()) {
        return -1;
    }
    const char* pch = strstr(m_pchData + nStart, pszSub);
    return pch == nullptr ? -1 : static_cast<int>(pch - m_pchData);
}

int CString::ReverseFind(char ch) const
{
    // As in Find, this keeps strrchr from reporting the terminator.
    if (ch == '\0') {
        return -1;
    }
    const char* pch = strrchr(m_pchData, ch);
    return pch == nullptr ? -1 : static_cast<int>(pch - m_pchData);
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    if (pszCharSet == nullptr) {
        return -1;
    }
    const char* pch = strpbrk(m_pchData, pszCharSet);
    return pch == nullptr ? -1 : static_cast<int>(pch - m_pchData);
}

// ---- formatting ------------------------------------------------------------------------------

void CString::FormatArgs(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// Formats into a local buffer first and allocates only when the result does not fit. The caller's
// args is only copied, because each pass uses up the list it is given.
void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    char local[512];
    va_list first;
    va_copy(first, args);
    int nLength = PlVsnprintf(local, sizeof(local), pszFormat, first);
    va_end(first);
    // A formatting error leaves the string empty.
    if (nLength < 0) {
        Empty();
        return;
    }
    // Results of up to 511 characters fit with their terminator. The arguments have all been read
    // by now, so overwriting this string is harmless even if one pointed into it.
    if (static_cast<size_t>(nLength) < sizeof(local)) {
        AssignCopy(local, nLength);
        return;
    }
    // Formatted into a new buffer, because the arguments may point into this string.
    nLength = CheckedLength(nLength);
    char* pchNew = AllocChars(nLength);
    va_list second;
    va_copy(second, args);
    // The size includes the terminator, for which AllocChars has reserved a byte.
    PlVsnprintf(pchNew, static_cast<size_t>(nLength) + 1, pszFormat, second);
    va_end(second);
    Release();
    m_pchData = pchNew;
    GetData()->nDataLength = nLength;
}

// ---- buffer access ---------------------------------------------------------------------------

char* CString::GetBuffer(int nMinBufLength)
{
    ASSERT(nMinBufLength >= 0);
    if (nMinBufLength < 0) {
        nMinBufLength = 0;
    }
    // A string without a buffer gets its own even for length 0, since the caller may write through
    // the pointer. The pointer lasts until the string next reallocates or frees its buffer.
    if (IsNil() || nMinBufLength > GetData()->nAllocLength) {
        Reserve(nMinBufLength > GetLength() ? nMinBufLength : GetLength(), TRUE);
    }
    return m_pchData;
}

// Sets the length at once, so no ReleaseBuffer is needed. Characters beyond the old text are not
// initialised; the caller must fill them.
char* CString::GetBufferSetLength(int nNewLength)
{
    ASSERT(nNewLength >= 0);
    if (nNewLength < 0) {
        nNewLength = 0;
    }
    GetBuffer(nNewLength);
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

// Call this after writing through GetBuffer, as the stored length is not updated by those writes.
// Pass the length when the text may contain zero bytes, since -1 measures to the first one.
void CString::ReleaseBuffer(int nNewLength)
{
    if (IsNil()) {
        return;
    }
    int nAlloc = GetData()->nAllocLength;
    if (nNewLength == -1) {
        // The scan is bounded by the capacity, so a missing terminator gives the full capacity as
        // the length.
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(nAlloc)));
    }
    ASSERT(nNewLength >= 0 && nNewLength <= nAlloc);
    if (nNewLength < 0) {
        nNewLength = 0;
    }
    if (nNewLength > nAlloc) {
        nNewLength = nAlloc;
    }
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

void CString::FreeExtra()
{
    int nLength = GetLength();
    if (IsNil() || nLength == GetData()->nAllocLength) {
        return;
    }
    // An empty string goes back to the shared one instead of keeping a block for zero characters.
    if (nLength == 0) {
        Release();
        return;
    }
    // The exact-size copy leaves no spare room, so the next append has to allocate again.
    char* pchNew = AllocChars(nLength);
    memcpy(pchNew, m_pchData, static_cast<size_t>(nLength) + 1);
    Release();
    m_pchData = pchNew;
    GetData()->nDataLength = nLength;
}
