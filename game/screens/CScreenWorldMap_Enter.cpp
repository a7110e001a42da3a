// CScreenWorldMap: the area transition at the end of a journey: the destination area is loaded
// under the loading screen, the party stands in formation at its edge, entry point or centre, the
// area left is written back to the temporary save folder and the travel time passes.
//
// Runs on the game-loop thread and blocks it; the main thread keeps drawing the loading screen
// through the application's frame handshake (WaitForFrame).
#include "CScreenWorldMap.h"

#include <algorithm>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Kernel.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

constexpr LONG PROGRESS_TOTAL = 6000000;
// The resource type of an area record.
constexpr WORD RES_TYPE_ARE = 1010;
constexpr LONG CELL_X = 16;
constexpr LONG CELL_Y = 12;

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// Asks the main thread for a frame and sleeps until it is drawn (or the application ends).
void WaitForFrame(DWORD nSleep, BOOL bMusic)
{
    if (g_pTessel == nullptr) {
        return;
    }
    g_pTessel->RequestFrame();
    while (g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) {
        if (g_pTessel->m_bShutDown) {
            break;
        }
        Sleep(nSleep);
        if (bMusic) {
            SessionServices::FeedMusic();
        }
    }
}

// Waits until the main thread is neither asked for nor drawing a frame.
void WaitForIdleFrame(DWORD nSleep)
{
    if (g_pTessel == nullptr) {
        return;
    }
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) && !g_pTessel->m_bShutDown) {
        Sleep(nSleep);
    }
}

void LoadingScreenOn()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    g_pTavrelTessel->UpdateProgressBar(
        1, CScreenWorldMap::STRREF_LOADING_A, 0, 0, 1, CScreenWorldMap::STRREF_LOADING_B, 0, 0, 0, 0, 0xFF);
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = 0;
    bar.m_nActionTarget = PROGRESS_TOTAL;
}

void LoadingScreenOff()
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
    }
}

// Exclusive access to an object, asked again while another thread holds it; NULL on failure.
CGameObject* Deny(COmnGame* pGame, LONG id)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->GetObjectArray().GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

void ReleaseDeny(COmnGame* pGame, LONG id)
{
    pGame->GetObjectArray().ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

CGameSprite* AsSprite(CGameObject* pObject)
{
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
        ? static_cast<CGameSprite*>(pObject)
        : nullptr;
}

BOOL ControlledHere(CGameSprite* pSprite)
{
    return !SessionServices::InSession() || pSprite->IsControlledHere();
}

void SendSpriteUpdate(CGameSprite* pSprite)
{
    if (pSprite->m_pos != CPoint(-1, -1) || pSprite->GetArea() != nullptr) {
        SessionServices::SendGameMessage(new CMessageSpriteUpdate(pSprite, pSprite->m_id, pSprite->m_id));
    }
}

} // namespace

BOOL CScreenWorldMap::GetEdgePoint(WORD nHeading, LONG w, LONG h, CPoint& pt)
{
    switch (nHeading) {
    case 0:
        pt = CPoint(w / 2, 120);
        return TRUE;
    case 4:
        pt = CPoint(w - 161, h / 2);
        return TRUE;
    case 8:
        pt = CPoint(w / 2, h - 121);
        return TRUE;
    case 12:
        pt = CPoint(160, h / 2);
        return TRUE;
    default:
        pt = CPoint(w / 2, h / 2);
        return FALSE;
    }
}

SHORT CScreenWorldMap::GetFormationOrientation(WORD nHeading)
{
    return static_cast<SHORT>(((static_cast<LONG>(nHeading) + 8) * 360 / 16) % 360);
}

DWORD CScreenWorldMap::GetRestAdvance(DWORD nNow, DWORD nTravelTime, DWORD nLastRest)
{
    const LONGLONG m
        = std::min<LONGLONG>(static_cast<LONGLONG>(nNow) + nTravelTime - FATIGUE_CAP_TICKS - nLastRest,
            static_cast<LONGLONG>(nTravelTime));
    return m < 0 ? 0 : static_cast<DWORD>(m);
}

void CScreenWorldMap::EnterArea(
    const CResRef& area, CString sEntry, WORD nHeading, BOOL bEncounter, DWORD nTravelTime)
{
    // 1.
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL && g_pTavrelTessel != NULL);
    const CString sArea = area.GetResRefStr();
    // 2. The clients run the same transition.
    if (SessionServices::IsHost()) {
        CTavrelMessage::SWorldMapTravel travel;
        travel.sArea = sArea;
        travel.nLink = static_cast<LONG>(pGame->GetGameSave().m_nSaveStateValue);
        travel.sEntry = sEntry;
        travel.nHeading = nHeading;
        travel.bInterrupted = bEncounter ? 1 : 0;
        travel.nTravelTime = nTravelTime;
        g_pTavrelTessel->m_cTavrelMessage.SendWorldMapTravel(travel);
    }
    // 3. The loading screen.
    WaitForIdleFrame(25);
    pGame->m_nLoadingScreen = static_cast<BYTE>(rand() % 6);
    LoadingScreenOn();
    // 4. The host lets nobody join during the journey and serves the clients' area demands first.
    if (SessionServices::IsHost()) {
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        pGame->m_nTransitionJoinOption = settings.GetJoinRequestOption();
        settings.SetJoinRequestOption(0, FALSE);
        pGame->ServeTransitionDemands();
    }
    // 5.
    CGameArea* pArea = pGame->LoadArea(sArea, 0xFF, FALSE, TRUE);
    // 6. The leader: the first portrait controlled here.
    m_nLeaderId = -1;
    CGameSprite* pLeader = nullptr;
    for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS && pLeader == nullptr; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        m_nLeaderId = id;
        CGameSprite* pSprite = AsSprite(Deny(pGame, id));
        if (pSprite == nullptr) {
            continue;
        }
        if (ControlledHere(pSprite)) {
            pLeader = pSprite;
        } else {
            ReleaseDeny(pGame, id);
        }
    }
    const LONG idLeader = pLeader != nullptr ? pLeader->m_id : -1;
    // 7. An area that does not load leaves the party where it was.
    if (pArea == nullptr) {
        LogLine("CScreenWorldMap::EnterArea: the area " + sArea + " did not load\n");
        if (SessionServices::InSession() && g_pTessel != nullptr) {
            g_pTessel->cNetwork.CloseSession(TRUE);
        }
        LoadingScreenOff();
        if (pLeader != nullptr) {
            ReleaseDeny(pGame, idLeader);
        }
        return;
    }
    // 8. The start point.
    const LONG w = pArea->m_cOmnara.nAreaX;
    const LONG h = pArea->m_cOmnara.nAreaY;
    CPoint ptStart(w / 2, h / 2);
    if (bEncounter) {
        ptStart = CPoint(w / 2, h / 2);
    } else if (!sEntry.IsEmpty()) {
        SHORT nOrientation = 0;
        if (pArea->GetEntryPoint(sEntry, &ptStart, &nOrientation)) {
            nHeading = static_cast<WORD>(nOrientation);
        } else {
            CString sMessage;
            sMessage.Format("Bad Area file, in area \"%s\" need entry point \"%s\".\n",
                static_cast<const char*>(sArea), static_cast<const char*>(sEntry));
            LogLine(sMessage);
            ptStart = CPoint(w / 2, h / 2);
        }
    } else if (!GetEdgePoint(nHeading, w, h, ptStart)) {
        CString sMessage;
        sMessage.Format(
            "CScreenWorldMap::EnterArea: heading %u has no edge; the party arrives at the centre\n",
            static_cast<unsigned>(nHeading));
        LogLine(sMessage);
    }
    // 9.
    const CPoint cellStart(ptStart.x / CELL_X, ptStart.y / CELL_Y);

    // 10-13. The party in formation.
    if (pLeader != nullptr) {
        const SHORT nFormation
            = SessionServices::InSession() ? 6 : static_cast<SHORT>(pGame->GetGameSave().m_curFormation);
        CAIGroup* pGroup = pGame->GetGroup();
        CPoint* pOffsets = pGroup->GetOffsets(nFormation, GetFormationOrientation(nHeading), TRUE);
        TESSEL_ASSERT(pOffsets != NULL);
        const INT nOffsets = pGroup->GetOffsetCount(TRUE);
        INT k = 0;
        CPoint cellPrevious(-1, -1);
        BOOL bAreaWritten = FALSE;
        // The travellers: the characters in their order, then the familiars.
        std::vector<LONG> aTravellers;
        std::vector<INT> aSlots;
        if (SessionServices::InSession()) {
            for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
                if (pGame->m_characters[n] != CGameObjectArray::INVALID_INDEX) {
                    aTravellers.push_back(pGame->m_characters[n]);
                    aSlots.push_back(n);
                }
            }
        } else {
            for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
                aTravellers.push_back(pGame->m_characters[n]);
                aSlots.push_back(n);
            }
        }
        INT nSlot = COMNGAME_MAXCHARACTERS;
        POSITION pos = pGame->m_lstFamiliars.GetHeadPosition();
        while (pos != nullptr) {
            aTravellers.push_back(
                static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))));
            aSlots.push_back(nSlot++);
        }
        for (size_t t = 0; t < aTravellers.size(); t++) {
            const LONG id = aTravellers[t];
            // 11a. The leader is already held.
            const BOOL bLeader = id == idLeader;
            CGameSprite* pSprite = bLeader ? pLeader : AsSprite(Deny(pGame, id));
            if (pSprite == nullptr) {
                LogLine("CScreenWorldMap::EnterArea: a traveller could not be reached\n");
                pGame->UpdateActionBar();
                LoadingScreenOff();
                delete[] pOffsets;
                ReleaseDeny(pGame, idLeader);
                return;
            }
            // 11b.
            if (!ControlledHere(pSprite)) {
                if (!bLeader) {
                    ReleaseDeny(pGame, id);
                }
                continue;
            }
            // 11c.
            pSprite->ClearActions(FALSE);
            // 11d. At most one area left is written back per transition.
            CGameArea* pOld = pSprite->GetArea();
            if (pOld != nullptr && pOld != pArea && !SessionServices::IsClient() && !bAreaWritten
                && (pOld->m_header.m_flags & 1) == 0 && !pOld->m_bLeaveSaved) {
                BYTE* pRecord = nullptr;
                DWORD nRecord = 0;
                if (pOld->Marshal(&pRecord, &nRecord, FALSE) && pRecord != nullptr && g_pTessel != nullptr) {
                    CRes* pRes = g_pTessel->cDimm.GetResObject(pOld->m_resRef, RES_TYPE_ARE);
                    const BOOL bWritten = pRes != nullptr
                        ? g_pTessel->cDimm.WriteDataToDirectory(pGame->m_sTempDir, pRes, pRecord, nRecord)
                        : g_pTessel->cDimm.WriteFile(
                            pGame->m_sTempDir, pOld->m_resRef.GetResRefStr() + ".ARE", pRecord, nRecord);
                    if (bWritten) {
                        bAreaWritten = TRUE;
                        const DWORD nNow = pGame->GetWorldTimer().m_gameTime.load();
                        pOld->m_bLeaveSaved = 1;
                        pOld->m_nLeaveSavedTime = static_cast<LONG>(nNow);
                        pOld->m_header.m_lastSaved = nNow / 15;
                    }
                }
                delete[] pRecord;
            }
            // 11e, f.
            pGame->m_bInAreaTransition = 1;
            if (pOld != nullptr) {
                if (g_bLoggingOn) {
                    CString sLine;
                    sLine.Format("AREA-TRANSITION: CScreenWorldMap::EnterArea calling "
                                 "pSprite->RemoveFromArea() id = %i\n",
                        static_cast<int>(pSprite->m_id));
                    LogLine(sLine);
                }
                // The creature stays in the object table while it stands in no area.
                const LONG bDelete = pSprite->m_bDeleteOnRemove;
                pSprite->m_bDeleteOnRemove = FALSE;
                pSprite->RemoveFromArea();
                pSprite->m_bDeleteOnRemove = bDelete;
            }
            // 11g. A traveller beyond the formation's places takes place 0.
            const INT nPlace = SessionServices::InSession() ? aSlots[t] : k;
            k++;
            const CPoint offset = nPlace < nOffsets ? pOffsets[nPlace] : pOffsets[0];
            const CPoint cellTarget(cellStart.x + offset.x / 1000, cellStart.y + offset.y / 1000);
            // 11h.
            CAnimationBase* pAnimation = pSprite->GetAnimation();
            TESSEL_ASSERT(pAnimation != NULL);
            const BYTE nSize = pSprite->GetFootprintSize();
            CPoint cell = pArea->m_search.GetNearestOpenSquare(
                cellTarget, pSprite->GetVisibleTerrainTable(), nSize, -1);
            // 11i. In line of sight of the member placed before.
            if (cellPrevious != CPoint(-1, -1)) {
                auto centre = [](const CPoint& c) {
                    return CPoint(c.x * CELL_X + CELL_X / 2, c.y * CELL_Y + CELL_Y / 2);
                };
                if (!pArea->CheckLOS(
                        centre(cellPrevious), centre(cell), pSprite->GetTerrainTable(), TRUE, 0)) {
                    cell = pArea->m_search.GetNearestOpenSquare(
                        cellPrevious, pSprite->GetVisibleTerrainTable(), nSize, -1);
                    if (!pArea->CheckLOS(
                            centre(cellPrevious), centre(cell), pSprite->GetTerrainTable(), TRUE, 0)) {
                        cell = pArea->m_search.GetNearestOpenSquare(
                            cellStart, pSprite->GetVisibleTerrainTable(), nSize, -1);
                    }
                }
            }
            cellPrevious = cell;
            // 11j, k.
            const CPoint ptPlace(cell.x * CELL_X + CELL_X / 2, cell.y * CELL_Y + CELL_Y / 2);
            if (!pSprite->IsAlive() && pAnimation != nullptr && pAnimation->CanLieDown()) {
                pSprite->AddToArea(pArea, ptPlace, 0, CGameObject::LIST_BACK);
            } else {
                pSprite->AddToArea(pArea, ptPlace, 0, CGameObject::LIST_FRONT);
                pSprite->SetFacing(static_cast<SHORT>(nHeading));
                CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
                if (pArea != pGame->GetVisibleArea()) {
                    if (pWorld != nullptr) {
                        pWorld->SetPendingViewport(pWorld->GetViewportRect(), FALSE);
                    }
                    const CRect rView(pArea->m_cOmnara.rViewPort);
                    pArea->m_cOmnara.SetViewPosition(
                        ptPlace.x - rView.Width() / 2, ptPlace.y - rView.Height() / 2, TRUE);
                    pGame->UpdateActionBar();
                } else if (pOld == pArea) {
                    const CRect rView(pArea->m_cOmnara.rViewPort);
                    pArea->m_cOmnara.SetViewPosition(
                        ptPlace.x - rView.Width() / 2, ptPlace.y - rView.Height() / 2, TRUE);
                }
                pGame->SelectCharacter(pSprite->m_id, FALSE);
            }
            // 11l.
            pGame->m_bInAreaTransition = 0;
            SendSpriteUpdate(pSprite);
            if (!bLeader) {
                ReleaseDeny(pGame, id);
            }
        }
        // 13.
        delete[] pOffsets;
        pGame->UpdateActionBar();
        if (ControlledHere(pLeader)) {
            SendSpriteUpdate(pLeader);
        }
        ReleaseDeny(pGame, idLeader);
    }

    // 14. The last frames of the loading screen.
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = PROGRESS_TOTAL - 1;
    WaitForFrame(50, FALSE);
    bar.m_nActionProgress = PROGRESS_TOTAL;
    if (SessionServices::InSession()) {
        g_pTavrelTessel->m_cTavrelMessage.SendProgressBarStatus(bar);
    }
    // 15-17. The machines meet: each client's ('S', '3') once its characters are in, the host's
    // ('C', '4') once all are (or the late ones are gone); the host pulls its own stragglers over.
    const CPoint ptStragglers(cellStart.x * CELL_X, cellStart.y * CELL_Y);
    pGame->RunTransitionBarrier(sArea, TRUE, ptStragglers);
    // 18.
    bar.m_nActionProgress = PROGRESS_TOTAL;
    WaitForFrame(50, TRUE);
    LoadingScreenOff();
    // 19. The journey tires the travellers, up to 30 hours since their last rest. "Now" is the
    // clock as the arrival left it: when the destination became the visible area, its activation
    // stopped the world clock, which steps it back one tick; the journey counts from there.
    if (nTravelTime > 0) {
        const DWORD nNow = pGame->GetWorldTimer().m_gameTime.load();
        for (SHORT n = 0; n < pGame->m_nCharacters && n < COMNGAME_MAXCHARACTERS; n++) {
            const LONG id = pGame->m_characters[n];
            CGameObject* pObject = Deny(pGame, id);
            if (pObject == nullptr) {
                return;
            }
            CGameSprite* pSprite = AsSprite(pObject);
            if (pSprite != nullptr && ControlledHere(pSprite)) {
                pSprite->m_lastRestTime += GetRestAdvance(nNow, nTravelTime, pSprite->m_lastRestTime);
            }
            ReleaseDeny(pGame, id);
        }
    }
    // 20. The clock.
    if (!SessionServices::IsClient() && nTravelTime > 0) {
        pGame->GetWorldTimer().AddCurrentTime(nTravelTime);
        pGame->FeedBack(6, static_cast<LONG>(nTravelTime));
    }
    // 21. The host walks the characters still outside whose slot no player controls.
    if (SessionServices::IsHost()) {
        CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->m_cTavrelMessage.Network();
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            const INT nPlayer = pGame->GetMultiplayerSettings().GetCharacterControlledByPlayer(n);
            if ((nPlayer < 0 || net.GetPlayerID(nPlayer) == 0) && pGame->IsStraggler(n, sArea)) {
                pGame->PullStraggler(n, sArea, ptStragglers);
            }
        }
    }
}
