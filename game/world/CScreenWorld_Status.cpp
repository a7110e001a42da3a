// CScreenWorld: the game's status line of the logs.
#include "CScreenWorld.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenCreateChar.h"
#include "CScreenLoad.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "TsLog.h"
#include "CUIControlEditConsole.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

#include <string>

// ---- the status line -------------------------------------------------------------------------------

namespace {

// Writes nothing while the log is switched off, as the helper it calls tests that. LogGameStatus
// tests it too, to spare the work of building the line.
void LogStatusLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

} // namespace

void CScreenWorld::LogGameStatusOnEntry()
{
    const CEngine* pFrom = pLastEngine;
    // A return from another screen, such as the store, logs nothing: just these three lead into a
    // newly entered game.
    if (pFrom != NULL
        && (pFrom == g_pTavrelTessel->m_pEngineStart || pFrom == g_pTavrelTessel->m_pEngineLoad
            || pFrom == g_pTavrelTessel->m_pEngineCreateChar)) {
        LogGameStatus();
    }
}

void CScreenWorld::LogGameStatus()
{
    if (!g_bLoggingOn) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = pGame->GetVisibleArea();
    CString sTime;
    CTimerWorld::GetCurrentTimeString(pGame->m_worldTime.m_gameTime, 16410, sTime);
    std::string sLine = "Game: ";
    // Without a visible area a dash holds the place, so the later fields keep their order.
    sLine += pArea != nullptr ? std::string(pArea->m_resRef.GetTerminated().c_str()) : std::string("-");
    sLine += " ";
    sLine += static_cast<const char*>(sTime);
    sLine += " party";
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        // An empty portrait slot (-1) or an object that can't be shared is left out, so the line
        // may name fewer members than there are slots.
        if (id == -1
            || pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
            continue;
        }
        sLine += " ";
        // The name is appended before the share is released, since pObject may be used only while
        // it is held.
        sLine += static_cast<const char*>(static_cast<CGameSprite*>(pObject)->GetScriptName());
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    CString sRest;
    // The stored reputation is ten times the printed one; the division drops the rest, so 115
    // prints as 11.
    sRest.Format(" gold %u reputation %d\n", static_cast<unsigned>(pGame->m_gameSave.m_nPartyGold),
        static_cast<int>(pGame->m_nReputation / 10));
    sLine += static_cast<const char*>(sRest);
    LogStatusLine(CString(sLine.c_str()));
}
