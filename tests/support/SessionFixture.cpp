// SessionFixture (see the header), and the private working folder of the game tests.
#include "SessionFixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestEngine.h"
#include "RecordSetBuilder.h"
#include "win32/TestHooks.h"

namespace fs = std::filesystem;

namespace {

std::string CurrentFolder()
{
    char szFolder[PATH_MAX];
    return getcwd(szFolder, sizeof(szFolder)) != nullptr ? std::string(szFolder) : std::string();
}

// Every game test runs in a folder of its own process: a game object built by any test (the rule
// and area fixtures build one) empties ".\temp\" and ".\tempsave\" of the working directory and
// registers ".\scripts\" and the other search folders there, so the build folder is never touched.
class PrivateWorkingFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_sPrevious = CurrentFolder();
        std::string sTemplate = (fs::temp_directory_path() / "tavrel-game-cwd-XXXXXX").string();
        if (mkdtemp(sTemplate.data()) == nullptr) {
            return;
        }
        m_sFolder = sTemplate;
        if (chdir(m_sFolder.c_str()) != 0) {
            m_sFolder.clear();
        }
    }
    void TearDown() override
    {
        if (!m_sPrevious.empty() && chdir(m_sPrevious.c_str()) != 0) {
            return;
        }
        if (!m_sFolder.empty()) {
            std::error_code ec;
            fs::remove_all(m_sFolder, ec);
        }
    }

private:
    std::string m_sPrevious;
    std::string m_sFolder;
};

const ::testing::Environment* const g_pPrivateFolder = ::testing::AddGlobalTestEnvironment(new PrivateWorkingFolder);

} // namespace

SessionFixture::SessionFixture(const std::string& sArea)
    : m_sPreviousFolder(CurrentFolder())
    , m_area(sArea)
    , m_sFolder(m_area.Set().Folder())
{
    (void)g_pPrivateFolder;
    if (chdir(m_sFolder.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << m_sFolder;
    }
}

SessionFixture::~SessionFixture()
{
    ServeFrames(FALSE);
    CGameTestTessel* pApp = m_pGame != nullptr ? static_cast<CGameTestTessel*>(g_pTavrelTessel) : nullptr;
    if (pApp != nullptr && pApp->m_pEngineWorld == m_pWorld) {
        // A game still set up is torn down while its screens exist; the data set deletes the game
        // object and the application afterwards.
        if (m_pGame->m_bGameLoaded) {
            m_pGame->DestroyGame(FALSE, FALSE);
        }
        pApp->m_pEngineWorld = nullptr;
        pApp->m_lEngines.RemoveAll();
    }
    m_pGame = nullptr;
    delete m_pWorld;
    m_pWorld = nullptr;
    m_apEngines.clear();
    if (!m_sPreviousFolder.empty() && chdir(m_sPreviousFolder.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << m_sPreviousFolder;
    }
}

COmnGame& SessionFixture::Build()
{
    m_area.Build();
    CGameTestTessel* pApp = static_cast<CGameTestTessel*>(g_pTavrelTessel);
    m_pGame = pApp->m_pObjectGame;
    // The game's own working copy, not the data set's record folder.
    m_pGame->m_sTempDir = ".\\temp\\";
    // The screens the game set-up and teardown walk: the world screen, then two recording ones.
    m_pWorld = new CScreenWorld();
    pApp->m_pEngineWorld = m_pWorld;
    pApp->AddEngine(m_pWorld);
    for (const char* szName : { "first", "second" }) {
        m_apEngines.push_back(std::make_unique<CTestEngine>(szName));
        pApp->AddEngine(m_apEngines.back().get());
    }
    return *m_pGame;
}

COmnGame& SessionFixture::Game()
{
    if (m_pGame == nullptr) {
        ADD_FAILURE() << "Game() before Build";
        Build();
    }
    return *m_pGame;
}

CGameTestTessel& SessionFixture::App() { return *static_cast<CGameTestTessel*>(g_pTavrelTessel); }

std::string SessionFixture::Folder() const { return m_sFolder; }

std::string SessionFixture::Path(const std::string& sRelative) const { return Folder() + "/" + sRelative; }

void SessionFixture::WriteFile(const std::string& sRelative, const std::string& sBytes) const
{
    const fs::path path(Path(sRelative));
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << sBytes;
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

BOOL SessionFixture::Exists(const std::string& sRelative) const
{
    std::error_code ec;
    return fs::exists(Path(sRelative), ec) ? TRUE : FALSE;
}

void SessionFixture::ServeFrames(BOOL bOn)
{
    if (!bOn) {
        PlHookSleep(FALSE);
        return;
    }
    PlClearHookedSleeps();
    PlHookSleep(TRUE, [](DWORD) {
        if (g_pTessel != nullptr) {
            g_pTessel->m_bFrameRequested = FALSE;
            g_pTessel->m_bRendering = FALSE;
        }
    });
}

std::vector<DWORD> SessionFixture::Sleeps() const { return PlGetHookedSleeps(); }
