/*
 * Implements the Win32-style library calls on top of dlopen, dlsym and dlclose. LoadLibrary
 * records the handles it returns with a count, and GetProcAddress, FreeLibrary and
 * PlGetLibraryFile accept just the handles in that table. Test hooks can make a chosen library or
 * symbol appear to be missing. The table and the name sets are shared by all threads and used
 * under LibraryLock.
 */
#include "win32/Library.h"

#include "KernelInternal.h"
#include "win32/TestHooks.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// The handles LoadLibrary has answered and not yet given back, with their reference counts,
// the names to keep loaded and the test hooks. Guarded by LibraryLock.
std::map<void*, int>& LiveHandles()
{
    static std::map<void*, int> s_handles;
    return s_handles;
}

std::set<std::string>& KeptNames()
{
    static std::set<std::string> s_names;
    return s_names;
}

std::set<std::string>& FailingLibraries()
{
    static std::set<std::string> s_names;
    return s_names;
}

std::set<std::string>& MissingProcs()
{
    static std::set<std::string> s_names;
    return s_names;
}

std::mutex& LibraryLock()
{
    static std::mutex s_lock;
    return s_lock;
}

} // namespace

HMODULE LoadLibrary(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr || lpLibFileName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    std::lock_guard<std::mutex> guard(LibraryLock());
    // The comparison is by exact string, so another path to the same file is not caught; the same
    // goes for KeptNames below.
    if (FailingLibraries().count(lpLibFileName) != 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return NULL;
    }
    // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols from resolving references in libraries loaded afterwards.
    int nFlags = RTLD_NOW | RTLD_LOCAL;
    if (KeptNames().count(lpLibFileName) != 0) {
        nFlags |= RTLD_NODELETE;
    }
    void* pHandle = dlopen(lpLibFileName, nFlags);
    if (pHandle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return NULL;
    }
    // dlopen returns the same handle for a library that is already open, so two loads leave one
    // entry with count 2.
    ++LiveHandles()[pHandle];
    return reinterpret_cast<HMODULE>(pHandle);
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    return LoadLibrary(lpLibFileName);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    void* pHandle = reinterpret_cast<void*>(hModule);
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        // The handle is checked before the name, so a bad handle gives ERROR_INVALID_HANDLE
        // whatever the name is.
        if (pHandle == nullptr || LiveHandles().count(pHandle) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (lpProcName == nullptr || MissingProcs().count(lpProcName) != 0) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
    }
    void* pSymbol = dlsym(pHandle, lpProcName);
    if (pSymbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(pSymbol);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    void* pHandle = reinterpret_cast<void*>(hLibModule);
    std::lock_guard<std::mutex> guard(LibraryLock());
    auto it = LiveHandles().find(pHandle);
    if (pHandle == nullptr || it == LiveHandles().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads, the first call leaves 1 and the second removes the entry; a third then
    // fails above without reaching dlclose.
    if (--it->second == 0) {
        LiveHandles().erase(it);
    }
    if (dlclose(pHandle) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void PlKeepLibraryLoaded(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr || lpLibFileName[0] == '\0') {
        return;
    }
    std::lock_guard<std::mutex> guard(LibraryLock());
    // Remembered for later loads, whether or not the library is open now.
    KeptNames().insert(lpLibFileName);
    // Already loaded: opening it again with RTLD_NODELETE marks it for good; the reference
    // taken here is given back at once.
    void* pHandle = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
    if (pHandle != nullptr) {
        dlclose(pHandle);
    }
}

BOOL PlIsLibraryLoaded(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr || lpLibFileName[0] == '\0') {
        return FALSE;
    }
    // RTLD_NOLOAD finds a library without loading it, including one opened by other code. Success
    // still adds a reference, hence the dlclose below.
    void* pHandle = dlopen(lpLibFileName, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (pHandle == nullptr) {
        return FALSE;
    }
    dlclose(pHandle);
    return TRUE;
}

void PlHookLibraryOpenFailure(LPCSTR lpLibFileName)
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    FailingLibraries().insert(lpLibFileName != nullptr ? lpLibFileName : "");
}

void PlHookProcNotFound(LPCSTR lpProcName)
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    MissingProcs().insert(lpProcName != nullptr ? lpProcName : "");
}

// Clears the two failure hooks; KeptNames stays, since libraries already marked RTLD_NODELETE
// cannot be unmarked.
void PlResetLibraryHooks()
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    FailingLibraries().clear();
    MissingProcs().clear();
}

// Reports the path the loader holds for the module and, if asked, the file's last write time. Both
// outputs are cleared first, so a failed call leaves an empty path and a zero time.
BOOL PlGetLibraryFile(HMODULE hModule, LPSTR lpFilename, DWORD nSize, LPFILETIME lpftLastWrite)
{
    if (lpFilename != nullptr && nSize > 0)
        lpFilename[0] = '\0';
    if (lpftLastWrite != nullptr)
        *lpftLastWrite = FILETIME { 0, 0 };
    void* pHandle = reinterpret_cast<void*>(hModule);
    std::string sPath;
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        struct link_map* pMap = nullptr;
        if (pHandle == nullptr || LiveHandles().count(pHandle) == 0
            || dlinfo(pHandle, RTLD_DI_LINKMAP, &pMap) != 0 || pMap == nullptr || pMap->l_name == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Copied under the lock, because the link map belongs to the loader and may go away once
        // FreeLibrary can run.
        sPath = pMap->l_name;
    }
    // The terminating zero needs room too: a path of 10 characters requires nSize of at least 11.
    if (lpFilename == nullptr || sPath.size() >= nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    struct stat st;
    if (sPath.empty() || stat(sPath.c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    memcpy(lpFilename, sPath.c_str(), sPath.size() + 1);
    if (lpftLastWrite != nullptr) {
        // 100-ns ticks from 1601-01-01 to 1970-01-01.
        const int64_t nEpochOffset = 116444736000000000LL;
        // Seconds become 10,000,000 ticks each and nanoseconds are divided by 100: 1 s and 250 ns
        // after 1970 give 10000002 plus the offset.
        int64_t nTicks
            = static_cast<int64_t>(st.st_mtim.tv_sec) * 10000000LL + st.st_mtim.tv_nsec / 100 + nEpochOffset;
        // A time before 1601 would be negative and is stored as 0. The value is then split into
        // its low and high 32 bits.
        uint64_t nUnsigned = nTicks > 0 ? static_cast<uint64_t>(nTicks) : 0;
        *lpftLastWrite
            = FILETIME { static_cast<DWORD>(nUnsigned & 0xFFFFFFFFu), static_cast<DWORD>(nUnsigned >> 32) };
    }
    return TRUE;
}
