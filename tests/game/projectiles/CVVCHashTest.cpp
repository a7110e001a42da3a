// CVVCHash: the default rows, overwriting, growth of a full table, and look-up by exact name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CVVCHash.h"

namespace {

// Builds a row for Add. The flags default to 0, so tests that only look at names, levels or table
// size can leave them out.
CVVCHashEntry Row(const char* szName, WORD nLevel, DWORD dwFlags1 = 0, DWORD dwFlags2 = 0)
{
    CVVCHashEntry e;
    e.m_name = CResRef(szName);
    e.m_nLevel = nLevel;
    e.m_dwFlags1 = dwFlags1;
    e.m_dwFlags2 = dwFlags2;
    return e;
}

} // namespace

// Looks each default up by name in a table nothing was added to, so the order of the cases doesn't
// matter.
TEST(CVVCHashTest, DefaultRows)
{
    struct SCase {
        const char* szName;
        WORD nLevel;
        DWORD dwFlags1;
        DWORD dwFlags2;
    };
    const SCase cases[] = {
        { "SPFIRESR", 15, 0, 1 }, { "SPFIRESB", 14, 1, 0 }, { "SPFIREST", 15, 0, 2 }, { "SPFIRESA", 14, 2, 0 },
        { "SPPOWATK", 10, 1, 0 }, { "SPAURAFT", 10, 1, 0 }, { "SPTURNI2", 15, 1, 0 }, { "SPMAGGLO", 15, 0, 8 },
        { "DEATHWRD", 15, 0, 8 }, { "MINORGLB", 15, 8, 0 }, { "SPARM2", 5, 8, 0 }, { "SPARMOUR", 5, 8, 0 },
        { "SPBLDBTM", 15, 16, 0 }, { "SPBLDTOP", 15, 16, 0 }, { "SPGLBBLD", 15, 0, 16 }, { "SPMINDAT", 10, 0, 4 },
        { "SPFLAYER", 10, 0, 4 }, { "SPELEMND", 10, 0, 4 }, { "SPCONFUS", 5, 4, 0 },
    };
    CVVCHash hash;
    // GetSize counts slots, not rows: it is 100 while only the 19 defaults are stored.
    EXPECT_EQ(hash.GetSize(), 100);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        const CVVCHashEntry* p = hash.Find(CResRef(c.szName));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nLevel, c.nLevel);
        EXPECT_EQ(p->m_dwFlags1, c.dwFlags1);
        EXPECT_EQ(p->m_dwFlags2, c.dwFlags2);
    }
    EXPECT_EQ(hash.Find(CResRef("ZZNOTVVC")), nullptr);
    // An empty name finds nothing, even though 81 slots are still unfilled.
    EXPECT_EQ(hash.Find(CResRef()), nullptr);
}

TEST(CVVCHashTest, OverwriteAndEmptyName)
{
    CVVCHash hash;
    // Replaces the default row (15, 0, 1) and answers TRUE, as for a new name.
    EXPECT_TRUE(hash.Add(Row("spfiresr", 3, 7, 9))); // entered upper case
    const CVVCHashEntry* p = hash.Find(CResRef("SPFIRESR"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nLevel, 3);
    EXPECT_EQ(p->m_dwFlags1, 7u);
    EXPECT_EQ(p->m_dwFlags2, 9u);
    // One row only: the table holds the 19 defaults, so 81 more names fill it exactly.
    for (int i = 0; i < 81; i++) {
        // Had the overwrite taken a second slot, 20 rows would be stored and ZQ80 would be the
        // 101st, answering FALSE and doubling the table.
        EXPECT_TRUE(hash.Add(Row(("ZQ" + std::to_string(i)).c_str(), 1)));
    }
    EXPECT_EQ(hash.GetSize(), 100);
    // The table is full here, so the unchanged size also shows that an empty name is turned away
    // before any growth.
    EXPECT_FALSE(hash.Add(Row("", 1)));
    EXPECT_EQ(hash.GetSize(), 100);
}

// Each added row has its own index as level, so a row lost or mixed up while growing shows.
TEST(CVVCHashTest, GrowsFrom100To200KeepingEveryRow)
{
    CVVCHash hash;
    for (int i = 0; i < 81; i++) {
        ASSERT_TRUE(hash.Add(Row(("ZQ" + std::to_string(i)).c_str(), static_cast<WORD>(i))));
    }
    ASSERT_EQ(hash.GetSize(), 100);
    // The 101st row: stored in the doubled table, answered FALSE.
    EXPECT_FALSE(hash.Add(Row("ZQLAST", 77)));
    EXPECT_EQ(hash.GetSize(), 200);
    for (int i = 0; i < 81; i++) {
        const CVVCHashEntry* p = hash.Find(CResRef(("ZQ" + std::to_string(i)).c_str()));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->m_nLevel, i);
    }
    ASSERT_NE(hash.Find(CResRef("ZQLAST")), nullptr);
    EXPECT_EQ(hash.Find(CResRef("ZQLAST"))->m_nLevel, 77);
    // Defaults must survive the growth as well as the rows added here.
    ASSERT_NE(hash.Find(CResRef("SPCONFUS")), nullptr);
    EXPECT_EQ(hash.Find(CResRef("SPCONFUS"))->m_nLevel, 5);
}

TEST(CVVCHashTest, ShortNameFoundOnlyByItsExactBytes)
{
    CVVCHash hash;
    const CVVCHashEntry* p = hash.Find(CResRef("SPARM2"));
    ASSERT_NE(p, nullptr);
    // Names are compared over all 8 bytes, so the six letters must be followed by two zeros.
    const BYTE aStored[8] = { 'S', 'P', 'A', 'R', 'M', '2', 0, 0 };
    EXPECT_EQ(memcmp(p->m_name.GetBuffer(), aStored, 8), 0);
    EXPECT_EQ(p->m_nLevel, 5);
    // A prefix, longer names: all different names.
    EXPECT_EQ(hash.Find(CResRef("SPARM20")), nullptr);
    EXPECT_EQ(hash.Find(CResRef("SPARM")), nullptr);
    EXPECT_EQ(hash.Find(CResRef("SPARM2X")), nullptr);
    // The hash of a name the table would reach by other names stays within the table.
    EXPECT_LT(hash.Hash(CResRef("\xFF\xFE\x80")), hash.GetSize());
    // Bytes above 0x7F are negative where char is signed, so the lower bound needs its own check.
    EXPECT_GE(hash.Hash(CResRef("\xFF\xFE\x80")), 0);
}
