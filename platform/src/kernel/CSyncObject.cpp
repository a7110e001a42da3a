/*
 * Base of the sync classes: it waits on m_hObject, which derived constructors fill, and closes it
 * on destruction.
 */
#include "afx/CSyncObject.h"

CSyncObject::CSyncObject(LPCTSTR)
    : m_hObject(NULL)
{
}

CSyncObject::~CSyncObject()
{
    if (m_hObject != NULL) {
        CloseHandle(m_hObject);
        m_hObject = NULL;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    return WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0;
}

BOOL CSyncObject::Unlock(LONG, LPLONG)
{
    return TRUE;
}
