// The rule tables: parsing, lookups by name, two rule queries and the statistics update, each
// beside a plain reference from the same run.
//
//   BM_2DAParse/{100x60, demo_set} / BM_WhitespaceSplitLowerBound/{same}
//       C2DArray::Parse (the step Load runs on the resource's text) of a generated table of 100 rows
//       and 60 columns, and of every 2DA text of the demo set's sources, against a loop that only
//       splits the same bytes at space, tab, CR and LF into string views (a floor: no row, column
//       or cell is made)
//   BM_2DAGetAt/{first, last} / BM_UnorderedMapGetAt/{same}
//       C2DArray::GetAt by column and row name on the 100 x 60 table (the first cell, the last
//       cell), against an unordered_map<string, string> lookup of the same (column, row) key
//   BM_RuleQuery / BM_RuleQueryMaps
//       GetSavingThrow plus GetTHAC0 for class 10 (fighter/mage/thief, three classes each) over
//       the demo set's save and THAC0 tables (equivalent generated tables when the sources are
//       missing), against the same query written plainly over the same tables held as
//       unordered_map<string, int> by "COLUMN\tROW": each class's level formatted as its column
//       name, the key built and looked up, the best (lowest) of the three values taken, the
//       save clamped to 0..20
//   BM_RuleQuery / BM_RuleQueryLowerBoundCells
//       the same six cells read through GetAtPoint at indices found beforehand (no name lookup)
//   BM_DerivedStatsUpdate / BM_StatsUpdateLoop
//       CDerivedStats assignment, then operator+= (which clamps with CheckLimits), with empty
//       lists, against the same written plainly: the 688-byte block and 32 empty lists copied,
//       then each of the 201 statistics added and clamped to its range
//   BM_DerivedStatsUpdate / BM_LowerBoundMemcpy2x688
//       two memcpy calls of the 688-byte template size
//
// After the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CDerivedStatsTemplate.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"

#ifndef TAVREL_DEMO_RULES
#define TAVREL_DEMO_RULES "data/demo/rules"
#endif

namespace {

constexpr int ROWS = 100;
constexpr int COLUMNS = 60;
constexpr size_t STATS_TEMPLATE_SIZE = 688;

// The generated 100 x 60 table: columns C0..C59, rows R0..R99, cells of 1 to 5 digits.
const std::string& Table100x60()
{
    static std::string s_sText;
    if (s_sText.empty()) {
        s_sText = "2DA V1.0\n0\n";
        for (int x = 0; x < COLUMNS; x++) {
            s_sText += (x == 0 ? "C" : " C") + std::to_string(x);
        }
        s_sText += "\n";
        unsigned nSeed = 12345;
        for (int y = 0; y < ROWS; y++) {
            s_sText += "R" + std::to_string(y);
            for (int x = 0; x < COLUMNS; x++) {
                nSeed = nSeed * 1103515245u + 12345u;
                s_sText += " " + std::to_string((nSeed >> 8) % 100000u);
            }
            s_sText += "\n";
        }
    }
    return s_sText;
}

std::string UpperCase(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// The 2DA texts of the demo set's sources (name upper case -> text); empty when the folder is
// missing.
const std::vector<std::pair<std::string, std::string>>& DemoTables()
{
    static std::vector<std::pair<std::string, std::string>> s_aTables;
    static bool s_bRead = false;
    if (!s_bRead) {
        s_bRead = true;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(TAVREL_DEMO_RULES, ec)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::string sText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (sText.compare(0, 3, "2DA") == 0) {
                s_aTables.emplace_back(UpperCase(entry.path().stem().string()), sText);
            }
        }
    }
    return s_aTables;
}

const std::string* FindDemoTable(const std::string& sName)
{
    const std::string sUpper = UpperCase(sName);
    for (const auto& [sKey, sText] : DemoTables()) {
        if (sKey == sUpper) {
            return &sText;
        }
    }
    return nullptr;
}

// The texts of one parse entry.
std::vector<const std::string*> ParseTexts(bool bDemo)
{
    std::vector<const std::string*> aTexts;
    if (!bDemo) {
        aTexts.push_back(&Table100x60());
        return aTexts;
    }
    for (const auto& table : DemoTables()) {
        aTexts.push_back(&table.second);
    }
    return aTexts;
}

void BM_2DAParse(benchmark::State& state, bool bDemo)
{
    const std::vector<const std::string*> aTexts = ParseTexts(bDemo);
    if (aTexts.empty()) {
        state.SkipWithError("no demo tables in " TAVREL_DEMO_RULES);
        return;
    }
    C2DArray table;
    size_t nBytes = 0;
    for (auto _ : state) {
        for (const std::string* pText : aTexts) {
            table.Parse(pText->data(), static_cast<int>(pText->size()), FALSE);
            benchmark::DoNotOptimize(table.m_nRows);
        }
    }
    for (const std::string* pText : aTexts) {
        nBytes += pText->size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}

void BM_WhitespaceSplitLowerBound(benchmark::State& state, bool bDemo)
{
    const std::vector<const std::string*> aTexts = ParseTexts(bDemo);
    if (aTexts.empty()) {
        state.SkipWithError("no demo tables in " TAVREL_DEMO_RULES);
        return;
    }
    std::vector<std::string_view> aTokens;
    size_t nBytes = 0;
    for (auto _ : state) {
        for (const std::string* pText : aTexts) {
            aTokens.clear();
            const char* p = pText->data();
            const size_t n = pText->size();
            size_t nStart = 0;
            for (size_t i = 0; i <= n; i++) {
                const char c = i < n ? p[i] : ' ';
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                    if (i > nStart) {
                        aTokens.emplace_back(p + nStart, i - nStart);
                    }
                    nStart = i + 1;
                }
            }
            benchmark::DoNotOptimize(aTokens.data());
        }
    }
    for (const std::string* pText : aTexts) {
        nBytes += pText->size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
}

// The (column, row) names of the first or the last cell.
std::pair<std::string, std::string> CellNames(bool bLast)
{
    return bLast ? std::make_pair("C" + std::to_string(COLUMNS - 1), "R" + std::to_string(ROWS - 1))
                 : std::make_pair(std::string("C0"), std::string("R0"));
}

void BM_2DAGetAt(benchmark::State& state, bool bLast)
{
    C2DArray table;
    const std::string& sText = Table100x60();
    table.Parse(sText.data(), static_cast<int>(sText.size()), FALSE);
    const auto [sColumn, sRow] = CellNames(bLast);
    // Lower case, as queries often pass them: GetAt matches without regard to case.
    const CString column(sColumn.c_str());
    const CString row(sRow.c_str());
    for (auto _ : state) {
        const CString& sCell = table.GetAt(column, row);
        benchmark::DoNotOptimize(&sCell);
    }
}

void BM_UnorderedMapGetAt(benchmark::State& state, bool bLast)
{
    // The same cells keyed by "COLUMN\tROW".
    std::unordered_map<std::string, std::string> map;
    C2DArray table;
    const std::string& sText = Table100x60();
    table.Parse(sText.data(), static_cast<int>(sText.size()), FALSE);
    for (int y = 0; y < ROWS; y++) {
        for (int x = 0; x < COLUMNS; x++) {
            const std::string sKey = "C" + std::to_string(x) + "\tR" + std::to_string(y);
            map.emplace(sKey, std::string(static_cast<const char*>(table.GetAtPoint(CPoint(x, y)))));
        }
    }
    const auto [sColumn, sRow] = CellNames(bLast);
    std::string sKey;
    sKey.reserve(32);
    for (auto _ : state) {
        sKey.assign(sColumn);
        sKey += '\t';
        sKey += sRow;
        auto it = map.find(sKey);
        benchmark::DoNotOptimize(it);
    }
}

// The rule set of the query entry: the demo set's save and THAC0 tables, or generated ones of
// the same shape (levels "1".."30" as columns; save labels or class labels as rows).
struct SQuerySet {
    SQuerySet()
    {
        static const char* const SAVES[] = { "SaveWar", "SaveWiz", "SavePrs", "SaveRog", "SaveMONK",
            "SaveCnDH", "SaveCnG", "THAC0" };
        std::vector<std::string> aLevels;
        for (int n = 1; n <= 30; n++) {
            aLevels.push_back(std::to_string(n));
        }
        for (const char* szName : SAVES) {
            if (const std::string* pText = FindDemoTable(szName)) {
                set.Table(szName, *pText);
                continue;
            }
            bDemo = false;
            std::vector<std::vector<std::string>> aRows;
            const bool bThac0 = strcmp(szName, "THAC0") == 0;
            const std::vector<std::string> aRowNames = bThac0
                ? std::vector<std::string> { "MAGE", "FIGHTER", "CLERIC", "THIEF", "BARD", "PALADIN", "DRUID",
                      "RANGER", "SORCERER", "MONK" }
                : std::vector<std::string> { "DEATH", "WANDS", "POLY", "BREATH", "SPELL" };
            for (const std::string& sRow : aRowNames) {
                std::vector<std::string> aRow { sRow };
                for (int n = 1; n <= 30; n++) {
                    aRow.push_back(std::to_string(bThac0 ? 20 - n / 2 : 16 - n / 3));
                }
                aRows.push_back(aRow);
            }
            set.Table(szName, "0", aLevels, aRows);
        }
        set.Build();
    }

    RuleSetBuilder set;
    bool bDemo = true;
};

void BM_RuleQuery(benchmark::State& state)
{
    SQuerySet query;
    const CRuleTables& rules = query.set.Rules();
    // A human fighter/mage/thief at levels 7/6/8.
    CAIObjectType type(0, 0, 1, 10, 0, 1, 0x22, -1);
    CDerivedStats stats;
    stats.m_nLevel1 = 7;
    stats.m_nLevel2 = 6;
    stats.m_nLevel3 = 8;
    const CString sDeath("DEATH");
    for (auto _ : state) {
        INT nSave = rules.GetSavingThrow(type, stats, 12, sDeath);
        INT nThac0 = rules.GetTHAC0(type, stats);
        benchmark::DoNotOptimize(nSave);
        benchmark::DoNotOptimize(nThac0);
    }
    if (!query.bDemo) {
        state.SetLabel("generated tables (demo sources missing)");
    }
}

// The query of BM_RuleQuery written plainly over maps of the same tables.
void BM_RuleQueryMaps(benchmark::State& state)
{
    SQuerySet query;
    const CRuleTables& rules = query.set.Rules();
    // Each table as "COLUMN\tROW" -> the cell's number, names upper case.
    auto mapOf = [](const C2DArray& table) {
        std::unordered_map<std::string, int> map;
        for (int y = 0; y < table.m_nRows; y++) {
            for (int x = 0; x < table.m_nColumns; x++) {
                const std::string sKey = UpperCase(std::string(static_cast<const char*>(table.m_aColumnNames[x])))
                    + '\t' + UpperCase(std::string(static_cast<const char*>(table.m_aRowNames[y])));
                map.emplace(sKey, CRuleTables::CellInt(table.GetAtPoint(CPoint(x, y))));
            }
        }
        return map;
    };
    const auto saveWar = mapOf(rules.m_tSaveWar);
    const auto saveWiz = mapOf(rules.m_tSaveWiz);
    const auto saveRog = mapOf(rules.m_tSaveRog);
    const auto thac0 = mapOf(rules.m_tTHAC0);
    struct SPart {
        const std::unordered_map<std::string, int>* pSave;
        const char* szClass;
        int nLevel;
    };
    const SPart aParts[3] = { { &saveWar, "FIGHTER", 7 }, { &saveWiz, "MAGE", 6 }, { &saveRog, "THIEF", 8 } };
    const std::string sSaveLabel("DEATH");
    std::string sKey;
    sKey.reserve(32);
    auto lookUp = [&sKey](const std::unordered_map<std::string, int>& map, int nLevel, const std::string& sRow) {
        sKey = std::to_string(nLevel);
        sKey += '\t';
        sKey += sRow;
        auto it = map.find(sKey);
        return it != map.end() ? it->second : 0;
    };
    auto run = [&](int& nSave, int& nThac0) {
        nSave = INT32_MAX;
        nThac0 = INT32_MAX;
        for (const SPart& part : aParts) {
            nSave = std::min(nSave, lookUp(*part.pSave, part.nLevel, sSaveLabel));
            nThac0 = std::min(nThac0, lookUp(thac0, part.nLevel, part.szClass));
        }
        nSave = std::clamp(nSave, 0, 20);
    };
    // The same answers as the engine's, or the comparison means nothing.
    int nSave = 0;
    int nThac0 = 0;
    run(nSave, nThac0);
    CAIObjectType type(0, 0, 1, 10, 0, 1, 0x22, -1);
    CDerivedStats stats;
    stats.m_nLevel1 = 7;
    stats.m_nLevel2 = 6;
    stats.m_nLevel3 = 8;
    if (nSave != rules.GetSavingThrow(type, stats, 12, CString("DEATH")) || nThac0 != rules.GetTHAC0(type, stats)) {
        state.SkipWithError("the plain query answers differently from the engine's");
        return;
    }
    for (auto _ : state) {
        run(nSave, nThac0);
        benchmark::DoNotOptimize(nSave);
        benchmark::DoNotOptimize(nThac0);
    }
}

void BM_RuleQueryLowerBoundCells(benchmark::State& state)
{
    SQuerySet query;
    const CRuleTables& rules = query.set.Rules();
    // The same six cells: the DEATH save of the fighter, mage and thief and their THAC0, at the
    // indices the names resolve to.
    struct SCell {
        const C2DArray* pTable;
        CPoint pt;
    };
    auto at = [](const C2DArray& table, const char* szColumn, const char* szRow) {
        CPoint pt(-1, -1);
        for (int x = 0; x < table.m_nColumns; x++) {
            if (table.m_aColumnNames[x] == CString(szColumn)) {
                pt.x = x;
                break;
            }
        }
        for (int y = 0; y < table.m_nRows; y++) {
            if (table.m_aRowNames[y] == CString(szRow)) {
                pt.y = y;
                break;
            }
        }
        return SCell { &table, pt };
    };
    const SCell aCells[6] = { at(rules.m_tSaveWar, "7", "DEATH"), at(rules.m_tSaveWiz, "6", "DEATH"),
        at(rules.m_tSaveRog, "8", "DEATH"), at(rules.m_tTHAC0, "7", "FIGHTER"), at(rules.m_tTHAC0, "6", "MAGE"),
        at(rules.m_tTHAC0, "8", "THIEF") };
    for (auto _ : state) {
        INT nSum = 0;
        for (const SCell& cell : aCells) {
            nSum += CRuleTables::CellInt(cell.pTable->GetAtPoint(cell.pt));
        }
        benchmark::DoNotOptimize(nSum);
    }
}

void BM_DerivedStatsUpdate(benchmark::State& state)
{
    CDerivedStats base;
    CDerivedStats bonus;
    CDerivedStats active;
    base.m_nSTR = 16;
    base.m_nMaxHitPoints = 40;
    base.m_nLevel1 = 5;
    bonus.m_nSTR = 2;
    bonus.m_nMaxHitPoints = 5;
    for (auto _ : state) {
        active = base;
        active += bonus;
        benchmark::DoNotOptimize(&active);
    }
}

// The update of BM_DerivedStatsUpdate written plainly: the block and the (empty) lists copied,
// then every statistic added and clamped.
void BM_StatsUpdateLoop(benchmark::State& state)
{
    constexpr int STATS = CDerivedStatsTemplate::STAT_COUNT;
    constexpr int LISTS = 32;
    struct SStats {
        unsigned char aBlock[STATS_TEMPLATE_SIZE];
        LONG aValues[STATS];
        std::vector<DWORD> aLists[LISTS];
    };
    std::vector<LONG> aMin(STATS);
    std::vector<LONG> aMax(STATS);
    for (int i = 0; i < STATS; i++) {
        aMin[i] = i % 3 == 0 ? -20 : 0;
        aMax[i] = i % 3 == 0 ? 20 : 255 + i;
    }
    auto pBase = std::make_unique<SStats>();
    auto pBonus = std::make_unique<SStats>();
    auto pActive = std::make_unique<SStats>();
    for (int i = 0; i < STATS; i++) {
        pBase->aValues[i] = i % 7;
        pBonus->aValues[i] = i % 5 == 0 ? 2 : 0;
    }
    for (auto _ : state) {
        SStats& active = *pActive;
        memcpy(active.aBlock, pBase->aBlock, sizeof(active.aBlock));
        memcpy(active.aValues, pBase->aValues, sizeof(active.aValues));
        for (int i = 0; i < LISTS; i++) {
            active.aLists[i] = pBase->aLists[i];
        }
        for (int i = 0; i < STATS; i++) {
            active.aValues[i] = std::clamp(active.aValues[i] + pBonus->aValues[i], aMin[i], aMax[i]);
        }
        benchmark::DoNotOptimize(&active);
        benchmark::ClobberMemory();
    }
}

void BM_LowerBoundMemcpy2x688(benchmark::State& state)
{
    std::vector<unsigned char> aBase(STATS_TEMPLATE_SIZE, 1);
    std::vector<unsigned char> aBonus(STATS_TEMPLATE_SIZE, 2);
    std::vector<unsigned char> aActive(STATS_TEMPLATE_SIZE, 0);
    for (auto _ : state) {
        memcpy(aActive.data(), aBase.data(), STATS_TEMPLATE_SIZE);
        benchmark::ClobberMemory();
        memcpy(aActive.data(), aBonus.data(), STATS_TEMPLATE_SIZE);
        benchmark::DoNotOptimize(aActive.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_2DAParse, 100x60, false);
BENCHMARK_CAPTURE(BM_WhitespaceSplitLowerBound, 100x60, false);
BENCHMARK_CAPTURE(BM_2DAParse, demo_set, true);
BENCHMARK_CAPTURE(BM_WhitespaceSplitLowerBound, demo_set, true);
BENCHMARK_CAPTURE(BM_2DAGetAt, first, false);
BENCHMARK_CAPTURE(BM_UnorderedMapGetAt, first, false);
BENCHMARK_CAPTURE(BM_2DAGetAt, last, true);
BENCHMARK_CAPTURE(BM_UnorderedMapGetAt, last, true);
BENCHMARK(BM_RuleQuery);
BENCHMARK(BM_RuleQueryMaps);
BENCHMARK(BM_RuleQueryLowerBoundCells);
BENCHMARK(BM_DerivedStatsUpdate);
BENCHMARK(BM_StatsUpdateLoop);
BENCHMARK(BM_LowerBoundMemcpy2x688);

int main(int argc, char** argv)
{
    // The application object of the rule set never needs a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RunBenchmarksWithRatios(argc, argv,
        {
            { "BM_2DAParse/100x60", "BM_WhitespaceSplitLowerBound/100x60" },
            { "BM_2DAParse/demo_set", "BM_WhitespaceSplitLowerBound/demo_set" },
            { "BM_2DAGetAt/first", "BM_UnorderedMapGetAt/first" },
            { "BM_2DAGetAt/last", "BM_UnorderedMapGetAt/last" },
            { "BM_RuleQuery", "BM_RuleQueryMaps" },
            { "BM_RuleQuery", "BM_RuleQueryLowerBoundCells" },
            { "BM_DerivedStatsUpdate", "BM_StatsUpdateLoop" },
            { "BM_DerivedStatsUpdate", "BM_LowerBoundMemcpy2x688" },
        });
}
