// CScreenStart: the demo's way into a game
// (TEMPORARY (the store-and-travel-screens issue); see the header).
#include "CScreenStart.h"

#include <cstdlib>
#include <string>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"
#include "TsLog.h"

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

void CScreenStart::AddSessionKeys()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    m_pVirtualKeys[4] = CKeyInfo('N', 0, 0);
    if (pGame == nullptr) {
        return;
    }
    pGame->LoadKeymap();
    m_pVirtualKeys[5] = CKeyInfo(pGame->GetKeymap(KEYMAP_QUICK_SAVE), 0, 0);
    m_pVirtualKeys[6] = CKeyInfo(pGame->GetKeymap(KEYMAP_QUICK_LOAD), 0, 0);
}

BOOL CScreenStart::OnSessionKey(BYTE nKey)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || nKey == 0) {
        return FALSE;
    }
    const BOOL bCtrl = GetCtrlKey();
    if (nKey == pGame->GetKeymap(KEYMAP_QUICK_SAVE) && bCtrl == (pGame->GetKeymapFlag(KEYMAP_QUICK_SAVE) != 0)) {
        QuickSave();
        return TRUE;
    }
    if (nKey == pGame->GetKeymap(KEYMAP_QUICK_LOAD) && bCtrl == (pGame->GetKeymapFlag(KEYMAP_QUICK_LOAD) != 0)) {
        QuickLoad();
        return TRUE;
    }
    if (nKey == 'N' && !bCtrl) {
        NewDemoGame(TRUE);
        return TRUE;
    }
    return FALSE;
}

BOOL CScreenStart::NewDemoGame(BOOL bGenerate)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
    if (!pGame->NewGame(TRUE, FALSE)) {
        LogSessionLine(CString("TKMain: the new game could not be set up\n"));
        return FALSE;
    }
    // The new game's hand-off to character generation: party slot 0 reports a character in the
    // making and the generation starts for it (from the base creature, which a game data set
    // without it cannot give: the new game ends there).
    CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar;
    if (pCreateChar == nullptr
        || g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef("CHARBASE"), CResCreature::RES_TYPE) == nullptr) {
        LogSessionLine(CString("TKMain: the base creature CHARBASE is missing\n"));
        return FALSE;
    }
    pGame->GetMultiplayerSettings().SignalCharacterStatus(0, 8, TRUE, TRUE);
    pCreateChar->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
    if (bGenerate) {
        SelectEngine(pCreateChar);
        return TRUE;
    }
    // "+newgame": the premade party (the generation screen's debugging way) enters the world.
    pCreateChar->CreatePremadeParty();
    if (pGame->GetCharacterSlot(0) == CGameObjectArray::INVALID_INDEX) {
        LogSessionLine(CString("TKMain: the premade party could not be made\n"));
    }
    LogGameStatus();
    return TRUE;
}

void CScreenStart::ShowWelcomeLine()
{
    // The demo's greeting: the talk-table line named WELCOME in "DEMOMSG", shown in the world
    // screen's message window.
    C2DArray tMessages;
    tMessages.Load(CResRef("DEMOMSG"));
    const CString& sStrRef = tMessages.GetAt(CString("STRREF"), CString("WELCOME"));
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    if (pWorld == nullptr || sStrRef.IsEmpty() || sStrRef == tMessages.GetDefault()) {
        return;
    }
    // The line names the party's leader through the <PLAYER> token.
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    const LONG idLeader = pGame->m_characterPortraits[0];
    CGameObject* pObject = nullptr;
    if (idLeader != -1
        && pGame->m_cObjectArray.GetShare(idLeader, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
        const CString sName = static_cast<CGameSprite*>(pObject)->GetName();
        pGame->m_cObjectArray.ReleaseShare(idLeader, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable()) {
            pTlk->SetToken(CString("PLAYER"), sName);
        }
    }
    const CString sText = CTavrelEngine::FetchString(static_cast<STRREF>(atol(sStrRef)));
    if (!sText.IsEmpty()) {
        pWorld->DisplayText(CString(), sText, -1, FALSE);
    }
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

void CScreenStart::QuickSave()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (!pGame->m_bGameLoaded) {
        return;
    }
    STRREF strError = static_cast<STRREF>(-1);
    if (!pGame->CanSaveGame(&strError, FALSE, FALSE)) {
        STR_RES str;
        g_pTavrelTessel->GetTlkTable()->Fetch(strError, str);
        CString sLine;
        sLine.Format("TKMain: no save: %s\n", static_cast<const char*>(str.szText));
        LogSessionLine(sLine);
        ShowQuickSaveLine(strError);
        return;
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(1);
    if (!pGame->SaveGame(TRUE, FALSE, TRUE)) {
        LogSessionLine(CString("TKMain: the quick save failed\n"));
        return;
    }
    ShowQuickSaveLine(STRREF_QUICK_SAVE_DONE);
    // The game went on since it started: the status saved is the one of this moment.
    LogGameStatus();
}

void CScreenStart::ShowQuickSaveLine(STRREF strText)
{
    // The world screen's quick-save line: the save's success or the refusal's reason in the
    // message window, in the quick save's green.
    CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
    if (pWorld == nullptr) {
        return;
    }
    pWorld->DisplayTextColored(
        CString(), CTavrelEngine::FetchString(strText), 0, QUICK_SAVE_TEXT_COLOR, -1, FALSE);
}

void CScreenStart::QuickLoad()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    // From the world screen, the load leaves it first, as a load from this screen does: the world
    // screen then comes back through its activation, which sets up the new game's interface round
    // the map and draws all of it (a game replaced under the active world screen keeps the old
    // game's half-drawn panels). A load that fails leaves the player here, not on a world screen
    // without a game.
    if (g_pTavrelTessel->m_pActiveEngine != this
        && g_pTavrelTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineWorld) {
        g_pTavrelTessel->SelectEngine(this);
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(1);
    if (!pGame->LoadGame(TRUE, FALSE)) {
        LogSessionLine(CString("TKMain: the quick save could not be loaded\n"));
        return;
    }
    LogGameStatus();
    SelectWorldScreen();
}

void CScreenStart::LogGameStatus()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = pGame->GetVisibleArea();
    CString sTime;
    CTimerWorld::GetCurrentTimeString(pGame->m_worldTime.m_gameTime, 16410, sTime);
    std::string sLine = "Game: ";
    sLine += pArea != nullptr ? std::string(pArea->m_resRef.GetTerminated().c_str()) : std::string("-");
    sLine += " ";
    sLine += static_cast<const char*>(sTime);
    sLine += " party";
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        if (id == -1
            || pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
            continue;
        }
        sLine += " ";
        sLine += static_cast<const char*>(static_cast<CGameSprite*>(pObject)->GetScriptName());
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    CString sRest;
    sRest.Format(" gold %u reputation %d\n", static_cast<unsigned>(pGame->m_gameSave.m_nPartyGold),
        static_cast<int>(pGame->m_nReputation / 10));
    sLine += static_cast<const char*>(sRest);
    LogSessionLine(CString(sLine.c_str()));
}
