/*
 * Implements Win32-style events on the shared wait machinery. SetEvent, ResetEvent and PulseEvent
 * go through WithEvent, which finds the state and changes it under the kernel lock. Set and Pulse
 * broadcast, and the woken threads in PlWaitForStates then ask IsSignalled and take the event with
 * Acquire.
 */
#include "win32/Kernel.h"

#include "KernelInternal.h"

namespace {

class PlEventState : public PlWaitState {
public:
    PlEventState(bool bManualReset, bool bSignalled)
        : m_bManualReset(bManualReset)
        , m_bSignalled(bSignalled)
    {
    }

    // Signalled, or pulsed while this waiter was already waiting and a release is left.
    bool IsSignalled(const PlWaitContext& ctx) override
    {
        // A wait begun at generation 4 passes a pulse numbered 5, since 4 < 5; a wait begun after
        // that pulse starts at 5 and stays blocked.
        return m_bSignalled || (m_nPulseReleases > 0 && ctx.nStartGeneration < m_nPulseGeneration);
    }

    DWORD Acquire(const PlWaitContext&) override
    {
        if (m_bSignalled) {
            if (!m_bManualReset) {
                m_bSignalled = false;
            }
        } else {
            // Not signalled, so a pulse let this waiter through: use up one of its releases.
            --m_nPulseReleases;
        }
        return WAIT_OBJECT_0;
    }

    void AddWaiter() override { ++m_nWaiters; }
    void RemoveWaiter() override { --m_nWaiters; }

    void Set()
    {
        m_bSignalled = true;
        PlKernelBroadcast();
    }

    // Needs no broadcast, since clearing the flag cannot release a waiter.
    void Reset() { m_bSignalled = false; }

    // The waiters present now may go (all, or one for an auto-reset event); later ones may not.
    void Pulse()
    {
        m_bSignalled = false;
        if (m_nWaiters > 0) {
            m_nPulseGeneration = PlNextGeneration();
            // Replaces any count left from an earlier pulse instead of adding to it.
            m_nPulseReleases = m_bManualReset ? m_nWaiters : 1;
            PlKernelBroadcast();
        }
    }

private:
    const bool m_bManualReset;
    bool m_bSignalled;
    int m_nWaiters = 0;
    uint64_t m_nPulseGeneration = 0;
    int m_nPulseReleases = 0;
};

template <class F> BOOL WithEvent(HANDLE hEvent, F f)
{
    // The shared pointer keeps the state alive if the handle is closed before f runs.
    std::shared_ptr<PlEventState> pState = PlStateAs<PlEventState>(hEvent);
    if (!pState) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    f(*pState);
    return TRUE;
}

} // namespace

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    // If the name finds an existing event, the lambda is not run and both flags are ignored.
    return PlCreateObject<PlEventState>(lpName,
        [&] { return std::make_shared<PlEventState>(bManualReset != FALSE, bInitialState != FALSE); });
}

HANDLE CreateEventA(
    LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    return CreateEvent(lpEventAttributes, bManualReset, bInitialState, lpName);
}

BOOL SetEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](PlEventState& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](PlEventState& e) { e.Reset(); });
}

BOOL PulseEvent(HANDLE hEvent)
{
    return WithEvent(hEvent, [](PlEventState& e) { e.Pulse(); });
}
