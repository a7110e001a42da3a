// CGameSprite's flight (actions 29 and 184) and its holding handlers (27 guard a point, 87
// protect an object): the flight time, leaving at a travel cell, the escape points, the weapons
// that swing, the guard's walk back and the protector's choice of target.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD HOLD_TEST_ANIMATION = 0x7F01;
constexpr LONG CELL_X = 16;
constexpr LONG CELL_Y = 12;

// The step animation that can walk, with a frame of 20 x 40 pixels (so that it is on screen
// inside the view).
class HoldTestAnimation : public CreatureTestBed::StepAnimation {
public:
    HoldTestAnimation()
    {
        m_defaultPersonalSpace = 9;
        m_personalSpace = 9;
    }
    int CanMove() override { return TRUE; }
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/) override
    {
        frameRect = { 0, 0, 20, 40 };
        center = { 10, 5 };
    }
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG /*zOffset*/, LONG width, LONG height) override
    {
        out = { pos.x - center.x, pos.y - center.y, pos.x - center.x + width, pos.y - center.y + height };
    }
};


// Open cells; a travel cell (code 14) at (30, 5); a closed cell (code 0) at (20, 30), from which
// no line of sight leads anywhere.
std::vector<std::string> HoldRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    a[5][30] = 'E';
    a[30][20] = '0';
    return a;
}

SItmAbility HoldAbility(BYTE nType, WORD nRange)
{
    SItmAbility a;
    a.nType = nType;
    a.nRange = nRange;
    a.nDamageDiceCount = 1;
    a.nDamageDiceSize = 4;
    a.nWord1C = 2;
    a.aAttackPercent = { 100, 0, 0 };
    return a;
}

CPoint CellCentre(LONG x, LONG y)
{
    return CPoint(x * CELL_X + CELL_X / 2, y * CELL_Y + CELL_Y / 2);
}

class CGameSpriteFleeGuardTest : public ::testing::Test {
protected:
    CGameSpriteFleeGuardTest()
        : m_bed(HoldRows())
    {
    }
    void SetUp() override
    {
        auto add = [this](const char* szName, WORD nItemType, SItmAbility ability) {
            SItmFile item;
            item.nItemType = nItemType;
            item.aAbilities = { ability };
            m_bed.Set().Record(szName, "ITM", ItemPresets::Bytes(item));
        };
        add("ZZHMELEE", 20, HoldAbility(1, 0));
        add("ZZHREACH", 20, HoldAbility(1, 1));
        add("ZZHRANGE", 20, HoldAbility(2, 0));
        add("ZZHLAUNC", 15, HoldAbility(4, 0));
        SItmAbility drained = HoldAbility(1, 0);
        drained.nMaxCharges = 5;
        drained.nChargeBehaviour = 3;
        add("ZZHDRAIN", 20, drained);
        m_bed.Build();
        Messages().clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // A creature of size 3 at pos, of the EA, wielding the item (none: nothing carried).
    CGameSprite* Creature(const CPoint& pos, BYTE nEA, const char* szWeapon = nullptr, BOOL bParty = FALSE)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(HOLD_TEST_ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        if (p == nullptr) {
            return nullptr;
        }
        p->SetAnimation(new HoldTestAnimation());
        p->UpdateEffectsAndStats();
        Wield(*p, szWeapon);
        return p;
    }
    static void Wield(CGameSprite& c, const char* szWeapon)
    {
        delete c.m_equipment.m_items[CGameSprite::SLOT_WEAPON];
        c.m_equipment.m_items[CGameSprite::SLOT_WEAPON]
            = szWeapon != nullptr ? new CItem(CResRef(szWeapon), 0, 0, 0, 0, 0) : nullptr;
        c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        c.m_equipment.m_selectedWeaponAbility = 0;
    }
    static CAIObjectType Names(CGameSprite& c)
    {
        CAIObjectType type = c.GetAIType();
        type.m_instanceId = c.m_id;
        return type;
    }
    // The actions queued at the head, by id and destination.
    static std::vector<std::pair<SHORT, CPoint>> Queue(CGameSprite& c)
    {
        std::vector<std::pair<SHORT, CPoint>> a;
        POSITION pos = c.m_queuedActions.GetHeadPosition();
        while (pos != nullptr) {
            const CAIAction* p = c.m_queuedActions.GetNext(pos);
            a.emplace_back(p->m_actionID, p->m_dest);
        }
        return a;
    }
    CreatureTestBed m_bed;
};

} // namespace

// A flight time of N runs N + 1 passes from a timer at 0; a new flight before the end goes on
// counting; at the end the creature stands ready.
TEST_F(CGameSpriteFleeGuardTest, TheFlightTimeCountsOnAcrossFlights)
{
    CGameSprite* pFrom = Creature(CellCentre(2, 2), 128);
    CGameSprite* p = Creature(CellCentre(30, 30), 128, nullptr, TRUE);
    ASSERT_NE(pFrom, nullptr);
    ASSERT_NE(p, nullptr);
    struct Row {
        LONG nFlightTime; // a new action 29 of that time before the pass; -1: the same action
        SHORT nResult;
        SHORT nTimerAfter;
    };
    const Row rows[] = {
        { 0, CGameAIBase::ACTION_INTERRUPTABLE, 1 },
        { -1, CGameAIBase::ACTION_DONE, 0 },
        { 5, CGameAIBase::ACTION_INTERRUPTABLE, 1 },
        { 1, CGameAIBase::ACTION_INTERRUPTABLE, 2 },
        { -1, CGameAIBase::ACTION_DONE, 0 },
    };
    int nRow = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(nRow++);
        if (row.nFlightTime >= 0) {
            p->SetCurrAction(CAIAction(29, Names(*pFrom), row.nFlightTime, 0, 0));
        }
        p->ClearPath();
        p->DropSearchRequest();
        EXPECT_EQ(p->RunAwayFrom(pFrom), row.nResult);
        EXPECT_EQ(p->m_runAwayTimer, row.nTimerAfter);
    }
    // A gone object ends the flight before the timer counts.
    EXPECT_EQ(p->RunAwayFrom(nullptr), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(p->m_runAwayTimer, 0);
}

// Next to a travel cell only action 184 of a creature outside the party escapes: a spawned one is
// taken out of the area, any other stays where it stands with morale 20.
TEST_F(CGameSpriteFleeGuardTest, OnlyAction184OutsideThePartyLeavesAtATravelCell)
{
    struct Row {
        const char* szCase;
        SHORT nAction;
        BOOL bParty;
        WORD bSpawned;
        SHORT nResult;
        BOOL bRemoved;
        BYTE nMorale;
    };
    const Row rows[] = {
        { "29 stays", 29, FALSE, 0, CGameAIBase::ACTION_INTERRUPTABLE, FALSE, 10 },
        { "184 of a party member stays", 184, TRUE, 0, CGameAIBase::ACTION_NORMAL, FALSE, 10 },
        { "184 spawned: removed", 184, FALSE, 1, CGameAIBase::ACTION_DONE, TRUE, 10 },
        { "184: escapes in place", 184, FALSE, 0, CGameAIBase::ACTION_DONE, FALSE, 20 },
    };
    CGameSprite* pFrom = Creature(CellCentre(2, 30), 2);
    ASSERT_NE(pFrom, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        const CPoint at = CellCentre(31, 6);
        CGameSprite* p = Creature(at, 128, nullptr, row.bParty);
        ASSERT_NE(p, nullptr);
        p->m_bSpawned = row.bSpawned;
        p->m_baseStats.m_morale = 10;
        p->SetCurrAction(CAIAction(row.nAction, Names(*pFrom), 50, 0, 0));
        EXPECT_EQ(p->RunAwayFrom(pFrom), row.nResult);
        EXPECT_EQ(p->m_bRemoveFromArea != 0, row.bRemoved);
        EXPECT_EQ(p->m_baseStats.m_morale, row.nMorale);
        if (row.nResult == CGameAIBase::ACTION_DONE && !row.bRemoved) {
            EXPECT_EQ(p->m_pos, at);
            EXPECT_EQ(p->GetArea(), &m_bed.Area());
        }
        p->m_bRemoveFromArea = FALSE;
        p->JumpToPoint(CellCentre(36, 36).x, CellCentre(36, 36).y, FALSE, FALSE, FALSE);
    }
}

// Far from the object the first escape candidate in sight is taken, away from it; inside a closed
// ring all 480 candidates fail and the creature does not walk. Near the object the creature aims
// at the mirrored point on every 15th pass only.
TEST_F(CGameSpriteFleeGuardTest, EscapePointsAndTheMirroredPoint)
{
    CGameSprite* pFrom = Creature(CellCentre(2, 2), 2);
    ASSERT_NE(pFrom, nullptr);
    {
        SCOPED_TRACE("first candidate, away from the object");
        CGameSprite* p = Creature(CellCentre(15, 12), 128, nullptr, TRUE);
        ASSERT_NE(p, nullptr);
        p->SetCurrAction(CAIAction(29, Names(*pFrom), 100, 0, 0));
        const std::vector<int> draws = CreatureTestBed::SeededDraw(77, 2);
        const CPoint expected(p->m_pos.x + 16 + ((draws[0] * 200) >> 15), p->m_pos.y + 12 + ((draws[1] * 200) >> 15));
        EXPECT_EQ(p->RunAwayFrom(pFrom), CGameAIBase::ACTION_INTERRUPTABLE);
        EXPECT_EQ(p->m_ptGoal, expected);
        EXPECT_TRUE(p->m_pPath != nullptr || p->m_currentSearchRequest != nullptr);
    }
    {
        SCOPED_TRACE("all 480 blocked");
        CGameSprite* p = Creature(CellCentre(20, 30), 128, nullptr, TRUE);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->m_pos, CellCentre(20, 30));
        p->SetCurrAction(CAIAction(29, Names(*pFrom), 100, 0, 0));
        p->m_ptGoal = CPoint(-1, -1);
        srand(5);
        EXPECT_EQ(p->RunAwayFrom(pFrom), CGameAIBase::ACTION_INTERRUPTABLE);
        EXPECT_EQ(p->m_ptGoal, CPoint(-1, -1));
        EXPECT_EQ(p->m_pPath, nullptr);
        EXPECT_EQ(p->m_currentSearchRequest, nullptr);
    }
    {
        SCOPED_TRACE("near: every 15th pass");
        CGameSprite* p = Creature(CellCentre(5, 4), 128, nullptr, TRUE);
        ASSERT_NE(p, nullptr);
        p->SetCurrAction(CAIAction(29, Names(*pFrom), 100, 0, 0));
        const CPoint own = p->m_pos;
        const CPoint from = pFrom->m_pos;
        p->m_runAwayTimer = 3;
        p->m_ptGoal = CPoint(-1, -1);
        p->RunAwayFrom(pFrom);
        EXPECT_EQ(p->m_ptGoal, CPoint(-1, -1));
        p->m_runAwayTimer = 14;
        p->RunAwayFrom(pFrom);
        EXPECT_EQ(p->m_ptGoal, CPoint(2 * own.x - from.x, 2 * own.y - from.y));
    }
}

// While fleeing only a usable melee weapon swings at an enemy within reach: two size-3 creatures
// three cells apart are within the reach of a range-1 weapon (1 + 1 + size term 1), not of a
// range-0 one; ranged, launcher and drained abilities never swing.
TEST_F(CGameSpriteFleeGuardTest, OnlyAUsableMeleeWeaponSwingsWhileFleeing)
{
    struct Row {
        const char* szWeapon;
        BOOL bSwings;
    };
    const Row rows[] = {
        { "ZZHREACH", TRUE },
        { "ZZHMELEE", FALSE },
        { "ZZHRANGE", FALSE },
        { "ZZHLAUNC", FALSE },
        { "ZZHDRAIN", FALSE },
        { nullptr, FALSE },
    };
    CGameSprite* pEnemy = Creature(CellCentre(10, 20), 255);
    ASSERT_NE(pEnemy, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szWeapon != nullptr ? row.szWeapon : "none");
        CGameSprite* p = Creature(CellCentre(13, 20), 2, row.szWeapon, TRUE);
        ASSERT_NE(p, nullptr);
        p->SetCurrAction(CAIAction(29, Names(*pEnemy), 100, 0, 0));
        p->m_runAwayTimer = 1;
        p->m_nSwingCounter = -2;
        p->RunAwayFrom(pEnemy);
        EXPECT_EQ(p->m_nSwingCounter != -2, row.bSwings);
        p->JumpToPoint(CellCentre(36, 2).x, CellCentre(36, 2).y, FALSE, FALSE, FALSE);
        p->ClearPath();
        p->DropSearchRequest();
    }
}

// A guard of radius 0 (specific id below 16) one cell off its point walks back before looking
// for enemies: the move and the guard itself go to the head of the queue. On its point with an
// enemy three cells away it walks to it with a range-0 weapon and swings with a range-1 one.
TEST_F(CGameSpriteFleeGuardTest, TheGuardWalksBackAndFightsWithinReach)
{
    const CPoint guard = CellCentre(20, 10);
    CGameSprite* p = Creature(CellCentre(21, 10), 128, "ZZHMELEE");
    ASSERT_NE(p, nullptr);
    p->SetCurrAction(CAIAction(27, guard, 10, 0));
    EXPECT_EQ(p->GuardPoint(), CGameAIBase::ACTION_DONE);
    const auto queue = Queue(*p);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0], std::make_pair(SHORT(23), guard));
    EXPECT_EQ(queue[1], std::make_pair(SHORT(27), guard));

    struct Row {
        const char* szWeapon;
        BOOL bSwings;
        BOOL bWalks;
    };
    const Row rows[] = { { "ZZHMELEE", FALSE, TRUE }, { "ZZHREACH", TRUE, FALSE } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szWeapon);
        CGameSprite* pGuard = Creature(CellCentre(5, 36), 255, row.szWeapon);
        CGameSprite* pEnemy = Creature(CellCentre(8, 36), 2);
        ASSERT_NE(pGuard, nullptr);
        ASSERT_NE(pEnemy, nullptr);
        pGuard->SetCurrAction(CAIAction(27, pGuard->m_pos, 64, 0));
        pGuard->m_nSwingCounter = -2;
        pGuard->m_nMovePasses = 0;
        pGuard->GuardPoint();
        EXPECT_EQ(pGuard->m_nSwingCounter != -2, row.bSwings);
        EXPECT_EQ(pGuard->m_ptGoal == pEnemy->GetPos(), row.bWalks);
        EXPECT_EQ(pGuard->GetQueuedActionCount(), 0);
        pGuard->JumpToPoint(CellCentre(36, 20).x, CellCentre(36, 20).y, FALSE, FALSE, FALSE);
        pEnemy->JumpToPoint(CellCentre(36, 25).x, CellCentre(36, 25).y, FALSE, FALSE, FALSE);
        pGuard->ClearPath();
        pGuard->DropSearchRequest();
    }
}

// The protector's target: its own attacker alone when the protected one's is unset; both set:
// alignments 0x13, 0x23, 0x33 its own, 0x12, 0x22, 0x32 by a draw, all others the protected one's;
// two party members never fight each other. Nobody attacking: it stays within 6 cells.
TEST_F(CGameSpriteFleeGuardTest, TheProtectorChoosesItsTarget)
{
    CGameSprite* pWard = Creature(CellCentre(20, 20), 2, nullptr, TRUE);
    CGameSprite* pTheirs = Creature(CellCentre(30, 20), 255);
    CGameSprite* pMine = Creature(CellCentre(20, 30), 255);
    ASSERT_NE(pWard, nullptr);
    ASSERT_NE(pTheirs, nullptr);
    ASSERT_NE(pMine, nullptr);
    enum Pick { THEIRS, MINE, NONE };
    struct Row {
        const char* szCase;
        BYTE nAlign;
        BOOL bTheirsSet;
        BOOL bMineSet;
        int nDraw; // -1: no draw; else the draw rand() gives (below 16384: its own)
        Pick expected;
    };
    const Row rows[] = {
        { "only its own set", 0x01, FALSE, TRUE, -1, MINE },
        { "only the ward's set", 0x13, TRUE, FALSE, -1, THEIRS },
        { "0x13", 0x13, TRUE, TRUE, -1, MINE },
        { "0x23", 0x23, TRUE, TRUE, -1, MINE },
        { "0x33", 0x33, TRUE, TRUE, -1, MINE },
        { "0x12, low draw", 0x12, TRUE, TRUE, 0, MINE },
        { "0x32, high draw", 0x32, TRUE, TRUE, 1, THEIRS },
        { "0x11", 0x11, TRUE, TRUE, -1, THEIRS },
        { "0x43", 0x43, TRUE, TRUE, -1, THEIRS },
        { "neither", 0x13, FALSE, FALSE, -1, NONE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(CellCentre(10, 10), 128, "ZZHMELEE");
        ASSERT_NE(p, nullptr);
        p->GetAIType().m_align = row.nAlign;
        pWard->m_rememberedObjects[0] = row.bTheirsSet ? Names(*pTheirs) : CAIObjectType::NOONE;
        p->m_rememberedObjects[0] = row.bMineSet ? Names(*pMine) : CAIObjectType::INVALID;
        p->SetCurrAction(CAIAction(87, Names(*pWard), 0, 0, 0));
        p->m_nMovePasses = 0;
        if (row.nDraw >= 0) {
            // A seed whose first draw lies on the asked side of 16384.
            unsigned seed = 1;
            for (;; seed++) {
                srand(seed);
                if ((rand() < 16384) == (row.nDraw == 0)) {
                    break;
                }
            }
            srand(seed);
        }
        EXPECT_EQ(p->ProtectObject(pWard), CGameAIBase::ACTION_INTERRUPTABLE);
        const CPoint expected = row.expected == THEIRS ? pTheirs->GetPos()
            : row.expected == MINE                     ? pMine->GetPos()
                                                       : pWard->GetPos();
        EXPECT_EQ(p->m_ptGoal, expected);
        p->JumpToPoint(CellCentre(36, 36).x, CellCentre(36, 36).y, FALSE, FALSE, FALSE);
        p->ClearPath();
        p->DropSearchRequest();
    }
    {
        SCOPED_TRACE("party members");
        CGameSprite* p = Creature(CellCentre(10, 10), 2, "ZZHMELEE", TRUE);
        ASSERT_NE(p, nullptr);
        pWard->m_rememberedObjects[0] = CAIObjectType::NOONE;
        p->m_rememberedObjects[0] = Names(*pWard);
        p->SetCurrAction(CAIAction(87, Names(*pWard), 0, 0, 0));
        p->m_nMovePasses = 0;
        p->m_nSwingCounter = -2;
        p->ProtectObject(pWard);
        // No target: the protector only closes in on its ward.
        EXPECT_EQ(p->m_ptGoal, pWard->GetPos());
        EXPECT_EQ(p->m_nSwingCounter, -2);
    }
    {
        SCOPED_TRACE("within 6 cells nobody moves");
        CGameSprite* p = Creature(CellCentre(26, 20), 128, "ZZHMELEE");
        ASSERT_NE(p, nullptr);
        pWard->m_rememberedObjects[0] = CAIObjectType::NOONE;
        p->SetCurrAction(CAIAction(87, Names(*pWard), 0, 0, 0));
        p->m_ptGoal = CPoint(-1, -1);
        p->m_nMovePasses = 0;
        EXPECT_EQ(p->ProtectObject(pWard), CGameAIBase::ACTION_INTERRUPTABLE);
        EXPECT_EQ(p->m_ptGoal, CPoint(-1, -1));
    }
    EXPECT_EQ(Creature(CellCentre(30, 30), 128, "ZZHMELEE")->ProtectObject(nullptr), CGameAIBase::ACTION_ERROR);
}
