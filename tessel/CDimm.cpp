// CDimm: TEMPORARY stand-in of the resource manager (see the header); the resource-manager issue
// replaces it.
#include "CDimm.h"

#include "AliasList.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "win32/Files.h"
#include "win32/SysInfo.h"
#include "win32/Thread.h"

CDimm::CDimm()
    : m_nResMemoryAvailable(12000000)
    , m_nPhysicalMemory(0)
    , m_bDiscPrompt(0)
    , m_nDiscWanted(0)
    , m_bExitRequested(FALSE)
    , m_bDiscPresent(0)
    , m_aStandInBiffFlags {}
    , m_nStandInBiffs(0)
    , m_bLoadKeyFileResult(TRUE)
    , m_nResumeServiceThreadCalls(0)
    , m_nAsynchronousUpdateCalls(0)
{
    MEMORYSTATUS status;
    status.dwLength = sizeof(status);
    status.dwTotalPhys = 0;
    GlobalMemoryStatus(&status);
    m_nPhysicalMemory = static_cast<DWORD>(status.dwTotalPhys);
    CStandInLog::Add("CDimm::CDimm");
}

CDimm::~CDimm()
{
    CStandInLog::Add("CDimm::~CDimm");
}

BOOL CDimm::LoadKeyFile()
{
    CStandInLog::Add("CDimm::LoadKeyFile");
    return m_bLoadKeyFileResult;
}

void CDimm::ReleaseKeyTable()
{
    CStandInLog::Add("CDimm::ReleaseKeyTable");
}

void CDimm::ClearLists()
{
    CStandInLog::Add("CDimm::ClearLists");
}

void CDimm::AsynchronousUpdate()
{
    m_nAsynchronousUpdateCalls++;
}

BOOL CDimm::ResumeServiceThread()
{
    m_nResumeServiceThreadCalls++;
    if (g_pTessel != NULL && g_pTessel->m_hResourceThread != NULL) {
        ResumeThread(g_pTessel->m_hResourceThread);
    }
    return TRUE;
}

// ---- TEMPORARY archive list and location (see the header) ---------------------------------

BOOL CDimm::GetBiffName(int nIndex, CString& sOut)
{
    if (nIndex < 0 || nIndex >= m_nStandInBiffs) {
        return FALSE;
    }
    sOut = m_aStandInBiffNames[nIndex];
    return TRUE;
}

BOOL CDimm::LocateBiff(int nIndex, CString& sPath, WORD* pLocation, BOOL /*bOverlay*/)
{
    if (pLocation != NULL) {
        *pLocation = 0;
    }
    CString sName;
    if (!GetBiffName(nIndex, sName) || g_pTessel == NULL) {
        return FALSE;
    }
    const WORD wFlags = m_aStandInBiffFlags[nIndex];
    for (int n = -2; n < 8; n++) {
        // n = -2 stands for hd0 (bit 0x001), -1 for the search directories (bit 0x200), 0 to 7
        // for the discs cd0 to cd7.
        const WORD wBit = static_cast<WORD>(n == -2 ? 0x001 : n == -1 ? 0x200 : 0x002 << n);
        if ((wFlags & wBit) == 0) {
            continue;
        }
        CString sRoot;
        if (n == -2) {
            sRoot = "hd0:";
        } else if (n == -1) {
            // TEMPORARY: the stand-in's only search directory is the archive cache's folder,
            // taken without its closing backslash as the root.
            sRoot = m_cResCache.m_sCacheDir;
            while (!sRoot.IsEmpty()
                && (sRoot[sRoot.GetLength() - 1] == '\\' || sRoot[sRoot.GetLength() - 1] == '/')) {
                sRoot = sRoot.Left(sRoot.GetLength() - 1);
            }
        } else {
            sRoot.Format("cd%01d:", n);
        }
        CString sCandidate;
        if (!sName.IsEmpty() && sName[0] == '\\') {
            sCandidate.Format("%s%s", static_cast<LPCSTR>(sRoot), static_cast<LPCSTR>(sName));
        } else {
            sCandidate.Format("%s\\%s", static_cast<LPCSTR>(sRoot), static_cast<LPCSTR>(sName));
        }
        CString sResolved;
        if (!g_pTessel->m_cAliases.Resolve(sCandidate, sResolved)) {
            continue;
        }
        const DWORD dwAttributes = GetFileAttributes(sResolved);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            sPath = sCandidate;
            if (pLocation != NULL) {
                *pLocation = wBit;
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDimm::SetStandInBiff(int nIndex, LPCSTR szName, WORD wFlags)
{
    if (nIndex < 0 || nIndex >= STANDIN_MAX_BIFFS) {
        return FALSE;
    }
    m_aStandInBiffNames[nIndex] = szName;
    m_aStandInBiffFlags[nIndex] = wFlags;
    if (m_nStandInBiffs < nIndex + 1) {
        m_nStandInBiffs = nIndex + 1;
    }
    return TRUE;
}

void CDimm::ClearStandInBiffs()
{
    for (int i = 0; i < STANDIN_MAX_BIFFS; i++) {
        m_aStandInBiffNames[i].Empty();
        m_aStandInBiffFlags[i] = 0;
    }
    m_nStandInBiffs = 0;
}
