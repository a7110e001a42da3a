/*
 * Checks rand() and srand() against a second implementation of the generator. ReferenceSequence
 * computes the expected draws for a seed, and the tests compare them with what rand() returns: in
 * order for one thread, as a sorted whole for several. The seed is state shared by all callers, so
 * each test that draws calls srand first.
 */
#include "win32/Random.h"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The classic formula, written out independently of the platform.
std::vector<int> ReferenceSequence(uint32_t nSeed, size_t nCount)
{
    std::vector<int> values;
    for (size_t i = 0; i < nCount; ++i) {
        // Unsigned arithmetic wraps at 32 bits, as the formula requires. Seed 1 gives 2745024, and
        // 2745024 >> 16 is 41, the first value expected below.
        nSeed = nSeed * 214013u + 2531011u;
        values.push_back(static_cast<int>((nSeed >> 16) & 0x7FFF));
    }
    return values;
}

TEST(KernelRandom, SeedOneGivesTheClassicSequence)
{
    srand(1);
    const int rgExpected[] = { 41, 18467, 6334, 26500, 19169 };
    for (int nExpected : rgExpected) {
        EXPECT_EQ(rand(), nExpected);
    }
    // std::rand is the same generator.
    std::srand(1);
    EXPECT_EQ(std::rand(), 41);
    EXPECT_EQ(RAND_MAX, 32767);
}

TEST(KernelRandom, ValuesStayInRangeAndFollowTheFormula)
{
    srand(12345);
    const std::vector<int> expected = ReferenceSequence(12345, 200000);
    int nMax = 0;
    for (int nExpected : expected) {
        const int nValue = rand();
        ASSERT_EQ(nValue, nExpected);
        ASSERT_GE(nValue, 0);
        nMax = std::max(nMax, nValue);
    }
    EXPECT_EQ(nMax, 32767);
}

TEST(KernelRandom, ProgramsDefinitionReplacesTheCLibrarys)
{
    // The rand this program calls lives in the program itself, not in the C library.
    Dl_info info;
    // dladdr answers 0 when it finds no loaded object for the address; otherwise dli_fname is the
    // path of the object holding it.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&rand), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    EXPECT_EQ(std::string(info.dli_fname).find("libc."), std::string::npos) << info.dli_fname;
}

TEST(KernelRandom, ThreadsDrawingTogetherShareOneSequence)
{
    constexpr size_t THREADS = 4;
    constexpr size_t DRAWS = 20000;
    srand(7);
    // Sized before the threads start, so each one appends to its own inner vector and the outer
    // one never moves.
    std::vector<std::vector<int>> drawn(THREADS);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < THREADS; ++t) {
        threads.emplace_back([&drawn, t] {
            for (size_t i = 0; i < DRAWS; ++i) {
                drawn[t].push_back(rand());
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Every step of the sequence went to exactly one caller.
    std::vector<int> all;
    for (const std::vector<int>& v : drawn) {
        all.insert(all.end(), v.begin(), v.end());
    }
    std::vector<int> expected = ReferenceSequence(7, THREADS * DRAWS);
    // Which thread gets which draw varies from run to run, so only the sorted contents can be
    // compared.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

} // namespace
