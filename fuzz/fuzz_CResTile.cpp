// Demands any bytes as one tile record (the bytes the resource manager hands a tile of a tile
// set) through the kind's own Demand. What must hold:
//   - the record parses exactly when it holds a whole tile (5,120 bytes); the palette is then
//     the first 1,024 bytes and the pixels the 4,096 after them, inside the bytes;
//   - a record that does not parse answers null and no palette or pixels;
//   - a second demand while held keeps the parse; the last release forgets it;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer: a tile as an archive's tile set holds it, the same tile one byte short, two
// tiles back to back.
#include "CResTile.h"
#include "CTisWriter.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"

#include <string>
#include <vector>

namespace {

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aPalette(CTisWriter::PALETTE_SIZE);
    std::vector<BYTE> aPixels(CTisWriter::TILE_EDGE * CTisWriter::TILE_EDGE);
    for (size_t i = 0; i < aPalette.size(); i++) {
        aPalette[i] = static_cast<BYTE>(i % 4 == 3 ? 0 : i * 3);
    }
    for (size_t i = 0; i < aPixels.size(); i++) {
        aPixels[i] = static_cast<BYTE>(i / 64 + i % 64);
    }
    CTisWriter one;
    DWORD n = 0;
    one.AddTile(aPalette.data(), aPixels.data(), &n, sError);
    std::vector<BYTE> aTile = one.GetTiles();
    WriteFuzzSeed(sCorpus, "seed-tile", aTile);
    aTile.pop_back();
    WriteFuzzSeed(sCorpus, "seed-tile-short", aTile);
    one.AddTile(aPixels.data(), aPixels.data(), &n, sError);
    WriteFuzzSeed(sCorpus, "seed-tile-two", one.GetTiles());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    const BOOL bWhole = nSize >= static_cast<size_t>(CResTile::TILE_RECORD_SIZE);
    CPlaced<CResTile> tile(pData, nSize);
    tile.MarkLoaded();
    BYTE* pBytes = static_cast<BYTE*>(tile.Demand());
    Check((pBytes != nullptr) == bWhole && tile.m_bParsed == bWhole);
    if (!bWhole) {
        Check(tile.GetPalette() == nullptr && tile.GetPixels() == nullptr);
        tile.Release();
        Check(tile.GetDemands() == 0);
        return 0;
    }
    Check(pBytes == tile.m_pData);
    Check(tile.GetPalette() == pBytes && tile.GetPixels() == pBytes + CResTile::TILE_PALETTE_SIZE);
    Check(tile.GetPixels() + CResTile::TILE_EDGE * CResTile::TILE_EDGE <= pBytes + nSize);
    // Every byte of the tile is readable (AddressSanitizer) and as placed.
    for (int i = 0; i < CResTile::TILE_RECORD_SIZE; i++) {
        Check(pBytes[i] == pData[i]);
    }
    Check(tile.Demand() == pBytes && tile.m_bParsed);
    tile.Release();
    Check(tile.m_bParsed && tile.GetPixels() != nullptr);
    tile.Release();
    Check(tile.GetDemands() == 0 && !tile.m_bParsed && tile.GetPalette() == nullptr && tile.GetPixels() == nullptr);
    return 0;
}
