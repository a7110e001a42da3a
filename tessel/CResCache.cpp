// CResCache: the archive cache (see the header).
#include "CResCache.h"

#include "CArchiveLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "stream/CReadStream.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/PathResolver.h"
#include "win32/Time.h"

namespace {

// One cached archive.
struct CResCacheEntry {
    int nArchive; // the archive's number in the key file
    LONGLONG nTime; // last use, seconds since 1970 (the copy's file time)
    DWORD nSize; // the copy's size in bytes
};

// These limits count millions of bytes. 2147 is the largest that fits the signed 32-bit counters:
// 2147 × 1,000,000 is 2,147,000,000, just under 2,147,483,647.
constexpr int DEFAULT_CACHE_MB = 300;
constexpr int MIN_CACHE_MB = 150;
constexpr int MAX_CACHE_MB = 2147;
constexpr LONGLONG BYTES_PER_MB = 1000000;
// Copies up to this size go in the first eviction pass; needs up to it allow that pass.
constexpr LONGLONG SMALL_ENTRY = 10000000;
// What the disk keeps free for everything else.
constexpr LONGLONG DISK_RESERVE = 10000000;
constexpr LONGLONG TWO_GIB = 0x80000000LL;
constexpr char COMPRESSED_SIGNATURE[] = "BIFCV1.0";
constexpr DWORD COMPRESSED_HEADER_SIZE = 12;
constexpr DWORD BLOCK_HEADER_SIZE = 8;
// The most deflate expands: a stream of n bytes inflates to at most 1,032 × n bytes.
constexpr ULONGLONG MAX_INFLATE_RATIO = 1032;
// The piece in which plain archives are copied (and the least input buffer).
constexpr DWORD COPY_PIECE = 65536;
// How often the copy lets the main thread draw, and tells the other players.
constexpr DWORD FRAME_INTERVAL_MS = 200;
constexpr DWORD FRAME_SLEEP_MS = 10;
constexpr DWORD BROADCAST_INTERVAL_MS = 2000;

// Saturates instead of wrapping, so the sum has to be formed in LONGLONG before the call:
// 2,147,000,000 + 1,000,000 comes back as 2,147,483,647 and not as a negative count.
int Clamp32(LONGLONG n)
{
    return static_cast<int>(std::clamp<LONGLONG>(n, INT32_MIN, INT32_MAX));
}

void LogLine(const char* szFormat, const char* szPath)
{
    if (g_bLoggingOn) {
        g_logLine.Format(szFormat, szPath);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// The host path of an engine path: its alias resolved (or the path itself), made absolute from
// the start folder rather than from the process's current folder, then looked up.
BOOL HostPath(const char* szStartDir, const CString& sPath, DWORD dwMode, std::string& sHost)
{
    CString sResolved;
    if (g_pTessel == NULL || !g_pTessel->m_cAliases.Resolve(sPath, sResolved)) {
        sResolved = sPath;
    }
    std::string sFull(static_cast<LPCSTR>(sResolved));
    // A drive letter counts only with its colon as the second character. "hd0:\cache\" has it as
    // the fourth, so if no alias resolves it, it is taken as relative and joined to the start
    // folder.
    const BOOL bAbsolute
        = !sFull.empty() && (sFull[0] == '/' || sFull[0] == '\\' || (sFull.size() >= 2 && sFull[1] == ':'));
    if (!bAbsolute && szStartDir[0] != '\0') {
        sFull = std::string(szStartDir) + "/" + sFull;
    }
    DWORD dwError = 0;
    return CPlPathResolver::Instance().Resolve(sFull.c_str(), dwMode, sHost, &dwError);
}

// Size and modification time of an existing regular file that can be opened for reading.
BOOL StatReadable(const std::string& sHost, struct stat& st)
{
    // Opening the file proves that it can be read, which stat alone would not, and fstat on the
    // same descriptor describes the very file that was opened.
    const int fd = open(sHost.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FALSE;
    }
    const BOOL bOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return bOk;
}

// Holds the section until the end of the scope, so early returns release it too. The code counts
// on the section being recursive: MakeRoom holds it while GetFreeSpace enters it again on the same
// thread. Copying is deleted because a second object would leave the section twice.
class CSectionLock {
public:
    explicit CSectionLock(CRITICAL_SECTION* pcs)
        : m_pcs(pcs)
    {
        EnterCriticalSection(m_pcs);
    }
    ~CSectionLock() { LeaveCriticalSection(m_pcs); }
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

private:
    CRITICAL_SECTION* m_pcs;
};

} // namespace

CResCache::CResCache()
    : m_bInitialized(FALSE)
    , m_szStartDir {}
    , m_sCacheDir("hd0:\\cache\\")
    , m_bBusy(FALSE)
    , m_nCacheSize(static_cast<int>(DEFAULT_CACHE_MB * BYTES_PER_MB))
    , m_nFreeBytes(static_cast<int>(DEFAULT_CACHE_MB * BYTES_PER_MB))
    , m_nEntries(0)
    , m_lstEntries(10)
    , m_pArchives(NULL)
    , m_nTestDiskAvailable(DISK_QUERY)
{
    // Recorded once at construction, so a later change of the current folder does not move
    // relative paths. If it can't be read it stays empty, and HostPath then leaves relative paths
    // as they are.
    if (getcwd(m_szStartDir, sizeof(m_szStartDir)) == NULL) {
        m_szStartDir[0] = '\0';
    }
    InitializeCriticalSection(&m_critSect);
}

CResCache::~CResCache()
{
    Clear();
    DeleteCriticalSection(&m_critSect);
}

// Takes no lock itself: callers hold m_critSect, so that nobody sees a new limit with an old free
// count.
void CResCache::SetCounts(LONGLONG nCacheSize, LONGLONG nFreeBytes)
{
    m_nCacheSize = Clamp32(nCacheSize);
    m_nFreeBytes = Clamp32(nFreeBytes);
}

BOOL CResCache::GetCachePath(int nArchive, CString& sPath)
{
    CString sName;
    // FALSE means that the archive can't have a copy here, and sPath is left untouched. Callers
    // treat it like a copy that is absent.
    if (m_pArchives == NULL || !m_pArchives->GetBiffName(nArchive, sName) || !IsConfinedName(sName)) {
        return FALSE;
    }
    // Joined without adding a separator, so m_sCacheDir has to end in one, as the default does.
    // The same goes for the folder given to Init.
    sPath = m_sCacheDir + sName;
    return TRUE;
}

// Adds the folder to the archive table's directories if it isn't listed yet. TRUE also proves that
// m_pArchives is set, which lets Init and RemoveFile use it afterwards without a test of their
// own.
BOOL CResCache::FolderUsable()
{
    return m_pArchives != NULL
        && (m_pArchives->IsDirectoryListed(m_sCacheDir) || m_pArchives->AddDirectory(m_sCacheDir));
}

// Reads the limit, takes the folder and rebuilds the list from the copies found on disk.
// m_bInitialized is set last because Touch and RemoveFile do nothing until it is TRUE.
BOOL CResCache::Init(const CString& sFolder)
{
    // The limit, in millions of bytes; commas are dropped ("1,200" is 1200).
    char szValue[129] = {};
    const char* szIni = g_pTessel != NULL ? g_pTessel->GetIniFileName() : NULL;
    if (szIni != NULL) {
        GetPrivateProfileString("Config", "CacheSize", "300", szValue, sizeof(szValue), szIni);
    } else {
        snprintf(szValue, sizeof(szValue), "300");
    }
    std::string sDigits;
    for (const char* p = szValue; *p != '\0'; p++) {
        if (*p != ',') {
            sDigits += *p;
        }
    }
    LONGLONG nMB = DEFAULT_CACHE_MB;
    char* pEnd = NULL;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a failed number.
    errno = 0;
    const LONGLONG nRead = strtoll(sDigits.c_str(), &pEnd, 10);
    // Text that doesn't start with a number, or one too large for 64 bits, keeps the default.
    // Trailing text is ignored: "400MB" reads as 400.
    if (pEnd != sDigits.c_str() && errno == 0) {
        nMB = nRead;
    }
    // A value out of range falls back to the default, not to the nearest limit: both 100 and 5000
    // give 300.
    if (nMB < MIN_CACHE_MB || nMB > MAX_CACHE_MB) {
        nMB = DEFAULT_CACHE_MB;
    }
    {
        CSectionLock lock(&m_critSect);
        SetCounts(nMB * BYTES_PER_MB, nMB * BYTES_PER_MB);
    }

    if (!sFolder.IsEmpty()) {
        m_sCacheDir = sFolder;
    }
    if (!FolderUsable()) {
        return FALSE;
    }

    // The scan has to start from an empty list and a full budget, since UpdateEntry charges each
    // copy it adds. With a limit of 300,000,000 and copies of 120,000,000 in all, 180,000,000 stay
    // free.
    Clear();
    const int nArchives = m_pArchives->GetBiffCount();
    for (int i = 0; i < nArchives; i++) {
        CString sName;
        if (!m_pArchives->GetBiffName(i, sName)) {
            return FALSE;
        }
        CString sPath;
        std::string sHost;
        struct stat st;
        if (GetCachePath(i, sPath) && HostPath(m_szStartDir, sPath, CPlPathResolver::RESOLVE_EXISTING, sHost)
            && StatReadable(sHost, st)) {
            // The file's modification time serves as the last use, because Touch renews it. The
            // order of use thus survives a restart. Sizes are capped at the largest DWORD, the
            // type the entry holds.
            UpdateEntry(i, static_cast<LONGLONG>(st.st_mtime),
                static_cast<DWORD>(std::min<ULONGLONG>(static_cast<ULONGLONG>(st.st_size), 0xFFFFFFFFu)));
        } else {
            m_pArchives->SetBiffInDirectories(i, FALSE);
        }
    }
    m_bInitialized = TRUE;
    return TRUE;
}

// Adds or refreshes the entry of one archive. An existing entry is unlinked and inserted again at
// its place by time, so an archive has one entry and the list runs from the newest use to the
// oldest. EvictPass relies on that order when it starts at the tail.
void CResCache::UpdateEntry(int nArchive, LONGLONG nTime, DWORD nSize)
{
    CSectionLock lock(&m_critSect);
    CResCacheEntry* pEntry = NULL;
    for (POSITION pos = m_lstEntries.GetHeadPosition(); pos != NULL;) {
        const POSITION posThis = pos;
        CResCacheEntry* p = static_cast<CResCacheEntry*>(m_lstEntries.GetNext(pos));
        if (p->nArchive == nArchive) {
            m_lstEntries.RemoveAt(posThis);
            pEntry = p;
            break;
        }
    }
    LONGLONG nFree = m_nFreeBytes;
    if (pEntry != NULL) {
        // Only the difference is charged for a known archive: a copy going from 40,000,000 to
        // 50,000,000 bytes takes 10,000,000 more. The cast keeps the result signed; in DWORD
        // arithmetic a growing copy would wrap to a huge gain.
        nFree += static_cast<LONGLONG>(pEntry->nSize) - nSize;
    } else {
        pEntry = new CResCacheEntry;
        pEntry->nArchive = nArchive;
        m_nEntries++;
        nFree -= nSize;
    }
    pEntry->nTime = nTime;
    pEntry->nSize = nSize;
    // Capped at the limit above, but free to go below zero when the copies found exceed the limit.
    // A negative count makes the next request for room evict.
    m_nFreeBytes = Clamp32(std::min<LONGLONG>(nFree, m_nCacheSize));

    POSITION pos = m_lstEntries.GetHeadPosition();
    while (pos != NULL) {
        const CResCacheEntry* p = static_cast<const CResCacheEntry*>(m_lstEntries.GetAt(pos));
        // Stops at the first strictly older entry, so an equal time goes behind those already
        // there. A new 40 in 50, 40, 30 lands just before the 30. With no older entry, pos ends as
        // NULL and the entry goes to the tail.
        if (p->nTime < nTime) {
            break;
        }
        m_lstEntries.GetNext(pos);
    }
    if (pos != NULL) {
        m_lstEntries.InsertBefore(pos, pEntry);
    } else {
        m_lstEntries.AddTail(pEntry);
    }
    if (m_pArchives != NULL) {
        m_pArchives->SetBiffInDirectories(nArchive, TRUE);
    }
}

// Records a use of the cached copy: the file's time is set to now, then read back, so the list
// holds the time the file system really stored. Without a readable copy nothing changes.
void CResCache::Touch(int nArchive)
{
    CString sPath;
    std::string sHost;
    struct stat st;
    if (!m_bInitialized || !FolderUsable() || !GetCachePath(nArchive, sPath)
        || !HostPath(m_szStartDir, sPath, CPlPathResolver::RESOLVE_EXISTING, sHost)
        || !StatReadable(sHost, st)) {
        return;
    }
    if (utimensat(AT_FDCWD, sHost.c_str(), NULL, 0) != 0) {
        return;
    }
    if (stat(sHost.c_str(), &st) != 0) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
    UpdateEntry(nArchive, static_cast<LONGLONG>(st.st_mtime),
        static_cast<DWORD>(std::min<ULONGLONG>(static_cast<ULONGLONG>(st.st_size), 0xFFFFFFFFu)));
}

// Deletes the file and clears the archive's directory flag, but leaves the list entry and the free
// count alone. A caller that gets TRUE has to call DropEntry. FALSE covers both a copy that wasn't
// found and one that couldn't be deleted.
BOOL CResCache::RemoveFile(int nArchive)
{
    CString sPath;
    std::string sHost;
    struct stat st;
    if (!m_bInitialized || !FolderUsable() || !GetCachePath(nArchive, sPath)
        || !HostPath(m_szStartDir, sPath, CPlPathResolver::RESOLVE_EXISTING, sHost)
        || !StatReadable(sHost, st)) {
        return FALSE;
    }
    // An archive in use keeps its file: deleting it would pull the copy from under its readers.
    CArchiveLock lock;
    // The use test comes first, so DeleteFile isn't even called for an archive in use. Both run
    // under the same CArchiveLock.
    if (m_pArchives->IsBiffInUse(nArchive) || !DeleteFile(sHost.c_str())) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Failed To Remove File From Cache");
        LogLine("%s :REMOVE FROM CACHE FAILED\n", sHost.c_str());
        return FALSE;
    }
    m_pArchives->SetBiffInDirectories(nArchive, FALSE);
    LogLine("%s: Removed\n", sHost.c_str());
    return TRUE;
}

// Gives the entry's bytes back to the budget and frees it. The caller holds m_critSect and must
// not use pos afterwards.
void CResCache::DropEntry(POSITION pos)
{
    CResCacheEntry* pEntry = static_cast<CResCacheEntry*>(m_lstEntries.GetAt(pos));
    m_lstEntries.RemoveAt(pos);
    m_nFreeBytes = Clamp32(static_cast<LONGLONG>(m_nFreeBytes) + pEntry->nSize);
    m_nEntries--;
    delete pEntry;
}

// Walks from the least recently used entry towards the newest and stops once enough is free.
// GetFreeSpace is asked again on each turn, so the disk's limit counts as well as the budget. An
// entry whose file can't be removed stays listed, and the walk goes on to the next.
void CResCache::EvictPass(int nBytes, BOOL bSmallOnly)
{
    POSITION pos = m_lstEntries.GetTailPosition();
    while (pos != NULL && GetFreeSpace() < nBytes) {
        // GetPrev moves pos on before the entry can be dropped, so removing posThis doesn't break
        // the walk.
        const POSITION posThis = pos;
        const CResCacheEntry* pEntry = static_cast<const CResCacheEntry*>(m_lstEntries.GetPrev(pos));
        if (bSmallOnly && pEntry->nSize > SMALL_ENTRY) {
            continue;
        }
        if (RemoveFile(pEntry->nArchive)) {
            DropEntry(posThis);
        }
    }
}

// Evicts until nBytes are free or no candidates remain. It reports nothing, so the caller has to
// ask GetFreeSpace again.
void CResCache::MakeRoom(int nBytes)
{
    {
        // m_critSect is taken before the archive lock here and in VerifyArchive. Taking them in
        // the opposite order elsewhere could deadlock.
        CSectionLock lock(&m_critSect);
        CArchiveLock archiveLock;
        // Zero or less asks for the whole limit, which empties the cache as far as files can be
        // removed.
        const int nNeed = nBytes <= 0 ? m_nCacheSize : nBytes;
        const BOOL bSession = g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
        // For a need of 4,000,000 the first pass spares copies above 10,000,000 bytes, and the
        // second takes them only if that wasn't enough. A need of 40,000,000, or an open session,
        // goes straight to the second pass, which goes by age alone.
        if (!bSession && nNeed <= SMALL_ENTRY) {
            EvictPass(nNeed, TRUE);
        }
        EvictPass(nNeed, FALSE);
    }
    CSectionLock lock(&m_critSect);
    if (m_nFreeBytes > m_nCacheSize) {
        m_nFreeBytes = m_nCacheSize;
    }
}

int CResCache::GetFreeSpace()
{
    LONGLONG nAvailable = m_nTestDiskAvailable;
    // Any value other than DISK_QUERY stands in for the disk's figure and skips the system call.
    if (nAvailable == DISK_QUERY) {
        std::string sHost;
        struct statvfs sv;
        if (HostPath(m_szStartDir, m_sCacheDir, CPlPathResolver::RESOLVE_EXISTING, sHost)
            && statvfs(sHost.c_str(), &sv) == 0) {
            // f_bavail counts the blocks open to ordinary users in units of f_frsize: 1,000,000
            // blocks of 4096 bytes are 4,096,000,000 bytes. The product is unsigned and is capped
            // before it becomes signed.
            const unsigned long long nBytes = static_cast<unsigned long long>(sv.f_bavail) * sv.f_frsize;
            nAvailable = static_cast<LONGLONG>(std::min<unsigned long long>(nBytes, INT64_MAX));
        } else {
            nAvailable = DISK_UNKNOWN;
        }
    }
    CSectionLock lock(&m_critSect);
    if (nAvailable < 0) {
        return m_nFreeBytes; // the disk is not a limit
    }
    // With 50,000,000 bytes available the disk allows 40,000,000, and a budget of 120,000,000 is
    // cut to that. Less than the reserve gives a negative result. From 2 GiB up the disk counts as
    // INT32_MAX, so the budget decides.
    const LONGLONG nDisk = nAvailable >= TWO_GIB ? INT32_MAX : nAvailable - DISK_RESERVE;
    return Clamp32(std::min<LONGLONG>(m_nFreeBytes, nDisk));
}

// Equality means that GetFreeSpace returned the budget itself, so the disk was not the tighter
// limit.
BOOL CResCache::IsDiskSpaceSufficient()
{
    const int nFree = GetFreeSpace();
    CSectionLock lock(&m_critSect);
    return nFree == m_nFreeBytes;
}

// Checks the source, makes room, writes the destination piece by piece and only then enters the
// copy in the list. Nothing is evicted for a source that can't be read or is larger than the
// limit, and the destination isn't truncated until room has been found.
BOOL CResCache::CopyAndInflate(int nArchive, const char* szSource, const char* szDestination)
{
    // Compressed archive layout:
    //      0  8  "BIFCV1.0" (compared without regard to case)
    //      8  4  size of the uncompressed archive
    //     12     blocks until the end of the file, each:
    //               0  4  uncompressed size of the block
    //               4  4  compressed size of the block
    //               8     that many bytes of a zlib stream
    // Anything else is a plain archive, copied as it is.
    std::string sSourceHost;
    if (szSource == NULL || szDestination == NULL
        || !HostPath(m_szStartDir, CString(szSource), CPlPathResolver::RESOLVE_EXISTING, sSourceHost)) {
        return FALSE;
    }
    const int fdIn = open(sSourceHost.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdIn < 0) {
        return FALSE;
    }
    struct stat st;
    BYTE aHeader[COMPRESSED_HEADER_SIZE];
    if (fstat(fdIn, &st) != 0 || !S_ISREG(st.st_mode)
        || ReadFull(fdIn, aHeader, COMPRESSED_HEADER_SIZE) != COMPRESSED_HEADER_SIZE) {
        close(fdIn);
        return FALSE;
    }
    const ULONGLONG nFileLength = static_cast<ULONGLONG>(st.st_size);
    const BOOL bCompressed
        = CString(reinterpret_cast<const char*>(aHeader), 8).CompareNoCase(COMPRESSED_SIGNATURE) == 0;
    // nSize is the room the copy needs, nToConsume the source bytes still to read. A compressed
    // file of 5,000,012 bytes whose header says 12,000,000 needs 12,000,000 and consumes
    // 5,000,000. A plain archive is rewound, as the 12 bytes already read belong to its content.
    ULONGLONG nSize = nFileLength;
    ULONGLONG nToConsume = nFileLength;
    if (bCompressed) {
        CReadStream header(aHeader, COMPRESSED_HEADER_SIZE);
        header.Skip(8);
        nSize = header.ReadUint32LE();
        nToConsume = nFileLength - COMPRESSED_HEADER_SIZE;
    } else if (lseek(fdIn, 0, SEEK_SET) != 0) {
        close(fdIn);
        return FALSE;
    }

    // No eviction could help beyond the limit. Since m_nCacheSize is an int, passing this test
    // also makes the later cast for MakeRoom exact.
    if (nSize > static_cast<ULONGLONG>(m_nCacheSize)) {
        LogLine("%s: Cache too small:File too big\n", szSource);
        close(fdIn);
        return FALSE;
    }
    const LONGLONG nNeed = static_cast<LONGLONG>(nSize);
    if (GetFreeSpace() < nNeed) {
        MakeRoom(static_cast<int>(nNeed));
        const int nFree = GetFreeSpace();
        if (nFree < nNeed) {
            // Let this one archive in even though eviction could not free enough.
            const LONGLONG nShortfall = nNeed - nFree;
            {
                // Limit and free count rise together, since UpdateEntry caps the second at the
                // first. A need of 50,000,000 with 30,000,000 free raises both by 20,000,000.
                CSectionLock lock(&m_critSect);
                SetCounts(m_nCacheSize + nShortfall, m_nFreeBytes + nShortfall);
            }
            // Still too little means that the disk, not the budget, is short. The raise is then
            // taken back.
            if (GetFreeSpace() < nNeed) {
                CSectionLock lock(&m_critSect);
                SetCounts(m_nCacheSize - nShortfall, m_nFreeBytes - nShortfall);
                LogLine("%s: Cache too small:Unable to removed enough entries\n", szSource);
                close(fdIn);
                return FALSE;
            }
        }
    }

    std::string sDestHost;
    int fdOut = -1;
    if (HostPath(m_szStartDir, CString(szDestination), CPlPathResolver::RESOLVE_FOR_WRITE, sDestHost)) {
        fdOut = open(sDestHost.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fdOut < 0) {
        LogLine("%s: Can't Read from CD\n", szSource);
        close(fdIn);
        return FALSE;
    }

    CProgressBar* pProgress = g_pTessel != NULL ? &g_pTessel->m_cProgressBar : NULL;
    auto addProgress = [pProgress](ULONGLONG n) {
        if (pProgress != NULL) {
            pProgress->m_nActionProgress = Clamp32(pProgress->m_nActionProgress + static_cast<LONGLONG>(n));
        }
    };

    BOOL bFailed = FALSE;
    ULONGLONG nConsumed = 0;
    ULONGLONG nWritten = 0;
    DWORD dwLastFrame = GetTickCount();
    DWORD dwLastBroadcast = dwLastFrame;
    std::unique_ptr<BYTE[]> pIn(new (std::nothrow) BYTE[COPY_PIECE]);
    DWORD nInSize = pIn != nullptr ? COPY_PIECE : 0;
    std::unique_ptr<BYTE[]> pOut;
    DWORD nOutSize = 0;
    bFailed = pIn == nullptr;

    while (!bFailed && nConsumed < nToConsume) {
        DWORD nStep = 0;
        if (!bCompressed) {
            // An archive of 150,000 bytes goes in pieces of 65,536, 65,536 and 18,928. The length
            // is known beforehand, so a short read is a failure and not the end of the file.
            const DWORD nPiece = static_cast<DWORD>(std::min<ULONGLONG>(COPY_PIECE, nToConsume - nConsumed));
            const DWORD nRead = ReadFull(fdIn, pIn.get(), nPiece);
            if (nRead != nPiece || !WriteFull(fdOut, pIn.get(), nRead)) {
                bFailed = TRUE;
                break;
            }
            nStep = nRead;
            nWritten += nRead;
        } else {
            BYTE aBlock[BLOCK_HEADER_SIZE];
            // Once 8 bytes are known to remain, the subtraction of BLOCK_HEADER_SIZE in the size
            // test below can't wrap.
            if (nToConsume - nConsumed < BLOCK_HEADER_SIZE
                || ReadFull(fdIn, aBlock, BLOCK_HEADER_SIZE) != BLOCK_HEADER_SIZE) {
                bFailed = TRUE;
                break;
            }
            CReadStream block(aBlock, BLOCK_HEADER_SIZE);
            const DWORD nUncompressed = block.ReadUint32LE();
            const DWORD nCompressed = block.ReadUint32LE();
            // Both sizes are bounded before any buffer grows: the output by what the header
            // still expects, the input by what the file still holds.
            // A zlib stream never inflates to more than MAX_INFLATE_RATIO times its length, so
            // no block can make the output buffer larger than that either.
            if (nUncompressed > nSize - nWritten || nCompressed > nToConsume - nConsumed - BLOCK_HEADER_SIZE
                || nUncompressed > static_cast<ULONGLONG>(nCompressed) * MAX_INFLATE_RATIO) {
                // For example, a block that claims 200,000 bytes from 100 compressed ones ends the
                // copy, as 100 × 1,032 is only 103,200.
                bFailed = TRUE;
                break;
            }
            // The buffers are kept from block to block and replaced only by larger ones. A failed
            // allocation sets the size to 0 to match the null pointer.
            if (nUncompressed > nOutSize) {
                pOut.reset(new (std::nothrow) BYTE[nUncompressed]);
                nOutSize = pOut != nullptr ? nUncompressed : 0;
            }
            if (nCompressed > nInSize) {
                pIn.reset(new (std::nothrow) BYTE[nCompressed]);
                nInSize = pIn != nullptr ? nCompressed : 0;
            }
            if ((nUncompressed > 0 && pOut == nullptr) || pIn == nullptr
                || ReadFull(fdIn, pIn.get(), nCompressed) != nCompressed) {
                bFailed = TRUE;
                break;
            }
            ULONG nInflated = nUncompressed;
            // An empty block is still run through the inflater, so its stream is checked too. This
            // byte gives it a valid address when no output buffer exists yet.
            BYTE chEmpty = 0;
            const int err = LockedUncompress(
                nUncompressed > 0 ? pOut.get() : &chEmpty, &nInflated, pIn.get(), nCompressed);
            if (err != Z_OK || nInflated != nUncompressed || !WriteFull(fdOut, pOut.get(), nInflated)) {
                bFailed = TRUE;
                break;
            }
            // Progress counts source bytes, block headers included, so the steps add up to exactly
            // nToConsume.
            nStep = BLOCK_HEADER_SIZE + nCompressed;
            nWritten += nInflated;
        }
        nConsumed += nStep;
        addProgress(nStep);

        // Between pieces, let the main thread draw the loading screen and tell the others.
        const DWORD dwNow = GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0xD0
        // is 224 ms, which is past the 200.
        if (g_pTessel != NULL && dwNow - dwLastFrame >= FRAME_INTERVAL_MS) {
            g_pTessel->m_bFrameRequested = TRUE;
            Sleep(FRAME_SLEEP_MS);
            dwLastFrame = GetTickCount();
        }
        if (g_pTessel != NULL && dwNow - dwLastBroadcast >= BROADCAST_INTERVAL_MS) {
            g_pTessel->BroadcastProgressBar();
            dwLastBroadcast = dwNow;
        }
    }
    if (!bFailed && nWritten != nSize) {
        bFailed = TRUE; // the blocks inflate to another size than the header's
    }
    // A failed copy still adds its unread rest, so the bar moves by the same total as for a
    // successful one.
    if (bFailed && nConsumed < nToConsume) {
        addProgress(nToConsume - nConsumed);
    }

    close(fdIn);
    // A write error may show up only at close, so its result decides too whether the copy is
    // whole.
    if (close(fdOut) != 0) {
        bFailed = TRUE;
    }
    if (bFailed) {
        // A partial file must not stay: Init accepts any readable file with the archive's name as
        // a cached copy.
        DeleteFile(sDestHost.c_str());
        LogLine("%s: Copy Failed\n", szDestination);
        return FALSE;
    }
    // Done after the close, since UpdateEntry also marks the archive as present in the
    // directories; before that the file would be incomplete.
    UpdateEntry(nArchive, static_cast<LONGLONG>(time(NULL)), static_cast<DWORD>(nSize));
    LogLine("%s: Cached\n", szDestination);
    return TRUE;
}

// Drops a cached copy whose size differs from the one the archive table gives. TRUE doesn't mean
// that a copy exists or matches, only that the folder is listed and the archive has a usable name.
// The archive number is the locator above its low 20 bits: 0x00500003 is archive 5.
BOOL CResCache::VerifyArchive(DWORD nLocator)
{
    const int nArchive = static_cast<int>(nLocator >> 20);
    CString sName;
    if (m_pArchives == NULL || !m_pArchives->IsDirectoryListed(m_sCacheDir)
        || !m_pArchives->GetBiffName(nArchive, sName)) {
        return FALSE;
    }
    CString sPath;
    std::string sHost;
    struct stat st;
    if (!GetCachePath(nArchive, sPath)) {
        return FALSE;
    }
    if (!HostPath(m_szStartDir, sPath, CPlPathResolver::RESOLVE_EXISTING, sHost)
        || !StatReadable(sHost, st)) {
        return TRUE;
    }
    if (static_cast<ULONGLONG>(st.st_size) != m_pArchives->GetBiffSize(nArchive)) {
        CSectionLock lock(&m_critSect);
        CArchiveLock archiveLock;
        for (POSITION pos = m_lstEntries.GetHeadPosition(); pos != NULL;) {
            const POSITION posThis = pos;
            const CResCacheEntry* pEntry = static_cast<const CResCacheEntry*>(m_lstEntries.GetNext(pos));
            // The entry goes only if its file could be deleted, so a copy in use stays listed and
            // charged.
            if (pEntry->nArchive == nArchive && RemoveFile(nArchive)) {
                DropEntry(posThis);
            }
        }
    }
    return TRUE;
}

// Forgets the entries and marks their archives as absent, but leaves the files on disk, where the
// next Init finds them again.
void CResCache::Clear()
{
    CSectionLock lock(&m_critSect);
    while (!m_lstEntries.IsEmpty()) {
        CResCacheEntry* pEntry = static_cast<CResCacheEntry*>(m_lstEntries.RemoveHead());
        if (m_pArchives != NULL) {
            m_pArchives->SetBiffInDirectories(pEntry->nArchive, FALSE);
        }
        delete pEntry;
    }
    m_nEntries = 0;
    m_nFreeBytes = m_nCacheSize;
}

// Position 0 is the most recently used copy. The values are copied out under the lock, so no
// pointer to an entry leaves the class, and a NULL argument skips that value.
BOOL CResCache::GetEntry(int nPosition, int* pnArchive, LONGLONG* pnTime, DWORD* pnSize)
{
    CSectionLock lock(&m_critSect);
    if (nPosition < 0) {
        return FALSE;
    }
    const POSITION pos = m_lstEntries.FindIndex(nPosition);
    if (pos == NULL) {
        return FALSE;
    }
    const CResCacheEntry* pEntry = static_cast<const CResCacheEntry*>(m_lstEntries.GetAt(pos));
    if (pnArchive != NULL) {
        *pnArchive = pEntry->nArchive;
    }
    if (pnTime != NULL) {
        *pnTime = pEntry->nTime;
    }
    if (pnSize != NULL) {
        *pnSize = pEntry->nSize;
    }
    return TRUE;
}
