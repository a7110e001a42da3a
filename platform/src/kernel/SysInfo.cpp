/*
 * Answers the Win32 questions about memory, system version, processors and environment variables
 * from Linux sources: sysinfo, /proc, sysconf and the C environment. The version is a fixed one
 * rather than the host's, and memory sizes are cut to what a 32-bit program can take. Two atomic
 * hooks let tests replace the platform id and the physical memory. The functions here that read or
 * change the environment share PlEnvironmentLock.
 */
#include "win32/SysInfo.h"

#include "KernelInternal.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

// The largest size Clamp lets through is 2^31 - 1, so it stays positive even if a caller keeps it
// in a signed 32-bit variable.
constexpr uint64_t MAX_32BIT_SIZE = 0x7FFFFFFF;
// The user address space of a 32-bit process.
constexpr uint64_t VIRTUAL_SPACE = 0x7FFE0000;

// -1: not hooked.
std::atomic<int64_t> g_nHookedPlatformId { -1 };
// 64 bits wide so that a hooked DWORD never looks like -1: 0xFFFFFFFF is stored as 4294967295, and
// 0 is a valid hooked value too.
std::atomic<int64_t> g_nHookedPhysicalMemory { -1 };

SIZE_T Clamp(uint64_t nBytes)
{
    return static_cast<SIZE_T>(std::min(nBytes, MAX_32BIT_SIZE));
}

// A "Name:   123 kB" line of /proc/meminfo in bytes, or 0.
uint64_t MemInfoBytes(const char* pszKey)
{
    FILE* pFile = fopen("/proc/meminfo", "r");
    if (pFile == nullptr) {
        return 0;
    }
    uint64_t nBytes = 0;
    char szLine[256];
    const size_t nKey = strlen(pszKey);
    while (fgets(szLine, sizeof(szLine), pFile) != nullptr) {
        // The colon must follow directly, so "Mem" does not match "MemTotal:". The index is in
        // range because the first nKey characters have just matched.
        if (strncmp(szLine, pszKey, nKey) == 0 && szLine[nKey] == ':') {
            // strtoull skips the padding and stops before " kB": a line with 2048 kB gives
            // 2097152.
            nBytes = strtoull(szLine + nKey + 1, nullptr, 10) * 1024u;
            break;
        }
    }
    fclose(pFile);
    return nBytes;
}

// The resident size of this process in bytes, or 0.
uint64_t ResidentBytes()
{
    FILE* pFile = fopen("/proc/self/statm", "r");
    if (pFile == nullptr) {
        return 0;
    }
    unsigned long long nSize = 0;
    unsigned long long nResident = 0;
    const int nRead = fscanf(pFile, "%llu %llu", &nSize, &nResident);
    fclose(pFile);
    // statm counts in pages, so 1000 resident pages of 4096 bytes give 4096000.
    return nRead == 2 ? nResident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

std::mutex& PlEnvironmentLock()
{
    // Never deleted, so the lock can still be taken by code that runs while static objects are
    // being destroyed.
    static std::mutex* s_pLock = new std::mutex;
    return *s_pLock;
}

// Returns a copy made under the lock, because a later setenv or unsetenv may invalidate the
// pointer from getenv. An unset variable and an empty one both give an empty string.
std::string PlGetEnvironment(const char* pszName)
{
    std::lock_guard<std::mutex> guard(PlEnvironmentLock());
    const char* pszValue = getenv(pszName);
    return pszValue != nullptr ? std::string(pszValue) : std::string();
}

void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer)
{
    if (lpBuffer == nullptr) {
        return;
    }
    struct sysinfo info;
    // Zeroed first, so a failing sysinfo leaves totals of 0 instead of stack contents.
    memset(&info, 0, sizeof(info));
    sysinfo(&info);
    const uint64_t nUnit = info.mem_unit != 0 ? info.mem_unit : 1;
    uint64_t nTotal = static_cast<uint64_t>(info.totalram) * nUnit;
    uint64_t nAvail = MemInfoBytes("MemAvailable");
    // Reached when /proc/meminfo cannot be read or has no such line: free plus buffer memory is a
    // rougher estimate.
    if (nAvail == 0) {
        nAvail = (static_cast<uint64_t>(info.freeram) + info.bufferram) * nUnit;
    }
    if (const int64_t nHooked = g_nHookedPhysicalMemory.load(); nHooked >= 0) {
        nTotal = static_cast<uint64_t>(nHooked);
    }
    // A hooked total may be smaller than the memory really available. Without this cut the load
    // below would go under 0.
    nAvail = std::min(nAvail, nTotal);
    const uint64_t nSwapTotal = static_cast<uint64_t>(info.totalswap) * nUnit;
    const uint64_t nSwapFree = static_cast<uint64_t>(info.freeswap) * nUnit;
    // Capped so that the subtraction for dwAvailVirtual cannot wrap around.
    const uint64_t nResident = std::min(ResidentBytes(), VIRTUAL_SPACE);

    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    // Worked out from the uncut sizes: 2 GB available of 8 GB gives 100 - 25 = 75. After Clamp
    // both would be equal and the load would read 0.
    lpBuffer->dwMemoryLoad = nTotal != 0 ? static_cast<DWORD>(100 - nAvail * 100 / nTotal) : 0;
    lpBuffer->dwTotalPhys = Clamp(nTotal);
    lpBuffer->dwAvailPhys = Clamp(nAvail);
    lpBuffer->dwTotalPageFile = Clamp(nTotal + nSwapTotal);
    lpBuffer->dwAvailPageFile = Clamp(nAvail + nSwapFree);
    lpBuffer->dwTotalVirtual = Clamp(VIRTUAL_SPACE);
    lpBuffer->dwAvailVirtual = Clamp(VIRTUAL_SPACE - nResident);
}

BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation)
{
    // The caller must fill in the size field before the call. A larger structure is accepted, but
    // only the OSVERSIONINFOA fields are written.
    if (lpVersionInformation == nullptr
        || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const int64_t nHooked = g_nHookedPlatformId.load();
    lpVersionInformation->dwMajorVersion = 5;
    lpVersionInformation->dwMinorVersion = 0;
    lpVersionInformation->dwBuildNumber = 2195;
    lpVersionInformation->dwPlatformId = nHooked >= 0 ? static_cast<DWORD>(nHooked) : VER_PLATFORM_WIN32_NT;
    memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
    return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    return GetVersionEx(lpVersionInformation);
}

void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo)
{
    if (lpSystemInfo == nullptr) {
        return;
    }
    const long nOnline = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed query (-1) counts as one processor, and more than 32 are reported as 32.
    const DWORD dwProcessors = nOnline > 0 ? static_cast<DWORD>(std::min(nOnline, 32L)) : 1;
    memset(lpSystemInfo, 0, sizeof(*lpSystemInfo));
    lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    lpSystemInfo->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    lpSystemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x00010000));
    // The last usable address, inclusive: from 0x00010000 to here is exactly VIRTUAL_SPACE bytes.
    lpSystemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFEFFFF));
    // One bit per processor, from bit 0 up: 4 processors give 16 - 1 = 15.
    lpSystemInfo->dwActiveProcessorMask = (static_cast<DWORD_PTR>(1) << dwProcessors) - 1;
    lpSystemInfo->dwNumberOfProcessors = dwProcessors;
    lpSystemInfo->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
    lpSystemInfo->dwAllocationGranularity = 65536;
    lpSystemInfo->wProcessorLevel = 6;
    lpSystemInfo->wProcessorRevision = 0;
}

DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    if (lpName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(PlEnvironmentLock());
    const char* pszValue = getenv(lpName);
    if (pszValue == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const size_t nLength = strlen(pszValue);
    // The two results count differently. For "abc" a buffer of 4 or more returns 3, without the
    // terminator; a smaller or null one returns 4, the size needed, and nothing is written.
    if (lpBuffer == nullptr || nLength >= nSize) {
        return static_cast<DWORD>(nLength + 1);
    }
    memcpy(lpBuffer, pszValue, nLength + 1);
    return static_cast<DWORD>(nLength);
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    return GetEnvironmentVariable(lpName, lpBuffer, nSize);
}

BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue)
{
    if (lpName == nullptr || lpName[0] == '\0' || strchr(lpName, '=') != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlEnvironmentLock());
    // A null value removes the variable, and removing one that is not set succeeds. An empty
    // string sets it to empty instead.
    const int nResult = lpValue != nullptr ? setenv(lpName, lpValue, 1) : unsetenv(lpName);
    if (nResult != 0) {
        SetLastError(PlErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    return SetEnvironmentVariable(lpName, lpValue);
}

void PlHookPlatformId(DWORD dwPlatformId)
{
    g_nHookedPlatformId.store(dwPlatformId);
}

void PlHookPhysicalMemory(DWORD dwBytes)
{
    g_nHookedPhysicalMemory.store(dwBytes);
}

// Also resets hooks kept in other modules, so a test can undo them with one call.
void PlResetKernelTestHooks()
{
    g_nHookedPlatformId.store(-1);
    g_nHookedPhysicalMemory.store(-1);
    PlSetTickCountOffset(0);
    PlResetCodePageHook();
    PlHookSleep(FALSE);
    PlResetLibraryHooks();
}
