// CGameObject: an object of the game world (TEMPORARY stand-in, replaced by issue 20).
#include "CGameObject.h"

#include "CStandInLog.h"

CGameObject::CGameObject()
    : m_id(-1)
    , m_objectType(TYPE_NONE)
{
}

CGameObject::~CGameObject() { }

void CGameObject::DebugDump(const CString& sHeading, BOOL bShow)
{
    CStandInLog::Add("CGameObject::DebugDump %ld %s|%d", static_cast<long>(m_id),
        static_cast<const char*>(sHeading), bShow ? 1 : 0);
}
