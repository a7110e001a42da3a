// CGameGlobalAIObject (see the header).
#include "CGameGlobalAIObject.h"

#include "COmnGame.h"

CGameGlobalAIObject::CGameGlobalAIObject(COmnGame* pGame)
{
    m_objectType = TYPE_GLOBAL_AI;
    if (pGame != nullptr) {
        pGame->m_cObjectArray.Add(&m_id, this, INFINITE);
    }
}

BOOL CGameGlobalAIObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}
