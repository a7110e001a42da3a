// Key-table look-ups against std::unordered_map.
//
// 100,000 synthetic entries (area names AR%04d in three types, spell names SPWI%03d plus a letter in
// two types, and long runs of shared prefixes CRE%05d, ITEM%04d, DLG%05d) go into a key table sized
// as a key file of that many resources would size it (118,671 slots), and, with the same keys in the
// same order, into an unordered_map keyed by the 8 name bytes and the type. Each benchmark walks the
// same fixed, shuffled sequence of keys:
//   BM_KeyTableFindHit / BM_UnorderedMapFindHit     keys that are present
//   BM_KeyTableFindMiss / BM_UnorderedMapFindMiss   keys that are not (unknown names, known names
//                                                   with another type)
// The key-table runs report the mean probe length (slots looked at per look-up) as a counter. After
// the run the ratio of each key-table case to its reference is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatios.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"

namespace {

struct SKey {
    CResRef name;
    WORD nType;
};

struct SMapKey {
    uint64_t nName;
    WORD nType;
    bool operator==(const SMapKey& other) const { return nName == other.nName && nType == other.nType; }
};

struct SMapKeyHash {
    size_t operator()(const SMapKey& k) const
    {
        return std::hash<uint64_t>()(k.nName * 0x9E3779B97F4A7C15ull ^ k.nType);
    }
};

SMapKey ToMapKey(const SKey& k)
{
    SMapKey m;
    memcpy(&m.nName, k.name.GetBuffer(), sizeof(m.nName));
    m.nType = k.nType;
    return m;
}

struct CData {
    CKeyTable m_table;
    std::unordered_map<SMapKey, DWORD, SMapKeyHash> m_map;
    std::vector<SKey> m_hits;
    std::vector<SKey> m_misses;
    double m_fHitProbes = 0;
    double m_fMissProbes = 0;

    static void Add(
        std::vector<SKey>& keys, const char* szFormat, int nCount, std::initializer_list<WORD> types)
    {
        char szName[32];
        for (int i = 0; i < nCount; i++) {
            snprintf(szName, sizeof(szName), szFormat, i);
            for (WORD nType : types) {
                keys.push_back({ CResRef(szName), nType });
            }
        }
    }

    static void AddSpells(std::vector<SKey>& keys, const char* szPrefix, std::initializer_list<WORD> types)
    {
        char szName[32];
        for (int i = 0; i < 1000; i++) {
            for (char chLetter = 'A'; chLetter <= 'E'; chLetter++) {
                snprintf(szName, sizeof(szName), "%s%03d%c", szPrefix, i, chLetter);
                for (WORD nType : types) {
                    keys.push_back({ CResRef(szName), nType });
                }
            }
        }
    }

    // Slots looked at by a look-up of k: up to and including the match or the empty slot.
    DWORD Probes(const SKey& k) const
    {
        const DWORD nSize = m_table.GetTableSize();
        DWORD i = CKeyTable::Hash(k.name, k.nType, nSize);
        for (DWORD n = 1; n <= nSize; n++) {
            const CKeyTableEntry* pSlot = m_table.GetSlot(i);
            if (pSlot->IsEmpty() || (pSlot->m_nType == k.nType && pSlot->m_resRef == k.name)) {
                return n;
            }
            i = (i + 1 == nSize) ? 0 : i + 1;
        }
        return nSize;
    }

    CData()
    {
        std::vector<SKey> keys;
        Add(keys, "AR%04d", 10000, { 1010, 1001, 1003 }); // 30,000
        AddSpells(keys, "SPWI", { 1006, 1000 }); // 10,000
        Add(keys, "CRE%05d", 30000, { 1009 }); // 30,000
        Add(keys, "ITEM%04d", 10000, { 1005 }); // 10,000
        Add(keys, "DLG%05d", 20000, { 1011 }); // 20,000
        m_table.CreateTable(static_cast<DWORD>(keys.size()));
        m_map.reserve(keys.size());
        DWORD nID = 0;
        for (const SKey& k : keys) {
            m_table.AddKey(k.name, k.nType, nID);
            m_map.emplace(ToMapKey(k), nID);
            nID++;
        }

        Add(m_misses, "AR%04d", 10000, { 1012 }); // known names, another type
        Add(m_misses, "ZZ%05d", 10000, { 1010 }); // unknown names
        AddSpells(m_misses, "SPPR", { 1006 });

        std::mt19937 random(12345);
        m_hits = keys;
        std::shuffle(m_hits.begin(), m_hits.end(), random);
        std::shuffle(m_misses.begin(), m_misses.end(), random);

        double fSum = 0;
        for (const SKey& k : m_hits) {
            fSum += Probes(k);
        }
        m_fHitProbes = fSum / static_cast<double>(m_hits.size());
        fSum = 0;
        for (const SKey& k : m_misses) {
            fSum += Probes(k);
        }
        m_fMissProbes = fSum / static_cast<double>(m_misses.size());
    }
};

CData& Data()
{
    static CData s_data;
    return s_data;
}

void KeyTableFind(benchmark::State& state, const std::vector<SKey>& keys, bool bPresent, double fProbes)
{
    CKeyTable& table = Data().m_table;
    size_t i = 0;
    size_t nWrong = 0;
    for (auto _ : state) {
        const SKey& k = keys[i];
        CKeyTableEntry* pEntry = table.FindKey(k.name, k.nType);
        benchmark::DoNotOptimize(pEntry);
        nWrong += (pEntry != nullptr) != bPresent;
        i = (i + 1 == keys.size()) ? 0 : i + 1;
    }
    state.counters["probes"] = fProbes;
    state.counters["slots"] = table.GetTableSize();
    if (nWrong > 0) {
        state.SkipWithError("a look-up gave the wrong answer");
    }
}

void MapFind(benchmark::State& state, const std::vector<SKey>& keys, bool bPresent)
{
    const auto& map = Data().m_map;
    std::vector<SMapKey> mapKeys;
    mapKeys.reserve(keys.size());
    for (const SKey& k : keys) {
        mapKeys.push_back(ToMapKey(k));
    }
    size_t i = 0;
    size_t nWrong = 0;
    for (auto _ : state) {
        auto it = map.find(mapKeys[i]);
        benchmark::DoNotOptimize(it);
        nWrong += (it != map.end()) != bPresent;
        i = (i + 1 == mapKeys.size()) ? 0 : i + 1;
    }
    if (nWrong > 0) {
        state.SkipWithError("a look-up gave the wrong answer");
    }
}

void BM_KeyTableFindHit(benchmark::State& state)
{
    KeyTableFind(state, Data().m_hits, true, Data().m_fHitProbes);
}
void BM_UnorderedMapFindHit(benchmark::State& state)
{
    MapFind(state, Data().m_hits, true);
}
// The misses walk long probe runs (some 94 slots on average at this load of 84 %, against some 8
// for a hit): the table is sized as the key file's resource count sizes it, which the game keeps
// as it is; the size is measured here, not changed.
void BM_KeyTableFindMiss(benchmark::State& state)
{
    KeyTableFind(state, Data().m_misses, false, Data().m_fMissProbes);
}
void BM_UnorderedMapFindMiss(benchmark::State& state)
{
    MapFind(state, Data().m_misses, false);
}

BENCHMARK(BM_UnorderedMapFindHit);
BENCHMARK(BM_KeyTableFindHit);
BENCHMARK(BM_UnorderedMapFindMiss);
BENCHMARK(BM_KeyTableFindMiss);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        { { "BM_KeyTableFindHit", "BM_UnorderedMapFindHit" }, { "BM_KeyTableFindMiss", "BM_UnorderedMapFindMiss" } });
}
