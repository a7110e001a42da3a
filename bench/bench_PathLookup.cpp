// The path resolver's case-insensitive look-up against a plain stat of the exact name.
//
// A generated tree of 16 folders with 256 files each is the current folder. Each benchmark walks
// the same sequence of names:
//   PlainStat              stat() of the name exactly as it is on disk (the reference)
//   LowerBoundStatExact    the same, as the floor of the mixed-case look-up (one stat cannot find
//                          a name written in another case)
//   ResolverExactName      CPlPathResolver::Resolve of that name in the engine's form (".\Dir03\...")
//   ResolverMixedCase      the same names in another case, found through the kept listings
//   LowerBoundStatMissing  stat() of a name that is not there (no plain call answers "not there in
//                          any case" with less: a lower bound, not a comparison)
//   ResolverMissingName    Resolve of such a name, which is in no case in its kept folder
// Two more folders, AliasA and AliasB, hold 256 files each under names of their own; an alias
// over both looks for each name of AliasB in AliasA first:
//   LowerBoundStatAbsolute stat() of the name's absolute path in AliasB (a floor: where the
//                          look-up ends)
//   AliasSecondFolder      the file calls the alias list makes for it (AliasList::Resolve; the
//                          alias list itself is in bench_EngineCore, BM_AliasResolve): the name in
//                          AliasA and then the name + "*.*" there, both finding nothing, and the
//                          last folder taken as it is
// After the run the ratio of each entry to its reference is printed.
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
#include "win32/Files.h"
#include "win32/PathResolver.h"

namespace {

constexpr int FOLDERS = 16;
constexpr int FILES_PER_FOLDER = 256;

struct CTree {
    TempDir m_dir;
    std::vector<std::string> m_exact; // "Dir03/File0042.Dat"
    std::vector<std::string> m_engine; // ".\Dir03\File0042.Dat"
    std::vector<std::string> m_mixed; // ".\dIR03\fILE0042.dAT"
    std::vector<std::string> m_missingExact; // "Dir03/Gone0042.Dat"
    std::vector<std::string> m_missingEngine; // ".\dIR03\gONE0042.dAT"
    std::vector<std::string> m_aliasFinal; // "<tree>/AliasB/B0042.Dat"
    std::vector<std::string> m_aliasFirst; // "<tree>/AliasA\B0042.Dat", as the alias list writes it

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
                snprintf(name, sizeof(name), "Dir%02d/Gone%04d.Dat", d, f);
                m_missingExact.push_back(name);
                snprintf(name, sizeof(name), ".\\dIR%02d\\gONE%04d.dAT", d, f);
                m_missingEngine.push_back(name);
            }
        }
        for (int f = 0; f < FILES_PER_FOLDER; ++f) {
            char name[64];
            snprintf(name, sizeof(name), "AliasA/A%04d.Dat", f);
            m_dir.WriteFile(name, "a");
            snprintf(name, sizeof(name), "AliasB/B%04d.Dat", f);
            m_dir.WriteFile(name, "b");
            m_aliasFinal.push_back(m_dir / name);
            snprintf(name, sizeof(name), "AliasA\\B%04d.Dat", f);
            m_aliasFirst.push_back(m_dir / name);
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

void Stat(benchmark::State& state, const std::vector<std::string>& names)
{
    size_t i = 0;
    struct stat st;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stat(names[i].c_str(), &st));
        i = (i + 1) % names.size();
    }
}

void PlainStat(benchmark::State& state)
{
    Stat(state, Tree().m_exact);
}
void LowerBoundStatExact(benchmark::State& state)
{
    Stat(state, Tree().m_exact);
}
void LowerBoundStatMissing(benchmark::State& state)
{
    Stat(state, Tree().m_missingExact);
}
void LowerBoundStatAbsolute(benchmark::State& state)
{
    Stat(state, Tree().m_aliasFinal);
}

void Resolve(benchmark::State& state, const std::vector<std::string>& names, BOOL bExpectFound = TRUE)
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
        if (resolver.Resolve(names[i].c_str(), CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)
            != bExpectFound) {
            ++nFailures;
        }
        i = (i + 1) % names.size();
    }
    if (nFailures > 0) {
        state.SkipWithError(bExpectFound ? "a look-up failed" : "a missing name was found");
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
void ResolverMissingName(benchmark::State& state)
{
    Resolve(state, Tree().m_missingEngine, FALSE);
}

// What AliasList::Resolve asks the file layer for a name found only in the second folder.
void AliasSecondFolder(benchmark::State& state)
{
    const auto& names = Tree().m_aliasFirst;
    const auto& finals = Tree().m_aliasFinal;
    // The first folder's listing kept, as a running game would have it.
    WIN32_FIND_DATA data;
    for (const std::string& sName : names) {
        FindFirstFile(sName.c_str(), &data);
    }
    size_t i = 0;
    size_t nFound = 0;
    std::string sOut;
    for (auto _ : state) {
        const std::string& sName = names[i];
        HANDLE hFind = FindFirstFile(sName.c_str(), &data);
        if (hFind == INVALID_HANDLE_VALUE && GetLastError() != ERROR_PATH_NOT_FOUND) {
            hFind = FindFirstFile((sName + "*.*").c_str(), &data);
        }
        if (hFind != INVALID_HANDLE_VALUE) {
            FindClose(hFind);
            ++nFound;
        }
        sOut = finals[i]; // the last folder is taken as it is
        benchmark::DoNotOptimize(sOut.data());
        i = (i + 1) % names.size();
    }
    if (nFound > 0) {
        state.SkipWithError("a name was found in the first folder");
    }
}

BENCHMARK(PlainStat);
BENCHMARK(ResolverExactName);
BENCHMARK(LowerBoundStatExact);
BENCHMARK(ResolverMixedCase);
BENCHMARK(LowerBoundStatMissing);
BENCHMARK(ResolverMissingName);
BENCHMARK(LowerBoundStatAbsolute);
BENCHMARK(AliasSecondFolder);

} // namespace

int main(int argc, char** argv)
{
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof(previous)) == nullptr) {
        return 1;
    }
    int nResult = RunBenchmarksWithRatios(argc, argv,
        { { "ResolverExactName", "PlainStat" }, { "ResolverMixedCase", "LowerBoundStatExact" },
            { "ResolverMissingName", "LowerBoundStatMissing" },
            { "AliasSecondFolder", "LowerBoundStatAbsolute" } });
    // Leave the tree before it is removed.
    return chdir(previous) == 0 ? nResult : 1;
}
