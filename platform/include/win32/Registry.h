// The registry store: the few registry keys and values the programs read and write, kept in the
// ini file ".\Registry.ini" of the current folder (beside the game's own ini file).
//
// Each key is a section named after its root and path, e.g.
//     [HKEY_LOCAL_MACHINE\Software\Example\Key]
//     Count=dword:0000002a
//     Path=sz:"C:\Games"
// A value is "dword:" and eight hex digits, or "sz:" and the text in quotes; a hand-written value
// without either prefix reads as REG_SZ text. The unnamed (default) value is stored as "@". Key
// paths compare case-insensitively; a key exists when its section does or a key below it does.
// A key that is not in the store reads as absent (ERROR_FILE_NOT_FOUND); nothing else of a real
// registry exists here. Only REG_SZ and REG_DWORD values can be stored. Names or texts with line
// breaks, value names with '=' and key names with ']' are refused (ERROR_INVALID_PARAMETER).
//
// Writes go through the ini writer (win32/Ini.h): whole-file rewrite, never half-written.
// All functions may be called from any thread; an open key handle may be shared.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u

#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

// Access rights: accepted and not checked.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

// Opens an existing key below hKey (a root or an open key; lpSubKey NULL or "" opens hKey itself
// again). ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when the key is absent, ERROR_INVALID_HANDLE.
LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Opens the key, creating it (and so its parents) when absent. *lpdwDisposition (when not NULL)
// tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Volatile keys are stored like the others.
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
    REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
// Reads a value. *lpType gets its type; with lpData NULL only its size goes to *lpcbData; a buffer
// smaller than the value gives ERROR_MORE_DATA and the size needed in *lpcbData. REG_SZ data
// include the terminating zero; REG_DWORD data are 4 bytes, least significant first.
LONG RegQueryValueEx(
    HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Stores a REG_SZ (text up to the first zero within cbData bytes) or REG_DWORD (cbData 4) value.
LONG RegSetValueEx(
    HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
// Removes a value; ERROR_FILE_NOT_FOUND when it is absent.
LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);
// Closes an open key (closing a root does nothing). ERROR_INVALID_HANDLE for a handle not open.
LONG RegCloseKey(HKEY hKey);

#define RegOpenKeyExA RegOpenKeyEx
#define RegCreateKeyExA RegCreateKeyEx
#define RegQueryValueExA RegQueryValueEx
#define RegSetValueExA RegSetValueEx
#define RegDeleteValueA RegDeleteValue
