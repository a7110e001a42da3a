// CAIScriptFile: the script compiler used by dialog parsing.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): it compiles nothing; it counts the
// live compilers, so that tests see the game's one made and deleted with the game.
#pragma once

#include <atomic>

#include "PlTypes.h"

class CAIScriptFile {
public:
    CAIScriptFile() { s_nInstances++; }
    ~CAIScriptFile() { s_nInstances--; }
    CAIScriptFile(const CAIScriptFile&) = delete;
    CAIScriptFile& operator=(const CAIScriptFile&) = delete;

    // Compilers alive in the process.
    static LONG GetInstanceCount() { return s_nInstances.load(); }

private:
    static inline std::atomic<LONG> s_nInstances { 0 };
};
