// CreateFile and the calls on an open file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "CPlFileObject.h"
#include "CPlOpenFileTable.h"
#include "PlFilesCommon.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"

namespace {

// TRUE when none of the three write bits is set: 0444 is read-only, 0644 is not, as the owner's
// bit 0200 remains. The mode bits are tested rather than left to open(), because root may open a
// 0444 file for writing anyway.
BOOL IsReadOnly(const struct stat& st)
{
    return (st.st_mode & 0222) == 0;
}

HANDLE Fail(DWORD dwError)
{
    SetLastError(dwError);
    return INVALID_HANDLE_VALUE;
}

} // namespace

// The name is resolved before the table is locked; the share check, the open and the table entry
// then happen under one hold of the lock. Nothing is added to the table until the descriptor has
// passed its last check, so the failure paths have no entry to take back.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
    DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE)
{
    // Other access bits are dropped. A request with neither bit still opens the file, but ReadFile
    // and WriteFile refuse the handle.
    DWORD dwAccess = dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE);
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING
        || (dwCreationDisposition == TRUNCATE_EXISTING && !(dwAccess & GENERIC_WRITE))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    BOOL bMustExist = dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING;
    BOOL bTruncate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;

    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(lpFileName,
            bMustExist ? CPlPathResolver::RESOLVE_EXISTING : CPlPathResolver::RESOLVE_FOR_WRITE, sHostPath,
            &dwError, &bExists)) {
        return Fail(dwError);
    }

    // The host descriptor may read and write whatever the handle may; CPlFileObject checks
    // each call against the access asked for. Truncating needs a writable descriptor.
    BOOL bWriteFd = (dwAccess & GENERIC_WRITE) || bTruncate;
    // O_NONBLOCK keeps open() from waiting for a peer if the name has come to mean a FIFO since
    // the stat; it is cleared once the file is open.
    int nFlags = O_CLOEXEC | O_NONBLOCK;
    if (!bWriteFd) {
        nFlags |= O_RDONLY;
    } else if (dwAccess & GENERIC_READ) {
        nFlags |= O_RDWR;
    } else {
        nFlags |= O_WRONLY;
    }

    CPlOpenFileTable& table = CPlOpenFileTable::Instance();
    // Held until the function returns. If it were released between MayOpen and Add, two threads
    // could both pass the check with share modes that exclude each other.
    std::lock_guard<std::mutex> lock(table.Lock());
    int fd = -1;
    BOOL bExisted = FALSE;
    // Two rounds: a file may appear between the look and the creation.
    for (int nRound = 0; nRound < 2 && fd < 0; ++nRound) {
        struct stat st;
        if (stat(sHostPath.c_str(), &st) == 0) {
            bExisted = TRUE;
            if (!S_ISREG(st.st_mode)) {
                return Fail(ERROR_ACCESS_DENIED);
            }
            if (dwCreationDisposition == CREATE_NEW) {
                return Fail(ERROR_FILE_EXISTS);
            }
            // bWriteFd also covers truncation, so CREATE_ALWAYS with GENERIC_READ alone is refused
            // on a read-only file too.
            if (IsReadOnly(st) && bWriteFd) {
                return Fail(ERROR_ACCESS_DENIED);
            }
            // Truncation counts as writing here even if the handle asked only to read. The check
            // has to come before open(), since O_TRUNC empties the file at once and a refusal
            // afterwards would come too late.
            if (!table.MayOpen(
                    st.st_dev, st.st_ino, dwAccess | (bTruncate ? GENERIC_WRITE : 0), dwShareMode)) {
                return Fail(ERROR_SHARING_VIOLATION);
            }
            fd = open(sHostPath.c_str(), nFlags | (bTruncate ? O_TRUNC : 0));
            if (fd < 0) {
                return Fail(PlFileErrorFromErrno(errno));
            }
        } else if (errno != ENOENT) {
            return Fail(PlFileErrorFromErrno(errno));
        } else if (bMustExist) {
            return Fail(ERROR_FILE_NOT_FOUND);
        } else {
            mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
            // A new file is opened writable whatever was asked: OPEN_ALWAYS with GENERIC_READ gets
            // O_RDWR here, but O_RDONLY on an existing file. The mode does not limit this first
            // descriptor, so a file created as 0444 can still be filled through it.
            int nCreateFlags = (nFlags & ~O_ACCMODE) | ((dwAccess & GENERIC_READ) ? O_RDWR : O_WRONLY);
            // O_EXCL prevents opening a file that has just appeared and has not been through the
            // checks above. EEXIST leaves fd at -1, and the next round treats the file as
            // existing: CREATE_NEW then ends in ERROR_FILE_EXISTS, while OPEN_ALWAYS opens it.
            fd = open(sHostPath.c_str(), nCreateFlags | O_CREAT | O_EXCL, mode);
            if (fd < 0 && errno != EEXIST) {
                return Fail(PlFileErrorFromErrno(errno));
            }
            bExisted = FALSE;
        }
    }
    // Both rounds ended in EEXIST: the name was missing at each stat and taken at each creation.
    if (fd < 0) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st;
    // The name may have been given to another file between stat() and open(), so type, device and
    // inode are taken from the descriptor itself.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (!bExisted) {
        CPlPathResolver::Instance().Forget(PlHostFolderOf(sHostPath));
    }
    CPlFileObject* pFile = new CPlFileObject(fd, st.st_dev, st.st_ino, dwAccess);
    // The object's address tells this handle apart from others open on the same file.
    table.Add(st.st_dev, st.st_ino, dwAccess, dwShareMode, pFile);
    if (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS) {
        SetLastError(bExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    }
    return PlMakeHandle(pFile);
}

// Reads until the count is met or the file ends. With 30 bytes left and 100 asked for, read()
// gives 30, then 0, and the result is TRUE with a count of 30; at the end of the file it is TRUE
// with 0.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
    LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = 0;
    }
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return FALSE;
    }
    if (lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(pFile->m_dwAccess & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD nDone = 0;
    while (nDone < nNumberOfBytesToRead) {
        ssize_t n = read(pFile->m_fd, static_cast<char*>(lpBuffer) + nDone, nNumberOfBytesToRead - nDone);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            SetLastError(PlFileErrorFromErrno(errno));
            // Bytes read before the error have already moved the file position, so they are
            // reported.
            if (lpNumberOfBytesRead != nullptr) {
                *lpNumberOfBytesRead = nDone;
            }
            return FALSE;
        }
        if (n == 0) {
            break;
        }
        nDone += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead != nullptr) {
        *lpNumberOfBytesRead = nDone;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
    LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = 0;
    }
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return FALSE;
    }
    if (lpOverlapped != nullptr || (lpBuffer == nullptr && nNumberOfBytesToWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(pFile->m_dwAccess & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD nDone = 0;
    while (nDone < nNumberOfBytesToWrite) {
        ssize_t n
            = PlWrite(pFile->m_fd, static_cast<const char*>(lpBuffer) + nDone, nNumberOfBytesToWrite - nDone);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 is treated as a failure, since retrying it could loop forever; errno says
        // nothing then, hence the fixed error code.
        if (n <= 0) {
            SetLastError(n < 0 ? PlFileErrorFromErrno(errno) : ERROR_WRITE_FAULT);
            if (lpNumberOfBytesWritten != nullptr) {
                *lpNumberOfBytesWritten = nDone;
            }
            return FALSE;
        }
        nDone += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = nDone;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return INVALID_SET_FILE_POINTER;
    }
    int64_t nDistance = lDistanceToMove;
    if (lpDistanceToMoveHigh != nullptr) {
        // With a high half given, the low half is unsigned and must not be sign-extended over it:
        // high 1 and low 0 make 4294967296, high -1 and low -10 make -10. Without one, the low
        // half alone is a signed distance.
        nDistance
            = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32)
                | static_cast<uint32_t>(lDistanceToMove));
    }
    int nWhence = SEEK_SET;
    if (dwMoveMethod == FILE_CURRENT) {
        nWhence = SEEK_CUR;
    } else if (dwMoveMethod == FILE_END) {
        nWhence = SEEK_END;
    } else if (dwMoveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t nPosition = lseek(pFile->m_fd, static_cast<off_t>(nDistance), nWhence);
    if (nPosition < 0) {
        // The origin was checked above, so EINVAL here means a position before the start of the
        // file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : PlFileErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh != nullptr) {
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(nPosition) >> 32);
    }
    // A valid low half can equal INVALID_SET_FILE_POINTER, as at position 0x1FFFFFFFF; the cleared
    // last error lets a caller tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<uint64_t>(nPosition) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return INVALID_FILE_SIZE;
    }
    struct stat st;
    if (fstat(pFile->m_fd, &st) != 0) {
        SetLastError(PlFileErrorFromErrno(errno));
        return INVALID_FILE_SIZE;
    }
    uint64_t nSize = static_cast<uint64_t>(st.st_size);
    if (lpFileSizeHigh != nullptr) {
        *lpFileSizeHigh = static_cast<DWORD>(nSize >> 32);
    }
    // Cleared for the same reason as in SetFilePointer: a file of 4294967295 bytes has a low half
    // equal to INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(nSize & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE hFile)
{
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return FALSE;
    }
    if (!(pFile->m_dwAccess & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (fsync(pFile->m_fd) != 0) {
        SetLastError(PlFileErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

// Makes the current position the end of the file and leaves the position where it is. For a file
// of 100 bytes, position 40 cuts it to 40, and position 150 adds 50 zero bytes.
BOOL SetEndOfFile(HANDLE hFile)
{
    CPlFileObject* pFile = CPlFileObject::FromHandle(hFile);
    if (pFile == nullptr) {
        return FALSE;
    }
    // The descriptor alone would not stop this: CREATE_ALWAYS with GENERIC_READ holds a writable
    // one.
    if (!(pFile->m_dwAccess & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    off_t nPosition = lseek(pFile->m_fd, 0, SEEK_CUR);
    if (nPosition < 0 || ftruncate(pFile->m_fd, nPosition) != 0) {
        SetLastError(PlFileErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
