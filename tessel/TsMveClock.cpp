// The movie clock: microseconds in 64 bits from the steady clock (nothing wraps), or a clock a
// test put in (TsMveTestHooks.h).
#include <chrono>
#include <thread>

#include "TsMvePlayer.h"
#include "TsMveTestHooks.h"

namespace {

// The steady clock. A wait sleeps until about 1 ms before its target, then spins, so it ends
// close to the target without burning a whole period.
class CMveRealClock : public CMveClock {
public:
    ULONGLONG Now() override
    {
        const auto t = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
    }
    void WaitUntil(ULONGLONG nTarget) override
    {
        ULONGLONG nNow = Now();
        if (nTarget > nNow + 1000u) {
            std::this_thread::sleep_for(std::chrono::microseconds(nTarget - nNow - 1000u));
        }
        while (Now() < nTarget) {
            std::this_thread::yield();
        }
    }
    void Spin() override { std::this_thread::yield(); }
};

CMveRealClock g_realClock;
CMveClock* g_pClock = &g_realClock;

} // namespace

void MveTestSetClock(CMveClock* pClock)
{
    g_pClock = pClock != nullptr ? pClock : &g_realClock;
}

CMveClock* MveTestGetClock()
{
    return g_pClock;
}

ULONGLONG MveTestClockPeriod()
{
    return g_mve.bClock ? g_mve.nPeriod : 0;
}

ULONGLONG MveTestClockDeadline()
{
    return g_mve.bClock ? g_mve.nDeadline : 0;
}

ULONGLONG MveNow()
{
    return g_pClock->Now();
}

void MveClockSpin()
{
    g_pClock->Spin();
}

void MveClockCreate(ULONGLONG nPeriod)
{
    if (g_mve.bClock && g_mve.nPeriod == nPeriod) {
        return;
    }
    MveClockWait();
    g_mve.nPeriod = nPeriod;
    g_mve.bClock = TRUE;
    g_mve.nDeadline = MveNow() + nPeriod;
}

void MveClockWait()
{
    if (!g_mve.bClock) {
        return;
    }
    g_pClock->WaitUntil(g_mve.nDeadline);
    g_mve.nDeadline += g_mve.nPeriod;
}

void MveClockPace()
{
    g_mve.bLate = FALSE;
    if (g_mve.bClock) {
        const ULONGLONG nTarget = g_mve.nDeadline + g_mve.nPeriod / 4u;
        g_pClock->WaitUntil(nTarget);
        g_mve.nDeadline += g_mve.nPeriod;
        const ULONGLONG nNow = MveNow();
        const ULONGLONG nLateness = nNow > nTarget ? nNow - nTarget : 0;
        g_mve.bLate = nLateness > g_mve.nPeriod / 2u && !g_mve.bDropMark;
    }
    g_mve.bDropMark = FALSE;
}

void MveClockRestart(ULONGLONG nDelay)
{
    if (g_mve.bClock) {
        g_mve.nDeadline = MveNow() + nDelay;
    }
}

void MveClockStop()
{
    g_mve.bClock = FALSE;
    g_mve.nPeriod = 0;
    g_mve.nDeadline = 0;
}
