// CGameAIBase: the status triggers on perception, position and areas.
#include "StatusFamilyBed.h"

#include "CDerivedStats.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

using namespace StatusFamily;

namespace {

// Checks the status triggers on sight, range, position, areas and idleness, mostly asked by one
// watcher at a fixed point. The tests place further creatures and objects at chosen pixel
// distances, so answers follow from cell arithmetic or from the order of distances. A successful
// sighting also leaves traces on the watcher, in remembered slot 8 and for party members in its
// alert counter, so those are read after the question and reset before the next one that relies on
// them. Objects created without a point stand in no area and cover the refusals.
constexpr DWORD STATE_INVISIBLE = 0x10;

// Holds just the watcher. Its cell comes from dividing by the cell size and dropping the rest: 100
// / 16 = 6 and 100 / 12 = 8.
class CGameAIBaseStatusPerceptionTest : public CBed {
protected:
    void SetUp() override
    {
        CBed::SetUp();
        // The watcher stands at cell (6, 8); everything else is placed by the tests.
        m_pWatcher = Creature(CPoint(100, 100));
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use m_pWatcher unchecked.
        ASSERT_NE(m_pWatcher, nullptr);
        // Starts at 0, so that a later 32 can be put down to a sighting.
        m_pWatcher->m_nCountdown = 0;
    }

    CGameSprite* m_pWatcher = nullptr;
};

TEST_F(CGameAIBaseStatusPerceptionTest, SightAlertsForThePartyAndRemembersInSlot8)
{
    CGameSprite* pStranger = Creature(CPoint(150, 100), 128);
    EXPECT_TRUE(Ask(m_pWatcher, 0x401C, Named(pStranger), 0));
    // Slot 8 takes the creature seen whether or not it is of the party; the counter separates the
    // two.
    EXPECT_EQ(m_pWatcher->m_rememberedObjects[8].m_instanceId, pStranger->GetId());
    EXPECT_EQ(m_pWatcher->m_nCountdown, 0) << "a stranger seen leaves the alert counter alone";

    CGameSprite* pMember = Creature(CPoint(130, 130), 2, TRUE);
    EXPECT_TRUE(Ask(m_pWatcher, 0x401C, Named(pMember), 0));
    EXPECT_EQ(m_pWatcher->m_rememberedObjects[8].m_instanceId, pMember->GetId());
    EXPECT_EQ(m_pWatcher->m_nCountdown, 32);

    // The nearest match of a type specifier ([PC]).
    m_pWatcher->m_nCountdown = 0;
    // The slot still holds pMember from the question before; without the reset the check below
    // could pass on that old entry.
    m_pWatcher->m_rememberedObjects[8] = CAIObjectType::ANYONE;
    CAIObjectType pc(CAIObjectType::ANYONE);
    pc.m_ea = 2;
    EXPECT_TRUE(Ask(m_pWatcher, 0x401C, pc, 0));
    EXPECT_EQ(m_pWatcher->m_rememberedObjects[8].m_instanceId, pMember->GetId());
    EXPECT_EQ(m_pWatcher->m_nCountdown, 32);
}

TEST_F(CGameAIBaseStatusPerceptionTest, PcAlsoFindsFamiliarsOnTheSecondPass)
{
    // Allegiance 3, not the 2 of the specifier, and the test creates no creature with 2. The first
    // pass finds nothing and the second accepts this one.
    CGameSprite* pFamiliar = Creature(CPoint(150, 110), 3);
    CAIObjectType pc(CAIObjectType::ANYONE);
    pc.m_ea = 2;
    EXPECT_TRUE(Ask(m_pWatcher, 0x401C, pc, 0));
    EXPECT_EQ(m_pWatcher->m_rememberedObjects[8].m_instanceId, pFamiliar->GetId());
    // Another EA gets one pass only.
    CAIObjectType ally(CAIObjectType::ANYONE);
    ally.m_ea = 4;
    // The familiar is still in sight, so FALSE shows that the second pass is not made for
    // allegiance 4.
    EXPECT_FALSE(Ask(m_pWatcher, 0x401C, ally, 0));
}

TEST_F(CGameAIBaseStatusPerceptionTest, AnInvisibleCreatureNamedByInstance)
{
    const CPoint ptEyes(100, 120);
    // The observer is a test object and not the watcher, because its sight flag and visual range
    // are set directly here.
    CTestObject* pEyes = Object(CGameObject::TYPE_CONTAINER, &ptEyes);
    pEyes->m_bSeesInvisible = FALSE;
    pEyes->m_nVisualRange = 14;
    CGameSprite* pGhost = Creature(CPoint(150, 120));
    pGhost->GetActiveStats()->m_generalState |= STATE_INVISIBLE;
    EXPECT_FALSE(Ask(pEyes, 0x401C, Named(pGhost), 0));
    // TRUE from the same place also shows that range and position are not what made 0x401C refuse.
    EXPECT_TRUE(Ask(pEyes, 0x4074, Named(pGhost), 0)) << "invisibility ignored";
    // Just this flag changes between the FALSE above and the TRUE below.
    pEyes->m_bSeesInvisible = TRUE;
    EXPECT_TRUE(Ask(pEyes, 0x401C, Named(pGhost), 0));
}

TEST_F(CGameAIBaseStatusPerceptionTest, RangesAndSizes)
{
    // Cells are 16 x 12 pixels; the watcher is in cell (6, 8).
    CGameSprite* pNeighbour = Creature(CPoint(118, 100)); // cell (7, 8)
    CGameSprite* pTwoAway = Creature(CPoint(134, 100)); // cell (8, 8)
    // Both range triggers reach one cell beyond n: with n = 0 the distance of 1 passes and 2 does
    // not, and with n = 1 the distance of 2 passes.
    RunTable({
        { "0x4013 n = 0: a neighbouring cell", m_pWatcher, 0x4013, Named(pNeighbour), 0, 0, "", TRUE },
        { "0x4013 n = 0: two cells away", m_pWatcher, 0x4013, Named(pTwoAway), 0, 0, "", FALSE },
        { "0x4013 n = 1", m_pWatcher, 0x4013, Named(pTwoAway), 1, 0, "", TRUE },
        { "0x4018 n = 0: a neighbouring cell", m_pWatcher, 0x4018, Named(pNeighbour), 0, 0, "", TRUE },
        { "0x4018 n = 0: two cells away", m_pWatcher, 0x4018, Named(pTwoAway), 0, 0, "", FALSE },
    });

    // Sizes: (size - 1) / 2 for each creature, less one when above 0.
    CGameSprite* pBig = Creature(CPoint(150, 100)); // cell (9, 8): 3 cells
    // The pointers are kept after SetAnimation because the sizes are changed again further down.
    auto* pWatcherBody = new CreatureTestBed::StepAnimation();
    auto* pBigBody = new CreatureTestBed::StepAnimation();
    m_pWatcher->SetAnimation(pWatcherBody);
    pBig->SetAnimation(pBigBody);
    pWatcherBody->m_nTestSize = 1;
    pBigBody->m_nTestSize = 1;
    // Size 1 gives (1 - 1) / 2 = 0 for each creature, so 3 cells need n = 3. Unlike the triggers
    // above, no free cell is added.
    EXPECT_FALSE(Ask(m_pWatcher, 0x40B3, Named(pBig), 2)) << "sizes 1 and 1: extra 0";
    EXPECT_TRUE(Ask(m_pWatcher, 0x40B3, Named(pBig), 3));
    pWatcherBody->m_nTestSize = 3;
    pBigBody->m_nTestSize = 3;
    // Size 3 gives (3 - 1) / 2 = 1 for each, and 1 + 1 - 1 = 1. The reach is 2 + 1 = 3 cells here,
    // but 1 + 1 = 2 in the next line, which is too short.
    EXPECT_TRUE(Ask(m_pWatcher, 0x40B3, Named(pBig), 2)) << "sizes 3 and 3: extra 1 + 1 - 1";
    EXPECT_FALSE(Ask(m_pWatcher, 0x40B3, Named(pBig), 1));
}

TEST_F(CGameAIBaseStatusPerceptionTest, Between)
{
    CGameSprite* pNear = Creature(CPoint(160, 100));
    CGameSprite* pFar = Creature(CPoint(220, 100));
    // The second object of 0x4092 is given by string, so it needs a name; the first comes through
    // Named.
    NameInArea(m_bed.Area(), pFar, "FARPOST");
    CGameSprite* pAside = Creature(CPoint(100, 160));
    NameInArea(m_bed.Area(), pAside, "ASIDE");
    // Stands on the same point as pFar, so both are 120 pixels from the watcher.
    CGameSprite* pSame = Creature(CPoint(220, 100));
    // Distances from the watcher are 60 for pNear, 120 for pFar and 60 for pAside. pNear and
    // pAside are equally far, so there the direction alone refuses; equal distance in line is
    // accepted.
    RunTable({
        { "nearer and in line", m_pWatcher, 0x4092, Named(pNear), 0, 0, "FARPOST", TRUE },
        { "the first farther than the second", m_pWatcher, 0x4092, Named(pFar), 0, 0, "ASIDE", FALSE },
        { "at right angles", m_pWatcher, 0x4092, Named(pNear), 0, 0, "ASIDE", FALSE },
        { "the same distance in a straight line", m_pWatcher, 0x4092, Named(pSame), 0, 0, "FARPOST", TRUE },
        { "a second object that does not exist", m_pWatcher, 0x4092, Named(pNear), 0, 0, "NOBODY", FALSE },
    });
}

TEST_F(CGameAIBaseStatusPerceptionTest, AreasCountersAndIdleness)
{
    CGameArea& area = m_bed.Area();
    const CPoint ptDoor(300, 300);
    CTestObject* pDoor = Object(CGameObject::TYPE_DOOR, &ptDoor);
    // A null point leaves the object outside any area.
    CTestObject* pNowhere = Object(CGameObject::TYPE_CONTAINER, nullptr);
    // The type test is a mask: 0x21 & 0x01 = 1 answers TRUE, 0x20 & 0x01 = 0 answers FALSE.
    area.m_header.m_areaType = 0x01;
    area.m_nBattleCountdown = 150;
    // Kept at 0, so the answers of 0x4083 and 0x40D5 follow m_nBattleCountdown.
    area.m_nCombatCountdown = 0;
    const CAIObjectType self = Named(m_pWatcher);
    // The rows without an area use generous numbers, 100 cells or the mask 0xFFFF, so that the
    // absent area is what makes them fail. The last one compares pNowhere with itself: two absent
    // areas do not count as the same.
    RunTable({
        { "0x407D on a door", pDoor, 0x407D, self, 0, 0, "", FALSE },
        { "0x407D on a creature", m_pWatcher, 0x407D, self, 0, 0, "", FALSE },
        { "0x4086 mask 0x21 outdoors", m_pWatcher, 0x4086, self, 0x21, 0, "", TRUE },
        { "0x4086 mask 0x20 outdoors", m_pWatcher, 0x4086, self, 0x20, 0, "", FALSE },
        { "0x4083 n = 0 right after a battle song", m_pWatcher, 0x4083, self, 0, 0, "", FALSE },
        { "0x40D5 right after a battle song", m_pWatcher, 0x40D5, self, 0, 0, "", TRUE },
        { "area name", m_pWatcher, 0x407E, self, 0, 0, "zzcrtb", TRUE },
        { "area group", m_pWatcher, 0x40DB, self, 0, 0, "", FALSE },
        { "in my area", pDoor, 0x40CB, self, 0, 0, "", TRUE },
        // An object in no area answers FALSE for the tests that read its area.
        { "no area: range", pNowhere, 0x4013, self, 100, 0, "", FALSE },
        { "no area: same-area range", pNowhere, 0x4018, self, 100, 0, "", FALSE },
        { "no area: counters", pNowhere, 0x40D5, self, 0, 0, "", FALSE },
        { "no area: count", pNowhere, 0x4029, self, 100, 0, "", FALSE },
        { "no area: area name", pNowhere, 0x407E, self, 0, 0, "ZZCRTB", FALSE },
        { "no area: type", pNowhere, 0x4086, self, 0xFFFF, 0, "", FALSE },
        { "no area: in my area", pNowhere, 0x40CB, Named(pNowhere), 0, 0, "", FALSE },
    });
    // Below 0 both answers turn round.
    area.m_nBattleCountdown = -50;
    EXPECT_TRUE(Ask(m_pWatcher, 0x4083, self, 0));
    EXPECT_FALSE(Ask(m_pWatcher, 0x40D5, self, 0));

    // Idle, except while its container panel is open.
    EXPECT_TRUE(Ask(m_pWatcher, 0x402B, self, 0));
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    pWorld->SetTopPopupId(8);
    // The panel, id 8, and the creature it belongs to are set together; the watcher counts as busy
    // as the owner of that open panel.
    Game().m_iContainerSprite = m_pWatcher->GetId();
    EXPECT_FALSE(Ask(m_pWatcher, 0x402B, self, 0));
    // The same state asked from outside: the door asks about the watcher, where 0x402B asked the
    // watcher itself.
    EXPECT_FALSE(Ask(pDoor, 0x409E, self, 0));
    pWorld->ClearTopPopupId();
    // Panel and owner are both reset, and the TRUE that follows shows that being busy leaves
    // nothing behind.
    Game().m_iContainerSprite = -1;
    EXPECT_TRUE(Ask(pDoor, 0x409E, self, 0));
}

TEST_F(CGameAIBaseStatusPerceptionTest, CountingCreaturesInSight)
{
    Creature(CPoint(130, 100), 2, TRUE);
    Creature(CPoint(100, 130), 2, TRUE);
    CAIObjectType pc(CAIObjectType::ANYONE);
    pc.m_ea = 2;
    // Two members give 2 = 2, 2 < 3 and 2 > 1, so all three comparisons rest on the same count.
    RunTable({
        { "the party in sight", m_pWatcher, 0x4028, pc, 2, 0, "", TRUE },
        { "fewer than three", m_pWatcher, 0x4029, pc, 3, 0, "", TRUE },
        { "more than one", m_pWatcher, 0x402A, pc, 1, 0, "", TRUE },
        { "nothing besides the party", m_pWatcher, 0x4080, pc, 0, 0, "", TRUE },
    });
}

} // namespace
