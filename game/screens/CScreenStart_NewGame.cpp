// CScreenStart: "+newgame", the end-to-end runs' way into a game (test support, not part of the
// game's own start; see the header).
#include "CScreenStart.h"

#include <cstring>
#include <string>
#include <vector>

#include "CAreaFile.h"
#include "CCreatureFileHeader.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "PathSearchThread.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "afx/CSingleLock.h"

namespace {

// The path walker's hit points and ability scores: enough to live.
constexpr SHORT NEW_GAME_WALKER_HIT_POINTS = 10;
constexpr BYTE NEW_GAME_WALKER_SCORE = 10;
// The creature file's layout: the header's size, where it gives the slot table's offset, the slot
// table's words (38 slots, then the wielded slot) and the fist's slot word.
constexpr DWORD WALKER_HEADER_BYTES = 724;
constexpr DWORD WALKER_SLOTS_OFFSET = 0x2B8;
constexpr DWORD WALKER_SLOT_WORDS = 40;
constexpr DWORD WALKER_SLOTS = 38;
constexpr WORD WALKER_UNARMED = 1000;

// The walker's creature file: no name, no items, no figure, and a body that lives while it waits
// for its path. A creature whose hit points and ability scores were 0 would die at the statistics
// refresh that reading the file ends with, and the message window would tell its death.
std::vector<BYTE> WalkerCreatureFile()
{
    std::vector<BYTE> a(WALKER_HEADER_BYTES + 2 * WALKER_SLOT_WORDS, 0);
    memcpy(a.data(), "CRE V1.0", 8);
    CCreatureFileHeader body;
    body.Clear();
    body.m_name = static_cast<STRREF>(-1);
    body.m_apparentName = static_cast<STRREF>(-1);
    body.m_hitPoints = NEW_GAME_WALKER_HIT_POINTS;
    body.m_maxHitPoints = NEW_GAME_WALKER_HIT_POINTS;
    for (BYTE* pScore :
        { &body.m_STRBase, &body.m_INTBase, &body.m_WISBase, &body.m_DEXBase, &body.m_CONBase, &body.m_CHRBase }) {
        *pScore = NEW_GAME_WALKER_SCORE;
    }
    memcpy(a.data() + CCreatureFileHeader::FILE_OFFSET, body.GetBytes(), CCreatureFileHeader::SIZE);
    WriteUint32LE(a.data() + WALKER_SLOTS_OFFSET, WALKER_HEADER_BYTES);
    for (DWORD w = 0; w < WALKER_SLOTS; w++) {
        WriteUint16LE(a.data() + WALKER_HEADER_BYTES + 2 * w, 0xFFFF);
    }
    WriteUint16LE(a.data() + WALKER_HEADER_BYTES + 2 * WALKER_SLOTS, WALKER_UNARMED);
    return a;
}

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

CString EntryName(const CAreaFileEntryPoint* pEntry)
{
    return CString(std::string(pEntry->m_name, strnlen(pEntry->m_name, sizeof(pEntry->m_name))).c_str());
}

} // namespace

void CScreenStart::UpdateCommandNewGame()
{
    // With "+host" the new game is the connection screen's (a hosted session's), not this one's.
    if (!g_pTavrelTessel->m_bCommandNewGame || g_pTavrelTessel->m_bCommandHost || m_nNewGameState == 2) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == NULL) {
        return;
    }
    CString sLine;
    if (m_nNewGameState == 0) {
        m_nNewGameState = 2; // unless a walk is asked for below
        // The game session's new game on the start area, with the premade party.
        if (!NewDemoGame()) {
            return;
        }
        // The premade party entered the world as Accept does; this screen comes back for the
        // walk below, whose later updates are its own, and selects the world screen again after.
        if (g_pTavrelTessel->m_pActiveEngine != this) {
            SelectEngine(this);
        }
        CResRef areaName;
        POINT ptStart;
        pGame->GetRuleTables().GetStartArea(&areaName, &ptStart);
        const CString sArea(areaName.GetTerminated().c_str());
        CGameArea* pArea = pGame->GetArea(sArea);
        if (pArea == NULL) {
            sLine.Format("TKMain: the start area %s could not be loaded\n", static_cast<const char*>(sArea));
            LogLine(sLine);
            SelectWorldScreen();
            return;
        }
        pArea->DebugDump(CString("+newgame"), FALSE);

        POSITION pos = pArea->m_lEntryPoints.GetHeadPosition();
        const CAreaFileEntryPoint* pFrom
            = pos != NULL ? static_cast<const CAreaFileEntryPoint*>(pArea->m_lEntryPoints.GetNext(pos)) : NULL;
        const CAreaFileEntryPoint* pTo
            = pos != NULL ? static_cast<const CAreaFileEntryPoint*>(pArea->m_lEntryPoints.GetNext(pos)) : NULL;
        if (pFrom == NULL || pTo == NULL) {
            LogLine(CString("TKMain: the start area has fewer than two entry points\n"));
            SelectWorldScreen();
            return;
        }
        m_sNewGameFrom = EntryName(pFrom);
        m_sNewGameTo = EntryName(pTo);
        const CPoint ptFrom(pFrom->m_posX, pFrom->m_posY);
        const CPoint ptTo(pTo->m_posX, pTo->m_posY);

        // A probe creature at the first entry point asks for the walk to the second.
        const std::vector<BYTE> aWalker = WalkerCreatureFile();
        CGameSprite* pSprite = new CGameSprite(aWalker.data(), static_cast<LONG>(aWalker.size()));
        if (pSprite->m_id == CGameObjectArray::INVALID_INDEX) {
            delete pSprite;
            LogLine(CString("TKMain: the object table refused the walker\n"));
            SelectWorldScreen();
            return;
        }
        pSprite->AddToArea(pArea, ptFrom, 0, CGameObject::LIST_FRONT);
        pSprite->AddToSearchMap();
        CSearchRequest* pRequest = new CSearchRequest();
        pRequest->m_pSearchBitmap = &pArea->m_search;
        memcpy(pRequest->m_terrainTable, CSearchBitmap::DEFAULT_TERRAIN_TABLE, sizeof(pRequest->m_terrainTable));
        pRequest->m_nEA = 128;
        pRequest->m_bSmooth = TRUE;
        pRequest->m_sourceId = pSprite->m_id;
        pRequest->SetTargetPoints(&ptTo, 1);
        // The probe has no animation, so it could not walk (a creature that cannot walk gets no
        // path): its request goes straight to the path search, at the front, and stays the
        // creature's own.
        pSprite->m_currentSearchRequest = pRequest;
        {
            CSingleLock lock(&pGame->m_searchLock, TRUE);
            pRequest->m_serviceState = CSearchRequest::STATE_WAITING;
            pRequest->m_nPriority = CSearchRequest::PRIORITY_FRONT;
            PathSearchQueueLocked(pGame, pRequest);
        }
        m_nNewGameCreature = pSprite->m_id;
        m_nNewGameState = 1;
        return;
    }

    // The walk: logged once the path-search thread has served it.
    CGameObject* pObject = NULL;
    if (pGame->m_cObjectArray.GetShare(m_nNewGameCreature, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        m_nNewGameState = 2;
        SelectWorldScreen();
        return;
    }
    const CSearchRequest* pRequest = static_cast<CGameSprite*>(pObject)->m_currentSearchRequest;
    const BYTE nState = pRequest != NULL ? pRequest->m_serviceState.load() : CSearchRequest::STATE_FAILED;
    if (nState == CSearchRequest::STATE_DONE || nState == CSearchRequest::STATE_NO_GOAL
        || nState == CSearchRequest::STATE_FAILED) {
        sLine.Format("TKMain: path %s -> %s: result %d, %ld waypoints\n", static_cast<const char*>(m_sNewGameFrom),
            static_cast<const char*>(m_sNewGameTo), pRequest != NULL ? static_cast<int>(pRequest->m_nResult) : -1,
            pRequest != NULL ? static_cast<long>(pRequest->m_nPath) : 0L);
        LogLine(sLine);
        m_nNewGameState = 2;
    }
    pGame->m_cObjectArray.ReleaseShare(m_nNewGameCreature, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    if (m_nNewGameState == 2) {
        // The walk is planned and logged: the probe creature, which has no figure of its own,
        // leaves the area for good before the world screen shows it.
        if (pGame->m_cObjectArray.GetDeny(m_nNewGameCreature, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
            CGameSprite* pWalker = static_cast<CGameSprite*>(pObject);
            pWalker->m_bDeleteOnRemove = TRUE;
            pGame->m_cObjectArray.ReleaseDeny(m_nNewGameCreature, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            pWalker->RemoveFromArea();
        }
        SelectWorldScreen();
    }
}
