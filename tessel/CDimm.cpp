// TEMPORARY empty bodies, replaced as the service is written.
#include "CDimm.h"

#include "CBiffFile.h"
#include "CRes.h"

CDimm::CDimm()
    : m_bStopService(FALSE)
    , m_bServiceBusy(FALSE)
    , m_pPartialRes(nullptr)
    , m_nPartialBytes(0)
    , m_nResMemoryAvailable(12000000)
    , m_nResMemoryAllocated(0)
    , m_nPhysicalMemory(0)
    , m_nBiffs(0)
    , m_nServiceHolds(0)
    , m_wDrivesPresent(1)
    , m_pBiffs(nullptr)
    , m_pDemandRes(nullptr)
    , m_pServiceRes(nullptr)
    , m_bDiscPrompt(0)
    , m_nDiscWanted(0)
    , m_bExitRequested(FALSE)
    , m_bDiscPresent(0)
    , m_bTemporaryKeyAdd(0)
    , m_bTemporaryDirAdded(0)
{
}

CDimm::~CDimm() = default;

BOOL CDimm::LoadKeyFile()
{
    return FALSE;
}

BOOL CDimm::ReadKeyFile()
{
    return FALSE;
}

void CDimm::ReleaseKeyTable()
{
    
}

void CDimm::ClearLists()
{
    
}

CRes* CDimm::GetResObject(const CResRef& name, WORD nType, BOOL bWarn)
{
    return nullptr;
}

void CDimm::ReleaseResObject(CRes* pRes)
{
    
}

DWORD CDimm::GetResID(const CResRef& name, WORD nType)
{
    return 0;
}

LONG CDimm::Request(CRes* pRes)
{
    return 0;
}

LONG CDimm::CancelRequest(CRes* pRes)
{
    return 0;
}

LONG CDimm::Release(CRes* pRes)
{
    return 0;
}

LONG CDimm::Dump(CRes* pRes, BOOL bRelease, BOOL bToLowPriority)
{
    return 0;
}

void CDimm::SetPriority(CRes* pRes, int nPriority)
{
    
}

void CDimm::ChangeRequestPriority(int nClass, int nPriority, int nCount)
{
    
}

BOOL CDimm::HasRequests(int nClass)
{
    return FALSE;
}

int CDimm::GetNumRequests(int nClass)
{
    return 0;
}

BOOL CDimm::AllocResMemory(CRes* pRes, DWORD nSize)
{
    return FALSE;
}

void CDimm::FreeResMemory(CRes* pRes)
{
    
}

void CDimm::FreeFromFreedList(DWORD nBytes)
{
    
}

BOOL CDimm::FreeMemory()
{
    return FALSE;
}

BOOL CDimm::IsMemoryTight()
{
    return FALSE;
}

int CDimm::GetLowMemoryLevel()
{
    return 0;
}

#ifndef NDEBUG
BOOL CDimm::CheckInvariants(CString& /*sWhy*/)
{
    return TRUE;
}
#endif
