// Private-profile ini files: one reader/writer for every program.
//
// The file is named the way the engine names it (".\Tavrel.ini") and found through the path
// resolver (win32/PathResolver.h), so its case does not matter. A name without a folder means the
// current folder (the classic functions would look in the system's folder; there is none here).
//
// Reading (the line rules are in win32/IniDocument.h): sections and keys match case-insensitively
// after trimming, the first occurrence wins, and the default given at each call is returned when
// the file, the section or the key is missing. Each call reads the file afresh, so a change made
// by another process is seen at once.
//
// Writing: a value is replaced in place, every other line keeps its text, order and comments; a
// new key goes to the end of its section, a new section to the end of the file, a missing file is
// created (its folder must exist). New lines are "key=value" with CRLF. Each write rewrites the
// whole file through a temporary file and a rename under a process-wide lock, so a crash never
// leaves a truncated file. A section, key or value containing a line break is refused (FALSE,
// ERROR_INVALID_PARAMETER, the file unchanged), as are a key containing '=' or starting with
// '[' or ';', and a section containing ']': they could not be read back as written.
//
// All functions may be called from any thread.
#pragma once

#include "PlTypes.h"

// Copies the value of szKey in szSection (or szDefault, NULL meaning "", when there is none) into
// szReturned, at most nSize - 1 bytes followed by a zero; returns the number of bytes copied.
// szSection NULL: the names of all sections instead; szKey NULL: the names of the section's keys
// in file order. Name lists are written as names each followed by a zero, with one more zero at
// the end; a list that does not fit is cut, ends with two zeros, and the result is nSize - 2.
DWORD GetPrivateProfileString(
    LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault, LPSTR szReturned, DWORD nSize, LPCSTR szFileName);

// The value of szKey read as a number: optional blanks, an optional sign, decimal digits up to the
// first other character (no digits: 0), returned as unsigned (so "-1" gives 0xFFFFFFFF). A missing
// file, section or key gives nDefault.
UINT GetPrivateProfileInt(LPCSTR szSection, LPCSTR szKey, INT nDefault, LPCSTR szFileName);

// Sets szKey in szSection to szValue. szValue NULL removes the key; szKey NULL removes the section
// with all its lines. All three NULL does nothing and succeeds. TRUE on success.
BOOL WritePrivateProfileString(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue, LPCSTR szFileName);

// One write of WritePrivateProfileStrings, with WritePrivateProfileString's arguments.
struct PL_INI_WRITE {
    LPCSTR szSection;
    LPCSTR szKey;
    LPCSTR szValue;
};

// Applies nWrites writes, in order, to one file as WritePrivateProfileString would one by one, and
// replaces the file once: the result has the same bytes as the writes made one by one, and no
// reader ever sees some of them without the others. Runs under the same lock as every other write.
// An all-NULL write does nothing. When any write would be refused (see above) none is made
// (ERROR_INVALID_PARAMETER). On failure the file stays as it was, the result is FALSE with the last
// error set and, when pnErrno is given, *pnErrno holds the system's reason as an errno value
// (EACCES for a read-only file, ENOSPC for a full disk, ENOENT for a missing folder ...); it is 0
// on success.
BOOL WritePrivateProfileStrings(
    const PL_INI_WRITE* pWrites, DWORD nWrites, LPCSTR szFileName, int* pnErrno = nullptr);

// The section's keys as "key=value" strings, each followed by a zero, one more zero at the end;
// cut like the name lists above. Returns the number of bytes written without the final zero.
DWORD GetPrivateProfileSection(LPCSTR szSection, LPSTR szReturned, DWORD nSize, LPCSTR szFileName);

// The names of all sections, as a list like the one above.
DWORD GetPrivateProfileSectionNames(LPSTR szReturned, DWORD nSize, LPCSTR szFileName);

#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define WritePrivateProfileStringA WritePrivateProfileString
#define GetPrivateProfileSectionA GetPrivateProfileSection
#define GetPrivateProfileSectionNamesA GetPrivateProfileSectionNames
