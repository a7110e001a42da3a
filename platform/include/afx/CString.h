// CString: the class library's byte string.
//
// A CString holds a run of bytes followed by a terminating zero. Bytes above 0x7F are kept as
// they are (texts are single- or double-byte code pages, never converted); case changes and
// case-insensitive comparisons touch only the ASCII letters. Searches and comparisons treat the
// string as a C string (they stop at an embedded zero), as the classic class does.
//
// The object is one pointer wide: it points at the characters, which follow a small header with
// the length and the allocated size. Every CString owns its buffer (no sharing), so copies are
// independent and two threads may use two different CStrings freely; one CString must not be
// used by two threads at once. An empty string points at a shared, read-only empty buffer.
//
// Index arguments are clamped the way the classic class clamps them: Mid, Left, Right, Insert and
// Delete never read or write outside the string, whatever numbers they are given.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "PlFormat.h"
#include "PlTypes.h"

struct CStringData {
    int nDataLength; // bytes in use, without the terminator
    int nAllocLength; // bytes available, without the terminator
};

// The characters of the shared empty string (a single zero byte behind an empty header).
extern char* const g_plStringNilChars;

class CString {
public:
    CString()
        : m_pchData(g_plStringNilChars)
    {
    }
    CString(const CString& other);
    CString(CString&& other) noexcept
        : m_pchData(other.m_pchData)
    {
        other.m_pchData = g_plStringNilChars;
    }
    CString(char ch, int nRepeat = 1);
    CString(LPCSTR psz); // NULL gives an empty string
    CString(LPCSTR pch, int nLength); // exactly nLength bytes (zero bytes included)
    CString(const unsigned char* psz);
    ~CString();

    // Size and content.
    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();
    char GetAt(int nIndex) const; // nIndex in 0 .. length - 1 (checked in debug builds)
    char operator[](int nIndex) const { return GetAt(nIndex); }
    char operator[](unsigned nIndex) const { return GetAt(static_cast<int>(nIndex)); }
    char operator[](size_t nIndex) const { return GetAt(static_cast<int>(nIndex)); }
    void SetAt(int nIndex, char ch);
    operator LPCTSTR() const { return m_pchData; }

    // Assignment and concatenation. A NULL string counts as empty.
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(char ch);
    CString& operator=(LPCSTR psz);
    CString& operator=(const unsigned char* psz);
    CString& operator+=(const CString& other);
    CString& operator+=(char ch);
    CString& operator+=(LPCSTR psz);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, char ch);
    friend CString operator+(char ch, const CString& b);
    friend CString operator+(const CString& a, LPCSTR psz);
    friend CString operator+(LPCSTR psz, const CString& b);

    // Comparison: Compare is strcmp (bytes as unsigned); CompareNoCase folds 'A'..'Z' to lower
    // case first. Collate and CollateNoCase are the same as the two above.
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    int Collate(LPCSTR psz) const { return Compare(psz); }
    int CollateNoCase(LPCSTR psz) const { return CompareNoCase(psz); }

    // Extraction. Out-of-range arguments are clamped (a negative start or count counts as 0,
    // a count beyond the end stops at the end).
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR pszCharSet) const;
    CString SpanExcluding(LPCSTR pszCharSet) const;

    // Changes in place. Upper/lower case change only 'a'..'z' / 'A'..'Z'.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    // Trimming: blanks (space, tab, CR, LF, VT, FF), one given character, or a set of them.
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR pszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR pszTargets);

    // Editing; each returns the number of replacements/removals or the new length.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew); // an empty pszOld replaces nothing
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // Searching: index of the first byte of the match, or -1. A start at or beyond the end finds
    // nothing; a negative start counts as 0.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR pszSub) const;
    int Find(LPCSTR pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    // Formatting with the engine's printf conventions (PlFormat.h: %ld is 32 bits). No length
    // limit. The arguments may point into this string itself. A CString argument may be given
    // as it is for a %s: its characters are passed.
    template <class... TArgs> void Format(LPCSTR pszFormat, const TArgs&... args)
    {
        FormatArgs(pszFormat, PlFormatArg(args)...);
    }
    void FormatV(LPCSTR pszFormat, va_list args);

    // Direct access to the buffer. GetBuffer gives room for at least nMinBufLength bytes plus a
    // terminator and keeps the content; ReleaseBuffer sets the length to nNewLength, or to the
    // position of the first zero byte when it is -1. GetBufferSetLength sets the length at once.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void FreeExtra();
    char* LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() { }

private:
    void FormatArgs(LPCSTR pszFormat, ...);
    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    BOOL IsNil() const { return m_pchData == g_plStringNilChars; }
    void AssignCopy(const char* pch, int nLength);
    void AppendCopy(const char* pch, int nLength);
    void Reserve(int nLength, BOOL bExact); // keeps the content
    void Release();

    static char* AllocChars(int nAllocLength);

    char* m_pchData;
};

// A CString given to a formatting front end passes its characters (see PlFormat.h).
inline LPCTSTR PlFormatArg(const CString& s)
{
    return s;
}

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCSTR b);
bool operator>(LPCSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCSTR b);
bool operator<=(LPCSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCSTR b);
bool operator>=(LPCSTR a, const CString& b);
