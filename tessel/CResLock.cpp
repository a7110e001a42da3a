/*
 * Holds one of g_pTessel's four critical sections for a scope: the constructor selects and enters
 * it, the destructor leaves it, and an object built while g_pTessel is NULL locks nothing.
 */
#include "CResLock.h"

#include "CTessel.h"

namespace {

CRITICAL_SECTION* SelectLock(CResLock::Which eWhich)
{
    if (g_pTessel == NULL) {
        return NULL;
    }
    switch (eWhich) {
    case CResLock::LISTS:
        return &g_pTessel->m_csResLists;
    case CResLock::DEMAND:
        return &g_pTessel->m_csResDemand;
    case CResLock::SERVICE:
        return &g_pTessel->m_csResService;
    case CResLock::WRITE:
        return &g_pTessel->m_csResWrite;
    }
    return NULL;
}

} // namespace

CResLock::CResLock(Which eWhich)
    : m_pcs(SelectLock(eWhich))
    , m_bHeld(FALSE)
{
    Lock();
}

CResLock::~CResLock()
{
    Unlock();
}

void CResLock::Unlock()
{
    // m_bHeld pairs one leave with each enter, so the destructor does nothing after an early
    // Unlock().
    if (m_pcs != NULL && m_bHeld) {
        m_bHeld = FALSE;
        LeaveCriticalSection(m_pcs);
    }
}

void CResLock::Lock()
{
    if (m_pcs != NULL && !m_bHeld) {
        EnterCriticalSection(m_pcs);
        m_bHeld = TRUE;
    }
}
