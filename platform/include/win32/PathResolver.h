// The path resolver: turns the engine's path strings into paths of the host file system.
//
// The engine keeps its paths the way it always wrote them: "." and backslashes, names in any
// case ("." "\DATA\archive1.BIF"). The resolver
//   - turns backslashes into slashes;
//   - maps a drive letter ("X:\...") through a table the program fills (SetDriveFolder); the table
//     starts empty, and a letter that is not in it fails with ERROR_PATH_NOT_FOUND. Directory
//     aliases such as "hd0:" are the engine's own business: here they are plain names;
//   - makes the path absolute against the current folder and resolves "." and ".." lexically
//     (".." drops the previous component; above the root it stays at the root);
//   - finds each component case-insensitively (ASCII letters only) in its folder, so that
//     "DATA/archive1.BIF" finds "Data/ARCHIVE1.bif". When several names differ only in case, the
//     exact spelling wins, else the first in byte order.
//
// The resolver does not confine paths: "..\..\etc" leaves the game's folder like it would on any
// system. Code that builds paths from names found in data (saved-game entries, character files)
// must refuse separators, ".." and absolute names itself before calling the file layer.
//
// Speed: an exact name costs one stat. Otherwise each folder's listing is read once and kept,
// with the folder's identity, size and change times; a name missing from a kept listing costs one
// stat of the folder, and only a folder that changed since (or whose listing was read too soon
// after its last change to tell) is read again, so files created behind its back are found. The
// file layer tells the resolver when it removes or renames something (Forget). The cache holds at
// most a few hundred folders.
//
// Thread-safety: every member may be called from any thread at any time.
#pragma once

#include <sys/stat.h>

#include <string>

#include "PlTypes.h"

class CPlPathResolver {
public:
    // How the last component is treated.
    enum {
        RESOLVE_EXISTING = 0, // every component must exist
        RESOLVE_FOR_WRITE = 1, // the folders must exist; an existing last component keeps its
                               // real name, a new one is taken as given
    };

    // The one resolver of the process.
    static CPlPathResolver& Instance();

    // Maps drive letter chDrive ('A'..'Z', either case) to the host folder szFolder. NULL or an
    // empty folder removes the letter. FALSE when chDrive is not a letter.
    BOOL SetDriveFolder(char chDrive, LPCSTR szFolder);
    // Removes every drive letter.
    void ClearDriveFolders();

    // Lexical translation only (no look-up): backslashes, drive letter, current folder, "." and
    // "..". Gives an absolute host path. FALSE with *pdwError set (ERROR_PATH_NOT_FOUND for an
    // unknown drive, an empty path or a lost current folder; ERROR_FILENAME_EXCED_RANGE for a path
    // longer than the host allows).
    BOOL Translate(LPCSTR szPath, std::string& sHostPath, DWORD* pdwError) const;

    // Translation followed by the case-insensitive look-up. TRUE with the absolute host path of
    // the file in sHostPath; *pbExists (optional) tells whether the last component exists. FALSE
    // with *pdwError: ERROR_FILE_NOT_FOUND (last component missing in RESOLVE_EXISTING),
    // ERROR_PATH_NOT_FOUND (a folder on the way is missing or is not a folder), or a translation
    // error. *pStat (optional) receives, when the last component exists, its stat taken while
    // looking it up (so a caller needs no second stat).
    BOOL Resolve(LPCSTR szPath, DWORD dwMode, std::string& sHostPath, DWORD* pdwError,
        BOOL* pbExists = nullptr, struct stat* pStat = nullptr);

    // Drops the kept listing of one host folder (absolute path, no trailing slash), or all of them.
    void Forget(const std::string& sHostFolder);
    void ForgetAll();

    CPlPathResolver(const CPlPathResolver&) = delete;
    CPlPathResolver& operator=(const CPlPathResolver&) = delete;

private:
    CPlPathResolver();
    ~CPlPathResolver();

    struct CState;
    CState* m_pState;
};

// ASCII case folding of one byte, and a case-insensitive comparison of two byte strings
// (returns <0, 0, >0 like strcmp, comparing folded unsigned bytes). Shared by the file layer.
inline char PlFoldCase(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
}
int PlCompareNoCase(const std::string& a, const std::string& b);
