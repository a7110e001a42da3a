#include "CPlIniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

#include "PlFilesCommon.h"
#include "win32/FileWriteHooks.h"
#include "win32/PathResolver.h"

namespace {

// Larger files are not ini files; reading one would only waste memory.
constexpr off_t INI_SIZE_LIMIT = 64 * 1024 * 1024;

// Never destroyed: a global object's destructor may still write an ini file at exit.
std::mutex& WriteLock()
{
    static std::mutex* s_pLock = new std::mutex;
    return *s_pLock;
}

// The errno value that stands for a file error code that did not come from a system call.
int ErrnoFromFileError(DWORD dwError)
{
    switch (dwError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// Reads the whole file at sHostPath. FALSE with *pdwError (and *pnErrno); ERROR_FILE_NOT_FOUND
// when it is gone.
BOOL ReadWhole(const std::string& sHostPath, std::string& sText, DWORD* pdwError, int* pnErrno = nullptr)
{
    int nUnused = 0;
    if (pnErrno == nullptr) {
        pnErrno = &nUnused;
    }
    int fd = open(sHostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *pnErrno = errno;
        *pdwError = PlFileErrorFromErrno(errno);
        return FALSE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *pnErrno = errno;
        *pdwError = PlFileErrorFromErrno(errno);
        close(fd);
        return FALSE;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > INI_SIZE_LIMIT) {
        close(fd);
        *pnErrno = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EACCES;
        *pdwError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    sText.clear();
    sText.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *pnErrno = errno;
            *pdwError = PlFileErrorFromErrno(errno);
            close(fd);
            return FALSE;
        }
        if (n == 0) {
            break;
        }
        if (sText.size() + static_cast<size_t>(n) > static_cast<size_t>(INI_SIZE_LIMIT)) {
            close(fd);
            *pnErrno = EFBIG;
            *pdwError = ERROR_ACCESS_DENIED;
            return FALSE;
        }
        sText.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return TRUE;
}

BOOL WriteAll(int fd, const std::string& sText)
{
    size_t nDone = 0;
    while (nDone < sText.size()) {
        ssize_t n = PlWrite(fd, sText.data() + nDone, sText.size() - nDone);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return FALSE;
        }
        nDone += static_cast<size_t>(n);
    }
    return TRUE;
}

// Replaces the file at sHostPath with sText: temporary file, flush, rename, flush of the folder.
// FALSE with *pdwError and *pnErrno, the file untouched.
BOOL ReplaceFile(const std::string& sHostPath, const std::string& sText, DWORD* pdwError, int* pnErrno)
{
    static std::atomic<unsigned> s_nCounter { 0 };
    std::string sFolder = PlHostFolderOf(sHostPath);
    std::string sName = sHostPath.substr(sHostPath.rfind('/') + 1);

    // The new file gets the old one's permission bits; a new file gets the usual ones.
    mode_t mode = 0666;
    struct stat st;
    BOOL bExisted = stat(sHostPath.c_str(), &st) == 0;
    if (bExisted) {
        mode = st.st_mode & 07777;
    }
    std::string sTemp = sFolder + "/." + sName + "." + std::to_string(getpid()) + "."
        + std::to_string(s_nCounter++) + ".tmp";
    int fd = open(sTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) {
        unlink(sTemp.c_str());
        fd = open(sTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (fd < 0) {
        *pnErrno = errno;
        *pdwError = PlFileErrorFromErrno(errno);
        return FALSE;
    }
    BOOL bOk = WriteAll(fd, sText);
    int nErrno = errno;
    if (bOk && bExisted) {
        fchmod(fd, mode);
    }
    if (bOk && fsync(fd) != 0) {
        bOk = FALSE;
        nErrno = errno;
    }
    if (close(fd) != 0 && bOk) {
        bOk = FALSE;
        nErrno = errno;
    }
    if (bOk && rename(sTemp.c_str(), sHostPath.c_str()) != 0) {
        bOk = FALSE;
        nErrno = errno;
    }
    if (!bOk) {
        unlink(sTemp.c_str());
        *pnErrno = nErrno != 0 ? nErrno : EIO;
        *pdwError = PlFileErrorFromErrno(*pnErrno);
        return FALSE;
    }
    // Make the rename itself durable.
    int fdFolder = open(sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0) {
        fsync(fdFolder);
        close(fdFolder);
    }
    if (!bExisted) {
        CPlPathResolver::Instance().Forget(sFolder);
    }
    return TRUE;
}

} // namespace

BOOL CPlIniFile::Read(LPCSTR szFile, CPlIniDocument& doc, BOOL* pbExists)
{
    doc.Parse("", 0);
    *pbExists = FALSE;
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    if (!CPlPathResolver::Instance().Resolve(
            szFile, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError)) {
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) {
            return TRUE;
        }
        SetLastError(dwError);
        return FALSE;
    }
    std::string sText;
    if (!ReadWhole(sHostPath, sText, &dwError)) {
        if (dwError == ERROR_FILE_NOT_FOUND) {
            return TRUE;
        }
        SetLastError(dwError);
        return FALSE;
    }
    doc.Parse(sText.data(), sText.size());
    *pbExists = TRUE;
    return TRUE;
}

BOOL CPlIniFile::Update(LPCSTR szFile, const std::function<BOOL(CPlIniDocument&)>& fnEdit, int* pnErrno)
{
    int nErrno = 0;
    if (pnErrno == nullptr) {
        pnErrno = &nErrno;
    }
    *pnErrno = 0;
    std::lock_guard<std::mutex> lock(WriteLock());
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            szFile, CPlPathResolver::RESOLVE_FOR_WRITE, sHostPath, &dwError, &bExists)) {
        *pnErrno = ErrnoFromFileError(dwError);
        SetLastError(dwError);
        return FALSE;
    }
    CPlIniDocument doc;
    if (bExists) {
        struct stat st;
        if (stat(sHostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
            // A read-only ini file stays as it is, as it would anywhere else.
            *pnErrno = EACCES;
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        std::string sText;
        if (!ReadWhole(sHostPath, sText, &dwError, pnErrno)) {
            if (dwError != ERROR_FILE_NOT_FOUND) {
                SetLastError(dwError);
                return FALSE;
            }
            *pnErrno = 0;
        }
        doc.Parse(sText.data(), sText.size());
    }
    if (!fnEdit(doc)) {
        return TRUE;
    }
    if (!ReplaceFile(sHostPath, doc.Serialize(), &dwError, pnErrno)) {
        SetLastError(dwError);
        return FALSE;
    }
    return TRUE;
}
