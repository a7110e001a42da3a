/*
 * Holds the application's archive lock for the object's lifetime, or does nothing when no
 * application exists.
 */
#include "CArchiveLock.h"

#include "CTessel.h"

CArchiveLock::CArchiveLock()
    : m_pcs(g_pTessel != NULL ? &g_pTessel->m_csResArchives : NULL)
{
    if (m_pcs != NULL) {
        EnterCriticalSection(m_pcs);
    }
}

CArchiveLock::~CArchiveLock()
{
    if (m_pcs != NULL) {
        LeaveCriticalSection(m_pcs);
    }
}

void CArchiveLock::SleepUnlocked(DWORD nMilliseconds)
{
    // Gives up one level only, so a thread holding the lock twice still blocks others while it
    // sleeps.
    if (m_pcs != NULL) {
        LeaveCriticalSection(m_pcs);
    }
    Sleep(nMilliseconds);
    if (m_pcs != NULL) {
        EnterCriticalSection(m_pcs);
    }
}
