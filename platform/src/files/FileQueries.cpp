// The current folder, the program's path, the temporary folder, free space and full paths.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "PlFilesCommon.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"
#include "win32/SysInfo.h"

namespace {

// Stores s in a buffer of nSize bytes the classic way: its length when it fits with the zero,
// else the size needed (with the zero) and the buffer untouched.
DWORD CopyOut(const std::string& s, LPSTR lpBuffer, DWORD nSize)
{
    // "/tmp" needs 5 bytes: with nSize 5 it is copied and 4 is returned, with nSize 4 the result
    // is 5. A result of at least nSize therefore tells the caller that nothing was stored.
    if (lpBuffer == nullptr || s.size() + 1 > nSize) {
        return static_cast<DWORD>(s.size() + 1);
    }
    memcpy(lpBuffer, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

BOOL Fail(DWORD dwError)
{
    SetLastError(dwError);
    return FALSE;
}

// statvfs of the folder named by szPath (NULL: the current folder).
BOOL StatFileSystem(LPCSTR szPath, struct statvfs& sv)
{
    std::string sHostPath = ".";
    if (szPath != nullptr && *szPath != '\0') {
        DWORD dwError = ERROR_SUCCESS;
        if (!CPlPathResolver::Instance().Resolve(
                szPath, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
            // The name stands for a folder here, so a missing one is reported as a missing path.
            return Fail(dwError == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : dwError);
        }
    }
    if (statvfs(sHostPath.c_str(), &sv) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    return TRUE;
}

} // namespace

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == nullptr) {
        SetLastError(PlFileErrorFromErrno(errno));
        return 0;
    }
    return CopyOut(buffer, lpBuffer, nBufferLength);
}

// Changes the folder of the whole process, so relative host paths and GetCurrentDirectory in every
// thread follow it.
BOOL SetCurrentDirectory(LPCSTR lpPathName)
{
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    if (!CPlPathResolver::Instance().Resolve(
            lpPathName, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
        return Fail(dwError);
    }
    struct stat st;
    if (stat(sHostPath.c_str(), &st) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    // Checked before chdir, whose ENOTDIR would otherwise be reported as ERROR_PATH_NOT_FOUND.
    if (!S_ISDIR(st.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (chdir(sHostPath.c_str()) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    return TRUE;
}

// Gives the path of the running program whatever module is passed, as the handle is ignored.
// Unlike CopyOut, it fills a short buffer with a cut path.
DWORD GetModuleFileName(HMODULE, LPSTR lpFilename, DWORD nSize)
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the code below works with nLength and writes the zero
    // itself.
    ssize_t nLength = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (nLength < 0) {
        SetLastError(PlFileErrorFromErrno(errno));
        return 0;
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    size_t nCopy = static_cast<size_t>(nLength);
    // A 20-byte path with nSize 10 stores 9 bytes and a zero, sets ERROR_INSUFFICIENT_BUFFER and
    // returns 10. A result equal to nSize thus marks a cut path.
    if (nCopy + 1 > nSize) {
        memcpy(lpFilename, buffer, nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    memcpy(lpFilename, buffer, nCopy);
    lpFilename[nCopy] = '\0';
    return static_cast<DWORD>(nCopy);
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    char buffer[PATH_MAX];
    DWORD nLength = GetEnvironmentVariable("TMPDIR", buffer, sizeof(buffer));
    // An unset, empty or oversized TMPDIR falls back to "/tmp".
    std::string sPath = nLength > 0 && nLength < sizeof(buffer) ? std::string(buffer, nLength) : "/tmp";
    // Leaves exactly one slash at the end: "/var/tmp//" and "/var/tmp" both give "/var/tmp/",
    // while the root stays "/".
    while (sPath.size() > 1 && sPath.back() == '/') {
        sPath.pop_back();
    }
    if (sPath != "/") {
        sPath += '/';
    }
    return CopyOut(sPath, lpBuffer, nBufferLength);
}

BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
    LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters)
{
    BOOL bSucceeds = FALSE;
    DWORD aHooked[4] = {};
    // An installed test answer takes the place of the real file system, including a simulated
    // failure.
    if (PlHookedDiskFreeSpace(&bSucceeds, &aHooked[0], &aHooked[1], &aHooked[2], &aHooked[3])) {
        if (!bSucceeds) {
            return Fail(ERROR_NOT_READY);
        }
        LPDWORD apOut[4] = { lpSectorsPerCluster, lpBytesPerSector, lpNumberOfFreeClusters, lpTotalNumberOfClusters };
        for (int i = 0; i < 4; i++) {
            if (apOut[i] != nullptr) {
                *apOut[i] = aHooked[i];
            }
        }
        return TRUE;
    }
    struct statvfs sv;
    if (!StatFileSystem(lpRootPathName, sv)) {
        return FALSE;
    }
    // One cluster is one block of the file system, made of 512-byte sectors when it divides.
    uint64_t nBlock = sv.f_frsize != 0 ? sv.f_frsize : sv.f_bsize;
    // Keeps the block size within a DWORD and away from zero, as it is a divisor below.
    if (nBlock == 0 || nBlock > 0x10000000u) {
        nBlock = 4096;
    }
    // A 4096-byte block is reported as 8 sectors of 512 bytes; a block that 512 does not divide
    // becomes one sector of its own size.
    DWORD nBytesPerSector = nBlock % 512 == 0 ? 512 : static_cast<DWORD>(nBlock);
    DWORD nSectorsPerCluster = static_cast<DWORD>(nBlock / nBytesPerSector);
    // Sizes are capped just below 2 GB, so a caller multiplying the results in signed 32 bits does
    // not overflow. With 4096-byte blocks a large disk shows 524287 clusters, or 2147479552 bytes.
    const uint64_t nLimit = 0x7FFFFFFFu;
    uint64_t nFree = std::min<uint64_t>(static_cast<uint64_t>(sv.f_bavail) * nBlock, nLimit);
    uint64_t nTotal = std::min<uint64_t>(static_cast<uint64_t>(sv.f_blocks) * nBlock, nLimit);
    if (lpSectorsPerCluster != nullptr) {
        *lpSectorsPerCluster = nSectorsPerCluster;
    }
    if (lpBytesPerSector != nullptr) {
        *lpBytesPerSector = nBytesPerSector;
    }
    if (lpNumberOfFreeClusters != nullptr) {
        *lpNumberOfFreeClusters = static_cast<DWORD>(nFree / nBlock);
    }
    if (lpTotalNumberOfClusters != nullptr) {
        *lpTotalNumberOfClusters = static_cast<DWORD>(nTotal / nBlock);
    }
    return TRUE;
}

// Reports full 64-bit byte counts, without the cap of GetDiskFreeSpace. Each output pointer may be
// null.
BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
    PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    BOOL bSucceeds = FALSE;
    ULONGLONG nAvailable = 0;
    if (PlHookedDiskFreeSpaceEx(&bSucceeds, &nAvailable)) {
        if (!bSucceeds) {
            return Fail(ERROR_NOT_READY);
        }
        // The hook holds a single number, so the total and both free counts all receive it.
        for (PULARGE_INTEGER p : { lpFreeBytesAvailableToCaller, lpTotalNumberOfBytes, lpTotalNumberOfFreeBytes }) {
            if (p != nullptr) {
                p->QuadPart = nAvailable;
            }
        }
        return TRUE;
    }
    struct statvfs sv;
    if (!StatFileSystem(lpDirectoryName, sv)) {
        return FALSE;
    }
    // statvfs counts blocks in units of f_frsize; f_bsize is used only when that is zero.
    uint64_t nBlock = sv.f_frsize != 0 ? sv.f_frsize : sv.f_bsize;
    if (lpFreeBytesAvailableToCaller != nullptr) {
        // f_bavail leaves out blocks reserved for privileged users, while f_bfree below includes
        // them.
        lpFreeBytesAvailableToCaller->QuadPart = static_cast<uint64_t>(sv.f_bavail) * nBlock;
    }
    if (lpTotalNumberOfBytes != nullptr) {
        lpTotalNumberOfBytes->QuadPart = static_cast<uint64_t>(sv.f_blocks) * nBlock;
    }
    if (lpTotalNumberOfFreeBytes != nullptr) {
        lpTotalNumberOfFreeBytes->QuadPart = static_cast<uint64_t>(sv.f_bfree) * nBlock;
    }
    return TRUE;
}

// Builds the path with Translate alone and makes no check here that the file exists.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    if (!CPlPathResolver::Instance().Translate(lpFileName, sHostPath, &dwError)) {
        SetLastError(dwError);
        return 0;
    }
    DWORD nResult = CopyOut(sHostPath, lpBuffer, nBufferLength);
    if (lpFilePart != nullptr) {
        *lpFilePart = nullptr;
        // The result equals the path's length only if CopyOut stored it, so the pointer never
        // leads into an unfilled buffer. For "/a/b" it points at "b"; the root has no file part.
        if (nResult == sHostPath.size() && sHostPath != "/") {
            *lpFilePart = lpBuffer + sHostPath.rfind('/') + 1;
        }
    }
    return nResult;
}
