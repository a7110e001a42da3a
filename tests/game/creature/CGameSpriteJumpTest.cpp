// CGameSprite's instant moves: where a jump lands (the point, the corner of the nearest open cell,
// statistic 75, the area's edges), its marks, walking, push-aside and announcement, and action 48
// taking the familiars along.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD JUMP_TEST_ANIMATION = 0x7F01;

// The step animation that can walk, with a frame of 20 x 40 pixels (so that it is on screen
// inside the view).
class JumpTestAnimation : public CreatureTestBed::StepAnimation {
public:
    JumpTestAnimation()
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


// Open cells, with a closed block (code 0) over cells x 10-13, y 10-12.
std::vector<std::string> JumpRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 10; y <= 12; y++) {
        for (int x = 10; x <= 13; x++) {
            a[y][x] = '0';
        }
    }
    return a;
}

class CGameSpriteJumpTest : public ::testing::Test {
protected:
    CGameSpriteJumpTest()
        : m_bed(JumpRows())
    {
    }
    void SetUp() override
    {
        m_bed.Build();
        Messages().clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    template <typename T>
    int Count(LONG idTarget)
    {
        int n = 0;
        for (const auto& p : Messages()) {
            n += dynamic_cast<T*>(p.get()) != nullptr && p->m_targetId == idTarget ? 1 : 0;
        }
        return n;
    }
    // A creature of size 3 in the area at pos (marked in the search map).
    CGameSprite* Creature(const CPoint& pos, BOOL bParty = FALSE)
    {
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(JUMP_TEST_ANIMATION);
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        if (p == nullptr) {
            return nullptr;
        }
        p->SetAnimation(new JumpTestAnimation());
        p->UpdateEffectsAndStats();
        p->RemoveFromSearchMap();
        p->AddToSearchMap();
        return p;
    }
    CreatureTestBed m_bed;
};

} // namespace

// The point itself when its cell is open (even a point left of the area, in the cell of its
// clamped copy); the corner of the nearest open cell when it is closed, or past the right edge;
// the closed point itself under statistic 75. The marks and the exact position go along.
TEST_F(CGameSpriteJumpTest, LandsOnThePointOrTheCornerOfTheNearestOpenCell)
{
    CGameSprite* p = Creature(CPoint(500, 400));
    ASSERT_NE(p, nullptr);
    const CSearchBitmap& map = m_bed.Area().m_search;
    const CPoint nearestToBlock = map.GetNearestOpenSquare(CPoint(11, 11), p->GetVisibleTerrainTable(), 3, -1);
    ASSERT_NE(nearestToBlock, CPoint(11, 11));
    struct Row {
        const char* szCase;
        CPoint to;
        LONG nStat75;
        CPoint expected;
    };
    const Row rows[] = {
        { "open", CPoint(300, 200), 0, CPoint(300, 200) },
        { "closed", CPoint(185, 137), 0, CPoint(nearestToBlock.x * 16, nearestToBlock.y * 12) },
        { "closed, statistic 75", CPoint(185, 137), 1, CPoint(185, 137) },
        { "left of the area, same cell as its clamped copy", CPoint(-5, 100), 0, CPoint(-5, 100) },
        { "past the right edge", CPoint(650, 100), 0, CPoint(39 * 16, 8 * 12) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        p->JumpToPoint(500, 400, FALSE, FALSE, FALSE);
        p->GetActiveStats()->m_nStat75 = row.nStat75;
        EXPECT_EQ(p->JumpToPoint(row.to.x, row.to.y, FALSE, FALSE, FALSE), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(p->m_pos, row.expected);
        EXPECT_EQ(p->m_posExact, CPoint(row.expected.x * 1024, row.expected.y * 4096 / 3));
        EXPECT_TRUE(p->m_bInSearchMap);
        EXPECT_EQ(p->m_searchMapCell, CPoint(row.expected.x / 16, row.expected.y / 12));
        p->GetActiveStats()->m_nStat75 = 0;
    }
    // The old cell was given back: the creature can jump home again.
    p->JumpToPoint(500, 400, FALSE, FALSE, FALSE);
    EXPECT_EQ(p->m_pos, CPoint(500, 400));
}

// A second creature standing on the point pushes the jumper to the nearest open cell; a creature
// outside any area is refused and stays as it was.
TEST_F(CGameSpriteJumpTest, AnOccupiedPointAndNoArea)
{
    CGameSprite* pStanding = Creature(CPoint(200, 150));
    CGameSprite* p = Creature(CPoint(400, 300));
    ASSERT_NE(pStanding, nullptr);
    ASSERT_NE(p, nullptr);
    p->JumpToPoint(200, 150, FALSE, FALSE, FALSE);
    EXPECT_NE(p->m_pos, CPoint(200, 150));
    EXPECT_EQ(p->m_pos.x % 16, 0);
    EXPECT_EQ(p->m_pos.y % 12, 0);

    CGameSprite* pLoose = m_bed.NewCreature(CreatureTestBed::Creature(JUMP_TEST_ANIMATION), CPoint(50, 60));
    ASSERT_NE(pLoose, nullptr);
    const CPoint before = pLoose->m_pos;
    EXPECT_EQ(pLoose->JumpToPoint(300, 300, TRUE, FALSE, TRUE), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(pLoose->m_pos, before);
    EXPECT_EQ(Count<CMessageSpriteUpdate>(pLoose->m_id), 0);
}

// Walking, push-aside and the announcement by the three flags.
TEST_F(CGameSpriteJumpTest, TheFlagsKeepOrStopTheWalkCancelThePushAndAnnounce)
{
    struct Row {
        const char* szCase;
        BOOL bSameSpot;
        BOOL bSendUpdate;
        BOOL bKeepMoving;
        BOOL bCancelBump;
        int nStops;
        BOOL bRequestKept;
        BOOL bPushKept;
        int nUpdates;
    };
    const Row rows[] = {
        { "in place, keep moving", TRUE, FALSE, TRUE, FALSE, 0, TRUE, TRUE, 0 },
        { "in place, stop", TRUE, FALSE, FALSE, FALSE, 1, FALSE, TRUE, 0 },
        { "moved, keep moving", FALSE, TRUE, TRUE, FALSE, 1, TRUE, TRUE, 1 },
        { "moved, cancel the push", FALSE, TRUE, FALSE, TRUE, 1, FALSE, FALSE, 1 },
        { "in place, cancel the push", TRUE, FALSE, FALSE, TRUE, 1, FALSE, TRUE, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature(CPoint(104, 102));
        ASSERT_NE(p, nullptr);
        // A search toward the far side of the block (a request) and a path being walked.
        p->StartWalking(CPoint(250, 135), FALSE);
        ASSERT_NE(p->m_currentSearchRequest, nullptr);
        p->m_pPath = new DWORD[2] { (319 - 8) * 320 + 6, (319 - 9) * 320 + 6 };
        p->m_nPath = 2;
        p->m_nPushedCountdown = 3;
        p->m_cellPushedFrom = CPoint(5, 5);
        Messages().clear();
        const CPoint to = row.bSameSpot ? p->m_pos : CPoint(300, 302);
        p->JumpToPoint(to.x, to.y, row.bSendUpdate, row.bKeepMoving, row.bCancelBump);
        EXPECT_EQ(Count<CMessageStopMoving>(p->m_id), row.nStops);
        EXPECT_EQ(p->m_currentSearchRequest != nullptr, row.bRequestKept);
        EXPECT_EQ(p->m_nPushedCountdown != 0, row.bPushKept);
        EXPECT_EQ(p->m_cellPushedFrom == CPoint(5, 5), row.bPushKept);
        EXPECT_EQ(Count<CMessageSpriteUpdate>(p->m_id), row.nUpdates);
        p->DropSearchRequest();
        p->ClearPath();
        // Out of the next row's way.
        p->JumpToPoint(600, 450, FALSE, FALSE, FALSE);
    }
}

// Action 48: the party's first character sends the jump to every familiar, in list order; any
// other creature only jumps.
TEST_F(CGameSpriteJumpTest, TheFirstCharacterTakesItsFamiliarsAlong)
{
    CGameSprite* pLeader = Creature(CPoint(100, 100), TRUE);
    CGameSprite* pSecond = Creature(CPoint(150, 100), TRUE);
    CGameSprite* pFamiliarA = Creature(CPoint(100, 200));
    CGameSprite* pFamiliarB = Creature(CPoint(150, 200));
    ASSERT_NE(pLeader, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pFamiliarA, nullptr);
    ASSERT_NE(pFamiliarB, nullptr);
    ASSERT_EQ(m_bed.Game().GetCharacterId(0), pLeader->m_id);
    COmnGame& game = m_bed.Game();
    game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pFamiliarA->m_id)));
    game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pFamiliarB->m_id)));
    struct Row {
        CGameSprite* pJumper;
        int nSent;
    };
    const Row rows[] = { { pSecond, 0 }, { pFamiliarA, 0 }, { pLeader, 2 } };
    LONG x = 300;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSent);
        Messages().clear();
        row.pJumper->SetCurrAction(CAIAction(48, CPoint(x, 250), 0, 0));
        EXPECT_EQ(row.pJumper->JumpToPointAction(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(row.pJumper->m_pos, CPoint(x, 250));
        std::vector<LONG> targets;
        for (const auto& pMessage : Messages()) {
            if (auto* pAdd = dynamic_cast<CMessageAddAction*>(pMessage.get())) {
                EXPECT_EQ(pAdd->m_action.m_actionID, 48);
                EXPECT_EQ(pAdd->m_action.m_dest, CPoint(x, 250));
                EXPECT_EQ(pAdd->m_callerId, row.pJumper->m_id);
                targets.push_back(pAdd->m_targetId);
            }
        }
        if (row.nSent == 0) {
            EXPECT_TRUE(targets.empty());
        } else {
            EXPECT_EQ(targets, (std::vector<LONG> { pFamiliarA->m_id, pFamiliarB->m_id }));
        }
        x += 60;
    }
    game.m_lstFamiliars.RemoveAll();
}
