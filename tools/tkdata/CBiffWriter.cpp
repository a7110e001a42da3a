/*
 * Collects files and tile sets in memory and writes them as one archive. AddFile and AddTileSet
 * copy the bytes and hand back the number that the entry's locator will carry. Write first
 * computes every offset with checked arithmetic, then emits header, tables and data in the order
 * used for the offsets, so a size error is found before anything reaches the stream.
 */
#include "CBiffWriter.h"

#include "CKeyFileWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

BOOL CBiffWriter::AddFile(WORD nType, const BYTE* pData, DWORD nSize, DWORD* pnIndex, std::string& sError)
{
    // The test is on the size before adding, so the new file's index is at most LOCATOR_MAX_INDEX.
    if (m_aFiles.size() > CKeyFileWriter::LOCATOR_MAX_INDEX) {
        sError = "an archive holds at most 16384 files";
        return FALSE;
    }
    if (pData == nullptr && nSize != 0) {
        sError = "no bytes for a file";
        return FALSE;
    }
    if (pnIndex != nullptr) {
        *pnIndex = static_cast<DWORD>(m_aFiles.size());
    }
    m_aFiles.push_back({ nType, std::vector<BYTE>(pData, pData + nSize) });
    return TRUE;
}

BOOL CBiffWriter::AddTileSet(
    WORD nType, DWORD nTileSize, DWORD nTiles, const BYTE* pData, DWORD* pnTileSet, std::string& sError)
{
    // Numbers start at 1, so the set added here gets size + 1, which may equal LOCATOR_MAX_TILESET
    // but not pass it.
    if (m_aTileSets.size() >= CKeyFileWriter::LOCATOR_MAX_TILESET) {
        sError = "an archive holds at most 63 tile sets";
        return FALSE;
    }
    DWORD nBytes = 0;
    // CheckedMul also delivers nBytes, the length copied from pData below.
    if (nTiles == 0 || nTiles > CKeyFileWriter::LOCATOR_MAX_INDEX + 1 || nTileSize == 0
        || !CheckedMul(nTiles, nTileSize, nBytes) || pData == nullptr) {
        sError = "a tile set needs 1 to 16384 tiles of a non-zero size";
        return FALSE;
    }
    if (pnTileSet != nullptr) {
        *pnTileSet = static_cast<DWORD>(m_aTileSets.size() + 1);
    }
    m_aTileSets.push_back({ nType, nTileSize, nTiles, std::vector<BYTE>(pData, pData + nBytes) });
    return TRUE;
}

BOOL CBiffWriter::Write(CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the archive must start an empty stream (its offsets count from the stream's start)";
        return FALSE;
    }
    DWORD nFiles = static_cast<DWORD>(m_aFiles.size());
    DWORD nTileSets = static_cast<DWORD>(m_aTileSets.size());

    // Where the data starts, then where each file and tile set lands; every step checked.
    DWORD nFileTable = 0;
    DWORD nTileTable = 0;
    DWORD nOffset = 0;
    // The chain stops at the first overflow. The loops below still push offsets after that, but
    // bFits stays false and they are discarded.
    BOOL bFits = CheckedMul(nFiles, FILE_ENTRY_SIZE, nFileTable)
        && CheckedMul(nTileSets, TILESET_ENTRY_SIZE, nTileTable)
        && CheckedAdd(HEADER_SIZE, nFileTable, nOffset) && CheckedAdd(nOffset, nTileTable, nOffset);
    std::vector<DWORD> aFileOffsets;
    std::vector<DWORD> aTileOffsets;
    // With one file of 10 bytes and one tile set, the data starts at 20 + 16 + 20 = 56 and the
    // tiles at 66. After both loops nOffset is the size of the whole archive.
    for (const SFile& f : m_aFiles) {
        aFileOffsets.push_back(nOffset);
        bFits = bFits && CheckedAdd(nOffset, static_cast<DWORD>(f.aData.size()), nOffset);
    }
    for (const STileSet& t : m_aTileSets) {
        aTileOffsets.push_back(nOffset);
        bFits = bFits && CheckedAdd(nOffset, static_cast<DWORD>(t.aData.size()), nOffset);
    }
    if (!bFits) {
        sError = "the archive would not fit in 32-bit offsets";
        return FALSE;
    }

    out.WriteBytes("BIFF", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint32LE(nFiles);
    out.WriteUint32LE(nTileSets);
    out.WriteUint32LE(HEADER_SIZE);
    for (DWORD i = 0; i < nFiles; i++) {
        out.WriteUint32LE(i);
        out.WriteUint32LE(aFileOffsets[i]);
        out.WriteUint32LE(static_cast<DWORD>(m_aFiles[i].aData.size()));
        out.WriteUint16LE(m_aFiles[i].nType);
        out.WriteUint16LE(0);
    }
    for (DWORD i = 0; i < nTileSets; i++) {
        const STileSet& t = m_aTileSets[i];
        // The tile set number sits above the 14 bits of the file index, which stay 0 here: set 1
        // gives 0x4000, set 2 gives 0x8000.
        out.WriteUint32LE((i + 1) << 14);
        out.WriteUint32LE(aTileOffsets[i]);
        out.WriteUint32LE(t.nTiles);
        out.WriteUint32LE(t.nTileSize);
        out.WriteUint16LE(t.nType);
        out.WriteUint16LE(0);
    }
    // Files before tile sets, each in index order, as the offsets were assigned; another order
    // would make the tables point at the wrong bytes.
    for (const SFile& f : m_aFiles) {
        out.WriteBytes(f.aData.data(), static_cast<DWORD>(f.aData.size()));
    }
    for (const STileSet& t : m_aTileSets) {
        out.WriteBytes(t.aData.data(), static_cast<DWORD>(t.aData.size()));
    }
    if (out.Failed() || out.Tell() != nOffset) {
        sError = "the archive could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
