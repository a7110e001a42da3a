// FindFirstFile / FindNextFile / FindClose over CPlFindObject.
#include "CPlFindObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "PlFilesCommon.h"
#include "win32/PathResolver.h"

namespace {

// Glob matching of '*' and '?' with ASCII case folding (iterative, with one back-track point).
BOOL MatchGlob(const std::string& sName, const std::string& sPattern)
{
    size_t n = 0;
    size_t p = 0;
    // The place of the latest '*' in the pattern, and the index in the name up to which it has
    // swallowed characters. Earlier stars need no memory, as the latest can take up whatever they
    // would.
    size_t nStarPattern = std::string::npos;
    size_t nStarName = 0;
    while (n < sName.size()) {
        if (p < sPattern.size() && (sPattern[p] == '?' || PlFoldCase(sPattern[p]) == PlFoldCase(sName[n]))) {
            ++n;
            ++p;
        } else if (p < sPattern.size() && sPattern[p] == '*') {
            // A star first matches nothing.
            nStarPattern = p++;
            nStarName = n;
        } else if (nStarPattern != std::string::npos) {
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it. For "abcb" against "a*b", the star first takes nothing and 'b' matches, but "cb"
            // is left over; it then grows to "b" and to "bc", after which the last 'b' ends both
            // texts.
            p = nStarPattern + 1;
            n = ++nStarName;
        } else {
            return FALSE;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (p < sPattern.size() && sPattern[p] == '*') {
        ++p;
    }
    return p == sPattern.size();
}

FILETIME ToFileTime(const struct timespec& ts)
{
    // 100-ns ticks from 1601-01-01 to 1970-01-01.
    const int64_t nEpochOffset = 116444736000000000LL;
    // One second is 10,000,000 ticks: 1 s and 500 ns after 1970 give 10,000,005 plus the offset.
    int64_t nTicks = static_cast<int64_t>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100 + nEpochOffset;
    // A time before 1601 would be negative and becomes 0.
    uint64_t nUnsigned = nTicks > 0 ? static_cast<uint64_t>(nTicks) : 0;
    return FILETIME { static_cast<DWORD>(nUnsigned & 0xFFFFFFFFu), static_cast<DWORD>(nUnsigned >> 32) };
}

// st describes what the entry names (a link followed); bLink marks an entry that is a symbolic
// link itself (FILE_ATTRIBUTE_REPARSE_POINT).
void FillEntry(WIN32_FIND_DATA& data, const std::string& sName, const struct stat& st, BOOL bLink)
{
    // Fields not set below stay 0, among them the size of a folder.
    memset(&data, 0, sizeof(data));
    // Read-only means that no write bit is set for owner, group or others: mode 0444 is, 0644 is
    // not.
    BOOL bReadOnly = (st.st_mode & 0222) == 0;
    if (S_ISDIR(st.st_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY | (bReadOnly ? FILE_ATTRIBUTE_READONLY : 0);
    } else {
        data.dwFileAttributes = bReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
        uint64_t nSize = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(nSize >> 32);
        data.nFileSizeLow = static_cast<DWORD>(nSize & 0xFFFFFFFFu);
    }
    if (bLink) {
        data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    }
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    // A name too long for the field is cut, leaving room for the NUL.
    size_t nLength = std::min(sName.size(), sizeof(data.cFileName) - 1);
    memcpy(data.cFileName, sName.data(), nLength);
    data.cFileName[nLength] = '\0';
}

// The pattern's leading letters, case-folded: every name it matches begins with them (a trailing
// ".*" may also match a name without its dot, so those two never count).
std::string FoldedPrefix(const std::string& sPattern)
{
    // find_first_of gives npos for a pattern without wildcards; min turns that into the whole
    // length. "Map*.txt" gives "map". "readme.*" stops at 7 for the star, then at 6 for the
    // ending, giving "readme".
    size_t nLength = std::min(sPattern.find_first_of("*?"), sPattern.size());
    if (sPattern.size() >= 2 && sPattern.compare(sPattern.size() - 2, 2, ".*") == 0) {
        nLength = std::min(nLength, sPattern.size() - 2);
    }
    std::string sPrefix = sPattern.substr(0, nLength);
    for (char& ch : sPrefix) {
        ch = PlFoldCase(ch);
    }
    return sPrefix;
}

HANDLE FailFind(DWORD dwError)
{
    SetLastError(dwError);
    return INVALID_HANDLE_VALUE;
}

} // namespace

CPlFindObject* CPlFindObject::FromHandle(HANDLE hFind)
{
    // A handle of another kind of kernel object fails the cast and is refused like an invalid one.
    CPlFindObject* pFind = dynamic_cast<CPlFindObject*>(PlFromHandle(hFind));
    if (pFind == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pFind;
}

BOOL CPlFindObject::MatchesPattern(const std::string& sName, const std::string& sPattern)
{
    // "*.*" takes in names without a dot, which MatchGlob would refuse.
    if (sPattern == "*.*" || sPattern == "*") {
        return TRUE;
    }
    if (MatchGlob(sName, sPattern)) {
        return TRUE;
    }
    // A final ".*" may stand for no extension at all: "readme.*" also matches "readme", compared
    // without those two characters.
    return sPattern.size() >= 2 && sPattern.compare(sPattern.size() - 2, 2, ".*") == 0
        && sName.find('.') == std::string::npos && MatchGlob(sName, sPattern.substr(0, sPattern.size() - 2));
}

// Collects all results at once: a plain name gives one entry, a pattern gives a list. FindNextFile
// merely steps through that list, so later changes in the folder do not show. The handle owns the
// list until FindClose.
HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData)
{
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        return FailFind(ERROR_INVALID_PARAMETER);
    }
    std::string sPath(lpFileName);
    size_t nSeparator = sPath.find_last_of("\\/");
    std::string sFolder;
    std::string sPattern;
    if (nSeparator != std::string::npos) {
        sFolder = sPath.substr(0, nSeparator + 1); // keeps "\" so that "\name" means the root
        sPattern = sPath.substr(nSeparator + 1);
    } else if (sPath.size() >= 2 && sPath[1] == ':') {
        // A drive without a separator: "C:*.txt" splits into "C:" and "*.txt".
        sFolder = sPath.substr(0, 2);
        sPattern = sPath.substr(2);
    } else {
        sFolder = ".";
        sPattern = sPath;
    }
    // A path that ends in a separator names nothing to find.
    if (sPattern.empty()) {
        return FailFind(ERROR_FILE_NOT_FOUND);
    }

    DWORD dwError = ERROR_SUCCESS;
    BOOL bWildcards = sPattern.find_first_of("*?") != std::string::npos;
    // "." and ".." take the pattern route, where s_sDots supplies them.
    if (!bWildcards && sPattern != "." && sPattern != "..") {
        // One name, found case-insensitively: from the folder's kept listing when one stat shows
        // the folder unchanged (the entry needs a stat of the file anyway), else by the resolver.
        std::string sHostPath;
        struct stat st;
        std::string sHostFolder;
        std::string sReal;
        // Below 0 means no answer from the kept listing, 0 that the folder lacks the name, and 1
        // that sReal holds its real spelling. It stays at -1 when the name or path is too long or
        // the folder cannot be translated, which leaves the case to the resolver.
        int nKept = -1;
        if (sPattern.size() <= NAME_MAX
            && CPlPathResolver::Instance().Translate(sFolder.c_str(), sHostFolder, &dwError)
            && sHostFolder.size() + 1 + sPattern.size() < PATH_MAX) {
            nKept = PlFindInKeptFolder(sHostFolder, sPattern, sReal);
        }
        if (nKept == 0) {
            return FailFind(ERROR_FILE_NOT_FOUND);
        }
        if (nKept == 1) {
            // The root already ends in '/', so it gets no second one.
            sHostPath = sHostFolder == "/" ? "/" + sReal : sHostFolder + "/" + sReal;
        }
        // With no kept answer sHostPath is still empty and stat is skipped. A name from the
        // listing whose stat fails gets a second chance through the resolver.
        if (nKept < 0 || stat(sHostPath.c_str(), &st) != 0) {
            if (!CPlPathResolver::Instance().Resolve(
                    sPath.c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
                return FailFind(dwError);
            }
            if (stat(sHostPath.c_str(), &st) != 0) {
                return FailFind(ERROR_FILE_NOT_FOUND);
            }
        }
        CPlFindObject* pFind = new CPlFindObject;
        pFind->m_entries.emplace_back();
        struct stat stLink;
        // stat followed the link, so only lstat can tell that the entry is one.
        const BOOL bLink = lstat(sHostPath.c_str(), &stLink) == 0 && S_ISLNK(stLink.st_mode);
        // The name is taken from the host path, so the caller gets the spelling found there, not
        // the one asked for.
        FillEntry(pFind->m_entries.back(), sHostPath.substr(sHostPath.rfind('/') + 1), st, bLink);
        *lpFindFileData = pFind->m_entries[0];
        // Entry 0 has just been handed out; FindNextFile goes on from 1.
        pFind->m_nNext = 1;
        return PlMakeHandle(pFind);
    }

    // A pattern: the folder's names as they are now (the kept listing when the folder has not
    // changed), already in the order of the search.
    std::string sHostFolder;
    CPlFolderListingPtr pListing;
    if (!PlListFolder(sFolder.c_str(), sHostFolder, pListing, &dwError)) {
        return FailFind(dwError);
    }
    // "." and ".." come first, as a folder lists them.
    static const std::string s_sDots[] = { ".", ".." };
    // These pointers lead into s_sDots and the listing's own strings, so pListing must be kept
    // until FillEntry has copied the names.
    std::vector<const std::string*> matches;
    for (const std::string& sDots : s_sDots) {
        if (CPlFindObject::MatchesPattern(sDots, sPattern)) {
            matches.push_back(&sDots);
        }
    }
    // Only names that begin with the pattern's leading letters can match: the sorted listing gives
    // them as one run.
    const std::string sPrefix = FoldedPrefix(sPattern);
    const auto& entries = pListing->m_entries;
    // The first half of a pair is the sort key and is compared with the folded prefix; the second
    // is the name to report. With keys "logo", "map1", "map2", "nav" and prefix "map", the walk
    // starts at "map1" and ends at "nav". An empty prefix, as from "*.txt", walks the whole
    // listing.
    auto it = std::lower_bound(entries.begin(), entries.end(), sPrefix,
        [](const std::pair<std::string, std::string>& e, const std::string& s) { return e.first < s; });
    for (; it != entries.end() && it->first.compare(0, sPrefix.size(), sPrefix) == 0; ++it) {
        if (CPlFindObject::MatchesPattern(it->second, sPattern)) {
            matches.push_back(&it->second);
        }
    }
    if (matches.empty()) {
        return FailFind(ERROR_FILE_NOT_FOUND);
    }
    // With the folder open, fstatat can look up the bare names without a full path being built for
    // each.
    const int fdDir = open(sHostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir < 0) {
        return FailFind(
            errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : PlFileErrorFromErrno(errno));
    }
    CPlFindObject* pFind = new CPlFindObject;
    pFind->m_entries.reserve(matches.size());
    for (const std::string* pName : matches) {
        struct stat stEntry;
        if (fstatat(fdDir, pName->c_str(), &stEntry, 0) != 0) {
            continue; // a dangling link or an entry that just went away
        }
        struct stat stLink;
        // The first fstatat followed links; this one looks at the entry itself.
        const BOOL bLink = fstatat(fdDir, pName->c_str(), &stLink, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(stLink.st_mode);
        pFind->m_entries.emplace_back();
        FillEntry(pFind->m_entries.back(), *pName, stEntry, bLink);
    }
    close(fdDir);
    // Matches may all have been skipped above. No handle owns the object yet, so it is deleted
    // here.
    if (pFind->m_entries.empty()) {
        delete pFind;
        return FailFind(ERROR_FILE_NOT_FOUND);
    }
    *lpFindFileData = pFind->m_entries[0];
    pFind->m_nNext = 1;
    return PlMakeHandle(pFind);
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData)
{
    CPlFindObject* pFind = CPlFindObject::FromHandle(hFindFile);
    if (pFind == nullptr) {
        return FALSE;
    }
    if (lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // m_nNext stays at the end, so further calls give the same answer.
    if (pFind->m_nNext >= pFind->m_entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = pFind->m_entries[pFind->m_nNext++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    // Checks the kind first, so that a handle which is not a search is refused and not closed.
    if (CPlFindObject::FromHandle(hFindFile) == nullptr) {
        return FALSE;
    }
    return CloseHandle(hFindFile);
}
