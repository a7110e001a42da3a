// CResBitmap: parsing of uncompressed 4-, 8- and 24-bit bitmaps, pixel queries and the doubled
// picture.
#include "CResBitmap.h"

#include <cstring>

#include "CResLock.h"
#include "CTessel.h"
#include "CVidTextureCache.h"
#include "CVideo.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"

namespace {

// The largest doubled picture the shared buffer is asked to hold.
constexpr ULONGLONG MAX_DOUBLED_BYTES = 0xFFFFFFFFull;

} // namespace

CResBitmap::CResBitmap()
    : CResBitmap(0)
{
}

CResBitmap::CResBitmap(DWORD nID)
    : CRes(nID)
    , m_nColors(0)
    , m_nRowDwords(0)
    , m_bParsed(FALSE)
    , m_pPixels(nullptr)
    , m_pFileHeader(nullptr)
    , m_pInfoHeader(nullptr)
    , m_pPalette(nullptr)
    , m_fileHeader()
    , m_infoHeader()
{
}

CResBitmap::~CResBitmap()
{
    // The blocks the OpenGL path kept as textures go with the bitmap.
    CVidTextureCache::Get().ForgetOwner(this);
}

void* CResBitmap::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ClearAll(); });
}

LONG CResBitmap::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ClearAll(); });
}

// Parses the bytes now in m_pData again. Parse does not set m_bParsed on success, so its result
// has to be stored here; it is copied to a local so that the answer is read under the lock.
BOOL CResBitmap::Reparse()
{
    m_critSect.Lock();
    m_bParsed = Parse(m_pData);
    const BOOL bResult = m_bParsed;
    m_critSect.Unlock();
    return bResult;
}

// Lighter than ClearAll: pixel and palette pointers and the counts keep their values, but the
// queries test m_bParsed and answer as for an unparsed bitmap.
void CResBitmap::ClearParse()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    m_pFileHeader = nullptr;
    m_pInfoHeader = nullptr;
    m_critSect.Unlock();
}

// Takes no lock itself; Reparse reaches it through Parse with m_critSect held.
void CResBitmap::ClearAll()
{
    m_bParsed = FALSE;
    m_nColors = 0;
    m_nRowDwords = 0;
    m_pPixels = nullptr;
    m_pFileHeader = nullptr;
    m_pInfoHeader = nullptr;
    m_pPalette = nullptr;
}

void CResBitmap::LogRefused(const char* szWhy, DWORD nOffset) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s.BMP (type %u): not a usable bitmap: %s at byte %u\n",
            GetResRef().GetTerminated().c_str(), static_cast<unsigned>(GetType()), szWhy, nOffset);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// The headers are laid out at the top of this file's header; they are read field by field.
BOOL CResBitmap::Parse(BYTE* pData)
{
    // Starting from nothing means that a refused bitmap leaves no pointer into earlier data.
    ClearAll();
    if (pData == nullptr) {
        return FALSE;
    }
    DWORD nSize = 0;
    {
        CResLock lock(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    if (nSize < 2 || pData[0] != 'B' || pData[1] != 'M') {
        LogRefused("no \"BM\" signature", 0);
        return FALSE;
    }
    if (nSize < FILE_HEADER_SIZE + INFO_HEADER_SIZE) {
        LogRefused("the headers do not fit", nSize);
        return FALSE;
    }

    // Reading by offset avoids depending on structure padding and alignment: bfSize, for one, is a
    // 32-bit value at byte 2.
    m_fileHeader.bfType = ReadUint16LE(pData + 0);
    m_fileHeader.bfSize = ReadUint32LE(pData + 2);
    m_fileHeader.bfReserved1 = ReadUint16LE(pData + 6);
    m_fileHeader.bfReserved2 = ReadUint16LE(pData + 8);
    m_fileHeader.bfOffBits = ReadUint32LE(pData + 10);
    const BYTE* pInfo = pData + FILE_HEADER_SIZE;
    m_infoHeader.biSize = ReadUint32LE(pInfo + 0);
    m_infoHeader.biWidth = ReadInt32LE(pInfo + 4);
    m_infoHeader.biHeight = ReadInt32LE(pInfo + 8);
    m_infoHeader.biPlanes = ReadUint16LE(pInfo + 12);
    m_infoHeader.biBitCount = ReadUint16LE(pInfo + 14);
    m_infoHeader.biCompression = ReadUint32LE(pInfo + 16);
    m_infoHeader.biSizeImage = ReadUint32LE(pInfo + 20);
    m_infoHeader.biXPelsPerMeter = ReadInt32LE(pInfo + 24);
    m_infoHeader.biYPelsPerMeter = ReadInt32LE(pInfo + 28);
    m_infoHeader.biClrUsed = ReadUint32LE(pInfo + 32);
    m_infoHeader.biClrImportant = ReadUint32LE(pInfo + 36);

    if (m_infoHeader.biCompression != 0) {
        LogRefused("compressed", FILE_HEADER_SIZE + 16);
        return FALSE;
    }
    // A negative height would mean rows stored top first. As it is refused here, the pixel queries
    // can count rows from the bottom without a second case.
    if (m_infoHeader.biWidth <= 0 || m_infoHeader.biHeight <= 0) {
        LogRefused("width or height not positive", FILE_HEADER_SIZE + 4);
        return FALSE;
    }
    // The sizes are worked out in 64 bits, where even the largest width and height at 24 bits
    // cannot overflow; in 32 bits a huge picture could wrap to a small size and pass the checks
    // below.
    const ULONGLONG nWidth = static_cast<ULONGLONG>(m_infoHeader.biWidth);
    const ULONGLONG nHeight = static_cast<ULONGLONG>(m_infoHeader.biHeight);
    ULONGLONG nRowDwords = 0;
    ULONGLONG nColorEntries = 0; // the entries a pixel value can name
    switch (m_infoHeader.biBitCount) {
    case 4:
        // Rows are padded to whole 32-bit units. At 4 bits, width 9 gives 16 / 8 = 2 units; at 8
        // bits, width 5 gives 8 / 4 = 2; at 24 bits, width 5 gives 18 / 4 = 4, or 16 bytes for 15
        // bytes of pixels.
        nRowDwords = (nWidth + 7) / 8;
        nColorEntries = 16;
        break;
    case 8:
        nRowDwords = (nWidth + 3) / 4;
        nColorEntries = 256;
        break;
    case 24:
        nRowDwords = (3 * nWidth + 3) / 4;
        break;
    default:
        LogRefused("bits per pixel other than 4, 8 and 24", FILE_HEADER_SIZE + 14);
        return FALSE;
    }
    // The full table is required whatever biClrUsed says, because a pixel can hold any index: at 8
    // bits it ends at 14 + 40 + 1024 = 1078. GetPixelColor can then look up an index without a
    // test.
    const ULONGLONG nPaletteEnd = FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * nColorEntries;
    if (nPaletteEnd > nSize) {
        LogRefused("the colour table does not fit", FILE_HEADER_SIZE + INFO_HEADER_SIZE);
        return FALSE;
    }
    const ULONGLONG nPixelsEnd = static_cast<ULONGLONG>(m_fileHeader.bfOffBits) + 4 * nRowDwords * nHeight;
    if (nPixelsEnd > nSize) {
        LogRefused("the pixel rows do not fit", m_fileHeader.bfOffBits);
        return FALSE;
    }

    m_pFileHeader = &m_fileHeader;
    m_pInfoHeader = &m_infoHeader;
    // The cast cannot lose bits: all rows were just shown to fit in a 32-bit size.
    m_nRowDwords = static_cast<int>(nRowDwords);
    if (nColorEntries != 0) {
        // The header's count is kept as it is, 0 included; GetColorCount turns 0 into 256.
        m_nColors = static_cast<int>(m_infoHeader.biClrUsed);
        m_pPalette = pData + FILE_HEADER_SIZE + INFO_HEADER_SIZE;
    } else {
        m_nColors = -1;
        m_pPalette = nullptr;
    }
    // Points into the caller's data, as the palette does, so both are valid only as long as those
    // bytes stay loaded.
    m_pPixels = pData + m_fileHeader.bfOffBits;
    return TRUE;
}

int CResBitmap::GetBitCount() const
{
    if (!m_bParsed || m_pInfoHeader == nullptr) {
        return -1;
    }
    return m_pInfoHeader->biBitCount;
}

int CResBitmap::GetColorCount() const
{
    if (!m_bParsed || m_pInfoHeader == nullptr || m_pInfoHeader->biBitCount == 24) {
        return -1;
    }
    return m_nColors == 0 ? 256 : m_nColors;
}

BYTE* CResBitmap::GetPalette() const
{
    return m_bParsed ? m_pPalette : nullptr;
}

void CResBitmap::GetImageSize(CSize& size, BOOL bDouble) const
{
    if (!m_bParsed || m_pInfoHeader == nullptr) {
        size.cx = 0;
        size.cy = 0;
        return;
    }
    size.cx = m_pInfoHeader->biWidth;
    size.cy = m_pInfoHeader->biHeight;
    // 4-bit pictures are never doubled. GetPixelData and GetPixelIndex make the same exception,
    // and the three must agree or size and pixels would not match.
    if (bDouble && m_pInfoHeader->biBitCount != 4) {
        size.cx *= 2;
        size.cy *= 2;
    }
}

// Undoubled pixels come straight from the resource. A doubled picture is in the one buffer of
// cVideo, so it lasts only until something else is decoded there.
BYTE* CResBitmap::GetPixelData(BOOL bDouble)
{
    if (!m_bParsed || m_pInfoHeader == nullptr) {
        return nullptr;
    }
    const WORD nBits = m_pInfoHeader->biBitCount;
    if (!bDouble || nBits == 4) {
        return m_pPixels;
    }
    if ((nBits != 8 && nBits != 24) || g_pTessel == nullptr) {
        return nullptr;
    }

    // Every source pixel becomes a 2 x 2 block: each output row is 2 x w pixels padded to a
    // multiple of 4 bytes, and each source row gives two output rows (bottom row first, like the
    // source).
    const DWORD nPixelBytes = nBits / 8;
    const ULONGLONG nWidth = static_cast<ULONGLONG>(m_pInfoHeader->biWidth);
    const ULONGLONG nHeight = static_cast<ULONGLONG>(m_pInfoHeader->biHeight);
    // For 5 pixels at 8 bits, 10 bytes are padded to 12; with 3 source rows the picture takes 12 *
    // 2 * 3 = 72 bytes.
    const ULONGLONG nOutRow = (2 * nWidth * nPixelBytes + 3) & ~3ull;
    const ULONGLONG nOutSize = nOutRow * 2 * nHeight;
    // This limit is what makes the cast to DWORD for the allocation lossless.
    if (nOutSize > MAX_DOUBLED_BYTES) {
        LogRefused("the doubled picture is too large", 0);
        return nullptr;
    }

    CVideo& video = g_pTessel->cVideo;
    // The key entry's name and type; without an entry the empty name and 0xFFFF, decoded every
    // time (that key is also the one an empty buffer carries).
    const BOOL bKeyed = m_pKey.load() != nullptr;
    const CResRef name = bKeyed ? GetResRef() : CResRef();
    const WORD nType = bKeyed ? GetType() : static_cast<WORD>(0xFFFF);
    // The buffer is reused only if name, type and frame match and it is large enough. A bitmap has
    // a single picture, always filed as frame 0.
    if (bKeyed && video.m_doubleSizeData != nullptr && video.m_decodedResRef == name
        && video.m_nDecodedResType == nType && video.m_nDecodedFrame == 0
        && video.m_nDoubleSizeDataSize >= nOutSize) {
        return video.m_doubleSizeData;
    }
    video.m_decodedResRef = name;
    video.m_nDecodedResType = nType;
    video.m_nDecodedFrame = 0;
    video.AllocDoubleSizeData(static_cast<DWORD>(nOutSize));
    BYTE* pOut = video.m_doubleSizeData;

    const size_t nSrcStride = 4 * static_cast<size_t>(m_nRowDwords);
    const size_t nRowOut = static_cast<size_t>(nOutRow);
    const size_t nPixelsOut = static_cast<size_t>(2 * nWidth * nPixelBytes);
    const BYTE* pSrc = m_pPixels;
    for (ULONGLONG nRow = 0; nRow < nHeight; nRow++) {
        // Source row n fills output rows 2n and 2n + 1; the first is built here and the second is
        // copied from it.
        BYTE* pDst = pOut + 2 * static_cast<size_t>(nRow) * nRowOut;
        if (nPixelBytes == 1) {
            for (size_t x = 0; x < nWidth; x++) {
                pDst[2 * x] = pSrc[x];
                pDst[2 * x + 1] = pSrc[x];
            }
        } else {
            for (size_t x = 0; x < nWidth; x++) {
                const BYTE* p = pSrc + 3 * x;
                BYTE* q = pDst + 6 * x;
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
                q[3] = p[0];
                q[4] = p[1];
                q[5] = p[2];
            }
        }
        // The padding is cleared before the copy, so both rows end in zeros and not in leftovers
        // of an earlier picture.
        memset(pDst + nPixelsOut, 0, nRowOut - nPixelsOut);
        memcpy(pDst + nRowOut, pDst, nRowOut);
        pSrc += nSrcStride;
    }
    return pOut;
}

// 0 is returned for a position outside, an unparsed bitmap and a 24-bit one, and is also a valid
// index, so callers cannot tell these apart.
BYTE CResBitmap::GetPixelIndex(int x, int y, BOOL bDouble) const
{
    if (!m_bParsed || m_pInfoHeader == nullptr) {
        return 0;
    }
    const WORD nBits = m_pInfoHeader->biBitCount;
    if (nBits != 4 && nBits != 8) {
        return 0;
    }
    // Must come before the halving: -1 / 2 is 0 in C++ and would pass as the first column.
    if (x < 0 || y < 0) {
        return 0;
    }
    if (bDouble && nBits != 4) {
        x /= 2;
        y /= 2;
    }
    if (x >= m_pInfoHeader->biWidth || y >= m_pInfoHeader->biHeight) {
        return 0;
    }
    // The bottom row is stored first: with height 10, y = 0 is found in stored row 9.
    const BYTE* pRow = m_pPixels
        + static_cast<size_t>(m_pInfoHeader->biHeight - 1 - y) * 4 * static_cast<size_t>(m_nRowDwords);
    if (nBits == 8) {
        return pRow[x];
    }
    // Two pixels share a byte, the left one in the high half: x = 4 is the high half of byte 2 and
    // x = 5 the low half.
    const BYTE nByte = pRow[x / 2];
    return (x & 1) != 0 ? static_cast<BYTE>(nByte & 0x0F) : static_cast<BYTE>(nByte >> 4);
}

// Positions outside are handled by depth: with a palette they give the colour of entry 0 and TRUE,
// at 24 bits they fail the assertion.
BOOL CResBitmap::GetPixelColor(int x, int y, RGBQUAD& colour, BOOL bDouble) const
{
    if (!m_bParsed || m_pInfoHeader == nullptr) {
        return FALSE;
    }
    const WORD nBits = m_pInfoHeader->biBitCount;
    if (nBits == 4 || nBits == 8) {
        // Entries are four bytes in the order blue, green, red, reserved.
        const BYTE* pEntry = m_pPalette + 4 * static_cast<size_t>(GetPixelIndex(x, y, bDouble));
        colour.rgbBlue = pEntry[0];
        colour.rgbGreen = pEntry[1];
        colour.rgbRed = pEntry[2];
        colour.rgbReserved = pEntry[3];
        return TRUE;
    }
    if (nBits != 24) {
        return FALSE;
    }
    if (bDouble) {
        // Halved towards minus infinity, so that -1 stays outside.
        x >>= 1;
        y >>= 1;
    }
    const LONG nWidth = m_pInfoHeader->biWidth;
    const LONG nHeight = m_pInfoHeader->biHeight;
    TESSEL_ASSERT(!(x >= nWidth || x < 0 || y >= nHeight || y < 0));
    const BYTE* pPixel = m_pPixels
        + static_cast<size_t>(nHeight - 1 - y) * 4 * static_cast<size_t>(m_nRowDwords)
        + 3 * static_cast<size_t>(x);
    colour.rgbBlue = pPixel[0];
    colour.rgbGreen = pPixel[1];
    colour.rgbRed = pPixel[2];
    colour.rgbReserved = 0;
    return TRUE;
}
