// Calls on names: delete, move, copy, folders and attributes.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "CPlOpenFileTable.h"
#include "PlFilesCommon.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"

namespace {

// Carries out the Win32-style name calls on POSIX files. Each call first has the path resolver
// turn the caller's name into a host path, then checks the file's mode and identity, makes the
// system call and turns a failure's errno into the last error. Delete, move and copy consult the
// shared open-file table by device and inode, and hold its lock from that check until the work is
// done. Calls that add or remove a name then make the resolver forget the folders concerned, or
// later lookups could use stale listings.
BOOL IsReadOnly(const struct stat& st)
{
    // Read-only means that nobody has a write bit: 0444 is read-only, 0644 is not, whoever is
    // asking.
    return (st.st_mode & 0222) == 0;
}

BOOL Fail(DWORD dwError)
{
    SetLastError(dwError);
    return FALSE;
}

// Resolves an existing name and stats it. FALSE with the last error set.
BOOL ResolveExisting(LPCSTR szPath, std::string& sHostPath, struct stat& st)
{
    DWORD dwError = ERROR_SUCCESS;
    if (!CPlPathResolver::Instance().Resolve(
            szPath, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
        return Fail(dwError);
    }
    // The name can vanish after it was resolved, so this can still fail. The device and inode it
    // yields are what callers later match against the open-file table.
    if (stat(sHostPath.c_str(), &st) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    return TRUE;
}

// Copies the bytes of fdFrom to fdTo. FALSE with errno.
BOOL CopyBytes(int fdFrom, int fdTo)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fdFrom, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return FALSE;
        }
        if (n == 0) {
            return TRUE;
        }
        // A write may take fewer bytes than asked, for instance when PlWrite's budget runs short,
        // so the rest of the block is offered again until it is all written or fails.
        ssize_t nDone = 0;
        while (nDone < n) {
            ssize_t w = PlWrite(fdTo, buffer + nDone, static_cast<size_t>(n - nDone));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                // A write of zero bytes sets no errno, so one is supplied here for the caller to
                // translate.
                if (w == 0) {
                    errno = EIO;
                }
                return FALSE;
            }
            nDone += w;
        }
    }
}

// Copies the regular file sFrom (already checked) to sTo, which must not exist when bExclusive
// and is otherwise replaced in place. FALSE with the last error set; a half-made target that this
// call created is removed.
BOOL CopyRegularFile(const std::string& sFrom, const std::string& sTo, BOOL bExclusive)
{
    // The path may name something else by now. O_NONBLOCK keeps the open from hanging on a pipe,
    // and the fstat below checks the file actually opened.
    int fdFrom = open(sFrom.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fdFrom < 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    struct stat st;
    if (fstat(fdFrom, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fdFrom);
        return Fail(ERROR_ACCESS_DENIED);
    }
    int nFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (bExclusive ? O_EXCL : O_TRUNC);
    int fdTo = open(sTo.c_str(), nFlags, 0666);
    if (fdTo < 0) {
        DWORD dwError = errno == EEXIST ? ERROR_FILE_EXISTS : PlFileErrorFromErrno(errno);
        close(fdFrom);
        return Fail(dwError);
    }
    BOOL bOk = CopyBytes(fdFrom, fdTo);
    // The calls below can overwrite errno, so the first failure's code is kept here.
    int nErrno = errno;
    // The mode given to open is cut by the umask; this sets the source's exact permission bits. A
    // read-only source is no obstacle, as the target is already open and written.
    if (bOk && fchmod(fdTo, st.st_mode & 07777) != 0) {
        bOk = FALSE;
        nErrno = errno;
    }
    // Closing can report a delayed write error, which must fail the copy, but it does not replace
    // an earlier error.
    if (close(fdTo) != 0 && bOk) {
        bOk = FALSE;
        nErrno = errno;
    }
    close(fdFrom);
    if (!bOk) {
        // Only O_EXCL proves that this call made the file; a target that was overwritten in place
        // is left there.
        if (bExclusive) {
            unlink(sTo.c_str());
        }
        return Fail(PlFileErrorFromErrno(nErrno));
    }
    return TRUE;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string LastComponent(const std::string& sHostPath)
{
    return sHostPath.substr(sHostPath.rfind('/') + 1);
}

} // namespace

BOOL DeleteFile(LPCSTR lpFileName)
{
    std::string sHostPath;
    struct stat st;
    if (!ResolveExisting(lpFileName, sHostPath, st)) {
        return FALSE;
    }
    // unlink asks for write permission on the folder, not on the file, so a read-only file must be
    // refused here.
    if (S_ISDIR(st.st_mode) || IsReadOnly(st)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    CPlOpenFileTable& table = CPlOpenFileTable::Instance();
    // Held through the unlink, so that code taking the same lock cannot change the table between
    // the check and the removal.
    std::lock_guard<std::mutex> lock(table.Lock());
    if (table.BlocksDelete(st.st_dev, st.st_ino)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (unlink(sHostPath.c_str()) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    CPlPathResolver::Instance().Forget(PlHostFolderOf(sHostPath));
    return TRUE;
}

// Renames a file or folder without replacing another one. An existing target is accepted only if
// it is the source itself, and only a regular file can move to another file system.
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    std::string sFrom;
    struct stat stFrom;
    if (!ResolveExisting(lpExistingFileName, sFrom, stFrom)) {
        return FALSE;
    }
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    std::string sTo;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bToExists = FALSE;
    if (!resolver.Resolve(lpNewFileName, CPlPathResolver::RESOLVE_FOR_WRITE, sTo, &dwError, &bToExists)) {
        return Fail(dwError);
    }
    if (bToExists) {
        struct stat stTo;
        // Moving "save.dat" to "SAVE.DAT" finds the file itself as the target. Equal device and
        // inode show this, whereas any other existing target, or one that cannot be checked, is
        // refused.
        if (stat(sTo.c_str(), &stTo) == 0 && stTo.st_dev == stFrom.st_dev && stTo.st_ino == stFrom.st_ino) {
            // Only the case changes: take the new name exactly as given.
            std::string sGiven;
            if (!resolver.Translate(lpNewFileName, sGiven, &dwError)) {
                return Fail(dwError);
            }
            sTo = PlHostFolderOf(sTo) + "/" + LastComponent(sGiven);
            if (sTo == sFrom) {
                return TRUE;
            }
        } else {
            return Fail(ERROR_ALREADY_EXISTS);
        }
    }
    CPlOpenFileTable& table = CPlOpenFileTable::Instance();
    std::lock_guard<std::mutex> lock(table.Lock());
    if (S_ISREG(stFrom.st_mode) && table.BlocksDelete(stFrom.st_dev, stFrom.st_ino)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // RENAME_NOREPLACE makes the kernel refuse a target that appeared after the lookup. It is left
    // out for a change of case, where the target found was the source.
    int nResult = renameat2(AT_FDCWD, sFrom.c_str(), AT_FDCWD, sTo.c_str(), bToExists ? 0 : RENAME_NOREPLACE);
    // EINVAL also results from moving a folder into itself; the plain rename then fails in the
    // same way.
    if (nResult != 0 && errno == EINVAL && !bToExists) {
        // A file system without the no-replace flag: the check above has to do.
        nResult = rename(sFrom.c_str(), sTo.c_str());
    }
    // A folder skips this branch and ends with ERROR_NOT_SAME_DEVICE.
    if (nResult != 0 && errno == EXDEV && S_ISREG(stFrom.st_mode)) {
        // Another file system: copy, then delete the original.
        if (!CopyRegularFile(sFrom, sTo, TRUE)) {
            return FALSE;
        }
        if (unlink(sFrom.c_str()) != 0) {
            // Translated before the copy is removed, because the second unlink may change errno.
            DWORD dwUnlinkError = PlFileErrorFromErrno(errno);
            unlink(sTo.c_str());
            return Fail(dwUnlinkError);
        }
        nResult = 0;
    }
    if (nResult != 0) {
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : PlFileErrorFromErrno(errno));
    }
    resolver.Forget(PlHostFolderOf(sFrom));
    resolver.Forget(PlHostFolderOf(sTo));
    if (S_ISDIR(stFrom.st_mode)) {
        resolver.ForgetAll(); // kept listings below the old folder name are stale
    }
    return TRUE;
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    std::string sFrom;
    struct stat stFrom;
    if (!ResolveExisting(lpExistingFileName, sFrom, stFrom)) {
        return FALSE;
    }
    if (!S_ISREG(stFrom.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    std::string sTo;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bToExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            lpNewFileName, CPlPathResolver::RESOLVE_FOR_WRITE, sTo, &dwError, &bToExists)) {
        return Fail(dwError);
    }
    CPlOpenFileTable& table = CPlOpenFileTable::Instance();
    std::lock_guard<std::mutex> lock(table.Lock());
    // Asks for the source as a reader that lets others only read.
    if (!table.MayOpen(stFrom.st_dev, stFrom.st_ino, GENERIC_READ, FILE_SHARE_READ)) {
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (bToExists) {
        struct stat stTo;
        if (stat(sTo.c_str(), &stTo) == 0) {
            if (bFailIfExists) {
                return Fail(ERROR_FILE_EXISTS);
            }
            if (!S_ISREG(stTo.st_mode) || IsReadOnly(stTo)) {
                return Fail(ERROR_ACCESS_DENIED);
            }
            // Opening the target truncates it, so copying a file onto itself would empty the
            // source before it is read.
            if ((stTo.st_dev == stFrom.st_dev && stTo.st_ino == stFrom.st_ino)
                || table.IsOpen(stTo.st_dev, stTo.st_ino)) {
                return Fail(ERROR_SHARING_VIOLATION);
            }
        }
    }
    // Exclusive creation also catches a target that appears after the lookup; only a target
    // already found, with bFailIfExists false, is overwritten.
    if (!CopyRegularFile(sFrom, sTo, !bToExists || bFailIfExists)) {
        return FALSE;
    }
    CPlPathResolver::Instance().Forget(PlHostFolderOf(sTo));
    return TRUE;
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            lpPathName, CPlPathResolver::RESOLVE_FOR_WRITE, sHostPath, &dwError, &bExists)) {
        return Fail(dwError);
    }
    if (bExists) {
        return Fail(ERROR_ALREADY_EXISTS);
    }
    if (mkdir(sHostPath.c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a parent folder is missing, hence a path error rather than
        // a file error.
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : PlFileErrorFromErrno(errno));
    }
    CPlPathResolver::Instance().Forget(PlHostFolderOf(sHostPath));
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR lpPathName)
{
    std::string sHostPath;
    struct stat st;
    if (!ResolveExisting(lpPathName, sHostPath, st)) {
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        return Fail(ERROR_DIRECTORY);
    }
    if (rmdir(sHostPath.c_str()) != 0) {
        // POSIX lets rmdir report a folder with contents by either code.
        return Fail(
            errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : PlFileErrorFromErrno(errno));
    }
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    // Both listings are outdated: that of the removed folder and that of its parent.
    resolver.Forget(sHostPath);
    resolver.Forget(PlHostFolderOf(sHostPath));
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR lpFileName)
{
    std::string sHostPath;
    struct stat st;
    if (!ResolveExisting(lpFileName, sHostPath, st)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY | (IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : 0);
    }
    // NORMAL is reported only when there is no other attribute to report.
    return IsReadOnly(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// Only the read-only attribute has an effect; other bits are ignored, and a folder succeeds
// unchanged.
BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    std::string sHostPath;
    struct stat st;
    if (!ResolveExisting(lpFileName, sHostPath, st)) {
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        return TRUE;
    }
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        mode &= static_cast<mode_t>(~0222);
    } else if (IsReadOnly(st)) {
        // Only the owner regains writing: 0444 becomes 0644. A file that already has a write bit,
        // such as 0664, keeps its mode.
        mode |= S_IWUSR;
    }
    // chmod needs ownership of the file, so a request that changes nothing succeeds without
    // calling it.
    if (mode != (st.st_mode & 07777) && chmod(sHostPath.c_str(), mode) != 0) {
        return Fail(PlFileErrorFromErrno(errno));
    }
    return TRUE;
}
