// CDimm: the resource manager, the member cDimm of the application object.
//
// TEMPORARY stand-in: the resource-manager issue replaces this class with the real manager (key
// table, archives, cache, the resource thread's service) and moves the checks made on it onto a
// test double. It keeps the memory budget, the disc-prompt state and the calls the application
// object makes, and records them in CStandInLog.
#pragma once

#include "CResCache.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CDimm {
public:
    // Budget 12,000,000 bytes; m_nPhysicalMemory from the platform (GlobalMemoryStatus).
    CDimm();
    ~CDimm();

    // Reads the key file. The stand-in answers m_bLoadKeyFileResult (TRUE unless a test says).
    BOOL LoadKeyFile();
    void ReleaseKeyTable();
    void ClearLists();
    // The resource thread's service step; empty.
    void AsynchronousUpdate();
    // Wakes the resource thread: resumes the application's m_hResourceThread on every call and
    // answers TRUE (counted, not logged: it runs every update).
    BOOL ResumeServiceThread();

    DWORD m_nResMemoryAvailable; // the memory budget for resource data
    DWORD m_nPhysicalMemory; // physical memory at construction

    // Disc prompt state.
    BYTE m_bDiscPrompt;
    BYTE m_nDiscWanted;
    CString m_sDiscDrive;
    BOOL m_bExitRequested;
    BYTE m_bDiscPresent;

    // ---- TEMPORARY archive list and location (for CBiffFile until the key table exists) -------
    // The key table's archive entries (names and location flags) and CDimm::LocateBiff replace
    // these members. The signatures of GetBiffName and LocateBiff are the real ones.

    // The archive's file name as the key file gives it ("data\ARCHIVE1.bif"); FALSE when there is
    // no archive nIndex.
    BOOL GetBiffName(int nIndex, CString& sOut);
    // Where archive nIndex is: "hd0:" when its flags hold 0x001 and the file is under hd0, else
    // (TEMPORARY, standing in for the search directories) the archive cache's folder when the
    // flags hold 0x200 and the copy is there (location 0x200), else
    // the lowest disc cdN: whose bit (0x002 << N) is in the flags and whose folder holds the file.
    // sPath keeps the alias ("hd0:\data\ARCHIVE1.bif"; a name beginning with a backslash is
    // joined without a second one) and *pLocation gets the bit found. FALSE when the file is on
    // none of them: the stand-in looks in no other search directory, never asks for a disc,
    // and ignores bOverlay.
    BOOL LocateBiff(int nIndex, CString& sPath, WORD* pLocation, BOOL bOverlay);
    // Sets the name and location flags of archive nIndex (0 to STANDIN_MAX_BIFFS - 1); the
    // archive count becomes at least nIndex + 1. FALSE for an index out of range.
    BOOL SetStandInBiff(int nIndex, LPCSTR szName, WORD wFlags);
    // Forgets every archive.
    void ClearStandInBiffs();

    enum { STANDIN_MAX_BIFFS = 16 };
    CString m_aStandInBiffNames[STANDIN_MAX_BIFFS];
    WORD m_aStandInBiffFlags[STANDIN_MAX_BIFFS];
    int m_nStandInBiffs;
    // ---- end of the TEMPORARY archive list ---------------------------------------------------

    // The archive cache. TEMPORARY in the stand-in: nothing initialises it; the real manager
    // gives it its archive list (SetArchives) and calls Init after the key file was read.
    CResCache m_cResCache;

    // Test controls and counters.
    BOOL m_bLoadKeyFileResult;
    DWORD m_nResumeServiceThreadCalls;
    DWORD m_nAsynchronousUpdateCalls;
};
