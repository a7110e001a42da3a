/*
 * Starts child programs, follows them and other processes to their end, and serves the process
 * handle calls. CreateProcess resolves the program file, spawns it, records its state in the table
 * of children and hands that state to a detached reaper thread, which stores the exit code and
 * wakes the waiters. Handles, the reaper and OpenProcess share one state object per child, guarded
 * by the kernel lock. The current process has a state of its own, renewed after a fork, and its
 * affinity mask is a separate atomic value.
 */
#include "win32/Process.h"

#include "CommandLine.h"
#include "KernelInternal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A process: this one, a child started here, or another one opened by id. Fields are guarded
// by the kernel lock.
class PlProcessState : public PlWaitState {
public:
    // The kind decides how the end is noticed: Self never sees its own end, Child can be collected
    // with waitpid, and Other can only be probed for existence.
    enum class EKind { Self, Child, Other };

    PlProcessState(EKind eKind, DWORD dwProcessId)
        : m_eKind(eKind)
        , m_dwProcessId(dwProcessId)
    {
    }

    bool IsSignalled(const PlWaitContext&) override { return HasEnded(); }

    // Only a child with a reaper thread reports its end by itself.
    bool NeedsPolling() const override
    {
        return m_eKind == EKind::Other || (m_eKind == EKind::Child && !m_bReaped);
    }

    // Call with the kernel lock held: for a child without a reaper this may collect the exit
    // status, which the system hands out only once.
    bool HasEnded()
    {
        if (m_bEnded || m_eKind == EKind::Self) {
            return m_bEnded;
        }
        if (m_eKind == EKind::Child) {
            // With a reaper only the flag is read. A waitpid here would take the status away from
            // that thread and free the id early.
            if (!m_bReaped) {
                int nStatus = 0;
                if (waitpid(static_cast<pid_t>(m_dwProcessId), &nStatus, WNOHANG) > 0) {
                    Ended(nStatus);
                }
            }
        } else if (kill(static_cast<pid_t>(m_dwProcessId), 0) != 0 && errno == ESRCH) {
            // Only ESRCH means the process is gone; a refusal such as EPERM proves that it exists.
            // The status of a process that is not our child cannot be collected, so the exit code
            // is set to 0.
            m_bEnded = true;
            m_dwExitCode = 0;
        }
        return m_bEnded;
    }

    // Turns a waitpid status into an exit code. A code given to TerminateProcess comes first,
    // since the status would only show SIGKILL. Otherwise exit(3) gives 3, and death by signal 15
    // gives 128 + 15 = 143.
    void Ended(int nStatus)
    {
        m_bEnded = true;
        if (m_bTerminated) {
            m_dwExitCode = m_dwTerminateCode;
        } else if (WIFEXITED(nStatus)) {
            m_dwExitCode = static_cast<DWORD>(WEXITSTATUS(nStatus));
        } else if (WIFSIGNALED(nStatus)) {
            m_dwExitCode = 128 + static_cast<DWORD>(WTERMSIG(nStatus));
        } else {
            m_dwExitCode = 0;
        }
    }

    const EKind m_eKind;
    const DWORD m_dwProcessId;
    bool m_bReaped = false; // a reaper thread waits for the child
    bool m_bEnded = false;
    DWORD m_dwExitCode = STILL_ACTIVE;
    bool m_bTerminated = false;
    DWORD m_dwTerminateCode = 0;
};

// The children that may still run, by process id (kernel lock).
std::map<DWORD, std::weak_ptr<PlProcessState>>& Children()
{
    // Allocated once and never deleted, so a detached reaper can still use the map while static
    // objects are being destroyed at exit. The weak pointers do not keep a state alive; handles
    // and the reaper do.
    static auto* s_pChildren = new std::map<DWORD, std::weak_ptr<PlProcessState>>;
    return *s_pChildren;
}

// Declared ahead because the fork handler needs the slot, and the slot's initializer registers the
// handler.
std::shared_ptr<PlProcessState>& SelfSlot();

// A forked child is a process of its own: its handle on itself must carry its own id, or every
// call that checks "this process" (DuplicateHandle, the affinity calls) would refuse in it. The
// handler runs in the child right after the fork, while the child has one thread.
void RenewSelfStateInChild()
{
    SelfSlot() = std::make_shared<PlProcessState>(PlProcessState::EKind::Self, static_cast<DWORD>(getpid()));
}

std::shared_ptr<PlProcessState>& SelfSlot()
{
    static auto* s_pSelf = [] {
        auto* pSelf = new std::shared_ptr<PlProcessState>(
            std::make_shared<PlProcessState>(PlProcessState::EKind::Self, static_cast<DWORD>(getpid())));
        // Registered once, together with the first state. A child forked before that needs no
        // handler, because it builds its slot with its own id on first use.
        pthread_atfork(nullptr, nullptr, RenewSelfStateInChild);
        return pSelf;
    }();
    return *s_pSelf;
}

std::shared_ptr<PlProcessState> SelfState()
{
    return SelfSlot();
}

class PlCurrentProcessHandle : public PlWaitableObject {
public:
    // Looked up on each call and not stored, so the pseudo handle follows the state that is
    // renewed after a fork.
    std::shared_ptr<PlWaitState> State() override { return SelfState(); }
    PlKernelObject* Duplicate() override { return new PlWaitHandle(SelfState()); }
    BOOL IsPseudoHandle() const override { return TRUE; }
};

std::atomic<uint64_t> g_nAffinityMask { 0 }; // 0: every processor online

uint64_t SystemAffinityMask()
{
    const long nOnline = sysconf(_SC_NPROCESSORS_ONLN);
    const int nBits = nOnline <= 0 ? 1 : (nOnline >= 64 ? 64 : static_cast<int>(nOnline));
    // Eight processors give (1 << 8) - 1 = 0xFF. Sixty-four are handled apart because shifting a
    // 64-bit value by 64 is undefined. If the count cannot be read, one processor is assumed.
    return nBits == 64 ? ~static_cast<uint64_t>(0) : (static_cast<uint64_t>(1) << nBits) - 1;
}

bool EndsWithExe(const std::string& s)
{
    // The size must exceed 4, so a bare ".exe" does not count and removing the suffix cannot leave
    // an empty name.
    return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

// The folder of the running program, with a trailing slash, or "".
std::string ProgramFolder()
{
    char szPath[4096];
    // readlink does not terminate the text, so the string below is built from the returned length.
    const ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (nLength <= 0) {
        return std::string();
    }
    std::string sPath(szPath, static_cast<size_t>(nLength));
    const size_t nSlash = sPath.rfind('/');
    return nSlash == std::string::npos ? std::string() : sPath.substr(0, nSlash + 1);
}

std::string CurrentFolder()
{
    char szPath[4096];
    if (getcwd(szPath, sizeof(szPath)) == nullptr) {
        return std::string();
    }
    std::string s(szPath);
    // The root folder already ends in a slash and stays "/".
    if (s.empty() || s.back() != '/') {
        s += '/';
    }
    return s;
}

// The absolute path of the program to start, or "" with the last error set.
std::string ResolveProgram(std::string sProgram)
{
    for (char& c : sProgram) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (sProgram.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::string();
    }
    std::vector<std::string> folders;
    if (sProgram[0] == '/') {
        // An absolute path is joined to an empty folder, so it is tried as it stands. A relative
        // one is tried in the current folder first, then beside the running program; PATH is not
        // searched.
        folders.push_back(std::string());
    } else {
        folders.push_back(CurrentFolder());
        folders.push_back(ProgramFolder());
    }
    DWORD dwError = ERROR_FILE_NOT_FOUND;
    for (const std::string& sFolder : folders) {
        // An empty folder here means its lookup failed. Joining it would give a relative path, but
        // the result must be absolute.
        if (sFolder.empty() && sProgram[0] != '/') {
            continue;
        }
        // With the current folder /work, "bin\Tool.EXE" is tried as /work/bin/Tool.EXE, then as
        // /work/bin/Tool, and then both ways under the program's folder.
        std::string candidates[2] = { sFolder + sProgram, std::string() };
        if (EndsWithExe(sProgram)) {
            candidates[1] = candidates[0].substr(0, candidates[0].size() - 4);
        }
        for (const std::string& sPath : candidates) {
            struct stat st;
            if (sPath.empty() || stat(sPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                continue;
            }
            if (access(sPath.c_str(), X_OK) == 0) {
                return sPath;
            }
            // A file that exists but may not be executed does not stop the search. It only changes
            // the error reported if no later candidate fits.
            dwError = ERROR_ACCESS_DENIED;
        }
    }
    SetLastError(dwError);
    return std::string();
}

// Waits for the child in a thread of its own and signals its state when it ends, so that the
// child never lingers as a zombie and waiters are woken at once.
void StartReaper(const std::shared_ptr<PlProcessState>& pState)
{
    {
        std::lock_guard<std::mutex> guard(PlKernelLock());
        // Set before the thread exists, so that no HasEnded call can collect the child between the
        // thread's start and this flag.
        pState->m_bReaped = true;
    }
    try {
        // The captured pointer keeps the state alive until the child ends, even if the caller
        // closes every handle at once.
        std::thread reaper([pState] {
            const pid_t pid = static_cast<pid_t>(pState->m_dwProcessId);
            // Wait for the end without reaping: the id stays reserved (a zombie) until the
            // kernel lock is held, so TerminateProcess can never signal a recycled id.
            siginfo_t info;
            while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) { }
            std::lock_guard<std::mutex> guard(PlKernelLock());
            int nStatus = 0;
            // Normally returns at once despite the held lock, because the child has already ended
            // and is only waiting to be collected.
            if (waitpid(pid, &nStatus, 0) == pid) {
                pState->Ended(nStatus);
            } else if (!pState->m_bEnded) {
                // The status could not be collected. The process is still marked as ended, or its
                // waiters would never be released.
                pState->m_bEnded = true;
                pState->m_dwExitCode = 0;
            }
            // Erased under the same lock hold as the waitpid above. The id can be reused from that
            // point on, but a new child with the same id can only be registered once the lock is
            // free, so its entry cannot be the one removed.
            Children().erase(pState->m_dwProcessId);
            PlKernelBroadcast();
        });
        reaper.detach();
    } catch (...) {
        // No thread: waits poll the child instead (see NeedsPolling).
        std::lock_guard<std::mutex> guard(PlKernelLock());
        // From here on HasEnded collects the status itself when a wait or a query calls it.
        pState->m_bReaped = false;
    }
}

} // namespace

// Gives 0 when the handle has no process state behind it. The affinity calls rely on 0 never
// matching the current process id.
DWORD PlProcessIdOfHandle(HANDLE hProcess)
{
    std::shared_ptr<PlProcessState> pState
        = std::dynamic_pointer_cast<PlProcessState>(PlStateFromHandle(hProcess));
    return pState ? pState->m_dwProcessId : 0;
}

BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
    LPSTARTUPINFOA, LPPROCESS_INFORMATION lpProcessInformation)
{
    if (lpProcessInformation == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((dwCreationFlags & 0x00000004u) != 0) { // CREATE_SUSPENDED
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::vector<std::string> args = PlSplitCommandLine(lpCommandLine);
    if (args.empty()) {
        if (lpApplicationName == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // An empty command line still needs an argv[0], so the application name takes that place.
        args.push_back(lpApplicationName);
    }
    // The application name decides which file runs, while argv[0] still comes from the command
    // line if that has any words.
    const std::string sPath = ResolveProgram(lpApplicationName != nullptr ? lpApplicationName : args[0]);
    if (sPath.empty()) {
        return FALSE;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (lpCurrentDirectory != nullptr && lpCurrentDirectory[0] != '\0') {
        std::string sFolder(lpCurrentDirectory);
        for (char& c : sFolder) {
            if (c == '\\') {
                c = '/';
            }
        }
        struct stat st;
        // Checked before the spawn so that a bad folder is reported as ERROR_DIRECTORY and not as
        // a general spawn error.
        if (stat(sFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            posix_spawn_file_actions_destroy(&actions);
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        // The child changes folder before it loads the program. The program path is absolute, so
        // this cannot change which file is run.
        posix_spawn_file_actions_addchdir_np(&actions, sFolder.c_str());
    }
    // The child starts with no blocked signals and every signal at its default action, whatever
    // this process has set up for itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attr, &signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (std::string& s : args) {
        // The pointers refer to the strings in args, which must stay unchanged until posix_spawn
        // returns.
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (lpEnvironment != nullptr) {
        // The block is a run of terminated strings closed by an empty one: "A=1", "B=2", "" gives
        // two entries. The pointers refer to the caller's memory, nothing is copied here.
        for (char* p = static_cast<char*>(lpEnvironment); *p != '\0'; p += strlen(p) + 1) {
            envp.push_back(p);
        }
        envp.push_back(nullptr);
    }

    pid_t pid = 0;
    int nResult;
    {
        // Held across the spawn because environ is read there when the caller passes no block of
        // its own.
        std::lock_guard<std::mutex> guard(PlEnvironmentLock());
        nResult = posix_spawn(&pid, sPath.c_str(), &actions, &attr, argv.data(),
            lpEnvironment != nullptr ? envp.data() : environ);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (nResult != 0) {
        // posix_spawn returns the error number instead of setting errno.
        SetLastError(PlErrorFromErrno(nResult));
        return FALSE;
    }

    std::shared_ptr<PlProcessState> pState
        = std::make_shared<PlProcessState>(PlProcessState::EKind::Child, static_cast<DWORD>(pid));
    {
        // The child must be in the table before the reaper starts: a child that ends at once would
        // otherwise be erased first and then added, leaving a stale entry. The lock is released
        // before StartReaper, which takes it again.
        std::lock_guard<std::mutex> guard(PlKernelLock());
        Children()[pState->m_dwProcessId] = pState;
    }
    StartReaper(pState);
    lpProcessInformation->hProcess = PlMakeHandle(new PlWaitHandle(pState));
    // There is no separate thread state: both handles share the process state and become signalled
    // together, and both ids are equal. The caller has two handles to close.
    lpProcessInformation->hThread = PlMakeHandle(new PlWaitHandle(pState));
    lpProcessInformation->dwProcessId = pState->m_dwProcessId;
    lpProcessInformation->dwThreadId = pState->m_dwProcessId;
    return TRUE;
}

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
    LPPROCESS_INFORMATION lpProcessInformation)
{
    return CreateProcess(lpApplicationName, lpCommandLine, lpProcessAttributes, lpThreadAttributes,
        bInheritHandles, dwCreationFlags, lpEnvironment, lpCurrentDirectory, lpStartupInfo,
        lpProcessInformation);
}

UINT WinExec(LPCSTR lpCmdLine, UINT)
{
    if (lpCmdLine == nullptr) {
        return 0;
    }
    // CreateProcess takes a writable command line, so it gets a copy.
    std::string sCommandLine(lpCmdLine);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    if (!CreateProcess(
            nullptr, sCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        const DWORD dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
            || dwError == ERROR_BAD_FORMAT) {
            // These codes are below 32, the range in which callers of WinExec expect errors. Other
            // failures become 0, and success is reported as 33.
            return dwError;
        }
        return 0;
    }
    // Closing the handles does not affect the child; its reaper holds the state and still collects
    // it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 33;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    std::shared_ptr<PlProcessState> pState = PlStateAs<PlProcessState>(hProcess);
    if (!pState) {
        return FALSE;
    }
    if (lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // HasEnded needs the lock, and for a child without a reaper this query may itself be what
    // collects the exit status.
    std::lock_guard<std::mutex> guard(PlKernelLock());
    *lpExitCode = pState->HasEnded() ? pState->m_dwExitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode)
{
    std::shared_ptr<PlProcessState> pState = PlStateAs<PlProcessState>(hProcess);
    if (!pState) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    // Only children started here can be ended this way; the current process and those opened by id
    // are refused.
    if (pState->m_eKind != PlProcessState::EKind::Child) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (pState->HasEnded()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The reaper does not reap the child while this lock is held, so the id still names it.
    pState->m_bTerminated = true;
    // Stored before the signal is sent, so that Ended reports this code however soon the child
    // dies.
    pState->m_dwTerminateCode = uExitCode;
    // The call returns without waiting. The state becomes signalled later, when the exit status is
    // collected.
    kill(static_cast<pid_t>(pState->m_dwProcessId), SIGKILL);
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId)
{
    if (dwProcessId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwProcessId == GetCurrentProcessId()) {
        return PlMakeHandle(new PlWaitHandle(SelfState()));
    }
    {
        std::lock_guard<std::mutex> guard(PlKernelLock());
        // Children come first so that a new handle shares the existing state, and with it the real
        // exit code and the reaper's wake-up.
        auto it = Children().find(dwProcessId);
        if (it != Children().end()) {
            std::shared_ptr<PlProcessState> pState = it->second.lock();
            if (pState && !pState->HasEnded()) {
                return PlMakeHandle(new PlWaitHandle(pState));
            }
            // A child that has ended but is still in the table counts as an unknown id, just like
            // one that was never started.
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    // Signal 0 only tests for existence. A process that we may not signal fails with EPERM, not
    // ESRCH, and can still be opened.
    if (kill(static_cast<pid_t>(dwProcessId), 0) != 0 && errno == ESRCH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return PlMakeHandle(
        new PlWaitHandle(std::make_shared<PlProcessState>(PlProcessState::EKind::Other, dwProcessId)));
}

HANDLE GetCurrentProcess()
{
    static PlCurrentProcessHandle* s_pHandle = new PlCurrentProcessHandle;
    return PlMakeHandle(s_pHandle);
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

BOOL SetProcessAffinityMask(HANDLE hProcess, DWORD_PTR dwProcessAffinityMask)
{
    const DWORD dwProcessId = PlProcessIdOfHandle(hProcess);
    if (dwProcessId == 0) {
        return FALSE;
    }
    if (dwProcessId != GetCurrentProcessId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const uint64_t nMask = static_cast<uint64_t>(dwProcessAffinityMask);
    // With four processors the system mask is 0xF: 0x5 is accepted, while 0x10 names a processor
    // that is not there and is refused. Zero is refused too, as the stored 0 means that no mask
    // was set.
    if (nMask == 0 || (nMask & ~SystemAffinityMask()) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    g_nAffinityMask.store(nMask);
    return TRUE;
}

BOOL GetProcessAffinityMask(
    HANDLE hProcess, DWORD_PTR* lpProcessAffinityMask, DWORD_PTR* lpSystemAffinityMask)
{
    // A handle without a process state yields 0 and is refused here as well.
    if (PlProcessIdOfHandle(hProcess) != GetCurrentProcessId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const uint64_t nSystem = SystemAffinityMask();
    const uint64_t nMask = g_nAffinityMask.load();
    if (lpProcessAffinityMask != nullptr) {
        *lpProcessAffinityMask = static_cast<DWORD_PTR>(nMask != 0 ? nMask : nSystem);
    }
    if (lpSystemAffinityMask != nullptr) {
        *lpSystemAffinityMask = static_cast<DWORD_PTR>(nSystem);
    }
    return TRUE;
}
