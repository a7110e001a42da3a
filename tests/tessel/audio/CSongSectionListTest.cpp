/*
 * Checks how a list of ranges changes when a later insert overlaps earlier ones, and what the
 * lookups by position answer inside and outside those ranges. The first test walks the nodes from
 * GetHead and compares the whole list as text, so order, bounds and offsets are checked together.
 * The other two ask single positions before and after an insert or a Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSongSectionList.h"

namespace {

// nOffset belongs to nStart: a position p inside the range has the offset nOffset + (p - nStart).
struct SRange {
    int nSong, nSection, nStart, nSize, nOffset;
};

// Both printed ends are inclusive, so start 0 with size 1000 gives [0,999]. Each entry ends in ";
// ", the last one too, and an empty list gives an empty string.
std::string Text(const CSongSectionList& list)
{
    std::string s;
    for (const CSongSectionList::CRange* p = list.GetHead(); p != nullptr; p = p->pNext) {
        s += "[" + std::to_string(p->nStart) + "," + std::to_string(p->nStart + p->nSize - 1) + "] "
            + std::to_string(p->nSong) + "/" + std::to_string(p->nSection) + " @" + std::to_string(p->nOffset) + "; ";
    }
    return s;
}

// Each case inserts its ranges in order and expects the list as text.
struct SInsertCase {
    const char* szName;
    std::vector<SRange> aInserts;
    const char* szExpected;
};

} // namespace

TEST(CSongSectionListTest, InsertReplacesSplitsAndCuts)
{
    // A piece that loses its front has its offset moved on by the same amount: after the split the
    // tail starts at 200 with 5000 + 200 = 5200, and the front cut leaves 1000 - 500 = 500.
    const SInsertCase aCases[] = {
        { "same range replaces", { { 1, 2, 0, 1000, 5000 }, { 3, 4, 0, 1000, 7 } }, "[0,999] 3/4 @7; " },
        { "inner range splits", { { 1, 2, 0, 1000, 5000 }, { 1, 3, 100, 100, 0 } },
            "[0,99] 1/2 @5000; [100,199] 1/3 @0; [200,999] 1/2 @5200; " },
        { "front cut", { { 1, 2, 500, 1000, 0 }, { 1, 3, 0, 1000, 0 } }, "[0,999] 1/3 @0; [1000,1499] 1/2 @500; " },
        { "end cut", { { 1, 2, 0, 1000, 0 }, { 1, 3, 500, 1000, 0 } }, "[0,499] 1/2 @0; [500,1499] 1/3 @0; " },
        { "range inside the new one is removed", { { 1, 2, 100, 50, 0 }, { 1, 3, 0, 1000, 0 } },
            "[0,999] 1/3 @0; " },
        { "ascending order kept", { { 1, 1, 2000, 10, 0 }, { 1, 2, 0, 10, 0 }, { 1, 3, 1000, 10, 0 } },
            "[0,9] 1/2 @0; [1000,1009] 1/3 @0; [2000,2009] 1/1 @0; " },
        { "size 0 inserts nothing", { { 1, 2, 0, 10, 0 }, { 1, 3, 5, 0, 0 } }, "[0,9] 1/2 @0; " },
    };
    for (const SInsertCase& c : aCases) {
        CSongSectionList list;
        for (const SRange& r : c.aInserts) {
            list.Insert(r.nSong, r.nSection, r.nStart, r.nSize, r.nOffset);
        }
        EXPECT_EQ(Text(list), c.szExpected) << c.szName;
    }
}

TEST(CSongSectionListTest, OffsetsOutsideTheNewRangeStayTheSame)
{
    CSongSectionList list;
    list.Insert(1, 2, 0, 1000, 5000);
    EXPECT_EQ(list.GetOffsetAt(250), 5250);
    list.Insert(1, 3, 100, 100, 0);
    // Position 250 is now in the tail piece from 200, and 5200 + 50 is still 5250.
    EXPECT_EQ(list.GetOffsetAt(250), 5250);
    EXPECT_EQ(list.GetOffsetAt(150), 50);
    EXPECT_EQ(list.GetOffsetAt(50), 5050);
    EXPECT_EQ(list.GetSongAt(150), 1);
    EXPECT_EQ(list.GetSectionAt(150), 3);

    CSongSectionList cut;
    cut.Insert(1, 2, 500, 1000, 0);
    EXPECT_EQ(cut.GetOffsetAt(1200), 700);
    cut.Insert(1, 3, 0, 1000, 0);
    EXPECT_EQ(cut.GetOffsetAt(1200), 700);
}

TEST(CSongSectionListTest, LookupsOutsideTheRangesAndNegativeSections)
{
    CSongSectionList list;
    EXPECT_EQ(list.GetSongAt(0), -1);
    list.Insert(4, -1, 0, 100, 0); // a tag plays
    list.Insert(4, -2, 100, 100, 0); // finished
    list.Insert(4, 1, 300, 100, 0);
    // A negative section hides song 4, while GetSectionAt still gives the stored section.
    EXPECT_EQ(list.GetSongAt(50), -1);
    EXPECT_EQ(list.GetSectionAt(50), -1);
    EXPECT_EQ(list.GetSongAt(150), -1);
    EXPECT_EQ(list.GetSectionAt(150), -2);
    // 250 lies in the gap between 199 and 300.
    EXPECT_EQ(list.GetSongAt(250), -1);
    EXPECT_EQ(list.GetSectionAt(250), -1);
    EXPECT_EQ(list.GetOffsetAt(250), -1);
    EXPECT_EQ(list.GetSongAt(399), 4);
    EXPECT_EQ(list.GetSongAt(400), -1);
    EXPECT_EQ(list.GetSongAt(-5), -1);

    list.Clear();
    EXPECT_EQ(list.GetHead(), nullptr);
    // The plain forwarders accept a null list.
    SongSectionListInsert(nullptr, 1, 1, 0, 10, 0);
    EXPECT_EQ(SongSectionListGetSongAt(nullptr, 0), -1);
    EXPECT_EQ(SongSectionListGetSectionAt(nullptr, 0), -1);
    EXPECT_EQ(SongSectionListGetOffsetAt(nullptr, 0), -1);
}
