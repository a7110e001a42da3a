#include "win32/PathResolver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

BOOL SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// TRUE when the folder, as st shows it now, is the one the listing was read from and has not
// changed since.
BOOL Unchanged(const CPlFolderListing& listing, const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_dev == listing.m_dev && st.st_ino == listing.m_ino
        && st.st_nlink == listing.m_nLinks && st.st_size == listing.m_nSize
        && SameTime(st.st_mtim, listing.m_mtime) && SameTime(st.st_ctim, listing.m_ctime);
}

// The kept listings by host folder (absolute, no trailing slash). Shared by the resolver and the
// wildcard search; the lock is held only to look up or replace an entry, never while a folder is
// read, and a listing handed out stays valid however the map changes.
class CListingCache {
public:
    CPlFolderListingPtr Kept(const std::string& sFolder)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_listings.find(sFolder);
        return it != m_listings.end() ? it->second : nullptr;
    }

    void Keep(const std::string& sFolder, CPlFolderListingPtr pListing)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_listings.size() >= CACHE_LIMIT && m_listings.find(sFolder) == m_listings.end()) {
            m_listings.clear();
        }
        m_listings[sFolder] = std::move(pListing);
    }

    void Forget(const std::string& sFolder)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_listings.erase(sFolder);
    }

    void ForgetAll()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_listings.clear();
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, CPlFolderListingPtr> m_listings;
};

std::atomic<bool> g_bListingsSettled { false }; // PlHookFolderListingsSettled

CListingCache& Listings()
{
    // Never destroyed, like the resolver itself.
    static CListingCache* s_pCache = new CListingCache;
    return *s_pCache;
}

// Reads a folder's listing without keeping it. nullptr with errno when the folder cannot be read.
CPlFolderListingPtr ReadFolder(const std::string& sFolder)
{
    // The clock first, then the folder's times: a change after the reading began is stamped no
    // earlier than this.
    struct timespec tNow { };
    clock_gettime(CLOCK_REALTIME_COARSE, &tNow);
    const int fd = open(sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    DIR* pDir = fstat(fd, &st) == 0 ? fdopendir(fd) : nullptr;
    if (pDir == nullptr) {
        const int nErrno = errno;
        close(fd);
        errno = nErrno;
        return nullptr;
    }
    auto pListing = std::make_shared<CPlFolderListing>();
    while (dirent* pEntry = readdir(pDir)) {
        std::string sName(pEntry->d_name);
        if (sName == "." || sName == "..") {
            continue;
        }
        pListing->m_entries.emplace_back(Fold(sName), std::move(sName));
    }
    closedir(pDir);
    std::sort(pListing->m_entries.begin(), pListing->m_entries.end());
    pListing->m_dev = st.st_dev;
    pListing->m_ino = st.st_ino;
    pListing->m_nLinks = st.st_nlink;
    pListing->m_nSize = st.st_size;
    pListing->m_mtime = st.st_mtim;
    pListing->m_ctime = st.st_ctim;
    pListing->m_bSettled = g_bListingsSettled || PlFolderTimeSettled(st.st_ctim, tNow);
    return pListing;
}

// Reads a folder's listing and keeps it in place of any earlier one. nullptr with errno when the
// folder cannot be read (an earlier listing is dropped then).
CPlFolderListingPtr ReadListing(const std::string& sFolder)
{
    CPlFolderListingPtr pListing = ReadFolder(sFolder);
    const int nErrno = errno;
    if (pListing != nullptr) {
        Listings().Keep(sFolder, pListing);
    } else {
        Listings().Forget(sFolder);
    }
    errno = nErrno;
    return pListing;
}

// The kept listing pKept of sFolder if one stat shows the folder unchanged since, else a new
// reading. nullptr with errno when the folder is gone or cannot be read (its listing is dropped).
CPlFolderListingPtr CurrentListing(const std::string& sFolder, const CPlFolderListingPtr& pKept)
{
    struct stat st;
    if (stat(sFolder.c_str(), &st) != 0) {
        const int nErrno = errno;
        Listings().Forget(sFolder);
        errno = nErrno;
        return nullptr;
    }
    if (pKept->m_bSettled && Unchanged(*pKept, st)) {
        return pKept;
    }
    return ReadListing(sFolder);
}

// Looks sName up in a listing: TRUE with sReal, the name on disk. Of several spellings the exact
// one wins, else the first in byte order.
BOOL FindInListing(const CPlFolderListing& listing, const std::string& sName, std::string& sReal)
{
    const std::string sFolded = Fold(sName);
    const auto& entries = listing.m_entries;
    auto first = std::lower_bound(entries.begin(), entries.end(), sFolded,
        [](const std::pair<std::string, std::string>& e, const std::string& s) { return e.first < s; });
    if (first == entries.end() || first->first != sFolded) {
        return FALSE;
    }
    sReal = first->second;
    for (auto e = first; e != entries.end() && e->first == sFolded; ++e) {
        if (e->second == sName) {
            sReal = e->second;
            break;
        }
    }
    return TRUE;
}

// Looks sName up in sFolder. 1: found (sReal is the name on disk); 0: not there; -1: the folder
// cannot be listed (errno tells why). A kept listing is used as it is, unless bCheck asks for the
// folder as it is now (one stat when it has not changed); a name missing from a kept listing is
// always looked up in the folder as it is now. *pbFromCache is set when a found name came from a
// kept listing that was not checked.
int FindInFolder(
    const std::string& sFolder, const std::string& sName, BOOL bCheck, std::string& sReal, BOOL* pbFromCache)
{
    CPlFolderListingPtr pListing = Listings().Kept(sFolder);
    BOOL bCurrent = FALSE;
    if (pListing == nullptr) {
        pListing = ReadListing(sFolder);
        bCurrent = TRUE;
    } else if (bCheck) {
        pListing = CurrentListing(sFolder, pListing);
        bCurrent = TRUE;
    }
    if (pListing == nullptr) {
        return -1;
    }
    if (FindInListing(*pListing, sName, sReal)) {
        *pbFromCache = *pbFromCache || !bCurrent;
        return 1;
    }
    if (bCurrent) {
        return 0;
    }
    // A miss in a listing read earlier: the folder may have changed since.
    CPlFolderListingPtr pCurrent = CurrentListing(sFolder, pListing);
    if (pCurrent == nullptr) {
        return -1;
    }
    if (pCurrent != pListing && FindInListing(*pCurrent, sName, sReal)) {
        return 1;
    }
    return 0;
}

} // namespace

BOOL PlFolderTimeSettled(const struct timespec& tChanged, const struct timespec& tNow)
{
    const long nMarginNs = tChanged.tv_nsec == 0 ? 0 : 10000000L;
    const time_t nMarginSeconds = tChanged.tv_nsec == 0 ? 2 : 0;
    // tChanged + margin <= tNow, without overflow for any time the clock can show.
    time_t nSeconds = tChanged.tv_sec;
    long nNs = tChanged.tv_nsec + nMarginNs;
    if (nNs >= 1000000000L) {
        nNs -= 1000000000L;
        nSeconds += 1;
    }
    if (nSeconds > tNow.tv_sec - nMarginSeconds) {
        return FALSE;
    }
    return nSeconds < tNow.tv_sec - nMarginSeconds || nNs <= tNow.tv_nsec;
}

void PlHookFolderListingsSettled(BOOL bSettled)
{
    g_bListingsSettled = bSettled != FALSE;
}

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
    LPCSTR szPath, DWORD dwMode, std::string& sHostPath, DWORD* pdwError, BOOL* pbExists, struct stat* pStat)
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
    struct stat stDummy;
    struct stat& st = pStat != nullptr ? *pStat : stDummy;
    if (stat(sAbsolute.c_str(), &st) == 0) {
        sHostPath = sAbsolute;
        *pbExists = TRUE;
        return TRUE;
    }
    if (errno != ENOENT && errno != ENOTDIR) {
        *pdwError = PlFileErrorFromErrno(errno);
        return FALSE;
    }

    // A folder whose listing is kept under the exact name given: only the last component is
    // looked for, in that listing (a miss costs one stat of the folder when it has not changed).
    const size_t nSlash = sAbsolute.rfind('/');
    if (errno == ENOENT && nSlash != std::string::npos && nSlash + 1 < sAbsolute.size()) {
        const std::string sFolder = nSlash == 0 ? std::string("/") : sAbsolute.substr(0, nSlash);
        if (Listings().Kept(sFolder) != nullptr) {
            const std::string sName = sAbsolute.substr(nSlash + 1);
            std::string sReal;
            BOOL bFromCache = FALSE;
            const int nFound = FindInFolder(sFolder, sName, FALSE, sReal, &bFromCache);
            if (nFound == 1) {
                const std::string sFound = JoinPath(sFolder, sReal);
                if (stat(sFound.c_str(), &st) == 0) {
                    sHostPath = sFound;
                    *pbExists = TRUE;
                    return TRUE;
                }
                // Gone since the listing was read: the look-up below checks the folders again.
            } else if (nFound == 0 && dwMode == RESOLVE_FOR_WRITE) {
                sHostPath = sAbsolute;
                *pbExists = FALSE;
                return TRUE;
            } else if (nFound == 0) {
                *pdwError = ERROR_FILE_NOT_FOUND;
                return FALSE;
            }
        }
    }

    // Component by component. A first pass takes names found in kept listings as they are; when
    // its answer fails (a folder or the file missing) and rested on such a name, a second pass
    // checks every folder on the way (one stat each when unchanged, else it is read again).
    std::string sCheckedFolder; // where the first pass's miss was checked: no need to again
    for (int nPass = 0; nPass < 2; ++nPass) {
        BOOL bCheck = nPass == 1;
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
            int nFound
                = FindInFolder(sCurrent, sName, bCheck && sCurrent != sCheckedFolder, sReal, &bFromCache);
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
                sCheckedFolder = sCurrent;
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
    Listings().Forget(sHostFolder.empty() ? std::string("/") : sHostFolder);
}

void CPlPathResolver::ForgetAll()
{
    Listings().ForgetAll();
}

BOOL PlListFolder(LPCSTR szFolder, std::string& sHostFolder, CPlFolderListingPtr& pListing, DWORD* pdwError)
{
    DWORD dwDummy = 0;
    if (pdwError == nullptr) {
        pdwError = &dwDummy;
    }
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    // A folder kept under the name given needs no look-up: one stat tells whether it changed.
    std::string sTranslated;
    if (!resolver.Translate(szFolder, sTranslated, pdwError)) {
        return FALSE;
    }
    if (CPlFolderListingPtr pKept = Listings().Kept(sTranslated)) {
        pListing = CurrentListing(sTranslated, pKept);
        if (pListing != nullptr) {
            sHostFolder = sTranslated;
            return TRUE;
        }
    }
    if (!resolver.Resolve(szFolder, CPlPathResolver::RESOLVE_EXISTING, sHostFolder, pdwError)) {
        if (*pdwError == ERROR_FILE_NOT_FOUND) {
            *pdwError = ERROR_PATH_NOT_FOUND;
        }
        return FALSE;
    }
    CPlFolderListingPtr pKept = Listings().Kept(sHostFolder);
    pListing = pKept != nullptr ? CurrentListing(sHostFolder, pKept) : ReadListing(sHostFolder);
    if (pListing == nullptr) {
        *pdwError = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : PlFileErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

int PlFindInKeptFolder(const std::string& sHostFolder, const std::string& sName, std::string& sReal)
{
    CPlFolderListingPtr pKept = Listings().Kept(sHostFolder);
    struct stat st;
    if (pKept == nullptr || !pKept->m_bSettled || stat(sHostFolder.c_str(), &st) != 0
        || !Unchanged(*pKept, st)) {
        return -1;
    }
    return FindInListing(*pKept, sName, sReal) ? 1 : 0;
}
