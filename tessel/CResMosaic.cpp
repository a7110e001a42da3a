// CResMosaic: the mosaic kind: its parse, the block accessors and the doubled decoding.
#include "CResMosaic.h"

#include <cstring>

#include "CResLock.h"
#include "CTessel.h"
#include "CVidTextureCache.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

CResMosaic::CResMosaic()
    : CResMosaic(0)
{
}

CResMosaic::CResMosaic(DWORD nID)
    : CRes(nID)
    , m_pHeader(nullptr)
    , m_pPalettes(nullptr)
    , m_pTileData(nullptr)
    , m_pTileOffsets(nullptr)
    , m_bParsed(FALSE)
    , m_header {}
    , m_nTileDataSize(0)
{
    m_bCompressible = TRUE;
}

CResMosaic::~CResMosaic()
{
    // The blocks the OpenGL path kept as textures go with the mosaic.
    CVidTextureCache::Get().ForgetOwner(this);
}

DWORD CResMosaic::BlockCount() const
{
    // The cast keeps the product out of signed int; the largest, 65535 x 65535 = 4294836225, still
    // fits a DWORD.
    return static_cast<DWORD>(m_header.nColumns) * m_header.nRows;
}

// Checks everything in a local header and sets the members only once all tests pass, so a rejected
// picture leaves the earlier fields as they were. The stored pointers point into pData, which must
// outlive them. A null pData parses nothing and just reports the current state.
BOOL CResMosaic::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    DWORD nSize;
    {
        // The size is read under the LISTS lock, which is let go again before the parsing starts.
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    DWORD nFaultOffset = 0;
    const char* szFault = nullptr;
    MOSHEADER header {};
    // Header: 0 signature, 4 version, 8 u16 width, 10 u16 height, 12 u16 columns, 14 u16 rows,
    // 16 u32 block size, 20 u32 palettes offset.
    if (nSize < MOS_HEADER_SIZE) {
        nFaultOffset = nSize;
        szFault = "shorter than the header";
    } else {
        memcpy(header.nSignature, pData, 4);
        memcpy(header.nVersion, pData + 4, 4);
        header.nWidth = ReadUint16LE(pData + 8);
        header.nHeight = ReadUint16LE(pData + 10);
        header.nColumns = ReadUint16LE(pData + 12);
        header.nRows = ReadUint16LE(pData + 14);
        header.nBlockSize = ReadUint32LE(pData + 16);
        header.nPaletteOffset = ReadUint32LE(pData + 20);
        // Both products are 64-bit: the block count times the table bytes per block can exceed 32
        // bits, and a wrapped value could pass the size test below.
        const ULONGLONG nBlocks = static_cast<ULONGLONG>(header.nColumns) * header.nRows;
        const ULONGLONG nTables = nBlocks * (MOS_PALETTE_SIZE + 4);
        // The draw walks ceil(width / block) columns while block numbers use the header's count:
        // a mosaic whose counts are not those of its size is refused, as is a block size of 0.
        const DWORD nBlockSize = header.nBlockSize & 0xFFFF;
        if (memcmp(header.nSignature, "MOS ", 4) != 0 || memcmp(header.nVersion, "V1  ", 4) != 0) {
            szFault = "not a version 1 mosaic";
        } else if (nBlockSize == 0) {
            nFaultOffset = 16;
            szFault = "block size 0";
        } else if (header.nColumns != (header.nWidth + nBlockSize - 1) / nBlockSize) {
            nFaultOffset = 12;
            szFault = "column count not that of the width";
        } else if (header.nRows != (header.nHeight + nBlockSize - 1) / nBlockSize) {
            nFaultOffset = 14;
            szFault = "row count not that of the height";
        } else if (header.nPaletteOffset > nSize || nTables > nSize - header.nPaletteOffset) {
            nFaultOffset = header.nPaletteOffset;
            szFault = "palettes and block offsets past the end";
        }
    }
    if (szFault != nullptr) {
        if (g_bLoggingOn) {
            g_logLine.Format("Tessel: %s MOS (%u): bad data at byte %lu: %s\n",
                GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), nFaultOffset, szFault);
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return FALSE;
    }
    const DWORD nBlocks = static_cast<DWORD>(header.nColumns) * header.nRows;
    // The palettes come first, then one 4-byte offset per block, then the pixels. These 32-bit
    // sums cannot wrap, because the test above showed that both tables end within nSize.
    const DWORD nOffsets = header.nPaletteOffset + nBlocks * MOS_PALETTE_SIZE;
    const DWORD nPixels = nOffsets + nBlocks * 4;
    m_header = header;
    m_pHeader = pData;
    m_pPalettes = reinterpret_cast<const RGBQUAD*>(pData + header.nPaletteOffset);
    m_pTileOffsets = pData + nOffsets;
    m_pTileData = pData + nPixels;
    // What remains after the tables; GetTileData() checks each block's offset and length against
    // it. It may be 0.
    m_nTileDataSize = nSize - nPixels;
    m_bParsed = TRUE;
    return TRUE;
}

void* CResMosaic::Demand()
{
    // Supplies what is particular to this kind: its parsed flag, its parse and the step that drops
    // the parsed pointers.
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResMosaic::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

// Drops only what points into the resource data. m_header and m_bParsed stay, so while the flag is
// set the size getters still answer, whereas GetPalette() and GetTileData() return null on their
// pointer tests.
void CResMosaic::ForgetParse()
{
    m_pHeader = nullptr;
    m_pPalettes = nullptr;
    m_pTileOffsets = nullptr;
    m_pTileData = nullptr;
    m_nTileDataSize = 0;
}

BOOL CResMosaic::ParseLoaded()
{
    m_critSect.Lock();
    // Cleared first because Parse() returns the flag unchanged for null data; an old TRUE would
    // otherwise be reported as a fresh success. Parse() takes the LISTS lock while m_critSect is
    // held, so the order is m_critSect, then LISTS.
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

int CResMosaic::GetWidth(BOOL bDouble) const
{
    const int n = m_bParsed ? m_header.nWidth : 0;
    return bDouble ? 2 * n : n;
}

int CResMosaic::GetHeight(BOOL bDouble) const
{
    const int n = m_bParsed ? m_header.nHeight : 0;
    return bDouble ? 2 * n : n;
}

int CResMosaic::GetBlockSize(BOOL bDouble) const
{
    // Only the low 16 bits of the header field count as the block size, here as in Parse() and
    // GetBlockExtent().
    const int n = m_bParsed ? static_cast<int>(m_header.nBlockSize & 0xFFFF) : 0;
    return bDouble ? 2 * n : n;
}

WORD CResMosaic::GetColumns() const
{
    return m_bParsed ? m_header.nColumns : 0;
}

WORD CResMosaic::GetRows() const
{
    return m_bParsed ? m_header.nRows : 0;
}

// Gives the part of a block that lies inside the picture, as blocks in the last column and row may
// be cut short. With width 130 and block size 64, block 2 is 130 - 2 x 64 = 2 pixels wide. Both
// outputs are 0 when it returns FALSE.
BOOL CResMosaic::GetBlockExtent(DWORD nBlock, DWORD& nWidth, DWORD& nHeight, BOOL bDouble) const
{
    nWidth = 0;
    nHeight = 0;
    if (!m_bParsed || m_header.nColumns == 0 || nBlock >= BlockCount()) {
        return FALSE;
    }
    const LONGLONG nSize = m_header.nBlockSize & 0xFFFF;
    const LONGLONG nColumn = nBlock % m_header.nColumns;
    const LONGLONG nRow = nBlock / m_header.nColumns;
    LONGLONG w = m_header.nWidth - nColumn * nSize;
    LONGLONG h = m_header.nHeight - nRow * nSize;
    // The signed 64-bit values let a block beyond the edge go negative and be clamped to 0 instead
    // of wrapping to a huge size.
    w = w < 0 ? 0 : (w > nSize ? nSize : w);
    h = h < 0 ? 0 : (h > nSize ? nSize : h);
    nWidth = static_cast<DWORD>(bDouble ? 2 * w : w);
    nHeight = static_cast<DWORD>(bDouble ? 2 * h : h);
    return TRUE;
}

const RGBQUAD* CResMosaic::GetPalette(DWORD nBlock) const
{
    if (!m_bParsed || m_pPalettes == nullptr || nBlock >= BlockCount()) {
        return nullptr;
    }
    // Each block has its own 256 colours, so block 3 starts at entry 768.
    return m_pPalettes + static_cast<size_t>(nBlock) * 256;
}

// Doubles palette indices, not colours: a source row A B becomes A A B B, written on two rows.
// pOut must hold 4 x nWidth x nHeight bytes.
void CResMosaic::DecodeDoubled(const BYTE* pSrc, DWORD nWidth, DWORD nHeight, BYTE* pOut)
{
    const size_t nOutRow = 2 * static_cast<size_t>(nWidth);
    for (DWORD y = 0; y < nHeight; y++) {
        const BYTE* pIn = pSrc + static_cast<size_t>(y) * nWidth;
        BYTE* pRow = pOut + 2 * y * nOutRow;
        for (DWORD x = 0; x < nWidth; x++) {
            pRow[2 * x] = pIn[x];
            pRow[2 * x + 1] = pIn[x];
        }
        memcpy(pRow + nOutRow, pRow, nOutRow);
    }
}

// Undoubled, the result points straight into the resource data. Doubled, it is the buffer shared
// through cVideo, whose content lasts only until another picture is decoded there, so the caller
// must neither free nor keep it.
BYTE* CResMosaic::GetTileData(DWORD nBlock, BOOL bDouble)
{
    DWORD nWidth;
    DWORD nHeight;
    // GetBlockExtent() also rejects a block number out of range, which keeps the offset read below
    // inside its table.
    if (m_pTileData == nullptr || !GetBlockExtent(nBlock, nWidth, nHeight)) {
        return nullptr;
    }
    const DWORD nOffset = ReadUint32LE(m_pTileOffsets + 4 * static_cast<size_t>(nBlock));
    const ULONGLONG nBytes = static_cast<ULONGLONG>(nWidth) * nHeight;
    // Offset before length, so the subtraction cannot wrap. The last test ensures that the doubled
    // size survives the cast to DWORD.
    if (nOffset > m_nTileDataSize || nBytes > m_nTileDataSize - nOffset
        || (bDouble && 4 * nBytes > 0xFFFFFFFFu)) {
        return nullptr;
    }
    BYTE* pSrc = m_pTileData + nOffset;
    if (!bDouble) {
        return pSrc;
    }
    if (g_pTessel == nullptr) {
        return nullptr;
    }

    // The shared buffer holds one decoded picture, keyed by name, type and the block number. It
    // grows to the 4 x w x h bytes written, never to a size taken from the header alone.
    CVideo& video = g_pTessel->cVideo;
    const DWORD nOutSize = static_cast<DWORD>(4 * nBytes);
    const CResRef name = GetResRef();
    const WORD nType = GetType();
    // A type of 0xFFFF never matches, so such a mosaic is decoded afresh on each call. The size
    // test keeps a buffer too small for this block from being taken as a hit.
    if (nType != 0xFFFF && video.m_doubleSizeData != nullptr && video.m_decodedResRef == name
        && video.m_nDecodedResType == nType && video.m_nDecodedFrame == nBlock
        && video.m_nDoubleSizeDataSize >= nOutSize) {
        return video.m_doubleSizeData;
    }
    video.m_decodedResRef = name;
    video.m_nDecodedResType = nType;
    video.m_nDecodedFrame = nBlock;
    video.AllocDoubleSizeData(nOutSize);
    DecodeDoubled(pSrc, nWidth, nHeight, video.m_doubleSizeData);
    return video.m_doubleSizeData;
}
