// Scripts: reading compiled script text, beside a plain reference from the same run.
//
//   BM_ReadCompiledScript/{100, 500} / BM_ScanScriptNumbersLowerBound/{same}
//       CAIScript::ReadFromBuffer of a generated script of 100 and 500 blocks (each: an OR group
//       of two triggers and a plain one, two responses of two actions), against one pass over the
//       same bytes that collects every number and quoted string into a flat array (no records,
//       no tags matched). The two sizes show that the read stays linear in the text's length.
//
// After the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CAIScript.h"

namespace {

// The compiled text of a script of nBlocks blocks.
std::string ScriptBenchText(int nBlocks)
{
    CAIScript script;
    for (int nBlock = 0; nBlock < nBlocks; nBlock++) {
        CAICondition condition;
        condition.AddTrigger(CAITrigger(CAITRIGGER_OR, 2));
        CAITrigger global(0x400F, 1);
        global.m_string1 = "GLOBALLAMPS_LIT";
        condition.AddTrigger(global);
        condition.AddTrigger(CAITrigger(2, CAIObjectType(200, 0, 0, 0, 0, 0, 0), 0));
        condition.AddTrigger(CAITrigger(0x4023, nBlock));
        CAIResponseSet set;
        for (int nResponse = 0; nResponse < 2; nResponse++) {
            CAIResponse response;
            response.m_weight = 50;
            CAIAction move(23, CPoint(100 + nBlock, 200), 0, 0);
            move.m_target.m_name = "LampPost";
            response.AddAction(move);
            CAIAction set1(30, CAIObjectType::ANYONE, 2, 0, 0);
            set1.m_string1 = "GLOBALLAMPS_LIT";
            response.AddAction(set1);
            set.Add(response);
        }
        script.Add(condition, set);
    }
    CString sText;
    script.WriteToText(sText);
    return std::string(static_cast<const char*>(sText), static_cast<size_t>(sText.GetLength()));
}

void BM_ReadCompiledScript(benchmark::State& state)
{
    const std::string sText = ScriptBenchText(static_cast<int>(state.range(0)));
    CAIScript script;
    for (auto _ : state) {
        script.ReadFromBuffer(reinterpret_cast<const BYTE*>(sText.data()), static_cast<INT>(sText.size()));
        benchmark::DoNotOptimize(script.GetBlockCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sText.size()));
}

// The reference: every number and every quoted string of the text, in one pass.
void BM_ScanScriptNumbersLowerBound(benchmark::State& state)
{
    const std::string sText = ScriptBenchText(static_cast<int>(state.range(0)));
    std::vector<long> aNumbers;
    std::vector<std::string> aStrings;
    for (auto _ : state) {
        aNumbers.clear();
        aStrings.clear();
        const char* p = sText.data();
        const char* end = p + sText.size();
        while (p < end) {
            if (*p == '"') {
                const char* pStart = ++p;
                while (p < end && *p != '"') {
                    p++;
                }
                aStrings.emplace_back(pStart, p);
                p++;
            } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
                const bool bNegative = *p == '-';
                if (bNegative) {
                    p++;
                }
                long n = 0;
                while (p < end && *p >= '0' && *p <= '9') {
                    n = n * 10 + (*p - '0');
                    p++;
                }
                aNumbers.push_back(bNegative ? -n : n);
            } else {
                p++;
            }
        }
        benchmark::DoNotOptimize(aNumbers.data());
        benchmark::DoNotOptimize(aStrings.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sText.size()));
}

BENCHMARK(BM_ReadCompiledScript)->Arg(100)->Arg(500);
BENCHMARK(BM_ScanScriptNumbersLowerBound)->Arg(100)->Arg(500);
const CBenchRatio s_ratioRead100("BM_ReadCompiledScript/100", "BM_ScanScriptNumbersLowerBound/100");
const CBenchRatio s_ratioRead500("BM_ReadCompiledScript/500", "BM_ScanScriptNumbersLowerBound/500");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
