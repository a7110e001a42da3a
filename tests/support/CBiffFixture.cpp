// CBiffFixture: archives for tests (see the header).
#include "CBiffFixture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CCompressedBiffWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// FNV-1a over the resource's identity.
DWORD IdentityHash(const char* szName, WORD nType, DWORD nVersion)
{
    DWORD h = 2166136261u;
    auto mix = [&h](BYTE b) {
        h ^= b;
        h *= 16777619u;
    };
    // A null name hashes like an empty one.
    for (const char* p = szName != nullptr ? szName : ""; *p != '\0'; p++) {
        mix(static_cast<BYTE>(*p));
    }
    // Type and version go in low byte first by shifting, so the host's byte order does not matter:
    // type 1005 (0x03ED) feeds 0xED, then 0x03.
    mix(static_cast<BYTE>(nType));
    mix(static_cast<BYTE>(nType >> 8));
    for (int i = 0; i < 4; i++) {
        mix(static_cast<BYTE>(nVersion >> (8 * i)));
    }
    return h;
}

// A well-mixed byte of (identity, offset): neighbouring offsets and identities differ.
BYTE MixByte(DWORD h, DWORD nOffset)
{
    // Each step can be undone (odd multipliers, xor with a right shift), so two offsets of one
    // resource never share the same x. Only the final cut to the low byte lets equal bytes occur.
    DWORD x = h ^ (nOffset * 0x9E3779B1u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<BYTE>(x);
}

} // namespace

BYTE CBiffFixture::PayloadByte(const char* szName, WORD nType, DWORD nVersion, DWORD nOffset)
{
    return MixByte(IdentityHash(szName, nType, nVersion), nOffset);
}

std::vector<BYTE> CBiffFixture::Payload(
    const char* szName, WORD nType, DWORD nVersion, DWORD nStart, DWORD nSize)
{
    // The identity is hashed once for the run. Byte i equals PayloadByte at nStart + i, so a slice
    // read from the middle of a resource can be checked alone.
    const DWORD h = IdentityHash(szName, nType, nVersion);
    std::vector<BYTE> aData(nSize);
    for (DWORD i = 0; i < nSize; i++) {
        aData[i] = MixByte(h, nStart + i);
    }
    return aData;
}

DWORD CBiffFixture::AddFile(const char* szName, WORD nType, DWORD nSize, DWORD nVersion)
{
    return AddRawFile(nType, Payload(szName, nType, nVersion, 0, nSize));
}

DWORD CBiffFixture::AddRawFile(WORD nType, const std::vector<BYTE>& aData)
{
    DWORD nIndex = 0;
    // An empty vector may give a null data pointer; the writer then gets the address of a real
    // byte with size 0.
    static const BYTE s_byNone = 0;
    if (!m_writer.AddFile(nType, aData.empty() ? &s_byNone : aData.data(), static_cast<DWORD>(aData.size()),
            &nIndex, m_sError)) {
        // File indexes start at 0, so failure needs a value outside them; tile sets count from 1,
        // which leaves 0 free for AddTileSet.
        return 0xFFFFFFFFu;
    }
    return nIndex;
}

DWORD CBiffFixture::AddTileSet(const char* szName, WORD nType, DWORD nTileSize, DWORD nTiles, DWORD nVersion)
{
    const std::vector<BYTE> aData = Payload(szName, nType, nVersion, 0, nTileSize * nTiles);
    DWORD nTileSet = 0;
    if (!m_writer.AddTileSet(nType, nTileSize, nTiles, aData.data(), &nTileSet, m_sError)) {
        return 0;
    }
    return nTileSet;
}

std::vector<BYTE> CBiffFixture::Build()
{
    CWriteStream out;
    if (!m_writer.Write(out, m_sError) || !out.Good()) {
        return {};
    }
    return out.Buffer();
}

std::vector<BYTE> CBiffFixture::Compress(const std::vector<BYTE>& aBiff, DWORD nBlockSize)
{
    CCompressedBiffWriter writer(nBlockSize);
    CWriteStream out;
    // Compress is static and has no m_sError to fill: the message is dropped and the caller sees
    // just the empty vector.
    std::string sError;
    if (!writer.Write(aBiff.data(), static_cast<DWORD>(aBiff.size()), out, sError) || !out.Good()) {
        return {};
    }
    return out.Buffer();
}

DWORD CBiffFixture::GetFileOffset(const std::vector<BYTE>& aBiff, DWORD nIndex)
{
    const DWORD nTable = ReadUint32LE(&aBiff[16]);
    return ReadUint32LE(&aBiff[nTable + nIndex * CBiffWriter::FILE_ENTRY_SIZE + 4]);
}

DWORD CBiffFixture::GetTileSetOffset(const std::vector<BYTE>& aBiff, DWORD nTileSet)
{
    const DWORD nFiles = ReadUint32LE(&aBiff[8]);
    // The tile-set table follows the last file entry directly. Numbers count from 1, hence the -
    // 1: set 1 is the first entry.
    const DWORD nTable = ReadUint32LE(&aBiff[16]) + nFiles * CBiffWriter::FILE_ENTRY_SIZE;
    return ReadUint32LE(&aBiff[nTable + (nTileSet - 1) * CBiffWriter::TILESET_ENTRY_SIZE + 4]);
}

BOOL CBiffFixture::WriteFile(const std::string& sHostPath, const std::vector<BYTE>& aData)
{
    std::error_code error;
    const std::filesystem::path path(sHostPath);
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        // The error code decides, because create_directories also returns false when the folders
        // already exist.
        if (error) {
            return FALSE;
        }
    }
    FILE* pFile = fopen(sHostPath.c_str(), "wb");
    if (pFile == nullptr) {
        return FALSE;
    }
    const size_t nWritten = aData.empty() ? 0 : fwrite(aData.data(), 1, aData.size(), pFile);
    // Closing flushes buffered bytes and can fail by itself, so its result counts as well. Empty
    // data leaves an empty file and returns TRUE.
    const bool bClosed = fclose(pFile) == 0;
    return nWritten == aData.size() && bClosed;
}
