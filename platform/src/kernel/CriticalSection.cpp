/*
 * Builds Win32 critical sections on recursive pthread mutexes. A section must be initialized
 * before use and deleted only when no thread holds it.
 */
#include "win32/Kernel.h"

#include <cerrno>
#include <ctime>

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Lets the owning thread enter again without deadlock; it must leave as often as it entered.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&lpCriticalSection->m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD)
{
    // The spin count is ignored.
    InitializeCriticalSection(lpCriticalSection);
    return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_destroy(&lpCriticalSection->m_mutex);
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_lock(&lpCriticalSection->m_mutex);
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_unlock(&lpCriticalSection->m_mutex);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    return pthread_mutex_trylock(&lpCriticalSection->m_mutex) == 0 ? TRUE : FALSE;
}

BOOL PlEnterCriticalSectionTimed(LPCRITICAL_SECTION lpCriticalSection, DWORD dwMilliseconds)
{
    if (dwMilliseconds == INFINITE) {
        EnterCriticalSection(lpCriticalSection);
        return TRUE;
    }
    if (dwMilliseconds == 0) {
        return TryEnterCriticalSection(lpCriticalSection);
    }
    // pthread_mutex_timedlock measures on the real-time clock; a lock wait is short enough that
    // a clock change during it does not matter.
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += static_cast<time_t>(dwMilliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(dwMilliseconds % 1000) * 1000000L;
    // tv_nsec must stay below one second or the timed lock is refused. Waiting 1250 ms from a
    // clock at .9 s gives 1,150,000,000 ns, which becomes one more second and 150,000,000 ns.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int nResult;
    do {
        // The deadline is absolute, so a retry does not lengthen the wait.
        nResult = pthread_mutex_timedlock(&lpCriticalSection->m_mutex, &deadline);
    } while (nResult == EINTR);
    return nResult == 0 ? TRUE : FALSE;
}
