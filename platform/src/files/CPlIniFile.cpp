#include "CPlIniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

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
// when it is gone. *pStat (optional) receives the open file's stat, taken before its bytes are read.
BOOL ReadWhole(const std::string& sHostPath, std::string& sText, DWORD* pdwError, int* pnErrno = nullptr,
    struct stat* pStat = nullptr)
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
    if (pStat != nullptr) {
        *pStat = st;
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

// ---- the parsed files kept for reading ----------------------------------------------------------

// Kept files beyond this many are all dropped at once.
constexpr size_t KEPT_FILES_LIMIT = 32;

// One kept file: its parsed text and what the file looked like when it was read.
struct SKeptIni {
    std::shared_ptr<const CPlIniDocument> pDoc;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t nSize = 0;
    struct timespec mtime { };
    struct timespec ctime { };
    size_t nHash = 0; // of the bytes read
    size_t nBytes = 0;
    // The file had not changed within the file system's clock step before it was read, so any
    // later change moves its change time: an unchanged stat proves the kept text current.
    BOOL bSettled = FALSE;
};

std::atomic<bool> g_bCoarseTimes { false }; // PlHookIniCoarseTimes

// The stat as the reader uses it (see PlHookIniCoarseTimes).
void SeeTimes(struct stat& st)
{
    if (g_bCoarseTimes) {
        for (struct timespec* pTime : { &st.st_mtim, &st.st_ctim }) {
            pTime->tv_sec &= ~static_cast<time_t>(1);
            pTime->tv_nsec = 0;
        }
    }
}

BOOL SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// TRUE when st shows the file the entry was read from, unchanged as far as a stat can tell.
BOOL LooksUnchanged(const SKeptIni& kept, const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_dev == kept.dev && st.st_ino == kept.ino && st.st_size == kept.nSize
        && SameTime(st.st_mtim, kept.mtime) && SameTime(st.st_ctim, kept.ctime);
}

size_t HashOf(const std::string& sText)
{
    return std::hash<std::string_view>()(std::string_view(sText));
}

// The kept files by host path. The lock is held only to look up, store or drop an entry, never
// while a file is read or parsed. The generation moves at every drop, so a reading that began
// before a write through Update is not kept after it.
class CKeptIniFiles {
public:
    BOOL Find(const std::string& sHostPath, SKeptIni& kept, unsigned long long* pnGeneration)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        *pnGeneration = m_nGeneration;
        auto it = m_files.find(sHostPath);
        if (it == m_files.end()) {
            return FALSE;
        }
        kept = it->second;
        return TRUE;
    }

    void Keep(const std::string& sHostPath, const SKeptIni& kept, unsigned long long nGeneration)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (nGeneration != m_nGeneration) {
            return;
        }
        if (m_files.size() >= KEPT_FILES_LIMIT && m_files.find(sHostPath) == m_files.end()) {
            m_files.clear();
        }
        m_files[sHostPath] = kept;
    }

    void Drop(const std::string& sHostPath)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_files.erase(sHostPath);
        ++m_nGeneration;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, SKeptIni> m_files;
    unsigned long long m_nGeneration = 0;
};

CKeptIniFiles& KeptFiles()
{
    // Never destroyed: ini files are read and written while static objects are destroyed.
    static CKeptIniFiles* s_pKept = new CKeptIniFiles;
    return *s_pKept;
}

const std::shared_ptr<const CPlIniDocument>& EmptyDocument()
{
    static const std::shared_ptr<const CPlIniDocument>* s_ppEmpty
        = new std::shared_ptr<const CPlIniDocument>(std::make_shared<CPlIniDocument>());
    return *s_ppEmpty;
}

} // namespace

void PlHookIniCoarseTimes(BOOL bCoarse)
{
    g_bCoarseTimes = bCoarse != FALSE;
}

BOOL CPlIniFile::Read(LPCSTR szFile, CPlIniDocument& doc, BOOL* pbExists)
{
    std::shared_ptr<const CPlIniDocument> pDoc;
    const BOOL bOk = Read(szFile, pDoc, pbExists);
    doc = *pDoc;
    return bOk;
}

BOOL CPlIniFile::Read(LPCSTR szFile, std::shared_ptr<const CPlIniDocument>& pDoc, BOOL* pbExists)
{
    pDoc = EmptyDocument();
    *pbExists = FALSE;
    std::string sHostPath;
    DWORD dwError = ERROR_SUCCESS;
    struct stat st;
    BOOL bFound = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            szFile, CPlPathResolver::RESOLVE_EXISTING, sHostPath, &dwError, &bFound, &st)) {
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND) {
            return TRUE;
        }
        SetLastError(dwError);
        return FALSE;
    }
    SeeTimes(st);
    SKeptIni kept;
    unsigned long long nGeneration = 0;
    const BOOL bKept = KeptFiles().Find(sHostPath, kept, &nGeneration);
    if (bKept && kept.bSettled && LooksUnchanged(kept, st)) {
        pDoc = kept.pDoc;
        *pbExists = TRUE;
        return TRUE;
    }

    // The clock first, then the file's times: a change after the reading began is stamped no
    // earlier than this.
    struct timespec tNow { };
    clock_gettime(CLOCK_REALTIME_COARSE, &tNow);
    std::string sText;
    struct stat stRead;
    if (!ReadWhole(sHostPath, sText, &dwError, nullptr, &stRead)) {
        if (dwError == ERROR_FILE_NOT_FOUND) {
            return TRUE;
        }
        SetLastError(dwError);
        return FALSE;
    }
    SeeTimes(stRead);
    SKeptIni fresh;
    fresh.dev = stRead.st_dev;
    fresh.ino = stRead.st_ino;
    fresh.nSize = stRead.st_size;
    fresh.mtime = stRead.st_mtim;
    fresh.ctime = stRead.st_ctim;
    fresh.nHash = HashOf(sText);
    fresh.nBytes = sText.size();
    fresh.bSettled = PlFolderTimeSettled(stRead.st_ctim, tNow);
    if (bKept && kept.nHash == fresh.nHash && kept.nBytes == fresh.nBytes) {
        fresh.pDoc = kept.pDoc; // the same bytes: the same text
    } else {
        auto pParsed = std::make_shared<CPlIniDocument>();
        pParsed->Parse(sText.data(), sText.size());
        fresh.pDoc = std::move(pParsed);
    }
    KeptFiles().Keep(sHostPath, fresh, nGeneration);
    pDoc = fresh.pDoc;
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
    const BOOL bReplaced = ReplaceFile(sHostPath, doc.Serialize(), &dwError, pnErrno);
    // Dropped even after a failure: the reason may lie in what the file has become.
    KeptFiles().Drop(sHostPath);
    if (!bReplaced) {
        SetLastError(dwError);
        return FALSE;
    }
    return TRUE;
}
