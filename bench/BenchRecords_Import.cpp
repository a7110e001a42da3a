// The character import's reader of game records: a party of 6 members with 4 KB of creature data
// each and 500 global variables, parsed in memory, beside a memcpy of the same bytes (a bound: the
// reader copies the records and creature blocks, checks every table and scans the globals).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRecords.h"
#include "CGameRecordWriter.h"
#include "CImportGame.h"

namespace {

const std::vector<BYTE>& ImportGameBytes()
{
    static const std::vector<BYTE> s_aBytes = [] {
        CGameRecordWriter::SGame game;
        for (int i = 0; i < 6; i++) {
            CGameRecordWriter::SPartyMember m;
            m.sName = "Dmhero" + std::to_string(i);
            m.sResRef = "DMHERO" + std::to_string(i);
            m.aCreature.assign(4096, static_cast<BYTE>(i));
            game.aParty.push_back(m);
        }
        game.aGlobals.resize(500);
        for (size_t i = 0; i < game.aGlobals.size(); i++) {
            game.aGlobals[i].sName = "DMGLOBAL" + std::to_string(i);
            game.aGlobals[i].nValue = static_cast<LONG>(i);
        }
        std::vector<BYTE> a;
        std::string sError;
        CGameRecordWriter::WriteToBuffer(game, a, sError);
        return a;
    }();
    return s_aBytes;
}

void BM_ImportGameRead(benchmark::State& state)
{
    const std::vector<BYTE>& a = ImportGameBytes();
    CImportGame import;
    for (auto _ : state) {
        const BOOL bRead = import.ReadGameData(a.data(), static_cast<DWORD>(a.size()));
        benchmark::DoNotOptimize(bRead);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_ImportGameRead);

void BM_ImportGameReadLowerBound(benchmark::State& state)
{
    const std::vector<BYTE>& a = ImportGameBytes();
    std::vector<BYTE> aCopy(a.size());
    for (auto _ : state) {
        std::memcpy(aCopy.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_ImportGameReadLowerBound);

const CBenchRatio s_import("BM_ImportGameRead", "BM_ImportGameReadLowerBound");

} // namespace
