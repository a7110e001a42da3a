// Helpers shared by the sources of the files area (not part of the public interface).
#pragma once

#include <string>

#include "PlTypes.h"
#include "win32/Errors.h"

// The error code that stands for a failed POSIX file call's errno, as the file functions report
// it (ENOENT: ERROR_FILE_NOT_FOUND, ENOTDIR: ERROR_PATH_NOT_FOUND, EISDIR: ERROR_ACCESS_DENIED ...).
DWORD PlFileErrorFromErrno(int nErrno);

// The folder part of a host path (everything before the last slash; "/" for a file in the root).
std::string PlHostFolderOf(const std::string& sHostPath);
