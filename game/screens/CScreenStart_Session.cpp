// CScreenStart: the premade party of "+newgame" through the menu's new game (test support for the
// end-to-end runs, not part of the game's own start; see the header).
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
    LogLineWhenOn(&g_logFile, sLine);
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
    // The menu's new game (OnNewGameButtonClick) without its switch to the generation screen:
    // the premade party leaves it at once, and runs without the generation screen's layout
    // (the demo data's test runs) never show it.
    ReleaseCapture();
    pGame->m_gameSave.m_bArenaMode = 0;
    if (!pGame->NewGame(TRUE, FALSE)) {
        LogSessionLine(CString("TKMain: the new game could not be set up\n"));
        return FALSE;
    }
    pGame->GetMultiplayerSettings().SignalCharacterStatus(0, 8, TRUE, TRUE);
    pCreateChar->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    m_nEngineState = 0;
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
