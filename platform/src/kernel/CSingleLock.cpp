/*
 * Holds a sync object for a scope, releasing it on destruction if still acquired. The object is
 * not owned and must outlive the lock.
 */
#include "afx/CSingleLock.h"

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject)
    , m_hObject(pObject != NULL ? pObject->m_hObject : NULL)
    , m_bAcquired(FALSE)
{
    if (bInitialLock) {
        Lock();
    }
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    if (m_pObject == NULL) {
        return FALSE;
    }
    // A repeated Lock does not reach the object again, so one Unlock is enough.
    if (!m_bAcquired) {
        m_bAcquired = m_pObject->Lock(dwTimeOut);
    }
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    if (m_bAcquired && m_pObject != NULL) {
        m_bAcquired = !m_pObject->Unlock();
    }
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_bAcquired && m_pObject != NULL) {
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    }
    return !m_bAcquired;
}
