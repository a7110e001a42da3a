#include "CBitmapWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CBitmapWriter::Write8(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
    CWriteStream& out, std::string& sError)
{
    if (nWidth == 0 || nHeight == 0 || nWidth > 32767 || nHeight > 32767 || pPalette == nullptr
        || pPixels == nullptr) {
        sError = "a bitmap needs 1 to 32767 pixels each way, a palette and pixels";
        return FALSE;
    }
    DWORD nRow = (nWidth + 3) & ~3u;
    DWORD nImage = nRow * nHeight; // at most 32768 × 32767: fits
    DWORD nPixelsOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + PALETTE_SIZE;

    out.WriteBytes("BM", 2);
    out.WriteUint32LE(nPixelsOffset + nImage);
    out.WriteUint16LE(0);
    out.WriteUint16LE(0);
    out.WriteUint32LE(nPixelsOffset);

    out.WriteUint32LE(INFO_HEADER_SIZE);
    out.WriteInt32LE(static_cast<LONG>(nWidth));
    out.WriteInt32LE(static_cast<LONG>(nHeight));
    out.WriteUint16LE(1);
    out.WriteUint16LE(8);
    out.WriteUint32LE(0);
    out.WriteUint32LE(nImage);
    out.WriteInt32LE(0);
    out.WriteInt32LE(0);
    out.WriteUint32LE(256);
    out.WriteUint32LE(0);

    for (DWORD i = 0; i < 256; i++) {
        out.WriteUint8(pPalette[3 * i + 2]);
        out.WriteUint8(pPalette[3 * i + 1]);
        out.WriteUint8(pPalette[3 * i]);
        out.WriteUint8(0);
    }
    for (DWORD y = nHeight; y-- > 0;) {
        out.WriteBytes(pPixels + static_cast<size_t>(y) * nWidth, nWidth);
        out.WriteZeros(nRow - nWidth);
    }
    if (out.Failed()) {
        sError = "the bitmap could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
