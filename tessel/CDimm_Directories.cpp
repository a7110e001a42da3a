// TEMPORARY empty bodies, replaced as the service is written.
#include "CDimm.h"

#include "CRes.h"

BOOL CDimm::AddDirectory(const CString& sDirectory, BOOL bScan)
{
    return FALSE;
}

BOOL CDimm::RemoveDirectory(const CString& sDirectory, BOOL bRebuild)
{
    return FALSE;
}

int CDimm::GetDirectoryIndex(const CString& sDirectory)
{
    return 0;
}

BOOL CDimm::GetDirectory(int nIndex, CString& sOut)
{
    return FALSE;
}

void CDimm::GetDirectories(CStringList& lstOut)
{
    
}

int CDimm::GetDirectoryCount()
{
    return 0;
}

BOOL CDimm::FindInDirectories(const CString& sName, CString& sDirectoryOut)
{
    return FALSE;
}

BOOL CDimm::CopyDirectoryFiles(const CString& sFrom, const CString& sTo)
{
    return FALSE;
}

BOOL CDimm::DeleteDirectoryFiles(const CString& sDirectory)
{
    return FALSE;
}

BOOL CDimm::DeleteDirectoryFilesMatching(const CString& sDirectory, const CString& sPattern)
{
    return FALSE;
}

BOOL CDimm::CreateDirectoryPath(const CString& sPath, CString& sResolved)
{
    return FALSE;
}

BOOL CDimm::WriteFile(const CString& sDirectory, const CString& sFileName, const void* pData, DWORD nSize)
{
    return FALSE;
}

BOOL CDimm::WriteResToDirectory(const CString& sDirectory, CRes* pRes)
{
    return FALSE;
}

BOOL CDimm::WriteDataToDirectory(const CString& sDirectory, CRes* pRes, const void* pData, DWORD nSize)
{
    return FALSE;
}

BOOL CDimm::AddTemporaryKey(CString sDirectory, CResRef name, WORD nType)
{
    return FALSE;
}

BOOL CDimm::RemoveTemporaryKey(CString sDirectory, CResRef name, WORD nType)
{
    return FALSE;
}

BOOL CDimm::GetLooseFilePath(CRes* pRes, CString& sPath)
{
    return FALSE;
}
