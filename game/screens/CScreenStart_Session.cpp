// CScreenStart: the premade party of "+newgame" through the menu's new game
// (TEMPORARY (the game-session-completion issue); see the header).
#include "CScreenStart.h"

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

void LogSessionLine(const CString& sLine)
{
    if (g_bLoggingOn) {
        g_logLine = sLine;
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

BOOL CScreenStart::NewDemoGame()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar;
    if (pCreateChar == nullptr
        || g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef("CHARBASE"), CResCreature::RES_TYPE) == nullptr) {
        // The generation starts from the base creature, which a data set without it cannot give.
        LogSessionLine(CString("TKMain: the base creature CHARBASE is missing\n"));
        return FALSE;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        while (GetTopPopup() != NULL) {
            DismissPopup();
        }
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
    OnNewGameButtonClick();
    if (!pGame->m_bGameLoaded && g_pTavrelTessel->m_pActiveEngine != pCreateChar) {
        LogSessionLine(CString("TKMain: the new game could not be set up\n"));
        return FALSE;
    }
    // The generation screen's debugging way: the premade party enters the world.
    pCreateChar->CreatePremadeParty();
    if (pGame->GetCharacterSlot(0) == CGameObjectArray::INVALID_INDEX) {
        LogSessionLine(CString("TKMain: the premade party could not be made\n"));
    }
    return TRUE;
}

void CScreenStart::SelectWorldScreen()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    if (pGame == nullptr || !pGame->m_bGameLoaded || pWorld == nullptr) {
        return;
    }
    if (g_pTavrelTessel->m_pActiveEngine != pWorld) {
        g_pTavrelTessel->SelectEngine(pWorld);
    }
}
