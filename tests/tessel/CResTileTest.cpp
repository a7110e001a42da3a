// Tests of the tile kind: a tile of a loose tile-set file and of an archive's tile set gives its
// palette and pixels, a tile-set entry with a short tile size does not parse, the last release
// clears the parse, and a tile set in the override folder is read when its tile is demanded
// through the key.
#include "CResTile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBiffFixture.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CKeyTable.h"
#include "CTisWriter.h"
#include "stream/CWriteStream.h"

namespace {

// Tile k: palette byte i = k + i, pixel i = 3k + i (mod 256).
std::vector<BYTE> TileFile(DWORD nTiles)
{
    CTisWriter writer;
    std::string sError;
    for (DWORD k = 0; k < nTiles; k++) {
        std::vector<BYTE> aPalette(CTisWriter::PALETTE_SIZE);
        std::vector<BYTE> aPixels(CTisWriter::TILE_EDGE * CTisWriter::TILE_EDGE);
        for (size_t i = 0; i < aPalette.size(); i++) {
            aPalette[i] = static_cast<BYTE>(k + i);
        }
        for (size_t i = 0; i < aPixels.size(); i++) {
            aPixels[i] = static_cast<BYTE>(3 * k + i);
        }
        DWORD nTile = 0;
        EXPECT_TRUE(writer.AddTile(aPalette.data(), aPixels.data(), &nTile, sError)) << sError;
    }
    CWriteStream out;
    EXPECT_TRUE(writer.Write(out, sError)) << sError;
    return out.Buffer();
}

} // namespace

class CResTileTest : public CDimmFixture { };

TEST_F(CResTileTest, TileOfALooseFileGivesItsPaletteAndPixels)
{
    const std::vector<BYTE> aFile = TileFile(2);
    ASSERT_EQ(aFile.size(), 24u + 2 * 5120u);
    ASSERT_TRUE(WriteFile("hd0:\\override\\DMTILE.TIS", aFile));

    // The area code's way: no key entry, the tile set's name and the loose locator of tile 1.
    CResTile tile(KEYTABLE_LOOSE_FILE_ID(0) | 1);
    tile.m_resRef = "DMTILE";
    EXPECT_EQ(tile.GetFixedSize(), 5120);
    EXPECT_EQ(tile.GetFixedOffset(), 24);
    EXPECT_EQ(tile.GetType(), 1003);
    EXPECT_EQ(CResTile::GetTileSize(), 64);
    EXPECT_EQ(tile.GetPalette(), nullptr);

    ASSERT_NE(tile.Demand(), nullptr);
    ASSERT_NE(tile.GetPalette(), nullptr);
    ASSERT_NE(tile.GetPixels(), nullptr);
    EXPECT_EQ(std::vector<BYTE>(tile.GetPalette(), tile.GetPalette() + 1024),
        std::vector<BYTE>(aFile.begin() + 24 + 5120, aFile.begin() + 24 + 5120 + 1024));
    EXPECT_EQ(std::vector<BYTE>(tile.GetPixels(), tile.GetPixels() + 4096),
        std::vector<BYTE>(aFile.begin() + 24 + 5120 + 1024, aFile.end()));
    EXPECT_EQ(tile.GetPalette()[0], 1);
    EXPECT_EQ(tile.GetPixels()[0], 3);

    // A second demand keeps the parse; the last release clears it.
    ASSERT_NE(tile.Demand(), nullptr);
    tile.Release();
    EXPECT_NE(tile.GetPixels(), nullptr);
    tile.Release();
    EXPECT_FALSE(tile.m_bParsed);
    EXPECT_EQ(tile.GetPalette(), nullptr);
    EXPECT_EQ(tile.GetPixels(), nullptr);
    EXPECT_EQ(tile.m_pPalette, nullptr);
}

TEST_F(CResTileTest, TilesOfArchiveTileSets)
{
    const struct {
        const char* szWhat;
        const char* szName;
        DWORD nID;
        DWORD nTile;
        BOOL bParses;
    } cases[] = {
        { "tile set 1, tile 0", "TSET01", 0x00104000, 0, TRUE },
        { "tile set 2, tile 5", "TSET02", 0x00108005, 5, TRUE },
        // 1,000-byte tiles: shorter than a tile.
        { "tile set 3, tile 1", "TSET03", 0x0010C001, 1, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CResTile tile(c.nID);
        tile.m_resRef = c.szName;
        BYTE* pData = static_cast<BYTE*>(tile.Demand());
        if (!c.bParses) {
            EXPECT_EQ(pData, nullptr);
            EXPECT_NE(tile.m_pData, nullptr) << "the bytes are there; the parse refuses them";
            EXPECT_EQ(tile.m_nResSizeActual, TILESET3_TILE_SIZE);
            EXPECT_EQ(tile.GetPalette(), nullptr);
            EXPECT_EQ(tile.GetPixels(), nullptr);
            EXPECT_FALSE(tile.m_bParsed);
        } else {
            ASSERT_NE(pData, nullptr);
            EXPECT_EQ(tile.GetPalette(), pData);
            EXPECT_EQ(tile.GetPixels(), pData + 1024);
            EXPECT_EQ(std::vector<BYTE>(pData, pData + TILE_SIZE),
                CBiffFixture::Payload(c.szName, TYPE_TIS, ARCHIVE_VERSION, c.nTile * TILE_SIZE, TILE_SIZE));
        }
        tile.Release();
    }
}

// The override scan gives the loose tile set TILESET1.TIS a key entry; the factory makes a tile
// object for it whose own name (m_resRef) is empty. Its loose file is named from the key entry.
TEST_F(CResTileTest, OverrideTileSetDemandedThroughTheKey)
{
    const std::vector<BYTE> aFile = ReadFile("hd0:\\override\\TILESET1.TIS");
    ASSERT_EQ(aFile.size(), TILESET1_HEADER + TILESET1_TILES * TILE_SIZE);
    CRes* pRes = Dimm().GetResObject(CResRef("TILESET1"), TYPE_TIS);
    ASSERT_NE(pRes, nullptr);
    CResTile* pTile = dynamic_cast<CResTile*>(pRes);
    ASSERT_NE(pTile, nullptr) << "the factory makes a tile object for type 1003";
    EXPECT_TRUE(pTile->m_resRef.IsEmpty());
    EXPECT_EQ(pTile->GetID(), KEYTABLE_LOOSE_FILE_ID(0));
    EXPECT_TRUE(pTile->GetSourceResRef() == "TILESET1");

    EXPECT_EQ(Dimm().GetSourceSize(pTile), TILE_SIZE);
    BYTE* pData = static_cast<BYTE*>(pTile->Demand());
    ASSERT_NE(pData, nullptr);
    // Record 0: the bytes after the 24-byte header.
    EXPECT_EQ(std::vector<BYTE>(pData, pData + TILE_SIZE),
        std::vector<BYTE>(aFile.begin() + TILESET1_HEADER, aFile.begin() + TILESET1_HEADER + TILE_SIZE));
    EXPECT_EQ(pTile->GetPalette(), pData);
    EXPECT_EQ(pTile->GetPixels(), pData + 1024);
    pTile->Release();
    Dimm().ReleaseResObject(pTile);
}
