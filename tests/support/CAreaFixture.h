// CAreaFixture: a data set with one area and the game object that loads it.
//
// The set (RecordSetBuilder) holds the area record (AreaRecordBuilder, filled by the test before
// Build), the area's tile map "<name>.WED" (one overlay of the given tiles, 64 pixels each) and,
// with extended night, "<name>N.WED"; the maps "<name>LM", "<name>LN", "<name>HT" and "<name>SR"
// as 8-bit bitmaps (light grey, flat height, search code 1 in every 16 × 12 cell) unless a test
// replaces them (Bitmap) or leaves one out (bWithout...). Build starts the application object
// with the game object; Load loads the area through the game's area slots.
//
//     CAreaFixture fx("ZZAR01", 20, 15);
//     fx.Record().AddEntryPoint("Gate", 100, 100);
//     fx.Build();
//     CGameArea* pArea = fx.Load();
//
// JoinLists puts every object that the area's add lists have not placed yet on the vertical list
// its list type names (the record tests' way to reach objects before the list update runs).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AreaRecordBuilder.h"
#include "PlTypes.h"
#include "RecordSetBuilder.h"

class CGameArea;
class COmnGame;

class CAreaFixture {
public:
    explicit CAreaFixture(const std::string& sName = "ZZAR01", WORD nTilesX = 20, WORD nTilesY = 15);
    ~CAreaFixture();

    AreaRecordBuilder& Record() { return m_record; }
    RecordSetBuilder& Set() { return m_set; }
    // A bitmap of the set in place of the default one (name with its suffix, e.g. "ZZAR01SR").
    void Bitmap(const std::string& sName, const std::vector<BYTE>& aBmp) { m_bitmaps[sName] = aBmp; }
    // An 8-bit bitmap file of one colour index (grey palette).
    static std::vector<BYTE> FlatBitmap(DWORD nWidth, DWORD nHeight, BYTE nIndex);
    // The tile map of nTilesX × nTilesY tiles.
    static std::vector<BYTE> Wed(WORD nTilesX, WORD nTilesY, const std::string& sTileSet);

    // Writes the set and builds the game object over it.
    COmnGame& Build();
    // The area through COmnGame::LoadArea (null when refused).
    CGameArea* Load();
    COmnGame& Game();
    // The area record written by Build.
    const std::vector<BYTE>& RecordBytes() const { return m_are; }

    // See the header comment.
    static void JoinLists(CGameArea& area, COmnGame& game);

    std::string m_sName;
    WORD m_nTilesX;
    WORD m_nTilesY;
    BOOL m_bWithoutLM = FALSE;
    BOOL m_bWithoutHT = FALSE;
    BOOL m_bWithoutWED = FALSE;
    BOOL m_bNightWED = TRUE;

private:
    RecordSetBuilder m_set;
    AreaRecordBuilder m_record;
    std::map<std::string, std::vector<BYTE>> m_bitmaps;
    std::vector<BYTE> m_are;
};
