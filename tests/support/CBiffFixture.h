// CBiffFixture: builds archives for tests through the data-set writers (CBiffWriter,
// CCompressedBiffWriter), so that no test stores archive bytes.
//
// Every file and tile set is filled with payload bytes that are a function of (name, type,
// version, offset): a test checks what it read against Payload without keeping a copy. A tile
// set's bytes are one payload run over all its tiles, so tile k of a set of tile size s is
// Payload(name, type, version, k × s, s).
//
// Usage:
//     CBiffFixture biff;
//     biff.AddFile("SWORD01", 1005, 600);
//     biff.AddTileSet("TS1", 1003, 5120, 4);
//     std::vector<BYTE> bytes = biff.Build();            // a "BIFF" "V1  " archive
//     std::vector<BYTE> zipped = CBiffFixture::Compress(bytes, 8192);   // "BIFCV1.0"
//     CBiffFixture::WriteFile(sHostPath, bytes);
// A failed build gives an empty vector (the writer's message goes to GetError).
#pragma once

#include <string>
#include <vector>

#include "CBiffWriter.h"
#include "PlTypes.h"

class CBiffFixture {
public:
    // The payload byte at nOffset of the resource (szName, nType, nVersion).
    static BYTE PayloadByte(const char* szName, WORD nType, DWORD nVersion, DWORD nOffset);
    // nSize payload bytes of that resource from nStart on.
    static std::vector<BYTE> Payload(
        const char* szName, WORD nType, DWORD nVersion, DWORD nStart, DWORD nSize);

    // Adds a file of nSize payload bytes; returns its index (from 0).
    DWORD AddFile(const char* szName, WORD nType, DWORD nSize, DWORD nVersion = 1);
    // Adds a file with the given bytes; returns its index.
    DWORD AddRawFile(WORD nType, const std::vector<BYTE>& aData);
    // Adds a tile set of nTiles tiles of nTileSize payload bytes; returns its number (from 1).
    DWORD AddTileSet(const char* szName, WORD nType, DWORD nTileSize, DWORD nTiles, DWORD nVersion = 1);

    // The plain archive; empty on failure.
    std::vector<BYTE> Build();
    // The compressed form of a plain archive in blocks of nBlockSize bytes; empty on failure.
    static std::vector<BYTE> Compress(const std::vector<BYTE>& aBiff, DWORD nBlockSize);

    // Reading a built archive's tables (no checks: for archives this class built).
    static DWORD GetFileOffset(const std::vector<BYTE>& aBiff, DWORD nIndex);
    static DWORD GetTileSetOffset(const std::vector<BYTE>& aBiff, DWORD nTileSet);

    // Writes the bytes to a host path, creating its folders; FALSE on failure.
    static BOOL WriteFile(const std::string& sHostPath, const std::vector<BYTE>& aData);

    const std::string& GetError() const { return m_sError; }

private:
    CBiffWriter m_writer;
    std::string m_sError;
};
