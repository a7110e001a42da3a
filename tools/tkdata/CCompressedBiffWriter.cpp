/*
 * Compresses an archive block by block straight into the stream, after checking the arguments. A
 * zlib failure in a later block leaves the header and the earlier blocks in the stream, so a
 * caller must drop its contents when Write returns FALSE.
 */
#include "CCompressedBiffWriter.h"

#include "stream/CWriteStream.h"

#include <cstring>
#include <vector>
#include <zlib.h>

CCompressedBiffWriter::CCompressedBiffWriter(DWORD nBlockSize, int nLevel)
    : m_nBlockSize(nBlockSize)
    , m_nLevel(nLevel)
{
}

BOOL CCompressedBiffWriter::Write(
    const BYTE* pBiff, DWORD nSize, CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the compressed archive must start an empty stream";
        return FALSE;
    }
    // A block size of 0 would never advance nDone and the loop below would not end.
    if (m_nBlockSize == 0 || m_nLevel < 0 || m_nLevel > 9) {
        sError = "block size must be at least 1 and the level 0 to 9";
        return FALSE;
    }
    if (pBiff == nullptr || nSize < 4 || memcmp(pBiff, "BIFF", 4) != 0) {
        sError = "only a plain \"BIFF\" archive can be compressed";
        return FALSE;
    }

    out.WriteBytes("BIFCV1.0", 8);
    out.WriteUint32LE(nSize);

    std::vector<BYTE> aPacked;
    for (DWORD nDone = 0; nDone < nSize;) {
        // 150000 bytes in blocks of 65536 give 65536, 65536 and 18928.
        DWORD nBlock = nSize - nDone < m_nBlockSize ? nSize - nDone : m_nBlockSize;
        // compress2 reads nPacked as the buffer's capacity and overwrites it with the packed size,
        // so it is set anew for each block.
        uLongf nPacked = compressBound(nBlock);
        aPacked.resize(nPacked);
        int nResult = compress2(aPacked.data(), &nPacked, pBiff + nDone, nBlock, m_nLevel);
        if (nResult != Z_OK || nPacked > 0xFFFFFFFFu) {
            sError = "zlib failed to compress a block (" + std::to_string(nResult) + ")";
            return FALSE;
        }
        out.WriteUint32LE(nBlock);
        out.WriteUint32LE(static_cast<DWORD>(nPacked));
        out.WriteBytes(aPacked.data(), static_cast<DWORD>(nPacked));
        nDone += nBlock;
    }
    if (out.Failed()) {
        sError = "the compressed archive would not fit in 32-bit sizes";
        return FALSE;
    }
    return TRUE;
}
