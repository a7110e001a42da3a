// CResCache: the archive cache, a size-limited folder on the hard disk ("hd0:\cache\" by default)
// that holds copies of disc archives and the inflated form of compressed archives.
//
// It keeps one entry per cached archive (archive number, last-use time, size), newest first,
// holds the folder under the limit of [Config] "CacheSize", evicts the least recently used copies
// to make room, and keeps the order across runs through the copies' file times.
//
// The cache reaches the archive list of the key file only through CResCacheArchives (names,
// lengths, the location bit 0x200, the search directories, whether an archive is in use), which
// the resource manager implements. Without one, every operation that needs it answers FALSE.
//
// A cached copy lives at the cache folder followed by the archive's name as the key file gives
// it. A name with a ".." component, a drive prefix or a leading separator never has a cached
// copy: the cache neither writes, touches nor deletes anything for it.
//
// Threads and locks: m_critSect guards the entry list and the byte counts; MakeRoom (and the
// deletions of RemoveFile and VerifyArchive) take it and then the application's archive lock
// (cache → archive). m_bBusy is the claim of CBiffFile::AcquireCache: set while one archive is
// being copied, and read by CBiffFile::Acquire from any thread. Copies run on the thread that
// loads an area. Paths are made absolute from the start folder; the process-wide current folder
// is never changed.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"
#include "win32/Kernel.h"

// What the cache needs of the resource manager's archive list and search directories.
class CResCacheArchives {
public:
    virtual ~CResCacheArchives() = default;
    // The number of archives in the key file.
    virtual int GetBiffCount() = 0;
    // The archive's file name as the key file gives it; FALSE when there is no such archive.
    virtual BOOL GetBiffName(int nIndex, CString& sName) = 0;
    // The archive's length recorded in the key file (0 when there is no such archive).
    virtual DWORD GetBiffSize(int nIndex) = 0;
    // Sets (bInDirectories TRUE) or clears the archive's location bit 0x200.
    virtual void SetBiffInDirectories(int nIndex, BOOL bInDirectories) = 0;
    // The folder is one of the manager's search directories.
    virtual BOOL IsDirectoryListed(const CString& sDirectory) = 0;
    // Adds the folder to the search directories; FALSE when that fails.
    virtual BOOL AddDirectory(const CString& sDirectory) = 0;
    // The archive's file is open or has users: its cached copy must not be deleted.
    virtual BOOL IsBiffInUse(int nIndex) = 0;
};

class CResCache {
public:
    // Limit 300,000,000 bytes, free bytes equal to it, no entries, not initialised, not busy;
    // m_szStartDir is the current folder.
    CResCache();
    // Clears the entries (the files stay on disk).
    ~CResCache();

    CResCache(const CResCache&) = delete;
    CResCache& operator=(const CResCache&) = delete;

    // The archive list the cache works on (not owned; may be null).
    void SetArchives(CResCacheArchives* pArchives) { m_pArchives = pArchives; }

    // Reads the limit from [Config] "CacheSize" (in millions of bytes, commas dropped; below 150,
    // above 2147 or not a number gives 300), takes sFolder as the cache folder when not empty,
    // makes sure the folder is a search directory, then records an entry for every archive with
    // a cached copy (its file time and size) and clears the bit 0x200 of the others. FALSE when
    // the folder cannot be a search directory or an archive number has no name.
    BOOL Init(const CString& sFolder);
    BOOL CacheInitialized() const { return m_bInitialized; }

    // Records the archive at time nTime (seconds since 1970) with nSize bytes, replacing its
    // entry when it has one, and sets its bit 0x200. The entry goes before the first entry that
    // is older than it, or to the tail.
    void UpdateEntry(int nArchive, LONGLONG nTime, DWORD nSize);
    // Sets the cached copy's file time to now and makes its entry the newest.
    void Touch(int nArchive);
    // Deletes the cached copy of the archive and clears its bit 0x200 (the entry stays: callers
    // drop it). FALSE, with the warning and "%s :REMOVE FROM CACHE FAILED", when the copy cannot
    // be deleted or the archive is in use; FALSE quietly when there is no copy.
    BOOL RemoveFile(int nArchive);
    // Evicts the least recently used copies until GetFreeSpace reaches nBytes (0 or less: the
    // whole limit). Small copies go first when no multiplayer session is open and nBytes is at
    // most 10,000,000.
    void MakeRoom(int nBytes);
    // The bytes the cache may still take: the smaller of m_nFreeBytes and what the disk of the
    // cache folder has available less 10,000,000 (2^31 bytes or more count as INT32_MAX).
    int GetFreeSpace();
    // TRUE when the disk is not the limit (GetFreeSpace equals the free bytes).
    BOOL IsDiskSpaceSufficient();
    // Copies the archive at szSource (an engine path) to szDestination, inflating a compressed
    // archive, making room first; records the entry on success. On failure the destination is
    // deleted and FALSE answered.
    BOOL CopyAndInflate(int nArchive, const char* szSource, const char* szDestination);
    // For the archive of the locator: TRUE when it has no copy; a copy whose size differs from
    // the key's length is deleted and its entry dropped (TRUE). FALSE when the cache folder is
    // not a search directory or the key has no such archive.
    BOOL VerifyArchive(DWORD nLocator);
    // Drops every entry and clears the archives' bit 0x200; the files stay on disk.
    void Clear();

    // The engine path of the archive's cached copy (cache folder + the key's name). FALSE when
    // the key has no such archive or its name would leave the cache folder (a ".." component, a
    // drive or alias prefix, a leading separator): such an archive never has a cached copy, and
    // CBiffFile::CopyToCache asks here for its destination.
    BOOL GetCachePath(int nArchive, CString& sPath);

    // The entry at nPosition from the newest (0); FALSE past the end. For reports and tests.
    BOOL GetEntry(int nPosition, int* pnArchive, LONGLONG* pnTime, DWORD* pnSize);

    // Test injection of the disk's available bytes: a value of 0 or more replaces what statvfs
    // reports; DISK_QUERY (the default) asks statvfs; DISK_UNKNOWN makes the query fail, so the
    // disk is not a limit.
    enum : LONGLONG { DISK_QUERY = -1, DISK_UNKNOWN = -2 };
    void SetTestDiskAvailable(LONGLONG nAvailable) { m_nTestDiskAvailable = nAvailable; }

    BOOL m_bInitialized;
    char m_szStartDir[MAX_PATH];
    CString m_sCacheDir;
    std::atomic<BOOL> m_bBusy;
    int m_nCacheSize;
    int m_nFreeBytes;
    int m_nEntries;
    CPtrList m_lstEntries; // of CResCacheEntry*, newest first (owned)
    CRITICAL_SECTION m_critSect;

private:
    // The cache folder is a search directory, or was added as one.
    BOOL FolderUsable();
    // Removes the entry at pos (free bytes back, count down). Under m_critSect.
    void DropEntry(POSITION pos);
    // One eviction walk from the oldest entry; bSmallOnly keeps copies above 10,000,000 bytes.
    void EvictPass(int nBytes, BOOL bSmallOnly);
    // Adds to the free bytes and the limit (64-bit, clamped to INT32_MAX).
    void SetCounts(LONGLONG nCacheSize, LONGLONG nFreeBytes);

    CResCacheArchives* m_pArchives;
    LONGLONG m_nTestDiskAvailable;
};
