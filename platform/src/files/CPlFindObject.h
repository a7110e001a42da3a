// CPlFindObject: the kernel object behind a FindFirstFile handle: the matching entries, taken
// and sorted when the search started, and the index of the next one. FindClose deletes it.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"
#include "win32/Files.h"
#include "win32/KernelObject.h"

class CPlFindObject : public PlKernelObject {
public:
    std::vector<WIN32_FIND_DATA> m_entries;
    size_t m_nNext = 0;

    // The find object behind hFind, or nullptr with ERROR_INVALID_HANDLE.
    static CPlFindObject* FromHandle(HANDLE hFind);

    // TRUE when sName matches the wildcard pattern sPattern ('*', '?', ASCII case folded; "*.*"
    // matches everything and a trailing ".*" also matches names without a dot).
    static BOOL MatchesPattern(const std::string& sName, const std::string& sPattern);
};
