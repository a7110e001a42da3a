// TEMPORARY empty bodies, replaced as the service is written.
#include "CDimm.h"

#include "CRes.h"

void* CDimm::Demand(CRes* pRes)
{
    return nullptr;
}

void* CDimm::DemandVerified(CRes* pRes)
{
    return nullptr;
}

void CDimm::ServiceRequest(CRes* pRes)
{
    
}

void CDimm::ServiceRequestAsync(CRes* pRes, DWORD nLimit)
{
    
}

void CDimm::ContinueService(CRes* pRes, DWORD nLimit)
{
    
}

BOOL CDimm::RunOnLoaded(CRes* pRes)
{
    return FALSE;
}

void CDimm::AsynchronousUpdate()
{
    
}

BOOL CDimm::ResumeServiceThread()
{
    return FALSE;
}

void CDimm::HoldServiceThread()
{
    
}

BOOL CDimm::ReleaseServiceThread()
{
    return FALSE;
}

DWORD CDimm::GetLooseFileSize(CRes* pRes)
{
    return 0;
}

DWORD CDimm::ReadLooseFile(CRes* pRes, DWORD nCount, DWORD nOffset)
{
    return 0;
}

BOOL CDimm::OpenFile(CFile* pFile, const CString& sPath)
{
    return FALSE;
}

BOOL CDimm::LoadFileIntoRes(CRes* pRes, CString sPath)
{
    return FALSE;
}

DWORD CDimm::GetSourceSize(CRes* pRes)
{
    return 0;
}

DWORD CDimm::ReadSource(CRes* pRes, DWORD nCount, DWORD nOffset)
{
    return 0;
}

BOOL CDimm::IsInBiff(DWORD /*nID*/) const
{
    return FALSE;
}
