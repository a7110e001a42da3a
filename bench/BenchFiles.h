// Files the benchmarks generate as fixtures.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "PlTypes.h"
#include "TsUtil.h"

// Creates (or empties) the host file and writes the bytes; FALSE on any failure.
inline BOOL WriteHostFile(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return FALSE;
    }
    const BOOL bWritten = nSize <= 0xFFFFFFFFu && WriteFull(fd, pData, static_cast<DWORD>(nSize));
    return close(fd) == 0 && bWritten;
}
