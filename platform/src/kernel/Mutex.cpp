#include "win32/Kernel.h"

#include "KernelInternal.h"
#include "win32/Thread.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class PlMutexState;

// The mutexes the calling thread owns. When the thread ends, the destructor gives them up and
// marks them abandoned, so that no waiter sleeps for ever on a mutex of a dead thread.
struct COwnedMutexes {
    DWORD m_dwThreadId = 0;
    std::vector<std::weak_ptr<PlMutexState>> m_owned;
    ~COwnedMutexes();
};

thread_local COwnedMutexes t_owned;

class PlMutexState : public PlWaitState, public std::enable_shared_from_this<PlMutexState> {
public:
    // nLockFile: the open lock file of a named mutex, or -1.
    explicit PlMutexState(int nLockFile)
        : m_nLockFile(nLockFile)
    {
    }

    ~PlMutexState() override
    {
        if (m_nLockFile >= 0) {
            close(m_nLockFile); // also drops the file lock
        }
    }

    // Free, or already ours. A named mutex must also get the file lock, which is kept from
    // here on (Unclaim gives it back when the wait does not take the mutex after all).
    bool IsSignalled(const PlWaitContext& ctx) override
    {
        if (m_dwOwner == ctx.dwThreadId) {
            return true;
        }
        if (m_dwOwner != 0) {
            return false;
        }
        return LockFile();
    }

    DWORD Acquire(const PlWaitContext& ctx) override
    {
        if (m_nCount == 0) {
            m_dwOwner = ctx.dwThreadId;
            t_owned.m_dwThreadId = ctx.dwThreadId;
            t_owned.m_owned.push_back(weak_from_this());
        }
        ++m_nCount;
        const DWORD dwResult = m_bAbandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
        m_bAbandoned = false;
        return dwResult;
    }

    void Unclaim() override
    {
        if (m_dwOwner == 0) {
            UnlockFile();
        }
    }

    // Another process can free the name without telling us.
    bool NeedsPolling() const override { return m_nLockFile >= 0; }

    BOOL Release(DWORD dwThreadId)
    {
        if (m_dwOwner != dwThreadId || m_nCount == 0) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        if (--m_nCount == 0) {
            m_dwOwner = 0;
            UnlockFile();
            Forget();
            PlKernelBroadcast();
        }
        return TRUE;
    }

    // The owning thread ended while holding the mutex.
    void Abandon(DWORD dwThreadId)
    {
        if (m_dwOwner == dwThreadId && m_nCount > 0) {
            m_dwOwner = 0;
            m_nCount = 0;
            m_bAbandoned = true;
            UnlockFile();
        }
    }

    // Takes the file lock without waiting. TRUE when held now (always TRUE when unnamed).
    bool LockFile()
    {
        if (m_nLockFile < 0 || m_bFileLocked) {
            return true;
        }
        if (flock(m_nLockFile, LOCK_EX | LOCK_NB) != 0) {
            return false;
        }
        m_bFileLocked = true;
        return true;
    }

    void UnlockFile()
    {
        if (m_nLockFile >= 0 && m_bFileLocked) {
            flock(m_nLockFile, LOCK_UN);
            m_bFileLocked = false;
        }
    }

private:
    // Off the owning thread's list (called by the owner).
    void Forget()
    {
        std::vector<std::weak_ptr<PlMutexState>>& owned = t_owned.m_owned;
        for (size_t i = 0; i < owned.size(); ++i) {
            std::shared_ptr<PlMutexState> p = owned[i].lock();
            if (!p || p.get() == this) {
                owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
            }
        }
    }

    const int m_nLockFile;
    bool m_bFileLocked = false;
    DWORD m_dwOwner = 0;
    DWORD m_nCount = 0;
    bool m_bAbandoned = false;
};

COwnedMutexes::~COwnedMutexes()
{
    if (m_owned.empty()) {
        return;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    for (const std::weak_ptr<PlMutexState>& w : m_owned) {
        if (std::shared_ptr<PlMutexState> p = w.lock()) {
            p->Abandon(m_dwThreadId);
        }
    }
    PlKernelBroadcast();
}

// The lock file of a named mutex: in the user's temporary folder, named after the user id,
// the mutex name reduced to letters, digits, '-' and '_' (no separators, no dots), and a hash of the full
// name (so that names differing only in the characters replaced stay apart). Never leaves the folder.
std::string LockFilePath(const char* pszName)
{
    std::string sDir = PlGetEnvironment("TMPDIR");
    struct stat st;
    if (sDir.empty() || sDir[0] != '/' || stat(sDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        sDir = "/tmp";
    }
    while (sDir.size() > 1 && sDir.back() == '/') {
        sDir.pop_back();
    }
    std::string sSafe;
    uint32_t nHash = 2166136261u; // FNV-1a
    for (const char* p = pszName; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        nHash = (nHash ^ c) * 16777619u;
        const bool bSafe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '_';
        if (sSafe.size() < 100) {
            sSafe += bSafe ? static_cast<char>(c) : '_';
        }
    }
    char szTail[64];
    snprintf(szTail, sizeof(szTail), "-%08x.lock", nHash);
    return sDir + "/mutex-" + std::to_string(getuid()) + "-" + sSafe + szTail;
}

} // namespace

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName)
{
    const DWORD dwSelf = GetCurrentThreadId();
    const PlWaitContext ctx { dwSelf, 0 };
    if (lpName == nullptr || lpName[0] == '\0') {
        std::shared_ptr<PlMutexState> pState = std::make_shared<PlMutexState>(-1);
        if (bInitialOwner) {
            std::lock_guard<std::mutex> guard(PlKernelLock());
            pState->Acquire(ctx);
        }
        SetLastError(ERROR_SUCCESS);
        return PlMakeHandle(new PlWaitHandle(pState));
    }

    std::lock_guard<std::mutex> names(PlNameLock());
    if (std::shared_ptr<PlWaitState> pFound = PlFindNamed(lpName)) {
        if (!std::dynamic_pointer_cast<PlMutexState>(pFound)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        SetLastError(ERROR_ALREADY_EXISTS);
        return PlMakeHandle(new PlWaitHandle(pFound));
    }

    const std::string sPath = LockFilePath(lpName);
    const int nFile = open(sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (nFile < 0) {
        SetLastError(PlErrorFromErrno(errno));
        return nullptr;
    }
    std::shared_ptr<PlMutexState> pState = std::make_shared<PlMutexState>(nFile);
    bool bHeldElsewhere;
    {
        std::lock_guard<std::mutex> guard(PlKernelLock());
        bHeldElsewhere = !pState->LockFile();
        if (!bHeldElsewhere) {
            if (bInitialOwner) {
                pState->Acquire(ctx);
            } else {
                pState->UnlockFile();
            }
        }
    }
    PlRegisterNamed(lpName, pState);
    SetLastError(bHeldElsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return PlMakeHandle(new PlWaitHandle(pState));
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName)
{
    return CreateMutex(lpMutexAttributes, bInitialOwner, lpName);
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    std::shared_ptr<PlMutexState> pState = PlStateAs<PlMutexState>(hMutex);
    if (!pState) {
        return FALSE;
    }
    const DWORD dwSelf = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(PlKernelLock());
    return pState->Release(dwSelf);
}
