// CGameSprite: action 93, the walk through a travel region into the area it names.
//
// The region must be usable and near, and the travellers (the whole party and the familiars for
// a party-wide region, else those the party's group sent through this region) gathered at it.
// A party-wide travel saves the game first. The destination is loaded behind the loading screen,
// the area left is stored, and every traveller is placed around the entry point in the party's
// formation, each in line of sight of the one placed before it. A destination that cannot be
// loaded or lacks the entry point ends the action with one log line and nobody moved.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area.
// Its access is given up while the host is asked and while the frame handshake is awaited, and
// re-taken before it is touched; the handshake waits inside a CFrameWait scope so that a frame
// drawn meanwhile leaves the held creatures out instead of waiting for them.
#include <cstring>
#include <vector>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"

#include <algorithm>
#include "CGameTrigger.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Kernel.h"

namespace {

// A traveller stands at most 256 pixels from the region, somebody within 64 pixels (the vertical
// distance scaled by 4/3).
constexpr LONGLONG LEAVE_NAME_EXIT_REACH = 65536;
constexpr LONGLONG LEAVE_NAME_GATHER = 4096;
constexpr INT PERMISSION_AREA_TRAVEL = 1;
// The creature outside the party that cannot travel alone into an area not in memory.
constexpr STRREF STRREF_CANNOT_TRAVEL_ALONE = 7488;
// The loading screen: its texts and its progress totals.
constexpr LONG STRREF_LOADING_A = 9891;
constexpr LONG STRREF_LOADING_HINT = 9885;
constexpr LONG PROGRESS_LOAD = 6000000;
constexpr LONG PROGRESS_STORE = 3000000;
// The formation of a session's arrival.
constexpr WORD SESSION_FORMATION = 6;

// Points may come from scripts: each difference is capped far beyond any area (2^24 pixels), so
// that the squares cannot overflow while every real distance compares as it is.
LONGLONG ScaledDistanceSquared(const CPoint& a, const CPoint& b)
{
    constexpr LONGLONG CAP = 1LL << 24;
    const LONGLONG dx = std::clamp<LONGLONG>(static_cast<LONGLONG>(a.x) - b.x, -CAP, CAP);
    const LONGLONG dy = std::clamp<LONGLONG>(static_cast<LONGLONG>(a.y) - b.y, -CAP, CAP);
    return dx * dx + dy * dy * 16 / 9;
}

BOOL LeaveNameIsFamiliar(COmnGame* pGame, LONG id)
{
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

void LeaveNameLog(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

BOOL FrameBusy()
{
    return g_pTessel != nullptr && (g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering)
        && !g_pTessel->m_bShutDown;
}

// Waits in steps of nSleep milliseconds while the main thread is asked for or draws a frame.
void WaitForIdleFrame(DWORD nSleep)
{
    const CFrameWait::CScope waiting;
    while (FrameBusy()) {
        Sleep(nSleep);
    }
}

void ShowLoadingScreen(LONG nTotal)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    WaitForIdleFrame(25);
    g_pTavrelTessel->UpdateProgressBar(1, STRREF_LOADING_A, 0, 0, 1, STRREF_LOADING_HINT, 0, 0, 0, 0, 0xFF);
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = 0;
    bar.m_nActionTarget = nTotal;
}

void HideLoadingScreen()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = bar.m_nActionTarget.load();
    {
        const CFrameWait::CScope waiting;
        g_pTessel->RequestFrame();
        while (FrameBusy()) {
            Sleep(50);
        }
    }
    g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
}

// Exclusive access to an object, asked again while another thread shares it.
BYTE DenyRetryingShared(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE rc;
    do {
        rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED);
    return rc;
}

void SoundsOff(BOOL bRestartDevice)
{
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
        g_pTessel->cSoundMixer.UpdateSoundList();
    }
    if (CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr) {
        pWorld->m_weather.ResetWeather(TRUE);
    }
    if (bRestartDevice && g_pTessel != nullptr) {
        g_pTessel->StopSound();
        g_pTessel->StartSound();
    }
}

void SoundsOn(CGameArea* pArea)
{
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(pArea);
        g_pTessel->cSoundMixer.UpdateSoundList();
    }
    if (CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr) {
        pWorld->m_weather.ResetWeather(FALSE);
    }
}

CPoint CellCentre(const CPoint& cell) { return CPoint(cell.x * 16 + 8, cell.y * 12 + 6); }

} // namespace

SHORT CGameSprite::LeaveAreaName()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return ACTION_ERROR;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const BOOL bSession = SessionServices::InSession();
    // 1. The region.
    const LONG regionId = m_curAction.m_specificID;
    CGameObject* pObject = nullptr;
    if (objects.GetShare(regionId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        return ACTION_ERROR;
    }
    BOOL bRegionShared = TRUE;
    auto release = [&]() {
        if (bRegionShared) {
            objects.ReleaseShare(regionId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            bRegionShared = FALSE;
        }
    };
    if (pObject->GetObjectType() != TYPE_TRIGGER) {
        release();
        return ACTION_ERROR;
    }
    CGameTrigger* pRegion = static_cast<CGameTrigger*>(pObject);
    if (g_bLoggingOn && m_actionCount == 0) {
        g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(GetScriptName()), 93,
            static_cast<const char*>(pRegion->GetScriptName()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    if ((pRegion->m_dwFlags & CGameTrigger::FLAG_DEACTIVATED) != 0) {
        release();
        return ACTION_ERROR;
    }
    const BOOL bPartyWide = (pRegion->m_dwFlags & CGameTrigger::FLAG_PARTY_REQUIRED) != 0;
    const CPoint ptRegion = pRegion->m_pos;
    const CString sRegionName = pRegion->GetScriptName();
    // 2.
    const BOOL bMember = pGame->GetCharacterPortraitNum(m_id) != -1;
    if ((!bMember && !LeaveNameIsFamiliar(pGame, m_id)) || !IsControllable(FALSE) || m_pArea != pRegion->m_pArea
        || ScaledDistanceSquared(m_pos, ptRegion) > LEAVE_NAME_EXIT_REACH) {
        release();
        return ACTION_DONE;
    }
    // 3.
    if (bPartyWide) {
        const BOOL bMayTravel = bSession
            ? pGame->m_multiplayerSettings.GetPermission(g_pTessel->cNetwork.GetLocalPlayerLocation(), PERMISSION_AREA_TRAVEL)
            : pGame->m_singlePlayerPermissions.GetPermission(PERMISSION_AREA_TRAVEL);
        if (!bMayTravel) {
            release();
            ShowPermissionLine();
            return ACTION_DONE;
        }
    }
    // 4, 5. The fellow travellers.
    BOOL bGathered = ScaledDistanceSquared(m_pos, ptRegion) <= LEAVE_NAME_GATHER;
    BOOL bAccompanied = FALSE;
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
        if (!bPartyWide) {
            // Only those the group sent through this region go along.
            CGameObject* pOther = nullptr;
            if (objects.GetShare(other.first, CGameObjectArray::THREAD_ASYNCH, &pOther, static_cast<INT>(INFINITE))
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            const BOOL bGoes = pOther->GetObjectType() == TYPE_SPRITE
                && static_cast<CGameSprite*>(pOther)->m_lTravelRegionId == regionId;
            objects.ReleaseShare(other.first, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            if (!bGoes) {
                continue;
            }
        }
        BOOL bShowGather = TRUE;
        const ETravellerCheck check = CheckExitTraveller(
            other.first, other.second, FALSE, ptRegion, LEAVE_NAME_GATHER, bGathered, bShowGather);
        if (check == TRAVELLER_REFUSED) {
            release();
            return ACTION_ERROR;
        }
        if (check == TRAVELLER_FAILS) {
            release();
            if (bPartyWide) {
                ShowGatherLine();
            }
            return ACTION_ERROR;
        }
        if (check == TRAVELLER_PASSES && other.second) {
            bAccompanied = TRUE;
        }
    }
    // 6.
    if (!bGathered) {
        release();
        if (bPartyWide) {
            ShowGatherLine();
        }
        return ACTION_ERROR;
    }
    // 7.
    const CString sArea = pRegion->m_destArea.GetResRefStr();
    const CString sEntry(pRegion->m_destEntryPoint,
        static_cast<int>(strnlen(pRegion->m_destEntryPoint, sizeof(pRegion->m_destEntryPoint))));
    release();
    if (sArea.IsEmpty()) {
        return ACTION_ERROR;
    }
    // 8.
    CGameArea* pInMemory = pGame->GetArea(sArea);
    if (!bMember && !bAccompanied && pInMemory == nullptr) {
        DisplayTextRef(-1, STRREF_CANNOT_TRAVEL_ALONE, 255, 255);
        return ACTION_DONE;
    }
    // 9. A party-wide travel in a session is the host's to run.
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    CGameObject* pSelf = nullptr;
    auto retake = [&](BOOL bWarn) {
        const BYTE rc = DenyRetryingShared(objects, m_id, &pSelf);
        if (rc != CGameObjectArray::SUCCESS && bWarn) {
            WarningFailed(__LINE__, __FILE__, "rc == CGameObjectArray::SUCCESS", nullptr);
        }
        return rc == CGameObjectArray::SUCCESS && pSelf == this;
    };
    auto giveUp = [&]() { objects.ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE)); };
    giveUp();
    if (bPartyWide && bSession) {
        const BYTE nReply = layer.SendLeaveAreaNameRequestToServer(m_id, regionId, sArea);
        retake(TRUE);
        if (nReply == 2) {
            return ACTION_NORMAL;
        }
        if (nReply == 0) {
            return ACTION_ERROR;
        }
        if (nReply == 1) {
            return ACTION_DONE;
        }
        // Any other answer lets this machine travel.
        giveUp();
    }
    // 10. A destination in memory that is not ready yet: wait for it.
    if (pInMemory != nullptr && !bPartyWide && pInMemory->m_bAreaLoaded == 0) {
        retake(TRUE);
        return ACTION_NORMAL;
    }
    // 11.
    layer.ClearLeaveAreaName();
    if (bSession && g_pTavrelTessel->m_pEngineMap != nullptr && g_pTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineMap
        && g_pTavrelTessel->m_pEngineWorld != nullptr) {
        g_pTavrelTessel->m_pEngineMap->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
    SoundsOff(TRUE);
    // 12.
    if (bPartyWide) {
        pGame->m_sSaveGame = pGame->GetReservedSaveName(pGame->m_bExpansionCampaign ? 3 : 0);
        pGame->SaveGame(TRUE, FALSE, TRUE);
    }
    // 13.
    BOOL bStored = FALSE;
    const BOOL bNew = pInMemory == nullptr;
    pGame->m_nLoadingScreen = static_cast<BYTE>(std::rand() % 6);
    BOOL bLoadingShown = FALSE;
    if (bNew && bPartyWide) {
        ShowLoadingScreen(PROGRESS_LOAD);
        bLoadingShown = TRUE;
    }
    // 14, 15. A destination named by data that cannot be used ends the travel before anybody moved.
    auto refuse = [&](const char* szWhy) {
        CString sLine;
        sLine.Format("TKMain: region %s: area %s entry %s: %s\n", static_cast<const char*>(sRegionName),
            static_cast<const char*>(sArea), static_cast<const char*>(sEntry), szWhy);
        LeaveNameLog(sLine);
        if (bLoadingShown) {
            HideLoadingScreen();
        }
        SoundsOn(pGame->GetVisibleArea());
        return ACTION_ERROR;
    };
    CGameArea* pNew = pGame->LoadArea(sArea, 255, FALSE, static_cast<BYTE>(bNew && bPartyWide));
    if (!retake(FALSE)) {
        return refuse("the traveller cannot be held");
    }
    if (pNew == nullptr) {
        return refuse("the area cannot be loaded");
    }
    CPoint ptEntry;
    SHORT nOrientation = 0;
    if (!pNew->GetEntryPoint(sEntry, &ptEntry, &nOrientation)) {
        return refuse("the area has no such entry point");
    }
    // 16. The formation around the entry point.
    const CPoint cell0(ptEntry.x / 16, ptEntry.y / 12);
    CPoint previous(-1, -1);
    const SHORT nFormation = static_cast<SHORT>(bSession ? SESSION_FORMATION : pGame->m_gameSave.m_curFormation);
    const SHORT nAngle = static_cast<SHORT>((((nOrientation & 0xF) + 8) * 360 / 16) % 360);
    CPoint* pOffsets = pGame->GetGroup()->GetOffsets(nFormation, nAngle, TRUE);
    TESSEL_ASSERT(pOffsets != NULL);
    const INT nOffsets = pGame->GetGroup()->GetOffsetCount(TRUE);
    auto offsetAt = [&](INT n) { return pOffsets != nullptr && n >= 0 && n < nOffsets ? pOffsets[n] : CPoint(0, 0); };
    INT k = 0;
    // 17. The travellers: the party in portrait order (the character slots in a session), then the
    // familiars.
    std::vector<std::pair<LONG, INT>> aTravellers;
    if (bSession) {
        for (INT i = 0; i < COMNGAME_MAXCHARACTERS; i++) {
            if (pGame->m_characters[i] != CGameObjectArray::INVALID_INDEX) {
                aTravellers.emplace_back(pGame->m_characters[i], i);
            }
        }
    } else {
        for (SHORT i = 0; i < pGame->m_nCharacters && i < COMNGAME_MAXCHARACTERS; i++) {
            aTravellers.emplace_back(pGame->m_characterPortraits[i], i);
        }
    }
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        aTravellers.emplace_back(static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))), -1);
    }
    for (const auto& entry : aTravellers) {
        const LONG id = entry.first;
        const BOOL bFamiliar = entry.second < 0;
        // 1.
        CGameSprite* pTraveller = this;
        BOOL bDenied = FALSE;
        if (id != m_id) {
            CGameObject* pOther = nullptr;
            const BYTE rc = DenyRetryingShared(objects, id, &pOther);
            if (rc != CGameObjectArray::SUCCESS || pOther->GetObjectType() != TYPE_SPRITE) {
                if (rc == CGameObjectArray::SUCCESS) {
                    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                }
                AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
                pGame->UpdateActionBar();
                delete[] pOffsets;
                if (bLoadingShown || bStored) {
                    HideLoadingScreen();
                }
                return ACTION_ERROR;
            }
            pTraveller = static_cast<CGameSprite*>(pOther);
            bDenied = TRUE;
        }
        // 2, 3.
        if (bPartyWide || pTraveller->m_lTravelRegionId == regionId) {
            pTraveller->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
            pTraveller->ClearActions(FALSE);
            pTraveller->m_posDest = CPoint(-1, -1);
            CGameArea* pOld = pTraveller->m_pArea;
            // 4. The area left is stored once, behind the loading screen.
            if (pOld != nullptr && !bStored && (!bSession || SessionServices::IsHost())
                && (pOld->m_header.m_flags & 1) == 0 && !pOld->m_bLeaveSaved) {
                if (!bLoadingShown) {
                    if (bDenied) {
                        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                    }
                    objects.ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
                    ShowLoadingScreen(PROGRESS_STORE);
                    CGameObject* pAgain = nullptr;
                    const BOOL bSelfBack = retake(FALSE);
                    const BOOL bOtherBack = !bDenied
                        || (DenyRetryingShared(objects, id, &pAgain) == CGameObjectArray::SUCCESS && pAgain == pTraveller);
                    if (!bSelfBack || !bOtherBack) {
                        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
                    }
                }
                BOOL bWritten = FALSE;
                bStored = pGame->WriteBackLeftArea(pOld, bWritten);
                // Shown for the store, it goes at the end like the one for the load.
                bLoadingShown = TRUE;
            }
            // 5.
            pGame->m_bInAreaTransition = 1;
            if (pOld != nullptr) {
                const LONG bDelete = pTraveller->m_bDeleteOnRemove;
                pTraveller->m_bDeleteOnRemove = FALSE;
                pTraveller->RemoveFromArea();
                pTraveller->m_bDeleteOnRemove = bDelete;
                // 6.
                const CPoint offset = offsetAt(bFamiliar ? 0 : (bPartyWide && bSession ? entry.second : k));
                k++;
                // 7. The cell, in sight of the one placed before.
                const BYTE nSize = pTraveller->GetFootprintSize();
                const BYTE* pTerrain = pTraveller->GetVisibleTerrainTable();
                CPoint cell = pNew->m_search.GetNearestOpenSquare(
                    CPoint(cell0.x + offset.x / 1000, cell0.y + offset.y / 1000), pTerrain, nSize, -1);
                if (previous != CPoint(-1, -1)) {
                    auto inSight = [&](const CPoint& c) {
                        return pNew->CheckLOS(CellCentre(previous), CellCentre(c), GetVisibleTerrainTable(), TRUE,
                            GetVisualRange());
                    };
                    if (!inSight(cell)) {
                        cell = pNew->m_search.GetNearestOpenSquare(previous, pTerrain, nSize, -1);
                        if (!inSight(cell)) {
                            cell = pNew->m_search.GetNearestOpenSquare(cell0, pTerrain, nSize, -1);
                        }
                    }
                }
                previous = cell;
                const CPoint position = CellCentre(cell);
                // 8. Placement.
                CAnimationBase* pAnimation = pTraveller->GetAnimation();
                if (!pTraveller->IsAlive() && pAnimation != nullptr && pAnimation->CanLieDown()) {
                    pTraveller->AddToArea(pNew, position, 0, LIST_BACK);
                } else {
                    pTraveller->AddToArea(pNew, position, 0, LIST_FRONT);
                    pTraveller->SetFacing(nOrientation);
                    pGame->FollowWithView(pTraveller, pNew, pOld, pOld != pNew);
                    if (pOld != pNew) {
                        pGame->SelectCharacter(id, FALSE);
                    }
                }
                if (!bFamiliar && pGame->m_cWorldMap.GetNumMaps() > 0) {
                    pGame->m_cWorldMap.SetAreaFlag(0, CResRef(sArea), TRUE);
                }
            }
            // 9.
            pGame->m_bInAreaTransition = 0;
            if ((pTraveller->m_pos != CPoint(-1, -1) || pTraveller->m_pArea != nullptr)
                && (!bSession || pTraveller->IsControlledHere())) {
                SessionServices::SendGameMessage(new CMessageSpriteUpdate(pTraveller, id, id));
            }
        }
        // 10.
        if (bDenied) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    // 18.
    delete[] pOffsets;
    if (bLoadingShown || bStored) {
        HideLoadingScreen();
    }
    // 19.
    SoundsOn(pNew);
    pGame->UpdateActionBar();
    // 20.
    if ((m_pos != CPoint(-1, -1) || m_pArea != nullptr) && (!bSession || IsControlledHere())) {
        SessionServices::SendGameMessage(new CMessageSpriteUpdate(this, m_id, m_id));
    }
    return ACTION_DONE;
}
