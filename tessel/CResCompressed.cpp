// Decoding of the compressed variant of a resource (see CResCompressed.h for the layout).
#include "CResCompressed.h"

#include <zlib.h>

#include <atomic>
#include <new>

#include "TsUtil.h"

namespace {

// Counts the buffers InflateResData() has allocated, including those it later frees on a failed
// inflation. Relaxed order is enough, as the count guards no other memory.
std::atomic<DWORD> s_nAllocs{0};

// Builds the value byte by byte, low byte first, so pData needs no alignment: 10 01 00 00 (hex)
// gives 272.
DWORD ReadU32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

} // namespace

// On RESINFLATE_INFLATED the caller owns the new[] buffer in *ppDataNew. With any other result the
// outputs stay null and 0, and nothing is left allocated.
ResInflateResult InflateResData(const BYTE* pData, DWORD nSize, BOOL bCompressible, BYTE** ppDataNew,
    DWORD* pnSizeNew)
{
    if (ppDataNew != nullptr) {
        *ppDataNew = nullptr;
    }
    if (pnSizeNew != nullptr) {
        *pnSizeNew = 0;
    }
    // The length test must come before pData[3] is read; the fourth signature byte alone marks the
    // compressed form.
    if (!bCompressible || pData == nullptr || nSize < 4 || pData[3] != 'C') {
        return RESINFLATE_PLAIN;
    }
    if (nSize < RESINFLATE_HEADER_SIZE) {
        return RESINFLATE_ERR_TRUNCATED;
    }
    const DWORD nResSize = ReadU32(pData + 8);
    const DWORD nStreamSize = nSize - RESINFLATE_HEADER_SIZE;
    // 0xFFFFFFFF would wrap to 0 when the extra byte is added. The ratio limit rejects implausible
    // sizes before allocating, and its product needs 64 bits.
    if (nResSize == 0xFFFFFFFF
        || static_cast<ULONGLONG>(nResSize) > static_cast<ULONGLONG>(nStreamSize) * RESINFLATE_MAX_RATIO) {
        return RESINFLATE_ERR_ALLOC;
    }
    if (ppDataNew == nullptr || pnSizeNew == nullptr) {
        return RESINFLATE_ERR_ALLOC;
    }

    // One byte more than the header says: an inflated length of size + 1 fits and is caught as a
    // mismatch below, and the buffer ends with a 0 the inflation never writes.
    const DWORD nSizeNew = nResSize + 1;
    BYTE* pDataNew = new (std::nothrow) BYTE[nSizeNew];
    if (pDataNew == nullptr) {
        return RESINFLATE_ERR_ALLOC;
    }
    s_nAllocs.fetch_add(1, std::memory_order_relaxed);
    pDataNew[nResSize] = 0;

    // In: the buffer's capacity. Out: the inflated length, so a stream one byte too long reports
    // nResSize + 1 and fails the next test.
    ULONG nInflated = nSizeNew;
    const int err = LockedUncompress(pDataNew, &nInflated, pData + RESINFLATE_HEADER_SIZE, nStreamSize);
    if (err != Z_OK || nInflated != nResSize) {
        delete[] pDataNew;
        return RESINFLATE_ERR_INFLATE;
    }
    *ppDataNew = pDataNew;
    *pnSizeNew = nInflated;
    return RESINFLATE_INFLATED;
}

const char* ResInflateAssertion(ResInflateResult nResult)
{
    switch (nResult) {
    case RESINFLATE_ERR_ALLOC:
        return "pDataNew!=NULL && nSizeNew > 0";
    case RESINFLATE_ERR_TRUNCATED:
    case RESINFLATE_ERR_INFLATE:
        return "err == Z_OK && nSizeNew-1 == nResSizeActual";
    case RESINFLATE_PLAIN:
    case RESINFLATE_INFLATED:
        break;
    }
    return nullptr;
}

DWORD ResInflateAllocCount()
{
    return s_nAllocs.load(std::memory_order_relaxed);
}
