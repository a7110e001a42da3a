#include "DemoGameRun.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Kernel.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace fs = std::filesystem;

ShellFixture& DemoGameRun::Prepare(const fs::path& set)
{
    Stop();
    m_pShell = std::make_unique<ShellFixture>();
    const fs::path folder(m_pShell->Folder().Path());
    for (const fs::directory_entry& entry : fs::directory_iterator(set)) {
        if (entry.path().filename() != "Tavrel.ini" && entry.path().filename() != "Tessel.ini") {
            fs::copy(entry.path(), folder / entry.path().filename(),
                fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    CTestIni& ini = m_pShell->Ini();
    ini.Set("Alias", "HD0:", ".\\");
    ini.Set("Alias", "CD1:", ".\\cd1\\");
    ini.Set("Program Options", "Full Screen", 0);
    PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
    PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
    return *m_pShell;
}

CTavrelTessel* DemoGameRun::Launch(const std::function<void()>& beforeNewGame)
{
    if (m_pShell == nullptr) {
        ADD_FAILURE() << "the run was not prepared";
        return nullptr;
    }
    CTavrelTessel& app = m_pShell->Construct();
    m_pApp = &app;
    app.Init();
    if (!app.InitInstance(NULL, 1)) {
        ADD_FAILURE() << "the application did not start";
        return nullptr;
    }
    // No sound: the mixer gives its device back at once.
    app.cSoundMixer.CleanUp();
    if (beforeNewGame) {
        beforeNewGame();
    }
    BOOL bNew = FALSE;
    OffMain([&] { bNew = app.m_pEngineStart->NewDemoGame(); });
    CScreenWorld* pWorld = app.m_pEngineWorld;
    if (!bNew || pWorld == nullptr || !pWorld->SelectVideoMode(0)) {
        ADD_FAILURE() << "no new demo game on the world screen";
        return nullptr;
    }
    app.SelectEngine(pWorld);
    // The first update starts with the path-search thread idle, as every later one does.
    if (app.GetObjectGame() != nullptr && !WaitForSearches(*app.GetObjectGame())) {
        ADD_FAILURE() << "the path-search thread serves no request";
        return nullptr;
    }
    return &app;
}

void DemoGameRun::Stop()
{
    if (m_pShell == nullptr) {
        return;
    }
    if (m_pApp != nullptr) {
        COmnGame& game = *m_pApp->GetObjectGame();
        OffMain([&] {
            if (game.m_bGameLoaded) {
                game.DestroyGame(FALSE, FALSE);
            }
        });
        m_pApp->m_pActiveEngine = NULL;
    }
    m_pApp = nullptr;
    m_pShell.reset();
    PlResetDDrawTestHooks();
    PlResetTestHooks();
}

void DemoGameRun::OffMain(const std::function<void()>& f)
{
    HANDLE hDone = CreateEvent(NULL, TRUE, FALSE, NULL);
    std::thread t([&] {
        PlHookSleep(TRUE, [](DWORD) {
            if (g_pTessel != nullptr) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            }
        });
        f();
        PlHookSleep(FALSE);
        SetEvent(hDone);
    });
    // The work may hand calls to the main thread (a window's style or position when the game
    // changes its video mode): this thread runs them while it waits.
    for (;;) {
        DWORD nResult = MsgWaitForMultipleObjects(1, &hDone, FALSE, INFINITE, QS_ALLINPUT);
        if (nResult == WAIT_OBJECT_0 || nResult == WAIT_FAILED) {
            break;
        }
        // Something posted or a window to paint, which are not this wait's to take: look at
        // the work again after a short wait on it alone.
        if (WaitForSingleObject(hDone, 5) == WAIT_OBJECT_0) {
            break;
        }
    }
    t.join();
    CloseHandle(hDone);
}

namespace {

// Whether the creature's own request is being served.
bool Searching(const CGameSprite* p)
{
    const CSearchRequest* pRequest = p != nullptr ? p->m_currentSearchRequest : nullptr;
    return pRequest != nullptr && pRequest->m_serviceState == CSearchRequest::STATE_SEARCHING;
}

// Whether the path-search thread holds any search of the game: a request queued on one of the two
// lists, a creature's request it took (every creature of the object table, in any area and on any
// list, or in none), or an area's maps it is searching.
bool SearchesHeld(COmnGame& game)
{
    game.m_searchLock.Lock();
    const bool bQueued = !game.m_lstSearchRequestsFront.IsEmpty() || !game.m_lstSearchRequests.IsEmpty();
    game.m_searchLock.Unlock();
    if (bQueued) {
        return true;
    }
    CGameObjectArray& objects = game.m_cObjectArray;
    const SHORT nLast = objects.m_nArrayLast.load();
    for (SHORT n = 0; n <= nLast && n < objects.m_nArraySize; n++) {
        const CGameObjectArrayEntry& entry = objects.m_pArray[n];
        CGameObject* pObject = entry.m_nCheckId.load() != -1 ? entry.m_pObject.load() : nullptr;
        if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            && Searching(static_cast<CGameSprite*>(pObject))) {
            return true;
        }
    }
    for (CGameArea* pArea : game.m_gameAreas) {
        if (pArea != nullptr && pArea->m_bSearchInProgress.load() != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool DemoGameRun::WaitForSearches(COmnGame& game)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (SearchesHeld(game)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

bool DemoGameRun::WaitForSearches(COmnGame& game, const std::vector<CGameSprite*>& aWalkers)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        if (!WaitForSearches(game)) {
            return false;
        }
        // The walkers are creatures of the table; one that the table no longer holds is looked at
        // all the same.
        if (std::none_of(aWalkers.begin(), aWalkers.end(), Searching)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
}
