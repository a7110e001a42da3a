// CGameSprite: action 91, the walk through an area edge that leads to the world map; the checks
// of the fellow travellers that both exit actions share; the gather, permission and talk-table
// lines; taking a travel region at once and walking to the one that leads to another area.
//
// Action 91 opens the world map once the party has gathered at the exit point: every living
// member and familiar stands within 256 pixels of it, in the actor's area, and somebody within
// 192 pixels. In a session the host tells the clients and opens it; a client asks the host.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area;
// every fellow traveller is only shared while it is checked.
#include "CGameSprite.h"

#include <algorithm>

#include <utility>
#include <vector>

#include "CGameObjectArray.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CPlayerGameModes.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// A traveller must stand within 256 pixels of the exit point (the vertical distance scaled by 4/3);
// somebody within 192 pixels of it.
constexpr LONGLONG EXIT_REACH = 65536;
constexpr LONGLONG GATHER_WORLD_MAP = 36864;
// Permission 1: travelling between areas.
constexpr INT PERMISSION_AREA_TRAVEL = 1;
// The gather line, the permission line, and the texts of a traveller busy in a dialog mode or in
// a store's dialog.
constexpr STRREF STRREF_GATHER = 16484;
constexpr STRREF STRREF_PERMISSION = 15307;
constexpr STRREF STRREF_CONTROLLER_BUSY = 62158;
constexpr STRREF STRREF_TRAVELLER_BUSY = 32086;

// Points may come from scripts: each difference is capped far beyond any area (2^24 pixels), so
// that the squares cannot overflow while every real distance compares as it is.
LONGLONG ScaledDistanceSquared(const CPoint& a, const CPoint& b)
{
    constexpr LONGLONG CAP = 1LL << 24;
    const LONGLONG dx = std::clamp<LONGLONG>(static_cast<LONGLONG>(a.x) - b.x, -CAP, CAP);
    const LONGLONG dy = std::clamp<LONGLONG>(static_cast<LONGLONG>(a.y) - b.y, -CAP, CAP);
    return dx * dx + dy * dy * 16 / 9;
}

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

// The gather line with its sound, fetched once for the game's life (the sound object must stay
// to tell whether it still plays). Game-loop thread only.
STR_RES* GatherLine()
{
    static STR_RES* s_pGather = nullptr;
    if (s_pGather == nullptr && g_pTavrelTessel != nullptr) {
        s_pGather = new STR_RES;
        g_pTavrelTessel->m_cTlkTable.Fetch(STRREF_GATHER, *s_pGather);
    }
    return s_pGather;
}

void ShowInMessageWindow(const CString& sText)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->DisplayText(CString(), sText, -1, FALSE);
    }
}

// The text with the gather sound; nothing while that sound still plays.
void ShowWithGatherSound(const CString& sText)
{
    STR_RES* pGather = GatherLine();
    if (pGather == nullptr) {
        return;
    }
    if (pGather->cSound.IsSoundPlaying(FALSE)) {
        return;
    }
    if (pGather->GetSoundName() != CResRef()) {
        pGather->cSound.SetChannel(0, nullptr);
        pGather->cSound.Play(FALSE);
    }
    ShowInMessageWindow(sText);
}

// Whether the local player may move the party between areas.
BOOL MayTravel(COmnGame* pGame)
{
    if (!SessionServices::InSession()) {
        return pGame->m_singlePlayerPermissions.GetPermission(PERMISSION_AREA_TRAVEL);
    }
    return pGame->m_multiplayerSettings.GetPermission(
        g_pTessel->cNetwork.GetLocalPlayerLocation(), PERMISSION_AREA_TRAVEL);
}

void WriteTraceLine(CGameSprite& sprite, SHORT nActionId)
{
    if (g_bLoggingOn && sprite.m_actionCount == 0) {
        g_logLine.Format("TKMain: %s %d -\n", static_cast<const char*>(sprite.GetScriptName()), nActionId);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

void CGameSprite::ShowGatherLine()
{
    STR_RES* pGather = GatherLine();
    if (pGather != nullptr) {
        ShowWithGatherSound(pGather->szText);
    }
}

void CGameSprite::ShowPermissionLine()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    STR_RES str;
    g_pTavrelTessel->m_cTlkTable.Fetch(STRREF_PERMISSION, str);
    ShowWithGatherSound(str.szText);
}

void CGameSprite::ShowTalkTableLine(STRREF strref)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    STR_RES str;
    g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    ShowInMessageWindow(str.szText);
}

CGameSprite::ETravellerCheck CGameSprite::CheckExitTraveller(LONG id, BOOL bMember, BOOL bDialogTestFirst,
    const CPoint& ptExit, LONGLONG nGather, BOOL& bGathered, BOOL& bShowGather)
{
    bShowGather = TRUE;
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameObjectArray& objects = pGame->m_cObjectArray;
    auto controllerBusy = [&]() {
        if (bMember && !pGame->m_playerGameModes.IsObjectControllerFree(id)) {
            ShowTalkTableLine(STRREF_CONTROLLER_BUSY);
            return TRUE;
        }
        return FALSE;
    };
    // 1 (before the share for the world map exit).
    if (bDialogTestFirst && controllerBusy()) {
        return TRAVELLER_REFUSED;
    }
    // 2.
    CGameObject* pObject = nullptr;
    if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "ObjCreatureAI");
        return TRAVELLER_REFUSED;
    }
    auto release = [&]() { objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE)); };
    if (pObject->GetObjectType() != TYPE_SPRITE) {
        release();
        AssertionFailed(__LINE__, __FILE__, "FALSE", "ObjCreatureAI");
        return TRAVELLER_REFUSED;
    }
    CGameSprite* pTraveller = static_cast<CGameSprite*>(pObject);
    // 1 (after it for the travel region), 3.
    if (!bDialogTestFirst && controllerBusy()) {
        release();
        return TRAVELLER_REFUSED;
    }
    if (bMember && pTraveller->m_nDialogStateA != 0) {
        ShowTalkTableLine(STRREF_TRAVELLER_BUSY);
        release();
        return TRAVELLER_REFUSED;
    }
    // 4.
    if (!pTraveller->IsAlive()) {
        release();
        return TRAVELLER_DEAD;
    }
    // 5.
    const BOOL bOwnedHere = !SessionServices::InSession() || pTraveller->IsControlledHere();
    const BOOL bMayGo = pTraveller->IsControllable(FALSE) || !bOwnedHere;
    const BOOL bNoArea = !bMember && pTraveller->m_pArea == nullptr;
    const LONGLONG d = ScaledDistanceSquared(pTraveller->m_pos, ptExit);
    if (bNoArea || (bMayGo && pTraveller->m_pArea == m_pArea && d <= EXIT_REACH)) {
        if (!bNoArea && d <= nGather) {
            bGathered = TRUE;
        }
        release();
        return TRAVELLER_PASSES;
    }
    // 6. One on its way that the player can see (selected, here) needs no reminder.
    bShowGather = !(bMayGo && pTraveller->m_pArea == m_pArea && pTraveller->m_bSelected.load());
    release();
    return TRAVELLER_FAILS;
}

SHORT CGameSprite::LeaveArea()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    WriteTraceLine(*this, 91);
    const CPoint ptExit = m_curAction.m_dest;
    const SHORT nDirection = static_cast<SHORT>(m_curAction.m_specificID & 0xFFFF);
    // 1. Only a controllable member of the party at the exit travels.
    if (!IsPartyOrFamiliar(pGame, m_id) || !IsControllable(FALSE)
        || ScaledDistanceSquared(m_pos, ptExit) > EXIT_REACH) {
        return ACTION_DONE;
    }
    // 2.
    const BOOL bSession = SessionServices::InSession();
    if (bSession && !MayTravel(pGame)) {
        ShowPermissionLine();
        return ACTION_DONE;
    }
    // 3, 4.
    BOOL bGathered = ScaledDistanceSquared(m_pos, ptExit) <= GATHER_WORLD_MAP;
    std::vector<std::pair<LONG, BOOL>> aOthers;
    for (SHORT i = 0; i < pGame->m_nCharacters && i < COMNGAME_MAXCHARACTERS; i++) {
        if (pGame->m_characterPortraits[i] != m_id) {
            aOthers.emplace_back(pGame->m_characterPortraits[i], TRUE);
        }
    }
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos)));
        if (id != m_id) {
            aOthers.emplace_back(id, FALSE);
        }
    }
    for (const auto& other : aOthers) {
        BOOL bShowGather = TRUE;
        const ETravellerCheck check
            = CheckExitTraveller(other.first, other.second, TRUE, ptExit, GATHER_WORLD_MAP, bGathered, bShowGather);
        if (check == TRAVELLER_REFUSED) {
            return ACTION_ERROR;
        }
        if (check == TRAVELLER_FAILS) {
            if (bShowGather) {
                ShowGatherLine();
            }
            return ACTION_ERROR;
        }
    }
    // 5.
    if (!bGathered) {
        ShowGatherLine();
        return ACTION_ERROR;
    }
    // 6.
    pGame->UnselectAll();
    // 7.
    if (bSession) {
        if (SessionServices::IsHost()) {
            g_pTavrelTessel->m_cTavrelMessage.SendWorldMapStatus(
                1, static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()), static_cast<WORD>(nDirection));
        } else {
            g_pTavrelTessel->m_cTavrelMessage.RequestWorldMap(static_cast<SHORT>(nDirection));
            return ACTION_DONE;
        }
    }
    // 8.
    CScreenWorldMap* pWorldMap = g_pTavrelTessel->m_pEngineWorldMap;
    TESSEL_ASSERT(pWorldMap != NULL);
    if (pWorldMap == nullptr) {
        return ACTION_DONE;
    }
    pWorldMap->StartWorldMap(CScreenWorldMap::MODE_TRAVEL, static_cast<WORD>(nDirection), TRUE);
    if (CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine)) {
        pActive->SelectEngine(pWorldMap);
    } else {
        g_pTavrelTessel->SelectEngine(pWorldMap);
    }
    return ACTION_DONE;
}

SHORT CGameSprite::LeaveThroughTrigger(CGameTrigger* pRegion, SHORT delay) { return UseAreaExit(pRegion, delay); }

SHORT CGameSprite::MoveToAreaExit(const CResRef& area)
{
    // The walk to the exit is a walk to an object of this area, which would start the count of
    // passes spent following into another area again: the follower would never give up.
    const auto nPasses = m_nOtherAreaPasses;
    const SHORT nResult = TravelToArea(area.GetResRefStr());
    m_nOtherAreaPasses = nPasses;
    return nResult;
}
