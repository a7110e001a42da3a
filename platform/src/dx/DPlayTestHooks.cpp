// Test controls of the session layer (dx/DPlayTestHooks.h) and the layer's log.
#include "dx/DPlayTestHooks.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "CPlDirectPlay.h"
#include "DPlayInternal.h"
#include "stream/CReadStream.h"

namespace {

// Atomic, so a test may change a control while another thread reads it. The initial values are
// repeated in PlResetDPlayTestHooks; change both places together.
std::atomic<UINT> g_nDropEvery { 0 };
std::atomic<UINT> g_nDoubleEvery { 0 };
std::atomic<UINT> g_nUnreliableSent { 0 };
std::atomic<UINT> g_nDropped { 0 };
std::atomic<UINT> g_nDoubled { 0 };
std::atomic<DWORD> g_dwServiceWait { 5 };
std::atomic<DWORD> g_dwTimeoutMin { 5000 };
std::atomic<DWORD> g_dwTimeoutMax { 25000 };
std::atomic<DWORD> g_dwJoinWait { 5000 };

// Guards g_log.
std::mutex g_logLock;
std::string g_log;
const size_t MAX_LOG = 65536;

} // namespace

void PlDPlayLog(const char* pszFormat, ...)
{
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    // A longer text is cut to 511 characters; vsnprintf still ends it with a NUL.
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    fprintf(stderr, "%s\n", szLine);
    std::lock_guard<std::mutex> lock(g_logLock);
    // A line that would take the log past MAX_LOG is left out whole, the 1 being its line end. It
    // has already gone to stderr, and a shorter line may still fit later.
    if (g_log.size() + strlen(szLine) + 1 <= MAX_LOG) {
        g_log += szLine;
        g_log += '\n';
    }
}

BOOL PlDPlayUnreliableFault(BOOL* pbDouble)
{
    UINT nDrop = g_nDropEvery;
    UINT nDouble = g_nDoubleEvery;
    *pbDouble = FALSE;
    // With both faults off the datagram is not counted, so after a reset the numbering starts with
    // the first one sent under a fault setting.
    if (nDrop == 0 && nDouble == 0) {
        return FALSE;
    }
    // The increment gives each caller its own number. With nDrop 3 and nDouble 2, datagrams 2 and
    // 4 are doubled and 3 is dropped; 6 fits both, and the drop wins because it is tested first.
    UINT n = ++g_nUnreliableSent;
    if (nDrop != 0 && n % nDrop == 0) {
        ++g_nDropped;
        return TRUE;
    }
    if (nDouble != 0 && n % nDouble == 0) {
        ++g_nDoubled;
        *pbDouble = TRUE;
    }
    return FALSE;
}

DWORD PlDPlayServiceWait()
{
    return g_dwServiceWait;
}

void PlDPlayPeerTimeouts(DWORD* pdwMinimum, DWORD* pdwMaximum)
{
    *pdwMinimum = g_dwTimeoutMin;
    *pdwMaximum = g_dwTimeoutMax;
}

DWORD PlDPlayJoinWait()
{
    return g_dwJoinWait;
}

void PlDPlaySetUnreliableFaults(UINT nDropEvery, UINT nDoubleEvery)
{
    g_nDropEvery = nDropEvery;
    g_nDoubleEvery = nDoubleEvery;
}

void PlDPlayGetUnreliableFaultCounts(UINT* pnDropped, UINT* pnDoubled)
{
    if (pnDropped != nullptr) {
        *pnDropped = g_nDropped;
    }
    if (pnDoubled != nullptr) {
        *pnDoubled = g_nDoubled;
    }
}

void PlDPlaySetServiceWait(DWORD dwMilliseconds)
{
    // Zero is raised to 1, so the wait is at least one millisecond.
    g_dwServiceWait = dwMilliseconds < 1 ? 1 : dwMilliseconds;
}

void PlDPlaySetPeerTimeouts(DWORD dwMinimum, DWORD dwMaximum)
{
    g_dwTimeoutMin = dwMinimum;
    // The maximum is never set below the minimum: 8000 and 3000 are stored as 8000 and 8000.
    g_dwTimeoutMax = dwMaximum < dwMinimum ? dwMinimum : dwMaximum;
}

void PlDPlaySetJoinWait(DWORD dwMilliseconds)
{
    g_dwJoinWait = dwMilliseconds;
}

BOOL PlDPlaySimulateVanish(LPDIRECTPLAY pDP)
{
    if (pDP == nullptr) {
        return FALSE;
    }
    // Every object of the layer is a CPlDirectPlay.
    return static_cast<CPlDirectPlay*>(static_cast<IDirectPlay4*>(pDP))->SimulateVanish();
}

void PlDPlayGetLog(char* pszOut, DWORD dwOutSize)
{
    if (pszOut == nullptr || dwOutSize == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_logLock);
    // One byte is kept for the NUL, so a small buffer receives the oldest part of the log.
    size_t n = g_log.size() < dwOutSize - 1 ? g_log.size() : dwOutSize - 1;
    memcpy(pszOut, g_log.data(), n);
    pszOut[n] = '\0';
}

// The input is a row of records, each a two-byte little-endian length followed by that many bytes.
// Roles 0 to 2 feed them to a CPlDirectPlay made for that role; role 3 needs no object and tries
// them as session search replies.
BOOL PlDPlayFeedDatagrams(int nRole, const BYTE* pData, DWORD dwSize)
{
    if (nRole < 0 || nRole > 3) {
        return FALSE;
    }
    CPlDirectPlay* p = nRole == 3 ? nullptr : CPlDirectPlay::MakeFuzzObject(nRole);
    CReadStream r(pData, dwSize);
    while (r.Remaining() >= 2) {
        WORD n = r.ReadUint16LE();
        const BYTE* pDatagram = r.ReadSpan(n);
        // A length that runs past the end of the data stops the loop; the records before it have
        // been handled, and the result is still TRUE.
        if (pDatagram == nullptr) {
            break;
        }
        if (p != nullptr) {
            p->FeedDatagram(nRole, pDatagram, n);
            continue;
        }
        // The parsed values are thrown away; what counts is that a malformed reply is refused and
        // logged.
        DWORD dwNonce = 0;
        CPlSessionProbe::Found s;
        if (!CPlSessionProbe::ParseReply(pDatagram, n, &dwNonce, &s)) {
            PlDPlayLog("session search: dropped a malformed reply (%u bytes)", static_cast<unsigned>(n));
        }
    }
    if (p != nullptr) {
        p->Release();
    }
    return TRUE;
}

void PlResetDPlayTestHooks()
{
    g_nDropEvery = 0;
    g_nDoubleEvery = 0;
    g_nUnreliableSent = 0;
    g_nDropped = 0;
    g_nDoubled = 0;
    g_dwServiceWait = 5;
    g_dwTimeoutMin = 5000;
    g_dwTimeoutMax = 25000;
    g_dwJoinWait = 5000;
    std::lock_guard<std::mutex> lock(g_logLock);
    g_log.clear();
}
