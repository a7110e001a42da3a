// CPlFileObject: the kernel object behind a file HANDLE from CreateFile. It owns the host file
// descriptor and its entry in the open-file table; CloseHandle deletes it, which closes both.
#pragma once

#include <sys/types.h>

#include "PlTypes.h"
#include "win32/KernelObject.h"

class CPlFileObject : public PlKernelObject {
public:
    // Takes over fd, which the caller has just recorded in the open-file table (under its lock).
    CPlFileObject(int fd, dev_t dev, ino_t ino, DWORD dwAccess);
    ~CPlFileObject() override;

    // The file object behind hFile, or nullptr with ERROR_INVALID_HANDLE.
    static CPlFileObject* FromHandle(HANDLE hFile);

    int m_fd;
    dev_t m_dev;
    ino_t m_ino;
    DWORD m_dwAccess; // GENERIC_READ / GENERIC_WRITE as asked for
};
