/*
 * Backs the player's memory and read callbacks with one shared log and a byte vector. Allocation
 * and free meet in the log's live map: a block still in it has not been freed, and a pointer
 * missing from it is counted and never passed to std::free.
 */
#include "MveMemory.h"

#include <cstdlib>
#include <cstring>

MveAllocLog& MveAllocs()
{
    static MveAllocLog s_log;
    return s_log;
}

void MveAllocReset()
{
    for (auto& entry : MveAllocs().live) {
        std::free(entry.first);
    }
    MveAllocs() = MveAllocLog();
}

void* MveCountingAlloc(DWORD nBytes)
{
    MveAllocLog& log = MveAllocs();
    log.anAllocs.push_back(nBytes);
    if (log.bRefuse) {
        return nullptr;
    }
    // A request for 0 bytes still gets a block with its own address, needed as the map's key.
    void* p = std::malloc(nBytes != 0 ? nBytes : 1);
    std::memset(p, 0xCD, nBytes);
    log.live[p] = nBytes;
    return p;
}

void MveCountingFree(void* p)
{
    MveAllocLog& log = MveAllocs();
    log.apFreed.push_back(p);
    auto it = log.live.find(p);
    if (it == log.live.end()) {
        log.nBadFrees++;
        return;
    }
    log.live.erase(it);
    std::free(p);
}

BOOL MveMemRead(void* hFile, void* pBuffer, DWORD nBytes)
{
    MveMemFile* pFile = static_cast<MveMemFile*>(hFile);
    pFile->anReads.push_back(nBytes);
    const size_t nLeft = pFile->aBytes.size() - pFile->nPos;
    const size_t nTake = nBytes < nLeft ? nBytes : nLeft;
    if (nTake > 0) {
        std::memcpy(pBuffer, pFile->aBytes.data() + pFile->nPos, nTake);
    }
    pFile->nPos += nTake;
    return nTake == nBytes;
}
