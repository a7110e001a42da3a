// The object type, script and movement opcodes: the byte opcode 72 rewrites in each of the three
// types, scripts installed by name, jumps to a point and to a random point near one (party members
// only where they can walk), moves to another area that repeat until the creature is there, and the
// heal estimate.
#include <cstdlib>
#include <string>
#include <vector>

#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameEffect_ObjectType.h"
#include "EffectStatesBed.h"

namespace {

// The left half of the area is open, the right half (x from 320) is wall.
std::vector<std::string> HalfWalled()
{
    return std::vector<std::string>(40, std::string(20, '1') + std::string(20, '0'));
}

class CGameEffectObjectTypeTest : public EffectStatesBed {
protected:
    CGameEffectObjectTypeTest()
        : EffectStatesBed(HalfWalled())
    {
    }
};

TEST_F(CGameEffectObjectTypeTest, ObjectTypeChangeRewritesOneByteOfEachType)
{
    struct Row {
        const char* szCase;
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        BYTE nCurrentEA, nLiveEA, nStartEA; // EA of the three types after the effect
        BYTE nAlign; // ALIGN of the current type
        BOOL bStays;
    };
    // The creature's EA is 128, its ALIGN 0; its start type's EA is set to 50 before the effect.
    const Row rows[] = {
        { "timed EA: the start type keeps the live EA of before", 255, 0, CGameEffect::TIMING_DURATION, 255, 255, 128,
            0, TRUE },
        { "permanent EA: all three, and the effect ends", 255, 0, CGameEffect::TIMING_PERMANENT, 255, 255, 255, 0,
            FALSE },
        { "only the low byte of the value", 0x1C8, 0, CGameEffect::TIMING_PERMANENT, 0xC8, 0xC8, 0xC8, 0, FALSE },
        { "ALIGN", 0x22, 6, CGameEffect::TIMING_DURATION, 128, 128, 128, 0x22, TRUE },
        { "7 changes no byte but sets the start type to the live one", 255, 7, CGameEffect::TIMING_PERMANENT, 128, 128,
            128, 0, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_typeAIPersistent.m_ea = 50;
        CGameEffect* p = Give(c, 72, row.nParam1, row.nParam2, row.nTiming, 10);
        EXPECT_EQ(c.GetAIType().m_ea, row.nCurrentEA);
        EXPECT_EQ(c.GetLiveTypeAI().m_ea, row.nLiveEA);
        EXPECT_EQ(c.m_typeAIPersistent.m_ea, row.nStartEA);
        EXPECT_EQ(c.GetAIType().m_align, row.nAlign);
        EXPECT_EQ(p != nullptr, row.bStays != FALSE);
    }
}

TEST_F(CGameEffectObjectTypeTest, SetScriptInstallsTheNamedScriptAndEnds)
{
    CGameSprite& c = Add();
    EXPECT_EQ(GiveWith(c, 82, 0, 0x10005, "", CPoint(-1, -1), CPoint(-1, -1)), nullptr);
    EXPECT_EQ(c.GetScript(5), nullptr);

    EXPECT_EQ(GiveWith(c, 82, 0, 0x10005, "ZZSCRIPT", CPoint(-1, -1), CPoint(-1, -1)), nullptr);
    ASSERT_NE(c.GetScript(5), nullptr);
    EXPECT_EQ(c.GetScript(5)->GetResRef(), CResRef("ZZSCRIPT"));
}

TEST_F(CGameEffectObjectTypeTest, JumpsToThePointOrARandomPointNearIt)
{
    struct Row {
        const char* szCase;
        BOOL bMember;
        CPoint target;
        LONG nRange;
        int nDraws; // random numbers the effect takes
        BOOL bMoves; // to the point of the first two draws (to the target itself for range 0)
    };
    // Each row aims at its own spot: the creatures of the earlier rows stay where they went.
    const Row rows[] = {
        { "outside the party, range 0: exactly the target", FALSE, CPoint(150, 300), 0, 2, TRUE },
        { "outside the party: the first random point", FALSE, CPoint(250, 300), 40, 2, TRUE },
        { "a party member to a point it can walk to", TRUE, CPoint(150, 420), 40, 2, TRUE },
        { "a party member whose five points are all in the wall stays", TRUE, CPoint(500, 200), 50, 10, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = row.bMember ? AddMember(CPoint(100, 200)) : Add(CPoint(100, 200));
        const std::vector<int> draws = CreatureTestBed::SeededDraw(81, 11);
        EXPECT_EQ(GiveWith(c, 222, row.nRange, 0, "", CPoint(-1, -1), row.target), nullptr);
        EXPECT_EQ(std::rand(), draws[row.nDraws]);
        const CPoint expected = row.bMoves
            ? CPoint(CGameEffectOp222::RandomCoordinate(row.target.x, row.nRange, draws[0]),
                CGameEffectOp222::RandomCoordinate(row.target.y, row.nRange, draws[1]))
            : CPoint(100, 200);
        EXPECT_EQ(c.m_pos, expected);
    }

    // The teleport goes to the target point.
    CGameSprite& c = Add(CPoint(100, 200));
    EXPECT_EQ(GiveWith(c, 124, 0, 0, "", CPoint(-1, -1), CPoint(220, 260)), nullptr);
    EXPECT_EQ(c.m_pos, CPoint(220, 260));
}

TEST_F(CGameEffectObjectTypeTest, RandomCoordinatesOfHugeRangesDoNotOverflow)
{
    struct Row {
        LONG nCentre, nRange;
        int nRandom;
        LONG nExpected;
    };
    const Row rows[] = {
        { 100, 0, 12345, 100 },
        { 100, 40, 0, 60 },
        { 100, 40, 16384, 100 },
        { 100, 40, 32767, 139 },
        { 0, 0x7FFFFFFF, 32767, 0x7FFDFFFF },
        { 0x7FFFFFF0, 0x7FFFFFFF, 32767, 0x7FFFFFFF },
        { 0x7FFFFFF0, 0x7FFFFFFF, 0, -15 },
        { -0x7FFFFFF0, 0x7FFFFFFF, 0, LONG(-0x7FFFFFFF) - 1 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CGameEffectOp222::RandomCoordinate(row.nCentre, row.nRange, row.nRandom), row.nExpected)
            << row.nCentre << " " << row.nRange << " " << row.nRandom;
    }
}

TEST_F(CGameEffectObjectTypeTest, MoveToAreaRepeatsUntilTheCreatureIsThere)
{
    // Its own area: the move is a jump within it, and the effect ends.
    CGameSprite& c = Add(CPoint(100, 200));
    const CString sArea = m_bed.Area().m_resRef.GetResRefStr();
    EXPECT_EQ(GiveWith(c, 186, 0, 0, sArea, CPoint(150, 250), CPoint(-1, -1)), nullptr);
    EXPECT_EQ(c.m_pos, CPoint(150, 250));

    // An area that is never loaded: the creature waits for it out of every area, and the effect
    // stays and moves it again at every pass.
    CGameSprite& d = Add(CPoint(100, 300));
    CGameEffect* p = GiveWith(d, 186, 0, 0, "ZZNOWHER", CPoint(150, 250), CPoint(-1, -1));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 3; ++i) {
        Pass(d);
        EXPECT_TRUE(Holds(d, p));
    }
}

TEST_F(CGameEffectObjectTypeTest, EstimateHealOfTheHealModes)
{
    struct Row {
        const char* szCase;
        LONG nParam1, nParam2, nDice, nSides, nMaximum;
        LONG nExpected;
    };
    const Row rows[] = {
        { "mode 0: 10 + 2 dice of 8", 10, 0, 2, 8, 60, 20 },
        { "mode 1 the same", 10, 1, 2, 8, 60, 20 },
        { "mode 2: 20 % of the maximum", 10, 2, 2, 8, 60, 12 },
        { "mode 3 gives nothing", 10, 3, 2, 8, 60, 0 },
        { "the high word 1 gives nothing", 10, 0x10000, 2, 8, 60, 0 },
        { "the high word 2 leaves the mode alone", 10, 0x20000, 2, 8, 60, 20 },
        { "odd sides round down before the one", 0, 0, 3, 7, 60, 12 },
        { "a sum beyond 32 bits is held", 0x7FFFFFFF, 0, 0x7FFFFFFF, 0x7FFFFFFF, 60, 0x7FFFFFFF },
        { "a percentage beyond 32 bits is held", 0x7FFFFFFF, 2, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        auto p = Make(17, row.nParam1, row.nParam2);
        ASSERT_NE(p, nullptr);
        p->m_diceCount = row.nDice;
        p->m_diceSides = row.nSides;
        EXPECT_EQ(p->EstimateHeal(row.nMaximum), row.nExpected);
    }
}

} // namespace
