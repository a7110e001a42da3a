// The string list: lines of bytes, plain or sorted, with "name=value" look-ups.
#include "vcl/Classes.h"

#include <algorithm>

#include "win32/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Case-insensitive comparison of ASCII letters, byte order otherwise.
int CompareText(const AnsiString& a, const AnsiString& b)
{
    // Sorting, look-ups and the duplicate test all go through this order, so "Abc" and "ABC" count
    // as the same line.
    return a.CompareNoCase(b);
}

} // namespace

TStringList::TStringList() = default;

TStringList::~TStringList() = default;

// Called once the lines have changed, so an OnChange handler sees the new content.
void TStringList::Changed()
{
    if (OnChange)
        OnChange();
}

// nCount is one past the last index allowed: with 3 lines, Insert passes 4 and so accepts 0 to 3,
// while the other callers accept 0 to 2.
void TStringList::CheckIndex(int nIndex, int nCount) const
{
    if (nIndex < 0 || nIndex >= nCount) {
        AnsiString sList = Name.IsEmpty() ? AnsiString("a list") : Format("\"%s\"", Name);
        throw EStringListError(
            Format("Line %d of %s does not exist (it has %d lines)", nIndex, sList, Count()));
    }
}

// The reference points into the list's own storage, so it must not be kept across a change of the
// list.
const AnsiString& TStringList::Strings(int nIndex) const
{
    CheckIndex(nIndex, Count());
    return m_lStrings[static_cast<size_t>(nIndex)];
}

void TStringList::SetString(int nIndex, const AnsiString& s)
{
    // A free replacement could break the order that the binary search in FindSorted relies on.
    if (Sorted)
        throw EStringListError("A line of a sorted list cannot be replaced");
    CheckIndex(nIndex, Count());
    m_lStrings[static_cast<size_t>(nIndex)] = s;
    Changed();
}

// Gives the index of the first line equal to s, or the place where s would go: in "a", "c", the
// line "b" gives 1 and not found, "C" gives 1 and found, "d" gives 2 and not found. The lines must
// already be in order.
int TStringList::FindSorted(const AnsiString& s, bool* pbFound) const
{
    // The first line not less than s.
    auto it = std::lower_bound(m_lStrings.begin(), m_lStrings.end(), s,
        [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    *pbFound = it != m_lStrings.end() && CompareText(*it, s) == 0;
    return static_cast<int>(it - m_lStrings.begin());
}

int TStringList::Add(const AnsiString& s)
{
    int nIndex = Count();
    if (Sorted) {
        bool bFound = false;
        nIndex = FindSorted(s, &bFound);
        if (bFound) {
            // The caller gets the index of the line already there; nothing changes, so OnChange
            // does not run.
            if (Duplicates == dupIgnore)
                return nIndex;
            if (Duplicates == dupError) {
                AnsiString sList = Name.IsEmpty() ? AnsiString("a sorted list") : Format("\"%s\"", Name);
                throw EStringListError(Format("\"%s\" is already in %s", s, sList));
            }
            // dupAccept: after the equal lines, so that equal lines keep their order.
            while (nIndex < Count() && CompareText(m_lStrings[static_cast<size_t>(nIndex)], s) == 0)
                ++nIndex;
        }
    }
    m_lStrings.insert(m_lStrings.begin() + nIndex, s);
    Changed();
    return nIndex;
}

void TStringList::Insert(int nIndex, const AnsiString& s)
{
    if (Sorted)
        throw EStringListError("A line cannot be inserted into a sorted list");
    CheckIndex(nIndex, Count() + 1);
    m_lStrings.insert(m_lStrings.begin() + nIndex, s);
    Changed();
}

void TStringList::Delete(int nIndex)
{
    CheckIndex(nIndex, Count());
    m_lStrings.erase(m_lStrings.begin() + nIndex);
    Changed();
}

void TStringList::Clear()
{
    if (m_lStrings.empty())
        return;
    m_lStrings.clear();
    Changed();
}

// Takes over the lines only: this list keeps its own Sorted setting and orders the copy by it.
void TStringList::Assign(const TStringList& other)
{
    if (&other == this)
        return;
    m_lStrings = other.m_lStrings;
    if (Sorted)
        std::stable_sort(m_lStrings.begin(), m_lStrings.end(),
            [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    Changed();
}

// Orders the lines once and leaves Sorted as it is, so on a plain list a later Add still appends
// at the end.
void TStringList::Sort()
{
    std::stable_sort(m_lStrings.begin(), m_lStrings.end(),
        [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    Changed();
}

int TStringList::IndexOf(const AnsiString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareText(m_lStrings[static_cast<size_t>(i)], s) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const AnsiString& sName) const
{
    for (int i = 0; i < Count(); ++i) {
        const AnsiString& sLine = m_lStrings[static_cast<size_t>(i)];
        // The first '=' ends the name: "path=a=b" has the name "path". A line without '=' never
        // matches, whatever its text.
        int nEquals = sLine.Find('=');
        if (nEquals >= 0 && CompareText(sLine.Left(nEquals), sName) == 0)
            return i;
    }
    return -1;
}

// An absent name and a name with nothing after its '=' both give an empty string.
AnsiString TStringList::Values(const AnsiString& sName) const
{
    int i = IndexOfName(sName);
    return i < 0 ? AnsiString() : ValueFromIndex(i);
}

void TStringList::SetValues(const AnsiString& sName, const AnsiString& sValue)
{
    int i = IndexOfName(sName);
    // Setting an empty value removes the first line of that name, or does nothing if there is
    // none.
    if (sValue.IsEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    if (i < 0) {
        Add(sName + "=" + sValue);
        return;
    }
    // SetString throws for a sorted list, so the line is written in place here.
    if (Sorted) {
        // The name, and so the place, stays the same.
        m_lStrings[static_cast<size_t>(i)] = sName + "=" + sValue;
        Changed();
        return;
    }
    SetString(i, sName + "=" + sValue);
}

AnsiString TStringList::Names(int nIndex) const
{
    const AnsiString& sLine = Strings(nIndex);
    int i = sLine.Find('=');
    return i < 0 ? AnsiString() : sLine.Left(i);
}

AnsiString TStringList::ValueFromIndex(int nIndex) const
{
    const AnsiString& sLine = Strings(nIndex);
    int i = sLine.Find('=');
    return i < 0 ? AnsiString() : sLine.Mid(i + 1);
}

// Breaks the text at CR LF, CR or LF: "a\r\nb\n\nc" becomes "a", "b", "" and "c". A zero byte ends
// the text before n is reached.
void TStringList::SetText(const char* p, size_t n)
{
    m_lStrings.clear();
    size_t nStart = 0;
    size_t i = 0;
    for (; i < n; ++i) {
        char ch = p[i];
        if (ch == '\0')
            break;
        if (ch == '\r' || ch == '\n') {
            m_lStrings.emplace_back(p + nStart, static_cast<int>(i - nStart));
            // CR LF is one break; taken as two, it would add an empty line after the line it ends.
            if (ch == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            nStart = i + 1;
        }
    }
    // Only text left after the last break makes another line, so "a\r\n" gives one line, not two.
    if (i > nStart)
        m_lStrings.emplace_back(p + nStart, static_cast<int>(i - nStart));
    if (Sorted)
        std::stable_sort(m_lStrings.begin(), m_lStrings.end(),
            [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    Changed();
}

AnsiString TStringList::Text() const
{
    AnsiString s;
    for (const AnsiString& sLine : m_lStrings) {
        s += sLine;
        s += "\r\n";
    }
    return s;
}

void TStringList::LoadFromFile(const AnsiString& sPath)
{
    // The file is read before SetText clears the list, so a failed read leaves the old lines in
    // place.
    std::vector<char> lBytes;
    if (!VclReadWholeFile(sPath, lBytes))
        throw EFOpenError(Format("Cannot open the file \"%s\"", sPath));
    SetText(lBytes.data(), lBytes.size());
}

void TStringList::SaveToFile(const AnsiString& sPath) const
{
    // Written to a temporary file beside the target and renamed over it, so that a failed write
    // keeps the old file whole.
    std::string sHostPath;
    DWORD dwError = 0;
    BOOL bExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            sPath, CPlPathResolver::RESOLVE_FOR_WRITE, sHostPath, &dwError, &bExists))
        throw EFCreateError(Format("Cannot create the file \"%s\"", sPath));
    // A file without write bits is read-only, as the platform's file layer has it (also for root).
    struct stat st;
    if (bExists && (stat(sHostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0))
        throw EFCreateError(Format("Cannot create the file \"%s\"", sPath));
    std::string sFolder = sHostPath.substr(0, sHostPath.rfind('/'));
    // The same folder means the same file system, which rename needs; the process id keeps two
    // processes from sharing a temporary file.
    std::string sTemp = sHostPath + "." + std::to_string(getpid()) + ".tmp";
    // The rename puts a new file in the old one's place, so the old permission bits are handed on.
    // st is filled only if bExists is set.
    int fd = open(
        sTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, bExists ? (st.st_mode & 07777) : 0666);
    if (fd < 0)
        throw EFCreateError(Format("Cannot create the file \"%s\"", sPath));
    AnsiString sText = Text();
    const char* p = sText;
    size_t nLeft = static_cast<size_t>(sText.GetLength());
    bool bOk = true;
    // write may take fewer bytes than asked for, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (nLeft > 0) {
        ssize_t n = write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bOk = false;
            break;
        }
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
    // fsync and close stand before bOk so that they run even after a failed write; otherwise the
    // descriptor would leak.
    bOk = fsync(fd) == 0 && bOk;
    bOk = close(fd) == 0 && bOk;
    // Here bOk comes first: an incomplete file must never replace the target.
    bOk = bOk && rename(sTemp.c_str(), sHostPath.c_str()) == 0;
    if (!bOk) {
        unlink(sTemp.c_str());
        throw EFCreateError(Format("Cannot write the file \"%s\"", sPath));
    }
    // Only a new file adds a name to the folder; an overwrite leaves the folder's names as they
    // were.
    if (!bExists)
        CPlPathResolver::Instance().Forget(sFolder);
}
