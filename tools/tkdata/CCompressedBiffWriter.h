// Writes a compressed archive ("BIFCV1.0"): a plain "BIFF" archive cut into blocks, each block
// compressed with zlib on its own.
//
// Layout (little-endian):
//     0   8  "BIFCV1.0"
//     8   4  size in bytes of the plain archive
//    12      blocks until the end of the file, each:
//              0  4  uncompressed size of the block
//              4  4  compressed size of the block
//              8     that many bytes: a zlib stream (header and checksum included) that inflates
//                    to exactly the block's uncompressed size
// The inflated blocks, concatenated, are the plain archive. Every block but the last holds the
// block size given at construction; the last holds the rest.
//
// The output depends only on the input, the block size and the compression level (no time
// stamps), so the same archive always gives the same bytes with the same zlib.
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CCompressedBiffWriter {
public:
    static constexpr DWORD HEADER_SIZE = 12;
    static constexpr DWORD BLOCK_HEADER_SIZE = 8;
    static constexpr DWORD DEFAULT_BLOCK_SIZE = 0x10000;
    static constexpr int DEFAULT_LEVEL = 9;

    // nBlockSize: uncompressed bytes per block (at least 1); nLevel: zlib level 0 to 9.
    explicit CCompressedBiffWriter(DWORD nBlockSize = DEFAULT_BLOCK_SIZE, int nLevel = DEFAULT_LEVEL);

    // Compresses the plain archive pBiff (nSize bytes, beginning with "BIFF") into out, which must
    // be empty.
    BOOL Write(const BYTE* pBiff, DWORD nSize, CWriteStream& out, std::string& sError) const;

private:
    DWORD m_nBlockSize;
    int m_nLevel;
};
