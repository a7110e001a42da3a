// Runs the benchmarks of a program and prints, after them, the ratio of each entry's real time
// to its reference's, so that every measurement is read beside its reference from the same run.
//
// A reference does the same work as its entry, done competently, on the same data. Where no such
// reference exists, a measurement of less work (a memcpy of the bytes, a blit that skips a step)
// may stand beside the entry as a bound: its name says "LowerBound", and its ratio is printed as
// "above lower bound", not as a comparison.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console output, plus each run's real time kept for the ratios. With repetitions
// (--benchmark_repetitions=N) the median of the repetitions is kept.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred) {
                m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            const std::string sName = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[sName] = Seconds(run);
                m_medians[sName] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_medians[sName]) {
                m_times[sName] = Seconds(run);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, double> m_times; // seconds per iteration
    std::vector<std::string> m_errors; // "NAME: message" of each run that stopped with an error

private:
    // In one unit whatever unit each benchmark reports in.
    static double Seconds(const Run& run)
    {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, bool> m_medians;
};

// The (entry, reference) pairs registered by a program's files beside their benchmarks, in
// registration order; main hands them to RunBenchmarksWithRatios.
inline std::vector<std::pair<std::string, std::string>>& RegisteredBenchRatios()
{
    static std::vector<std::pair<std::string, std::string>> s_aRatios;
    return s_aRatios;
}

// Registers one pair at program start: static const CBenchRatio s("BM_X", "BM_Y");
struct CBenchRatio {
    CBenchRatio(const char* szEntry, const char* szReference)
    {
        RegisteredBenchRatios().emplace_back(szEntry, szReference);
    }
};

// TRUE when the reference named is a lower bound rather than a comparison.
inline bool IsLowerBound(const std::string& sReference)
{
    return sReference.find("LowerBound") != std::string::npos;
}

// The line of one pair: "ratio ENTRY / REFERENCE: R" for a reference, "above lower bound ENTRY /
// BOUND: R" for a lower bound.
inline std::string RatioLine(const std::string& sEntry, const std::string& sReference, double dEntry, double dReference)
{
    char szRatio[32];
    snprintf(szRatio, sizeof(szRatio), "%.2f", dEntry / dReference);
    return (IsLowerBound(sReference) ? "above lower bound " : "ratio ") + sEntry + " / " + sReference + ": " + szRatio;
}

// Initialises the library with the command line, runs the selected benchmarks and prints the
// line of each pair (entry, reference) that both ran (RatioLine), then the benchmarks that stopped
// with an error. Answers the program's exit code: 1 for an unknown argument or when a benchmark
// stopped with an error.
inline int RunBenchmarksWithRatios(int& argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [sEntry, sReference] : ratios) {
        auto entry = reporter.m_times.find(sEntry);
        auto reference = reporter.m_times.find(sReference);
        if (entry != reporter.m_times.end() && reference != reporter.m_times.end() && reference->second > 0) {
            printf("%s\n", RatioLine(sEntry, sReference, entry->second, reference->second).c_str());
        }
    }
    for (const std::string& sError : reporter.m_errors) {
        printf("error %s\n", sError.c_str());
    }
    benchmark::Shutdown();
    return reporter.m_errors.empty() ? 0 : 1;
}
