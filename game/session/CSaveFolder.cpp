// CSaveFolder (see the header).
#include "CSaveFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "CTessel.h"
#include "TsLog.h"
#include "win32/FileWriteHooks.h"
#include "win32/PathResolver.h"

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

namespace {

// One line of the log, when logging is on.
void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// A descriptor closed at the end of its scope.
class CFd {
public:
    explicit CFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~CFd() { Reset(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    // Gives the descriptor up without closing it.
    void Release() { m_fd = -1; }
    BOOL IsOpen() const { return m_fd >= 0; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

struct SEntry {
    std::string sName;
    BOOL bFolder; // a real folder (not a link to one)
    BOOL bRegular; // a regular file (not a link to one)
};

// The entries of an open folder ("." and ".." left out), each looked at without following links.
BOOL ListFolder(int fdDir, std::vector<SEntry>& aEntries)
{
    aEntries.clear();
    const int fdCopy = fcntl(fdDir, F_DUPFD_CLOEXEC, 0);
    if (fdCopy < 0) {
        return FALSE;
    }
    DIR* pDir = fdopendir(fdCopy);
    if (pDir == nullptr) {
        close(fdCopy);
        return FALSE;
    }
    rewinddir(pDir);
    while (dirent* pEntry = readdir(pDir)) {
        const std::string sName(pEntry->d_name);
        if (sName == "." || sName == "..") {
            continue;
        }
        struct stat st;
        if (fstatat(fdDir, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue; // gone meanwhile
        }
        aEntries.push_back({ sName, S_ISDIR(st.st_mode), S_ISREG(st.st_mode) });
    }
    closedir(pDir);
    return TRUE;
}

// Opens a folder of fdDir without following a link.
int OpenFolderAt(int fdDir, const std::string& sName)
{
    return openat(fdDir, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// 0: missing; 1: a real folder; 2: something else (a link, a file ...).
int KindAt(int fdDir, const std::string& sName)
{
    struct stat st;
    if (fstatat(fdDir, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    return S_ISDIR(st.st_mode) ? 1 : 2;
}

BOOL SyncFd(int fd)
{
    PlCrashPoint();
    return fsync(fd) == 0;
}

BOOL RenameAt(int fdFrom, const std::string& sFrom, int fdTo, const std::string& sTo)
{
    PlCrashPoint();
    return renameat(fdFrom, sFrom.c_str(), fdTo, sTo.c_str()) == 0;
}

// Removes the entry sName of fdDir with everything below it; a link is removed, never followed.
BOOL RemoveTree(int fdDir, const std::string& sName)
{
    const int nKind = KindAt(fdDir, sName);
    if (nKind == 0) {
        return TRUE;
    }
    if (nKind == 2) {
        PlCrashPoint();
        return unlinkat(fdDir, sName.c_str(), 0) == 0;
    }
    BOOL bOk = TRUE;
    {
        CFd fdSub(OpenFolderAt(fdDir, sName));
        std::vector<SEntry> aEntries;
        if (!fdSub.IsOpen() || !ListFolder(fdSub.Get(), aEntries)) {
            return FALSE;
        }
        for (const SEntry& entry : aEntries) {
            if (entry.bFolder) {
                bOk = RemoveTree(fdSub.Get(), entry.sName) && bOk;
            } else {
                PlCrashPoint();
                bOk = unlinkat(fdSub.Get(), entry.sName.c_str(), 0) == 0 && bOk;
            }
        }
    }
    PlCrashPoint();
    return unlinkat(fdDir, sName.c_str(), AT_REMOVEDIR) == 0 && bOk;
}

// Moves the real subfolders of folder sFrom into folder sTo (both entries of fdRoot); a name sTo
// already holds stays where it is. aMoved receives the names moved.
BOOL MoveSubfolders(int fdRoot, const std::string& sFrom, const std::string& sTo, std::vector<std::string>* pMoved)
{
    CFd fdFrom(OpenFolderAt(fdRoot, sFrom));
    CFd fdTo(OpenFolderAt(fdRoot, sTo));
    std::vector<SEntry> aEntries;
    if (!fdFrom.IsOpen() || !fdTo.IsOpen() || !ListFolder(fdFrom.Get(), aEntries)) {
        return FALSE;
    }
    BOOL bOk = TRUE;
    for (const SEntry& entry : aEntries) {
        if (!entry.bFolder || KindAt(fdTo.Get(), entry.sName) != 0) {
            bOk = bOk && !entry.bFolder;
            continue;
        }
        if (!RenameAt(fdFrom.Get(), entry.sName, fdTo.Get(), entry.sName)) {
            bOk = FALSE;
            continue;
        }
        if (pMoved != nullptr) {
            pMoved->push_back(entry.sName);
        }
    }
    return bOk;
}

// Copies the regular file sName of fdFrom into a new file of fdTo: created exclusively, written
// whole, flushed and closed.
BOOL CopyFileAt(int fdFrom, int fdTo, const std::string& sName)
{
    CFd fdIn(openat(fdFrom, sName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (!fdIn.IsOpen() || fstat(fdIn.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FALSE;
    }
    PlCrashPoint();
    CFd fdOut(openat(fdTo, sName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fdOut.IsOpen()) {
        return FALSE;
    }
    std::unique_ptr<char[]> pBuffer(new char[65536]);
    for (;;) {
        const ssize_t nRead = read(fdIn.Get(), pBuffer.get(), 65536);
        if (nRead < 0 && errno == EINTR) {
            continue;
        }
        if (nRead < 0) {
            return FALSE;
        }
        if (nRead == 0) {
            break;
        }
        ssize_t nDone = 0;
        while (nDone < nRead) {
            PlCrashPoint();
            const ssize_t nWritten = PlWrite(fdOut.Get(), pBuffer.get() + nDone, static_cast<size_t>(nRead - nDone));
            if (nWritten < 0 && errno == EINTR) {
                continue;
            }
            if (nWritten <= 0) {
                return FALSE;
            }
            nDone += nWritten;
        }
    }
    if (!SyncFd(fdOut.Get())) {
        return FALSE;
    }
    PlCrashPoint();
    const int fd = fdOut.Get();
    fdOut.Release();
    return close(fd) == 0;
}

std::string DotName(const std::string& sName, const char* szSuffix) { return "." + sName + szSuffix; }

// The resolver keeps folder listings: every folder changed here behind its back is forgotten.
void ForgetFolders(const std::string& sRootHost, const std::vector<std::string>& aNames)
{
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    resolver.Forget(sRootHost);
    for (const std::string& sName : aNames) {
        resolver.Forget(sRootHost + "/" + sName);
    }
}

// Finishes or undoes an interrupted commit of save name sName in the root fdRoot. TRUE when no
// .new or .old of the name is left.
BOOL RecoverName(int fdRoot, const std::string& sName)
{
    const std::string sNew = DotName(sName, ".new");
    const std::string sOld = DotName(sName, ".old");
    // A link or a file under one of the two names is no commit of ours: removed.
    for (const std::string* pDot : { &sNew, &sOld }) {
        if (KindAt(fdRoot, *pDot) == 2) {
            PlCrashPoint();
            unlinkat(fdRoot, pDot->c_str(), 0);
        }
    }
    const BOOL bFolder = KindAt(fdRoot, sName) == 1;
    const BOOL bAnything = KindAt(fdRoot, sName) != 0;
    const BOOL bNew = KindAt(fdRoot, sNew) == 1;
    const BOOL bOld = KindAt(fdRoot, sOld) == 1;
    if (!bNew && !bOld) {
        return TRUE;
    }
    BOOL bOk = TRUE;
    if (!bAnything && bNew && bOld) {
        // Interrupted between the two renames: the new folder was complete.
        bOk = RenameAt(fdRoot, sNew, fdRoot, sName);
        if (bOk) {
            MoveSubfolders(fdRoot, sOld, sName, nullptr);
        }
        bOk = RemoveTree(fdRoot, sOld) && bOk;
    } else if (!bAnything && bOld) {
        bOk = RenameAt(fdRoot, sOld, fdRoot, sName);
    } else {
        for (const std::string* pDot : { &sNew, &sOld }) {
            if (KindAt(fdRoot, *pDot) != 1) {
                continue;
            }
            if (bFolder) {
                MoveSubfolders(fdRoot, *pDot, sName, nullptr);
            }
            bOk = RemoveTree(fdRoot, *pDot) && bOk;
        }
    }
    if (bOk) {
        bOk = SyncFd(fdRoot);
    }
    return bOk && KindAt(fdRoot, sNew) == 0 && KindAt(fdRoot, sOld) == 0;
}

// The save name that a dot entry ".<name>.new" / ".<name>.old" belongs to (empty: none).
std::string DotEntryBase(const std::string& sEntry)
{
    if (sEntry.size() < 6 || sEntry[0] != '.') {
        return std::string();
    }
    const std::string sSuffix = sEntry.substr(sEntry.size() - 4);
    if (sSuffix != ".new" && sSuffix != ".old") {
        return std::string();
    }
    return sEntry.substr(1, sEntry.size() - 5);
}

// Makes every missing folder of the absolute host path sPath.
BOOL MakeFolders(const std::string& sPath)
{
    for (size_t p = 1; p <= sPath.size(); p++) {
        if (p < sPath.size() && sPath[p] != '/') {
            continue;
        }
        const std::string sPrefix = sPath.substr(0, p);
        struct stat st;
        if (stat(sPrefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                return FALSE;
            }
            continue;
        }
        if (mkdir(sPrefix.c_str(), 0777) != 0 && errno != EEXIST) {
            return FALSE;
        }
        CPlPathResolver::Instance().Forget(sPrefix.rfind('/') == 0 ? "/" : sPrefix.substr(0, sPrefix.rfind('/')));
    }
    return TRUE;
}

} // namespace

CSaveFolder::CSaveFolder(const CString& sRoot, const CString& sName)
    : m_sRoot(sRoot)
    , m_sName(sName)
{
}

BOOL CSaveFolder::IsPlainName(const CString& sName)
{
    const int nLength = sName.GetLength();
    if (nLength == 0 || sName[0] == '.') {
        return FALSE; // "", ".", "..", and the commit's own dot folders
    }
    for (int i = 0; i < nLength; i++) {
        const unsigned char ch = static_cast<unsigned char>(sName[i]);
        if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/' || ch == ':') {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CSaveFolder::HostPath(const CString& sEngine, std::string& sHost)
{
    CString sPath = sEngine;
    CString sResolved;
    if (g_pTessel != nullptr && g_pTessel->m_cAliases.Resolve(sPath, sResolved)) {
        sPath = sResolved;
    }
    const BOOL bAbsolute = !sPath.IsEmpty()
        && (sPath[0] == '\\' || sPath[0] == '/' || (sPath.GetLength() >= 2 && sPath[1] == ':'));
    if (!bAbsolute && g_pTessel != nullptr && g_pTessel->cDimm.m_cResCache.m_szStartDir[0] != '\0') {
        int nSkip = 0;
        if (sPath.GetLength() >= 2 && sPath[0] == '.' && (sPath[1] == '\\' || sPath[1] == '/')) {
            nSkip = 2;
        }
        sPath = CString(g_pTessel->cDimm.m_cResCache.m_szStartDir) + "/" + sPath.Mid(nSkip);
    }
    // Components that exist are taken in their real spelling; the rest as written.
    DWORD dwError = 0;
    std::string sTranslated;
    if (!CPlPathResolver::Instance().Translate(sPath, sTranslated, &dwError)) {
        return FALSE;
    }
    while (sTranslated.size() > 1 && sTranslated.back() == '/') {
        sTranslated.pop_back();
    }
    std::string sFound;
    if (CPlPathResolver::Instance().Resolve(sTranslated.c_str(), CPlPathResolver::RESOLVE_EXISTING, sFound, &dwError)) {
        sHost = sFound;
    } else {
        sHost = sTranslated;
    }
    return TRUE;
}

CString CSaveFolder::GetRealName(BOOL* pbExists) const
{
    if (pbExists != nullptr) {
        *pbExists = FALSE;
    }
    std::string sRootHost;
    if (!IsPlainName(m_sName) || !HostPath(m_sRoot, sRootHost)) {
        return m_sName;
    }
    CFd fdRoot(open(sRootHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<SEntry> aEntries;
    if (!fdRoot.IsOpen() || !ListFolder(fdRoot.Get(), aEntries)) {
        return m_sName;
    }
    const std::string sName(static_cast<const char*>(m_sName));
    std::string sBest;
    for (const SEntry& entry : aEntries) {
        if (entry.sName == sName) {
            sBest = entry.sName;
            break;
        }
        if (PlCompareNoCase(entry.sName, sName) == 0 && (sBest.empty() || entry.sName < sBest)) {
            sBest = entry.sName;
        }
    }
    if (sBest.empty()) {
        return m_sName;
    }
    if (pbExists != nullptr) {
        *pbExists = TRUE;
    }
    return CString(sBest.c_str());
}

BOOL CSaveFolder::Commit(const CString& sSource)
{
    std::string sRootHost;
    std::string sSourceHost;
    if (!IsPlainName(m_sName) || !HostPath(m_sRoot, sRootHost) || !HostPath(sSource, sSourceHost)) {
        return FALSE;
    }
    if (!MakeFolders(sRootHost)) {
        LogLine("CSaveFolder: cannot make the save root " + CString(sRootHost.c_str()) + "\n");
        return FALSE;
    }
    CFd fdRoot(open(sRootHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    CFd fdSource(open(sSourceHost.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fdRoot.IsOpen() || !fdSource.IsOpen()) {
        return FALSE;
    }
    const std::string sName(static_cast<const char*>(GetRealName()));
    const std::string sNew = DotName(sName, ".new");
    const std::string sOld = DotName(sName, ".old");
    std::vector<std::string> aTouched { sName, sNew, sOld };
    struct SForget {
        const std::string& sRoot;
        const std::vector<std::string>& aNames;
        ~SForget() { ForgetFolders(sRoot, aNames); }
    } forget { sRootHost, aTouched };

    // A left-over of an earlier attempt is finished or removed first.
    if (!RecoverName(fdRoot.Get(), sName)) {
        return FALSE;
    }
    const int nKind = KindAt(fdRoot.Get(), sName);
    if (nKind == 2) {
        return FALSE; // a link or a file in place of the save folder
    }

    // (1) The new folder receives every file of the staging folder.
    std::vector<SEntry> aFiles;
    if (!ListFolder(fdSource.Get(), aFiles)) {
        return FALSE;
    }
    PlCrashPoint();
    if (mkdirat(fdRoot.Get(), sNew.c_str(), 0777) != 0) {
        return FALSE;
    }
    BOOL bOk = TRUE;
    {
        CFd fdNew(OpenFolderAt(fdRoot.Get(), sNew));
        bOk = fdNew.IsOpen();
        for (const SEntry& entry : aFiles) {
            if (!bOk) {
                break;
            }
            if (entry.bFolder) {
                continue; // files only, as the save copies them
            }
            bOk = entry.bRegular && CopyFileAt(fdSource.Get(), fdNew.Get(), entry.sName);
        }
        bOk = bOk && SyncFd(fdNew.Get());
    }
    if (!bOk) {
        RemoveTree(fdRoot.Get(), sNew);
        return FALSE;
    }

    // (2) The new folder takes the save folder's place.
    std::string sOldFolder; // where the previous save is once replaced
    if (nKind == 0) {
        if (!RenameAt(fdRoot.Get(), sNew, fdRoot.Get(), sName)) {
            RemoveTree(fdRoot.Get(), sNew);
            return FALSE;
        }
    } else {
        // The previous save's subfolders are not the save's files: they move along.
        std::vector<std::string> aMoved;
        const BOOL bMoved = MoveSubfolders(fdRoot.Get(), sName, sNew, &aMoved);
        BOOL bReplaced = FALSE;
        if (bMoved) {
            PlCrashPoint();
            if (syscall(SYS_renameat2, fdRoot.Get(), sNew.c_str(), fdRoot.Get(), sName.c_str(), RENAME_EXCHANGE) == 0) {
                bReplaced = TRUE;
                sOldFolder = sNew;
            } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOTSUP) {
                // No exchange on this file system: two renames, which recovery can finish.
                if (RenameAt(fdRoot.Get(), sName, fdRoot.Get(), sOld)) {
                    if (RenameAt(fdRoot.Get(), sNew, fdRoot.Get(), sName)) {
                        bReplaced = TRUE;
                        sOldFolder = sOld;
                    } else {
                        RenameAt(fdRoot.Get(), sOld, fdRoot.Get(), sName);
                    }
                }
            }
        }
        if (!bReplaced) {
            // Undo: the subfolders go back, the new folder goes.
            CFd fdNew(OpenFolderAt(fdRoot.Get(), sNew));
            CFd fdSave(OpenFolderAt(fdRoot.Get(), sName));
            for (const std::string& sSub : aMoved) {
                if (fdNew.IsOpen() && fdSave.IsOpen()) {
                    RenameAt(fdNew.Get(), sSub, fdSave.Get(), sSub);
                }
            }
            RemoveTree(fdRoot.Get(), sNew);
            return FALSE;
        }
    }
    SyncFd(fdRoot.Get());

    // (3) The previous save goes; a failure here is finished by the next recovery.
    if (!sOldFolder.empty() && !RemoveTree(fdRoot.Get(), sOldFolder)) {
        LogLine("CSaveFolder: the previous save " + CString(sOldFolder.c_str()) + " was not removed\n");
    }
    return TRUE;
}

BOOL CSaveFolder::Delete()
{
    std::string sRootHost;
    if (!IsPlainName(m_sName) || !HostPath(m_sRoot, sRootHost)) {
        return FALSE;
    }
    CFd fdRoot(open(sRootHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fdRoot.IsOpen()) {
        return FALSE;
    }
    const std::string sName(static_cast<const char*>(GetRealName()));
    struct SForget {
        const std::string& sRoot;
        std::vector<std::string> aNames;
        ~SForget() { ForgetFolders(sRoot, aNames); }
    } forget { sRootHost, { sName } };
    CFd fdSave(OpenFolderAt(fdRoot.Get(), sName));
    std::vector<SEntry> aEntries;
    if (!fdSave.IsOpen() || !ListFolder(fdSave.Get(), aEntries)) {
        return FALSE; // missing, a link, not a folder
    }
    BOOL bOk = TRUE;
    BOOL bKeep = FALSE;
    for (const SEntry& entry : aEntries) {
        if (entry.bFolder) {
            bKeep = bKeep || entry.sName[0] != '.';
            continue;
        }
        bOk = unlinkat(fdSave.Get(), entry.sName.c_str(), 0) == 0 && bOk;
    }
    if (!bOk || bKeep) {
        return FALSE;
    }
    fdSave.Reset();
    return unlinkat(fdRoot.Get(), sName.c_str(), AT_REMOVEDIR) == 0;
}

void CSaveFolder::RecoverRoot(const CString& sRoot)
{
    std::string sRootHost;
    if (!HostPath(sRoot, sRootHost)) {
        return;
    }
    CFd fdRoot(open(sRootHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<SEntry> aEntries;
    if (!fdRoot.IsOpen() || !ListFolder(fdRoot.Get(), aEntries)) {
        return;
    }
    std::map<std::string, BOOL> aBases;
    for (const SEntry& entry : aEntries) {
        const std::string sBase = DotEntryBase(entry.sName);
        if (!sBase.empty() && IsPlainName(CString(sBase.c_str()))) {
            aBases[sBase] = TRUE;
        }
    }
    std::vector<std::string> aTouched;
    for (const auto& base : aBases) {
        if (!RecoverName(fdRoot.Get(), base.first)) {
            LogLine("CSaveFolder: " + CString(sRootHost.c_str()) + ": the save " + CString(base.first.c_str())
                + " could not be recovered\n");
        }
        aTouched.push_back(base.first);
    }
    ForgetFolders(sRootHost, aTouched);
}
