/*
 * Records the opens of each file, identified by device and inode, and answers from them whether
 * another open or a delete fits the share modes. Add does not check anything, so MayOpen has to be
 * asked first. No method here takes a lock itself.
 */
#include "CPlOpenFileTable.h"

#include "win32/Files.h"

CPlOpenFileTable& CPlOpenFileTable::Instance()
{
    // Never destroyed: handles closed during static destruction still find it.
    static CPlOpenFileTable* s_pTable = new CPlOpenFileTable;
    return *s_pTable;
}

BOOL CPlOpenFileTable::MayOpen(dev_t dev, ino_t ino, DWORD dwAccess, DWORD dwShare) const
{
    auto it = m_opens.find({ dev, ino });
    if (it == m_opens.end()) {
        return TRUE;
    }
    // Sharing must hold both ways: each open must allow the new access, and the new share mode
    // must allow each open's access. If one reader shares only FILE_SHARE_READ, a request for
    // GENERIC_WRITE fails whatever it shares.
    for (const COpen& open : it->second) {
        if (((dwAccess & GENERIC_READ) && !(open.m_dwShare & FILE_SHARE_READ))
            || ((dwAccess & GENERIC_WRITE) && !(open.m_dwShare & FILE_SHARE_WRITE))
            || ((open.m_dwAccess & GENERIC_READ) && !(dwShare & FILE_SHARE_READ))
            || ((open.m_dwAccess & GENERIC_WRITE) && !(dwShare & FILE_SHARE_WRITE))) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPlOpenFileTable::BlocksDelete(dev_t dev, ino_t ino) const
{
    auto it = m_opens.find({ dev, ino });
    if (it == m_opens.end()) {
        return FALSE;
    }
    for (const COpen& open : it->second) {
        if (!(open.m_dwShare & FILE_SHARE_DELETE)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPlOpenFileTable::IsOpen(dev_t dev, ino_t ino) const
{
    return m_opens.count({ dev, ino }) != 0;
}

void CPlOpenFileTable::Add(dev_t dev, ino_t ino, DWORD dwAccess, DWORD dwShare, const void* pOwner)
{
    m_opens[{ dev, ino }].push_back(COpen { dwAccess, dwShare, pOwner });
}

void CPlOpenFileTable::Remove(dev_t dev, ino_t ino, const void* pOwner)
{
    auto it = m_opens.find({ dev, ino });
    if (it == m_opens.end()) {
        return;
    }
    auto& opens = it->second;
    for (auto o = opens.begin(); o != opens.end(); ++o) {
        if (o->m_pOwner == pOwner) {
            opens.erase(o);
            break;
        }
    }
    // IsOpen only looks for the key, so an empty list left behind would make a closed file count
    // as open.
    if (opens.empty()) {
        m_opens.erase(it);
    }
}
