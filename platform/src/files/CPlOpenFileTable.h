// CPlOpenFileTable: the files that are open through the layer, by device and inode, with the
// access and share mode of each open handle. It lets CreateFile refuse opens that an earlier
// handle's share mode forbids and DeleteFile/MoveFile refuse to touch a file that is open.
//
// Thread-safety: callers take Lock() around a check and the change that depends on it (the open
// or the deletion), so that no other thread slips in between.
#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "PlTypes.h"

class CPlOpenFileTable {
public:
    static CPlOpenFileTable& Instance();

    std::mutex& Lock() { return m_lock; }

    // TRUE when a new handle with dwAccess (GENERIC_*) and dwShare (FILE_SHARE_*) fits with every
    // handle open on the file. The caller holds Lock().
    BOOL MayOpen(dev_t dev, ino_t ino, DWORD dwAccess, DWORD dwShare) const;
    // TRUE when some open handle does not allow deletion (FILE_SHARE_DELETE). The caller holds Lock().
    BOOL BlocksDelete(dev_t dev, ino_t ino) const;
    // TRUE when any handle is open on the file. The caller holds Lock().
    BOOL IsOpen(dev_t dev, ino_t ino) const;

    // Records / forgets one handle. The caller holds Lock().
    void Add(dev_t dev, ino_t ino, DWORD dwAccess, DWORD dwShare, const void* pOwner);
    void Remove(dev_t dev, ino_t ino, const void* pOwner);

private:
    struct COpen {
        DWORD m_dwAccess;
        DWORD m_dwShare;
        const void* m_pOwner;
    };
    std::mutex m_lock;
    std::map<std::pair<dev_t, ino_t>, std::vector<COpen>> m_opens;
};
