// Shared libraries loaded at run time: LoadLibrary, GetProcAddress and FreeLibrary over the
// dynamic linker (dlopen, dlsym, dlclose).
//
// A library is opened with every symbol bound at once (RTLD_NOW) and its symbols kept out of
// the global namespace (RTLD_LOCAL), so that what it exports never stands in for anything of
// the program's or of another library's. A bare file name ("libGL.so.1") is found in the
// dynamic linker's search path (the program's or the current folder only when that path names
// them); a name with a slash is opened as that path. Each successful LoadLibrary takes one
// reference and each FreeLibrary gives one back; the library is unloaded with the last one.
// Every function here may be called from any thread.
#pragma once

#include "PlTypes.h"
#include "win32/Errors.h"

// An exported function as GetProcAddress answers it; the caller casts it to the function's
// real type before calling it.
typedef void (*FARPROC)();

// Opens the library and answers its handle (HMODULE is opaque). NULL when it cannot be opened,
// with the last error ERROR_MOD_NOT_FOUND (ERROR_INVALID_PARAMETER for a null or empty name).
HMODULE LoadLibrary(LPCSTR lpLibFileName);
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// The address of the exported symbol lpProcName, or NULL with ERROR_PROC_NOT_FOUND (or
// ERROR_INVALID_HANDLE for a null handle).
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Gives back one reference taken by LoadLibrary. FALSE with ERROR_INVALID_HANDLE for a null
// handle or one the dynamic linker does not know.
BOOL FreeLibrary(HMODULE hLibModule);

// Keeps the library of this name (as given to LoadLibrary) loaded until the process ends: later
// loads of it open it with RTLD_NODELETE, and when it is loaded already it is marked so at
// once. For libraries that leave state behind them when unloaded (a driver stack that frees
// its caches only at process end).
void PlKeepLibraryLoaded(LPCSTR lpLibFileName);
// TRUE while a library of this name is loaded in the process (by anyone), without loading it.
BOOL PlIsLibraryLoaded(LPCSTR lpLibFileName);

#ifndef PL_FILETIME_DEFINED
#define PL_FILETIME_DEFINED
// 100-nanosecond intervals since 1 January 1601 (UTC), in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
#endif

// The file the dynamic linker opened for a handle LoadLibrary answered (a bare name resolved to
// the path it was found at) and that file's last-write time. TRUE when the handle is live, the
// path fits in nSize bytes with its terminating zero and the file can be examined; otherwise
// FALSE with lpFilename empty (when nSize allows) and *lpftLastWrite zero, the last error
// ERROR_INVALID_HANDLE, ERROR_INSUFFICIENT_BUFFER or ERROR_FILE_NOT_FOUND.
BOOL PlGetLibraryFile(HMODULE hModule, LPSTR lpFilename, DWORD nSize, LPFILETIME lpftLastWrite);
