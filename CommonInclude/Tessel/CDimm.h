// CDimm: the resource manager, the member cDimm of the application object (also CEngine::pDimm).
//
// Every subsystem obtains resources here by name and type. The manager shares one CRes per
// (name, type) among its holders (the key table owns the objects), counts requests and demands,
// and keeps each resource's bytes nowhere, in a request queue waiting for the resource thread, or
// in memory on a serviced list of its priority class; bytes nobody holds stay on the freed list
// until the memory budget needs the room (oldest first). It reads resources from archives
// (CBiffFile, one per archive of the key file), from tile sets and from loose files in up to 32
// search directories, locates archives on the hard disk, in the search directories or on discs
// (asking for a disc when none holds it), and writes resources and folders for the game's saves.
//
// The code is split by service:
//   CDimm.cpp              objects, holds, lists, priorities, dumping, memory, key file
//   CDimm_Loading.cpp      demands, the resource thread's service loop, loose-file reading
//   CDimm_Directories.cpp  search directories, folder utilities, writes, temporary keys
//   CDimm_Archives.cpp     archive location, drives, the disc prompt, archive queries
//   CDimm_SaveArchive.cpp  the saved-game archive
//   CDimm_MemoryStats.cpp  the memory report
//
// Threads and locks. The manager is used from the main thread, the game-loop thread and the
// resource thread. Its locks are critical sections of the application object (CResLock) plus two
// small locks of its own:
//   - demand lock  m_csResDemand: a demand's reading against the service steps; every change of
//                  the key table or the directory list (ReadKeyFile, AddDirectory with a scan,
//                  RemoveDirectory, temporary keys, SetResID);
//   - the key table's reader-writer lock (CKeyTable);
//   - list lock    m_csResLists: the seven lists, m_pList/m_posList, every change of a hold count
//                  together with the list move it decides, every change of m_dwFlags and m_dwID,
//                  Demand's fast-path test, RunOnLoaded, eviction;
//   - service lock m_csResService: m_pPartialRes, m_nPartialBytes, the completion of a read and
//                  the clearing of m_pServiceRes/m_pDemandRes by a dump;
//   - archive lock m_csResArchives (CArchiveLock): opening and closing archives, their location
//                  flags, the disc prompt; CBiffFile::Acquire (which may prompt) is called only
//                  after the list lock was left;
//   - the cache's m_critSect (CResCache);
//   - innermost: each CBiffFile's m_csFile, the directory list's m_csDirectories and the disc
//                  prompt's m_csDiscState; nothing is taken while one of them is held.
// Lock order: demand -> key table -> list -> service; list -> archive; cache -> archive. Nothing
// takes the list lock while it holds the service lock.
//
// Owners of the members: the lists, counts and flags as above; m_bStopService and m_bServiceBusy
// are flags written by the game, the demands and the resource thread (atomics: they only make the
// service loop stand aside); m_pServiceRes belongs to the resource thread, m_pDemandRes to the
// demanding thread (both cleared by any thread's dump under the service lock); the disc-prompt
// state is written by the thread that prompts and read by the main thread (the overlay);
// m_bExitRequested is set by the main thread's window procedure.
#pragma once

#include <atomic>
#include <mutex>

#include "CKeyTable.h"
#include "CResCache.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CFile.h"
#include "afx/CObList.h"
#include "afx/CString.h"
#include "afx/CStringList.h"

class CBiffFile;
class CRes;

// The index GetDirectoryIndex answers for a folder that is not a search directory.
constexpr int DIMM_NOT_IN_DIRECTORY_LIST = 48;

class CDimm : public CResCacheArchives {
public:
    // The tail marker "Pako", written into the last 4 bytes of every new data buffer.
    static constexpr BYTE TAIL_MARKER[4] = { 0x50, 0x61, 0x6B, 0x6F };
    // Bytes the resource thread reads per step, and per pass before it looks at its flags again.
    static constexpr DWORD SERVICE_SLICE = 310048;
    static constexpr DWORD SERVICE_PASS_BYTES = 30000;
    // The margin eviction makes room for.
    static constexpr DWORD MEMORY_MARGIN = 1200000;
    // Search directories at most.
    static constexpr int MAX_DIRECTORIES = 32;

    // ---- life cycle (CDimm.cpp) ---------------------------------------------------------------
    // The seven lists, the cache, an empty key table and directory list; budget 12,000,000;
    // m_nPhysicalMemory from GlobalMemoryStatus (clamped to 0x7FFFFFFF); m_wDrivesPresent 1.
    CDimm();
    ~CDimm() override;
    CDimm(const CDimm&) = delete;
    CDimm& operator=(const CDimm&) = delete;

    // Reads the application's key file (CTessel::GetKeyFileName), builds the table, one archive
    // object per archive entry, scans the search directories and initialises the archive cache.
    // FALSE (empty table) when the file is missing or refused.
    BOOL LoadKeyFile();
    // Reads the resource entries again and rescans the search directories (under the demand
    // lock). FALSE, with the table unchanged, when the key file is missing or refused.
    BOOL ReadKeyFile();
    // Clears every key entry (objects dumped and destroyed), destroys the archive objects.
    void ReleaseKeyTable();
    // Dumps everything on the freed and serviced lists and empties all seven lists.
    void ClearLists();

    // ---- objects (CDimm.cpp) ------------------------------------------------------------------
    // The shared object of (name, type) with one more user; null for no entry, the empty name or
    // a factory answering null. Nothing is logged. bWarn has no effect.
    CRes* GetResObject(const CResRef& name, WORD nType, BOOL bWarn = FALSE);
    // One user less; the last dumps and destroys the object.
    void ReleaseResObject(CRes* pRes);
    // The entry's locator, or 0xFFFFFFFF.
    DWORD GetResID(const CResRef& name, WORD nType);
    CKeyTable* GetKeyTable() { return &m_cKeyTable; }

    // ---- holds, lists, priorities (CDimm.cpp) -------------------------------------------------
    LONG Request(CRes* pRes);
    LONG CancelRequest(CRes* pRes);
    LONG Release(CRes* pRes);
    LONG Dump(CRes* pRes, BOOL bRelease, BOOL bToLowPriority);
    void SetPriority(CRes* pRes, int nPriority);
    // Gives the first nCount queued requests of class nClass (0, 1, 2; else assertion "FALSE")
    // the priority nPriority.
    void ChangeRequestPriority(int nClass, int nPriority, int nCount);
    // Class 0, 1 or 2; any other value (3 by default) asks about all three queues.
    BOOL HasRequests(int nClass = 3);
    int GetNumRequests(int nClass = 3);

    // ---- memory (CDimm.cpp) -------------------------------------------------------------------
    // Makes room, allocates the buffer (counted), writes the tail marker when nSize >= 4.
    BOOL AllocResMemory(CRes* pRes, DWORD nSize);
    // Deletes the buffer (whichever m_pData holds: the one read or the inflated one) and
    // subtracts what was counted for it (CRes::m_nResSizeCounted) from the allocated total.
    void FreeResMemory(CRes* pRes);
    // Evicts freed resources, oldest first, until nBytes more fit the budget.
    void FreeFromFreedList(DWORD nBytes);
    // Evicts until the margin fits; TRUE when it does.
    BOOL FreeMemory();
    BOOL IsMemoryTight();
    // 0, 1 or 2 by the physical memory and the platform.
    int GetLowMemoryLevel();

#ifndef NDEBUG
    // Checks, at a quiescent point, that every resource is on at most one list, that its
    // m_pList/m_posList/flags agree with the list it is on, and that the allocated total equals
    // the sum of the counted buffers. FALSE (with sWhy) on the first disagreement.
    BOOL CheckInvariants(CString& sWhy);
#endif

    // ---- helpers of the manager's own files (CDimm.cpp) ----------------------------------------
    // One reference on the archive of the locator when it lies in one, in two steps: the count
    // (CBiffFile::CountUser), taken with the list lock held in the step that takes the hold, and
    // the open (CBiffFile::OpenForUsers, which may prompt for a disc: never with the list lock).
    void CountArchiveRef(DWORD nID);
    void OpenArchiveForRef(DWORD nID);
    // Gives back nCount references on the archive of the locator when it lies in one.
    void ReleaseArchiveRef(DWORD nID, LONG nCount = 1);
    // The request queue and the serviced list of a priority class (anything but 1 or 2: low).
    CObList& GetRequestList(int nClass);
    CObList& GetServicedList(int nClass);
    // With the list lock held: the resource leaves the list it is on (nothing when none), or is
    // appended to the tail of list.
    void ListRemove(CRes* pRes);
    void ListAppend(CRes* pRes, CObList& list);
    // The inflated bytes pNew (nSize of them, in a buffer of nSize + 1) replace pOld as the
    // resource's data: pOld is deleted, and a counted buffer's count becomes nSize + 1. FALSE,
    // with nothing changed, when m_pData is no longer pOld.
    BOOL ReplaceResMemory(CRes* pRes, BYTE* pOld, BYTE* pNew, DWORD nSize);
    // Destroys the archive objects and empties m_pBiffs (under the archive lock).
    void DeleteBiffs();

    // ---- loading and the resource thread (CDimm_Loading.cpp) -----------------------------------
    void* Demand(CRes* pRes);
    void* DemandVerified(CRes* pRes);
    void ServiceRequest(CRes* pRes);
    void ServiceRequestAsync(CRes* pRes, DWORD nLimit);
    void ContinueService(CRes* pRes, DWORD nLimit);
    BOOL RunOnLoaded(CRes* pRes);
    // One run of the resource thread's service loop.
    void AsynchronousUpdate();
    BOOL ResumeServiceThread();
    void HoldServiceThread();
    BOOL ReleaseServiceThread();
    DWORD GetLooseFileSize(CRes* pRes);
    DWORD ReadLooseFile(CRes* pRes, DWORD nCount, DWORD nOffset);
    BOOL OpenFile(CFile* pFile, const CString& sPath);
    BOOL LoadFileIntoRes(CRes* pRes, CString sPath);
    // The size the resource's source states (archive entry, tile, loose file); 0 when there is
    // none. *pnHeld (when given) receives the part of it the source's file really holds from the
    // resource's start: an archive record or a fixed-size loose record cut at the file's end, 0
    // when it starts past it. Buffers are made of the held size, never of the stated one.
    DWORD GetSourceSize(CRes* pRes, DWORD* pnHeld = nullptr);
    // Of nStated bytes of a loose-file resource, those its file holds: nStated for a whole file,
    // the record cut at the file's end for a fixed-size kind (0 when the file does not open).
    DWORD GetLooseFileHeld(CRes* pRes, DWORD nStated);
    // Reads nCount bytes of the source from nOffset into m_pData + nOffset; the bytes read.
    DWORD ReadSource(CRes* pRes, DWORD nCount, DWORD nOffset);
    // The locator lies in an archive of the key file.
    BOOL IsInBiff(DWORD nID) const;
    // The locator names a loose file (0xFE000000 and above).
    static BOOL IsLooseFile(DWORD nID) { return (nID & 0xFFF00000u) >= 0xFE000000u; }

    // Test seam: when set, ReadSource calls it before every read of a source with the resource,
    // its locator and the offset and count asked for, on the reading thread and with the service
    // lock held (it must not take the resource manager's locks). Tests record the reads of the
    // demands and of the service loop with it. Null in the game.
    using ReadObserver = void (*)(CRes* pRes, DWORD nID, DWORD nOffset, DWORD nCount);
    static std::atomic<ReadObserver> s_pfnReadObserver;

private:
    // The read step shared by ServiceRequest (bAsync FALSE, m_pDemandRes) and
    // ServiceRequestAsync (bAsync TRUE, m_pServiceRes). Returns the bytes read; *pbLeftQueue
    // (when given) tells whether the resource left a request queue without being read.
    DWORD ServiceStep(CRes* pRes, DWORD nLimit, BOOL bAsync, BOOL* pbLeftQueue);
    // ContinueService's body; returns the bytes read.
    DWORD ContinueStep(CRes* pRes, DWORD nLimit);
    // Records the outcome of a read from offset 0 (list and service locks held).
    void RecordRead(CRes* pRes, DWORD nRead, DWORD nSize);

public:

    // ---- search directories and files (CDimm_Directories.cpp) ---------------------------------
    BOOL AddDirectory(const CString& sDirectory, BOOL bScan);
    BOOL RemoveDirectory(const CString& sDirectory, BOOL bRebuild);
    int GetDirectoryIndex(const CString& sDirectory);
    BOOL GetDirectory(int nIndex, CString& sOut);
    // A copy of the directory list (resolved paths, in index order).
    void GetDirectories(CStringList& lstOut);
    int GetDirectoryCount();
    BOOL FindInDirectories(const CString& sName, CString& sDirectoryOut);
    BOOL CopyDirectoryFiles(const CString& sFrom, const CString& sTo);
    BOOL DeleteDirectoryFiles(const CString& sDirectory);
    BOOL DeleteDirectoryFilesMatching(const CString& sDirectory, const CString& sPattern);
    BOOL CreateDirectoryPath(const CString& sPath, CString& sResolved);
    BOOL WriteFile(const CString& sDirectory, const CString& sFileName, const void* pData, DWORD nSize);
    BOOL WriteResToDirectory(const CString& sDirectory, CRes* pRes);
    BOOL WriteDataToDirectory(const CString& sDirectory, CRes* pRes, const void* pData, DWORD nSize);
    BOOL AddTemporaryKey(CString sDirectory, CResRef name, WORD nType);
    BOOL RemoveTemporaryKey(CString sDirectory, CResRef name, WORD nType);
    // The loose-file path of a resource: search directory (0xFFF XOR (locator >> 20)) + NAME.EXT
    // from GetResRef/GetType (the record file of a fixed-size kind). FALSE when the directory is
    // not listed or the name holds a separator.
    BOOL GetLooseFilePath(CRes* pRes, CString& sPath);

    // ---- archives, drives, disc prompt (CDimm_Archives.cpp) -----------------------------------
    BOOL LocateBiff(int nIndex, CString& sPath, WORD* pLocation, BOOL bOverlay);
    WORD PromptForDisc(WORD wFlags, const CString& sName, BOOL bOverlay);
    BOOL RefreshDrives(WORD wFlags);
    static WORD GetDriveMask(int n);
    BOOL GetBiffName(int nIndex, CString& sOut) override;
    DWORD GetBiffSize(int nIndex) override;
    int GetBiffCount() override;
    DWORD GetBiffIndexByName(const CString& sName);
    CBiffFile* GetBiff(DWORD nID);
    CFile* GetBiffFile(DWORD nID);
    void ReleaseBiff(DWORD nID);
    DWORD GetResOffsetInBiff(DWORD nID);
    DWORD GetNumTiles(DWORD nID, CResRef name, WORD nType);
    void SetBiffInDirectories(int nIndex, BOOL bSet) override;
    BOOL IsDirectoryListed(const CString& sDirectory) override;
    BOOL AddDirectory(const CString& sDirectory) override;
    BOOL IsBiffInUse(int nIndex) override;
    // The disc-prompt drive, copied under m_csDiscState (the overlay reads it on the main thread).
    CString GetDiscDrive();

    // ---- saved-game archive and memory report (CDimm_SaveArchive.cpp, CDimm_MemoryStats.cpp)
    // Packs every file of sDir (resolved through the aliases) that is not left beside the archive
    // (TAVREL.SAV itself, TAVREL.GAM*, *BMP, WORLDMAP.WMP*, WORLDM25.WMP*) into sDir +
    // "TAVREL.SAV", in case-insensitive name order, then deletes the packed files. Every write
    // and the final close are checked: on any failure the archive is deleted, every file stays
    // and the result is FALSE. sUnused is not used.
    BOOL WriteSaveArchive(const CString& sDir, const CString& sUnused);
    // Unpacks the archive of the save folder sSaveFolder (found in sDir under the save-derived
    // name or as TAVREL.SAV) into sDir, after deleting sDir's stale working files, and deletes
    // the archive. Every entry header is checked before the first file is created: an entry
    // whose name could leave sDir or replace a file kept beside the archive, or whose sizes do
    // not fit the archive, refuses the whole archive. FALSE on any failure.
    BOOL ReadSaveArchive(const CString& sDir, const CString& sSaveFolder);
    // The archive name of a save folder: its last component (after the last '\' or '/', one
    // trailing separator dropped) without a leading "<digits>-", then ".SAV".
    static CString GetSaveArchiveName(const CString& sSaveFolder);
    // Writes the memory figures and every resource of the freed list, the serviced lists and the
    // request queues to the log (nothing with logging off). The lists are walked under the list
    // lock.
    void DumpMemoryStats();

    // ---- members -------------------------------------------------------------------------------
    std::atomic<BOOL> m_bStopService;
    std::atomic<BOOL> m_bServiceBusy;
    CObList m_lstServicedLow;
    CObList m_lstServicedMedium;
    CObList m_lstServicedHigh;
    CObList m_lstRequestedLow;
    CObList m_lstRequestedMedium;
    CObList m_lstRequestedHigh;
    CObList m_lstFreed;
    std::atomic<CRes*> m_pPartialRes;
    DWORD m_nPartialBytes;
    DWORD m_nResMemoryAvailable;
    std::atomic<DWORD> m_nResMemoryAllocated;
    DWORD m_nPhysicalMemory;
    DWORD m_nBiffs;
    std::atomic<LONG> m_nServiceHolds;
    std::atomic<WORD> m_wDrivesPresent;
    CBiffFile** m_pBiffs;
    CResCache m_cResCache;
    CKeyTable m_cKeyTable;
    std::atomic<CRes*> m_pDemandRes;
    std::atomic<CRes*> m_pServiceRes;
    CStringList m_lstDirectories;
    std::atomic<BYTE> m_bDiscPrompt;
    std::atomic<BYTE> m_nDiscWanted;
    CString m_sDiscDrive; // under m_csDiscState
    std::atomic<BOOL> m_bExitRequested;
    std::atomic<BYTE> m_bDiscPresent;
    BYTE m_bTemporaryKeyAdd;
    BYTE m_bTemporaryDirAdded;

    // The directory list's innermost lock.
    mutable std::mutex m_csDirectories;
    // The disc-prompt drive's innermost lock.
    std::mutex m_csDiscState;
};
