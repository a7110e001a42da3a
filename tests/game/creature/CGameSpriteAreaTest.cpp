// CGameSprite: entering and leaving an area: registration by list type, the extra-creature
// variables, the party's sight counter, what a leaving creature keeps, and its ambient sound.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetVariable.h"
#include "CObjectMarker.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CWarningRecorder.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

// An animation id that the factory answers with a family of its own for every creature.
constexpr WORD GAME_SPRITE_AREA_ANIMATION = 0x7F01;
constexpr DWORD STATE_SLEEPING = 0x1;
// Creature() also writes zero hit points for a record that carries this bit.
constexpr DWORD STATE_DEAD = 0x800;

// The tests share the helpers and the bed below, but each test runs on its own fixture object.
// Cases looped within one test share a single area, so the loops undo their own entries or reset
// what they count.
class CGameSpriteAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wave has to be in the record set before Build() makes the game from it; the footstep
        // test names it as its ambient sound.
        m_bed.Set().Record("AMB01", "WAV", CreatureTestBed::SilentWave());
        m_bed.Build();
        // The log and the queue are emptied after Build(), so that nothing recorded or sent while
        // the bed was set up reaches a test.
        CTestCallLog::Clear();
        Messages().clear();
    }

    // This is the live queue, not a copy, and it owns its messages: a raw pointer taken from it is
    // good only while the message stays queued.
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // Looks the marker up in the object table by the id the area holds. The result is null when
    // the share fails, so tests assert on it before the first use. The cast is unchecked and
    // relies on that id naming a CObjectMarker.
    CObjectMarker* Marker()
    {
        CGameObject* pObject = nullptr;
        CGameArea& area = m_bed.Area();
        if (m_bed.Game().m_cObjectArray.GetShare(area.m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        return static_cast<CObjectMarker*>(pObject);
    }

    // Reads the dynamic cost of the search cell under a point. Cells are 16 by 12 pixels and
    // stored row by row: (40, 90) is column 2, row 7, so the index is 7 * cx + 2. There is no
    // range check, so the point must lie inside the area.
    BYTE SearchMark(const CPoint& pos)
    {
        CSearchBitmap& map = m_bed.Area().m_search;
        const LONG x = pos.x / 16;
        const LONG y = pos.y / 12;
        return map.m_pDynamicCost[y * map.m_gridSquareDimensions.cx + x];
    }

    // A creature with a step animation in place of its family's, not in an area yet.
    CGameSprite* Creature(DWORD dwState, BYTE nGender, const CPoint& pos)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(GAME_SPRITE_AREA_ANIMATION);
        cre.nState = dwState;
        cre.nGender = nGender;
        // A dead creature gets no hit points, so that its record agrees with its state bit.
        if ((dwState & STATE_DEAD) != 0) {
            cre.nHitPoints = 0;
        }
        CGameSprite* p = m_bed.NewCreature(cre, pos);
        // A failed creation is passed on as null, and the calling test's ASSERT_NE reports it.
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
        }
        return p;
    }

    CreatureTestBed m_bed;
};

// The list type decides first, then the state. The front list takes both living and dead into the
// search map but marks only the living; the back list does both for a sleeper and otherwise counts
// the creature in its cell; the top list registers nothing.
TEST_F(CGameSpriteAreaTest, EnteringRegistersByListTypeAndState)
{
    struct Case {
        const char* szName;
        DWORD dwState;
        BYTE nList;
        BOOL bSearchMap;
        BOOL bMarker;
        BOOL bCreatureCell;
    };
    const Case cases[] = {
        { "alive, front", 0, CGameObject::LIST_FRONT, TRUE, TRUE, FALSE },
        { "dead, front", STATE_DEAD, CGameObject::LIST_FRONT, TRUE, FALSE, FALSE },
        { "sleeping, back", STATE_SLEEPING, CGameObject::LIST_BACK, TRUE, TRUE, FALSE },
        { "awake, back", 0, CGameObject::LIST_BACK, FALSE, FALSE, TRUE },
        { "dead, back", STATE_DEAD, CGameObject::LIST_BACK, FALSE, FALSE, TRUE },
        { "top", 0, CGameObject::LIST_TOP, FALSE, FALSE, FALSE },
    };
    INT n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Each case stands somewhere else, (40, 90), then (104, 150), then (168, 90), so the marks
        // of one case are not read by the next.
        const CPoint pos(40 + 64 * n, 90 + 60 * (n % 2));
        n++;
        CGameSprite* p = Creature(c.dwState, 1, pos);
        ASSERT_NE(p, nullptr);
        const LONG id = p->m_id;
        p->AddToArea(&m_bed.Area(), pos, 0, c.nList);
        EXPECT_EQ(p->GetArea(), &m_bed.Area());
        // The cost and the counts are compared as zero or not zero, since the case tells whether a
        // registration exists and not how large it is.
        EXPECT_EQ(SearchMark(pos) != 0, c.bSearchMap != FALSE);
        ASSERT_NE(Marker(), nullptr);
        EXPECT_EQ(Marker()->IsMarked(id) != FALSE, c.bMarker != FALSE);
        EXPECT_EQ(m_bed.Area().GetCreatureCellCount(pos) != 0, c.bCreatureCell != FALSE);
        // Leaving takes every registration back (the creature is kept).
        p->m_bDeleteOnRemove = FALSE;
        p->RemoveFromArea();
        EXPECT_EQ(SearchMark(pos), 0);
        EXPECT_FALSE(Marker()->IsMarked(id));
        EXPECT_EQ(m_bed.Area().GetCreatureCellCount(pos), 0);
        // With deletion on removal switched off the creature outlives RemoveFromArea(), so the
        // test must free it. Its id leaves the object table first; otherwise the table would still
        // hold a pointer to freed memory.
        m_bed.Game().m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, -1);
        delete p;
    }
}

// A placed creature registers in the search map and the markers but joins no area list itself;
// the list position its caller hands over is kept as its own.
TEST_F(CGameSpriteAreaTest, APlacedCreatureRegistersWithoutJoiningTheAreasLists)
{
    // Created away from the target point, so that the position check below shows that
    // PlaceInArea() moved it.
    CGameSprite* p = Creature(0, 1, CPoint(10, 10));
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    const CPoint pos(200, 120);
    // The 3 is the height and the final 1 arrives in m_bInfravisionCounted. The 0 before it means
    // that no list node is handed over.
    EXPECT_EQ(p->PlaceInArea(&m_bed.Area(), pos.x, pos.y, 3, CGameObject::LIST_FRONT, 0, 1), p);
    EXPECT_EQ(p->GetArea(), &m_bed.Area());
    EXPECT_EQ(p->m_pos, pos);
    EXPECT_EQ(p->m_posZ, 3);
    EXPECT_EQ(p->m_bInfravisionCounted, 1);
    // The exact position scales x by 1024 and y by 4096 / 3, which gives (204800, 163840) here.
    // The factors differ as 12 to 16, the sides of a search cell, so one cell is 16384 units both
    // ways.
    EXPECT_EQ(p->m_posExact, CPoint(200 * 1024, 120 * 4096 / 3));
    // The search map and the markers take it; the area's lists and its name do not.
    EXPECT_NE(SearchMark(pos), 0);
    ASSERT_NE(Marker(), nullptr);
    EXPECT_TRUE(Marker()->IsMarked(id));
    // The area name stays empty here, whereas AddToArea() fills it in, as the stale list position
    // test checks.
    EXPECT_EQ(p->m_resRefArea, CResRef());
    // List changes can wait for the area's next update, so it is run before the search; otherwise
    // a pending entry would be missed.
    m_bed.Area().UpdateVertLists();
    EXPECT_EQ(m_bed.Area().m_lVertSort.Find(CGameArea::IdNode(id)), nullptr);
    // It leaves as any creature does (kept: the object table deletes it with the game).
    p->m_bDeleteOnRemove = FALSE;
    p->RemoveFromArea();
    EXPECT_EQ(SearchMark(pos), 0);
    EXPECT_FALSE(Marker()->IsMarked(id));
    // Placed with the node its caller put into the front list: the node is its list position,
    // and leaving the area takes it out of the list again.
    CGameSprite* r = Creature(0, 1, CPoint(10, 10));
    ASSERT_NE(r, nullptr);
    // The test plays the caller here and adds the id to the list itself, keeping the node to hand
    // over.
    const POSITION posNode = m_bed.Area().m_lVertSort.AddTail(CGameArea::IdNode(r->m_id));
    EXPECT_EQ(r->PlaceInArea(&m_bed.Area(), 260, 120, 0, CGameObject::LIST_FRONT, posNode, 0), r);
    EXPECT_EQ(r->GetVertListPos(), posNode);
    EXPECT_EQ(r->GetVertListType(), CGameObject::LIST_FRONT);
    r->m_bDeleteOnRemove = FALSE;
    r->RemoveFromArea();
    EXPECT_EQ(r->GetVertListPos(), nullptr);
    m_bed.Area().UpdateVertLists();
    EXPECT_EQ(m_bed.Area().m_lVertSort.Find(CGameArea::IdNode(r->m_id)), nullptr);
    // Without an area: a warning and no registration.
    CGameSprite* q = Creature(0, 1, CPoint(10, 10));
    ASSERT_NE(q, nullptr);
    // The recorder has to exist before the call whose warning it is to catch.
    CWarningRecorder warnings;
    EXPECT_EQ(q->PlaceInArea(nullptr, 300, 120, 0, CGameObject::LIST_FRONT, 0, 0), q);
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    EXPECT_EQ(warnings.Warnings()[0].sExpression, "m_pArea != NULL");
    EXPECT_EQ(q->GetArea(), nullptr);
    EXPECT_FALSE(Marker()->IsMarked(q->m_id));
}

// The animation's box is relative to the creature, so the position is added before the comparison:
// 200 - 16 = 184 on the left and 120 + 12 = 132 at the bottom.
TEST_F(CGameSpriteAreaTest, TheDragRectangleMeetsTheFiguresBoxAtItsPosition)
{
    CGameSprite* p = Creature(0, 1, CPoint(200, 120));
    ASSERT_NE(p, nullptr);
    p->AddToArea(&m_bed.Area(), CPoint(200, 120), 0, CGameObject::LIST_FRONT);
    *p->GetAnimation()->GetBoundingRect() = RECT { -16, -12, 16, 12 }; // (184, 108) to (216, 132)
    struct Case {
        const char* szName;
        CRect r;
        BOOL bWithin;
    };
    // The cases fit a drag rectangle that is first put in order, then grown by one at its right
    // and bottom, and compared with the far edges left out. A right edge of 183 grows to 184 and
    // just misses the box, while 184 grows to 185 and meets it. The backwards one becomes (210,
    // 125) to (230, 140), which overlaps the box's lower right corner.
    const Case cases[] = {
        { "over the figure", CRect(190, 110, 195, 115), TRUE },
        { "ending one short of its left edge", CRect(150, 100, 183, 130), FALSE },
        { "ending on its left edge (grown by one)", CRect(150, 100, 184, 130), TRUE },
        { "drawn backwards", CRect(230, 140, 210, 125), TRUE },
        { "starting on its bottom edge", CRect(190, 132, 200, 150), FALSE },
        { "starting a row above it", CRect(190, 131, 200, 150), TRUE },
        { "elsewhere", CRect(0, 0, 10, 10), FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(p->IsWithinRect(c.r) != FALSE, c.bWithin != FALSE);
    }
}

// The entry must succeed in one call from outside, although the creature already claims a list
// position when it begins.
TEST_F(CGameSpriteAreaTest, AStaleListPositionIsClearedAndTheEntryRepeated)
{
    CGameSprite* p = Creature(0, 1, CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    // A list position left over from an earlier list: the base entry refuses it once.
    CPtrList other;
    // The node belongs to a local list, so the position is not null yet has nothing to do with the
    // area's own lists.
    p->m_posVertList = other.AddTail(static_cast<void*>(nullptr));
    p->AddToArea(&m_bed.Area(), CPoint(100, 90), 0, CGameObject::LIST_FRONT);
    EXPECT_EQ(p->GetArea(), &m_bed.Area());
    m_bed.Area().UpdateVertLists();
    EXPECT_NE(m_bed.Area().m_lVertSort.Find(CGameArea::IdNode(p->m_id)), nullptr);
    EXPECT_EQ(p->m_posExact, CPoint(100 * 1024, 90 * 4096 / 3));
    EXPECT_EQ(p->m_resRefArea, CResRef(CreatureTestBed::AREA));
}

// Leaving does not change the variable directly: it queues a message, and the count drops when
// that message runs. The gender picks the variable, and a dead creature or an area without the
// variable sends nothing.
TEST_F(CGameSpriteAreaTest, ALivingExtraCreatureLowersItsAreaCountWhenItLeaves)
{
    struct Case {
        const char* szName;
        BYTE nGender;
        BOOL bDead;
        BOOL bVariable;
        const char* szVariable;
    };
    const Case cases[] = {
        { "gender 8", 8, FALSE, TRUE, "EXTRACOUNT" },
        { "gender 18", 18, FALSE, TRUE, "EXTRACOUNT10" },
        { "gender 9", 9, FALSE, TRUE, nullptr },
        { "dead, gender 8", 8, TRUE, TRUE, nullptr },
        { "gender 8 without the variable", 8, FALSE, FALSE, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // The area is shared by all cases, so its variables are set up anew each time; the last
        // case depends on finding none.
        m_bed.Area().m_variables.ClearAll();
        if (c.bVariable) {
            // Both variables exist even when one is expected, so that a message naming the wrong
            // one would show.
            for (const char* sz : { "EXTRACOUNT", "EXTRACOUNT10" }) {
                CVariable v;
                std::snprintf(v.m_name, sizeof(v.m_name), "%s", sz);
                v.m_nValue = 3;
                m_bed.Area().m_variables.AddKey(v);
            }
        }
        CGameSprite* p = Creature(c.bDead ? STATE_DEAD : 0, c.nGender, CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        p->AddToArea(&m_bed.Area(), CPoint(200, 200), 0, CGameObject::LIST_FRONT);
        // Emptied after the entry, so that what remains was sent by leaving.
        Messages().clear();
        // The id is copied now because the creature no longer exists after the removal.
        const LONG id = p->m_id;
        p->RemoveFromArea(); // deletes the creature
        std::vector<CMessageSetVariable*> sent;
        for (auto& pMessage : Messages()) {
            // Leaving may queue messages of other types as well; they are passed over.
            if (auto* pSet = dynamic_cast<CMessageSetVariable*>(pMessage.get())) {
                sent.push_back(pSet);
            }
        }
        if (c.szVariable == nullptr) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->m_sName, CString(c.szVariable));
            EXPECT_EQ(sent[0]->m_sScope, CString(CreatureTestBed::AREA));
            EXPECT_EQ(sent[0]->m_nValue, -1);
            // Mode 1 adds the value to the variable instead of replacing it: 3 and -1 give 2 after
            // the update.
            EXPECT_EQ(sent[0]->m_nMode, 1);
            EXPECT_EQ(sent[0]->m_sourceId, id);
            // The next update runs it: the area's count goes down.
            m_bed.Tick(1);
            EXPECT_EQ(m_bed.Area().m_variables.FindKey(CString(c.szVariable))->m_nValue, 2);
        }
    }
}

// In this counter 255 stands for "not counted", so the first member to enter sets it to 1 instead
// of adding to it.
TEST_F(CGameSpriteAreaTest, APartyMemberCountsInTheAreasPartySight)
{
    BOOL bFromOverflow = FALSE;
    struct Case {
        BYTE nBefore;
        BYTE nAfterEntry;
        BYTE nAfterExit;
    };
    // 255 (not counted) becomes 1; leaving never goes below 0 and never changes 255.
    const Case cases[] = { { 255, 1, 0 }, { 3, 4, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nBefore));
        // Set before AddPartyMember(), because that call already brings the member into the area
        // and raises the counter.
        m_bed.Area().m_nCharacters = c.nBefore;
        CGameSprite* p
            = m_bed.AddPartyMember(CreatureTestBed::Creature(GAME_SPRITE_AREA_ANIMATION), CPoint(120, 120));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(m_bed.Area().m_nCharacters, c.nAfterEntry);
        EXPECT_TRUE(m_bed.Area().m_visibility.IsCharacterIdOnMap(p->m_id));
        p->RemoveFromArea();
        EXPECT_EQ(m_bed.Area().m_nCharacters, c.nAfterExit);
        EXPECT_FALSE(m_bed.Area().m_visibility.IsCharacterIdOnMap(p->m_id));
        // Leaving the area does not end party membership, so the member is taken out of the party
        // before the next one joins.
        m_bed.Game().RemoveCharacterFromParty(p->m_id, &bFromOverflow);
    }
    // Here the counter is overwritten after the entry, so the member leaves while it reads 0 or
    // 255. A plain decrement would turn these into 255 and 254; both must stay as they are.
    for (BYTE nHeld : { BYTE(0), BYTE(255) }) {
        CGameSprite* p
            = m_bed.AddPartyMember(CreatureTestBed::Creature(GAME_SPRITE_AREA_ANIMATION), CPoint(120, 120));
        ASSERT_NE(p, nullptr);
        m_bed.Area().m_nCharacters = nHeld;
        p->RemoveFromArea();
        EXPECT_EQ(m_bed.Area().m_nCharacters, nHeld);
        m_bed.Game().RemoveCharacterFromParty(p->m_id, &bFromOverflow);
    }
}

// The global flag outweighs deletion on removal. A global creature also keeps its position, while
// one that is merely kept has it reset to (-1, -1).
TEST_F(CGameSpriteAreaTest, WhatALeavingCreatureKeeps)
{
    struct Case {
        const char* szName;
        BOOL bGlobal;
        BOOL bDeleteOnRemove;
        BOOL bKept;
        CPoint posAfter;
    };
    const Case cases[] = {
        { "global", TRUE, TRUE, TRUE, CPoint(150, 102) },
        { "not global, delete on removal", FALSE, TRUE, FALSE, CPoint(-1, -1) },
        { "not global, kept", FALSE, FALSE, TRUE, CPoint(-1, -1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = Creature(0, 1, CPoint(150, 102));
        ASSERT_NE(p, nullptr);
        p->m_bGlobal = c.bGlobal ? 1 : 0;
        p->m_bDeleteOnRemove = c.bDeleteOnRemove;
        p->AddToArea(&m_bed.Area(), CPoint(150, 102), 0, CGameObject::LIST_FRONT);
        // Brings the id into the list before the creature leaves, so that the final search tests a
        // removal and not an entry that never took place.
        m_bed.Area().UpdateVertLists();
        // Leaving while walking leaves the creature standing ready.
        p->SetSequence(10);
        const LONG id = p->m_id;
        p->RemoveFromArea();
        // The creature may be deleted by now, so it is looked up by id and the old pointer is not
        // touched again.
        CGameSprite* pFound = m_bed.Find(id);
        EXPECT_EQ(pFound != nullptr, c.bKept != FALSE);
        if (pFound != nullptr) {
            EXPECT_EQ(pFound->GetArea(), nullptr);
            EXPECT_EQ(pFound->m_pos, c.posAfter);
            EXPECT_EQ(pFound->m_nSequence, 7);
            // Any turn still under way ends too: the target direction becomes the one the creature
            // faces.
            EXPECT_EQ(pFound->m_nTargetDirection, pFound->m_nDirection);
        }
        // The area takes the id out of its list at its next list update.
        m_bed.Area().UpdateVertLists();
        EXPECT_EQ(m_bed.Area().m_lVertSort.Find(CGameArea::IdNode(id)), nullptr);
    }
}

// The sound is chosen when the creature enters, so the option, the animation and the party
// membership are all settled before AddToArea(). Of the four combinations, only a party member
// with footsteps off stays silent.
TEST_F(CGameSpriteAreaTest, FootstepsOffSilencesOnlyPartyMembers)
{
    BOOL bFromOverflow = FALSE;
    COmnGame& game = m_bed.Game();
    struct Case {
        const char* szName;
        DWORD bFootsteps;
        BOOL bParty;
        BOOL bSound;
    };
    const Case cases[] = {
        { "footsteps on, other creature", 1, FALSE, TRUE },
        { "footsteps on, party member", 1, TRUE, TRUE },
        { "footsteps off, other creature", 0, FALSE, TRUE },
        { "footsteps off, party member", 0, TRUE, FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        game.m_cOptions.m_soundFootStepsOn = c.bFootsteps;
        CCreWriter::SCreature cre = CreatureTestBed::Creature(GAME_SPRITE_AREA_ANIMATION);
        if (c.bParty) {
            cre.nEnemyAlly = 2;
        }
        CGameSprite* p = m_bed.NewCreature(cre, CPoint(300, 300));
        ASSERT_NE(p, nullptr);
        auto* pAnimation = new CreatureTestBed::StepAnimation();
        pAnimation->m_sAmbient = "AMB01";
        p->SetAnimation(pAnimation);
        if (c.bParty) {
            // A member is made global and joins the party before it enters, so that the entry
            // already sees it as one of the party.
            p->m_bGlobal = 1;
            ASSERT_TRUE(game.AddCharacterToParty(p->m_id, -1));
        }
        p->AddToArea(&m_bed.Area(), CPoint(300, 300), 0, CGameObject::LIST_FRONT);
        // The sound's resource name shows the choice: it is AMB01 if the entry took the
        // animation's ambient sound, and something else if it did not.
        EXPECT_EQ(p->m_sndAmbient.m_cResRef.GetResRef() == CResRef("AMB01"), c.bSound != FALSE);
        p->m_bDeleteOnRemove = TRUE;
        // Copied before the removal, which deletes a creature that is not global; the party is
        // then left by id alone.
        const LONG id = p->m_id;
        p->RemoveFromArea();
        if (c.bParty) {
            game.RemoveCharacterFromParty(id, &bFromOverflow);
        }
    }
}

} // namespace
