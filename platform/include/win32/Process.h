// Processes: starting programs, process handles, exit codes, the current process.
//
// Programs are started with posix_spawn and an argument vector; no shell ever sees the command
// line. The command line is split into arguments by the classic rules of the C runtime:
//   - arguments are separated by blanks (spaces and tabs);
//   - double quotes group blanks into an argument and are removed; "" inside quotes is a quote;
//   - 2n backslashes before a quote give n backslashes and the quote groups; 2n+1 backslashes
//     before a quote give n backslashes and a literal quote; other backslashes are literal;
//   - the first argument (the program) ends at the first blank, or at the closing quote when it
//     starts with a quote, and has no backslash escapes.
// The program is the application name when given, else the first argument. Backslashes in it
// become slashes. A relative program is looked for in the current folder and then in the folder
// of the running program; a name ending in ".exe" (any case) that does not exist there is also
// tried without the extension. The child gets the arguments as split, with argv[0] as written.
//
// A process handle is a kernel object signalled when the process has ended; wait on it and
// close it with CloseHandle. The child is reaped by the platform as soon as it ends.
#pragma once

#include "win32/Kernel.h"

#define DEBUG_PROCESS 0x00000001u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u

#define PROCESS_TERMINATE 0x0001u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_ALL_ACCESS 0x001F0FFFu

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOA STARTUPINFO;
typedef STARTUPINFOA* LPSTARTUPINFOA;
typedef STARTUPINFOA* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a program (see above). lpCommandLine may be NULL when lpApplicationName is given.
// lpEnvironment is NULL (the caller's environment) or a block of "name=value" strings, each
// ended by a zero, the block ended by one more zero. lpCurrentDirectory is NULL (the caller's)
// or the child's working folder. The window, console and standard-handle fields of the
// start-up information are not used here; CREATE_SUSPENDED is refused (ERROR_NOT_SUPPORTED).
// On success fills *lpProcessInformation: hProcess and hThread (both signalled when the process
// ends; close both), dwProcessId and dwThreadId (the process id). On failure FALSE with
// ERROR_FILE_NOT_FOUND (no such program), ERROR_ACCESS_DENIED (not executable),
// ERROR_INVALID_PARAMETER (no program) or the error of the spawn.
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
    LPPROCESS_INFORMATION lpProcessInformation);
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
    LPPROCESS_INFORMATION lpProcessInformation);

// Starts the command line's program and forgets its handles. Above 31 on success; otherwise
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT or 0 (other failures).
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);

// STILL_ACTIVE while the process runs, then its exit status (128 + the signal number for a
// process ended by a signal; the code given to TerminateProcess for one ended that way).
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Kills a started process (SIGKILL). FALSE for the current process and other processes.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

// A handle to a running process: a process this one started and has not seen end, this
// process itself, or another process that exists (its handle is signalled once it is gone,
// checked every few ms; its exit code is not known and reads 0). NULL with
// ERROR_INVALID_PARAMETER when no such process runs.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);

// The pseudo-handle of the calling process; CloseHandle leaves it alone.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();

// Records the mask for the current process (GetCurrentProcess() or a handle to this process)
// and returns TRUE; the threads are not bound. Binding every thread (audio, display, ours) to
// one processor would only slow the program down: the steady clock that all timing here uses is
// the same on every processor. Other processes: FALSE with ERROR_ACCESS_DENIED.
BOOL SetProcessAffinityMask(HANDLE hProcess, DWORD_PTR dwProcessAffinityMask);
// The recorded mask (at first: one bit per processor online) and the system mask.
BOOL GetProcessAffinityMask(
    HANDLE hProcess, DWORD_PTR* lpProcessAffinityMask, DWORD_PTR* lpSystemAffinityMask);
