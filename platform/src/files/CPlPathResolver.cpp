#include "win32/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PlFilesCommon.h"

namespace {

// The longest host path and component the resolver hands out.
constexpr size_t PATH_LIMIT = PATH_MAX - 1;
constexpr size_t NAME_LIMIT = NAME_MAX;
// Kept listings beyond this many folders are all dropped at once.
constexpr size_t CACHE_LIMIT = 512;

std::string Fold(const std::string& s)
{
    std::string sOut(s);
    for (char& ch : sOut) {
        ch = PlFoldCase(ch);
    }
    return sOut;
}

std::string JoinPath(const std::string& sFolder, const std::string& sName)
{
    return sFolder == "/" ? "/" + sName : sFolder + "/" + sName;
}

// One folder's names, sorted by folded name and then by bytes.
struct CListing {
    std::vector<std::pair<std::string, std::string>> m_entries; // (folded, real)
};

} // namespace

int PlCompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(PlFoldCase(a[i]));
        unsigned char cb = static_cast<unsigned char>(PlFoldCase(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

struct CPlPathResolver::CState {
    mutable std::mutex m_drivesLock;
    std::string m_drives[26];

    std::mutex m_cacheLock;
    std::unordered_map<std::string, CListing> m_cache;

    // Reads a folder's listing. FALSE with errno when the folder cannot be read.
    static BOOL ReadListing(const std::string& sFolder, CListing& listing)
    {
        DIR* pDir = opendir(sFolder.c_str());
        if (pDir == nullptr) {
            return FALSE;
        }
        listing.m_entries.clear();
        while (dirent* pEntry = readdir(pDir)) {
            std::string sName(pEntry->d_name);
            if (sName == "." || sName == "..") {
                continue;
            }
            listing.m_entries.emplace_back(Fold(sName), std::move(sName));
        }
        closedir(pDir);
        std::sort(listing.m_entries.begin(), listing.m_entries.end());
        return TRUE;
    }

    // Looks sName up in sFolder. 1: found (sReal is the name on disk); 0: not there; -1: the
    // folder cannot be listed (errno tells why). A miss in a kept listing reads the folder again
    // once. *pbFromCache tells whether the answer came from a listing read earlier.
    int FindInFolder(const std::string& sFolder, const std::string& sName, BOOL bFresh, std::string& sReal,
        BOOL* pbFromCache)
    {
        std::string sFolded = Fold(sName);
        std::lock_guard<std::mutex> lock(m_cacheLock);
        auto it = m_cache.find(sFolder);
        BOOL bLoaded = FALSE;
        if (it == m_cache.end() || bFresh) {
            CListing listing;
            if (!ReadListing(sFolder, listing)) {
                int nErrno = errno;
                if (it != m_cache.end()) {
                    m_cache.erase(it);
                }
                errno = nErrno;
                return -1;
            }
            if (m_cache.size() >= CACHE_LIMIT) {
                m_cache.clear();
            }
            it = m_cache.insert_or_assign(sFolder, std::move(listing)).first;
            bLoaded = TRUE;
        }
        for (int nPass = 0; nPass < 2; ++nPass) {
            const auto& entries = it->second.m_entries;
            auto first = std::lower_bound(entries.begin(), entries.end(), sFolded,
                [](const std::pair<std::string, std::string>& e, const std::string& s) {
                    return e.first < s;
                });
            auto last = first;
            while (last != entries.end() && last->first == sFolded) {
                ++last;
            }
            if (first != last) {
                // Several spellings: the exact one, else the first in byte order.
                sReal = first->second;
                for (auto e = first; e != last; ++e) {
                    if (e->second == sName) {
                        sReal = e->second;
                        break;
                    }
                }
                *pbFromCache = *pbFromCache || !bLoaded;
                return 1;
            }
            if (bLoaded) {
                return 0;
            }
            // A miss in a listing read earlier: the folder may have changed since.
            CListing listing;
            if (!ReadListing(sFolder, listing)) {
                int nErrno = errno;
                m_cache.erase(it);
                errno = nErrno;
                return -1;
            }
            it->second = std::move(listing);
            bLoaded = TRUE;
        }
        return 0;
    }
};

CPlPathResolver& CPlPathResolver::Instance()
{
    // Never destroyed: files may still be named while static objects are being destroyed.
    static CPlPathResolver* s_pResolver = new CPlPathResolver;
    return *s_pResolver;
}

CPlPathResolver::CPlPathResolver()
    : m_pState(new CState)
{
}

CPlPathResolver::~CPlPathResolver()
{
    delete m_pState;
}

BOOL CPlPathResolver::SetDriveFolder(char chDrive, LPCSTR szFolder)
{
    char chUpper = static_cast<char>(chDrive >= 'a' && chDrive <= 'z' ? chDrive - ('a' - 'A') : chDrive);
    if (chUpper < 'A' || chUpper > 'Z') {
        return FALSE;
    }
    std::string sFolder = szFolder != nullptr ? szFolder : "";
    std::replace(sFolder.begin(), sFolder.end(), '\\', '/');
    while (sFolder.size() > 1 && sFolder.back() == '/') {
        sFolder.pop_back();
    }
    std::lock_guard<std::mutex> lock(m_pState->m_drivesLock);
    m_pState->m_drives[chUpper - 'A'] = sFolder;
    return TRUE;
}

void CPlPathResolver::ClearDriveFolders()
{
    std::lock_guard<std::mutex> lock(m_pState->m_drivesLock);
    for (std::string& s : m_pState->m_drives) {
        s.clear();
    }
}

namespace {

// Builds the absolute, lexically normal form of sBase + "/" + sRest (sBase absolute, both with
// slashes). *pnTrusted is the length of the leading part that names real folders as they are
// spelt on disk (the part of sBase that no ".." climbed out of), when bBaseTrusted.
BOOL Normalise(const std::string& sBase, const std::string& sRest, BOOL bBaseTrusted, std::string& sOut,
    size_t* pnTrusted, DWORD* pdwError)
{
    std::vector<std::string> parts;
    size_t nTrustedParts = 0;
    auto add = [&](const std::string& s, BOOL bTrusted) -> BOOL {
        size_t i = 0;
        while (i <= s.size()) {
            size_t j = s.find('/', i);
            if (j == std::string::npos) {
                j = s.size();
            }
            std::string sPart = s.substr(i, j - i);
            i = j + 1;
            if (sPart.empty() || sPart == ".") {
                continue;
            }
            if (sPart == "..") {
                if (!parts.empty()) {
                    parts.pop_back();
                    nTrustedParts = std::min(nTrustedParts, parts.size());
                }
                continue;
            }
            if (sPart.size() > NAME_LIMIT) {
                *pdwError = ERROR_FILENAME_EXCED_RANGE;
                return FALSE;
            }
            parts.push_back(std::move(sPart));
            if (bTrusted) {
                nTrustedParts = parts.size();
            }
        }
        return TRUE;
    };
    if (!add(sBase, bBaseTrusted) || !add(sRest, FALSE)) {
        return FALSE;
    }
    sOut.clear();
    size_t nTrusted = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        sOut += '/';
        sOut += parts[i];
        if (i + 1 == nTrustedParts) {
            nTrusted = sOut.size();
        }
    }
    if (sOut.empty()) {
        sOut = "/";
    }
    if (sOut.size() > PATH_LIMIT) {
        *pdwError = ERROR_FILENAME_EXCED_RANGE;
        return FALSE;
    }
    if (pnTrusted != nullptr) {
        *pnTrusted = nTrusted;
    }
    return TRUE;
}

BOOL CurrentFolder(std::string& sOut)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) {
        return FALSE;
    }
    sOut = buffer;
    return TRUE;
}

} // namespace

// The translation with the length of its trusted prefix (see Normalise).
static BOOL TranslateWithTrust(const std::string* pDrives, std::mutex& drivesLock, LPCSTR szPath,
    std::string& sHostPath, size_t* pnTrusted, DWORD* pdwError)
{
    DWORD dwDummy = 0;
    if (pdwError == nullptr) {
        pdwError = &dwDummy;
    }
    if (szPath == nullptr || *szPath == '\0') {
        *pdwError = ERROR_PATH_NOT_FOUND;
        return FALSE;
    }
    std::string sPath(szPath);
    if (sPath.size() > PATH_LIMIT) {
        *pdwError = ERROR_FILENAME_EXCED_RANGE;
        return FALSE;
    }
    std::replace(sPath.begin(), sPath.end(), '\\', '/');

    std::string sBase;
    BOOL bBaseTrusted = FALSE;
    std::string sRest = sPath;
    char ch0 = sPath[0];
    if (sPath.size() >= 2 && sPath[1] == ':' && ((ch0 >= 'A' && ch0 <= 'Z') || (ch0 >= 'a' && ch0 <= 'z'))) {
        char chUpper = static_cast<char>(ch0 >= 'a' ? ch0 - ('a' - 'A') : ch0);
        {
            std::lock_guard<std::mutex> lock(drivesLock);
            sBase = pDrives[chUpper - 'A'];
        }
        if (sBase.empty()) {
            *pdwError = ERROR_PATH_NOT_FOUND;
            return FALSE;
        }
        sRest = sPath.substr(2);
        if (sBase[0] != '/') {
            std::string sCurrent;
            if (!CurrentFolder(sCurrent)) {
                *pdwError = ERROR_PATH_NOT_FOUND;
                return FALSE;
            }
            sBase = sCurrent + "/" + sBase;
        }
    } else if (sPath[0] != '/') {
        if (!CurrentFolder(sBase)) {
            *pdwError = ERROR_PATH_NOT_FOUND;
            return FALSE;
        }
        bBaseTrusted = TRUE;
    }
    return Normalise(sBase, sRest, bBaseTrusted, sHostPath, pnTrusted, pdwError);
}

BOOL CPlPathResolver::Translate(LPCSTR szPath, std::string& sHostPath, DWORD* pdwError) const
{
    return TranslateWithTrust(
        m_pState->m_drives, m_pState->m_drivesLock, szPath, sHostPath, nullptr, pdwError);
}

BOOL CPlPathResolver::Resolve(
    LPCSTR szPath, DWORD dwMode, std::string& sHostPath, DWORD* pdwError, BOOL* pbExists)
{
    DWORD dwDummy = 0;
    if (pdwError == nullptr) {
        pdwError = &dwDummy;
    }
    BOOL bDummy = FALSE;
    if (pbExists == nullptr) {
        pbExists = &bDummy;
    }
    std::string sAbsolute;
    size_t nTrusted = 0;
    if (!TranslateWithTrust(
            m_pState->m_drives, m_pState->m_drivesLock, szPath, sAbsolute, &nTrusted, pdwError)) {
        return FALSE;
    }

    // The exact name is the common case and costs one stat.
    struct stat st;
    if (stat(sAbsolute.c_str(), &st) == 0) {
        sHostPath = sAbsolute;
        *pbExists = TRUE;
        return TRUE;
    }
    if (errno != ENOENT && errno != ENOTDIR) {
        *pdwError = PlFileErrorFromErrno(errno);
        return FALSE;
    }

    // Component by component. A first pass may use kept listings; when its answer turns out to
    // be stale (the file is gone), a second pass reads every folder again.
    for (int nPass = 0; nPass < 2; ++nPass) {
        BOOL bFresh = nPass == 1;
        BOOL bFromCache = FALSE;
        std::string sCurrent = nTrusted > 0 ? sAbsolute.substr(0, nTrusted) : "/";
        size_t nPos = nTrusted + 1;
        BOOL bExists = TRUE;
        BOOL bFailed = FALSE;
        while (nPos <= sAbsolute.size()) {
            size_t nEnd = sAbsolute.find('/', nPos);
            if (nEnd == std::string::npos) {
                nEnd = sAbsolute.size();
            }
            std::string sName = sAbsolute.substr(nPos, nEnd - nPos);
            BOOL bLast = nEnd == sAbsolute.size();
            nPos = nEnd + 1;
            if (sName.empty()) {
                continue;
            }
            std::string sReal;
            int nFound = m_pState->FindInFolder(sCurrent, sName, bFresh, sReal, &bFromCache);
            if (nFound == 1) {
                sCurrent = JoinPath(sCurrent, sReal);
            } else if (nFound < 0 && errno == EACCES) {
                // A folder we may pass through but not list: only the exact name can be used.
                sCurrent = JoinPath(sCurrent, sName);
            } else if (nFound < 0) {
                *pdwError = ERROR_PATH_NOT_FOUND;
                bFailed = TRUE;
                break;
            } else if (bLast && dwMode == RESOLVE_FOR_WRITE) {
                sCurrent = JoinPath(sCurrent, sName);
                bExists = FALSE;
            } else {
                *pdwError = bLast ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
                bFailed = TRUE;
                break;
            }
        }
        if (bFailed) {
            if (!bFromCache) {
                return FALSE;
            }
            continue;
        }
        // Check the answer on disk: a kept listing may name a file that is gone.
        std::string sCheck = bExists ? sCurrent : PlHostFolderOf(sCurrent);
        if (stat(sCheck.c_str(), &st) == 0 && (bExists || S_ISDIR(st.st_mode))) {
            sHostPath = sCurrent;
            *pbExists = bExists;
            return TRUE;
        }
        if (!bFromCache) {
            *pdwError = bExists ? PlFileErrorFromErrno(errno) : ERROR_PATH_NOT_FOUND;
            return FALSE;
        }
    }
    *pdwError = ERROR_FILE_NOT_FOUND;
    return FALSE;
}

void CPlPathResolver::Forget(const std::string& sHostFolder)
{
    std::lock_guard<std::mutex> lock(m_pState->m_cacheLock);
    m_pState->m_cache.erase(sHostFolder.empty() ? std::string("/") : sHostFolder);
}

void CPlPathResolver::ForgetAll()
{
    std::lock_guard<std::mutex> lock(m_pState->m_cacheLock);
    m_pState->m_cache.clear();
}
