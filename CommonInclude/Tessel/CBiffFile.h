// CBiffFile: one archive (BIF) of the key file, shared by every resource stored in it.
//
// The resource manager keeps one object per archive of the key file and sets m_nIndex, the
// archive's number (bits 20 to 31 of every resource locator in it). The object opens its archive
// when its first user comes (Acquire), reads the header and both tables of contents, serves the
// bytes of one file or one tile (Read), and closes the file when its last user goes (Release).
// Compressed archives ("BIFCV1.0") are never read in place: the archive cache copies and
// inflates them first, and the copy is a plain archive.
//
// Locators: bits 20 to 31 the archive, bits 14 to 19 the tile set (1-based, 0 = a plain file),
// bits 0 to 13 the file index or, in a tile set, the tile index.
//
// Threads and locks:
//   - Acquire and Release run under the application's archive lock (CTessel::m_csResArchives),
//     which also covers Open when the resource manager reopens archives after a disc change.
//     Open locates the archive (which may ask for a disc) without any lock of its own.
//   - m_csFile is a small innermost lock: Close, Read, GetSize and GetRecordCount hold it, and
//     Open holds it only while it installs or drops the open file and the tables. Code that reads
//     m_pHeader, m_pFileEntries or m_pTilesetEntries directly holds it too, and takes no other
//     lock while it does.
//   - Reads are positional: no reader moves a shared file position, so a caller reading m_file
//     itself (a movie played straight from its archive) is not disturbed by resource reads.
//   - m_nUsers and m_bOpen may be read without a lock; they change under the archive lock (and
//     m_bOpen also under m_csFile).
//   - The archive cache's busy flag is set and cleared under the archive lock (AcquireCache,
//     ReleaseCache); a copy into the cache runs with the flag set and no lock held, and
//     Acquire waits for it to clear, so no archive is opened while one is being copied.
#pragma once

#include <atomic>
#include <mutex>

#include "PlTypes.h"
#include "afx/CFile.h"
#include "afx/CObject.h"
#include "afx/CString.h"

// The archive header, 20 bytes at offset 0 (read field by field).
struct BIFF_HEADER {
    DWORD dwFileType; // "BIFF"
    DWORD dwVersion; // "V1  "
    DWORD nFiles; // number of file entries
    DWORD nTilesets; // number of tile-set entries
    DWORD nFileEntriesOffset; // offset of the file entries; the tile-set entries follow them
};
static_assert(sizeof(BIFF_HEADER) == 20, "the archive header is 20 bytes");

// A file entry, 16 bytes, selected by the file index of a locator.
struct BIFF_FILEENTRY {
    DWORD dwUnused0; // not used
    DWORD nOffset; // offset of the file's bytes in the archive
    DWORD nSize; // size of the file in bytes
    DWORD dwUnused12; // not used
};
static_assert(sizeof(BIFF_FILEENTRY) == 16, "a file entry is 16 bytes");

// A tile-set entry, 20 bytes, selected by the 1-based tile-set number of a locator.
struct BIFF_TILESETENTRY {
    DWORD dwUnused0; // not used
    DWORD nOffset; // offset of the first tile
    DWORD nTiles; // number of tiles
    DWORD nTileSize; // size of one tile in bytes; the tiles are stored back to back
    DWORD dwUnused16; // not used
};
static_assert(sizeof(BIFF_TILESETENTRY) == 20, "a tile-set entry is 20 bytes");

class CBiffFile : public CObject {
public:
    // Every field 0, the file closed.
    CBiffFile();
    // Closes the archive when it is open.
    ~CBiffFile() override;

    // (Re)opens the archive: closes it when open, asks the resource manager where it is (which
    // may bring up the disc prompt), opens the file and reads its header and tables. FALSE, with
    // the object closed, when the archive is nowhere, cannot be opened or is not a plain "BIFF"
    // "V1  " archive whose tables fit in the file (one log line for bad data). A compressed
    // archive stops the program with an assertion: it must have been copied into the cache.
    BOOL Open();
    // Frees the tables and closes the file when open; clears m_bOpen and m_bOnCD. TRUE.
    BOOL Close();

    // One more user: opens the archive when it had none (after waiting for a copy into the
    // archive cache to end). The count rises also when the open fails; the archive then stays
    // closed until the count has dropped to 0 again.
    void Acquire();
    // Acquire in two steps, for a user whose count must change in the same step as the hold it
    // stands for (a resource's request or demand, counted under the resource lists' lock, so that
    // a dump giving the hold back under that lock always finds the reference to give back).
    // CountUser adds the user without waiting or opening. OpenForUsers, called without the lists'
    // lock, waits for a copy into the archive cache to end and opens the archive when a user is
    // counted, it is closed and no open was tried since the count last rose from 0 (so a failed
    // open is not tried again by every user, as with Acquire). With no user left (the hold was
    // given back in between) the archive stays closed.
    void CountUser();
    void OpenForUsers();
    // One user less; the last one closes the archive.
    void Release();

    // Reads up to nCount bytes of the file or tile named by nID, starting nOffset bytes into it,
    // into (BYTE*)pDest + nOffset. The count is cut to what the file (or tile) holds from
    // nOffset on. Returns the bytes read: fewer when the archive file ends early, 0 when the
    // archive is not open, pDest is null, or the locator names no file or tile of the archive.
    DWORD Read(DWORD nID, void* pDest, DWORD nCount, DWORD nOffset);
    // The size of the file, or of one tile of the tile set; 0 when not open or out of range.
    DWORD GetSize(DWORD nID);
    // 1 for a plain file (tile set 0), the number of tiles for a tile set; 0 when not open or
    // the tile set does not exist.
    DWORD GetRecordCount(DWORD nID);

    // The archive's file name from the key file without its folders (everything up to and
    // including the last backslash) and without its last four characters (the extension and its
    // dot): "data\ARCHIVE1.bif" gives "ARCHIVE1". FALSE when the key has no such archive.
    BOOL GetName(CString& sName);

    // The bytes the archive would take in the archive cache, or 0 when it need not or cannot be
    // cached: 0 while open, 0 when found on the hard disk or in a search directory (location
    // 0x001 or 0x200), 0 when not found or it cannot be opened; else the uncompressed size from
    // the header of a compressed archive, or the file's length (at most 0xFFFFFFFF).
    DWORD GetCacheSize();

    // Copies the archive into the archive cache, inflating a compressed one, so that it is read
    // from there from now on (the cache sets its location bit 0x200). Runs on the thread that
    // loads an area; the cache must exist and be initialised (assertions). FALSE while the
    // archive is open, when it is nowhere, when it is on the hard disk (nothing to do), when its
    // name would leave the cache folder (nothing is touched), when the cache cannot be claimed
    // or the copy fails. An archive already in the cache only has its entry refreshed (TRUE).
    BOOL CopyToCache();
    // Claims the archive cache for this archive: waits (outside the archive lock) while another
    // copy runs, then sets the cache's busy flag and answers TRUE when the archive has no users;
    // FALSE, leaving the flag alone, when it has.
    BOOL AcquireCache();
    // Gives back the claim: clears the cache's busy flag when bClearBusy is TRUE.
    void ReleaseCache(BOOL bClearBusy);
    // Refreshes the archive's cache entry after a copy: its file time becomes now and it becomes
    // the newest entry. Nothing when the archive has no cached copy.
    void TouchCache();

    std::atomic<DWORD> m_nUsers; // users that came through Acquire
    DWORD m_nIndex; // the archive's number in the key file
    BIFF_HEADER* m_pHeader; // copy of the header (owned; null while closed)
    BIFF_FILEENTRY* m_pFileEntries; // the file entries (owned; null while closed or when none)
    BIFF_TILESETENTRY* m_pTilesetEntries; // the tile-set entries (owned; null while closed or when none)
    std::atomic<BOOL> m_bOpen; // the archive is open and its tables are read
    BOOL m_bOpenTried; // an open was tried since the user count last rose from 0 (archive lock)
    CFile m_file; // the open archive file
    BYTE m_bOnCD; // opened from a disc alias (its located path begins with "cd")

    // The innermost lock of this archive (see the top of this file).
    std::mutex m_csFile;

protected:
    // Where the archive is: the path as located (with its alias) and where it was found
    // (0x001 hard disk, 0x200 search directory, a disc bit, or 0 after a disc prompt). Asks the
    // resource manager (CDimm::LocateBiff with the overlay form of the disc prompt). A subclass
    // may answer for itself, with any path the file layer opens.
    virtual BOOL FindArchive(CString& sPath, WORD* pLocation);

private:
    // The archive offset and size of the file or tile named by nID; FALSE when out of range.
    // Called with m_csFile held and the archive open.
    BOOL FindRecord(DWORD nID, ULONGLONG& nStart, DWORD& nSize) const;

    // The descriptor of the positional reads (-1 while closed); same file as m_file.
    int m_fdRead;
};
