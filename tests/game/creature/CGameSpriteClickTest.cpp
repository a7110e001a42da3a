// CGameSprite: the player's clicks on a creature against the cursor shown over it (the two must
// agree case by case), the pointer test, the tooltip, and the sighting of creatures by the party.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CMessageAddAction.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "WalkBed.h"

namespace {

// What a click did.
enum EOutcome { NOTHING, SELECTED, ATTACKED, TALKED, GROUND, THIEVING, GUARDED, SPOKE };

// The state word of both statistics records.
void SetState(CGameSprite& c, DWORD dwState)
{
    c.m_derivedStats.m_generalState = dwState;
    c.m_tempStats.m_generalState = dwState;
}

const char* OutcomeName(EOutcome e)
{
    static const char* const NAMES[] = { "nothing", "selected", "attacked", "talked", "ground", "thieving", "guarded",
        "spoke" };
    return NAMES[e];
}

class CGameSpriteClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (LONG& id : Game().m_characterPortraits) {
            id = -1;
        }
        Group().RemoveAll();
        Game().m_cOptions.m_toolTips = 100;
        Game().m_cOptions.m_nSelectionSoundsFrequency = 3;
        m_pSavedEngine = g_pTavrelTessel->m_pActiveEngine;
        g_pTavrelTessel->m_pActiveEngine = g_pTavrelTessel->GetScreenWorld();
        // The pointer (its calls are recorded).
        m_pCursor = std::make_unique<COmnCursor>();
        g_pTavrelTessel->m_pObjectCursor = m_pCursor.get();
    }
    void TearDown() override
    {
        Group().RemoveAll();
        Game().m_nState = 0;
        g_pTavrelTessel->m_pActiveEngine = m_pSavedEngine;
        g_pTavrelTessel->m_pObjectCursor = nullptr;
        m_pCursor.reset();
        CTestCallLog::Clear();
    }

    COmnGame& Game() { return m_bed.m_bed.Game(); }
    CAIGroup& Group() { return *Game().GetGroup(); }
    // A party member at portrait n (EA 2).
    CGameSprite& PartyMember(INT n, const CPoint& pos)
    {
        CGameSprite& c = m_bed.Add(pos, 9, 2, 0);
        Game().m_characterPortraits[n] = c.m_id;
        Game().m_characters[n] = c.m_id;
        Game().m_nCharacters = static_cast<SHORT>(std::max<INT>(Game().m_nCharacters, n + 1));
        c.m_nCountdown = 10;
        return c;
    }

    // The cursor the creature shows now: "<number>" or "<number> grey".
    std::string CursorOver(CGameSprite& c)
    {
        CTestCallLog::Clear();
        c.SetCursor(0);
        const std::vector<std::string> a = CTestCallLog::EntriesStartingWith("COmnCursor::SetCursor ");
        if (a.empty()) {
            return "none";
        }
        std::string s = a.back().substr(std::string("COmnCursor::SetCursor ").size());
        s = s.substr(0, s.find(' '));
        if (CTestCallLog::Count("COmnCursor::SetGreyScale 1") > 0) {
            s += " grey";
        }
        return s;
    }

    // A left click on the creature and what came of it for the leader.
    EOutcome Click(CGameSprite& c, CGameSprite& leader)
    {
        m_bed.ClearMessages();
        const BOOL bWasSelected = c.m_bSelected;
        const SHORT nCycle = c.m_nSoundSetCycle;
        const CPoint pt = c.m_pos;
        Game().m_ptLastOrder = CPoint(-1, -1);
        c.OnLeftClick(pt);
        for (CMessageAddAction* p : m_bed.Messages<CMessageAddAction>(leader.m_id)) {
            switch (p->m_action.m_actionID) {
            case 3:
                return ATTACKED;
            case 25:
                return THIEVING;
            case 87:
                return GUARDED;
            case 139:
                return TALKED;
            default:
                break;
            }
        }
        if (!m_bed.Messages<CMessageSetDialogTimer>(c.m_id).empty()) {
            return TALKED;
        }
        if (Game().m_ptLastOrder == pt) {
            return GROUND;
        }
        if (c.m_bSelected && !bWasSelected) {
            return SELECTED;
        }
        if (c.m_nSoundSetCycle != nCycle) {
            return SPOKE;
        }
        return NOTHING;
    }

    WalkBed m_bed;
    CEngine* m_pSavedEngine = nullptr;
    std::unique_ptr<COmnCursor> m_pCursor;
};

} // namespace

// Each row: the creature, the bar, the targeting state and the selection; the cursor shown over the
// creature and what a left click then does agree.
TEST_F(CGameSpriteClickTest, TheClickAndTheCursorAgree)
{
    enum ETarget { HOSTILE, NEUTRAL, EA28, UNSEEN_HOSTILE, OTHER_MEMBER, LEADER };
    struct SCase {
        const char* szCase;
        ETarget eTarget;
        INT nBar;
        SHORT nMode;
        INT nCursor;
        BOOL bGroup;
        std::string sCursor;
        EOutcome eClick;
        BOOL bModeEnds;
    } cases[] = {
        { "hostile: attack", HOSTILE, 1, 0, 0, TRUE, "12", ATTACKED, FALSE },
        { "neutral: talk", NEUTRAL, 1, 0, 0, TRUE, "18", TALKED, FALSE },
        { "EA 28: attack", EA28, 1, 0, 0, TRUE, "12", ATTACKED, FALSE },
        { "unseen hostile: the ground", UNSEEN_HOSTILE, 1, 0, 0, TRUE, "4", GROUND, FALSE },
        { "nothing selected: a hostile creature", HOSTILE, 0, 0, 0, FALSE, "0", NOTHING, FALSE },
        { "nothing selected: a party member is selected", OTHER_MEMBER, 0, 0, 0, FALSE, "0", SELECTED, FALSE },
        { "empty group: the neutral creature speaks", NEUTRAL, 1, 0, 0, FALSE, "0", SPOKE, FALSE },
        { "another party member of ours: selected", OTHER_MEMBER, 1, 0, 0, TRUE, "0", SELECTED, FALSE },
        { "attack targeting on a hostile", HOSTILE, 1, 2, 12, TRUE, "12", ATTACKED, TRUE },
        { "attack targeting on the only selected member", LEADER, 1, 2, 12, TRUE, "12 grey", NOTHING, FALSE },
        { "talk targeting on a neutral", NEUTRAL, 1, 2, 18, TRUE, "18", TALKED, TRUE },
        { "thieving targeting on a neutral", NEUTRAL, 1, 2, 40, TRUE, "40", THIEVING, TRUE },
        { "thieving targeting (36) on a neutral", NEUTRAL, 1, 2, 36, TRUE, "40", THIEVING, TRUE },
        { "thieving targeting on a selected member", LEADER, 1, 2, 40, TRUE, "40 grey", NOTHING, FALSE },
        { "guard targeting", NEUTRAL, 1, 3, 0, TRUE, "16", GUARDED, TRUE },
    };
    CGameSprite& leader = PartyMember(0, CPoint(100, 100));
    CGameSprite& other = PartyMember(1, CPoint(140, 100));
    CGameSprite& hostile = m_bed.Add(CPoint(300, 200), 9, 255, 0);
    CGameSprite& neutral = m_bed.Add(CPoint(340, 200), 9, 128, 0);
    CGameSprite& ea28 = m_bed.Add(CPoint(380, 200), 9, 28, 0);
    neutral.m_baseStats.m_soundSet[26] = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        for (CGameSprite* p : { &leader, &other }) {
            if (p->m_bSelected) {
                p->Unselect();
            }
        }
        Group().RemoveAll();
        if (c.bGroup) {
            leader.Select();
        }
        CGameSprite* pTarget = nullptr;
        switch (c.eTarget) {
        case HOSTILE:
        case UNSEEN_HOSTILE:
            pTarget = &hostile;
            break;
        case NEUTRAL:
            pTarget = &neutral;
            break;
        case EA28:
            pTarget = &ea28;
            break;
        case OTHER_MEMBER:
            pTarget = &other;
            break;
        case LEADER:
            pTarget = &leader;
            break;
        }
        pTarget->m_nCountdown = c.eTarget == UNSEEN_HOSTILE ? 0 : 10;
        Game().m_cButtonArray.m_nState = c.nBar;
        Game().m_nState = c.nMode;
        Game().m_nActionButtonMode = static_cast<BYTE>(c.nCursor);
        Game().m_iLastOrderTarget = -1;
        EXPECT_EQ(CursorOver(*pTarget), c.sCursor);
        const EOutcome eClick = Click(*pTarget, leader);
        EXPECT_STREQ(OutcomeName(eClick), OutcomeName(c.eClick));
        EXPECT_EQ(Game().m_nState.load() == 0, c.nMode == 0 || c.bModeEnds) << Game().m_nState.load();
    }
    // The same hostile creature clicked again gives no second attack until the group changes; a
    // creature of EA 28 is attacked on every click.
    Game().m_nState = 0;
    Game().m_cButtonArray.m_nState = 1;
    Group().RemoveAll();
    leader.Select();
    hostile.m_nCountdown = 10;
    EXPECT_EQ(Click(hostile, leader), ATTACKED);
    EXPECT_EQ(Click(hostile, leader), NOTHING);
    Group().m_bChanged = TRUE;
    EXPECT_EQ(Click(hostile, leader), ATTACKED);
    EXPECT_EQ(Click(ea28, leader), ATTACKED);
    EXPECT_EQ(Click(ea28, leader), ATTACKED);
    // An unknown pending cursor takes the object's operation, with one log line.
    ErrLogCapture log;
    Game().m_nState = 2;
    Game().m_nActionButtonMode = 99;
    EXPECT_EQ(CursorOver(neutral), "99 grey");
    EXPECT_EQ(Click(neutral, leader), NOTHING);
    EXPECT_EQ(log.NewLines(), 2);
}

// A right click on a visible creature makes it say its selection line, forced; on one nobody sees
// it is the ground's (a targeting mode ends).
TEST_F(CGameSpriteClickTest, RightClick)
{
    CGameSprite& leader = PartyMember(0, CPoint(100, 100));
    leader.Select();
    CGameSprite& neutral = m_bed.Add(CPoint(340, 200), 9, 128, 0);
    neutral.m_baseStats.m_soundSet[26] = 1;
    Game().m_cOptions.m_nSelectionSoundsFrequency = 1;
    Game().m_nState = 2;
    neutral.m_nCountdown = 10;
    neutral.OnRightClick(neutral.m_pos);
    EXPECT_EQ(neutral.m_nSoundSetCycle, 1);
    EXPECT_EQ(Game().m_nState, 2);
    neutral.m_nCountdown = 0;
    neutral.OnRightClick(neutral.m_pos);
    EXPECT_EQ(neutral.m_nSoundSetCycle, 1);
    EXPECT_EQ(Game().m_nState, 0);
}

// The pointer is over a creature in its animation's rectangle cut by the flattened circle of the
// rectangle's right edge or on its figure as drawn, and never over a dead, unseen or disabled creature or a shimmering
// invisible one of EA above 15.
TEST_F(CGameSpriteClickTest, PointerOverTheCreature)
{
    CGameSprite& c = m_bed.Add(CPoint(300, 200), 9, 128, 0);
    c.m_nCountdown = 10;
    RECT* pBox = c.GetAnimation()->GetBoundingRect();
    *pBox = RECT { -16, -12, 16, 12 };
    struct SCase {
        const char* szCase;
        CPoint d;
        BOOL bOver;
    } cases[] = {
        { "the feet", { 0, 0 }, TRUE },
        { "the right edge", { 16, 0 }, TRUE },
        { "past the right edge", { 17, 0 }, FALSE },
        { "the bottom edge", { 0, 12 }, TRUE },
        { "a corner of the rectangle, outside the circle", { 15, 11 }, FALSE },
        { "inside both", { 10, 6 }, TRUE },
    };
    for (const SCase& k : cases) {
        EXPECT_EQ(c.IsOver(CPoint(c.m_pos.x + k.d.x, c.m_pos.y + k.d.y)), k.bOver) << k.szCase;
    }
    // The figure as drawn counts too: a frame 20 wide and 50 high standing on the feet (its centre
    // point at (10, 48) of the frame) covers (-10, -48) to (9, 1) round them.
    WalkBed::Anim(c).m_rFrame = RECT { 0, 0, 20, 50 };
    WalkBed::Anim(c).m_ptCenter = POINT { 10, 48 };
    const SCase figure[] = {
        { "the head", { 0, -45 }, TRUE },
        { "the body's left edge", { -10, -20 }, TRUE },
        { "past the body's right edge, above the circle", { 10, -20 }, FALSE },
        { "well above the head", { 0, -56 }, FALSE },
        { "the feet still", { 0, 0 }, TRUE },
        { "past the right edge at the feet", { 17, 0 }, FALSE },
    };
    for (const SCase& k : figure) {
        EXPECT_EQ(c.IsOver(CPoint(c.m_pos.x + k.d.x, c.m_pos.y + k.d.y)), k.bOver) << k.szCase;
    }
    struct SState {
        const char* szCase;
        void (*pfnSet)(CGameSprite&);
        BOOL bOver;
    } states[] = {
        { "unseen", [](CGameSprite& s) { s.m_nCountdown = 0; }, FALSE },
        { "disabled", [](CGameSprite& s) { s.m_bEnabled = FALSE; }, FALSE },
        { "dead", [](CGameSprite& s) { SetState(s, 0x800); }, FALSE },
        { "shimmering invisible, EA 128", [](CGameSprite& s) {
             s.m_bInvisibleShimmer = 1;
             SetState(s, 0x10);
         },
            FALSE },
        { "shimmering invisible, EA 15", [](CGameSprite& s) {
             s.m_bInvisibleShimmer = 1;
             SetState(s, 0x10);
             s.m_typeAI.m_ea = 15;
         },
            TRUE },
        { "statistic 169", [](CGameSprite& s) {
             s.m_derivedStats.m_nStat169 = 1;
             s.m_tempStats.m_nStat169 = 1;
         },
            FALSE },
    };
    for (const SState& k : states) {
        c.m_nCountdown = 10;
        c.m_bEnabled = TRUE;
        SetState(c, 0);
        c.m_bInvisibleShimmer = 0;
        c.m_typeAI.m_ea = 128;
        c.m_derivedStats.m_nStat169 = 0;
        c.m_tempStats.m_nStat169 = 0;
        k.pfnSet(c);
        EXPECT_EQ(c.IsOver(c.m_pos), k.bOver) << k.szCase;
    }
}

// Sighting by the party: the first hostile creature seen asks for the automatic pause and is
// counted; a second is only counted; an invisible one sends the trigger uncounted; no trigger while
// the countdown runs; a creature nobody can see changes nothing.
TEST_F(CGameSpriteClickTest, SightingByTheParty)
{
    // A party member tracked by the area's sight map (it joins the party before the area).
    CGameSprite* pWatcher = m_bed.m_bed.AddPartyMember(CreatureTestBed::Creature(0x7F01), CPoint(100, 100));
    ASSERT_NE(pWatcher, nullptr);
    CGameSprite& watcher = *pWatcher;
    ASSERT_TRUE(m_bed.m_bed.Area().m_visibility.IsCharacterIdOnMap(watcher.m_id));
    watcher.m_nVisualRange = 14;
    Game().m_cOptions.m_nAutoPauseState = 0x80;
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    struct SCase {
        const char* szCase;
        BYTE nEA;
        DWORD dwState;
        CPoint pos;
        SHORT nCountBefore;
        SHORT nCountdownBefore;
        BOOL bPause;
        SHORT nCountAfter;
        BOOL bTrigger;
        SHORT nCountdownAfter;
    } cases[] = {
        { "first hostile", 255, 0, { 200, 150 }, 0, 0, TRUE, 1, TRUE, 32 },
        { "second hostile", 255, 0, { 200, 150 }, 1, 0, FALSE, 2, TRUE, 32 },
        { "invisible hostile", 255, 0x10, { 200, 150 }, 0, 0, FALSE, 0, TRUE, 32 },
        { "seen again while the countdown runs", 255, 0, { 200, 150 }, 0, 5, TRUE, 1, FALSE, 32 },
        { "neutral", 128, 0, { 200, 150 }, 0, 0, FALSE, 0, TRUE, 32 },
        { "out of sight", 255, 0, { 620, 480 }, 0, 5, FALSE, 0, FALSE, 5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& seen = m_bed.Add(c.pos, 9, c.nEA, 0);
        SetState(seen, c.dwState);
        seen.m_bSeenCounted = FALSE;
        seen.m_nCountdown = c.nCountdownBefore;
        m_bed.m_bed.Area().m_nCreatureCount4 = c.nCountBefore;
        pWorld->m_nAutoPauseObjectId = -1;
        m_bed.ClearMessages();
        seen.CheckSeenByParty();
        EXPECT_EQ(pWorld->m_nAutoPauseObjectId == watcher.m_id, c.bPause);
        EXPECT_EQ(m_bed.m_bed.Area().m_nCreatureCount4, c.nCountAfter);
        EXPECT_EQ(seen.m_bSeenCounted, c.nCountAfter > c.nCountBefore);
        const std::vector<CMessageSetTrigger*> aSent = m_bed.Messages<CMessageSetTrigger>(watcher.m_id);
        ASSERT_EQ(aSent.size(), c.bTrigger ? 1u : 0u);
        if (c.bTrigger) {
            EXPECT_EQ(aSent[0]->m_trigger.m_triggerID, 0x33);
            EXPECT_EQ(aSent[0]->m_sourceId, seen.m_id);
        }
        EXPECT_EQ(seen.m_nCountdown, c.nCountdownAfter);
        seen.RemoveFromArea();
    }
    // The party member itself is never looked for.
    watcher.m_nCountdown = 3;
    watcher.CheckSeenByParty();
    EXPECT_EQ(watcher.m_nCountdown, 32);
}

// The tooltip measures its text: a display with the fonts and the pointer's cells.
class CGameSpriteTooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        m_bed.World().App().ReadIniFonts();
        m_pCursor = std::make_unique<COmnCursor>();
        m_bed.World().App().m_pObjectCursor = m_pCursor.get();
        m_pCursor->LoadCursors();
    }
    void TearDown() override
    {
        m_bed.World().App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
        m_bed.StopDisplay();
        CTestCallLog::Clear();
    }

    CreatureTestBed m_bed;
    std::unique_ptr<COmnCursor> m_pCursor;
};

// The tooltip: a party member's name with its hit points; a hostile creature's name with one of
// the seven health descriptions; a neutral creature's name alone.
TEST_F(CGameSpriteTooltipTest, NameWithHitPointsOrHealth)
{
    CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(0x7F01), CPoint(100, 100));
    CGameSprite* pOther = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(300, 200));
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pOther, nullptr);
    CGameSprite& member = *pMember;
    CGameSprite& other = *pOther;
    struct SCase {
        const char* szCase;
        CGameSprite* p;
        BYTE nEA;
        SHORT nCurrent;
        SHORT nMax;
        DWORD dwHeaderState;
        std::string sShown;
    } cases[] = {
        { "party member", &member, 2, 7, 9, 0, "1234 7/9" },
        { "unhurt hostile", &other, 255, 9, 9, 0, "1234 #38551" },
        { "hostile above three quarters", &other, 255, 7, 9, 0, "1234 #38552" },
        { "hostile at half", &other, 255, 5, 10, 0, "1234 #38554" },
        { "hostile near death", &other, 255, 1, 10, 0, "1234 #38555" },
        { "hostile turned to stone", &other, 255, 0, 10, 0x80, "1234 #38043" },
        { "hostile dead", &other, 255, 0, 10, 0, "1234 #4670" },
        { "neutral", &other, 128, 5, 10, 0, "1234 " },
    };
    for (const SCase& c : cases) {
        c.p->m_typeAI.m_ea = c.nEA;
        c.p->m_baseStats.m_name = 1234;
        c.p->m_baseStats.m_apparentName = 1234;
        c.p->m_baseStats.m_hitPoints = c.nCurrent;
        c.p->m_baseStats.m_generalState = c.dwHeaderState;
        c.p->m_derivedStats.m_nMaxHitPoints = c.nMax;
        c.p->m_tempStats.m_nMaxHitPoints = c.nMax;
        CTestCallLog::Clear();
        c.p->GetTooltip(nullptr);
        const std::vector<std::string> a = CTestCallLog::EntriesStartingWith("COmnCursor::ShowToolTipText ");
        ASSERT_EQ(a.size(), 1u) << c.szCase;
        EXPECT_EQ(a[0].substr(std::string("COmnCursor::ShowToolTipText ").size()), c.sShown) << c.szCase;
    }
}
