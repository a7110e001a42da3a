// Disk hooks: the one write call of the file layer and the base library, the commit's crash
// point, and the answers tests give in place of the disk's.
//
// File-writing code calls PlWrite for every write(2) and PlCrashPoint before every file-system
// call of a step that must survive a crash (the save commit). Without a hook set both do what
// the system does (PlCrashPoint nothing). Tests set:
//   - a write budget: the bytes every later write may still take, process-wide; a write that
//     would pass it writes what is left and then fails with ENOSPC (ERROR_DISK_FULL through the
//     Win32 calls), as a full disk would;
//   - a crash point: the k-th PlCrashPoint call ends the process at once with _exit (used in a
//     forked child, so that the parent looks at what the disk holds afterwards);
//   - the answers of GetDiskFreeSpace and GetDiskFreeSpaceEx.
// Every function may be called from any thread.
#pragma once

#include <sys/types.h>

#include "PlTypes.h"

// ---- called by file-writing code ----------------------------------------------------------
// write(2) under the write budget: -1 with errno ENOSPC once the budget is used up; a write
// larger than what is left writes the rest (a short write, the next one fails).
ssize_t PlWrite(int fd, const void* pData, size_t nBytes);
// One file-system call of a crash-safe step is about to run.
void PlCrashPoint();

// ---- set by tests -------------------------------------------------------------------------
// The bytes later writes may take in all (negative: no budget).
void PlHookWriteBudget(LONGLONG nBytes);
// The budget left (negative: none).
LONGLONG PlGetWriteBudget();
// The nCall-th PlCrashPoint from now on ends the process with _exit(nExitCode); 0: never. The
// calls are counted from this call on either way.
void PlHookCrashPoint(DWORD nCall, int nExitCode);
// The PlCrashPoint calls since the last PlHookCrashPoint (or reset).
DWORD PlGetCrashPointCalls();
// GetDiskFreeSpace answers these values, or fails with ERROR_NOT_READY when bSucceeds is FALSE.
void PlHookDiskFreeSpace(
    BOOL bSucceeds, DWORD nSectorsPerCluster, DWORD nBytesPerSector, DWORD nFreeClusters, DWORD nTotalClusters);
// GetDiskFreeSpaceEx answers nAvailable bytes available to the caller (and as total and free),
// or fails with ERROR_NOT_READY when bSucceeds is FALSE.
void PlHookDiskFreeSpaceEx(BOOL bSucceeds, ULONGLONG nAvailable);
// Forgets the budget, the crash point and the free-space answers.
void PlResetDiskTestHooks();
// While set, the ini reader sees the files' times as a file system with two-second stamps shows
// them (FAT, some network shares): modification and change times rounded down to an even
// second, so a rewrite within the same two seconds leaves them as they were.
void PlHookIniCoarseTimes(BOOL bCoarse);

// For the file layer: the hooked answers, when set (FALSE: ask the system).
BOOL PlHookedDiskFreeSpace(BOOL* pbSucceeds, DWORD* pnSectorsPerCluster, DWORD* pnBytesPerSector,
    DWORD* pnFreeClusters, DWORD* pnTotalClusters);
BOOL PlHookedDiskFreeSpaceEx(BOOL* pbSucceeds, ULONGLONG* pnAvailable);
