// CObjectMarker (TEMPORARY stand-in, replaced by issue 23; see the header).
#include "CObjectMarker.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"

CObjectMarker::CObjectMarker()
{
    m_objectType = TYPE_OBJECT_MARKER;
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->m_cObjectArray.Add(&m_id, this, INFINITE);
    }
}

CObjectMarker::CObjectMarker(SUnregistered) { m_objectType = TYPE_OBJECT_MARKER; }

BOOL CObjectMarker::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

BOOL CObjectMarker::CompressTime(DWORD /*deltaTime*/) { return TRUE; }
