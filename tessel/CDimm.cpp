// CDimm: TEMPORARY stand-in of the resource manager (see the header); the resource-manager issue
// replaces it.
#include "CDimm.h"

#include "CStandInLog.h"
#include "CTessel.h"
#include "win32/SysInfo.h"
#include "win32/Thread.h"

CDimm::CDimm()
    : m_nResMemoryAvailable(12000000)
    , m_nPhysicalMemory(0)
    , m_bDiscPrompt(0)
    , m_nDiscWanted(0)
    , m_bExitRequested(FALSE)
    , m_bDiscPresent(0)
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
