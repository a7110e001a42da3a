// File helpers of the data-set builder: names checked so that nothing read or written leaves the
// folder it belongs to, whole-file reads with a size limit, and writes through a temporary file
// and a rename, so that an interrupted build never leaves a half-written file.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CPackFiles {
public:
    // Largest source or data file the tool reads.
    static constexpr DWORD MAX_FILE_SIZE = 256u * 1024 * 1024;

    // TRUE when sPath is a relative path of plain components (letters, digits, '_', '-', '.'),
    // separated by '/', with no empty, "." or ".." component, no backslash and no leading '/'.
    static BOOL IsSafeRelativePath(const std::string& sPath);

    // TRUE when sName is a resource file name: 1 to 8 characters of letters, digits, '_' and
    // '-', a dot, and an extension of a known resource type. The upper-cased name goes to
    // sResName and the type to nType.
    static BOOL ParseResourceFileName(const std::string& sName, std::string& sResName, WORD& nType);

    // The last component of a '/'-separated path.
    static std::string BaseName(const std::string& sPath);

    // Reads the regular file sPath (at most MAX_FILE_SIZE bytes) into aData.
    static BOOL ReadFile(const std::string& sPath, std::vector<BYTE>& aData, std::string& sError);

    // Writes aData to sPath through "sPath.tmp" and a rename; creates missing folders.
    static BOOL WriteFileAtomic(
        const std::string& sPath, const BYTE* pData, size_t nSize, std::string& sError);

    // Finds sRelative ('/'-separated) under sRoot, matching each component without regard to
    // letter case when the exact name is missing. The real path goes to sFound.
    static BOOL FindNoCase(const std::string& sRoot, const std::string& sRelative, std::string& sFound);
};
