// Writes a compressed sound container ("WAVC", "V1.0") around an already coded sample stream.
//
// Layout (little-endian):
//     0   4  "WAVC"
//     4   4  "V1.0"
//     8   4  size in bytes of the decoded samples
//    12   4  size in bytes of the compressed stream
//    16   4  offset of the compressed stream from the start of the file (28)
//    20   2  number of channels
//    22   2  bits per sample
//    24   2  samples per second
//    26   2  0
//    28      the stream bytes
// The stream bytes are written as given; this writer does not code samples.
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CWavcWriter {
public:
    static constexpr DWORD HEADER_SIZE = 28;
    static constexpr DWORD OFFSET_STREAM_OFFSET = 16;

    CWavcWriter();

    void SetFormat(WORD nChannels, WORD nBits, WORD nRate);
    void SetDecodedSize(DWORD nSize) { m_nDecodedSize = nSize; }
    // The 4-byte version ("V1.0" by default).
    void SetVersion(const char* pszVersion4);
    // Writes nOffset as the stream offset instead of 28 (the stream still follows the header).
    void SetStreamOffset(DWORD nOffset);
    // Writes nSize as the stream size instead of the number of stream bytes.
    void SetStreamSize(DWORD nSize);

    // Appends the container with the stream pStream (nSize bytes).
    BOOL Write(const BYTE* pStream, DWORD nSize, CWriteStream& out, std::string& sError) const;

private:
    WORD m_nChannels;
    WORD m_nBits;
    WORD m_nRate;
    DWORD m_nDecodedSize;
    char m_aVersion[4];
    BOOL m_bStreamOffsetSet;
    DWORD m_nStreamOffset;
    BOOL m_bStreamSizeSet;
    DWORD m_nStreamSize;
};
