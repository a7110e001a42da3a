// The write budget, the crash point and the free-space answers (win32/FileWriteHooks.h).
#include "win32/FileWriteHooks.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

// Lets tests limit how many bytes may be written, end the process at a chosen crash point and
// replace the free-space answers. Writes through PlWrite draw on one atomic budget shared by all
// threads, where -1 means no limit. The crash state is atomic too, while the free-space answers
// are several fields that must agree and so sit behind a mutex. PlResetDiskTestHooks turns
// everything off again.
std::atomic<LONGLONG> g_nWriteBudget { -1 };
std::atomic<DWORD> g_nCrashCall { 0 };
std::atomic<DWORD> g_nCrashCalls { 0 };
std::atomic<int> g_nCrashExitCode { 0 };

// The plain and the Ex answers are set independently; bSet and bExSet tell whether each one is in
// force.
struct SFreeSpaceHooks {
    BOOL bSet = FALSE;
    BOOL bSucceeds = FALSE;
    DWORD nSectorsPerCluster = 0;
    DWORD nBytesPerSector = 0;
    DWORD nFreeClusters = 0;
    DWORD nTotalClusters = 0;
    BOOL bExSet = FALSE;
    BOOL bExSucceeds = FALSE;
    ULONGLONG nAvailable = 0;
};
std::mutex g_freeSpaceLock;
SFreeSpaceHooks g_freeSpace;

// Takes up to nWant bytes of the budget; the bytes granted (nWant without a budget).
size_t TakeBudget(size_t nWant)
{
    LONGLONG nLeft = g_nWriteBudget.load();
    for (;;) {
        if (nLeft < 0) {
            return nWant;
        }
        // With 10 bytes left and 16 wanted, 10 are granted and the budget drops to 0.
        const size_t nGrant = std::min<ULONGLONG>(static_cast<ULONGLONG>(nLeft), nWant);
        // On failure the exchange reloads nLeft, so the next round works out the grant from the
        // current budget.
        if (g_nWriteBudget.compare_exchange_weak(nLeft, nLeft - static_cast<LONGLONG>(nGrant))) {
            return nGrant;
        }
    }
}

void GiveBackBudget(size_t nBytes)
{
    LONGLONG nLeft = g_nWriteBudget.load();
    // If the budget has been switched off meanwhile, nothing is added, as that would disturb the
    // -1.
    while (nLeft >= 0 && !g_nWriteBudget.compare_exchange_weak(nLeft, nLeft + static_cast<LONGLONG>(nBytes))) {
    }
}

} // namespace

// Behaves like write with a limited disk: a budget that is nearly spent gives a short write, and
// the next call fails with ENOSPC. Callers must therefore loop over the rest, as CopyBytes does.
ssize_t PlWrite(int fd, const void* pData, size_t nBytes)
{
    if (nBytes == 0) {
        return write(fd, pData, 0);
    }
    const size_t nGrant = TakeBudget(nBytes);
    if (nGrant == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t nWritten = write(fd, pData, nGrant);
    const size_t nTaken = nWritten > 0 ? static_cast<size_t>(nWritten) : 0;
    // Bytes granted but not written go back, so a short or failed write costs only what reached
    // the file.
    if (nTaken < nGrant) {
        GiveBackBudget(nGrant - nTaken);
    }
    return nWritten;
}

void PlCrashPoint()
{
    // Each call takes its own number, so only one thread can match the chosen call.
    const DWORD nCall = g_nCrashCalls.fetch_add(1) + 1;
    const DWORD nCrash = g_nCrashCall.load();
    if (nCrash != 0 && nCall == nCrash) {
        // _exit skips exit handlers and the flushing of stdio buffers, as a sudden end would.
        _exit(g_nCrashExitCode.load());
    }
}

void PlHookWriteBudget(LONGLONG nBytes) { g_nWriteBudget = nBytes < 0 ? -1 : nBytes; }

LONGLONG PlGetWriteBudget() { return g_nWriteBudget.load(); }

void PlHookCrashPoint(DWORD nCall, int nExitCode)
{
    g_nCrashExitCode = nExitCode;
    g_nCrashCalls = 0;
    // Stored last, so a thread that sees the new call number also sees its exit code.
    g_nCrashCall = nCall;
}

DWORD PlGetCrashPointCalls() { return g_nCrashCalls.load(); }

void PlHookDiskFreeSpace(
    BOOL bSucceeds, DWORD nSectorsPerCluster, DWORD nBytesPerSector, DWORD nFreeClusters, DWORD nTotalClusters)
{
    std::lock_guard<std::mutex> hold(g_freeSpaceLock);
    g_freeSpace.bSet = TRUE;
    g_freeSpace.bSucceeds = bSucceeds;
    g_freeSpace.nSectorsPerCluster = nSectorsPerCluster;
    g_freeSpace.nBytesPerSector = nBytesPerSector;
    g_freeSpace.nFreeClusters = nFreeClusters;
    g_freeSpace.nTotalClusters = nTotalClusters;
}

void PlHookDiskFreeSpaceEx(BOOL bSucceeds, ULONGLONG nAvailable)
{
    std::lock_guard<std::mutex> hold(g_freeSpaceLock);
    g_freeSpace.bExSet = TRUE;
    g_freeSpace.bExSucceeds = bSucceeds;
    g_freeSpace.nAvailable = nAvailable;
}

void PlResetDiskTestHooks()
{
    g_nWriteBudget = -1;
    PlHookCrashPoint(0, 0);
    std::lock_guard<std::mutex> hold(g_freeSpaceLock);
    g_freeSpace = SFreeSpaceHooks();
}

BOOL PlHookedDiskFreeSpace(BOOL* pbSucceeds, DWORD* pnSectorsPerCluster, DWORD* pnBytesPerSector,
    DWORD* pnFreeClusters, DWORD* pnTotalClusters)
{
    std::lock_guard<std::mutex> hold(g_freeSpaceLock);
    if (!g_freeSpace.bSet) {
        return FALSE;
    }
    *pbSucceeds = g_freeSpace.bSucceeds;
    *pnSectorsPerCluster = g_freeSpace.nSectorsPerCluster;
    *pnBytesPerSector = g_freeSpace.nBytesPerSector;
    *pnFreeClusters = g_freeSpace.nFreeClusters;
    *pnTotalClusters = g_freeSpace.nTotalClusters;
    return TRUE;
}

BOOL PlHookedDiskFreeSpaceEx(BOOL* pbSucceeds, ULONGLONG* pnAvailable)
{
    std::lock_guard<std::mutex> hold(g_freeSpaceLock);
    if (!g_freeSpace.bExSet) {
        return FALSE;
    }
    *pbSucceeds = g_freeSpace.bExSucceeds;
    *pnAvailable = g_freeSpace.nAvailable;
    return TRUE;
}
