// Packing and unpacking a saved game, each beside raw zlib on the same bytes in memory (floors:
// no file is read, written or deleted).
//
//   BM_WriteSaveArchive / BM_ZlibCompressLevel1LowerBound
//       a generated 50 MB folder of 500 files packed by CDimm::WriteSaveArchive (files read,
//       compressed at level 1, written into TAVREL.SAV and flushed, the sources deleted), against
//       compress2 at level 1 of the same 500 buffers from memory into preallocated buffers
//   BM_ReadSaveArchive / BM_ZlibUncompressLowerBound
//       the archive unpacked again by CDimm::ReadSaveArchive (the 500 files written back, the
//       archive deleted), against uncompress of the 500 compressed buffers in memory
//
// The files are text-like (a small alphabet with repeats), about 2.6 to 1 at level 1, reported as
// the "compression" counter. Each benchmark leaves the folder as it found it: the pack is undone
// by an unpack (and the unpack prepared by a pack) outside the timed part. Throughput is MB/s of
// the files' bytes. After the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "BenchRatios.h"
#include "CDimm.h"
#include "TempDir.h"

namespace {

constexpr int FILE_COUNT = 500;
constexpr DWORD FILE_SIZE = 100000; // 500 x 100,000 bytes = 50 MB

struct CSaveFixture {
    TempDir dir;
    std::string sFolder; // with a trailing slash
    std::vector<std::vector<BYTE>> aFiles;
    std::vector<std::vector<BYTE>> aPacked;
    std::unique_ptr<CDimm> pDimm;
    BOOL bOk = FALSE;

    CSaveFixture()
    {
        sFolder = dir.Path() + "/";
        std::mt19937 random(2024);
        const char szAlphabet[] = "abcdefghijklmnop 0123456789\n";
        aFiles.resize(FILE_COUNT);
        aPacked.resize(FILE_COUNT);
        bOk = TRUE;
        for (int i = 0; i < FILE_COUNT; i++) {
            std::vector<BYTE>& a = aFiles[i];
            a.resize(FILE_SIZE);
            for (DWORD n = 0; n < FILE_SIZE;) {
                // Words of the alphabet, some repeated from a little earlier.
                if (n > 64 && random() % 4 == 0) {
                    const DWORD nBack = 1 + random() % 64;
                    const DWORD nRun = std::min<DWORD>(4 + random() % 12, FILE_SIZE - n);
                    for (DWORD k = 0; k < nRun; k++, n++) {
                        a[n] = a[n - nBack];
                    }
                } else {
                    a[n++] = static_cast<BYTE>(szAlphabet[random() % (sizeof(szAlphabet) - 1)]);
                }
            }
            char szName[32];
            snprintf(szName, sizeof(szName), "AR%04d.ARE", i);
            bOk = bOk && WriteHostFile(sFolder + szName, a.data(), a.size());
            uLongf nOut = compressBound(FILE_SIZE);
            aPacked[i].resize(nOut);
            bOk = bOk && compress2(aPacked[i].data(), &nOut, a.data(), FILE_SIZE, 1) == Z_OK;
            aPacked[i].resize(nOut);
        }
        pDimm = std::make_unique<CDimm>();
    }

    double Ratio() const
    {
        double nPacked = 0;
        for (const auto& a : aPacked) {
            nPacked += static_cast<double>(a.size());
        }
        return static_cast<double>(FILE_COUNT) * FILE_SIZE / nPacked;
    }

    BOOL Pack() { return pDimm->WriteSaveArchive(sFolder.c_str(), sFolder.c_str()); }
    BOOL Unpack() { return pDimm->ReadSaveArchive(sFolder.c_str(), sFolder.c_str()); }
};

CSaveFixture& Fixture()
{
    static CSaveFixture s_fixture;
    return s_fixture;
}

void SetCounters(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILE_COUNT * FILE_SIZE);
    state.counters["compression"] = Fixture().Ratio();
}

void BM_WriteSaveArchive(benchmark::State& state)
{
    CSaveFixture& f = Fixture();
    if (!f.bOk) {
        state.SkipWithError("fixture not written");
        return;
    }
    for (auto _ : state) {
        if (!f.Pack()) {
            state.SkipWithError("WriteSaveArchive failed");
            break;
        }
        state.PauseTiming();
        const BOOL bBack = f.Unpack();
        state.ResumeTiming();
        if (!bBack) {
            state.SkipWithError("ReadSaveArchive failed");
            break;
        }
    }
    SetCounters(state);
}

void BM_ZlibCompressLevel1LowerBound(benchmark::State& state)
{
    CSaveFixture& f = Fixture();
    std::vector<std::vector<BYTE>> aOut(FILE_COUNT, std::vector<BYTE>(compressBound(FILE_SIZE)));
    for (auto _ : state) {
        for (int i = 0; i < FILE_COUNT; i++) {
            uLongf nOut = aOut[i].size();
            compress2(aOut[i].data(), &nOut, f.aFiles[i].data(), FILE_SIZE, 1);
            benchmark::DoNotOptimize(nOut);
        }
    }
    SetCounters(state);
}

void BM_ReadSaveArchive(benchmark::State& state)
{
    CSaveFixture& f = Fixture();
    if (!f.bOk) {
        state.SkipWithError("fixture not written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const BOOL bPacked = f.Pack();
        state.ResumeTiming();
        if (!bPacked || !f.Unpack()) {
            state.SkipWithError("the archive did not round-trip");
            break;
        }
    }
    SetCounters(state);
}

void BM_ZlibUncompressLowerBound(benchmark::State& state)
{
    CSaveFixture& f = Fixture();
    std::vector<std::vector<BYTE>> aOut(FILE_COUNT, std::vector<BYTE>(FILE_SIZE));
    for (auto _ : state) {
        for (int i = 0; i < FILE_COUNT; i++) {
            uLongf nOut = FILE_SIZE;
            uncompress(aOut[i].data(), &nOut, f.aPacked[i].data(), f.aPacked[i].size());
            benchmark::DoNotOptimize(nOut);
        }
    }
    SetCounters(state);
}

BENCHMARK(BM_WriteSaveArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompressLevel1LowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSaveArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompressLowerBound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        { { "BM_WriteSaveArchive", "BM_ZlibCompressLevel1LowerBound" },
            { "BM_ReadSaveArchive", "BM_ZlibUncompressLowerBound" } });
}
