/*
 * Packs a whole resource into one zlib stream and appends it behind a 12-byte header. Compression
 * comes before the first write, so a refused argument or a zlib error leaves the stream as it was.
 */
#include "CCompressedResWriter.h"

#include "stream/CWriteStream.h"

#include <cstring>
#include <vector>
#include <zlib.h>

BOOL CCompressedResWriter::Write(const char* pszSignature, const BYTE* pData, DWORD nSize, CWriteStream& out,
    std::string& sError, int nLevel)
{
    if (pszSignature == nullptr || strlen(pszSignature) != 4 || pszSignature[3] != 'C') {
        sError = "the signature of a compressed resource has 4 characters ending in 'C'";
        return FALSE;
    }
    if (nLevel < 0 || nLevel > 9 || (pData == nullptr && nSize != 0)) {
        sError = "level 0 to 9 and the resource's bytes are needed";
        return FALSE;
    }
    uLongf nPacked = compressBound(nSize);
    std::vector<BYTE> aPacked(nPacked);
    BYTE bEmpty = 0;
    // An empty resource may come with a null pData; zlib then gets the address of a real byte and
    // a length of 0.
    int nResult = compress2(aPacked.data(), &nPacked, pData != nullptr ? pData : &bEmpty, nSize, nLevel);
    // The limit leaves room for the header, so header and data together still fit in 32 bits.
    if (nResult != Z_OK || nPacked > 0xFFFFFFFFu - HEADER_SIZE) {
        sError = "zlib failed to compress the resource (" + std::to_string(nResult) + ")";
        return FALSE;
    }
    out.WriteBytes(pszSignature, 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint32LE(nSize);
    out.WriteBytes(aPacked.data(), static_cast<DWORD>(nPacked));
    if (out.Failed()) {
        sError = "the compressed resource could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
