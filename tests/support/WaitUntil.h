// Waiting in a test for something another thread or process does.
//
// A test never sleeps and hopes that the other side has got somewhere: it waits for the
// condition itself. The time limit is not a measurement but a guard against a hung run: it is
// far beyond what a machine loaded well past its cores needs under the sanitizers, so only a
// fault reaches it.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

// The longest a test waits for another thread or process to do something, in milliseconds (also
// the time-out given to a wait call that another thread ends).
inline constexpr uint32_t TEST_PATIENCE_MS = 30000;

// Polls fnDone (every millisecond) until it answers true or nMilliseconds have passed on the
// steady clock; true when it held.
template <class F> bool WaitUntil(F fnDone, uint32_t nMilliseconds = TEST_PATIENCE_MS)
{
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() >= tEnd) {
            return fnDone();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
