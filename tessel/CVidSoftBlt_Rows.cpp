// CVidSoftBlt: the row routines on 16-bit pixels (see the header). They move pixels in pairs
// (four bytes), two pairs per step while the row lasts: a destination two bytes past a four-byte
// boundary first takes one pixel alone, and an odd pixel at the end is written alone. The keyed
// routines compare a pair (or two) with the key repeated in each half at once. Pixels are read and written
// with memcpy, so no pointer needs to be aligned; the pairs are little-endian (the first pixel in the low
// half).
#include <cstdint>
#include <cstring>

#include "CVidSoftBlt.h"
#include "TsAssert.h"

namespace {

inline DWORD Load32(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store32(BYTE* p, DWORD v)
{
    std::memcpy(p, &v, 4);
}

inline WORD Load16(const BYTE* p)
{
    WORD v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(BYTE* p, WORD v)
{
    std::memcpy(p, &v, 2);
}

inline uint64_t Load64(const BYTE* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void Store64(BYTE* p, uint64_t v)
{
    std::memcpy(p, &v, 8);
}

// The four pixels of two pairs in the other order.
inline uint64_t ReverseQuad(uint64_t v)
{
    v = (v >> 32) | (v << 32);
    return ((v >> 16) & 0x0000FFFF0000FFFFull) | ((v & 0x0000FFFF0000FFFFull) << 16);
}

// Per pixel of four: 0xFFFF where the pixel differs from the key (x = pixels ^ repeated key).
inline uint64_t DiffMask(uint64_t x)
{
    const uint64_t nLow15 = 0x7FFF7FFF7FFF7FFFull;
    const uint64_t nHigh = ~nLow15;
    const uint64_t t = (((x & nLow15) + nLow15) | x) & nHigh; // top bit set where x != 0
    return (t >> 15) * 0xFFFF;
}

// The two pixels of a pair in the other order.
inline DWORD SwapHalves(DWORD v)
{
    return (v << 16) | (v >> 16);
}

// A destination two bytes past a four-byte boundary.
inline BOOL StartsMidPair(const BYTE* p)
{
    return (reinterpret_cast<uintptr_t>(p) & 2) != 0;
}

// Every destination row starts on an even address: a warning, and for a copy of four bytes or
// more the assertion.
void CheckCopyDest(const BYTE* pDestSurface, DWORD n)
{
    if ((reinterpret_cast<uintptr_t>(pDestSurface) & 1) != 0) {
        WarningFailed(__LINE__, __FILE__, "!((INT)pDestSurface & 0x01)", NULL);
        if (n >= 4) {
            AssertionFailed(
                __LINE__, __FILE__, "!((INT)pDestSurface & 0x01)", "Error performing software Blt");
        }
    }
}

// Writes the pair v (first pixel in the low half) to pDest, leaving each pixel that equals the key
// untouched: four bytes when both differ, one pixel when only one does, nothing otherwise.
inline void StorePairKeyed(BYTE* pDest, DWORD v, DWORD dwKeyPair)
{
    const DWORD x = v ^ dwKeyPair;
    const BOOL bFirst = (x & 0xFFFF) != 0;
    const BOOL bSecond = (x >> 16) != 0;
    if (bFirst && bSecond) {
        Store32(pDest, v);
    } else if (bFirst) {
        Store16(pDest, static_cast<WORD>(v));
    } else if (bSecond) {
        Store16(pDest + 2, static_cast<WORD>(v >> 16));
    }
}

// Four pixels v (the first in the low quarter): all eight bytes when none equals the key, nothing
// when all do, otherwise only the pixels that differ (read, merged and written back).
inline void StoreQuadKeyed(BYTE* pDest, uint64_t v, uint64_t nKeyQuad)
{
    const uint64_t nMask = DiffMask(v ^ nKeyQuad);
    if (nMask == ~0ull) {
        Store64(pDest, v);
    } else if (nMask != 0) {
        const DWORD dwKeyPair = static_cast<DWORD>(nKeyQuad);
        StorePairKeyed(pDest, static_cast<DWORD>(v), dwKeyPair);
        StorePairKeyed(pDest + 4, static_cast<DWORD>(v >> 32), dwKeyPair);
    }
}

} // namespace

void CVidSoftBlt::CopyRowMirrored(BYTE* pDest, const BYTE* pSrc, DWORD n)
{
    CheckCopyDest(pDest, n);
    DWORD nPixels = n / 2;
    // The source is read backwards from its end.
    const BYTE* pSrcEnd = pSrc + static_cast<size_t>(nPixels) * 2;
    if (nPixels > 0 && StartsMidPair(pDest)) {
        pSrcEnd -= 2;
        Store16(pDest, Load16(pSrcEnd));
        pDest += 2;
        --nPixels;
    }
    // Two pairs per step while they last.
    for (; nPixels >= 4; nPixels -= 4) {
        pSrcEnd -= 8;
        Store64(pDest, ReverseQuad(Load64(pSrcEnd)));
        pDest += 8;
    }
    for (; nPixels >= 2; nPixels -= 2) {
        pSrcEnd -= 4;
        Store32(pDest, SwapHalves(Load32(pSrcEnd)));
        pDest += 4;
    }
    if (nPixels > 0) {
        Store16(pDest, Load16(pSrcEnd - 2));
    }
}

void CVidSoftBlt::CopyRowKeyed(BYTE* pDest, const BYTE* pSrc, DWORD n, WORD wKey)
{
    CheckCopyDest(pDest, n);
    DWORD nPixels = n / 2;
    if (nPixels > 0 && StartsMidPair(pDest)) {
        const WORD w = Load16(pSrc);
        if (w != wKey) {
            Store16(pDest, w);
        }
        pDest += 2;
        pSrc += 2;
        --nPixels;
    }
    const DWORD dwKeyPair = static_cast<DWORD>(wKey) | (static_cast<DWORD>(wKey) << 16);
    const uint64_t nKeyQuad = dwKeyPair | (static_cast<uint64_t>(dwKeyPair) << 32);
    // Two pairs at a time: all four written, or none, or the pairs one by one.
    for (; nPixels >= 4; nPixels -= 4) {
        const uint64_t v = Load64(pSrc);
        StoreQuadKeyed(pDest, v, nKeyQuad);
        pDest += 8;
        pSrc += 8;
    }
    for (; nPixels >= 2; nPixels -= 2) {
        StorePairKeyed(pDest, Load32(pSrc), dwKeyPair);
        pDest += 4;
        pSrc += 4;
    }
    if (nPixels > 0) {
        const WORD w = Load16(pSrc);
        if (w != wKey) {
            Store16(pDest, w);
        }
    }
}

void CVidSoftBlt::CopyRowKeyedMirrored(BYTE* pDest, const BYTE* pSrc, DWORD n, WORD wKey)
{
    CheckCopyDest(pDest, n);
    DWORD nPixels = n / 2;
    const BYTE* pSrcEnd = pSrc + static_cast<size_t>(nPixels) * 2;
    if (nPixels > 0 && StartsMidPair(pDest)) {
        pSrcEnd -= 2;
        const WORD w = Load16(pSrcEnd);
        if (w != wKey) {
            Store16(pDest, w);
        }
        pDest += 2;
        --nPixels;
    }
    const DWORD dwKeyPair = static_cast<DWORD>(wKey) | (static_cast<DWORD>(wKey) << 16);
    const uint64_t nKeyQuad = dwKeyPair | (static_cast<uint64_t>(dwKeyPair) << 32);
    for (; nPixels >= 4; nPixels -= 4) {
        pSrcEnd -= 8;
        StoreQuadKeyed(pDest, ReverseQuad(Load64(pSrcEnd)), nKeyQuad);
        pDest += 8;
    }
    for (; nPixels >= 2; nPixels -= 2) {
        pSrcEnd -= 4;
        StorePairKeyed(pDest, SwapHalves(Load32(pSrcEnd)), dwKeyPair);
        pDest += 4;
    }
    if (nPixels > 0) {
        const WORD w = Load16(pSrcEnd - 2);
        if (w != wKey) {
            Store16(pDest, w);
        }
    }
}

void CVidSoftBlt::FillRow(BYTE* pDest, WORD wColor, DWORD nCount)
{
    if ((reinterpret_cast<uintptr_t>(pDest) & 1) != 0) {
        WarningFailed(__LINE__, __FILE__, "!((INT)pDestSurface & 0x01)", NULL);
    }
    if (nCount > 0 && StartsMidPair(pDest)) {
        Store16(pDest, wColor);
        pDest += 2;
        --nCount;
    }
    const DWORD dwPair = static_cast<DWORD>(wColor) | (static_cast<DWORD>(wColor) << 16);
    // Two pairs per store while they last, then a pair, then the odd pixel.
    const uint64_t nQuad = dwPair | (static_cast<uint64_t>(dwPair) << 32);
    for (; nCount >= 4; nCount -= 4) {
        Store64(pDest, nQuad);
        pDest += 8;
    }
    if (nCount >= 2) {
        Store32(pDest, dwPair);
        pDest += 4;
        nCount -= 2;
    }
    if (nCount > 0) {
        Store16(pDest, wColor);
    }
}
