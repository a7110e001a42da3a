// Files, folders and listings with the classic calls, over the host's POSIX file system.
//
// Every path goes through the path resolver (win32/PathResolver.h): backslashes become slashes,
// known drive letters map to folders (unknown ones fail with ERROR_PATH_NOT_FOUND), and each
// component is found case-insensitively. Opening or querying an existing file uses its real name;
// creating a new one uses the name as given (its folders still found case-insensitively), so
// writing ".\override\SWORD01.ITM" over "override/sword01.itm" never makes a second file. The
// resolver does not confine paths; callers that build paths from names found in data must check
// those names themselves.
//
// Behaviour the engine relies on:
//   - A file that is open through this layer cannot be deleted (DeleteFile fails with
//     ERROR_SHARING_VIOLATION unless every open handle allows FILE_SHARE_DELETE), renamed, or
//     opened in a way its share mode forbids. The check covers handles of this process only.
//   - FILE_ATTRIBUTE_READONLY is "no write permission bit set"; SetFileAttributes clears all
//     write bits or gives the owner one back. A read-only file cannot be opened for writing,
//     truncated, replaced or deleted (ERROR_ACCESS_DENIED), also when running as root.
//   - Listings come back sorted case-insensitively ("." and ".." first), so the order is the same
//     on every run and every file system.
//   - Handles are kernel objects (win32/KernelObject.h); CloseHandle closes a file handle,
//     FindClose a listing handle.
//
// Every function may be called from any thread; one handle must not be used by two threads at
// the same moment (they would share its file position). Failures set the last error.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

// ---- types -------------------------------------------------------------------------------
#ifndef PL_FILETIME_DEFINED
#define PL_FILETIME_DEFINED
// 100-nanosecond intervals since 1 January 1601 (UTC), in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
#endif

#ifndef PL_ULARGE_INTEGER_DEFINED
#define PL_ULARGE_INTEGER_DEFINED
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;
#endif

// Asynchronous I/O does not exist here: an OVERLAPPED pointer must be NULL.
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime; // the host has no creation time: the last change time
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    TCHAR cFileName[MAX_PATH]; // the name as it is on disk
    TCHAR cAlternateFileName[14]; // always empty
};
typedef WIN32_FIND_DATA WIN32_FIND_DATAA;
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATAA;

// ---- constants ---------------------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
// A listing entry that is a symbolic link (the other bits describe what it points at).
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// Accepted by CreateFile and ignored: the host decides caching and ordering itself.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

// ---- open files --------------------------------------------------------------------------
// Opens or creates a file. dwDesiredAccess: GENERIC_READ and/or GENERIC_WRITE (0: only to ask
// about the file). dwShareMode: what later opens of the same file may do (FILE_SHARE_*).
// dwCreationDisposition: CREATE_NEW (fails with ERROR_FILE_EXISTS when it exists), CREATE_ALWAYS
// (truncates; last error ERROR_ALREADY_EXISTS when it existed, else ERROR_SUCCESS), OPEN_EXISTING,
// OPEN_ALWAYS (last error as CREATE_ALWAYS), TRUNCATE_EXISTING (needs GENERIC_WRITE).
// dwFlagsAndAttributes: FILE_ATTRIBUTE_READONLY makes a new file read-only; the rest is ignored.
// Folders, devices and pipes cannot be opened (ERROR_ACCESS_DENIED). INVALID_HANDLE_VALUE on
// failure.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
    LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
    HANDLE hTemplateFile);

// Reads up to nNumberOfBytesToRead bytes at the file position; fewer only at the end of the file
// (0 at the end, which is still success). lpOverlapped must be NULL.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
    LPOVERLAPPED lpOverlapped);
// Writes all the bytes at the file position (ERROR_DISK_FULL when the disk is full).
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
    LPOVERLAPPED lpOverlapped);
// Moves the file position; the distance is lDistanceToMove, or the 64-bit value made of
// *lpDistanceToMoveHigh and it. Returns the low 32 bits of the new position (the high ones go to
// *lpDistanceToMoveHigh) and sets the last error to ERROR_SUCCESS; INVALID_SET_FILE_POINTER with
// ERROR_NEGATIVE_SEEK before the start of the file.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
// The file size (low 32 bits; the high ones go to *lpFileSizeHigh). Sets the last error to
// ERROR_SUCCESS; INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// Writes the file's data through to the disk.
BOOL FlushFileBuffers(HANDLE hFile);
// Cuts or extends the file at the file position.
BOOL SetEndOfFile(HANDLE hFile);

// ---- names and folders -------------------------------------------------------------------
// Deletes a file: ERROR_ACCESS_DENIED for a read-only file or a folder, ERROR_SHARING_VIOLATION
// while the file is open through this layer.
BOOL DeleteFile(LPCSTR lpFileName);
// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the new name exists (a change of
// case only is allowed), ERROR_SHARING_VIOLATION when the file is open. Files move across file
// systems by copy and delete.
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// Copies a file's bytes and permission bits. bFailIfExists: fail with ERROR_FILE_EXISTS when the
// target exists; otherwise an existing target (not read-only, not open) is replaced.
BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
// Creates one folder (its parent must exist). ERROR_ALREADY_EXISTS when it exists.
BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Removes an empty folder: ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
BOOL RemoveDirectory(LPCSTR lpPathName);
// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY, or FILE_ATTRIBUTE_NORMAL for a plain
// writable file; INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributes(LPCSTR lpFileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (see above); folders ignore it.
BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes);

// ---- listings ----------------------------------------------------------------------------
// Lists the folder part of lpFileName, keeping the names that match its last component. Wildcards
// '*' (any run) and '?' (one character) match case-insensitively; "*.*" matches every name, and
// a pattern ending in ".*" also matches names without a dot. A last component without wildcards
// finds that one name (case-insensitively). The entries are taken when the call is made and come
// back in case-insensitive sorted order, "." and ".." first. Fills *lpFindFileData with the first
// entry and returns a handle for FindNextFile; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when
// nothing matches, ERROR_PATH_NOT_FOUND when the folder does not exist.
HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData);
// The next entry; FALSE with ERROR_NO_MORE_FILES after the last one.
BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

// ---- process and system queries ----------------------------------------------------------
// The current folder as a host path (slashes, no trailing slash). Returns its length when it fits
// in nBufferLength bytes with the terminating zero; otherwise the size needed (with the zero).
DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectory(LPCSTR lpPathName);
// The running program's path (/proc/self/exe), whatever hModule is. When it does not fit, the
// first nSize - 1 bytes and a zero are stored, nSize is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// The user's temporary folder ($TMPDIR, else /tmp) with a trailing slash; sizes as
// GetCurrentDirectory.
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);
// The free and total space of the file system holding lpRootPathName (NULL: the current folder).
// Space is reported in clusters of the file system's block size; both byte counts are clamped to
// 0x7FFFFFFF so that the products a 32-bit caller forms never overflow.
BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
    LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters);
// The same in bytes, 64 bits wide: available to the caller, total, free. Any pointer may be NULL.
BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
    PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);
// The absolute host path of lpFileName, made lexically (no look-up, the case is kept as given).
// Sizes as GetCurrentDirectory; *lpFilePart (when not NULL) points at the last component.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);

// ---- classic spellings -------------------------------------------------------------------
#define CreateFileA CreateFile
#define DeleteFileA DeleteFile
#define MoveFileA MoveFile
#define CopyFileA CopyFile
#define CreateDirectoryA CreateDirectory
#define RemoveDirectoryA RemoveDirectory
#define GetFileAttributesA GetFileAttributes
#define SetFileAttributesA SetFileAttributes
#define FindFirstFileA FindFirstFile
#define FindNextFileA FindNextFile
#define GetCurrentDirectoryA GetCurrentDirectory
#define SetCurrentDirectoryA SetCurrentDirectory
#define GetModuleFileNameA GetModuleFileName
#define GetTempPathA GetTempPath
#define GetDiskFreeSpaceA GetDiskFreeSpace
#define GetDiskFreeSpaceExA GetDiskFreeSpaceEx
#define GetFullPathNameA GetFullPathName
