// Memory and file callbacks for the movie player's tests: a counting allocator and a
// forward-only read callback over a byte vector.
#pragma once

#include <map>
#include <vector>

#include "PlTypes.h"

// The allocator fills each new block with 0xCD, records every size asked, and counts frees
// (a block freed twice, or one it never gave out, counts as a bad free).
struct MveAllocLog {
    std::vector<DWORD> anAllocs; // sizes, in order
    std::vector<void*> apFreed; // in order
    std::map<void*, DWORD> live;
    UINT nBadFrees = 0;
    BOOL bRefuse = FALSE; // answer NULL to every allocation
};
MveAllocLog& MveAllocs();
void MveAllocReset();
void* MveCountingAlloc(DWORD nBytes);
void MveCountingFree(void* p);

// A movie in memory, read strictly forward. Each read answers TRUE only when every byte arrived;
// a short read takes what is left.
struct MveMemFile {
    std::vector<BYTE> aBytes;
    size_t nPos = 0;
    std::vector<DWORD> anReads; // sizes asked, in order
    explicit MveMemFile(std::vector<BYTE> a = {})
        : aBytes(std::move(a))
    {
    }
};
BOOL MveMemRead(void* hFile, void* pBuffer, DWORD nBytes);
