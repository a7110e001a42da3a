// CGameAIBase: the status triggers on one creature's identity and statistics.
#include "StatusFamilyBed.h"

#include "CDerivedStats.h"
#include "CRuleTables.h"

using namespace StatusFamily;

namespace {

// Checks the status triggers that one creature asks about another: its identity, statistics,
// experience, reaction and protections. SetUp places an asker, a stranger, a party member and a
// door. Each test writes fields straight into those objects, turns the object in question into a
// CAIObjectType with Named, and hands it with a trigger id, n, an optional second number and a
// string to Ask, or to RunTable as rows. The fields must be written before the question, because
// the expected answers are worked out from them.
class CGameAIBaseStatusCreatureTest : public CBed {
protected:
    void SetUp() override
    {
        // googletest calls just the overriding SetUp, so the base one has to be called by hand,
        // ahead of the first Creature.
        CBed::SetUp();
        m_pAsker = Creature(CPoint(100, 100));
        m_pOther = Creature(CPoint(160, 100));
        // Allegiance 2 and TRUE make this one a party member; the reputation rows depend on that
        // difference from m_pOther.
        m_pMember = Creature(CPoint(220, 100), 2, TRUE);
        m_pDoor = Object(CGameObject::TYPE_DOOR, nullptr);
    }

    CGameSprite* m_pAsker = nullptr;
    CGameSprite* m_pOther = nullptr;
    CGameSprite* m_pMember = nullptr;
    CTestObject* m_pDoor = nullptr;
};

TEST_F(CGameAIBaseStatusCreatureTest, IdentityFiltersClassesAndNames)
{
    m_pOther->m_baseStats.m_kitLow = 0x4001;
    m_pOther->m_typeAI.SetName("WARDEN");
    m_pOther->m_sName = "Fenwick";
    // With m_name at 0xFFFFFFFF, the display name row expects the text from m_sName, matched
    // without regard to case.
    m_pOther->m_baseStats.m_name = 0xFFFFFFFFu;
    const CAIObjectType other = Named(m_pOther);
    const CAIObjectType nobody = Named(nullptr);

    // n = 0 is a wildcard for allegiance, general and gender but a plain value for race.
    // Allegiance uses the low byte: 0x180 & 0xFF = 0x80 = 128, which matches. The door and the
    // nobody rows ask with n = 0 on purpose: an object without the value must answer FALSE and not
    // pass as 0 equal to 0.
    RunTable({
        { "allegiance n = 0 matches anyone", m_pAsker, 0x400B, other, 0, 0, "", TRUE },
        { "allegiance 128", m_pAsker, 0x400B, other, 128, 0, "", TRUE },
        { "allegiance 2", m_pAsker, 0x400B, other, 2, 0, "", FALSE },
        { "allegiance of the low byte", m_pAsker, 0x400B, other, 0x180, 0, "", TRUE },
        { "general n = 0", m_pAsker, 0x400E, other, 0, 0, "", TRUE },
        { "gender n = 0", m_pAsker, 0x404D, other, 0, 0, "", TRUE },
        { "race n = 0 only matches race 0", m_pAsker, 0x4017, other, 0, 0, "", FALSE },
        { "race 1", m_pAsker, 0x4017, other, 1, 0, "", TRUE },
        { "class 2", m_pAsker, 0x400C, other, 2, 0, "", TRUE },
        { "class group 203 holds 2", m_pAsker, 0x400C, other, 203, 0, "", TRUE },
        { "class group 202 does not", m_pAsker, 0x400C, other, 202, 0, "", FALSE },
        { "kit: the second word", m_pAsker, 0x40BB, other, 0x4001, 0, "", TRUE },
        { "kit of a door", m_pAsker, 0x40BB, Named(m_pDoor), 0, 0, "", FALSE },
        { "script name, case ignored", m_pAsker, 0x40A5, other, 0, 0, "warden", TRUE },
        { "another script name", m_pAsker, 0x40A5, other, 0, 0, "KEEPER", FALSE },
        { "display name", m_pAsker, 0x40BE, other, 0, 0, "FENWICK", TRUE },
        { "same specific", m_pAsker, 0x40B4, other, 0, 0, "", TRUE },
        { "nobody: allegiance 0 still resolves nothing", m_pAsker, 0x4010, nobody, 0, 0, "", FALSE },
        { "class 12 without its flag", m_pAsker, 0x40BF, other, 0, 0, "", FALSE },
    });
}

TEST_F(CGameAIBaseStatusCreatureTest, ASplitTwoClassCreatureCountsAsItsFirstClass)
{
    // Class 7 split by flag 0x8 into first 1 and second 2.
    m_pOther->m_typeAI.m_class = 7;
    m_pOther->m_baseStats.m_flags |= 0x8;
    const CAIObjectType other = Named(m_pOther);
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    // Decoding is done on a copy, so the Ask calls below still receive the name as Named built it.
    CAIObjectType decoded(other);
    decoded.Decode(m_pAsker);
    decoded.GetClasses(nFirst, nSecond);
    // The expectations further down assume the split 1 and 2, so a different split ends the test
    // here.
    ASSERT_EQ(nFirst, 1);
    ASSERT_EQ(nSecond, 2);
    const BOOL bStillSecond = decoded.IsClass(2, TRUE);
    // Counted as the first class alone unless the second still counts.
    EXPECT_EQ(Ask(m_pAsker, 0x400C, other, 1), TRUE);
    // The expected value is computed, not fixed: class 7 must match exactly when the decoded type
    // still counts as class 2.
    EXPECT_EQ(Ask(m_pAsker, 0x400C, other, 7), bStillSecond);
}

TEST_F(CGameAIBaseStatusCreatureTest, Statistics)
{
    // A reference to the active statistics, so the writes below change what the triggers read.
    CDerivedStats& stats = *m_pOther->GetActiveStats();
    m_pOther->m_baseStats.m_hitPoints = 3;
    // A maximum of 0 is raised to 1 for the percentage: 3 * 100 / 1 = 300. The rows with 300, 301
    // and 299 test equal, less and greater around it.
    stats.m_nMaxHitPoints = 0;
    m_pOther->m_baseStats.m_morale = 0;
    // Both creatures get the same 5, so party membership alone separates them: the stranger
    // answers 5, the member the party's 125 / 10 = 12.
    m_pOther->m_baseStats.m_reputation = 5;
    m_pMember->m_baseStats.m_reputation = 5;
    Game().m_nReputation = 125;
    // -4 is less than the -3 of the row; with its sign lost it would be a large positive number
    // and the row would fail.
    m_pOther->m_nHappiness = -4;
    stats.m_generalState |= CDerivedStats::STATE_DEAD;
    const CAIObjectType other = Named(m_pOther);
    const CAIObjectType member = Named(m_pMember);

    // Morale and reaction treat n = 256 differently. Morale cuts it to its low byte, 0, and so
    // equals the morale of 0; reaction keeps 256, which no byte can reach.
    RunTable({
        { "hit points of a dead creature", m_pAsker, 0x4010, other, 3, 0, "", TRUE },
        { "hit points greater", m_pAsker, 0x4011, other, 2, 0, "", TRUE },
        { "hit points less", m_pAsker, 0x4012, other, 3, 0, "", FALSE },
        { "percentage with maximum 0 divides by 1", m_pAsker, 0x402C, other, 300, 0, "", TRUE },
        { "percentage less", m_pAsker, 0x402D, other, 301, 0, "", TRUE },
        { "percentage greater", m_pAsker, 0x402E, other, 299, 0, "", TRUE },
        { "state mask 0x800 on a dead creature", m_pAsker, 0x4037, other, 0x800, 0, "", TRUE },
        { "state bits clear", m_pAsker, 0x4038, other, 0x800, 0, "", FALSE },
        { "state bits clear, another bit", m_pAsker, 0x4038, other, 0x10, 0, "", TRUE },
        { "statistic id 0 reads 0", m_pAsker, 0x4044, other, 0, 0, "", TRUE },
        { "statistic id 202 reads 0", m_pAsker, 0x4044, other, 0, 202, "", TRUE },
        { "statistic 1", m_pAsker, 0x4046, other, 1, 1, "", TRUE },
        { "morale n = 256 is n = 0", m_pAsker, 0x4014, other, 256, 0, "", TRUE },
        { "morale greater", m_pAsker, 0x4015, other, 256, 0, "", FALSE },
        { "reaction against 256 is never equal", m_pAsker, 0x403C, other, 256, 0, "", FALSE },
        { "a creature's own reputation", m_pAsker, 0x4019, other, 5, 0, "", TRUE },
        { "a party member's reputation is the party's", m_pAsker, 0x4019, member, 12, 0, "", TRUE },
        { "not its own", m_pAsker, 0x4019, member, 5, 0, "", FALSE },
        { "happiness with sign", m_pAsker, 0x4067, other, -3, 0, "", TRUE },
        { "a door has no statistics", m_pAsker, 0x4010, Named(m_pDoor), 0, 0, "", FALSE },
    });
}

TEST_F(CGameAIBaseStatusCreatureTest, ExperienceIsBoundByTheCap)
{
    const DWORD nCap = static_cast<DWORD>(Game().GetRuleTables().GetXPCap(m_pOther->m_typeAIOriginal));
    // Puts the experience above the cap, so the two questions below tell a capped value from a raw
    // one: raw, nCap + 1000 would be greater than nCap.
    m_pOther->GetActiveStats()->m_nXP = nCap + 1000;
    const CAIObjectType other = Named(m_pOther);
    EXPECT_TRUE(Ask(m_pAsker, 0x40C3, other, static_cast<LONG>(nCap)));
    EXPECT_FALSE(Ask(m_pAsker, 0x40C4, other, static_cast<LONG>(nCap)));
    // 1500 and 1501 show an unchanged value only when they lie below the cap; with a cap of 2000
    // or less this part is skipped.
    if (nCap > 2000) {
        m_pOther->GetActiveStats()->m_nXP = 1500;
        EXPECT_TRUE(Ask(m_pAsker, 0x40C3, other, 1500));
        EXPECT_TRUE(Ask(m_pAsker, 0x40C5, other, 1501));
    }
}

TEST_F(CGameAIBaseStatusCreatureTest, TheReactionIsShownOnEveryEvaluation)
{
    // Recording has to be on before the first question, or the calls counted at the end would be
    // missing.
    m_pOther->m_bRecordFeedBack = TRUE;
    const CAIObjectType other = Named(m_pOther);
    // Fetched directly to get the expected number; this call is not expected to add to the three
    // displays counted below.
    const BYTE nReaction = m_pAsker->GetReaction(m_pOther);
    EXPECT_TRUE(Ask(m_pAsker, 0x403C, other, nReaction));
    EXPECT_FALSE(Ask(m_pAsker, 0x403D, other, nReaction));
    // The addition is done as int, so a reaction of 255 gives 256 and does not wrap to 0.
    EXPECT_TRUE(Ask(m_pAsker, 0x403E, other, nReaction + 1));
    INT nShown = 0;
    for (const auto& call : m_pOther->m_aFeedBackCalls) {
        nShown += call.nFeedback == 29 ? 1 : 0;
    }
    // Three questions, three displays: the one answered FALSE counts too, and asking again must
    // not reuse an earlier result.
    EXPECT_EQ(nShown, 3);
}

TEST_F(CGameAIBaseStatusCreatureTest, BothProtectionGroups)
{
    const CAIObjectType other = Named(m_pOther);
    CDerivedStats& stats = *m_pOther->GetActiveStats();
    // Both groups start empty; without this a later TRUE could come from the creature's initial
    // state.
    EXPECT_FALSE(Ask(m_pAsker, 0x40B0, other, 0));
    EXPECT_FALSE(Ask(m_pAsker, 0x40B1, other, 0));
    stats.m_spellLevelCountA[3].m_nFlag = 1;
    EXPECT_TRUE(Ask(m_pAsker, 0x40B0, other, 0));
    EXPECT_FALSE(Ask(m_pAsker, 0x40B1, other, 0));
    // Each source is cleared before the next is set, so an answer can be traced to one field.
    stats.m_spellLevelCountA[3].m_nFlag = 0;
    stats.m_levelImmunities[2] = 1;
    EXPECT_FALSE(Ask(m_pAsker, 0x40B0, other, 0));
    EXPECT_TRUE(Ask(m_pAsker, 0x40B1, other, 0));
    stats.m_levelImmunities[2] = 0;
    // A second source for 0x40B0: this array belongs to the same group as m_spellLevelCountA,
    // while m_levelImmunities belongs to 0x40B1.
    stats.m_bSpellLevelImmunity[9] = 1;
    EXPECT_TRUE(Ask(m_pAsker, 0x40B0, other, 0));
}

} // namespace
