/*
 * Builds a saved-game archive in memory. AddFile checks the name, has Compress make a zlib stream
 * and hands both to AddRawEntry, which appends to m_aEntries without checking that the fields
 * agree. Write then puts out the signature and those bytes, so entries appear in the order they
 * were added.
 */
#include "CSaveArchiveWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstring>
#include <zlib.h>

namespace {

void Append32(std::vector<BYTE>& a, DWORD v)
{
    BYTE b[4];
    WriteUint32LE(b, v);
    a.insert(a.end(), b, b + 4);
}

} // namespace

CSaveArchiveWriter::CSaveArchiveWriter()
{
    memcpy(m_aSignature, "SAV V1.0", 8);
}

void CSaveArchiveWriter::SetSignature(const char* pszSignature8)
{
    // Copies exactly 8 bytes, so the caller's buffer must hold at least that many; no terminator
    // is needed.
    memcpy(m_aSignature, pszSignature8, 8);
}

BOOL CSaveArchiveWriter::Compress(
    const BYTE* pData, DWORD nSize, std::vector<BYTE>& aOut, std::string& sError)
{
    if (pData == nullptr && nSize != 0) {
        sError = "no data to compress";
        return FALSE;
    }
    uLongf nPacked = compressBound(nSize);
    aOut.resize(nPacked);
    BYTE bEmpty = 0;
    // nPacked goes in as the room available and comes back as the bytes used, hence the second
    // resize below. A null pData gets this far only with size 0, and bEmpty then merely gives zlib
    // a valid pointer.
    int nResult = compress2(aOut.data(), &nPacked, pData != nullptr ? pData : &bEmpty, nSize, LEVEL);
    if (nResult != Z_OK || nPacked > 0xFFFFFFFFu) {
        sError = "zlib failed to compress a file (" + std::to_string(nResult) + ")";
        return FALSE;
    }
    aOut.resize(nPacked);
    return TRUE;
}

BOOL CSaveArchiveWriter::AddFile(
    const std::string& sName, const BYTE* pData, DWORD nSize, std::string& sError)
{
    if (sName.empty() || sName.size() > 255 || sName.find('\0') != std::string::npos) {
        sError = "a packed file's name has 1 to 255 bytes and no zero byte";
        return FALSE;
    }
    std::vector<BYTE> aPacked;
    if (!Compress(pData, nSize, aPacked, sError)) {
        return FALSE;
    }
    // The length field counts the terminator: "AB" gives 3, and c_str() supplies those 3 bytes.
    AddRawEntry(static_cast<DWORD>(sName.size() + 1), sName.c_str(), static_cast<DWORD>(sName.size() + 1),
        nSize, static_cast<DWORD>(aPacked.size()), aPacked.data(), static_cast<DWORD>(aPacked.size()));
    return TRUE;
}

void CSaveArchiveWriter::AddRawEntry(DWORD nNameLength, const void* pName, DWORD nNameBytes, DWORD nDataSize,
    DWORD nCompressedSize, const BYTE* pStream, DWORD nStreamBytes)
{
    Append32(m_aEntries, nNameLength);
    if (pName != nullptr) {
        const BYTE* p = static_cast<const BYTE*>(pName);
        m_aEntries.insert(m_aEntries.end(), p, p + nNameBytes);
    }
    Append32(m_aEntries, nDataSize);
    Append32(m_aEntries, nCompressedSize);
    if (pStream != nullptr) {
        m_aEntries.insert(m_aEntries.end(), pStream, pStream + nStreamBytes);
    }
}

BOOL CSaveArchiveWriter::Write(CWriteStream& out, std::string& sError) const
{
    out.WriteBytes(m_aSignature, SIGNATURE_SIZE);
    // WriteBytes gets a 32-bit size, so a larger buffer sets the stream's error instead, and the
    // check below reports both cases.
    if (m_aEntries.size() > 0xFFFFFFF0u) {
        out.SetError();
    } else {
        out.WriteBytes(m_aEntries.data(), static_cast<DWORD>(m_aEntries.size()));
    }
    if (out.Failed()) {
        sError = "the archive could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
