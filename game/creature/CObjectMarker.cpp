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
