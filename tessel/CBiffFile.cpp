// CBiffFile: one archive of the key file (see the header).
#include "CBiffFile.h"

#include "CArchiveLock.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CDimm.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/CReadStream.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Kernel.h"
#include "win32/PathResolver.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

constexpr DWORD FourCC(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8)
        | (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

constexpr DWORD BIFF_SIGNATURE = FourCC('B', 'I', 'F', 'F');
constexpr DWORD BIFC_SIGNATURE = FourCC('B', 'I', 'F', 'C');
constexpr DWORD BIFF_VERSION_V1 = FourCC('V', '1', ' ', ' ');

constexpr DWORD HEADER_SIZE = 20;
constexpr DWORD FILE_ENTRY_SIZE = 16;
constexpr DWORD TILESET_ENTRY_SIZE = 20;
// The compressed form's signature and version, and the bytes up to its uncompressed size.
constexpr char COMPRESSED_SIGNATURE[] = "BIFCV1.0";
constexpr DWORD COMPRESSED_HEADER_SIZE = 12;

// Locator fields inside an archive.
constexpr DWORD LOCATOR_TILESET_SHIFT = 14;
constexpr DWORD LOCATOR_TILESET_MASK = 0x3F;
constexpr DWORD LOCATOR_INDEX_MASK = 0x3FFF;

// Location bits that need no cache copy: the hard disk and the search directories.
constexpr WORD LOCATION_HD0 = 0x001;
constexpr WORD LOCATION_DIRECTORIES = 0x200;

// How long Acquire sleeps between two looks at the archive cache's busy flag.
constexpr DWORD CACHE_POLL_MS = 50;

// A copy into the cache starts between two frames: it waits in these steps while the main thread
// has a frame pending or is drawing one, but never longer than the bound (the main thread may be
// waiting for an archive itself).
constexpr DWORD FRAME_POLL_MS = 5;
constexpr DWORD FRAME_WAIT_LIMIT_MS = 1000;

// The archive cache's busy flag (CResCache::m_bBusy), set while an archive is being copied into
// the cache.
BOOL IsCacheCopying()
{
    return g_pTessel != NULL && g_pTessel->cDimm.m_cResCache.m_bBusy;
}

// Reads n bytes at nPosition of fd without moving any file position. Returns the bytes read:
// fewer only at the end of the file or on a read error.
DWORD ReadAt(int fd, BYTE* pDest, DWORD n, ULONGLONG nPosition)
{
    DWORD nDone = 0;
    while (nDone < n) {
        const ULONGLONG nAt = nPosition + nDone;
        if (nAt > static_cast<ULONGLONG>(INT64_MAX)) {
            break;
        }
        const ssize_t nRead = pread(fd, pDest + nDone, n - nDone, static_cast<off_t>(nAt));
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

// The calling thread is the application's main thread.
BOOL OnMainThread()
{
    return g_pTessel != NULL && g_pTessel->m_hMainThread != NULL
        && GetThreadId(g_pTessel->m_hMainThread) == GetCurrentThreadId();
}

// Lets the main thread finish a pending or running frame before a long copy starts. Skipped on
// the main thread itself (it would wait for itself) and when no main thread runs.
void WaitBetweenFrames()
{
    if (g_pTessel == NULL || g_pTessel->m_hMainThread == NULL || OnMainThread()) {
        return;
    }
    const DWORD dwStart = GetTickCount();
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering)
        && GetTickCount() - dwStart < FRAME_WAIT_LIMIT_MS) {
        Sleep(FRAME_POLL_MS);
    }
}

// Creates the folders of a host-resolvable engine path up to its last separator. TRUE when the
// folder that will hold the file exists.
BOOL CreateParentFolders(const CString& sPath)
{
    const std::string s(static_cast<LPCSTR>(sPath));
    const size_t nLast = s.find_last_of("\\/");
    if (nLast == std::string::npos || nLast == 0) {
        return TRUE; // the current folder or the root
    }
    for (size_t i = 1; i <= nLast; i++) {
        if (s[i] == '\\' || s[i] == '/') {
            // Existing folders answer ERROR_ALREADY_EXISTS; the final check decides.
            CreateDirectory(s.substr(0, i).c_str(), NULL);
        }
    }
    const DWORD dwAttributes = GetFileAttributes(s.substr(0, nLast).c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// One log line for an archive whose bytes cannot be used.
void LogBadArchive(const CString& sPath, const char* szProblem, ULONGLONG nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format("%s: BIF archive: %s at byte %llu\n", sPath, szProblem, nOffset);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// The path as the file layer opens it: the located path with its alias resolved, or the path
// itself when no alias applies.
CString ResolveArchivePath(const CString& sLocated)
{
    CString sResolved;
    if (g_pTessel == NULL || !g_pTessel->m_cAliases.Resolve(sLocated, sResolved)) {
        sResolved = sLocated;
    }
    return sResolved;
}

} // namespace

CBiffFile::CBiffFile()
    : m_nUsers(0)
    , m_nIndex(0)
    , m_pHeader(NULL)
    , m_pFileEntries(NULL)
    , m_pTilesetEntries(NULL)
    , m_bOpen(FALSE)
    , m_bOpenTried(FALSE)
    , m_bOnCD(0)
    , m_fdRead(-1)
{
}

CBiffFile::~CBiffFile()
{
    Close();
}

BOOL CBiffFile::FindArchive(CString& sPath, WORD* pLocation)
{
    if (g_pTessel == NULL) {
        *pLocation = 0;
        return FALSE;
    }
    return g_pTessel->cDimm.LocateBiff(static_cast<int>(m_nIndex), sPath, pLocation, TRUE);
}

BOOL CBiffFile::Open()
{
    // Archive layout (little-endian):
    //   header, 20 bytes at offset 0
    //      0  4  signature "BIFF" ("BIFC" for the compressed form, which is not read here)
    //      4  4  version "V1  "
    //      8  4  number of file entries
    //     12  4  number of tile-set entries
    //     16  4  offset of the file entries; the tile-set entries follow them directly
    //   file entry, 16 bytes each
    //      0  4  not used
    //      4  4  offset of the file's bytes
    //      8  4  size of the file
    //     12  4  not used
    //   tile-set entry, 20 bytes each
    //      0  4  not used
    //      4  4  offset of the first tile
    //      8  4  number of tiles
    //     12  4  size of one tile (the tiles are stored back to back)
    //     16  4  not used
    Close();

    // Where the archive is; this may bring up the disc prompt, so no lock of ours is held.
    CString sLocated;
    WORD wLocation = 0;
    if (!FindArchive(sLocated, &wLocation)) {
        return FALSE;
    }
    const CString sResolved = ResolveArchivePath(sLocated);

    // The descriptor for positional reads. m_file is opened on the same path when the tables
    // are installed.
    std::string sHostPath;
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(
            sResolved, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
        return FALSE;
    }
    const int fd = open(sHostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FALSE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FALSE;
    }
    const ULONGLONG nFileLength = static_cast<ULONGLONG>(st.st_size);

    BYTE aHeader[HEADER_SIZE];
    if (ReadAt(fd, aHeader, HEADER_SIZE, 0) != HEADER_SIZE) {
        LogBadArchive(sResolved, "header shorter than 20 bytes", 0);
        close(fd);
        return FALSE;
    }
    std::unique_ptr<BIFF_HEADER> pBiffHeader(new (std::nothrow) BIFF_HEADER);
    if (pBiffHeader == nullptr) {
        close(fd);
        return FALSE;
    }
    CReadStream header(aHeader, HEADER_SIZE);
    pBiffHeader->dwFileType = header.ReadUint32LE();
    pBiffHeader->dwVersion = header.ReadUint32LE();
    pBiffHeader->nFiles = header.ReadUint32LE();
    pBiffHeader->nTilesets = header.ReadUint32LE();
    pBiffHeader->nFileEntriesOffset = header.ReadUint32LE();

    if (pBiffHeader->dwFileType == BIFC_SIGNATURE) {
        // A compressed archive is read only through its inflated copy in the cache.
        CString sMessage;
        sMessage.Format(
            "%s: attempted to use compressed BIF from CD, check free hard drive space", sResolved);
        AssertionFailed(
            __LINE__, __FILE__, "pBiffHeader->dwFileType != mmioFOURCC('B', 'I', 'F', 'C')", sMessage);
    }
    if (pBiffHeader->dwFileType != BIFF_SIGNATURE || pBiffHeader->dwVersion != BIFF_VERSION_V1) {
        LogBadArchive(sResolved, "not a \"BIFF\" \"V1  \" archive", 0);
        close(fd);
        return FALSE;
    }

    // Both tables must lie inside the file (computed in 64 bits, so no count can wrap).
    const ULONGLONG nFileTableBytes = static_cast<ULONGLONG>(pBiffHeader->nFiles) * FILE_ENTRY_SIZE;
    const ULONGLONG nTileTableBytes = static_cast<ULONGLONG>(pBiffHeader->nTilesets) * TILESET_ENTRY_SIZE;
    const ULONGLONG nTablesEnd = pBiffHeader->nFileEntriesOffset + nFileTableBytes + nTileTableBytes;
    if (nTablesEnd > nFileLength || nFileTableBytes + nTileTableBytes > 0xFFFFFFFFu) {
        LogBadArchive(sResolved, "file and tile-set tables run past the end of the file",
            pBiffHeader->nFileEntriesOffset);
        close(fd);
        return FALSE;
    }

    // Both tables in one read, then field by field.
    const DWORD nTableBytes = static_cast<DWORD>(nFileTableBytes + nTileTableBytes);
    std::unique_ptr<BYTE[]> pTables;
    std::unique_ptr<BIFF_FILEENTRY[]> pFileEntries;
    std::unique_ptr<BIFF_TILESETENTRY[]> pTilesetEntries;
    if (nTableBytes > 0) {
        pTables.reset(new (std::nothrow) BYTE[nTableBytes]);
    }
    if (pBiffHeader->nFiles > 0) {
        pFileEntries.reset(new (std::nothrow) BIFF_FILEENTRY[pBiffHeader->nFiles]);
    }
    if (pBiffHeader->nTilesets > 0) {
        pTilesetEntries.reset(new (std::nothrow) BIFF_TILESETENTRY[pBiffHeader->nTilesets]);
    }
    if ((nTableBytes > 0 && pTables == nullptr) || (pBiffHeader->nFiles > 0 && pFileEntries == nullptr)
        || (pBiffHeader->nTilesets > 0 && pTilesetEntries == nullptr)) {
        close(fd);
        return FALSE;
    }
    if (nTableBytes > 0
        && ReadAt(fd, pTables.get(), nTableBytes, pBiffHeader->nFileEntriesOffset) != nTableBytes) {
        LogBadArchive(sResolved, "short read of the tables", pBiffHeader->nFileEntriesOffset);
        close(fd);
        return FALSE;
    }
    CReadStream tables(pTables.get(), nTableBytes);
    for (DWORD i = 0; i < pBiffHeader->nFiles; i++) {
        BIFF_FILEENTRY& entry = pFileEntries[i];
        entry.dwUnused0 = tables.ReadUint32LE();
        entry.nOffset = tables.ReadUint32LE();
        entry.nSize = tables.ReadUint32LE();
        entry.dwUnused12 = tables.ReadUint32LE();
    }
    for (DWORD i = 0; i < pBiffHeader->nTilesets; i++) {
        BIFF_TILESETENTRY& entry = pTilesetEntries[i];
        entry.dwUnused0 = tables.ReadUint32LE();
        entry.nOffset = tables.ReadUint32LE();
        entry.nTiles = tables.ReadUint32LE();
        entry.nTileSize = tables.ReadUint32LE();
        entry.dwUnused16 = tables.ReadUint32LE();
    }

    // Install the file and the tables.
    std::lock_guard<std::mutex> lock(m_csFile);
    if (!m_file.Open(sResolved, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        close(fd);
        return FALSE;
    }
    m_pHeader = pBiffHeader.release();
    m_pFileEntries = pFileEntries.release();
    m_pTilesetEntries = pTilesetEntries.release();
    m_fdRead = fd;
    m_bOnCD = static_cast<BYTE>(sLocated.GetLength() >= 2 && sLocated[0] == 'c' && sLocated[1] == 'd');
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CBiffFile::Close()
{
    std::lock_guard<std::mutex> lock(m_csFile);
    if (m_bOpen) {
        delete m_pHeader;
        m_pHeader = NULL;
        delete[] m_pFileEntries;
        m_pFileEntries = NULL;
        delete[] m_pTilesetEntries;
        m_pTilesetEntries = NULL;
        m_file.Close();
        close(m_fdRead);
        m_fdRead = -1;
        m_bOpen = FALSE;
        m_bOnCD = 0;
    }
    return TRUE;
}

void CBiffFile::Acquire()
{
    CArchiveLock lock;
    while (IsCacheCopying()) {
        lock.SleepUnlocked(CACHE_POLL_MS);
    }
    if (m_nUsers == 0) {
        m_bOpenTried = FALSE;
    }
    if (!m_bOpen && !m_bOpenTried) {
        m_bOpenTried = TRUE;
        Open();
    }
    m_nUsers++;
}

void CBiffFile::CountUser()
{
    CArchiveLock lock;
    if (m_nUsers == 0) {
        m_bOpenTried = FALSE;
    }
    m_nUsers++;
}

void CBiffFile::OpenForUsers()
{
    CArchiveLock lock;
    while (IsCacheCopying()) {
        lock.SleepUnlocked(CACHE_POLL_MS);
    }
    if (m_nUsers != 0 && !m_bOpen && !m_bOpenTried) {
        m_bOpenTried = TRUE;
        Open();
    }
}

void CBiffFile::Release()
{
    CArchiveLock lock;
    if (m_nUsers > 1) {
        m_nUsers--;
    } else {
        Close();
        m_nUsers = 0;
    }
}

BOOL CBiffFile::FindRecord(DWORD nID, ULONGLONG& nStart, DWORD& nSize) const
{
    const DWORD nTileset = (nID >> LOCATOR_TILESET_SHIFT) & LOCATOR_TILESET_MASK;
    const DWORD nIndex = nID & LOCATOR_INDEX_MASK;
    if (nTileset != 0) {
        if (nTileset > m_pHeader->nTilesets) {
            return FALSE;
        }
        const BIFF_TILESETENTRY& entry = m_pTilesetEntries[nTileset - 1];
        if (nIndex >= entry.nTiles) {
            return FALSE;
        }
        nStart = entry.nOffset + static_cast<ULONGLONG>(nIndex) * entry.nTileSize;
        nSize = entry.nTileSize;
        return TRUE;
    }
    if (nIndex >= m_pHeader->nFiles) {
        return FALSE;
    }
    nStart = m_pFileEntries[nIndex].nOffset;
    nSize = m_pFileEntries[nIndex].nSize;
    return TRUE;
}

DWORD CBiffFile::Read(DWORD nID, void* pDest, DWORD nCount, DWORD nOffset)
{
    if (pDest == NULL) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_csFile);
    if (!m_bOpen) {
        return 0;
    }
    ULONGLONG nStart = 0;
    DWORD nSize = 0;
    if (!FindRecord(nID, nStart, nSize) || nOffset >= nSize) {
        return 0;
    }
    // Never past the end of the file or tile, whatever the caller asked for.
    const DWORD n = std::min(nCount, nSize - nOffset);
    return ReadAt(m_fdRead, static_cast<BYTE*>(pDest) + nOffset, n, nStart + nOffset);
}

DWORD CBiffFile::GetSize(DWORD nID)
{
    std::lock_guard<std::mutex> lock(m_csFile);
    if (!m_bOpen) {
        return 0;
    }
    ULONGLONG nStart = 0;
    DWORD nSize = 0;
    return FindRecord(nID, nStart, nSize) ? nSize : 0;
}

DWORD CBiffFile::GetRecordCount(DWORD nID)
{
    std::lock_guard<std::mutex> lock(m_csFile);
    if (!m_bOpen) {
        return 0;
    }
    const DWORD nTileset = (nID >> LOCATOR_TILESET_SHIFT) & LOCATOR_TILESET_MASK;
    if (nTileset == 0) {
        return 1;
    }
    if (nTileset > m_pHeader->nTilesets) {
        return 0;
    }
    return m_pTilesetEntries[nTileset - 1].nTiles;
}

BOOL CBiffFile::GetName(CString& sName)
{
    CString sFileName;
    if (g_pTessel == NULL || !g_pTessel->cDimm.GetBiffName(static_cast<int>(m_nIndex), sFileName)) {
        return FALSE;
    }
    const CString sLast = sFileName.Mid(sFileName.ReverseFind('\\') + 1);
    sName = sLast.Left(std::max(0, sLast.GetLength() - 4));
    return TRUE;
}

DWORD CBiffFile::GetCacheSize()
{
    // Compressed archive header:
    //      0  8  "BIFCV1.0" (taken without regard to case, as the cache's copy does)
    //      8  4  size of the uncompressed archive
    CResCache* pResCache = g_pTessel != NULL ? &g_pTessel->cDimm.m_cResCache : NULL;
    TESSEL_ASSERT(pResCache != NULL);
    TESSEL_ASSERT(pResCache->CacheInitialized() == TRUE);
    if (m_bOpen) {
        return 0;
    }
    CString sLocated;
    WORD wLocation = 0;
    if (!FindArchive(sLocated, &wLocation) || wLocation == LOCATION_HD0
        || wLocation == LOCATION_DIRECTORIES) {
        return 0;
    }
    CFile file;
    if (!file.Open(
            ResolveArchivePath(sLocated), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        return 0;
    }
    BYTE aHeader[COMPRESSED_HEADER_SIZE];
    const UINT nRead = file.Read(aHeader, COMPRESSED_HEADER_SIZE);
    if (nRead == COMPRESSED_HEADER_SIZE
        && CString(reinterpret_cast<const char*>(aHeader), 8).CompareNoCase(COMPRESSED_SIGNATURE) == 0) {
        CReadStream header(aHeader, COMPRESSED_HEADER_SIZE);
        header.Skip(8);
        return header.ReadUint32LE();
    }
    DWORD dwHigh = 0;
    const DWORD dwLow = GetFileSize(file.m_hFile, &dwHigh);
    if (dwLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        return 0;
    }
    return dwHigh != 0 ? 0xFFFFFFFFu : dwLow;
}

BOOL CBiffFile::AcquireCache()
{
    CArchiveLock lock;
    while (IsCacheCopying()) {
        lock.SleepUnlocked(CACHE_POLL_MS);
    }
    if (m_nUsers != 0 || g_pTessel == NULL) {
        return FALSE;
    }
    g_pTessel->cDimm.m_cResCache.m_bBusy = TRUE;
    return TRUE;
}

void CBiffFile::ReleaseCache(BOOL bClearBusy)
{
    CArchiveLock lock;
    if (bClearBusy && g_pTessel != NULL) {
        g_pTessel->cDimm.m_cResCache.m_bBusy = FALSE;
    }
}

void CBiffFile::TouchCache()
{
    if (g_pTessel != NULL) {
        g_pTessel->cDimm.m_cResCache.Touch(static_cast<int>(m_nIndex));
    }
}

BOOL CBiffFile::CopyToCache()
{
    CResCache* pResCache = g_pTessel != NULL ? &g_pTessel->cDimm.m_cResCache : NULL;
    TESSEL_ASSERT(pResCache != NULL);
    TESSEL_ASSERT(pResCache->CacheInitialized() == TRUE);
    if (m_bOpen) {
        return FALSE;
    }

    // The copy's place: the cache folder + the archive's name as the key gives it. A name that
    // would leave the cache folder never has a copy; nothing is located, written or touched.
    CString sName;
    CString sDestination;
    if (!g_pTessel->cDimm.GetBiffName(static_cast<int>(m_nIndex), sName)
        || !pResCache->GetCachePath(static_cast<int>(m_nIndex), sDestination)) {
        return FALSE;
    }

    // Where the archive is now (a disc may be asked for).
    CString sLocated;
    WORD wLocation = 0;
    if (!FindArchive(sLocated, &wLocation)) {
        return FALSE;
    }
    if (wLocation == LOCATION_HD0) {
        return FALSE; // read in place
    }
    if (wLocation == LOCATION_DIRECTORIES) {
        // Already in the cache: it becomes the newest entry.
        if (!AcquireCache()) {
            return FALSE;
        }
        pResCache->Touch(static_cast<int>(m_nIndex));
        ReleaseCache(TRUE);
        return TRUE;
    }

    // From a disc: the source's alias must resolve; the destination's folders are made. Paths
    // are made absolute from the start folder, never through the process's current folder.
    CString sSource;
    if (!g_pTessel->m_cAliases.Resolve(sLocated, sSource)) {
        return FALSE;
    }
    CString sDestinationHost;
    if (!g_pTessel->m_cAliases.Resolve(sDestination, sDestinationHost)) {
        sDestinationHost = sDestination;
    }
    if (!sDestinationHost.IsEmpty() && sDestinationHost[0] != '/' && sDestinationHost[0] != '\\'
        && pResCache->m_szStartDir[0] != '\0') {
        sDestinationHost = CString(pResCache->m_szStartDir) + "/" + sDestinationHost;
    }
    if (!CreateParentFolders(sDestinationHost)) {
        return FALSE;
    }

    WaitBetweenFrames();
    if (!AcquireCache()) {
        return FALSE;
    }
    const BOOL bCopied = pResCache->CopyAndInflate(static_cast<int>(m_nIndex), sSource, sDestination);
    ReleaseCache(TRUE);
    return bCopied;
}
