// CGameRemoteObjectArray (see the header).
#include "CGameRemoteObjectArray.h"

#include "CGameArea.h"
#include "CStandInLog.h"

CGameRemoteObjectArray::CGameRemoteObjectArray(INT nBuckets)
    : m_nBuckets(nBuckets)
{
}

void CGameRemoteObjectArray::ChangeControlOnLoadArea(CGameArea* pArea)
{
    CStandInLog::Add("CGameRemoteObjectArray::ChangeControlOnLoadArea %s",
        pArea != nullptr ? pArea->m_resRef.GetTerminated().c_str() : "(none)");
}

void CGameRemoteObjectArray::ChangeControlOnLoadGame()
{
    CStandInLog::Add("CGameRemoteObjectArray::ChangeControlOnLoadGame");
}
