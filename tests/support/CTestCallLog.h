// CTestCallLog: the tests' shared record of calls, in the order they happened, across all
// threads. The recording test engines, the mixer's recorder and the trace hooks' test
// environments (the cursor, the blitter, the viewport, the creatures, the world screen's
// services) write into it; tests read it to check construction and destruction order and call
// sequences, so that calls on both sides of an interface can be ordered against each other.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

class CTestCallLog {
public:
    // Appends one entry, formatted as by printf (32-bit %ld as everywhere in the engine). Entries
    // beyond a generous limit are counted but not kept, so that a long run cannot grow it without
    // bound.
    static void Add(const char* szFormat, ...);
    // A copy of every entry kept, oldest first.
    static std::vector<std::string> Entries();
    // Entries that begin with szPrefix, oldest first.
    static std::vector<std::string> EntriesStartingWith(const char* szPrefix);
    // Index of the first entry equal to szEntry at or after nFrom, or -1.
    static int Find(const char* szEntry, int nFrom = 0);
    // Number of entries equal to szEntry.
    static int Count(const char* szEntry);
    // Forgets every entry.
    static void Clear();
    // Recording on or off (on at start). The test application turns it off for long runs.
    static void Enable(BOOL bEnable);
};
