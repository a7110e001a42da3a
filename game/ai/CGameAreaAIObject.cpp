// CGameAreaAIObject (see the header).
#include "CGameAreaAIObject.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"

// Passes the address of m_id together with this to the object array; without an engine or a game
// nothing is added.
CGameAreaAIObject::CGameAreaAIObject()
{
    m_objectType = TYPE_AREA_AI;
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->m_cObjectArray.Add(&m_id, this, INFINITE);
    }
}

// The tag argument selects construction without the Add call, leaving the object array untouched.
CGameAreaAIObject::CGameAreaAIObject(SUnregistered)
{
    m_objectType = TYPE_AREA_AI;
}

BOOL CGameAreaAIObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

BOOL CGameAreaAIObject::CompressTime(DWORD /*deltaTime*/)
{
    return TRUE;
}
