// The load and save screens' saved-game list, beside a reference in the same run. The ratio is
// printed at the end.
//
//   BM_RefreshGameSlots            CScreenLoad::RefreshGameSlots over 40 save folders, each with a
//                                  game record (a party record and 40 variables), a screenshot and
//                                  six portraits
//   BM_RefreshGameSlotsPlainReadLowerBound
//                                  the same files of the same folders read whole with plain reads
//
// The folders live in a rule set's folder (RuleSetBuilder); the screen lists them through the game
// object as it does on screen, without panels.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CTavrelTessel.h"
#include "RuleSetBuilder.h"
#include "SaveFolderBuilder.h"

namespace {

constexpr int SAVES = 40;
const char* const FILES[] = { "TAVREL.GAM", "Tavrel.BMP", "PORTRT0.BMP", "PORTRT1.BMP", "PORTRT2.BMP",
    "PORTRT3.BMP", "PORTRT4.BMP", "PORTRT5.BMP" };

void Put32(std::string& s, size_t n, unsigned v)
{
    for (int i = 0; i < 4; i++) {
        s[n + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
}

std::string Record()
{
    std::string s(0x40 + 0xF4, '\0');
    memcpy(&s[0], "GAMEV2.0", 8);
    Put32(s, 8, 4000);
    Put32(s, 0x20, 0x40);
    Put32(s, 0x38, static_cast<unsigned>(s.size()));
    Put32(s, 0x3C, 40);
    for (int n = 0; n < 40; n++) {
        std::string v(84, '\0');
        const std::string sName = n == 39 ? "CHAPTER" : "DMVAR" + std::to_string(n);
        memcpy(&v[0], sName.data(), sName.size());
        Put32(v, 0x28, 2);
        s += v;
    }
    return s;
}

// A 24-bit bitmap of w x h.
std::string Bitmap(int w, int h)
{
    const int nRow = (w * 3 + 3) & ~3;
    std::string s(54 + static_cast<size_t>(nRow * h), '\x40');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<unsigned>(s.size()));
    Put32(s, 6, 0);
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<unsigned>(w));
    Put32(s, 22, static_cast<unsigned>(h));
    Put32(s, 26, 1 | (24 << 16));
    Put32(s, 30, 0);
    return s;
}

struct Fixture {
    Fixture()
    {
        m_pGame = &m_set.Build();
        m_sRoot = m_set.Folder() + "/save";
        m_pGame->m_sSaveDir = (m_sRoot + "/").c_str();
        const SaveFolderBuilder::Tree tree = { { "TAVREL.GAM", Record() }, { "Tavrel.BMP", Bitmap(128, 96) },
            { "PORTRT0.BMP", Bitmap(38, 60) }, { "PORTRT1.BMP", Bitmap(38, 60) },
            { "PORTRT2.BMP", Bitmap(38, 60) }, { "PORTRT3.BMP", Bitmap(38, 60) },
            { "PORTRT4.BMP", Bitmap(38, 60) }, { "PORTRT5.BMP", Bitmap(38, 60) } };
        for (int n = 0; n < SAVES; n++) {
            char szName[32];
            snprintf(szName, sizeof(szName), "%09d-Save", 7 + n);
            m_aNames.emplace_back(szName);
            SaveFolderBuilder::Write(m_sRoot + "/" + szName, tree);
        }
        g_pTavrelTessel->m_pEngineLoad = &m_load;
    }
    ~Fixture() { g_pTavrelTessel->m_pEngineLoad = nullptr; }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::string m_sRoot;
    std::vector<std::string> m_aNames;
    CScreenLoad m_load;
};

Fixture& Shared()
{
    static Fixture* s_pFixture = new Fixture();
    return *s_pFixture;
}

void BM_RefreshGameSlots(benchmark::State& state)
{
    Fixture& fx = Shared();
    for (auto _ : state) {
        fx.m_load.RefreshGameSlots();
        benchmark::DoNotOptimize(fx.m_load.m_nNumGameSlots);
    }
    fx.m_load.ClearGameSlots(nullptr);
}
BENCHMARK(BM_RefreshGameSlots)->Unit(benchmark::kMillisecond);

void BM_RefreshGameSlotsPlainReadLowerBound(benchmark::State& state)
{
    Fixture& fx = Shared();
    std::vector<char> aBuffer;
    for (auto _ : state) {
        size_t nTotal = 0;
        for (const std::string& sName : fx.m_aNames) {
            for (const char* szFile : FILES) {
                const int fd = open((fx.m_sRoot + "/" + sName + "/" + szFile).c_str(), O_RDONLY);
                if (fd < 0) {
                    continue;
                }
                const off_t nSize = lseek(fd, 0, SEEK_END);
                lseek(fd, 0, SEEK_SET);
                aBuffer.resize(static_cast<size_t>(nSize));
                nTotal += static_cast<size_t>(read(fd, aBuffer.data(), aBuffer.size()));
                close(fd);
            }
        }
        benchmark::DoNotOptimize(nTotal);
    }
}
BENCHMARK(BM_RefreshGameSlotsPlainReadLowerBound)->Unit(benchmark::kMillisecond);

const CBenchRatio s_ratio("BM_RefreshGameSlots", "BM_RefreshGameSlotsPlainReadLowerBound");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
