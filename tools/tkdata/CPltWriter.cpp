/*
 * Checks the picture's size, then appends a fixed header and the caller's pixel bytes unchanged,
 * testing the stream for failure once at the end.
 */
#include "CPltWriter.h"

#include "stream/CWriteStream.h"

BOOL CPltWriter::Write(
    DWORD nWidth, DWORD nHeight, const BYTE* pPixels, CWriteStream& out, std::string& sError)
{
    if (nWidth == 0 || nHeight == 0 || nWidth > 0xFFFF || nHeight > 0xFFFF || pPixels == nullptr) {
        sError = "a PLT needs 1 to 65535 pixels each way and its pixels";
        return FALSE;
    }
    // The product is taken in 64 bits because two valid sides can still exceed a DWORD: 65535 ×
    // 65535 × 2 is 8,589,672,450.
    ULONGLONG nBytes = 2ull * nWidth * nHeight;
    if (nBytes > 0xFFFFFFFFull - HEADER_SIZE) {
        sError = "the PLT would not fit in 32-bit sizes";
        return FALSE;
    }
    out.WriteBytes("PLT ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint32LE(0);
    out.WriteUint32LE(0);
    out.WriteUint32LE(nWidth);
    out.WriteUint32LE(nHeight);
    out.WriteBytes(pPixels, static_cast<DWORD>(nBytes));
    if (out.Failed()) {
        sError = "the PLT could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
