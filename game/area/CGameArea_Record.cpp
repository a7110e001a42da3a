// CGameArea: reading and writing the area record, and the debug dump.
#include "CGameArea.h"

#include "CStandInLog.h"

void CGameArea::DebugDump(const CString& sHeading, BOOL bShow)
{
    // Skeleton: the record owner writes the dump.
    CStandInLog::Add("CGameArea::DebugDump %s|%d", static_cast<const char*>(sHeading), bShow ? 1 : 0);
}

// Skeleton: the record owner builds these.
BOOL CGameArea::Unmarshal(const BYTE* /*pArea*/, LONG /*areaSize*/, BOOL /*bProgress*/) { return FALSE; }

BOOL CGameArea::Marshal(BYTE** pArea, DWORD* nArea, BOOL /*bProgress*/)
{
    *pArea = nullptr;
    *nArea = 0;
    return FALSE;
}

void CGameArea::ClearMarshal() { }

void CGameArea::ProgressUpdate(DWORD /*nProgress*/, BOOL /*bReset*/) { }

BOOL CGameArea::GetEntryPoint(const CString& /*name*/, CPoint* /*pos*/, SHORT* /*orientation*/) { return FALSE; }

BOOL CGameArea::GetEntryPointFromRecord(
    const CResRef& /*area*/, const CString& /*name*/, CPoint* /*pos*/, SHORT* /*orientation*/)
{
    return FALSE;
}
