// CTavrelMessage: the four replies to the matchmaking service's status queries (basic, info,
// rules, players), which the application's matchmaking query callback hands to the reporter.
//
// A reply is a run of pairs "\key\value" with nothing between them and no terminator. The text
// values of the info, rules and players replies pass through ReplaceBackslashes, so a session,
// chapter, reputation or character name cannot start a key of its own. Passwords are never
// reported: the info reply's "password" and the rules reply's "Password" are 0 or 1.
//
// Threads: built on the game loop (the reporter's update); the game object's party order is read
// under its lock, creatures through the object table's shared access.
#include "CTavrelMessage.h"

#include <algorithm>

#include "CDWordList.h"
#include "CGameOptions.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "Tessel/CResRef.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The chapter's number for the title table: the "CHAPTER" variable, 0 when it does not exist,
// never below 0.
LONG ChapterNumber(COmnGame& game)
{
    CVariable* pChapter = game.GetVariables().FindKey(CString("CHAPTER"));
    return pChapter != nullptr ? std::max<LONG>(pChapter->m_nValue, 0) : 0;
}

// The title of the current chapter: the first strref of the "CHPTXT<n>" table, as the rule
// tables resolve it for race 1, class 2 and reputation 10, without a ':' at its end.
CString ChapterTitle(COmnGame& game)
{
    CString sTable;
    sTable.Format("CHPTXT%d", static_cast<int>(ChapterNumber(game)));
    CDWordList* pList = game.GetRuleTables().ResolveSwitchTable(CResRef(sTable), 1, 2, 10, nullptr);
    TESSEL_ASSERT_MSG(pList != NULL, "pList != NULL");
    CString sTitle;
    if (pList != nullptr) {
        if (!pList->IsEmpty()) {
            sTitle = CTavrelEngine::FetchString(static_cast<STRREF>(pList->GetHead()));
            if (!sTitle.IsEmpty() && sTitle[sTitle.GetLength() - 1] == ':') {
                sTitle = sTitle.Left(sTitle.GetLength() - 1);
            }
        }
        delete pList;
    }
    return sTitle;
}

// The party members: the party order's entries below its count that are not -1.
INT PartyMemberCount(COmnGame& game)
{
    CSingleLock lock(&game.m_partyOrderLock, TRUE);
    INT nMembers = 0;
    for (INT i = 0; i < game.m_nCharacters && i < COMNGAME_MAXCHARACTERS; i++) {
        if (game.m_characterPortraits[i] != -1) {
            nMembers++;
        }
    }
    return nMembers;
}

// The difficulty's talk-table text by the difficulty modifier (11310 is not used).
STRREF DifficultyStrRef(LONG nModifier)
{
    if (nModifier <= -50) {
        return 11308;
    }
    if (nModifier <= -25) {
        return 11309;
    }
    if (nModifier <= 0) {
        return 11311;
    }
    if (nModifier <= 50) {
        return 11312;
    }
    return 11313;
}

} // namespace

void CTavrelMessage::ReplaceBackslashes(CString& sText)
{
    sText.Replace('\\', '/');
}

BOOL CTavrelMessage::BuildQueryBasicReply(CString& sReply)
{
    CString sGameName;
    char szLocation[128] = { 0 };
    if (g_pTessel != nullptr) {
        g_pTessel->GetMatchmakingGameName(sGameName);
        GetPrivateProfileString(
            "GameSpy", "Location", "US", szLocation, sizeof(szLocation), g_pTessel->GetIniFileName());
    } else {
        strcpy(szLocation, "US");
    }
    sReply.Format("\\gamename\\%s\\gamever\\%s\\location\\%s", static_cast<const char*>(sGameName),
        static_cast<const char*>(g_sPrivateBuild), szLocation);
    return TRUE;
}

BOOL CTavrelMessage::BuildQueryInfoReply(CString& sReply)
{
    CNetworkPort& net = Network();
    CString sHostName;
    net.GetSessionName(sHostName);
    ReplaceBackslashes(sHostName);

    CString sMapName;
    CString sCharacters("0");
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        sMapName = ChapterTitle(*pGame);
        ReplaceBackslashes(sMapName);
        sCharacters.Format("%d", static_cast<int>(PartyMemberCount(*pGame)));
    }
    INT nPlayers = 0;
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        if (net.GetPlayerID(nSlot) != 0) {
            nPlayers++;
        }
    }
    CString sPlayers;
    sPlayers.Format("%d", static_cast<int>(nPlayers));
    sReply.Format(
        "\\hostname\\%s\\hostport\\%s\\mapname\\%s\\gametype\\%s\\numcharacters\\%s\\maxcharacters\\%s"
        "\\numplayers\\%s\\maxplayers\\%s\\gamemode\\%s\\password\\%s",
        static_cast<const char*>(sHostName), "5123", static_cast<const char*>(sMapName), "cooperative",
        static_cast<const char*>(sCharacters), "6", static_cast<const char*>(sPlayers), "6",
        net.GetJoinEnabled() ? "openplaying" : "closedplaying", net.GetSessionPassworded() ? "1" : "0");
    return TRUE;
}

BOOL CTavrelMessage::BuildQueryRulesReply(CString& sReply)
{
    CString sFrameRate;
    sFrameRate.Format("%d", static_cast<int>(CTessel::FRAME_RATE));
    ReplaceBackslashes(sFrameRate);

    CString sReputation;
    CString sDifficulty;
    CString asBits[9];
    for (CString& sBit : asBits) {
        sBit = "0";
    }
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        sReputation = CTavrelEngine::FetchString(
            pGame->GetRuleTables().GetReputationStrRef(static_cast<SHORT>(pGame->m_nReputation / 10)));
        sDifficulty
            = CTavrelEngine::FetchString(DifficultyStrRef(pGame->GetOptions().m_nDifficultyMultiplier));
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        const BYTE nImporting = settings.GetImportingOption();
        asBits[0] = (nImporting & 2) != 0 ? "1" : "0";
        asBits[1] = (nImporting & 4) != 0 ? "1" : "0";
        // Modify characters, buy and sell, area transition, dialog, view characters, pausing,
        // leader; permission 5 is not reported.
        const INT anPermissions[] = { 7, 0, 1, 2, 3, 4, 6 };
        for (INT i = 0; i < 7; i++) {
            asBits[2 + i] = settings.GetPermission(-1, anPermissions[i]) ? "1" : "0";
        }
    }
    ReplaceBackslashes(sReputation);
    ReplaceBackslashes(sDifficulty);
    const BOOL bCommandPassword = g_pTessel != nullptr && !g_pTessel->m_sCommandPassword.IsEmpty();
    sReply.Format(
        "\\FrameRate\\%s\\PartyReputation\\%s\\DifficultyLevel\\%s\\Import:XP\\%s\\Import:Items\\%s"
        "\\Permit:ModifyCharacters\\%s\\Permit:Buy&Sell\\%s\\Permit:AreaTransition\\%s\\Permit:Dialog\\%s"
        "\\Permit:ViewCharacters\\%s\\Permit:Pausing\\%s\\Permit:Leader\\%s\\Password\\%s",
        static_cast<const char*>(sFrameRate), static_cast<const char*>(sReputation),
        static_cast<const char*>(sDifficulty), static_cast<const char*>(asBits[0]),
        static_cast<const char*>(asBits[1]), static_cast<const char*>(asBits[2]),
        static_cast<const char*>(asBits[3]), static_cast<const char*>(asBits[4]),
        static_cast<const char*>(asBits[5]), static_cast<const char*>(asBits[6]),
        static_cast<const char*>(asBits[7]), static_cast<const char*>(asBits[8]),
        bCommandPassword ? "1" : "0");
    return TRUE;
}

BOOL CTavrelMessage::BuildQueryPlayersReply(CString& sReply)
{
    sReply.Empty();
    COmnGame* pGame = Game();
    INT k = 0;
    if (pGame != nullptr) {
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        for (SHORT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS; nSlot++) {
            CString sName;
            CString sRace;
            CString sClass;
            CString sLevel;
            if (!pGame->GetCharacterListingText(nSlot, sName, sRace, sClass, sLevel)) {
                continue;
            }
            CString sTeam;
            const INT nPlayer = settings.GetCharacterControlledByPlayer(nSlot);
            if (nPlayer >= 0 && nPlayer < MAX_PLAYERS) {
                Network().GetPlayerName(nPlayer, sTeam);
            }
            ReplaceBackslashes(sName);
            ReplaceBackslashes(sTeam);
            ReplaceBackslashes(sRace);
            ReplaceBackslashes(sClass);
            ReplaceBackslashes(sLevel);
            CString sPair;
            sPair.Format("\\player_%d\\%s\\team_%d\\%s\\race_%d\\%s\\class_%d\\%s\\level_%d\\%s", k,
                static_cast<const char*>(sName), k, static_cast<const char*>(sTeam), k,
                static_cast<const char*>(sRace), k, static_cast<const char*>(sClass), k,
                static_cast<const char*>(sLevel));
            sReply += sPair;
            k++;
        }
    }
    if (k == 0) {
        sReply = "\\player_0\\No Game Loaded";
    }
    return TRUE;
}
