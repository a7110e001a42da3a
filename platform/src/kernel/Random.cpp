// rand and srand of the program: one process-wide generator with the classic runtime formula.
//
// These definitions take the place of the C library's: the linker resolves every rand() and
// std::rand() of the program's own code to them (a program's definition comes before the shared
// C library's). The C library's generator is never used.
#include "win32/Random.h"

#include <atomic>
#include <cstdint>

namespace {

std::atomic<uint32_t> g_nSeed { 1 };

} // namespace

extern "C" void srand(unsigned int nSeed) noexcept
{
    g_nSeed.store(nSeed, std::memory_order_relaxed);
}

extern "C" int rand() noexcept
{
    // One compare-and-swap per step: concurrent callers each get their own step of the sequence.
    uint32_t nOld = g_nSeed.load(std::memory_order_relaxed);
    uint32_t nNew;
    do {
        nNew = nOld * 214013u + 2531011u;
    } while (!g_nSeed.compare_exchange_weak(nOld, nNew, std::memory_order_relaxed));
    return static_cast<int>((nNew >> 16) & 0x7FFF);
}
