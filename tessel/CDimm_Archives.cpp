// TEMPORARY empty bodies, replaced as the service is written.
#include "CDimm.h"

#include "CRes.h"

BOOL CDimm::LocateBiff(int nIndex, CString& sPath, WORD* pLocation, BOOL bOverlay)
{
    return FALSE;
}

WORD CDimm::PromptForDisc(WORD wFlags, const CString& sName, BOOL bOverlay)
{
    return 0;
}

BOOL CDimm::RefreshDrives(WORD wFlags)
{
    return FALSE;
}

WORD CDimm::GetDriveMask(int n)
{
    return 0;
}

BOOL CDimm::GetBiffName(int nIndex, CString& sOut)
{
    return FALSE;
}

DWORD CDimm::GetBiffSize(int nIndex)
{
    return 0;
}

int CDimm::GetBiffCount()
{
    return 0;
}

DWORD CDimm::GetBiffIndexByName(const CString& sName)
{
    return 0;
}

CBiffFile* CDimm::GetBiff(DWORD nID)
{
    return nullptr;
}

CFile* CDimm::GetBiffFile(DWORD nID)
{
    return nullptr;
}

void CDimm::ReleaseBiff(DWORD nID)
{
    
}

DWORD CDimm::GetResOffsetInBiff(DWORD nID)
{
    return 0;
}

DWORD CDimm::GetNumTiles(DWORD nID, CResRef name, WORD nType)
{
    return 0;
}

void CDimm::SetBiffInDirectories(int nIndex, BOOL bSet)
{
    
}

BOOL CDimm::IsDirectoryListed(const CString& sDirectory)
{
    return FALSE;
}

BOOL CDimm::AddDirectory(const CString& sDirectory)
{
    return FALSE;
}

BOOL CDimm::IsBiffInUse(int nIndex)
{
    return FALSE;
}

CString CDimm::GetDiscDrive()
{
    return CString();
}
