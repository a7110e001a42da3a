#include "win32/Time.h"

#include "KernelInternal.h"

#include <chrono>
#include <map>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT PERIOD_MIN = 1;
constexpr UINT PERIOD_MAX = 1000000;

struct CTimer {
    Clock::time_point m_due;
    std::chrono::milliseconds m_period;
    bool m_bPeriodic;
    UINT m_fuEvent;
    LPTIMECALLBACK m_pfnCallback;
    DWORD_PTR m_dwUser;
};

// The timer thread and its table. The table is made on the first timeSetEvent and never
// destroyed; its thread starts with the first timer and sleeps on the condition variable while no
// timer is set, until the program's end or a test ends it (PlStopIdleTimerThread): the next timer
// then starts a new one.
class CTimerQueue {
public:
    // The timer's first due time is one period from now on the queue's clock.
    UINT Add(CTimer timer)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        timer.m_due = Now() + timer.m_period;
        if (!m_thread.joinable()) {
            const unsigned nGeneration = m_nGeneration;
            m_thread = std::thread([this, nGeneration] { Run(nGeneration); });
        }
        do {
            ++m_nLastId;
        } while (m_nLastId == 0 || m_timers.count(m_nLastId) != 0);
        m_timers[m_nLastId] = timer;
        m_signal.notify_all();
        return m_nLastId;
    }

    MMRESULT Kill(UINT uTimerID)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_timers.erase(uTimerID) == 0) {
            return MMSYSERR_INVALPARAM;
        }
        m_signal.notify_all();
        // A callback of this timer running right now is waited for, unless it is the caller.
        if (std::this_thread::get_id() != m_threadId) {
            while (m_uRunning == uTimerID) {
                m_signal.wait(lock);
            }
        }
        return TIMERR_NOERROR;
    }

    // Ends the thread when no timer is set and none is firing; FALSE (and nothing done) otherwise.
    BOOL StopIdleThread()
    {
        std::thread thread;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_timers.empty() || m_uRunning != 0) {
                return FALSE;
            }
            // The running thread sees another generation and returns; a timer set from now on
            // starts a thread of the new generation.
            m_nGeneration++;
            thread = std::move(m_thread);
            m_signal.notify_all();
        }
        if (thread.joinable()) {
            thread.join();
        }
        return TRUE;
    }

    // The test clock: while it is on, the thread's time stands still except when the test moves it.
    void HookClock(bool bHook)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (bHook && !m_bHooked) {
            m_hookedNow = Clock::now();
        }
        m_bHooked = bHook;
        m_signal.notify_all();
    }

    // Moves the test clock on. From any thread but the timer thread, it returns once every tick
    // due by the new time has been fired and its callback has returned; from a callback it only
    // moves the clock (the thread fires what is due after the callback).
    void AdvanceClock(std::chrono::milliseconds duration)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_bHooked) {
            return;
        }
        m_hookedNow += duration;
        m_signal.notify_all();
        if (std::this_thread::get_id() == m_threadId) {
            return;
        }
        m_signal.wait(lock, [this] { return !m_bHooked || (m_uRunning == 0 && !AnyDue()); });
    }

private:
    Clock::time_point Now() const { return m_bHooked ? m_hookedNow : Clock::now(); }

    bool AnyDue() const
    {
        const Clock::time_point now = Now();
        for (const auto& entry : m_timers) {
            if (entry.second.m_due <= now) {
                return true;
            }
        }
        return false;
    }

    void Run(unsigned nGeneration)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_threadId = std::this_thread::get_id();
        for (;;) {
            if (nGeneration != m_nGeneration) {
                return;
            }
            if (m_timers.empty()) {
                m_signal.wait(lock);
                continue;
            }
            auto next = m_timers.begin();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
                if (it->second.m_due < next->second.m_due) {
                    next = it;
                }
            }
            const Clock::time_point now = Now();
            if (next->second.m_due > now) {
                if (m_bHooked) {
                    m_signal.wait(lock); // the test clock moves only by AdvanceClock
                    continue;
                }
                // A copy: the timer may be killed (its entry erased) while this thread sleeps.
                const Clock::time_point due = next->second.m_due;
                m_signal.wait_until(lock, due);
                continue;
            }
            const UINT uId = next->first;
            const CTimer timer = next->second;
            if (timer.m_bPeriodic) {
                // Keep the cadence: from the due time, not from now. More than a whole period
                // behind, drop the missed ticks instead of firing them in a burst.
                next->second.m_due += timer.m_period;
                if (next->second.m_due + timer.m_period <= now) {
                    next->second.m_due = now + timer.m_period;
                }
            } else {
                m_timers.erase(next);
            }
            m_uRunning = uId;
            lock.unlock();
            Fire(uId, timer);
            lock.lock();
            m_uRunning = 0;
            m_signal.notify_all();
        }
    }

    static void Fire(UINT uId, const CTimer& timer)
    {
        if ((timer.m_fuEvent & TIME_CALLBACK_EVENT_SET) != 0) {
            SetEvent(reinterpret_cast<HANDLE>(timer.m_pfnCallback));
        } else if ((timer.m_fuEvent & TIME_CALLBACK_EVENT_PULSE) != 0) {
            PulseEvent(reinterpret_cast<HANDLE>(timer.m_pfnCallback));
        } else {
            timer.m_pfnCallback(uId, 0, timer.m_dwUser, 0, 0);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_signal;
    std::map<UINT, CTimer> m_timers;
    UINT m_nLastId = 0;
    UINT m_uRunning = 0;
    unsigned m_nGeneration = 0;
    std::thread::id m_threadId;
    std::thread m_thread;
    bool m_bHooked = false;
    Clock::time_point m_hookedNow;
};

CTimerQueue& Timers()
{
    static CTimerQueue* s_pQueue = new CTimerQueue;
    return *s_pQueue;
}

} // namespace

MMRESULT timeSetEvent(UINT uDelay, UINT, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent)
{
    if (uDelay < PERIOD_MIN || uDelay > PERIOD_MAX || lpTimeProc == nullptr) {
        return 0;
    }
    CTimer timer;
    timer.m_period = std::chrono::milliseconds(uDelay);
    timer.m_bPeriodic = (fuEvent & TIME_PERIODIC) != 0;
    timer.m_fuEvent = fuEvent;
    timer.m_pfnCallback = lpTimeProc;
    timer.m_dwUser = dwUser;
    return Timers().Add(timer);
}

MMRESULT timeKillEvent(UINT uTimerID)
{
    return Timers().Kill(uTimerID);
}

BOOL PlStopIdleTimerThread()
{
    return Timers().StopIdleThread();
}

void PlHookTimerClock(BOOL bHook)
{
    Timers().HookClock(bHook != FALSE);
}

void PlAdvanceTimerClock(DWORD dwMilliseconds)
{
    Timers().AdvanceClock(std::chrono::milliseconds(dwMilliseconds));
}

MMRESULT timeBeginPeriod(UINT uPeriod)
{
    return uPeriod >= PERIOD_MIN && uPeriod <= PERIOD_MAX ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT uPeriod)
{
    return timeBeginPeriod(uPeriod);
}

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc)
{
    if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    ptc->wPeriodMin = PERIOD_MIN;
    ptc->wPeriodMax = PERIOD_MAX;
    return TIMERR_NOERROR;
}
