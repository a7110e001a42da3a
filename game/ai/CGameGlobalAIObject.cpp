// CGameGlobalAIObject (see the header).
#include "CGameGlobalAIObject.h"

// Marks the object with its type and answers both save and time-compression requests with TRUE,
// reporting -1 as the error string.
CGameGlobalAIObject::CGameGlobalAIObject()
{
    m_objectType = TYPE_GLOBAL_AI;
}

BOOL CGameGlobalAIObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

BOOL CGameGlobalAIObject::CompressTime(DWORD /*deltaTime*/)
{
    return TRUE;
}
