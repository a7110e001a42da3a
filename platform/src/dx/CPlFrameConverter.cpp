#include "CPlFrameConverter.h"

#include <cstring>
#include <memory>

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

} // namespace

void CPlFrameConverter::Convert(
    const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format, DWORD* pDst)
{
    if (nWidth <= 0 || nHeight <= 0) {
        return;
    }
    switch (format.BytesPerPixel()) {
    case 2: {
        const DWORD* pTable = Table16(format);
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch) {
            const BYTE* p = pSrc;
            for (int x = 0; x < nWidth; ++x, p += 2) {
                *pDst++ = pTable[p[0] | (p[1] << 8)];
            }
        }
        break;
    }
    case 3:
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch) {
            const BYTE* p = pSrc;
            for (int x = 0; x < nWidth; ++x, p += 3) {
                *pDst++ = static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8
                    | static_cast<DWORD>(p[2]) << 16;
            }
        }
        break;
    default:
        // A row is copied whole (X8R8G8B8 in memory is the screen's order), then the top bytes
        // are cleared; both loops vectorise.
        for (int y = 0; y < nHeight; ++y, pSrc += lPitch, pDst += nWidth) {
            std::memcpy(pDst, pSrc, static_cast<size_t>(nWidth) * 4);
            for (int x = 0; x < nWidth; ++x) {
                pDst[x] &= 0x00FFFFFFu;
            }
        }
        break;
    }
}
