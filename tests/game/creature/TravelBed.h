// TravelBed: the second area of the travel and move-list tests, and small helpers around it.
//
// ZZTRVB has the creature test bed's size and tiles; its search map is open (code 1) but for a
// blocked square of cells 10..14 x 10..14 (code 0), and its entrance "Gate" lies at (200, 150)
// facing 4. AddArea puts its records into the set before the bed is built; a test loads the area
// (Load) when it wants it loaded.
#pragma once

#include <string>
#include <vector>

#include "AreaRecordBuilder.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "SearchMapBuilder.h"
#include "WalkTestAnimation.h"

namespace TravelBed {

constexpr const char* AREA_B = "ZZTRVB";
constexpr int BLOCK_FIRST = 10;
constexpr int BLOCK_LAST = 14;

inline void AddArea(RecordSetBuilder& set)
{
    const std::string sArea = AREA_B;
    AreaRecordBuilder record(sArea);
    record.AddEntryPoint("Gate", 200, 150, 4);
    set.Record(sArea, "ARE", record.Build());
    set.Record(sArea, "WED", CAreaFixture::Wed(CreatureTestBed::TILES_X, CreatureTestBed::TILES_Y, CreatureTestBed::AREA));
    const DWORD nWidth = CreatureTestBed::TILES_X * 64;
    const DWORD nHeight = CreatureTestBed::TILES_Y * 64;
    set.Record(sArea + "LM", "BMP", CAreaFixture::FlatBitmap(nWidth / 32, nHeight / 32, 0xA0));
    set.Record(sArea + "LN", "BMP", CAreaFixture::FlatBitmap(nWidth / 32, nHeight / 32, 0x40));
    set.Record(sArea + "HT", "BMP", CAreaFixture::FlatBitmap(nWidth / 16, nHeight / 12, 0x80));
    SearchMapBuilder search(static_cast<int>(nWidth / 16), static_cast<int>(nHeight / 12), 4, 1);
    search.Rect(BLOCK_FIRST, BLOCK_FIRST, BLOCK_LAST, BLOCK_LAST, 0);
    set.Record(sArea + "SR", "BMP", search.Bytes());
}

inline CGameArea* Load(CreatureTestBed& bed) { return bed.Game().LoadArea(AREA_B); }

// A creature of the bed's area at pos with a plain animation of the movement rate.
inline CGameSprite* Add(CreatureTestBed& bed, const CPoint& pos, BYTE nRate = 9)
{
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x5100), pos);
    if (p != nullptr) {
        p->RemoveFromSearchMap();
        p->SetAnimation(new WalkTestAnimation(nRate));
        p->AddToSearchMap();
    }
    return p;
}

// Whether the point lies in the blocked square of ZZTRVB.
inline bool InBlock(const CPoint& pt)
{
    const LONG cx = pt.x / 16;
    const LONG cy = pt.y / 12;
    return cx >= BLOCK_FIRST && cx <= BLOCK_LAST && cy >= BLOCK_FIRST && cy <= BLOCK_LAST;
}

} // namespace TravelBed
