// CGameSprite: action 329, a creature at the use point of an information point tells the region
// (trigger 214, the creature as cause) when it stands within 2 search cells of it both ways.
//
// The creature's row answers as the shared handler of every scripted object does (the same cell
// test, the same trigger), and notes the use in the log.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
#include <cstdlib>

#include "CAITrigger.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

SHORT CGameSprite::UseRegion()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_ERROR;
    }
    const LONG regionId = m_curAction.m_target.GetInstance();
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShare(
            regionId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return ACTION_ERROR;
    }
    if (pObject->GetObjectType() == TYPE_TRIGGER) {
        CGameTrigger* pRegion = static_cast<CGameTrigger*>(pObject);
        if (g_bLoggingOn) {
            g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetScriptName()), 329,
                static_cast<const char*>(pRegion->GetScriptName()));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        const CPoint cell = GetSearchCell();
        const CPoint use(pRegion->m_ptUse.x / 16, pRegion->m_ptUse.y / 12);
        if (std::abs(cell.x - use.x) <= 2 && std::abs(cell.y - use.y) <= 2) {
            SessionServices::SendGameMessage(
                new CMessageSetTrigger(CAITrigger(214, GetAIType(), 0), m_id, regionId));
        }
    }
    pGame->m_cObjectArray.ReleaseShare(regionId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return ACTION_DONE;
}
