// The path resolver's case-insensitive look-up against a plain stat of the exact name.
//
// A generated tree of 16 folders with 256 files each is the current folder. Each benchmark walks
// the same sequence of names:
//   PlainStat            stat() of the name exactly as it is on disk (the reference)
//   ResolverExactName    CPlPathResolver::Resolve of that name in the engine's form (".\Dir03\...")
//   ResolverMixedCase    the same names in another case, found through the kept listings
// After the run the ratios of the two resolver cases to the reference are printed.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "TempDir.h"
#include "win32/PathResolver.h"

namespace {

constexpr int FOLDERS = 16;
constexpr int FILES_PER_FOLDER = 256;

struct CTree {
    TempDir m_dir;
    std::vector<std::string> m_exact; // "Dir03/File0042.Dat"
    std::vector<std::string> m_engine; // ".\Dir03\File0042.Dat"
    std::vector<std::string> m_mixed; // ".\dIR03\fILE0042.dAT"

    CTree()
    {
        for (int d = 0; d < FOLDERS; ++d) {
            for (int f = 0; f < FILES_PER_FOLDER; ++f) {
                char name[64];
                snprintf(name, sizeof(name), "Dir%02d/File%04d.Dat", d, f);
                m_dir.WriteFile(name, "x");
                std::string sExact = name;
                std::string sEngine = ".\\" + sExact;
                for (char& ch : sEngine) {
                    if (ch == '/') {
                        ch = '\\';
                    }
                }
                std::string sMixed = sEngine;
                for (char& ch : sMixed) {
                    if (ch >= 'a' && ch <= 'z') {
                        ch = static_cast<char>(ch - 'a' + 'A');
                    } else if (ch >= 'A' && ch <= 'Z') {
                        ch = static_cast<char>(ch - 'A' + 'a');
                    }
                }
                m_exact.push_back(sExact);
                m_engine.push_back(sEngine);
                m_mixed.push_back(sMixed);
            }
        }
        if (chdir(m_dir.Path().c_str()) != 0) {
            perror("chdir");
        }
    }
};

CTree& Tree()
{
    static CTree s_tree;
    return s_tree;
}

void PlainStat(benchmark::State& state)
{
    const auto& names = Tree().m_exact;
    size_t i = 0;
    struct stat st;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stat(names[i].c_str(), &st));
        i = (i + 1) % names.size();
    }
}

void Resolve(benchmark::State& state, const std::vector<std::string>& names)
{
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    std::string sHostPath;
    DWORD dwError = 0;
    // Warm the kept listings once, as a running game would have.
    for (const std::string& sName : names) {
        resolver.Resolve(sName.c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError);
    }
    size_t i = 0;
    size_t nFailures = 0;
    for (auto _ : state) {
        if (!resolver.Resolve(names[i].c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
            ++nFailures;
        }
        i = (i + 1) % names.size();
    }
    if (nFailures > 0) {
        state.SkipWithError("a look-up failed");
    }
}

void ResolverExactName(benchmark::State& state)
{
    Resolve(state, Tree().m_engine);
}
void ResolverMixedCase(benchmark::State& state)
{
    Resolve(state, Tree().m_mixed);
}

BENCHMARK(PlainStat);
BENCHMARK(ResolverExactName);
BENCHMARK(ResolverMixedCase);

} // namespace

int main(int argc, char** argv)
{
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof(previous)) == nullptr) {
        return 1;
    }
    int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "ResolverExactName", "PlainStat" }, { "ResolverMixedCase", "PlainStat" } });
    // Leave the tree before it is removed.
    return chdir(previous) == 0 ? nResult : 1;
}
