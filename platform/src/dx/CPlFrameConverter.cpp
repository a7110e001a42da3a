#include "CPlFrameConverter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Every 16-bit pixel of a format, converted (built once per format).
class CTable16 {
public:
    explicit CTable16(const CPlPixelFormat& format)
        : m_pTable(new DWORD[65536])
    {
        for (DWORD p = 0; p < 65536; ++p) {
            COLORREF cr = format.ToColor(p);
            m_pTable[p] = static_cast<DWORD>(GetRValue(cr)) << 16 | static_cast<DWORD>(GetGValue(cr)) << 8
                | GetBValue(cr);
        }
    }
    const DWORD* Get() const { return m_pTable.get(); }

private:
    std::unique_ptr<DWORD[]> m_pTable;
};

const DWORD* Table16(const CPlPixelFormat& format)
{
    static const CTable16 s_565 = [] {
        CPlPixelFormat f;
        CPlPixelFormat::ForDepth(16, FALSE, &f);
        return CTable16(f);
    }();
    static const CTable16 s_555 = [] {
        CPlPixelFormat f;
        CPlPixelFormat::ForDepth(16, TRUE, &f);
        return CTable16(f);
    }();
    return format.IsRgb555() ? s_555.Get() : s_565.Get();
}

// nWidth pixels of 3 bytes (B, G, R) from pSrc to pDst as X8R8G8B8 with a top byte of 0: four
// pixels (12 bytes) at a time in two loads, the pixels left over byte by byte.
void WidenRow24(const BYTE* pSrc, int nWidth, DWORD* pDst)
{
    int x = 0;
    for (; x + 4 <= nWidth; x += 4, pSrc += 12) {
        uint64_t a;
        uint32_t b;
        std::memcpy(&a, pSrc, sizeof(a));
        std::memcpy(&b, pSrc + 8, sizeof(b));
        pDst[x] = static_cast<DWORD>(a) & 0xFFFFFFu;
        pDst[x + 1] = static_cast<DWORD>(a >> 24) & 0xFFFFFFu;
        pDst[x + 2] = static_cast<DWORD>((a >> 48) | (static_cast<uint64_t>(b) << 16)) & 0xFFFFFFu;
        pDst[x + 3] = b >> 8;
    }
    for (; x < nWidth; ++x, pSrc += 3) {
        pDst[x] = static_cast<DWORD>(pSrc[0]) | static_cast<DWORD>(pSrc[1]) << 8
            | static_cast<DWORD>(pSrc[2]) << 16;
    }
}

typedef DWORD DWORDx4 __attribute__((vector_size(16)));

#if defined(__SSE2__)
// nWidth 16-bit pixels from pSrc (any alignment) to pDst, eight at a time, computing what the
// table holds: each channel widened by repeating its top bits. Answers the pixels done (the
// rest, fewer than eight, are left to the table).
int WidenRow16(const BYTE* pSrc, int nWidth, bool bRgb555, DWORD* pDst)
{
    const __m128i m5 = _mm_set1_epi16(0x1F);
    const __m128i m6 = _mm_set1_epi16(0x3F);
    const int nRedShift = bRgb555 ? 10 : 11;
    int x = 0;
    for (; x + 8 <= nWidth; x += 8) {
        const __m128i v
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + static_cast<size_t>(x) * 2));
        const __m128i r5 = _mm_and_si128(_mm_srli_epi16(v, nRedShift), m5);
        const __m128i b5 = _mm_and_si128(v, m5);
        const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
        const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
        __m128i g8;
        if (bRgb555) {
            const __m128i g5 = _mm_and_si128(_mm_srli_epi16(v, 5), m5);
            g8 = _mm_or_si128(_mm_slli_epi16(g5, 3), _mm_srli_epi16(g5, 2));
        } else {
            const __m128i g6 = _mm_and_si128(_mm_srli_epi16(v, 5), m6);
            g8 = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
        }
        // Low halves G8 B8, high halves 00 R8: interleaved they are the 32-bit pixels.
        const __m128i lo = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + x), _mm_unpacklo_epi16(lo, r8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + x + 4), _mm_unpackhi_epi16(lo, r8));
    }
    return x;
}
#else
int WidenRow16(const BYTE*, int, bool, DWORD*)
{
    return 0;
}
#endif

// nWidth pixels of 32 bits from pSrc (any alignment) to pDst with the top byte of each cleared.
void ClearTopBytes(const BYTE* pSrc, int nWidth, DWORD* pDst)
{
    const DWORDx4 mask = { 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu };
    int x = 0;
    for (; x + 8 <= nWidth; x += 8) {
        DWORDx4 a;
        DWORDx4 b;
        std::memcpy(&a, pSrc + static_cast<size_t>(x) * 4, sizeof(a));
        std::memcpy(&b, pSrc + static_cast<size_t>(x) * 4 + 16, sizeof(b));
        a &= mask;
        b &= mask;
        std::memcpy(pDst + x, &a, sizeof(a));
        std::memcpy(pDst + x + 4, &b, sizeof(b));
    }
    for (; x < nWidth; ++x) {
        DWORD v;
        std::memcpy(&v, pSrc + static_cast<size_t>(x) * 4, sizeof(v));
        pDst[x] = v & 0x00FFFFFFu;
    }
}

} // namespace

void CPlFrameConverter::Convert(
    const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format, DWORD* pDst)
{
    Convert(pSrc, lPitch, nWidth, nHeight, format, pDst, static_cast<LONG>(nWidth) * 4);
}

void CPlFrameConverter::Convert(const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight,
    const CPlPixelFormat& format, DWORD* pDst, LONG lDstPitch)
{
    if (nWidth <= 0 || nHeight <= 0) {
        return;
    }
    const ptrdiff_t nDstStep = lDstPitch / 4;
    switch (format.BytesPerPixel()) {
    case 2: {
        // Computed eight pixels at a time: a table lookup per pixel costs more than the
        // arithmetic. The table converts the pixels left over.
        const DWORD* pTable = Table16(format);
        const bool bRgb555 = format.IsRgb555();
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch, pDst += nDstStep) {
            int x = WidenRow16(pSrc, nWidth, bRgb555, pDst);
            for (const BYTE* p = pSrc + static_cast<size_t>(x) * 2; x < nWidth; ++x, p += 2) {
                pDst[x] = pTable[p[0] | (p[1] << 8)];
            }
        }
        break;
    }
    case 3:
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch, pDst += nDstStep) {
            WidenRow24(pSrc, nWidth, pDst);
        }
        break;
    default:
        // X8R8G8B8 in memory is the screen's order: each pixel is copied with its top byte
        // cleared, four pixels at a time in a 16-byte vector (the compiler does not vectorise a
        // plain loop at the release build's optimisation level).
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch, pDst += nDstStep) {
            ClearTopBytes(pSrc, nWidth, pDst);
        }
        break;
    }
}
