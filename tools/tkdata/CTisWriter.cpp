/*
 * Collects tiles back to back in one byte buffer and writes them behind a 24-byte header. The tile
 * count is derived from the buffer's size, so AddTile must append whole tiles.
 */
#include "CTisWriter.h"

#include "stream/CWriteStream.h"

BOOL CTisWriter::AddTile(
    const BYTE* pPalette1024, const BYTE* pPixels4096, DWORD* pnTile, std::string& sError)
{
    if (pPalette1024 == nullptr || pPixels4096 == nullptr) {
        sError = "a tile needs a palette and pixels";
        return FALSE;
    }
    if (GetTileCount() >= MAX_TILES) {
        sError = "a tile set holds at most 16384 tiles";
        return FALSE;
    }
    // The count before appending is the new tile's number: 0 for the first, 1 once 5120 bytes are
    // held.
    if (pnTile != nullptr) {
        *pnTile = GetTileCount();
    }
    m_aTiles.insert(m_aTiles.end(), pPalette1024, pPalette1024 + PALETTE_SIZE);
    m_aTiles.insert(m_aTiles.end(), pPixels4096, pPixels4096 + TILE_EDGE * TILE_EDGE);
    return TRUE;
}

BOOL CTisWriter::Write(CWriteStream& out, std::string& sError) const
{
    // The header gives the first tile's offset as 24 from the file's start, which holds only if
    // writing begins at 0.
    if (out.Tell() != 0) {
        sError = "the TIS must start an empty stream";
        return FALSE;
    }
    out.WriteBytes("TIS ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint32LE(GetTileCount());
    out.WriteUint32LE(TILE_SIZE);
    out.WriteUint32LE(HEADER_SIZE);
    out.WriteUint32LE(TILE_EDGE);
    out.WriteBytes(m_aTiles.data(), static_cast<DWORD>(m_aTiles.size()));
    if (out.Failed()) {
        sError = "the TIS could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
