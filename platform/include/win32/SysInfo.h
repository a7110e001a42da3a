// System queries: memory, operating-system version, processors, environment variables.
//
// The answers are what the engine, a 32-bit program of the NT family, expects to see: memory
// sizes are clamped to 0x7FFFFFFF bytes and the version is that of the NT family.
#pragma once

#include "win32/Kernel.h"

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

// Fills every field; each size is at most 0x7FFFFFFF, as a 32-bit process sees it. The page file
// is physical memory plus swap; the virtual space is the 2 GiB a 32-bit process has.
void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

#define VER_PLATFORM_WIN32s 0u
#define VER_PLATFORM_WIN32_WINDOWS 1u
#define VER_PLATFORM_WIN32_NT 2u

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
typedef OSVERSIONINFOA* LPOSVERSIONINFO;

// Reports version 5.0, build 2195, platform VER_PLATFORM_WIN32_NT (or the hooked platform id,
// see TestHooks.h). dwOSVersionInfoSize must be at least sizeof(OSVERSIONINFOA), else FALSE with
// ERROR_INSUFFICIENT_BUFFER.
BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation);
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_INTEL_PENTIUM 586u

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

// dwNumberOfProcessors is the number of processors online (at least 1).
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);

// Copies the variable's value into lpBuffer. Returns its length without the terminating zero
// when it fits in nSize bytes; otherwise the size needed (with the zero) and lpBuffer is left
// alone. 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
// Sets the variable (lpValue NULL removes it). Names with '=' are refused. The environment is
// changed under a lock that the platform's own readers (these calls and CreateProcess) take too.
BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);

// Forgets the kernel area's test hooks (PlHookPlatformId, PlHookPhysicalMemory and the tick-count
// offset); PlResetTestHooks calls it.
void PlResetKernelTestHooks();
// Forgets the code-page and language hooks, so that both follow the process locale again (part
// of PlResetKernelTestHooks).
void PlResetCodePageHook();
