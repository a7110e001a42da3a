// COmnGame: the game object's construction and destruction, the path-search thread, setting a game
// up and tearing it down, the progress step, the check of cached archives and the small accessors.
#include "COmnGame.h"

#include <atomic>

#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameGlobalAIObject.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CPathSearch.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVariable.h"
#include "PathSearchThread.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "win32/Files.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"
#include "win32/Time.h"

LONG g_nPathSearchNodes = 32000;

// Names the game object's code shares with the rest of the game.
const CString COMNGAME_FOG_OF_WAR("FOGOWAR");
const CString COMNGAME_TRIGGER_IDS("SVTRIOBJ");
const CString COMNGAME_CHAPTER("CHAPTER");
const CString COMNGAME_DREAM("DREAM");
const CString COMNGAME_NO_PORTRAIT_SMALL("noportsm");
const CString COMNGAME_NO_PORTRAIT_LARGE("noportlg");

// The count of loading-screen pictures as the program starts; area transitions pass it to
// LoadArea as the picture number.
BYTE g_nLoadScreenCountAtStart = 6;

CGameSave::CGameSave() = default;

using namespace SessionServices;

namespace {

const char* const TEMP_CLEAN_FAILED = "Problems removing files from Temp directory, delete the directory and try again";
const char* const TEMPSAVE_CLEAN_FAILED
    = "Problems removing files from TempSave directory, delete the directory and try again";

// The progress units of one teardown step (nine of them), and the record's target.
constexpr LONG DESTROY_STEP = 555555;
constexpr LONG DESTROY_TARGET = 5000000;
// Caption of the teardown's progress screen.
constexpr STRREF DESTROY_CAPTION = 11831;
// Talk-table strings of the area-exit actions.
constexpr STRREF AREA_TRAVEL_A = 16484;
constexpr STRREF AREA_TRAVEL_B = 15307;
// ProgressBarStep: at most one redraw request per 250 ms and one report per 1000 ms.
constexpr DWORD PROGRESS_REDRAW_MS = 250;
constexpr DWORD PROGRESS_REPORT_MS = 1000;

// The waits of the long operations are for a frame drawn by the main thread: one made on that
// thread while the application runs would never end.
void AssertNotOnMainThread()
{
    const BOOL bOnMainThread = g_pTessel != nullptr && g_pTessel->m_hMainLoopThread != NULL
        && GetCurrentThreadId() == g_pTessel->m_nMainThreadId;
    TESSEL_ASSERT_MSG(!bOnMainThread, "a long game operation runs on the main thread");
}

// The progress screen has a redraw pending or is being drawn.
BOOL ProgressScreenBusy()
{
    return g_pTessel != nullptr && (g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering);
}

CVidMode* ActiveVideoMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

void FreeResRefList(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CResRef*>(list.RemoveHead());
    }
}

void FreePartyLocations(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CGamePartyLocation*>(list.RemoveHead());
    }
}

// Takes an object out of the table and deletes it when the table gave it up; an object the table
// will not give up is forgotten, not deleted.
void DeleteFromTable(CGameObjectArray& objects, LONG id)
{
    CGameObject* pObject = nullptr;
    if (objects.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) == CGameObjectArray::SUCCESS) {
        delete pObject;
    }
}

// The objects of a game find its object table, its lists and its areas through the application
// object. A game torn down after the application let go of it (or that it never named) is the
// application's game while it comes down, so that its creatures leave their areas and the table
// through their own game; the application's previous game comes back afterwards. In the running
// program the game is always the application's, and nothing changes.
class CTeardownGame {
public:
    explicit CTeardownGame(COmnGame* pGame)
        : m_pPrevious(g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectGame : nullptr)
        , m_bSwapped(g_pTavrelTessel != nullptr && m_pPrevious != pGame)
    {
        if (m_bSwapped) {
            g_pTavrelTessel->m_pObjectGame = pGame;
        }
    }
    ~CTeardownGame()
    {
        if (m_bSwapped && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_pObjectGame = m_pPrevious;
        }
    }
    CTeardownGame(const CTeardownGame&) = delete;
    CTeardownGame& operator=(const CTeardownGame&) = delete;

private:
    COmnGame* m_pPrevious;
    BOOL m_bSwapped;
};

} // namespace

COmnGame::COmnGame()
    : m_rgbMasterBitmap(CResRef("MPALETTE"), FALSE)
    , m_cObjectArray(100, 10)
    , m_cRemoteObjectArray(CGameRemoteObjectArray::DEFAULT_BUCKETS)
    , m_variables(512)
    , m_namedCreatures(512)
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        m_characters[n] = -1;
        m_characterPortraits[n] = -1;
    }
    m_sSaveDir = ".\\save\\";
    m_sMPSaveDir = ".\\mpsave\\";
    m_sArenasDir = ".\\arenas\\";
    m_sTempDir = ".\\temp\\";
    m_sTempSaveDir = ".\\tempsave\\";
    m_sScriptsDir = ".\\scripts\\";
    m_sPortraitsDir = ".\\portraits\\";
    m_sSoundsDir = ".\\sounds\\";
    m_sCharactersDir = ".\\characters\\";

    // The working copies of a game left by an earlier run go; the player is told to delete a
    // folder that cannot be emptied.
    EmptyTempFolders();
    // A save that an earlier run left half committed is finished or undone before any save
    // folder is listed or read.
    if (g_pTessel != nullptr) {
        RecoverSaveRoots();
        for (const CString* pDir : { &m_sScriptsDir, &m_sSoundsDir, &m_sPortraitsDir, &m_sCharactersDir }) {
            g_pTessel->cDimm.AddDirectory(*pDir, TRUE);
        }
    }

    m_gameSave.m_curFormation = 1;
    for (WORD& wFormation : m_gameSave.m_quickFormations) {
        wFormation = 0xFFFF;
    }
    m_gameSave.SetInputMode(0xFFFFFFFFu);
    m_gameSave.m_cutScene = 0;
    m_gameSave.m_nCutSceneCountdown = 0;
    m_gameSave.m_bArenaMode = 0;
    m_nDebugArmorLevel = 49;
    m_nDebugAnimationIndex = -1;

    m_vcLocator.SetResRef(CResRef("locater"));
    for (CResRef& familiar : m_familiarResRefs) {
        familiar = CResRef();
    }
    m_svTriggerIds.LoadList(CResRef(COMNGAME_TRIGGER_IDS), FALSE);

    // The path search: its node grid, the search (the first one of a run reads the node setting)
    // and the semaphore that wakes its thread (initial count 0, maximum 1).
    m_pPathSearchBuffer = new CPathNode*[CPathSearch::MAX_NODES]();
    m_pPathSearch = new CPathSearch(m_pPathSearchBuffer, &m_bSearchIdle);
    m_bExitSearchThread = FALSE;
    m_searchLock.Lock();
    m_hSearchThreadSemaphore = CreateSemaphore(NULL, 0, 1, NULL);
    m_searchLock.Unlock();
}

COmnGame::~COmnGame()
{
    const CTeardownGame teardown(this);
    if (m_bGameLoaded) {
        if (InSession()) {
            g_pTessel->cNetwork.CloseSession(TRUE);
        }
        DestroyGame(FALSE, FALSE);
    }
    EndSearchThread();
    ClearGameSlotObjects();
    m_lstAllies.RemoveAll();
    m_lstFamiliars.RemoveAll();
    if (g_pTessel != nullptr) {
        for (const CString* pDir : { &m_sScriptsDir, &m_sSoundsDir, &m_sPortraitsDir, &m_sCharactersDir }) {
            g_pTessel->cDimm.RemoveDirectory(*pDir, FALSE);
        }
    }
    // What a game that was never set up through InitGame may still hold (tests load areas and add
    // objects directly). The objects go first, while the areas they stand in still exist (a
    // creature leaves its area when it is deleted).
    m_cObjectArray.Clean();
    for (CGameArea*& pArea : m_gameAreas) {
        delete pArea;
        pArea = nullptr;
    }
    m_pGameAreaMaster = nullptr;
    m_lstTargetIds.RemoveAll();
    while (!m_lstTargetPts.IsEmpty()) {
        delete static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
    }
    for (auto& aLevels : m_lstFamiliarResRefs) {
        for (CPtrList& list : aLevels) {
            FreeResRefList(list);
        }
    }
    FreePartyLocations(m_lstPartyLocations);
    FreePartyLocations(m_lstCutScenePartyLocations);
    while (!m_lstDisposableItems.IsEmpty()) {
        delete static_cast<CItem*>(m_lstDisposableItems.RemoveHead());
    }
    // The objects go while the rest of the game object still exists (a creature gives its search
    // request back under the search lock when it is deleted).
    m_cObjectArray.Clean();
    delete m_pGameScriptFile;
    m_pGameScriptFile = nullptr;
    for (CStore*& pStore : m_aServerStore) {
        delete pStore;
        pStore = nullptr;
    }
}

void COmnGame::EmptyTempFolders()
{
    if (g_pTessel == nullptr) {
        return;
    }
    if (!g_pTessel->cDimm.DeleteDirectoryFiles(m_sTempDir)) {
        AssertionFailed(__LINE__, __FILE__, "DeleteDirectoryFiles(m_sTempDir)", TEMP_CLEAN_FAILED);
    }
    if (!g_pTessel->cDimm.DeleteDirectoryFiles(m_sTempSaveDir)) {
        AssertionFailed(__LINE__, __FILE__, "DeleteDirectoryFiles(m_sTempSaveDir)", TEMPSAVE_CLEAN_FAILED);
    }
    // A game folder without them gets both: the talk-table override opens its files in the temp
    // folder as a game starts, before anything else has written there.
    for (const CString* pDir : { &m_sTempDir, &m_sTempSaveDir }) {
        CString sResolved;
        g_pTessel->cDimm.CreateDirectoryPath(*pDir + "foo.bar", sResolved);
    }
}

void COmnGame::StartSearchThread()
{
    m_searchLock.Lock();
    if (m_hSearchThreadSemaphore != nullptr && !m_bSearchThreadStarted) {
        if (_beginthread(PathSearchThread, 0, this) == static_cast<uintptr_t>(-1)) {
            CloseHandle(m_hSearchThreadSemaphore);
            m_hSearchThreadSemaphore = nullptr;
        } else {
            m_bSearchThreadStarted = TRUE;
        }
    }
    m_searchLock.Unlock();
}

void COmnGame::EndSearchThread()
{
    m_searchLock.Lock();
    const BOOL bThread = m_bSearchThreadStarted && m_hSearchThreadSemaphore != nullptr;
    if (bThread) {
        m_bExitSearchThread = TRUE;
        ReleaseSemaphore(m_hSearchThreadSemaphore, 1, NULL);
    } else if (m_hSearchThreadSemaphore != nullptr) {
        // No thread ever ran: nobody else closes it.
        CloseHandle(m_hSearchThreadSemaphore);
        m_hSearchThreadSemaphore = nullptr;
    }
    m_searchLock.Unlock();
    if (bThread) {
        // The thread serves what is queued as failed, closes the semaphore and sets it to NULL.
        for (;;) {
            m_searchLock.Lock();
            const BOOL bEnded = m_hSearchThreadSemaphore == nullptr;
            m_searchLock.Unlock();
            if (bEnded) {
                break;
            }
            SleepEx(1, FALSE);
        }
    }
    delete m_pPathSearch;
    m_pPathSearch = nullptr;
    delete[] m_pPathSearchBuffer;
    m_pPathSearchBuffer = nullptr;
    // Requests still queued (only without a thread): a stale one has no other owner; a waiting one
    // is still its creature's.
    for (CPtrList* pList : { &m_lstSearchRequestsFront, &m_lstSearchRequests }) {
        while (!pList->IsEmpty()) {
            CSearchRequest* pRequest = static_cast<CSearchRequest*>(pList->RemoveHead());
            if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
                delete pRequest;
            }
        }
    }
}

void COmnGame::ClearGameSlotObjects()
{
    for (CGameObject*& pObject : m_apGameSlotObjects) {
        delete pObject;
        pObject = nullptr;
    }
}

void COmnGame::InitGame()
{
    CVidMode* pVidMode = ActiveVideoMode();
    m_playerGameModes.Reset();
    m_cVRamPool.Init(pVidMode);
    if (!InSession() || IsHost()) {
        m_singlePlayerPermissions.GrantAll();
    }
    FeedMusic();
    LoadKeymap();
    LoadOptions();
    FeedMusic();
    if (g_pTessel != nullptr) {
        g_pTessel->EnginesGameInit();
    }
    m_cButtonArray.SetState(0);
    m_nMinEffectLevel = 0;
    if (pVidMode != nullptr) {
        pVidMode->SetLightingColor(0xFFFFFF);
    }
    m_worldTime.m_gameTime = 1;
    m_worldTime.UpdateDayNight();
    // The battle cries' shared wait belongs to the game now starting, not to one played before.
    CGameSprite::ResetSharedBattleCry();
    FeedMusic();

    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.Fetch(AREA_TRAVEL_A, m_strAreaTravelA);
        g_pTavrelTessel->m_cTlkTable.Fetch(AREA_TRAVEL_B, m_strAreaTravelB);
    }
    for (BYTE nPortrait = 0; nPortrait < MAX_CHARACTERS; nPortrait++) {
        UpdateCharacterOnScreens(nPortrait, FALSE);
    }

    m_gameSave.m_wInitCleared = 0;
    for (CGameObject*& pObject : m_gameSave.m_pSlotObjects) {
        pObject = nullptr;
    }
    m_gameSave.SetInputMode(0xFFFFFFFFu);
    m_gameSave.m_cutScene = 0;
    m_gameSave.m_nCutSceneCountdown = 0;
    for (CString& sString : m_asScreenStrings) {
        sString.Empty();
    }

    m_pGameAreaMaster = nullptr;
    m_bPartyAI = 1;
    m_bShowMapNotes = 1;
    m_bClickState = 0;
    m_bGameLoaded = TRUE;
    m_lstAllies.RemoveAll();
    m_lstFamiliars.RemoveAll();
    m_bFamiliarSummoned = FALSE;
    ClearGameSlotObjects();
    for (CResRef& familiar : m_familiarResRefs) {
        familiar = CResRef();
    }
    m_cJournal.Clear();
    m_variables.ClearAll();
    m_namedCreatures.ClearAll();
    FeedMusic();

    m_rangePalette54.SetType(1);
    m_rangePalette65.SetType(1);
    // A data set without the master palette keeps the ranges at their start colours.
    if (m_rgbMasterBitmap.m_resBitmap.GetRes() != NULL) {
        m_rangePalette54.SetRange(0, 54, m_rgbMasterBitmap);
        m_rangePalette65.SetRange(0, 65, m_rgbMasterBitmap);
    }
    CheckCachedBiffs();
    FeedMusic();

    m_nDeathCountdown = 0;
    m_bDreamedLastRest = 0;
    m_bRestNotHealed = 0;
    m_cMoveList.Clear();
    m_cMoveListSaved.Clear();

    // The global scripted object, with the game script at level 7; the table deletes it with the
    // game. A table without room leaves the game without one.
    CGameGlobalAIObject* pGlobal = new CGameGlobalAIObject();
    if (m_cObjectArray.Add(&pGlobal->m_id, pGlobal, INFINITE) == CGameObjectArray::SUCCESS) {
        pGlobal->SetScript(7, new CAIScript(CResRef("TAVREL")));
        m_iGameAIObject = pGlobal->m_id;
    } else {
        delete pGlobal;
        m_iGameAIObject = CGameObjectArray::INVALID_INDEX;
    }
    m_aSharedCounters[0] = 0;
    m_aSharedCounters[1] = 0xFFFFFFFFu;
    m_aSharedCounters[2] = 0;
    m_aSharedCounters[3] = 0;
    FeedMusic();

    EmptyTempFolders();
    // A game set up over one that was never torn down (a load while a game runs) gives its script
    // compiler back first.
    delete m_pGameScriptFile;
    m_pGameScriptFile = new CAIScriptFile();
    for (INT n = 0; n < 12; n++) {
        m_aServerStore[n] = nullptr;
        m_nServerStoreDemands[n] = 0;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
    if (pWorld != nullptr) {
        pWorld->m_bBanterBlocked = 0;
        pWorld->m_nBanterDelay = 0;
    }
    m_sExtraDirectory.Empty();
    m_bExtraDirectory = 0;
    m_bPartyDeath = 0;
    m_bInLoadCharacters = 0;
    m_bExpansionCampaign = 0;
    m_bExpansionMapMerged = 0;
    m_bRestNoEncounters = 0;
    m_dwVisualEffectFlag = 0;
    // A picture request of an earlier game would write into the folder of this one.
    m_bGetScreenShot = 0;
    FeedMusic();
}

void COmnGame::DestroyGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    const CTeardownGame teardown(this);
    const BOOL bOwnScreen = bProgressBar && !bProgressBarInPlace;
    const BOOL bAdvance = bProgressBar || bProgressBarInPlace;
    auto advance = [&]() {
        FeedMusic();
        if (bAdvance) {
            ProgressBarStep(DESTROY_STEP, FALSE);
        }
    };
    if (bAdvance) {
        AssertNotOnMainThread();
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;

    // 1. The progress screen, once the previous frame is done.
    if (bOwnScreen && g_pTessel != nullptr) {
        while (ProgressScreenBusy()) {
            Sleep(25);
        }
        g_pTessel->m_cProgressBar.m_nStatusA = DESTROY_CAPTION;
        g_pTessel->UpdateProgressBar(1, DESTROY_CAPTION, 0, 0, 1, 0, 0, 0, 0, 0, 0xFF);
        g_pTessel->m_cProgressBar.m_nActionProgress = 0;
        g_pTessel->m_cProgressBar.m_nActionTarget = DESTROY_TARGET;
        g_pTessel->m_cProgressBar.m_bShowing = 1;
    }

    // 2. The game is paused. In a session the pause is this machine's own, told to nobody: a
    // client's teardown (before it loads the host's save) would otherwise reach the host as the
    // player's pause request, which the host carries out once its new game runs, and the session's
    // world would come up paused; the host's own announcement would pause its clients' new games.
    m_bInDestroyGame = 1;
    if (pWorld != nullptr && !pWorld->m_bPaused) {
        pWorld->TogglePauseGame(FALSE, SessionServices::InSession() ? FALSE : TRUE, FALSE);
    }
    advance();

    // 3. The areas go under the world screen's lock, so that no frame or tick uses them; a frame
    // waiting for the lock then finds no picture to take.
    if (pWorld != nullptr) {
        pWorld->m_weather.StopWeather(nullptr, 0);
        pWorld->m_critSect.Lock();
    }
    m_bGetScreenShot = 0;
    for (CGameArea*& pArea : m_gameAreas) {
        delete pArea;
        pArea = nullptr;
    }
    SetVisibleArea(0);
    if (pWorld != nullptr) {
        pWorld->m_critSect.Unlock();
    }
    advance();

    // 4. The party.
    for (BYTE nPortrait = 0; nPortrait < MAX_CHARACTERS; nPortrait++) {
        UpdateCharacterOnScreens(nPortrait, FALSE);
        if (m_characterPortraits[nPortrait] != -1) {
            DeleteFromTable(m_cObjectArray, m_characterPortraits[nPortrait]);
        }
        m_characterPortraits[nPortrait] = -1;
        m_characters[nPortrait] = -1;
    }
    m_nCharacters = 0;
    advance();

    // 5-7. Pending pile, global creatures, familiar lists, party locations and targets.
    ClearPendingPile();
    while (!m_lstGlobalCreatures.IsEmpty()) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_lstGlobalCreatures.RemoveHead()));
        DeleteFromTable(m_cObjectArray, id);
    }
    for (auto& aLevels : m_lstFamiliarResRefs) {
        for (CPtrList& list : aLevels) {
            FreeResRefList(list);
        }
    }
    FreePartyLocations(m_lstPartyLocations);
    FreePartyLocations(m_lstCutScenePartyLocations);
    ClearTargetLists();
    advance();

    // 8. Targeting state and flags.
    m_nState = 0;
    m_nIconIndex.store(4, std::memory_order_relaxed);
    m_nTargetsRemaining = -1;
    m_nActionButtonMode = 0xFF;
    m_bSearchIdle = TRUE;
    m_nDebugArmorLevel = 49;
    m_nDebugAnimationIndex = -1;
    m_bGameLoaded = FALSE;

    // 9. Slot objects and the talk-table override.
    for (CGameObject*& pObject : m_gameSave.m_pSlotObjects) {
        delete pObject;
        pObject = nullptr;
    }
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Close();
    }
    advance();

    // 10-11. Selection, allies, familiars; the screens let go of the game.
    m_group.RemoveAll();
    m_group.m_dwField = 1;
    m_lstAllies.RemoveAll();
    m_lstFamiliars.RemoveAll();
    m_aDepartedCharacters.RemoveAll();
    // The join queue names creatures of this game only.
    m_aPartyOverflow.RemoveAll();
    m_nPartyOverflowCount = 0;
    if (g_pTessel != nullptr) {
        g_pTessel->EnginesGameUninit();
    }
    advance();

    // 12. Whatever the table still holds (the global AI object among it).
    m_cObjectArray.Clean();
    advance();

    // 13-14. Folders.
    m_bGetScreenShot = 0;
    if (m_bExtraDirectory && g_pTessel != nullptr) {
        g_pTessel->cDimm.RemoveDirectory(m_sExtraDirectory, FALSE);
    }
    m_sExtraDirectory.Empty();
    m_bExtraDirectory = 0;
    if (g_pTessel != nullptr) {
        g_pTessel->cDimm.RemoveDirectory(m_sTempDir, TRUE);
    }
    EmptyTempFolders();
    advance();

    // 15-16. Tile memory, script compiler, stores, messages, move lists.
    m_cVRamPool.Destroy();
    delete m_pGameScriptFile;
    m_pGameScriptFile = nullptr;
    for (CStore*& pStore : m_aServerStore) {
        delete pStore;
        pStore = nullptr;
    }
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.ClearMessages();
    }
    m_cMoveList.Clear();
    m_cMoveListSaved.Clear();

    // 17.
    m_bInDestroyGame = 0;
    advance();

    // 18. The full bar is drawn once, then the progress screen closes.
    if (bOwnScreen && g_pTessel != nullptr) {
        g_pTessel->m_cProgressBar.m_nActionProgress = DESTROY_TARGET;
        g_pTessel->m_cProgressBar.m_bShowing = 1;
        g_pTessel->RequestFrame();
        do {
            Sleep(50);
            FeedMusic();
        } while (ProgressScreenBusy());
        g_pTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
    }
}

void COmnGame::ProgressBarStep(LONG nAmount, BOOL bReset)
{
    if (g_pTessel == nullptr) {
        return;
    }
    AssertNotOnMainThread();
    DWORD nNow = GetTickCount();
    if (bReset) {
        m_nProgressLastDraw = nNow - PROGRESS_REDRAW_MS;
        m_nProgressLastSend = nNow - 5000;
    }
    CProgressBar& cProgress = g_pTessel->m_cProgressBar;
    cProgress.m_nActionProgress += nAmount;
    if (nNow - m_nProgressLastSend >= PROGRESS_REPORT_MS) {
        m_nProgressLastSend = nNow;
        if (InSession() && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cTavrelMessage.SendProgressBarStatus(cProgress);
        }
    }
    if (nNow - m_nProgressLastDraw < PROGRESS_REDRAW_MS) {
        return;
    }
    FeedMusic();
    g_pTessel->RequestFrame();
    m_nProgressLastDraw = nNow;
    // The resource thread pauses while the frame is drawn.
    g_pTessel->cDimm.m_bServiceBusy = TRUE;
    g_pTessel->cDimm.m_bStopService = TRUE;
    Sleep(25);
    if (g_pTessel->m_bFrameRequested) {
        Sleep(25);
    }
}

void COmnGame::CheckCachedBiffs()
{
    if (g_pTessel == nullptr) {
        return;
    }
    CDimm& dimm = g_pTessel->cDimm;
    CString sPattern = dimm.m_cResCache.m_sCacheDir + "data\\*.*";
    CString sResolved;
    if (g_pTessel->m_cAliases.Resolve(sPattern, sResolved)) {
        sPattern = sResolved;
    }
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(sPattern, &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
        CString sName(findData.cFileName);
        sName.MakeUpper();
        const INT nLength = sName.GetLength();
        if (nLength <= 4 || sName.Right(4) != ".BIF") {
            continue;
        }
        const DWORD nLocator = dimm.GetBiffIndexByName(sName.Left(nLength - 4));
        if (nLocator != 0xFFFFFFFFu) {
            dimm.m_cResCache.VerifyArchive(nLocator);
        }
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
}

LONG COmnGame::GetCurrentChapter()
{
    CVariable* pVariable = m_variables.FindKey(COMNGAME_CHAPTER);
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

LONG COmnGame::GetCharacterId(SHORT nSlot)
{
    return nSlot >= 0 && nSlot < MAX_CHARACTERS ? m_characters[nSlot] : -1;
}

CGameArea* COmnGame::GetVisibleArea()
{
    const BYTE nArea = m_nVisibleArea.load(std::memory_order_relaxed);
    return nArea < COMNGAME_MAX_AREAS ? m_gameAreas[nArea] : nullptr;
}
