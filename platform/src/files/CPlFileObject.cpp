/*
 * Ties the life of a host file descriptor to that of its open-file table entry and finds the
 * object behind a handle.
 */
#include "CPlFileObject.h"

#include <unistd.h>

#include <mutex>

#include "CPlOpenFileTable.h"
#include "PlFilesCommon.h"

CPlFileObject::CPlFileObject(int fd, dev_t dev, ino_t ino, DWORD dwAccess)
    : m_fd(fd)
    , m_dev(dev)
    , m_ino(ino)
    , m_dwAccess(dwAccess)
{
}

CPlFileObject::~CPlFileObject()
{
    CPlOpenFileTable& table = CPlOpenFileTable::Instance();
    // Held across both steps, so nobody holding the lock sees the entry gone with the descriptor
    // still open.
    std::lock_guard<std::mutex> lock(table.Lock());
    table.Remove(m_dev, m_ino, this);
    close(m_fd);
}

CPlFileObject* CPlFileObject::FromHandle(HANDLE hFile)
{
    // The dynamic_cast also turns away handles of other kernel objects.
    CPlFileObject* pFile = dynamic_cast<CPlFileObject*>(PlFromHandle(hFile));
    if (pFile == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pFile;
}
