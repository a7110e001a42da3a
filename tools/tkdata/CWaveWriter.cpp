/*
 * Checks format and length first and then appends a complete wave, so rejected input leaves the
 * stream untouched.
 */
#include "CWaveWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CWaveWriter::WritePcm(WORD nChannels, DWORD nRate, WORD nBits, const BYTE* pSamples, DWORD nSize,
    CWriteStream& out, std::string& sError)
{
    if ((nChannels != 1 && nChannels != 2) || (nBits != 8 && nBits != 16) || nRate == 0 || nRate > 192000
        || (pSamples == nullptr && nSize != 0)) {
        sError = "a wave needs 1 or 2 channels, 8 or 16 bits and a rate of 1 to 192000";
        return FALSE;
    }
    WORD nFrame = static_cast<WORD>(nChannels * nBits / 8);
    // Only 8-bit mono, with its one-byte frame, can have an odd size. Five such bytes give nPadded
    // 6 and nRiff 42, while the data size stays 5.
    DWORD nPadded = nSize + (nSize & 1);
    DWORD nRiff = 0;
    // The 36 covers "WAVE", the format chunk and the data chunk's header. The last test catches
    // nSize 0xFFFFFFFF, whose padded size wraps to 0.
    if (nSize % nFrame != 0 || !CheckedAdd(nPadded, 36, nRiff) || nPadded < nSize) {
        sError = "the samples are not whole frames or too long";
        return FALSE;
    }
    out.WriteBytes("RIFF", 4);
    out.WriteUint32LE(nRiff);
    out.WriteBytes("WAVE", 4);
    out.WriteBytes("fmt ", 4);
    out.WriteUint32LE(16);
    out.WriteUint16LE(1);
    out.WriteUint16LE(nChannels);
    out.WriteUint32LE(nRate);
    out.WriteUint32LE(nRate * nFrame);
    out.WriteUint16LE(nFrame);
    out.WriteUint16LE(nBits);
    out.WriteBytes("data", 4);
    out.WriteUint32LE(nSize);
    out.WriteBytes(pSamples, nSize);
    out.WriteZeros(nPadded - nSize);
    if (out.Failed()) {
        sError = "the wave could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
