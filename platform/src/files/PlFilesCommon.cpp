#include "PlFilesCommon.h"

#include <cerrno>

DWORD PlFileErrorFromErrno(int nErrno)
{
    // Where a file call's answer differs from the general mapping: the classic file functions
    // report a directory, a busy or read-only file, a link loop and an oversized file this way,
    // and every unknown failure as an access refusal.
    switch (nErrno) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case ELOOP:
        return ERROR_INVALID_NAME;
    case EFBIG:
        return ERROR_DISK_FULL;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    default: {
        DWORD dwError = PlErrorFromErrno(nErrno);
        return dwError == ERROR_GEN_FAILURE ? ERROR_ACCESS_DENIED : dwError;
    }
    }
}

std::string PlHostFolderOf(const std::string& sHostPath)
{
    size_t nSlash = sHostPath.rfind('/');
    if (nSlash == std::string::npos) {
        return ".";
    }
    if (nSlash == 0) {
        return "/";
    }
    return sHostPath.substr(0, nSlash);
}
