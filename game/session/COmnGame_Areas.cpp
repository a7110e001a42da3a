// COmnGame: the twelve area slots, area loading with its archives, returning global creatures and
// pending ground piles, and the choice of the visible area.
//
// Everything here runs on the game-loop thread. LoadArea waits for the main thread to draw the
// progress screen; it never runs on the main thread (it would wait for itself).
#include "COmnGame.h"

#include <cstring>

#include "C2DArray.h"
#include "CBiffFile.h"
#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageContainerItems.h"
#include "CMessageMoveGlobal.h"
#include "CPendingPile.h"
#include "CResArea.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CScreenLoad.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

// RandomPicture takes its remainder by this count, so with 6 it yields pictures 0 to 5. A count of
// 0 is caught there and gives picture 0 instead of a division by zero.
BYTE g_nLoadScreenCount = 6;

using namespace SessionServices;

namespace {

// Resource type of a tile set.
constexpr WORD RES_TYPE_TILESET = 1003;
// Strings of the progress screen of an archive copy and of a client's wait for the host.
constexpr LONG STRREF_LOAD_CAPTION = 9886;
constexpr LONG STRREF_LOAD_TEXT = 9885;
constexpr LONG STRREF_WAIT_FOR_HOST = 16513;
// Progress units of a load.
constexpr LONG PROGRESS_AREA = 3000000;
constexpr LONG PROGRESS_ARCHIVES = 5000000;
// The resource wait.
constexpr INT RESOURCE_WAIT_ROUNDS = 100;

// Gives Sleep the plain signature that s_pfnLoadAreaSleep points to.
void DefaultSleep(DWORD nMilliseconds) { Sleep(nMilliseconds); }

// A random stock loading picture.
BYTE RandomPicture() { return static_cast<BYTE>(g_nLoadScreenCount != 0 ? rand() % g_nLoadScreenCount : 0); }

// A main thread draws frames and this is not it: only then is there a progress screen to wait for.
BOOL MainThreadDraws()
{
    // The thread comparison comes last because it needs a valid thread handle. When the caller is
    // itself the drawing thread, or the program is shutting down, the answer is false and no wait
    // is started that nobody could end.
    return g_pTessel != nullptr && g_pTessel->m_hMainThread != nullptr && !g_pTessel->m_bShutDown
        && GetThreadId(g_pTessel->m_hMainThread) != GetCurrentThreadId();
}

// Both flags count: a frame can be requested but not yet begun, or begun with its request already
// taken. This reads g_pTessel without a check, so MainThreadDraws has to be asked first.
BOOL ProgressScreenIdle() { return !g_pTessel->m_bFrameRequested && !g_pTessel->m_bRendering; }

void RequestRedraw()
{
    if (g_pTessel != nullptr) {
        g_pTessel->RequestFrame();
    }
}

// Waits, nStep milliseconds at a time, until the progress screen is idle.
void WaitForProgressIdle(DWORD nStep, BOOL bMusic)
{
    const CFrameWait::CScope waiting;
    // Both conditions are read again after each sleep, so a shutdown that begins during the wait
    // also ends it. The order matters, since ProgressScreenIdle relies on the null check made by
    // MainThreadDraws.
    while (MainThreadDraws() && !ProgressScreenIdle()) {
        if (bMusic) {
            FeedMusic();
        }
        COmnGame::s_pfnLoadAreaSleep(nStep);
    }
}

// Shared or exclusive access on the game-loop thread, repeated while the table answers SHARED or
// DENIED; the object when it was taken.
template <typename TObject = CGameObject>
TObject* TakeRetry(COmnGame& game, LONG id, BOOL bDeny)
{
    // There is no limit on the number of attempts: the loop ends only with SUCCESS or with an
    // answer other than SHARED and DENIED. Null means nothing is held and nothing may be released.
    // The cast to TObject is not checked at run time, so a caller naming a derived type must
    // already know what the id stands for.
    for (;;) {
        CGameObject* pObject = nullptr;
        const BYTE nResult = bDeny
            ? game.m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            : game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        if (nResult == CGameObjectArray::SUCCESS) {
            return static_cast<TObject*>(pObject);
        }
        if (nResult != CGameObjectArray::SHARED && nResult != CGameObjectArray::DENIED) {
            return nullptr;
        }
    }
}

void ReleaseShare(COmnGame& game, LONG id)
{
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

void ReleaseDeny(COmnGame& game, LONG id)
{
    game.m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// A shared creature; an object of another kind is released again (null).
CGameSprite* ShareSprite(COmnGame& game, LONG id)
{
    // The kind of an object can be read only once the share is held, so a wrong kind costs a take
    // and a release. Callers owe a ReleaseShare exactly when the result is not null.
    CGameObject* pObject = TakeRetry(game, id, FALSE);
    if (pObject == nullptr) {
        return nullptr;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        ReleaseShare(game, id);
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

// The row of name in the archive-link table, -1 when there is none.
INT FindRow(const C2DArray& table, const CString& sName)
{
    // Only the wanted name is converted to upper case; row names are compared as they are stored.
    // If a name occurs twice, the first row wins.
    CString sWanted = sName;
    sWanted.MakeUpper();
    for (size_t y = 0; y < table.m_aRowNames.size(); y++) {
        if (table.m_aRowNames[y] == sWanted) {
            return static_cast<INT>(y);
        }
    }
    return -1;
}

// Column 0 of the row: the number of linked archives (negative counts as none).
INT LinkedCount(const C2DArray& table, INT nRow)
{
    // CPoint is used as column, then row. A row whose column 0 holds 2 carries its two archive
    // names in columns 1 and 2, which is why the loops over linked archives start at 1.
    const INT n = table.GetIntAtPoint(CPoint(0, nRow));
    return n > 0 ? n : 0;
}

const C2DArray& ArchiveLinkTable(COmnGame& game)
{
    // The size calculation and the copy both pick their table here, so the row index found by
    // FindAreaArchives belongs to the same table they read, as long as the session state does not
    // change in between.
    return InSession() ? game.m_ruleTables.m_tAREALINK : game.m_ruleTables.m_tAREALINS;
}

// Copies one archive into the resource cache and hands it back to the cache.
void CopyArchive(CBiffFile* pBiff)
{
    // The cache is touched only after a successful copy. A null archive is accepted and ignored.
    if (pBiff != nullptr && pBiff->CopyToCache()) {
        pBiff->TouchCache();
    }
}

} // namespace

// Each sleep of a load goes through this pointer, including the waits for the progress screen and
// for resources, so replacing the function changes the pace of the whole load.
void (*COmnGame::s_pfnLoadAreaSleep)(DWORD nMilliseconds) = DefaultSleep;

CGameArea* COmnGame::GetArea(const CString& sName)
{
    // The name is compared with the area's m_resRef as given; LoadArea passes it in upper case.
    // Empty slots are skipped.
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea != nullptr && pArea->m_resRef == sName) {
            return pArea;
        }
    }
    return nullptr;
}

CGameArea* COmnGame::GetArea(BYTE nArea)
{
    // An index beyond the table, such as the 0xFF that stands for no area elsewhere, gives null
    // rather than a read past the end.
    return nArea < COMNGAME_MAX_AREAS ? m_gameAreas[nArea] : nullptr;
}

void COmnGame::ClearAreaSlot(BYTE nArea)
{
    // Only the pointer is dropped here; the area object is not deleted and stays the caller's
    // responsibility. An empty slot causes a warning, an index out of range is ignored.
    if (nArea < COMNGAME_MAX_AREAS) {
        // Freeing a slot that holds no area means the caller lost track of its area.
        if (m_gameAreas[nArea] == nullptr) {
            WarningFailed(__LINE__, "COmnGame_Areas.cpp", "m_gameAreas[nArea] != NULL", nullptr);
        }
        m_gameAreas[nArea] = nullptr;
    }
}

CGameArea* COmnGame::LoadArea(const CString& sAreaName, BYTE nLoadingScreen, BYTE bCacheProgress, BYTE bProgressBar)
{
    TESSEL_ASSERT(g_pTessel == nullptr || g_pTessel->m_hMainThread == nullptr
        || GetThreadId(g_pTessel->m_hMainThread) != GetCurrentThreadId());

    // 1. An area already in memory is returned as it is.
    CString sName = sAreaName;
    sName.MakeUpper();
    if (CGameArea* pLoaded = GetArea(sName)) {
        // The caller's bar has counted this area in, so the full 3000000 units are stepped at once
        // even though nothing is loaded.
        if (bProgressBar) {
            ProgressBarStep(PROGRESS_AREA, FALSE);
        }
        return pLoaded;
    }

    // 2.
    if (!bProgressBar) {
        RequestRedraw();
        s_pfnLoadAreaSleep(25);
    }

    // 3. The party's average level. The sum is kept in 16 bits where an 8-bit sum was once used:
    // six members of level 50 sum to 300, which 8 bits would wrap to 44 (an average of 7), and the
    // level tables would then bring back companions far weaker than the party.
    m_nLoadAreaPartyLevel = 1;
    m_sLoadAreaPartyLevel.Empty();
    if (m_nCharacters > 0) {
        WORD nSum = 0;
        for (SHORT n = 0; n < m_nCharacters && n < MAX_CHARACTERS; n++) {
            const LONG id = m_characterPortraits[n];
            if (CGameSprite* pSprite = ShareSprite(*this, id)) {
                nSum = static_cast<WORD>(nSum + pSprite->GetActiveStats()->GetAverageLevel(pSprite->m_typeAI.m_class));
                ReleaseShare(*this, id);
            }
        }
        // Integer division rounds down: levels 7, 8 and 8 sum to 23 and give 7. With no characters
        // the level keeps the starting value 1 and the text stays empty.
        m_nLoadAreaPartyLevel = static_cast<BYTE>(nSum / m_nCharacters);
        // The text form is needed because LoadAreaGlobalCreatures uses it as the first key into
        // the NPC level table.
        m_sLoadAreaPartyLevel.Format("%d", static_cast<int>(m_nLoadAreaPartyLevel));
    }

    // 4. The requests waiting before the load, per priority list.
    INT aWaiting[3] = { 0, 0, 0 };
    // The counts must be taken before the area places requests of its own. WaitForAreaResources
    // subtracts them to tell the area's requests from the older ones.
    if (g_pTessel != nullptr) {
        for (INT p = 0; p < 3; p++) {
            aWaiting[p] = g_pTessel->cDimm.GetNumRequests(p);
        }
    }

    // 5. The lowest empty slot; with all twelve in use nothing changes.
    INT nSlot = 0;
    while (nSlot < MAX_AREAS && m_gameAreas[nSlot] != nullptr) {
        nSlot++;
    }
    if (nSlot == MAX_AREAS) {
        return nullptr;
    }

    // 6.
    FeedMusic();
    CGameArea* pArea = new CGameArea(static_cast<BYTE>(nSlot));
    // The slot is occupied before anything is read. From here on, a path that gives up must both
    // delete the area and empty the slot, as failClient does.
    m_gameAreas[nSlot] = pArea;

    // 7.
    m_nLoadingScreen = nLoadingScreen != 0xFF ? nLoadingScreen : RandomPicture();

    // 8. Every player loads the same area.
    const BOOL bSession = InSession();
    const BOOL bClient = bSession && !IsHost();
    if (bSession) {
        // The high byte holds the two progress flags combined, the low byte the picture as passed
        // in. With bCacheProgress 1, bProgressBar 0 and picture 3 the code is 0x0103. A picture of
        // 0xFF goes out as 0xFF, not as the random picture chosen in step 7.
        const WORD nCode = static_cast<WORD>(((bCacheProgress | bProgressBar) << 8) + nLoadingScreen);
        const BOOL bOnLoadScreen = g_pTessel->m_pActiveEngine != nullptr && g_pTavrelTessel != nullptr
            && g_pTessel->m_pActiveEngine == reinterpret_cast<CEngine*>(g_pTavrelTessel->m_pEngineLoad);
        if (m_multiplayerSettings.GetJoinRequestOption() == 1 && !bOnLoadScreen) {
            g_pTavrelTessel->m_cTavrelMessage.SendResourceStaged(sName, CResArea::RES_TYPE, nCode);
        }
        FeedMusic();
        s_pfnLoadAreaSleep(200);
    }

    // 9.
    RequestRedraw();
    WaitForProgressIdle(25, TRUE);

    // 10. The progress units of this load.
    DWORD nSize = GetAreaCacheSize(sName);
    const BOOL bCopying = bCacheProgress == 1 || nSize > 0;
    // Example: a cache size of 2000000 grows by 5000000 for the archives and 3000000 for the area,
    // to 10000000 in all.
    if (bCopying) {
        nSize += PROGRESS_ARCHIVES;
    }
    if (bCopying || bProgressBar) {
        nSize += PROGRESS_AREA;
    }
    if (bProgressBar && g_pTessel != nullptr) {
        // A caller that shows its own bar has already counted the area, so only the rest is added
        // to its target: 7000000 of the 10000000 in the example above. Without copying, nSize is
        // exactly PROGRESS_AREA and the step is 0.
        if (bCopying) {
            g_pTessel->m_cProgressBar.AddActionTarget(static_cast<int>(nSize - PROGRESS_AREA));
        } else {
            ProgressBarStep(static_cast<LONG>(PROGRESS_AREA - nSize), FALSE);
        }
    }

    // A client that cannot get the area from the host leaves the session; the area goes again.
    auto failClient = [&](BOOL bProgressShown) -> CGameArea* {
        // The area's destructor runs with m_bInDestroyGame set, and the flag is cleared again
        // afterwards. bProgressShown says whether this load has put up its own progress screen:
        // the first call comes before step 12 and passes FALSE, the second passes
        // bOwnProgressScreen.
        g_pTessel->cNetwork.CloseSession(TRUE);
        if (bProgressShown) {
            g_pTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
        }
        m_bInDestroyGame = 1;
        delete pArea;
        m_gameAreas[nSlot] = nullptr;
        m_bInDestroyGame = 0;
        return nullptr;
    };

    // 11.
    if (bClient
        && !g_pTavrelTessel->m_cTavrelMessage.DemandResourceFromServer(sName, CResArea::RES_TYPE, TRUE, FALSE)) {
        return failClient(FALSE);
    }

    // 12.
    const BOOL bOwnProgressScreen = bCopying && !bProgressBar && g_pTessel != nullptr;
    // This load opens a screen only when there is something to copy and the caller shows no bar.
    // The same flag closes the screen in step 24 or in failClient, so the opening and closing stay
    // paired.
    if (bOwnProgressScreen) {
        g_pTessel->UpdateProgressBar(
            1, STRREF_LOAD_CAPTION, 0, static_cast<LONG>(nSize), 0, STRREF_LOAD_TEXT, 0, 0, 0, 0, 0xFF);
        g_pTessel->m_cProgressBar.m_nActionProgress = 0;
        g_pTessel->m_cProgressBar.m_nActionTarget = static_cast<LONG>(nSize);
    }

    // 13. Whether the copy worked does not change the load.
    CacheAreaArchives(sName);

    // 14. A client waits for the host's area file.
    if (bClient) {
        CProgressBar& progress = g_pTessel->m_cProgressBar;
        // The waiting text is set only if some bar is on display; without one there is nothing to
        // show it on.
        if (bCopying || bProgressBar) {
            progress.m_nStatusC = STRREF_WAIT_FOR_HOST;
            progress.m_bStatusB = 1;
        }
        if (!g_pTavrelTessel->m_cTavrelMessage.DemandResourceFromServer(
                sName, CResArea::RES_TYPE, FALSE, TRUE, TRUE)) {
            return failClient(bOwnProgressScreen);
        }
        progress.m_bStatusB = 0;
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    }

    // 15. Session-wide ids: a pseudo player id that no player and no other area uses.
    if (bSession) {
        // The search runs downwards from -1: if another loaded area already uses -1 and no player
        // has -2, the new area gets -2. Its own slot is left out because its id is not assigned
        // yet. The other slots and the players are finite in number, so a free id is found.
        LONG nPlayerId = -1;
        for (;; nPlayerId--) {
            BOOL bTaken = g_pTessel->cNetwork.FindPlayerLocationByID(static_cast<DWORD>(nPlayerId), TRUE) != -1;
            for (INT n = 0; n < MAX_AREAS && !bTaken; n++) {
                bTaken = n != nSlot && m_gameAreas[n] != nullptr && m_gameAreas[n]->m_nLoadPlayerId == nPlayerId;
            }
            if (!bTaken) {
                break;
            }
        }
        pArea->m_nLoadPlayerId = nPlayerId;
        m_nLoadAreaPlayerId = nPlayerId;
        // Reset before the area file is read, because the value is copied to m_nLoadFirstCheckId
        // after the load. If nothing sets it meanwhile, the conversion to LONG there yields -1.
        m_nLoadAreaFirstIndex = 0xFFFFFFFFu;
    }

    // 16.
    WaitForProgressIdle(25, FALSE);

    // 17 - 19. The area and its objects from the area file.
    m_bInLoadArea = 1;
    {
        CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef(sName) };
        pArea->m_resRef = CResRef(sName);
        const DWORD nData = res.GetDataSize();
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        // Unmarshal takes a signed length, so a size above 0x7FFFFFFF is turned away. Without
        // usable data Unmarshal is skipped, but the area keeps its slot, the later steps still run
        // and LoadArea returns it.
        if (pData != nullptr && nData <= 0x7FFFFFFFu) {
            pArea->Unmarshal(pData, static_cast<LONG>(nData), bCopying || bProgressBar);
        }
        if (res.GetRes() != nullptr) {
            res.ReleaseData(); // a refused demand is given back too
        }
        // Set again after Unmarshal, so that the field holds the requested name whatever the file
        // data did to it. LoadAreaGlobalCreatures reads this field next to decide which creatures
        // belong here.
        pArea->m_resRef = CResRef(sName);

        // 20, 21.
        LoadAreaGlobalCreatures(pArea);
        if (!m_sPendingPileArea.IsEmpty() && CResRef(m_sPendingPileArea) == CResRef(sName)) {
            LoadAreaPendingPile(pArea);
        }
        m_sPendingPileArea.Empty();
        m_ptPendingPile = CPoint(0, 0);

        // 22.
        m_bInLoadArea = 0;
        pArea->m_nLoadFirstCheckId = static_cast<LONG>(m_nLoadAreaFirstIndex);
        // This comes after the file objects, the returning creatures and the pending pile, so that
        // all of them are already in place when control is settled.
        if (IsHost()) {
            m_cRemoteObjectArray.ChangeControlOnLoadArea(pArea);
        }

        // 23.
        if (bCopying && g_pTessel != nullptr && g_pTessel->m_hResourceThread != nullptr) {
            // Only a running resource thread can serve the requests, hence the handle check.
            // Inside this branch bCopying holds, so the bar always advances here.
            WaitForAreaResources(aWaiting, bCopying || bProgressBar);
        }

        // 24.
        if (bOwnProgressScreen) {
            CProgressBar& progress = g_pTessel->m_cProgressBar;
            // The progress is raised to the target so that the last frame shows a full bar. The
            // wait below lets that frame be drawn before the screen is closed.
            progress.m_nActionProgress = progress.m_nActionTarget.load();
            RequestRedraw();
            WaitForProgressIdle(50, TRUE);
            g_pTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
        }

        // 25, 26.
        m_nLoadingScreen = RandomPicture();
    }
    return pArea;
}

void COmnGame::WaitForAreaResources(const INT (&aWaiting)[3], BOOL bAdvance)
{
    // Counts how many requests the load itself still has open and waits for them to drain. If 3
    // requests waited before the load and 13 are queued now, nBase is 3 and 10 are outstanding.
    m_nLoadAreaWaitRounds = 0;
    if (g_pTessel == nullptr) {
        return;
    }
    CDimm& dimm = g_pTessel->cDimm;
    // The requests that waited before the load (the oldest of each list) give way to the area's
    // own, which keep their priority and are served first.
    INT nBase = 0;
    for (INT p = 0; p < 3; p++) {
        nBase += aWaiting[p];
        if (aWaiting[p] > 0) {
            dimm.ChangeRequestPriority(p, 0, aWaiting[p]);
        }
    }
    INT nOutstanding = dimm.GetNumRequests(3) - nBase;
    const INT nFirstOutstanding = nOutstanding;
    // At 50 milliseconds a round, 100 rounds bound the sleeping to about 5 seconds. After that the
    // load goes on even with requests still open.
    while (nOutstanding > 0 && m_nLoadAreaWaitRounds < RESOURCE_WAIT_ROUNDS) {
        m_nLoadAreaWaitRounds++;
        FeedMusic();
        BOOL bResumed = dimm.ResumeServiceThread();
        if (!bResumed || dimm.IsMemoryTight()) {
            const INT nBefore = dimm.GetNumRequests(3);
            dimm.FreeMemory();
            // Freeing memory can change the number of queued requests. The difference goes into
            // the base so that it does not pass for served requests: if the total falls from 12 to
            // 9, nBase falls by 3 and the outstanding count stays the same.
            nBase += dimm.GetNumRequests(3) - nBefore;
            dimm.ResumeServiceThread();
        }
        dimm.m_bServiceBusy = FALSE;
        dimm.m_bStopService = FALSE;
        s_pfnLoadAreaSleep(50);
        const INT nNow = dimm.GetNumRequests(3) - nBase;
        if (nNow != nOutstanding) {
            if (bAdvance && nNow < nOutstanding && nFirstOutstanding > 0) {
                // With 10 requests at the start each is worth 500000 units, so 3 served in one
                // round move the bar by 1500000. Dividing first drops a small remainder but avoids
                // overflow: multiplied first, 430 served requests would already exceed 32 bits.
                ProgressBarStep((PROGRESS_ARCHIVES / nFirstOutstanding) * (nOutstanding - nNow), FALSE);
                RequestRedraw();
            }
            // A rise is taken over as well, without moving the bar, so that later progress is
            // measured from the new count.
            nOutstanding = nNow;
        }
    }
}

void COmnGame::LoadAreaGlobalCreatures(CGameArea* pArea)
{
    const CString sArea = pArea->m_resRef.GetResRefStr();
    for (POSITION pos = m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on to the following node, so the current position is kept for
        // replacing the id in place further down.
        const POSITION posThis = pos;
        LONG id = CGameArea::NodeId(m_lstGlobalCreatures.GetNext(pos));

        // 1, 2. Only the creatures of this area, which stand in no area yet.
        CGameSprite* pSprite = ShareSprite(*this, id);
        if (pSprite == nullptr) {
            continue;
        }
        if (!(CResRef(pSprite->GetCurrentAreaName()) == CResRef(sArea)) || pSprite->m_pArea != nullptr) {
            ReleaseShare(*this, id);
            continue;
        }

        // 3, 4. A returning companion weaker than the party comes back as its stronger version.
        const CString sScriptName = pSprite->m_typeAI.m_name;
        const CString sPostDialog = m_ruleTables.GetPostDialogFile(sScriptName);
        // The result is computed once and also applies to the stronger version that may replace
        // this creature, as the portrait check in step 6 uses it again.
        const BOOL bCompanion = !m_bInLoadGame && pSprite->IsAlive() && (pSprite->m_baseStats.m_flags & 0x8000) == 0
            && pSprite->m_dialog == sPostDialog;
        if (bCompanion
            && pSprite->GetActiveStats()->GetAverageLevel(pSprite->m_typeAI.m_class) < m_nLoadAreaPartyLevel) {
            // Example: a party average of 9 and a companion of level 6 look up key "9" with the
            // companion's script name. The entry "****" means there is no stronger version, and
            // the companion stays as it is.
            const CString sReplacement = m_ruleTables.GetNPCLevelTable().GetAt(m_sLoadAreaPartyLevel, sScriptName);
            if (sReplacement != "****") {
                // The stronger version takes over the companion's party-member record.
                const CString sCurrentArea = pSprite->GetCurrentAreaName();
                // Everything the new creature needs must be copied out while the old one is still
                // held. The share is then given back before Delete, so that this function's own
                // access does not stand in the way of removing the object.
                CGameSaveCharacter record;
                pSprite->MarshalSaveCharacter(&record, FALSE);
                ReleaseShare(*this, id);
                CGameObject* pOld = nullptr;
                if (m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pOld, INFINITE)
                        == CGameObjectArray::SUCCESS
                    && pOld != nullptr) {
                    delete pOld;
                }
                CResHelper<CResCreature, CResCreature::RES_TYPE> res { CResRef(sReplacement) };
                const DWORD nData = res.GetDataSize();
                const BYTE* pData = static_cast<const BYTE*>(res.GetData());
                if (pData == nullptr) {
                    const CString sMessage = CString("Creature file not found ") + sReplacement;
                    AssertionFailed(__LINE__, "COmnGame_Areas.cpp", "FALSE", sMessage);
                }
                CGameSprite* pNew = new CGameSprite(pData, nData);
                res.ReleaseData();
                pNew->UnmarshalSaveCharacter(&record, FALSE, FALSE);
                pNew->m_resRefArea = CResRef(sCurrentArea);
                pNew->SetResRef(CResRef(sReplacement));
                id = pNew->m_id;
                // Overwriting the node keeps the creature's place in the list and leaves the
                // walk's next position valid.
                m_lstGlobalCreatures.SetAt(posThis, CGameArea::IdNode(id));
                // The script name is registered with the new id, because the old id no longer
                // leads to the companion. At most as many characters as the name field holds are
                // copied.
                CVariable named;
                memcpy(named.m_name, static_cast<const char*>(sScriptName),
                    strnlen(static_cast<const char*>(sScriptName), sizeof(named.m_name)));
                named.m_nValue = id;
                m_namedCreatures.AddKey(named);
                pSprite = ShareSprite(*this, id);
                if (pSprite == nullptr) {
                    continue;
                }
            }
        }

        // 5.
        if (TakeRetry(*this, id, TRUE) == nullptr) {
            // If exclusive access is refused, only the share has to go back. Past this point both
            // are held until step 9, which releases them in reverse order.
            ReleaseShare(*this, id);
            continue;
        }

        // 6. A companion never wears the protagonist's portrait.
        if (!InSession() && bCompanion) {
            const LONG idProtagonist = m_characters[0];
            CGameSprite* pProtagonist = ShareSprite(*this, idProtagonist);
            if (pProtagonist != nullptr) {
                const C2DArray& tPortrait = m_ruleTables.m_tPortrait;
                const CResRef small = CCreatureFileHeader::GetResRef(pSprite->m_baseStats.m_portraitSmall);
                // The small and the large portrait are compared separately, so one can be replaced
                // while the other stays. The table row is the shared portrait's own name and the
                // column is REPLACEMENT.
                if (small == CCreatureFileHeader::GetResRef(pProtagonist->m_baseStats.m_portraitSmall)) {
                    CCreatureFileHeader::SetResRef(pSprite->m_baseStats.m_portraitSmall,
                        CResRef(tPortrait.GetAt(CString("REPLACEMENT"), small.GetResRefStr())));
                }
                const CResRef large = CCreatureFileHeader::GetResRef(pSprite->m_baseStats.m_portraitLarge);
                if (large == CCreatureFileHeader::GetResRef(pProtagonist->m_baseStats.m_portraitLarge)) {
                    CCreatureFileHeader::SetResRef(pSprite->m_baseStats.m_portraitLarge,
                        CResRef(tPortrait.GetAt(CString("REPLACEMENT"), large.GetResRefStr())));
                }
                ReleaseShare(*this, idProtagonist);
            }
        }

        // 7.
        const BOOL bLying = (pSprite->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0
            && pSprite->GetAnimation() != nullptr && pSprite->GetAnimation()->CanLieDown();
        // A dead creature whose animation can lie down goes to the back list; a living one, or one
        // that cannot lie down, goes to the front list.
        pSprite->AddToArea(pArea, pSprite->m_pos, 0, bLying ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT);

        // 8. With no party member in view, the view follows the arriving creature's party.
        CGameArea* pVisible = GetVisibleArea();
        if (pVisible == nullptr || pVisible->m_nCharacters == 0) {
            UnselectAll();
            // 0xFF means the view stays where it is. An arriving party member brings the view to
            // its own area; for other creatures the area of the first character decides, if that
            // character stands in one.
            BYTE nNewVisible = 0xFF;
            if (GetCharacterPortraitNum(id) != -1 && pSprite->m_pArea != nullptr) {
                nNewVisible = pSprite->m_pArea->m_nAreaId;
            } else if (CGameSprite* pFirst = ShareSprite(*this, m_characters[0])) {
                if (pFirst->m_pArea != nullptr) {
                    nNewVisible = pFirst->m_pArea->m_nAreaId;
                }
                ReleaseShare(*this, m_characters[0]);
            }
            if (nNewVisible != 0xFF) {
                // The old area is deactivated while it is still the visible one. Only then does
                // the visible area change, and the new one is activated.
                if (pVisible != nullptr) {
                    pVisible->ClearPick();
                    pVisible->m_iPickedTarget = CGameObjectArray::INVALID_INDEX;
                    pVisible->OnDeactivate();
                }
                SetVisibleArea(nNewVisible);
                if (CGameArea* pNewVisible = GetVisibleArea()) {
                    pNewVisible->OnActivate();
                }
            }
        }

        // 9.
        ReleaseDeny(*this, id);
        ReleaseShare(*this, id);
    }
}

void COmnGame::LoadAreaPendingPile(CGameArea* pArea)
{
    CMessageHandler* pHandler = g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cMessageHandler : nullptr;
    // RemoveHead passes the pile to this loop, which deletes it at the end of the round once its
    // contents have been transferred.
    while (!m_lstPendingPileItems.IsEmpty()) {
        CPendingPile* pPile = static_cast<CPendingPile*>(m_lstPendingPileItems.RemoveHead());

        // 1. Gathered at the pending point, when one is set.
        if (m_ptPendingPile != CPoint(0, 0)) {
            // The offset is the difference between the two points: a pile at (100, 200) with the
            // pending point (300, 250) moves by (200, 50). The point (0, 0) counts as not set, and
            // piles then keep their own positions.
            const CPoint pt = pPile->GetPosition();
            pPile->Offset(m_ptPendingPile.x - pt.x, m_ptPendingPile.y - pt.y);
        }

        // 2. Into the pile that stands there, or a new pile.
        const LONG idPile = pArea->GetPileAtPoint(pPile->GetPosition());
        // The contents are read while the pile is held.
        CMessage* pAnnounce = nullptr;
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            CGameContainer* pContainer = TakeRetry<CGameContainer>(*this, idPile, TRUE);
            if (pContainer != nullptr) {
                // The item records lie one after another, AREA_FILE_ITEM_SIZE bytes apart. Each
                // becomes a new CItem appended behind what the container already holds.
                for (DWORD n = 0; n < pPile->GetItemCount(); n++) {
                    CCreatureFileItem record;
                    record.Read(pPile->m_items.data() + static_cast<size_t>(n) * AREA_FILE_ITEM_SIZE);
                    pContainer->SetItem(CGameContainer::SLOT_APPEND, new CItem(record));
                }
                pAnnounce = new CMessageContainerItems(pContainer, idPile, idPile);
                ReleaseDeny(*this, idPile);
            }
        } else {
            CGameContainer* pContainer = CGameContainer::CreatePile(pArea, *pPile);
            if (pContainer != nullptr) {
                pAnnounce = new CMessageContainerItems(pContainer, pContainer->GetId(), pContainer->GetId());
            }
        }
        // The handler takes over the message. Without a handler it is deleted here, and deleting
        // null does nothing when no message was made.
        if (pHandler != nullptr && pAnnounce != nullptr) {
            pHandler->AddMessage(pAnnounce, FALSE);
        } else {
            delete pAnnounce;
        }

        // 3.
        delete pPile;
    }
}

BOOL COmnGame::FindAreaArchives(const CString& sName, DWORD& nArchive, CString& sArchive, INT& nRow)
{
    nRow = -1;
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef(sName) };
    const DWORD nData = res.GetDataSize();
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    BOOL bFound = FALSE;
    // The tile set name occupies bytes 0x08 to 0x0F, so at least 0x10 bytes are needed to read it.
    // That name leads to a resource id, and the id to the archive holding the tile set.
    if (pData != nullptr && nData >= 0x10) {
        const CResRef tileSet(pData + 0x08);
        const DWORD nId = g_pTessel->cDimm.GetResID(tileSet, RES_TYPE_TILESET);
        CBiffFile* pBiff = nId != 0xFFFFFFFFu ? g_pTessel->cDimm.GetBiff(nId) : nullptr;
        if (pBiff != nullptr && pBiff->GetName(sArchive)) {
            nArchive = nId;
            // An archive without a row in the link table still counts as found. nRow is then -1,
            // and the callers treat it as having no linked archives.
            nRow = FindRow(ArchiveLinkTable(*this), sArchive);
            bFound = TRUE;
        }
    } else if (pData == nullptr) {
        WarningFailed(__LINE__, "COmnGame_Areas.cpp", "FALSE", sName + ".ARE file missing");
    }
    if (res.GetRes() != nullptr) {
        res.ReleaseData();
    }
    return bFound;
}

DWORD COmnGame::GetAreaCacheSize(const CString& sName)
{
    DWORD nArchive = 0;
    CString sArchive;
    INT nRow = -1;
    if (!FindAreaArchives(sName, nArchive, sArchive, nRow)) {
        return 0;
    }
    CDimm& dimm = g_pTessel->cDimm;
    // The lookup needs no second null check, because FindAreaArchives reports success only after
    // GetBiff returned an archive for this same id.
    DWORD nSize = dimm.GetBiff(nArchive)->GetCacheSize();
    const C2DArray& table = ArchiveLinkTable(*this);
    const INT nLinked = nRow >= 0 ? LinkedCount(table, nRow) : 0;
    for (INT n = 1; n <= nLinked; n++) {
        const DWORD nId = dimm.GetBiffIndexByName(table.GetAtPoint(CPoint(n, nRow)));
        CBiffFile* pBiff = nId != 0xFFFFFFFFu ? dimm.GetBiff(nId) : nullptr;
        // An unknown linked name ends the sum quietly with what was added so far. The warning is
        // left to CacheAreaArchives, which goes through the same row.
        if (pBiff == nullptr) {
            return nSize;
        }
        nSize += pBiff->GetCacheSize();
    }
    return nSize;
}

BOOL COmnGame::CacheAreaArchives(const CString& sName)
{
    DWORD nArchive = 0;
    CString sArchive;
    INT nRow = -1;
    if (!FindAreaArchives(sName, nArchive, sArchive, nRow)) {
        return FALSE;
    }
    CDimm& dimm = g_pTessel->cDimm;
    const C2DArray& table = ArchiveLinkTable(*this);
    const INT nLinked = nRow >= 0 ? LinkedCount(table, nRow) : 0;
    if (nLinked == 0) {
        CopyArchive(dimm.GetBiff(nArchive));
        return TRUE;
    }
    // First the archives that need nothing copied, then those that do.
    for (INT nPass = 0; nPass < 2; nPass++) {
        // Index 0 is the area's own archive, the linked ones follow from 1. With cache sizes 700,
        // 0 and 300, pass 0 handles only index 1, and pass 1 handles indexes 0 and 2.
        for (INT n = 0; n <= nLinked; n++) {
            CBiffFile* pBiff = dimm.GetBiff(nArchive);
            if (n > 0) {
                const CString sLinked = table.GetAtPoint(CPoint(n, nRow));
                const DWORD nId = dimm.GetBiffIndexByName(sLinked);
                pBiff = nId != 0xFFFFFFFFu ? dimm.GetBiff(nId) : nullptr;
                // An unknown name is met in pass 0 already, so the function gives up before an
                // archive with a nonzero cache size is copied. LoadArea ignores the result and
                // carries on.
                if (pBiff == nullptr) {
                    if (nPass == 0) {
                        WarningFailed(__LINE__, "COmnGame_Areas.cpp", "FALSE",
                            sArchive + " has unknown entry " + sLinked + " in AREALINK.2DA");
                    }
                    return FALSE;
                }
            }
            if ((pBiff->GetCacheSize() != 0) == (nPass == 1)) {
                CopyArchive(pBiff);
            }
        }
    }
    return TRUE;
}

void COmnGame::ClearPendingPile()
{
    // The piles are destroyed without being placed in an area. Clearing the area name and the
    // point as well keeps a later load from matching leftovers.
    while (!m_lstPendingPileItems.IsEmpty()) {
        delete static_cast<CPendingPile*>(m_lstPendingPileItems.RemoveHead());
    }
    m_sPendingPileArea.Empty();
    m_ptPendingPile = CPoint(0, 0);
}

void COmnGame::MoveGlobalCreatures(const CString& sAreaFrom, const CString& sAreaTo, const CPoint& pt, LONG callerId)
{
    // Both area names must be given, and without g_pTavrelTessel there is no message handler to
    // pass the moves to.
    if (sAreaFrom.IsEmpty() || sAreaTo.IsEmpty() || g_pTavrelTessel == nullptr) {
        return;
    }
    for (POSITION pos = m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr;) {
        const LONG id = CGameArea::NodeId(m_lstGlobalCreatures.GetNext(pos));
        CGameSprite* pSprite = ShareSprite(*this, id);
        if (pSprite == nullptr) {
            continue;
        }
        if (CResRef(pSprite->GetCurrentAreaName()) == CResRef(sAreaFrom)) {
            // A target of (0, 0) means each creature keeps its own coordinates: one at (120, 80)
            // arrives at (120, 80) in the new area. With any other target, all of them are sent to
            // that same point.
            const CPoint ptTo = pt == CPoint(0, 0) ? pSprite->m_pos : pt;
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageMoveGlobal(sAreaTo, ptTo, callerId, id), FALSE);
        }
        ReleaseShare(*this, id);
    }
}
