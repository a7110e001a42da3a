// CGameSpawning: the spawn check's moments, chances, sight and reach; the spawn's budget, groups,
// maximum and spawn-once rule; the record written back; and the two spawn messages.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSpawnNow.h"
#include "COmnGame.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVisibilityMap.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD SPAWN_ANIMATION = 0x7F01;
// 80 × 100 open cells (1280 × 1200 pixels) on an area of 20 × 20 tiles.
const std::vector<std::string> SPAWN_MAP(100, std::string(80, '1'));

// A creature file whose header DWORD at 0x10 (what a spawn counts against its budget) is nStat.
std::vector<BYTE> SpawnCreature(DWORD nStat)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(SPAWN_ANIMATION);
    cre.nFlags = nStat;
    return CreatureTestBed::CreatureFile(cre);
}

// The defaults describe a spawn that works: 100 pixels from the party, on at all hours, with a
// chance of 100. A test changes only the fields it is about.
struct SSpawnRecord {
    std::vector<std::string> aNames { "ZZSMALL" };
    WORD nCount = 0xFFFF; // the names' count unless set
    WORD x = 320;
    WORD y = 240;
    WORD nDifficulty = 100;
    WORD nInterval = 60;
    WORD nFlags = 0;
    DWORD nLifetime = 100;
    WORD nMaximum = 5;
    WORD nEnabled = 1;
    DWORD nSchedule = 0x00FFFFFF;
    WORD nDayChance = 100;
    WORD nNightChance = 100;
};

std::vector<BYTE> SpawnRecord(const SSpawnRecord& s, const char* szName = "Spawner")
{
    std::vector<BYTE> r(CGameSpawning::RECORD_SIZE, 0);
    // The name has to fit in the 32 bytes before x at 0x20, or the coordinates written next would
    // overwrite its end.
    memcpy(r.data(), szName, strlen(szName));
    WriteUint16LE(&r[0x20], s.x);
    WriteUint16LE(&r[0x22], s.y);
    // Ten slots of eight bytes fill 0x24 to 0x73, right up to the count at 0x74. A name may have
    // eight characters at most, or it would run into the next slot; shorter ones are padded by the
    // zeroed buffer.
    for (size_t n = 0; n < s.aNames.size() && n < 10; n++) {
        memcpy(&r[0x24 + 8 * n], s.aNames[n].data(), s.aNames[n].size());
    }
    WriteUint16LE(&r[0x74], s.nCount != 0xFFFF ? s.nCount : static_cast<WORD>(s.aNames.size()));
    WriteUint16LE(&r[0x76], s.nDifficulty);
    WriteUint16LE(&r[0x78], s.nInterval);
    WriteUint16LE(&r[0x7A], s.nFlags);
    WriteUint32LE(&r[0x7C], s.nLifetime);
    WriteUint16LE(&r[0x80], 7);
    WriteUint16LE(&r[0x82], 9);
    WriteUint16LE(&r[0x84], s.nMaximum);
    WriteUint16LE(&r[0x86], s.nEnabled);
    WriteUint32LE(&r[0x88], s.nSchedule);
    WriteUint16LE(&r[0x8C], s.nDayChance);
    WriteUint16LE(&r[0x8E], s.nNightChance);
    // Each byte holds the low byte of its own offset, so one that is lost or moved shows up when
    // the written record is compared.
    for (DWORD n = 0x90; n < CGameSpawning::RECORD_SIZE; n++) {
        r[n] = static_cast<BYTE>(n); // kept and written back
    }
    return r;
}

class CGameSpawningTest : public ::testing::Test {
protected:
    CGameSpawningTest()
        : m_bed("ZZSPAWN", 20, 20, SPAWN_MAP)
    {
    }

    void SetUp() override
    {
        // The numbers are what each creature costs the budget. RDZERO exists both as a creature
        // and as a group column, so a test can tell which of the two was used.
        m_bed.Set().Record("ZZSMALL", "CRE", SpawnCreature(2));
        m_bed.Set().Record("ZZONE", "CRE", SpawnCreature(1));
        m_bed.Set().Record("ZZBIG", "CRE", SpawnCreature(8));
        m_bed.Set().Record("RDZERO", "CRE", SpawnCreature(1));
        // RDPACK has a Difficulty of 3 and two members, RDZERO has a member that must not be used,
        // and RDEMPTY has a Difficulty of 1 but no members.
        m_bed.Set().Table("SpawnGrp", "*", { "RDPACK", "RDZERO", "RDEMPTY" },
            { { "Difficulty", "3", "0", "1" }, { "1", "ZZONE", "ZZONE", "*" }, { "2", "ZZONE", "*", "*" },
                { "3", "*", "*", "*" } });
        m_bed.Build();
        m_pParty = m_bed.AddPartyMember(CreatureTestBed::Creature(SPAWN_ANIMATION), CPoint(420, 240));
        ASSERT_NE(m_pParty, nullptr);
        Game().m_worldTime.m_gameTime = 40000; // by day
        Unseen();
    }

    COmnGame& Game() { return m_bed.Game(); }
    CGameArea& Area() { return m_bed.Area(); }

    // Nothing in sight of anybody.
    void Unseen() { m_bed.ExploreAll(FALSE); }

    CGameSpawning* NewSpawn(const SSpawnRecord& s)
    {
        // These bytes are gone once the function returns, so the spawn must keep its own copy for
        // later calls such as GetWord and Marshal.
        const std::vector<BYTE> r = SpawnRecord(s);
        CGameSpawning* p = CGameSpawning::CreateSpawning(&Area(), r.data());
        Area().UpdateVertLists();
        return p;
    }

    void Remove(CGameSpawning* p) { p->RemoveFromArea(); }

    // The spawned creatures now in the area (resrefs, list order), and takes them out again.
    std::vector<std::string> TakeSpawned()
    {
        Area().UpdateVertLists();
        std::vector<std::string> aNames;
        std::vector<CGameSprite*> aSprites;
        // The lists hold object ids cast to pointers, not objects. The spawn point itself is in
        // the back list too, and the null test on Find's result leaves it out.
        for (CPtrList* pList : { &Area().m_lVertSort, &Area().m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameSprite* p = m_bed.Find(id);
                if (p != nullptr && p != m_pParty) {
                    aNames.push_back(static_cast<const char*>(p->GetResRef().GetResRefStr()));
                    aSprites.push_back(p);
                }
            }
        }
        // Removal waits until both lists have been walked, so it cannot disturb the position being
        // followed. The expiry time is read while the creature is still in the area.
        for (CGameSprite* p : aSprites) {
            m_aLastExpiry.push_back(p->m_nExpiryTime);
            p->RemoveFromArea();
        }
        Area().UpdateVertLists();
        // Puts the area's count back by hand, so that creatures of one case do not count in the
        // next.
        Area().m_nCreatureCount3 = 0;
        return aNames;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pParty = nullptr;
    std::vector<DWORD> m_aLastExpiry;
};

struct SCheckCase {
    const char* szWhat;
    WORD nInterval;
    WORD nDayChance;
    CPoint ptSpawn;
    CPoint ptParty;
    BOOL bSpawnSeen;
    LONG nTimeShift; // from the spawn point's own moment
    size_t nCreated;
    WORD nIntervalAfter;
};

TEST_F(CGameSpawningTest, ChecksAtTheIdsMomentWhileThePartyIsNearAndUnseen)
{
    // A spawn changes the interval n to n * 3 / 2 + 1 in whole numbers: 60 gives 91, 91 gives 136
    // + 1 = 137 and 4368 gives 6553, but 4369 is left alone. Without a spawn it stays as it was.
    // The distance must be under 800, with the vertical part scaled by 4/3: 601 counts as 801 and
    // 599 as 798.
    const SCheckCase aCases[] = {
        { "interval 60 at its moment", 60, 100, { 320, 240 }, { 420, 240 }, FALSE, 0, 1, 91 },
        { "a tick after it", 60, 100, { 320, 240 }, { 420, 240 }, FALSE, 1, 0, 60 },
        { "interval 91 grows to 137", 91, 100, { 320, 240 }, { 420, 240 }, FALSE, 0, 1, 137 },
        { "interval 4368 still grows", 4368, 100, { 320, 240 }, { 420, 240 }, FALSE, 0, 1, 6553 },
        { "interval 4369 stays", 4369, 100, { 320, 240 }, { 420, 240 }, FALSE, 0, 1, 4369 },
        { "interval 0 never checks", 0, 100, { 320, 240 }, { 420, 240 }, FALSE, 0, 0, 0 },
        { "a chance of 0 reads as 100", 60, 0, { 320, 240 }, { 420, 240 }, FALSE, 0, 1, 91 },
        { "the party 800 pixels across", 60, 100, { 100, 240 }, { 900, 240 }, FALSE, 0, 0, 60 },
        { "the party 799 pixels across", 60, 100, { 100, 240 }, { 899, 240 }, FALSE, 0, 1, 91 },
        { "the party 601 pixels below counts 4/3", 60, 100, { 320, 100 }, { 320, 701 }, FALSE, 0, 0, 60 },
        { "the party 599 pixels below", 60, 100, { 320, 100 }, { 320, 699 }, FALSE, 0, 1, 91 },
        { "the spawn point's tile seen", 60, 100, { 320, 240 }, { 420, 240 }, TRUE, 0, 0, 60 },
        { "coordinates of 65,535 are far", 60, 100, { 65535, 65535 }, { 0, 0 }, FALSE, 0, 0, 60 },
    };
    for (const SCheckCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pParty->m_pos = c.ptParty;
        SSpawnRecord s;
        s.nInterval = c.nInterval;
        s.nDayChance = c.nDayChance;
        s.x = static_cast<WORD>(c.ptSpawn.x);
        s.y = static_cast<WORD>(c.ptSpawn.y);
        // One creature at most, so nCreated is 0 or 1 and also tells whether the check passed.
        s.nMaximum = 1;
        CGameSpawning* p = NewSpawn(s);
        ASSERT_NE(p, nullptr);
        // All cases share one map, so a tile that an earlier case marked as seen has to be cleared
        // first.
        Unseen();
        if (c.bSpawnSeen) {
            CVisibilityMap& map = Area().m_visibility;
            // A visibility cell is 32 pixels wide and high: the point (320, 240) lies in row 7,
            // column 10.
            map.m_pMap[(c.ptSpawn.y / 32) * map.m_nWidth + c.ptSpawn.x / 32].store(0x8001);
        }
        // The check comes round once in interval * 15 ticks, which is 900 for an interval of 60.
        // Interval 0 borrows 900, because the remainder taken below would otherwise divide by
        // zero.
        const DWORD nPeriod = c.nInterval != 0 ? c.nInterval * 15u : 900u;
        // Picks a time that leaves the same remainder by the period as the object's id does. With
        // id 1234 and a period of 900 that is 32400 + 334 = 32734; a shift of 1 misses the moment.
        Game().m_worldTime.m_gameTime
            = 36 * nPeriod + static_cast<DWORD>(p->GetId()) % nPeriod + static_cast<DWORD>(c.nTimeShift);
        srand(7);
        // The object takes no update of its own; its tick moment is its id.
        EXPECT_FALSE(p->IsProcessed(TRUE, static_cast<DWORD>(p->GetId())));
        EXPECT_EQ(TakeSpawned().size(), c.nCreated);
        EXPECT_EQ(p->GetWord(CGameSpawning::OFFSET_INTERVAL), c.nIntervalAfter);
        // The spawn waits until its creatures are gone (they were taken out above).
        EXPECT_EQ(
            (p->GetWord(CGameSpawning::OFFSET_FLAGS) & CGameSpawning::FLAG_SPAWNED) != 0, c.nCreated != 0);
        Remove(p);
    }
}

struct SSpawnCase {
    const char* szWhat;
    std::vector<std::string> aNames;
    WORD nCount; // 0xFFFF: the names'
    BYTE nLevel;
    WORD nMaximum;
    WORD nFlags;
    WORD nEnabled;
    std::vector<std::string> aCreated;
};

TEST_F(CGameSpawningTest, SpawnsWithinTheBudgetTheMaximumAndTheGroups)
{
    // With nDifficulty left at 100, nLevel works as the budget itself. A budget of 6 pays for
    // three creatures of 2, and one of 5 for two, since 4 + 2 would pass it. The first creature
    // comes whatever it costs, so ZZBIG at 8 appears on a budget of 5. RDPACK's Difficulty of 3
    // uses up a budget of 3 in one go, which gives its two members once.
    const SSpawnCase aCases[] = {
        { "a budget below the first creature gives one", { "ZZBIG" }, 0xFFFF, 5, 5, 0, 1, { "ZZBIG" } },
        { "creatures up to the budget", { "ZZSMALL" }, 0xFFFF, 6, 5, 0, 1,
            { "ZZSMALL", "ZZSMALL", "ZZSMALL" } },
        { "the next one over the budget is not made", { "ZZSMALL" }, 0xFFFF, 5, 5, 0, 1,
            { "ZZSMALL", "ZZSMALL" } },
        { "the maximum", { "ZZONE" }, 0xFFFF, 100, 4, 0, 1, { "ZZONE", "ZZONE", "ZZONE", "ZZONE" } },
        { "a group's members", { "RDPACK" }, 0xFFFF, 3, 5, 0, 1, { "ZZONE", "ZZONE" } },
        { "a Difficulty of 0 is a creature name", { "RDZERO" }, 0xFFFF, 1, 5, 0, 1, { "RDZERO" } },
        { "a group without members uses its attempts", { "RDEMPTY" }, 0xFFFF, 9, 3, 0, 1, {} },
        { "a creature that cannot be built ends the group", { "ZZNONE" }, 0xFFFF, 9, 3, 0, 1, {} },
        { "no entries", { "ZZONE" }, 0, 9, 3, 0, 1, {} },
        { "disabled", { "ZZONE" }, 0xFFFF, 1, 3, 0, 0, {} },
        { "spawned and waiting for a rest", { "ZZONE" }, 0xFFFF, 1, 3, 5, 1, {} },
        { "an entry count of 12 counts as 10", std::vector<std::string>(10, "ZZBIG"), 12, 1, 3, 0, 1,
            { "ZZBIG" } },
    };
    for (const SSpawnCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        SSpawnRecord s;
        s.aNames = c.aNames;
        // A count of 12 would reach past the ten names: slot 10 would begin at 0x74, the count
        // field itself. That is why it has to be taken as ten.
        s.nCount = c.nCount;
        s.nMaximum = c.nMaximum;
        s.nFlags = c.nFlags;
        s.nEnabled = c.nEnabled;
        CGameSpawning* p = NewSpawn(s);
        ASSERT_NE(p, nullptr);
        srand(11);
        const BOOL bSpawned = p->SpawnCreatures(m_pParty->GetPos(), c.nLevel);
        EXPECT_EQ(TakeSpawned(), c.aCreated);
        // The result tells whether a spawn was attempted, not whether it made anything. RDEMPTY
        // and ZZNONE create nothing and still return TRUE; no entries, a disabled point or one
        // waiting for a rest return FALSE.
        EXPECT_EQ(bSpawned, !c.aCreated.empty() || c.aNames[0] == "RDEMPTY" || c.aNames[0] == "ZZNONE");
        Remove(p);
    }
}

TEST_F(CGameSpawningTest, SpawnOnceDisablesItselfAndItsCreaturesNeverExpire)
{
    struct SCase {
        const char* szWhat;
        WORD nFlags;
        DWORD nLifetime;
        DWORD nTime;
        WORD nEnabledAfter;
        DWORD nExpiry;
    };
    // A lifetime counts 15 ticks a unit, so 100 adds 1500. 0x20000000 * 15 is 8,053,063,680 and
    // does not fit in 32 bits, so the expiry becomes 0xFFFFFFFF, the same value that spawn-once
    // creatures get for never expiring.
    const SCase aCases[] = {
        { "a lifetime", 0, 100, 40000, 1, 40000 + 1500 },
        { "a lifetime that would pass 32 bits saturates", 0, 0x20000000, 40000, 1, 0xFFFFFFFFu },
        { "spawn once", CGameSpawning::FLAG_SPAWN_ONCE, 100, 40000, 0, 0xFFFFFFFFu },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        SSpawnRecord s;
        s.aNames = { "ZZONE" };
        s.nMaximum = 1;
        s.nFlags = c.nFlags;
        s.nLifetime = c.nLifetime;
        Game().m_worldTime.m_gameTime = c.nTime;
        CGameSpawning* p = NewSpawn(s);
        ASSERT_NE(p, nullptr);
        // TakeSpawned only appends, so without this the size and index tests below would see the
        // expiry times of earlier cases.
        m_aLastExpiry.clear();
        EXPECT_TRUE(p->SpawnCreatures(m_pParty->GetPos(), 1));
        EXPECT_EQ(TakeSpawned().size(), 1u);
        ASSERT_EQ(m_aLastExpiry.size(), 1u);
        EXPECT_EQ(m_aLastExpiry[0], c.nExpiry);
        EXPECT_EQ(p->GetWord(CGameSpawning::OFFSET_ENABLED), c.nEnabledAfter);
        EXPECT_NE(p->GetWord(CGameSpawning::OFFSET_FLAGS) & CGameSpawning::FLAG_SPAWNED, 0);
        // A second spawn of a spawn-once point finds it disabled.
        EXPECT_EQ(p->SpawnCreatures(m_pParty->GetPos(), 1), c.nEnabledAfter != 0);
        TakeSpawned();
        Remove(p);
    }
}

TEST_F(CGameSpawningTest, IsNamedPlacedAndWrittenBackWithItsChangedFieldsOnly)
{
    SSpawnRecord s;
    s.x = 300;
    s.y = 200;
    s.nDayChance = 0;
    // Both flags are set so that the time compression below has one to clear and one to keep.
    s.nFlags = CGameSpawning::FLAG_WAIT_FOR_REST | CGameSpawning::FLAG_SPAWNED;
    const std::vector<BYTE> r = SpawnRecord(s);
    CGameSpawning* p = NewSpawn(s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObjectType(), CGameObject::TYPE_SPAWNING);
    EXPECT_EQ(p->GetPos(), CPoint(300, 200));
    EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_BACK);
    const CVariable* pNamed = Area().m_namedObjects.FindKey(CString("Spawner"));
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(pNamed->m_nValue, p->GetId());

    // Written back as read (the chance of 0 stays 0).
    BYTE* pOut = nullptr;
    // Marshal allocates the array and leaves it to the caller, who frees it with delete[].
    p->Marshal(&pOut);
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(std::vector<BYTE>(pOut, pOut + CGameSpawning::RECORD_SIZE), r);
    delete[] pOut;

    // Time compression: only a skip of more than 72,000 ticks clears the has-spawned flag.
    EXPECT_TRUE(p->CompressTime(72000));
    EXPECT_NE(p->GetWord(CGameSpawning::OFFSET_FLAGS) & CGameSpawning::FLAG_SPAWNED, 0);
    EXPECT_TRUE(p->CompressTime(72001));
    // Compares the whole word, not one bit, to show that the wait flag survives and nothing else
    // was changed.
    EXPECT_EQ(p->GetWord(CGameSpawning::OFFSET_FLAGS), CGameSpawning::FLAG_WAIT_FOR_REST);

    // The messages: switched off, a spawn now finds nothing to do; switched on, it spawns.
    CMessageSetSpawnActive(0, p->GetId(), p->GetId()).Run();
    EXPECT_EQ(p->GetWord(CGameSpawning::OFFSET_ENABLED), 0);
    CMessageSpawnNow(m_pParty->GetPos(), p->GetId(), p->GetId()).Run();
    EXPECT_TRUE(TakeSpawned().empty());
    CMessageSetSpawnActive(1, p->GetId(), p->GetId()).Run();
    EXPECT_EQ(p->GetWord(CGameSpawning::OFFSET_ENABLED), 1);
    // Drops the wait-for-rest flag kept above, so that the result depends on the point being
    // enabled again.
    p->SetWord(CGameSpawning::OFFSET_FLAGS, 0);
    CMessageSpawnNow(m_pParty->GetPos(), p->GetId(), p->GetId()).Run();
    EXPECT_FALSE(TakeSpawned().empty());
    // A message for another kind of object does nothing.
    CMessageSetSpawnActive(0, m_pParty->GetId(), m_pParty->GetId()).Run();
    Remove(p);
}

} // namespace
