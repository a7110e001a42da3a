/*
 * Puts one large read buffer in front of a single stdio file and lets other files pass straight
 * through to the C library. ReadAheadOpen attaches the file it opens when none is attached; read,
 * gets and seek compare their FILE* with the attached one and take the buffered path on a match.
 * Both reading paths draw on ReadAheadFill, which refills the shared buffer once it is used up.
 * The state is global and no lock is taken here, so calls on the attached file must not overlap.
 */
#include "ReadAhead.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CTessel.h"
#include "SoundLibTestHooks.h"
#include "win32/PathResolver.h"

namespace {

BYTE g_aReadAheadBuffer[READAHEAD_BUFFER_SIZE];
FILE* g_pReadAheadFile = nullptr; // the attached file
size_t g_nReadAheadValid = 0;
size_t g_nReadAheadPosition = 0;
BOOL g_bReadAheadEnd = FALSE;
READAHEAD_REFILL_HOOK g_pfnReadAheadRefillHook = nullptr;

void ReadAheadEmpty()
{
    g_nReadAheadValid = 0;
    g_nReadAheadPosition = 0;
    g_bReadAheadEnd = FALSE;
}

// Makes bytes available in the buffer of the attached file; FALSE when none are left (the refill
// is refused once the end flag is set, or brought nothing).
BOOL ReadAheadFill()
{
    if (g_nReadAheadPosition < g_nReadAheadValid) {
        return TRUE;
    }
    if (g_bReadAheadEnd) {
        return FALSE;
    }
    const size_t nGot = fread(g_aReadAheadBuffer, 1, READAHEAD_BUFFER_SIZE, g_pReadAheadFile);
    if (g_pfnReadAheadRefillHook != nullptr) {
        g_pfnReadAheadRefillHook(READAHEAD_BUFFER_SIZE, nGot);
    }
    // A short read marks the end, so fread is not called again until a seek or a newly attached
    // file clears the flag.
    if (nGot < READAHEAD_BUFFER_SIZE) {
        g_bReadAheadEnd = TRUE;
    }
    g_nReadAheadValid = nGot;
    g_nReadAheadPosition = 0;
    return nGot > 0;
}

} // namespace

// Tries the alias table first and passes a name without an alias on unchanged to the path
// resolver. sHost is written only on success.
BOOL ReadAheadHostPath(const char* szName, BOOL bForWrite, CString& sHost)
{
    if (szName == nullptr || szName[0] == '\0') {
        return FALSE;
    }
    CString sResolved;
    if (g_pTessel == nullptr || !g_pTessel->m_cAliases.Resolve(CString(szName), sResolved)) {
        sResolved = szName;
    }
    std::string sHostPath;
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(sResolved,
            bForWrite ? CPlPathResolver::RESOLVE_FOR_WRITE : CPlPathResolver::RESOLVE_EXISTING, sHostPath,
            &dwError)) {
        return FALSE;
    }
    sHost = sHostPath.c_str();
    return TRUE;
}

FILE* ReadAheadOpen(const char* szName, const char* szMode)
{
    if (szMode == nullptr) {
        return nullptr;
    }
    const BOOL bWrite = strchr(szMode, 'w') != nullptr || strchr(szMode, 'a') != nullptr;
    CString sHost;
    if (!ReadAheadHostPath(szName, bWrite, sHost)) {
        return nullptr;
    }
    FILE* pFile = fopen(sHost, szMode);
    if (pFile != nullptr && g_pReadAheadFile == nullptr) {
        g_pReadAheadFile = pFile;
        ReadAheadEmpty();
    }
    return pFile;
}

size_t ReadAheadRead(void* pBuffer, size_t nSize, size_t nCount, FILE* pFile)
{
    if (pFile == nullptr || nSize == 0) {
        return 0;
    }
    if (pFile != g_pReadAheadFile) {
        return fread(pBuffer, nSize, nCount, pFile);
    }
    const size_t nWanted = nSize * nCount;
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    size_t nDone = 0;
    while (nDone < nWanted && ReadAheadFill()) {
        const size_t nTake = std::min(nWanted - nDone, g_nReadAheadValid - g_nReadAheadPosition);
        memcpy(pOut + nDone, g_aReadAheadBuffer + g_nReadAheadPosition, nTake);
        g_nReadAheadPosition += nTake;
        nDone += nTake;
    }
    // Counts whole items: with 10 bytes left, a request for 3 items of 4 bytes copies and consumes
    // all 10 but returns 2.
    return nDone / nSize;
}

char* ReadAheadGets(char* pBuffer, int nSize, FILE* pFile)
{
    if (pBuffer == nullptr || nSize <= 0 || pFile == nullptr) {
        return nullptr;
    }
    if (pFile != g_pReadAheadFile) {
        return fgets(pBuffer, nSize, pFile);
    }
    int nDone = 0;
    while (nDone < nSize - 1 && ReadAheadFill()) {
        const char ch = static_cast<char>(g_aReadAheadBuffer[g_nReadAheadPosition++]);
        pBuffer[nDone++] = ch;
        if (ch == '\n') {
            break;
        }
    }
    pBuffer[nDone] = '\0';
    return nDone > 0 ? pBuffer : nullptr;
}

int ReadAheadSeek(FILE* pFile, LONG nOffset, int nOrigin)
{
    if (pFile == nullptr) {
        return -1;
    }
    if (pFile == g_pReadAheadFile) {
        // The buffer ran ahead of the file position: a relative seek counts from what the caller
        // has consumed.
        LONG nTarget = nOffset;
        if (nOrigin == SEEK_CUR) {
            // With 1000 valid bytes of which 300 are consumed, the file stands 700 bytes ahead, so
            // an offset of 50 becomes -650.
            nTarget = static_cast<LONG>(nOffset - static_cast<LONG>(g_nReadAheadValid - g_nReadAheadPosition));
        }
        const int nResult = fseek(pFile, nTarget, nOrigin);
        ReadAheadEmpty();
        // After a failed seek the set flag makes later reads return nothing, instead of data from
        // a position the caller did not ask for.
        g_bReadAheadEnd = nResult != 0;
        return nResult;
    }
    return fseek(pFile, nOffset, nOrigin);
}

int ReadAheadClose(FILE* pFile)
{
    if (pFile == nullptr) {
        return -1;
    }
    if (pFile == g_pReadAheadFile) {
        g_pReadAheadFile = nullptr;
        ReadAheadEmpty();
    }
    return fclose(pFile);
}

// Forgets the file without closing it. The FILE* stays with the caller, and its stdio position
// lies beyond any bytes that were buffered but not consumed.
void ReadAheadDetach()
{
    g_pReadAheadFile = nullptr;
    ReadAheadEmpty();
}

void ReadAheadTestSetRefillHook(READAHEAD_REFILL_HOOK pfnHook)
{
    g_pfnReadAheadRefillHook = pfnHook;
}
