// The options benchmark program: reading the key map and the game options, each beside its
// reference in the same run.
//
//   BM_LoadKeymap           COmnGame::LoadKeymap over a key map binding every one of its 387
//                           entries (one ini read per entry)
//   BM_LoadKeymapReference  the same file read and parsed once, then 387 look-ups in it
//   BM_LoadOptions          COmnGame::LoadOptions over an ini file holding every key it reads
//   BM_LoadOptionsReference the same file read and parsed once, then as many look-ups as
//                           LoadOptions makes
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "win32/IniDocument.h"
#include "win32/MessageBox.h"

namespace {

// The [Game Options] keys LoadOptions reads (with "Memory Access" set, so "Memory Level" too).
const char* const OPTION_KEYS[] = { "Memory Access", "Memory Level", "Mouse Scroll Speed", "Subtitles",
    "GUI Feedback Level", "Locator Feedback Level", "Footsteps", "Bored Timeout", "Command Sounds Frequency",
    "Selection Sounds Frequency", "Always Dither", "Keyboard Scroll Speed", "Effect Text Level", "Tutorial State",
    "Attack Sounds", "Auto Pause State", "Auto Pause Center", "Difficulty Level", "Infravision",
    "Quick Item Mapping", "Weather", "Cheats", "Environmental Audio", "Heal Party on Rest", "Terrain Hugging",
    "HP Over Head", "Force Dialog Pause", "Use 3d Animations", "Critical Hit Screen Shake", "Low End Machine",
    "Hotkeys On Tooltips", "Low End Machine 2", "Extra Combat Info", "Area Effects Density",
    "Duplicate Floating Text", "Tiles Precache Percent", "Disable Casting Glows", "Low Mem Sounds 1",
    "Low Mem Sounds 2", "Disable VEFVidCells", "Disable Display Text", "Mid Level Brighten", "High Level Brighten",
    "Area Effects Refresh Probability", "Enhanced Path Search", "Enhanced Path Finding", "Pausing Map",
    "Extra Feedback", "Filter Games", "All Learn Spell Info", "Disable Statics During Combat",
    "Disable Foot Steps During Combat", "Disable Placed Sounds During Combat", "Super Atomic Speed Fighting Action",
    "Automated Speed Adjustment", "Automated Translucent Shadows", "Automated Very Low Performance",
    "Automated Low Performance", "Automated Disable Brightest", "Automated Limit Transparency",
    "Automated Diable Casting Glows", "Automated Disable VEFVidCells", "Automated Mid Level Brighten",
    "Automated High Level Brighten", "Automated Foot Steps", "Automated Attack Sounds", "Automated 3D Animations",
    "Automated Disable VVC Sounds", "Automated Faster Blur", "Fully Disable Non Visible During Combat",
    "Disable VVC Sounds", "Faster Blur" };

int AnswerBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// The benchmark's game folder (a scratch folder made the current one) with its two files, the
// application object and a game object.
struct SFolder {
    std::string sPath;
    CTavrelTessel* pApp = nullptr;
    COmnGame* pGame = nullptr;
    std::vector<std::pair<std::string, std::string>> aKeymapKeys; // (section, key) of every entry

    SFolder()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        struct stat st;
        std::string sTemplate = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
        sTemplate += "/tavrel-bench-options-XXXXXX";
        const char* szFolder = mkdtemp(sTemplate.data());
        if (szFolder == nullptr || chdir(szFolder) != 0) {
            abort();
        }
        sPath = szFolder;
        PlSetMessageBoxHook(AnswerBox, nullptr);

        // The key map: every entry bound, each section's keys together in index order.
        std::string sKeymap;
        std::string sSection;
        for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
            const char* szSection;
            const char* szKey;
            COmnGame::GetKeymapEntryName(n, szSection, szKey);
            if (sSection != szSection) {
                sSection = szSection;
                sKeymap += "\r\n[" + sSection + "]\r\n";
            }
            aKeymapKeys.emplace_back(szSection, szKey);
            sKeymap += std::string(szKey) + "=ctrl-" + static_cast<char>('a' + (n % 26)) + "\r\n";
        }
        WriteText("Keymap.ini", sKeymap);

        std::string sIni = "[Program Options]\r\nLogging On=0\r\n\r\n[Game Options]\r\n";
        for (const char* szKey : OPTION_KEYS) {
            sIni += std::string(szKey) + "=1\r\n";
        }
        sIni += "\r\n[Multiplayer]\r\nClient Timeout=200\r\n";
        WriteText("Tavrel.ini", sIni);

        pApp = new CTavrelTessel();
        pGame = new COmnGame();
        pApp->m_pObjectGame = pGame;
    }

    static void WriteText(const char* szName, const std::string& sText)
    {
        std::ofstream f(szName, std::ios::binary);
        f << sText;
    }
};

SFolder* s_pFolder = nullptr;

SFolder& Folder()
{
    if (s_pFolder == nullptr) {
        s_pFolder = new SFolder();
    }
    return *s_pFolder;
}

std::string ReadAll(const char* szName)
{
    std::ifstream f(szName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void BM_LoadKeymap(benchmark::State& state)
{
    COmnGame& game = *Folder().pGame;
    for (auto _ : state) {
        game.LoadKeymap();
        benchmark::DoNotOptimize(game.m_pKeymap);
    }
    if (game.GetKeymap(28) == 0) {
        state.SkipWithError("the key map was not read");
    }
}
BENCHMARK(BM_LoadKeymap);

void BM_LoadKeymapReference(benchmark::State& state)
{
    SFolder& folder = Folder();
    for (auto _ : state) {
        const std::string sText = ReadAll("Keymap.ini");
        CPlIniDocument doc;
        doc.Parse(sText.data(), sText.size());
        std::string sValue;
        size_t nFound = 0;
        for (const auto& [sSection, sKey] : folder.aKeymapKeys) {
            nFound += doc.GetValue(sSection.c_str(), sKey.c_str(), sValue) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nFound);
    }
}
BENCHMARK(BM_LoadKeymapReference);

void BM_LoadOptions(benchmark::State& state)
{
    COmnGame& game = *Folder().pGame;
    for (auto _ : state) {
        game.LoadOptions();
        benchmark::DoNotOptimize(&game.m_cOptions);
    }
}
BENCHMARK(BM_LoadOptions);

void BM_LoadOptionsReference(benchmark::State& state)
{
    Folder();
    for (auto _ : state) {
        const std::string sText = ReadAll("Tavrel.ini");
        CPlIniDocument doc;
        doc.Parse(sText.data(), sText.size());
        std::string sValue;
        size_t nFound = 0;
        for (const char* szKey : OPTION_KEYS) {
            nFound += doc.GetValue("Game Options", szKey, sValue) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nFound);
    }
}
BENCHMARK(BM_LoadOptionsReference);

const CBenchRatio s_keymapRatio("BM_LoadKeymap", "BM_LoadKeymapReference");
const CBenchRatio s_optionsRatio("BM_LoadOptions", "BM_LoadOptionsReference");

} // namespace

int main(int argc, char** argv)
{
    const int nResult = RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
    if (s_pFolder != nullptr) {
        // The application writes its ini file when it goes; then the folder goes too.
        s_pFolder->pApp->m_pObjectGame = nullptr;
        delete s_pFolder->pGame;
        delete s_pFolder->pApp;
        for (const char* szName : { "Keymap.ini", "Tavrel.ini", "Tavrel.log", "Tavrel.err" }) {
            unlink((s_pFolder->sPath + "/" + szName).c_str());
        }
        rmdir(s_pFolder->sPath.c_str());
    }
    return nResult;
}
