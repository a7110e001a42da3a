// CGameSprite: action 91, the walk through an area edge that leads to the world map.
//
// TEMPORARY (the creature-action-handlers issue: travel through area exits): the handler opens the
// world map for a party member or familiar that stands at the edge, outside a session; the checks
// that the party has gathered there, the permission and dialog tests and the session's requests
// come with the full handler.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include "CGameSprite.h"

#include "COmnGame.h"
#include "CScreenWorldMap.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"

namespace {

// A traveller must stand within 256 pixels of the exit point (the vertical distance scaled by 4/3).
constexpr LONGLONG EXIT_REACH = 65536;

BOOL IsPartyOrFamiliar(COmnGame* pGame, LONG id)
{
    if (pGame->GetCharacterPortraitNum(id) >= 0) {
        return TRUE;
    }
    POSITION pos = pGame->m_lstFamiliars.GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

SHORT CGameSprite::LeaveArea()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    const CPoint ptExit = m_curAction.m_dest;
    const WORD nDirection = static_cast<WORD>(m_curAction.m_specificID & 0xFFFF);
    // 1. Only a controllable member of the party at the exit travels.
    const LONGLONG dx = static_cast<LONGLONG>(m_pos.x) - ptExit.x;
    const LONGLONG dy = static_cast<LONGLONG>(m_pos.y) - ptExit.y;
    if (!IsPartyOrFamiliar(pGame, m_id) || !IsControllable(FALSE)
        || dx * dx + dy * dy * 16 / 9 > EXIT_REACH) {
        return ACTION_DONE;
    }
    // 6.
    pGame->UnselectAll();
    // 7.
    if (SessionServices::InSession()) {
        CStandInLog::Add("CGameSprite::LeaveArea in a session %ld", static_cast<long>(m_id));
        return ACTION_DONE;
    }
    // 8.
    CScreenWorldMap* pWorldMap = g_pTavrelTessel->m_pEngineWorldMap;
    TESSEL_ASSERT(pWorldMap != NULL);
    pWorldMap->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, nDirection, TRUE);
    if (CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine)) {
        pActive->SelectEngine(pWorldMap);
    } else {
        g_pTavrelTessel->SelectEngine(pWorldMap);
    }
    return ACTION_DONE;
}
