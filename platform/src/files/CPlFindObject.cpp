// FindFirstFile / FindNextFile / FindClose over CPlFindObject.
#include "CPlFindObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "PlFilesCommon.h"
#include "win32/PathResolver.h"

namespace {

// Glob matching of '*' and '?' with ASCII case folding (iterative, with one back-track point).
BOOL MatchGlob(const std::string& sName, const std::string& sPattern)
{
    size_t n = 0;
    size_t p = 0;
    size_t nStarPattern = std::string::npos;
    size_t nStarName = 0;
    while (n < sName.size()) {
        if (p < sPattern.size() && (sPattern[p] == '?' || PlFoldCase(sPattern[p]) == PlFoldCase(sName[n]))) {
            ++n;
            ++p;
        } else if (p < sPattern.size() && sPattern[p] == '*') {
            nStarPattern = p++;
            nStarName = n;
        } else if (nStarPattern != std::string::npos) {
            p = nStarPattern + 1;
            n = ++nStarName;
        } else {
            return FALSE;
        }
    }
    while (p < sPattern.size() && sPattern[p] == '*') {
        ++p;
    }
    return p == sPattern.size();
}

FILETIME ToFileTime(const struct timespec& ts)
{
    // 100-ns ticks from 1601-01-01 to 1970-01-01.
    const int64_t nEpochOffset = 116444736000000000LL;
    int64_t nTicks = static_cast<int64_t>(ts.tv_sec) * 10000000LL + ts.tv_nsec / 100 + nEpochOffset;
    uint64_t nUnsigned = nTicks > 0 ? static_cast<uint64_t>(nTicks) : 0;
    return FILETIME { static_cast<DWORD>(nUnsigned & 0xFFFFFFFFu), static_cast<DWORD>(nUnsigned >> 32) };
}

void FillEntry(WIN32_FIND_DATA& data, const std::string& sName, const struct stat& st)
{
    memset(&data, 0, sizeof(data));
    BOOL bReadOnly = (st.st_mode & 0222) == 0;
    if (S_ISDIR(st.st_mode)) {
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY | (bReadOnly ? FILE_ATTRIBUTE_READONLY : 0);
    } else {
        data.dwFileAttributes = bReadOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
        uint64_t nSize = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(nSize >> 32);
        data.nFileSizeLow = static_cast<DWORD>(nSize & 0xFFFFFFFFu);
    }
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    size_t nLength = std::min(sName.size(), sizeof(data.cFileName) - 1);
    memcpy(data.cFileName, sName.data(), nLength);
    data.cFileName[nLength] = '\0';
}

// "." and ".." first, then case-insensitive order, then byte order for names equal but for case.
bool EntryBefore(const WIN32_FIND_DATA& a, const WIN32_FIND_DATA& b)
{
    auto rank = [](const char* sz) { return strcmp(sz, ".") == 0 ? 0 : strcmp(sz, "..") == 0 ? 1 : 2; };
    int nRankA = rank(a.cFileName);
    int nRankB = rank(b.cFileName);
    if (nRankA != nRankB) {
        return nRankA < nRankB;
    }
    int nCompare = PlCompareNoCase(a.cFileName, b.cFileName);
    if (nCompare != 0) {
        return nCompare < 0;
    }
    return strcmp(a.cFileName, b.cFileName) < 0;
}

HANDLE FailFind(DWORD dwError)
{
    SetLastError(dwError);
    return INVALID_HANDLE_VALUE;
}

} // namespace

CPlFindObject* CPlFindObject::FromHandle(HANDLE hFind)
{
    CPlFindObject* pFind = dynamic_cast<CPlFindObject*>(PlFromHandle(hFind));
    if (pFind == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pFind;
}

BOOL CPlFindObject::MatchesPattern(const std::string& sName, const std::string& sPattern)
{
    if (sPattern == "*.*" || sPattern == "*") {
        return TRUE;
    }
    if (MatchGlob(sName, sPattern)) {
        return TRUE;
    }
    return sPattern.size() >= 2 && sPattern.compare(sPattern.size() - 2, 2, ".*") == 0
        && sName.find('.') == std::string::npos && MatchGlob(sName, sPattern.substr(0, sPattern.size() - 2));
}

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
        sFolder = sPath.substr(0, 2);
        sPattern = sPath.substr(2);
    } else {
        sFolder = ".";
        sPattern = sPath;
    }
    if (sPattern.empty()) {
        return FailFind(ERROR_FILE_NOT_FOUND);
    }

    CPlPathResolver& resolver = CPlPathResolver::Instance();
    std::string sHostFolder;
    DWORD dwError = ERROR_SUCCESS;
    if (!resolver.Resolve(sFolder.c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostFolder, &dwError)) {
        return FailFind(dwError == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : dwError);
    }
    struct stat st;
    if (stat(sHostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return FailFind(ERROR_PATH_NOT_FOUND);
    }

    CPlFindObject* pFind = new CPlFindObject;
    BOOL bWildcards = sPattern.find_first_of("*?") != std::string::npos;
    if (!bWildcards && sPattern != "." && sPattern != "..") {
        // One name: the resolver finds it case-insensitively, from its kept listing.
        std::string sHostPath;
        if (resolver.Resolve((sHostFolder + "/" + sPattern).c_str(), CPlPathResolver::RESOLVE_EXISTING,
                sHostPath, &dwError)
            && stat(sHostPath.c_str(), &st) == 0) {
            pFind->m_entries.emplace_back();
            FillEntry(pFind->m_entries.back(), sHostPath.substr(sHostPath.rfind('/') + 1), st);
        }
    } else {
        DIR* pDir = opendir(sHostFolder.c_str());
        if (pDir == nullptr) {
            delete pFind;
            return FailFind(PlFileErrorFromErrno(errno));
        }
        int fdDir = dirfd(pDir);
        while (dirent* pEntry = readdir(pDir)) {
            std::string sName(pEntry->d_name);
            if (!CPlFindObject::MatchesPattern(sName, sPattern)) {
                continue;
            }
            struct stat stEntry;
            if (fstatat(fdDir, pEntry->d_name, &stEntry, 0) != 0) {
                continue; // a dangling link or an entry that just went away
            }
            pFind->m_entries.emplace_back();
            FillEntry(pFind->m_entries.back(), sName, stEntry);
        }
        closedir(pDir);
        std::sort(pFind->m_entries.begin(), pFind->m_entries.end(), EntryBefore);
    }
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
    if (pFind->m_nNext >= pFind->m_entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = pFind->m_entries[pFind->m_nNext++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    if (CPlFindObject::FromHandle(hFindFile) == nullptr) {
        return FALSE;
    }
    return CloseHandle(hFindFile);
}
