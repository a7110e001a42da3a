/*
 * Turns top-down pixel arrays into uncompressed bitmap files. The three Write methods share one
 * path: CheckSize and their own argument checks run first, then WriteHeaders emits the headers and
 * colour table, then the rows go out bottom row first with padding, and Finish reports a failed
 * stream. Arguments are therefore refused before anything is written, whereas a stream failure can
 * leave part of a file in out.
 */
#include "CBitmapWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Writes both headers and the colour table (nColors RGB triples of pPalette) of a bitmap.
void WriteHeaders(
    DWORD nWidth, DWORD nHeight, WORD nBits, const BYTE* pPalette, DWORD nColors, CWriteStream& out)
{
    DWORD nRow = CBitmapWriter::RowBytes(nWidth, nBits);
    DWORD nImage = nRow * nHeight; // at most 98304 × 32767: fits
    DWORD nPixelsOffset = CBitmapWriter::FILE_HEADER_SIZE + CBitmapWriter::INFO_HEADER_SIZE + 4 * nColors;

    out.WriteBytes("BM", 2);
    // The file size and the pixel offset count from the first byte of the bitmap, not from the
    // position of out.
    out.WriteUint32LE(nPixelsOffset + nImage);
    out.WriteUint16LE(0);
    out.WriteUint16LE(0);
    out.WriteUint32LE(nPixelsOffset);

    out.WriteUint32LE(CBitmapWriter::INFO_HEADER_SIZE);
    out.WriteInt32LE(static_cast<LONG>(nWidth));
    out.WriteInt32LE(static_cast<LONG>(nHeight));
    out.WriteUint16LE(1);
    out.WriteUint16LE(nBits);
    out.WriteUint32LE(0);
    out.WriteUint32LE(nImage);
    out.WriteInt32LE(0);
    out.WriteInt32LE(0);
    out.WriteUint32LE(nColors);
    out.WriteUint32LE(0);

    // The caller's red, green, blue triples are turned round to blue, green, red, 0. With nColors
    // 0 the palette is not touched, which is why Write24 may pass null.
    for (DWORD i = 0; i < nColors; i++) {
        out.WriteUint8(pPalette[3 * i + 2]);
        out.WriteUint8(pPalette[3 * i + 1]);
        out.WriteUint8(pPalette[3 * i]);
        out.WriteUint8(0);
    }
}

BOOL CheckSize(DWORD nWidth, DWORD nHeight, const void* pPixels, std::string& sError)
{
    // These limits are what keeps the 32-bit image size in WriteHeaders from overflowing.
    if (nWidth == 0 || nHeight == 0 || nWidth > 32767 || nHeight > 32767 || pPixels == nullptr) {
        sError = "a bitmap needs 1 to 32767 pixels each way and its pixels";
        return FALSE;
    }
    return TRUE;
}

BOOL Finish(CWriteStream& out, std::string& sError)
{
    if (out.Failed()) {
        sError = "the bitmap could not be written to memory";
        return FALSE;
    }
    return TRUE;
}

} // namespace

DWORD CBitmapWriter::RowBytes(DWORD nWidth, WORD nBits)
{
    // Bits are rounded up to whole bytes, then bytes up to a multiple of 4. Five pixels at 4 bits
    // are 20 bits, so 3 bytes, padded to 4; at 24 bits they are 15 bytes, padded to 16.
    DWORD nBytes = static_cast<DWORD>((static_cast<ULONGLONG>(nWidth) * nBits + 7) / 8);
    return (nBytes + 3) & ~3u;
}

BOOL CBitmapWriter::Write8(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
    CWriteStream& out, std::string& sError)
{
    if (!CheckSize(nWidth, nHeight, pPixels, sError)) {
        return FALSE;
    }
    if (pPalette == nullptr) {
        sError = "an 8-bit bitmap needs a palette";
        return FALSE;
    }
    DWORD nRow = RowBytes(nWidth, 8);
    WriteHeaders(nWidth, nHeight, 8, pPalette, 256, out);
    // The test comes before the decrement, so y runs from nHeight - 1 down to 0 without the
    // unsigned counter wrapping inside the loop.
    for (DWORD y = nHeight; y-- > 0;) {
        out.WriteBytes(pPixels + static_cast<size_t>(y) * nWidth, nWidth);
        out.WriteZeros(nRow - nWidth);
    }
    return Finish(out, sError);
}

BOOL CBitmapWriter::Write4(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
    CWriteStream& out, std::string& sError)
{
    if (!CheckSize(nWidth, nHeight, pPixels, sError)) {
        return FALSE;
    }
    if (pPalette == nullptr) {
        sError = "a 4-bit bitmap needs a palette";
        return FALSE;
    }
    // All pixels are checked before the headers go out. A value above 15 would spill into its
    // neighbour's nibble or lose its upper bits.
    for (size_t i = 0; i < static_cast<size_t>(nWidth) * nHeight; i++) {
        if (pPixels[i] > 15) {
            sError = "a 4-bit bitmap's pixels are 0 to 15";
            return FALSE;
        }
    }
    DWORD nRow = RowBytes(nWidth, 4);
    WriteHeaders(nWidth, nHeight, 4, pPalette, 16, out);
    for (DWORD y = nHeight; y-- > 0;) {
        const BYTE* pRow = pPixels + static_cast<size_t>(y) * nWidth;
        DWORD nWritten = 0;
        for (DWORD x = 0; x < nWidth; x += 2) {
            // A row of three pixels 1, 2, 3 becomes 0x12 0x30: with an odd width the last low
            // nibble stays 0. Two padding bytes then complete the row.
            BYTE b = static_cast<BYTE>(pRow[x] << 4);
            if (x + 1 < nWidth) {
                b = static_cast<BYTE>(b | pRow[x + 1]);
            }
            out.WriteUint8(b);
            nWritten++;
        }
        out.WriteZeros(nRow - nWritten);
    }
    return Finish(out, sError);
}

BOOL CBitmapWriter::Write24(
    DWORD nWidth, DWORD nHeight, const BYTE* pPixels, CWriteStream& out, std::string& sError)
{
    if (!CheckSize(nWidth, nHeight, pPixels, sError)) {
        return FALSE;
    }
    DWORD nRow = RowBytes(nWidth, 24);
    WriteHeaders(nWidth, nHeight, 24, nullptr, 0, out);
    for (DWORD y = nHeight; y-- > 0;) {
        const BYTE* pRow = pPixels + static_cast<size_t>(y) * nWidth * 3;
        for (DWORD x = 0; x < nWidth; x++) {
            out.WriteUint8(pRow[3 * x + 2]);
            out.WriteUint8(pRow[3 * x + 1]);
            out.WriteUint8(pRow[3 * x]);
        }
        // Padding is 0 to 3 bytes; a width of 5 gives 16 - 15 = 1.
        out.WriteZeros(nRow - 3 * nWidth);
    }
    return Finish(out, sError);
}
