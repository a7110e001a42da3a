// CGameSprite: the caster level by spell type (with the wild mage's "LVLModWM" cell and its
// floor), and the reach of the ability that level chooses.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "C2DArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CasterLevelSupport.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

// The spells here are told apart only by type, level and abilities, so one animation serves every
// case.
constexpr WORD LEVEL_ANIMATION = 0x7F01;
constexpr DWORD KIT_WILDMAGE = 0x80000000u;

// Each pair is (minimum caster level, range), written as one ability in the order given.
// EXPECT_TRUE does not stop the test, so a failed build is reported with the writer's message and
// the bytes are still returned.
std::vector<BYTE> LevelSpell(WORD nType, WORD nLevel, const std::vector<std::pair<WORD, WORD>>& aAbilities)
{
    SSplFile spell;
    spell.nSpellType = nType;
    spell.nLevel = nLevel;
    for (const auto& a : aAbilities) {
        SSplAbility ability;
        ability.nMinCasterLevel = a.first;
        ability.nRange = a.second;
        spell.aAbilities.push_back(ability);
    }
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// Four columns (rolls 0 to 3) and twelve rows (levels 1 to 12); every cell 0 except level 10's
// roll 3 (-5) and roll 0 (+2); the default value 7 answers outside the table.
const char* const LEVEL_TABLE
    = "2DA V1.0\n"
      "7\n"
      "  A B C D\n"
      "L1 0 0 0 0\nL2 0 0 0 0\nL3 0 0 0 0\nL4 0 0 0 0\nL5 0 0 0 0\nL6 0 0 0 0\n"
      "L7 0 0 0 0\nL8 0 0 0 0\nL9 0 0 0 0\nL10 2 0 0 -5\nL11 0 0 0 0\nL12 0 0 0 0\n";

// Every test gets a fresh fixture with one creature; the cases of a test share that creature and
// change it through Caster.
class CGameSpriteCasterLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All records go into the set before Build. The two mage spells differ only in spell level
        // (5 and 1), which lets the same table cell show the floor in one and not in the other.
        m_bed.Set().Record("ZZLMAG5", "SPL", LevelSpell(1, 5, { { 1, 0 } }));
        m_bed.Set().Record("ZZLMAG1", "SPL", LevelSpell(1, 1, { { 1, 0 } }));
        m_bed.Set().Record("ZZLPRI", "SPL", LevelSpell(2, 1, { { 1, 0 } }));
        m_bed.Set().Record("ZZLINN", "SPL", LevelSpell(4, 1, { { 1, 0 } }));
        // The only ability needs level 5, so a caster of level 4 has no ability to choose.
        m_bed.Set().Record("ZZLHIGH", "SPL", LevelSpell(1, 1, { { 5, 0xFFFF } }));
        // Only the middle ability, from level 12 up to 19, is unlimited. Level 10 chooses the
        // first with range 0, and level 10 raised by 2 chooses the second.
        m_bed.Set().Record("ZZLWILD", "SPL", LevelSpell(1, 1, { { 1, 0 }, { 12, 0xFFFF }, { 20, 0 } }));
        m_bed.Build();
        // The rule table is replaced after Build by the small one above, so the expected levels
        // depend on known cells.
        m_bed.Game().GetRuleTables().m_tLVLModWM.Parse(
            LEVEL_TABLE, static_cast<int>(std::strlen(LEVEL_TABLE)), FALSE);
        // Cell (10, 10).
        m_p = m_bed.AddCreature(CreatureTestBed::Creature(LEVEL_ANIMATION), CPoint(168, 126));
        // A fatal failure in SetUp keeps the test body from running with a null creature.
        ASSERT_NE(m_p, nullptr);
    }

    // Empties the table so that its cells do not outlive the test. TearDown runs before the
    // members are destroyed, so the bed can still be used, and it runs after a failed SetUp too.
    void TearDown() override { m_bed.Game().GetRuleTables().m_tLVLModWM.Parse("", 0, FALSE); }

    // Sets level, kit and roll together on every call, so nothing of the previous case is left on
    // the shared creature. The roll picks the table's column and the level its row.
    void Caster(INT nLevel, BOOL bPriest, BOOL bWild, BYTE nRoll)
    {
        SetCasterLevel(*m_p, nLevel, bPriest);
        m_p->m_baseStats.SetKit(bWild ? KIT_WILDMAGE : 0);
        m_p->m_nRoll20A = nRoll;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_p = nullptr;
};

TEST_F(CGameSpriteCasterLevelTest, LevelBySpellTypeAndTheWildMagesTable)
{
    // The wild mage's cell is added to the level: 10 - 5 = 5 stands for a level 1 spell but is
    // raised to 9 for a level 5 spell. Outside the table the default counts: 15 + 7 = 22 and 10 +
    // 7 = 17. Innate spells ignore the table, and a level of 0 comes out as 1.
    const struct {
        const char* szCase;
        const char* szSpell; // NULL: no spell
        INT nLevel;
        BOOL bPriest;
        BOOL bWild;
        BYTE nRoll;
        BOOL bWildMagic;
        SHORT nExpected;
    } aCases[] = {
        { "no spell", nullptr, 9, FALSE, FALSE, 0, TRUE, 1 },
        { "mage", "ZZLMAG5", 10, FALSE, FALSE, 3, TRUE, 10 },
        { "wild mage, -5, spell level 5: its floor", "ZZLMAG5", 10, FALSE, TRUE, 3, TRUE, 9 },
        { "wild mage, -5, spell level 1", "ZZLMAG1", 10, FALSE, TRUE, 3, TRUE, 5 },
        { "wild mage without wild magic", "ZZLMAG5", 10, FALSE, TRUE, 3, FALSE, 10 },
        { "wild mage, +2", "ZZLMAG1", 10, FALSE, TRUE, 0, TRUE, 12 },
        { "row beyond the table: default 7", "ZZLMAG1", 15, FALSE, TRUE, 0, TRUE, 22 },
        { "column beyond the table: default 7", "ZZLMAG1", 10, FALSE, TRUE, 5, TRUE, 17 },
        { "a zero cell", "ZZLMAG1", 4, FALSE, TRUE, 1, TRUE, 4 },
        { "mage casting level 0", "ZZLMAG1", 0, FALSE, FALSE, 0, TRUE, 1 },
        { "priest", "ZZLPRI", 6, TRUE, FALSE, 0, TRUE, 6 },
        { "priest casting level 0", "ZZLPRI", 0, TRUE, FALSE, 0, TRUE, 1 },
        { "a mage casting a priest spell", "ZZLPRI", 8, FALSE, FALSE, 0, TRUE, 1 },
        { "innate: the average level", "ZZLINN", 7, FALSE, TRUE, 3, TRUE, 7 },
        { "innate at level 0", "ZZLINN", 0, FALSE, FALSE, 0, TRUE, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Caster(c.nLevel, c.bPriest, c.bWild, c.nRoll);
        // A CSpell is built from a name, so the case without one passes a null pointer instead and
        // expects level 1.
        if (c.szSpell == nullptr) {
            EXPECT_EQ(m_p->GetCasterLevel(nullptr, c.bWildMagic), c.nExpected);
            continue;
        }
        CSpell spell(CResRef(c.szSpell));
        EXPECT_EQ(m_p->GetCasterLevel(&spell, c.bWildMagic), c.nExpected);
    }
}

// The caster stands in cell (10, 10). Range 0 reaches the next two cells; an ability out of the
// caster's reach is never in range; the wild mage's level (+2 at level 10) chooses the ability.
TEST_F(CGameSpriteCasterLevelTest, TheReachOfTheAbilityOfTheLevel)
{
    // The offsets dx and dy count cells from the caster. With range 0 the offsets (1, 1) and (0,
    // -2) are in reach but (2, 1) is not, so the reach is rounded at the corners and not a square.
    const struct {
        const char* szCase;
        const char* szSpell;
        INT nLevel;
        BOOL bWild;
        LONG dx;
        LONG dy;
        BOOL bInRange;
    } aCases[] = {
        { "range 0, own cell", "ZZLMAG1", 1, FALSE, 0, 0, TRUE },
        { "range 0, next cell", "ZZLMAG1", 1, FALSE, 1, 1, TRUE },
        { "range 0, two cells", "ZZLMAG1", 1, FALSE, 0, -2, TRUE },
        { "range 0, two and one", "ZZLMAG1", 1, FALSE, 2, 1, FALSE },
        { "range 0, three cells", "ZZLMAG1", 1, FALSE, -3, 0, FALSE },
        { "every ability needs more", "ZZLHIGH", 4, FALSE, 0, 0, FALSE },
        { "level 5 reaches unlimited", "ZZLHIGH", 5, FALSE, 30, 20, TRUE },
        { "level 10: the first ability", "ZZLWILD", 10, FALSE, 20, 0, FALSE },
        { "wild level 10 + 2: unlimited", "ZZLWILD", 10, TRUE, 20, 0, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // The roll stays 0, which is the +2 cell in row L10; it changes the level only when bWild
        // is set.
        Caster(c.nLevel, FALSE, c.bWild, 0);
        CSpell spell(CResRef(c.szSpell));
        // A cell is 16 wide and 12 high, and the caster stands at the middle of its own. An offset
        // of (0, -2) gives the point (168, 102), which is in row 8.
        EXPECT_EQ(m_p->IsSpellTargetInRange(&spell, CPoint(168 + 16 * c.dx, 126 + 12 * c.dy)), c.bInRange);
    }
    // Without a spell even the caster's own point is out of range.
    EXPECT_FALSE(m_p->IsSpellTargetInRange(nullptr, CPoint(168, 126)));
}

} // namespace
