// CGameSprite's walk out of the area (actions 108, 176, 276 and 277): the unseen creature that
// vanishes at once, the creature already off screen, the one with no free line to any edge point,
// action 176's time limit (also one past what a pass counter reaches), the party member that
// leaves the party first, the walk to the nearer screen edges and the edge scan of a named area.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteFlagOn.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD ESCAPE_TEST_ANIMATION = 0x7F01;
// The view: 320 x 240 pixels from (160, 120) (L 160, T 120, R 480, B 360).
const CRect ESCAPE_VIEW(160, 120, 480, 360);

// A frame of 20 x 40 pixels.
class EscapeTestAnimation : public CreatureTestBed::StepAnimation {
public:
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/) override
    {
        frameRect = { 0, 0, 20, 40 };
        center = { 10, 35 };
    }
};

class CGameSpriteEscapeAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        COmnara& view = m_bed.Area().m_cOmnara;
        view.rViewPort = CRect(0, 0, ESCAPE_VIEW.Width(), ESCAPE_VIEW.Height());
        view.nNewX = ESCAPE_VIEW.left;
        view.nNewY = ESCAPE_VIEW.top;
        Messages().clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    CGameSprite* Creature(const CPoint& pos, BOOL bParty, SHORT nSeen)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ESCAPE_TEST_ANIMATION);
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        if (p != nullptr) {
            p->SetAnimation(new EscapeTestAnimation());
            p->m_nCountdown = nSeen;
            p->m_nExpiryTime = 0xFFFFFFFFu;
        }
        return p;
    }
    // The escaping-flag announcements queued.
    int FlagOns()
    {
        int n = 0;
        for (const auto& p : Messages()) {
            n += dynamic_cast<CMessageSetSpriteFlagOn*>(p.get()) != nullptr ? 1 : 0;
        }
        return n;
    }
    int FlagOffs()
    {
        int n = 0;
        for (const auto& p : Messages()) {
            n += dynamic_cast<CMessageSetSpriteFlagOff*>(p.get()) != nullptr ? 1 : 0;
        }
        return n;
    }
    CreatureTestBed m_bed;
};

} // namespace

// The worked examples: each row is one pass of a new creature.
TEST_F(CGameSpriteEscapeAreaTest, WorkedExamples)
{
    struct Row {
        const char* szCase;
        SHORT nAction;
        CPoint pos;
        BOOL bParty;
        SHORT nSeen;
        SHORT nCount;
        LONG nFirst;
        LONG nSecond;
        const char* szArea;
        BOOL bExplored;
        SHORT nResult;
        BOOL bRemoved;
        CPoint dest; // (-1, -1): the action's destination is left alone
    };
    const CPoint inView(200, 200);
    const CPoint offView(560, 420);
    const Row rows[] = {
        { "108 unseen vanishes", 108, inView, FALSE, 0, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "176 unseen vanishes", 176, inView, FALSE, 0, 0, 5, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "276 unseen vanishes", 276, inView, FALSE, 0, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "277 unseen vanishes", 277, inView, FALSE, 0, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "off screen vanishes", 108, offView, FALSE, 5, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "no free line: vanishes unwalked", 276, inView, FALSE, 5, 0, 0, 0, "", FALSE, CGameAIBase::ACTION_DONE,
            TRUE, CPoint(-1, -1) },
        { "176 with 0 ends at once", 176, inView, FALSE, 5, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "176 with 2 walks at 29", 176, inView, FALSE, 5, 29, 2, 0, "", TRUE, CGameAIBase::ACTION_NORMAL, FALSE,
            CPoint(139, 79) },
        { "176 with 2 ends at 30", 176, inView, FALSE, 5, 30, 2, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "108 ends after 120 passes", 108, inView, FALSE, 5, 120, 0, 0, "", TRUE, CGameAIBase::ACTION_DONE, TRUE,
            CPoint(-1, -1) },
        { "party member unseen: leaves the party, vanishes", 108, inView, TRUE, 0, 0, 0, 0, "", TRUE,
            CGameAIBase::ACTION_DONE, TRUE, CPoint(-1, -1) },
        { "276 walks beyond the nearer edges", 276, inView, FALSE, 5, 0, 0, 0, "", TRUE, CGameAIBase::ACTION_NORMAL,
            FALSE, CPoint(139, 79) },
        { "a marker without a path is reset", 276, inView, FALSE, 5, 0, 0, 1, "", TRUE, CGameAIBase::ACTION_NORMAL,
            FALSE, CPoint(139, 79) },
        { "named area with marker: the edge scan", 276, inView, FALSE, 5, 0, 300, 1, CreatureTestBed::AREA, TRUE,
            CGameAIBase::ACTION_NORMAL, FALSE, CPoint(160, 120) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        if (!row.bExplored) {
            m_bed.Area().m_visibility.UnexploreAll();
        }
        CGameSprite* p = Creature(row.pos, row.bParty, row.nSeen);
        ASSERT_NE(p, nullptr);
        const LONG id = p->m_id;
        ASSERT_EQ(m_bed.Game().GetCharacterPortraitNum(id) != -1, row.bParty);
        p->m_curAction = CAIAction(row.nAction, CPoint(-1, -1), row.nFirst, row.nSecond);
        p->m_curAction.m_string1 = row.szArea;
        p->m_actionCount = row.nCount;
        Messages().clear();
        EXPECT_EQ(p->EscapeArea(nullptr), row.nResult);
        EXPECT_EQ(p->m_bRemoveFromArea != 0, row.bRemoved);
        // Announced on every pass, the last one too.
        EXPECT_EQ(p->m_bEscapingArea, 1);
        EXPECT_EQ(FlagOns(), 1);
        EXPECT_EQ(m_bed.Game().GetCharacterPortraitNum(id), -1);
        EXPECT_EQ(p->m_curAction.m_dest, row.dest);
        // The walk asked for a path to the point; a creature that leaves walks nowhere.
        EXPECT_EQ(p->m_ptGoal, row.bRemoved ? CPoint(-1, -1) : row.dest);
        p->m_ptGoal = CPoint(-1, -1);
        m_bed.Area().m_visibility.ExploreAll();
        p->DropSearchRequest();
        p->ClearPath();
        p->m_bRemoveFromArea = FALSE;
        p->JumpToPoint(36 * 16 + 8, 36 * 12 + 6, FALSE, FALSE, FALSE);
    }
}

// A creature that walks away with no destination expires as soon as nobody sees it; one that is
// already off screen and names an area jumps there (its own area: it is placed at the point) and
// its escaping flag is cleared and announced as cleared.
TEST_F(CGameSpriteEscapeAreaTest, ExpiryAndTheJump)
{
    CGameSprite* p = Creature(CPoint(200, 200), FALSE, 5);
    ASSERT_NE(p, nullptr);
    m_bed.Game().m_worldTime.m_gameTime = 4321;
    p->m_curAction = CAIAction(108, CPoint(-1, -1), 0, 0);
    EXPECT_EQ(p->EscapeArea(nullptr), CGameAIBase::ACTION_NORMAL);
    EXPECT_EQ(p->m_nExpiryTime, 4321u);

    CGameSprite* q = Creature(CPoint(560, 420), FALSE, 5);
    ASSERT_NE(q, nullptr);
    q->m_curAction = CAIAction(108, CPoint(-1, -1), 300 + 8, 250 + 6);
    q->m_curAction.m_string1 = CreatureTestBed::AREA;
    q->m_curAction.m_specificID3 = 4;
    Messages().clear();
    EXPECT_EQ(q->EscapeArea(nullptr), CGameAIBase::ACTION_DONE);
    EXPECT_FALSE(q->m_bRemoveFromArea);
    EXPECT_EQ(q->m_bEscapingArea, 0);
    EXPECT_EQ(FlagOns(), 1);
    EXPECT_EQ(FlagOffs(), 1);
    EXPECT_EQ(q->GetArea(), &m_bed.Area());
    EXPECT_EQ(q->m_pos.x / 16, (300 + 8) / 16);
    EXPECT_EQ(q->m_pos.y / 12, (250 + 6) / 12);
    EXPECT_EQ(q->m_nExpiryTime, 0xFFFFFFFFu);
}

// Action 176 with 200,000,000 seconds: 3,000,000,000 passes, past a 32-bit count and past what the
// pass counter reaches, so time never ends the walk (a 32-bit product would have wrapped below 0
// and ended it at once); one log line tells so, on the first pass only.
TEST_F(CGameSpriteEscapeAreaTest, ATimeLimitPastTheCounterIsComputedInSixtyFourBits)
{
    CGameSprite* p = Creature(CPoint(200, 200), FALSE, 5);
    ASSERT_NE(p, nullptr);
    ErrLogCapture log;
    p->m_curAction = CAIAction(176, CPoint(-1, -1), 200000000, 0);
    p->m_actionCount = 0;
    EXPECT_EQ(p->EscapeArea(nullptr), CGameAIBase::ACTION_NORMAL);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_NE(log.NewText().find("EscapeArea"), std::string::npos);
    log.Mark();
    p->m_actionCount = 32767;
    EXPECT_EQ(p->EscapeArea(nullptr), CGameAIBase::ACTION_NORMAL);
    EXPECT_FALSE(p->m_bRemoveFromArea);
    EXPECT_EQ(log.NewLines(), 0);
}
