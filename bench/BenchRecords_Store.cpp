// Stores in bench_Records: reading and writing a store file of 500 items, 20 buy types, 10 drinks
// and 10 cures (14,556 bytes), beside a memcpy of the file's size.
//
//   BM_StoreUnmarshal / BM_StoreLowerBoundMemcpy
//       CStore::UnmarshalBytes of the file: the header, then every entry, buy type, drink and
//       cure read field by field into the store's own records
//   BM_StoreMarshal / BM_StoreLowerBoundMemcpy
//       CStore::MarshalBytes of the store read from it: the file laid out again, field by field
//
// The memcpy does less work than either (no field is looked at), so it is a lower bound.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRecords.h"
#include "CStoWriter.h"
#include "CStore.h"

namespace {

const std::vector<BYTE>& StoreBytes()
{
    static const std::vector<BYTE> s_aBytes = [] {
        CStoWriter::SStore store;
        store.nSellPercent = 150;
        store.nBuyPercent = 50;
        store.nDepreciation = 10;
        store.FillCarriedPattern();
        for (int i = 0; i < 500; i++) {
            CStoWriter::SItem item;
            item.sName = "DMIT" + std::to_string(1000 + i);
            item.nWear = static_cast<WORD>(i % 300);
            item.aCharges[0] = static_cast<WORD>(i % 7);
            item.nFlags = static_cast<DWORD>(i & 1);
            item.nCount = static_cast<DWORD>(i % 11);
            item.nInfinite = i % 50 == 0 ? 1 : 0;
            store.aItems.push_back(item);
        }
        for (DWORD i = 0; i < 20; i++) {
            store.aBuyTypes.push_back(i * 2);
        }
        for (DWORD i = 0; i < 10; i++) {
            CStoWriter::SDrink drink;
            drink.nName = 100 + i;
            drink.nPrice = i;
            drink.nChance = 10 * i;
            store.aDrinks.push_back(drink);
            CStoWriter::SCure cure;
            cure.sSpell = "DMCURE" + std::to_string(i);
            cure.nPrice = 50 * i;
            store.aCures.push_back(cure);
        }
        std::vector<BYTE> a;
        std::string sError;
        CStoWriter::Build(store, a, sError);
        return a;
    }();
    return s_aBytes;
}

void BM_StoreUnmarshal(benchmark::State& state)
{
    const std::vector<BYTE>& aBytes = StoreBytes();
    CStore store;
    for (auto _ : state) {
        if (!store.UnmarshalBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()))) {
            state.SkipWithError("the store was refused");
            break;
        }
        benchmark::DoNotOptimize(store.m_nSpells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(aBytes.size()));
}
BENCHMARK(BM_StoreUnmarshal);

void BM_StoreMarshal(benchmark::State& state)
{
    const std::vector<BYTE>& aBytes = StoreBytes();
    CStore store;
    if (!store.UnmarshalBytes(aBytes.data(), static_cast<DWORD>(aBytes.size()))) {
        state.SkipWithError("the store was refused");
        return;
    }
    std::vector<BYTE> aOut;
    for (auto _ : state) {
        store.MarshalBytes(aOut);
        benchmark::DoNotOptimize(aOut.data());
    }
    if (aOut != aBytes) {
        state.SkipWithError("the store was not written back byte for byte");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(aBytes.size()));
}
BENCHMARK(BM_StoreMarshal);

void BM_StoreLowerBoundMemcpy(benchmark::State& state)
{
    const std::vector<BYTE>& aBytes = StoreBytes();
    std::vector<BYTE> aOut(aBytes.size());
    for (auto _ : state) {
        memcpy(aOut.data(), aBytes.data(), aBytes.size());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(aBytes.size()));
}
BENCHMARK(BM_StoreLowerBoundMemcpy);

const CRecordBenchRatio s_unmarshal("BM_StoreUnmarshal", "BM_StoreLowerBoundMemcpy");
const CRecordBenchRatio s_marshal("BM_StoreMarshal", "BM_StoreLowerBoundMemcpy");

} // namespace
