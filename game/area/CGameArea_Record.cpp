// CGameArea: reading and writing the area record, and the debug dump.
#include "CGameArea.h"

#include "CStandInLog.h"

void CGameArea::DebugDump(const CString& sHeading, BOOL bShow)
{
    // Skeleton: the record owner writes the dump.
    CStandInLog::Add("CGameArea::DebugDump %s|%d", static_cast<const char*>(sHeading), bShow ? 1 : 0);
}
