/*
 * Wraps a recursive critical section as a CSyncObject, going straight to its mutex except for
 * finite timeouts. The base's m_hObject stays NULL, so the base destructor has no handle to close.
 */
#include "afx/CCriticalSection.h"

CCriticalSection::CCriticalSection()
    : CSyncObject(NULL)
{
    InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    pthread_mutex_lock(&m_sect.m_mutex);
    return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout)
{
    // Almost every lock waits for ever (CSingleLock's default): straight to the mutex.
    if (dwTimeout == INFINITE) {
        pthread_mutex_lock(&m_sect.m_mutex);
        return TRUE;
    }
    return PlEnterCriticalSectionTimed(&m_sect, dwTimeout);
}

BOOL CCriticalSection::Unlock()
{
    pthread_mutex_unlock(&m_sect.m_mutex);
    return TRUE;
}
