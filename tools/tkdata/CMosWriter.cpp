/*
 * Holds a picture as a grid of blocks, each with its own palette and pixel array, and writes them
 * as a MOS file. The constructor fixes the grid and sizes each array, SetBlock and SetPicture fill
 * them, and Write emits header, palettes, offsets and pixels in block order. WriteCompressed runs
 * Write into a temporary stream and packs the result.
 */
#include "CMosWriter.h"

#include "CCompressedResWriter.h"
#include "stream/CWriteStream.h"

#include <cstring>

CMosWriter::CMosWriter(WORD nWidth, WORD nHeight, DWORD nBlockSize)
    : m_nWidth(nWidth)
    , m_nHeight(nHeight)
    , m_nBlockSize(nBlockSize)
    , m_nColumns(0)
    , m_nRows(0)
{
    // A size outside the limits leaves the grid at 0 × 0; construction still succeeds, and
    // SetPicture and Write refuse later. Rounding up keeps a partial last column: width 100 with
    // blocks of 64 gives (100 + 63) / 64 = 2.
    if (nWidth != 0 && nHeight != 0 && nBlockSize != 0 && nBlockSize <= 0xFFFF) {
        m_nColumns = (nWidth + nBlockSize - 1) / nBlockSize;
        m_nRows = (nHeight + nBlockSize - 1) / nBlockSize;
    }
    m_aPalettes.assign(GetBlockCount(), std::vector<BYTE>(PALETTE_SIZE, 0));
    m_aBlocks.resize(GetBlockCount());
    for (DWORD n = 0; n < GetBlockCount(); n++) {
        m_aBlocks[n].assign(static_cast<size_t>(GetBlockWidth(n)) * GetBlockHeight(n), 0);
    }
}

DWORD CMosWriter::GetBlockWidth(DWORD nBlock) const
{
    // This check also keeps an empty grid from dividing by zero columns below.
    if (nBlock >= GetBlockCount()) {
        return 0;
    }
    DWORD nLeft = (nBlock % m_nColumns) * m_nBlockSize;
    // With width 100 and blocks of 64, block column 1 starts at 64 and is 36 pixels wide.
    return m_nWidth - nLeft < m_nBlockSize ? m_nWidth - nLeft : m_nBlockSize;
}

DWORD CMosWriter::GetBlockHeight(DWORD nBlock) const
{
    if (nBlock >= GetBlockCount()) {
        return 0;
    }
    DWORD nTop = (nBlock / m_nColumns) * m_nBlockSize;
    return m_nHeight - nTop < m_nBlockSize ? m_nHeight - nTop : m_nBlockSize;
}

BOOL CMosWriter::SetBlock(DWORD nBlock, const BYTE* pPalette1024, const BYTE* pPixels, std::string& sError)
{
    if (nBlock >= GetBlockCount()) {
        sError = "block " + std::to_string(nBlock) + " is not in the picture";
        return FALSE;
    }
    if (pPalette1024 != nullptr) {
        memcpy(m_aPalettes[nBlock].data(), pPalette1024, PALETTE_SIZE);
    }
    if (pPixels != nullptr && !m_aBlocks[nBlock].empty()) {
        memcpy(m_aBlocks[nBlock].data(), pPixels, m_aBlocks[nBlock].size());
    }
    return TRUE;
}

BOOL CMosWriter::SetPicture(const BYTE* pPalette1024, const BYTE* pPixels, std::string& sError)
{
    if (GetBlockCount() == 0 || pPixels == nullptr) {
        sError = "the picture needs a size, a block size and its pixels";
        return FALSE;
    }
    for (DWORD n = 0; n < GetBlockCount(); n++) {
        DWORD nLeft = (n % m_nColumns) * m_nBlockSize;
        DWORD nTop = (n / m_nColumns) * m_nBlockSize;
        DWORD w = GetBlockWidth(n);
        DWORD h = GetBlockHeight(n);
        for (DWORD y = 0; y < h; y++) {
            // Source rows are m_nWidth apart, while rows in the block are packed w apart, so edge
            // blocks carry no padding.
            memcpy(m_aBlocks[n].data() + static_cast<size_t>(y) * w,
                pPixels + static_cast<size_t>(nTop + y) * m_nWidth + nLeft, w);
        }
        if (pPalette1024 != nullptr) {
            memcpy(m_aPalettes[n].data(), pPalette1024, PALETTE_SIZE);
        }
    }
    return TRUE;
}

BOOL CMosWriter::Write(CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the MOS must start an empty stream";
        return FALSE;
    }
    if (GetBlockCount() == 0 || m_nColumns > 0xFFFF || m_nRows > 0xFFFF) {
        sError = "a MOS needs a width, a height and a block size of 1 to 65535";
        return FALSE;
    }
    out.WriteBytes("MOS ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint16LE(m_nWidth);
    out.WriteUint16LE(m_nHeight);
    out.WriteUint16LE(static_cast<WORD>(m_nColumns));
    out.WriteUint16LE(static_cast<WORD>(m_nRows));
    out.WriteUint32LE(m_nBlockSize);
    out.WriteUint32LE(HEADER_SIZE);
    for (const std::vector<BYTE>& p : m_aPalettes) {
        out.WriteBytes(p.data(), PALETTE_SIZE);
    }
    // Offsets count from the start of the pixel data, so the first is 0. Their sum is at most
    // 65535 × 65535, which still fits the 32-bit field.
    ULONGLONG nOffset = 0;
    for (const std::vector<BYTE>& b : m_aBlocks) {
        out.WriteUint32LE(static_cast<DWORD>(nOffset));
        nOffset += b.size();
    }
    for (const std::vector<BYTE>& b : m_aBlocks) {
        out.WriteBytes(b.data(), static_cast<DWORD>(b.size()));
    }
    if (out.Failed()) {
        sError = "the MOS could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CMosWriter::WriteCompressed(CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the MOSC must start an empty stream";
        return FALSE;
    }
    // Write insists on an empty stream, and the compressor needs the finished bytes and their
    // size.
    CWriteStream plain;
    if (!Write(plain, sError)) {
        return FALSE;
    }
    return CCompressedResWriter::Write("MOSC", plain.Data(), plain.Size(), out, sError);
}
