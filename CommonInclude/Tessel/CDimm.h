// CDimm: the resource manager, the member cDimm of the application object.
//
// TEMPORARY stand-in: the resource-manager issue replaces this class with the real manager (key
// table, archives, cache, the resource thread's service) and moves the checks made on it onto a
// test double. It keeps the memory budget, the disc-prompt state and the calls the application
// object makes, and records them in CStandInLog.
#pragma once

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

    // Test controls and counters.
    BOOL m_bLoadKeyFileResult;
    DWORD m_nResumeServiceThreadCalls;
    DWORD m_nAsynchronousUpdateCalls;
};
