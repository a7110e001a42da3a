/*
 * Counting semaphores built on the shared kernel wait state. CreateSemaphore checks the counts and
 * makes a PlSemaphoreState, which is signalled while its count is above 0. Acquire takes one unit
 * for a wait, and ReleaseSemaphore, holding PlKernelLock, gives units back and wakes the waiters.
 */
#include "win32/Kernel.h"

#include "KernelInternal.h"

namespace {

class PlSemaphoreState : public PlWaitState {
public:
    PlSemaphoreState(LONG lCount, LONG lMaximum)
        : m_lCount(lCount)
        , m_lMaximum(lMaximum)
    {
    }

    bool IsSignalled(const PlWaitContext&) override { return m_lCount > 0; }

    DWORD Acquire(const PlWaitContext&) override
    {
        // Nothing is checked here: the caller must have seen IsSignalled return true with no
        // change to the count since, or it would drop below 0.
        --m_lCount;
        return WAIT_OBJECT_0;
    }

    BOOL Release(LONG lReleaseCount, LPLONG lpPreviousCount)
    {
        if (lReleaseCount <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Written as a subtraction so that a huge release count cannot overflow. With maximum 5
        // and count 3, releasing 3 fails because 3 > 2, and the count stays 3.
        if (lReleaseCount > m_lMaximum - m_lCount) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (lpPreviousCount != nullptr) {
            *lpPreviousCount = m_lCount;
        }
        m_lCount += lReleaseCount;
        PlKernelBroadcast();
        return TRUE;
    }

private:
    LONG m_lCount;
    const LONG m_lMaximum;
};

} // namespace

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName)
{
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return PlCreateObject<PlSemaphoreState>(
        lpName, [&] { return std::make_shared<PlSemaphoreState>(lInitialCount, lMaximumCount); });
}

HANDLE CreateSemaphoreA(
    LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName)
{
    return CreateSemaphore(lpSemaphoreAttributes, lInitialCount, lMaximumCount, lpName);
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount)
{
    std::shared_ptr<PlSemaphoreState> pState = PlStateAs<PlSemaphoreState>(hSemaphore);
    if (!pState) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    return pState->Release(lReleaseCount, lpPreviousCount);
}
