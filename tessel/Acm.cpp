// The ACM decoder's entry points. TEMPORARY stand-in, replaced by issue 14 (see Acm.h): it checks
// the stream header, pulls the rest of the stream through the read function and delivers the
// header's sample count of the pattern k & 0x7FFF instead of decoded sound.
#include "Acm.h"

#include <atomic>

#include "stream/ByteOrder.h"

struct ACMDecoder {
    ACM_READ_FUNC pfnRead;
    void* pContext;
    DWORD nSamples; // samples in the stream
    DWORD nNext; // the next sample to deliver
    DWORD nPulled; // bytes taken through the read function
    BOOL bStreamRead; // the rest of the stream has been pulled
};

namespace {

// The stream header: 0-2 signature, 3 version, 4 u32 sample count, 8 u16 channels, 10 u16 rate,
// 12 u16 levels (low 4 bits) and rows (upper 12 bits).
constexpr DWORD ACM_HEADER_SIZE = 14;
constexpr BYTE ACM_SIGNATURE[3] = { 0x97, 0x28, 0x03 };
constexpr BYTE ACM_VERSION = 1;
constexpr DWORD ACM_INPUT_SIZE = 512;

std::atomic<DWORD> g_nLastBytesPulled(0);

// Reads up to nBytes through the read function, calling it until it gives 0. The bytes read.
DWORD Pull(ACMDecoder* pDecoder, BYTE* pBuffer, DWORD nBytes)
{
    DWORD nTotal = 0;
    while (nTotal < nBytes) {
        const DWORD nGot = pDecoder->pfnRead(pDecoder->pContext, pBuffer + nTotal, nBytes - nTotal);
        if (nGot == 0) {
            break;
        }
        nTotal += nGot;
    }
    pDecoder->nPulled += nTotal;
    return nTotal;
}

} // namespace

ACMDecoder* ACM_Open(ACM_READ_FUNC pfnRead, void* pContext, int* pnChannels, int* pnRate, int* pnSamples)
{
    if (pnChannels != nullptr) {
        *pnChannels = 0;
    }
    if (pnRate != nullptr) {
        *pnRate = 0;
    }
    if (pnSamples != nullptr) {
        *pnSamples = 0;
    }
    if (pfnRead == nullptr) {
        return nullptr;
    }
    ACMDecoder* pDecoder = new ACMDecoder { pfnRead, pContext, 0, 0, 0, FALSE };
    BYTE aHeader[ACM_HEADER_SIZE] = {};
    if (Pull(pDecoder, aHeader, ACM_HEADER_SIZE) != ACM_HEADER_SIZE || aHeader[0] != ACM_SIGNATURE[0]
        || aHeader[1] != ACM_SIGNATURE[1] || aHeader[2] != ACM_SIGNATURE[2] || aHeader[3] != ACM_VERSION) {
        delete pDecoder;
        return nullptr;
    }
    pDecoder->nSamples = ReadUint32LE(aHeader + 4);
    if (pnChannels != nullptr) {
        *pnChannels = ReadUint16LE(aHeader + 8);
    }
    if (pnRate != nullptr) {
        *pnRate = ReadUint16LE(aHeader + 10);
    }
    if (pnSamples != nullptr) {
        *pnSamples = static_cast<int>(pDecoder->nSamples);
    }
    return pDecoder;
}

DWORD ACM_Read(ACMDecoder* pDecoder, void* pBuffer, DWORD nBytes)
{
    if (pDecoder == nullptr || pBuffer == nullptr) {
        return 0;
    }
    if (!pDecoder->bStreamRead) {
        BYTE aInput[ACM_INPUT_SIZE];
        while (Pull(pDecoder, aInput, ACM_INPUT_SIZE) != 0) {
        }
        pDecoder->bStreamRead = TRUE;
    }
    // An odd request is rounded up by one sample, as the real decoder does.
    const DWORD nWanted = nBytes / 2 + (nBytes & 1);
    const DWORD nLeft = pDecoder->nSamples - pDecoder->nNext;
    const DWORD nCount = nWanted < nLeft ? nWanted : nLeft;
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    for (DWORD i = 0; i < nCount; i++) {
        WriteUint16LE(pOut + 2 * i, static_cast<WORD>(pDecoder->nNext & 0x7FFF));
        pDecoder->nNext++;
    }
    return nCount * 2;
}

void ACM_Close(ACMDecoder* pDecoder)
{
    if (pDecoder == nullptr) {
        return;
    }
    g_nLastBytesPulled = pDecoder->nPulled;
    delete pDecoder;
}

DWORD ACM_StandInLastBytesPulled()
{
    return g_nLastBytesPulled;
}
