// CMessageAreaUpdate (TEMPORARY (a later message-family issue); see the header).
#include "CMessageAreaUpdate.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

void CMessageAreaUpdate::Run(CGameObject* /*pTarget*/)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || m_area.IsEmpty()) {
        return;
    }
    // The area is found by name, not through the target. Empty slots and areas not loaded are
    // passed over, and the first match ends the search.
    for (INT n = 0; n < COMNGAME_MAX_AREAS; n++) {
        CGameArea* pArea = pGame->m_gameAreas[n];
        if (pArea != nullptr && pArea->m_bAreaLoaded && pArea->m_resRef == m_area) {
            pArea->ClearAir();
            return;
        }
    }
}
