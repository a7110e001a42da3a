// The area's object queries: nearest objects around an object or a point, the dialog, exit and
// door queries, everything in range or in a polygon, effects handed to many objects and the
// clearing of lingering spell clouds.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AreaQueriesSupport.h"
#include "CRecordingAnimation.h"
#include "CGameMovingAnimation.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameTrigger.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CProjectile.h"
#include "CRecordingAnimation.h"
#include "CTavrelTessel.h"
#include "PartyPortraits.h"

namespace {

constexpr LONG NONE = CGameObjectArray::INVALID_INDEX;

class CGameAreaQueriesTest : public AreaQueriesFixture {
protected:
    void AddTables(RuleSetBuilder& set) override
    {
        set.Table("ClearAir", "*", { "A", "B" }, { { "ROW1", "5", "9" }, { "ROW2", "12", "*" } });
    }

    LONG Nearest(CGameObject* pStart, BYTE nNth, BOOL bSeeInvisible = FALSE)
    {
        return m_pArea->GetNearest(pStart->m_id, m_anyone, 448, m_terrain, FALSE, bSeeInvisible, FALSE, nNth);
    }
    LONG NearestFromPoint(CPoint pt, SHORT range = 448, BOOL bSeeInvisible = FALSE, BYTE nNth = 0)
    {
        return m_pArea->GetNearestFromPoint(pt, m_anyone, range, m_terrain, FALSE, bSeeInvisible, nNth);
    }
    CGameDoor* Door(LONG x, LONG y, DWORD flags = 0)
    {
        CAreaFileDoor record {};
        auto pDoor = std::unique_ptr<CGameDoor>(CGameDoor::CreateDoor(nullptr, &record, nullptr, 0));
        pDoor->m_dwFlags = flags;
        return Place(std::move(pDoor), x, y);
    }
    CGameTrigger* Region(LONG x, LONG y, WORD kind, const char* szDest, DWORD flags)
    {
        CAreaFileTrigger record;
        record.m_triggerType = kind;
        record.m_boundingLeft = record.m_boundingRight = static_cast<WORD>(x);
        record.m_boundingTop = record.m_boundingBottom = static_cast<WORD>(y);
        CResRef(szDest).CopyToBytes(record.m_destArea);
        record.m_dwFlags = flags;
        CGameTrigger* pRegion = CGameTrigger::CreateTrigger(m_pArea.get(), record, nullptr, 0);
        // Taken off the area's waiting list: the fixture places its objects itself.
        pRegion->CGameObject::RemoveFromArea();
        return Place(std::unique_ptr<CGameTrigger>(pRegion), x, y, CGameObject::LIST_BACK);
    }
    // Explores (and, with bSeen, lets character 0 see) every tile of a w x h pixel area.
    void Fog(LONG w, LONG h, BOOL bExplored, BOOL bSeen)
    {
        m_pArea->m_cOmnara.nAreaX = w;
        m_pArea->m_cOmnara.nAreaY = h;
        if (m_pArea->m_visibility.m_pMap != nullptr) {
            m_pArea->m_visibility.Uninit();
        }
        m_pArea->m_visibility.Init(m_pArea.get());
        CVisibilityMap& map = m_pArea->m_visibility;
        for (LONG i = 0; i < LONG(map.m_nWidth) * map.m_nHeight; i++) {
            map.m_pMap[i].store(WORD((bExplored ? 0x8000 : 0) | (bSeen ? 1 : 0)));
        }
    }
};

// Front list A (130, 90), S (100, 90), C (70, 90), B (100, 120): the object walk takes the upper
// side first in each pass and keeps the earlier of equal distances; the point walk keeps the later.
// With fewer matches than nNth + 1 the farthest found answers; with none, -1.
TEST_F(CGameAreaQueriesTest, NearestAroundAnObjectAndAPoint)
{
    CGameSprite* a = Creature(130, 90);
    CGameSprite* s = Creature(100, 90);
    CGameSprite* c = Creature(70, 90);
    CGameSprite* b = Creature(100, 120);
    const LONG expected[] = { a->m_id, c->m_id, b->m_id, b->m_id };
    for (BYTE n = 0; n < 4; n++) {
        EXPECT_EQ(Nearest(s, n), expected[n]) << "nNth " << int(n);
    }
    // The point query sees S too: take it off the list for the point case.
    s->m_bActive = FALSE;
    EXPECT_EQ(NearestFromPoint(CPoint(100, 90)), c->m_id);
    EXPECT_EQ(NearestFromPoint(CPoint(100, 90), 448, FALSE, 5), b->m_id);
    EXPECT_EQ(NearestFromPoint(CPoint(2000, 2000), 10), NONE);
    EXPECT_EQ(m_pArea->GetNearest(12345, m_anyone, 448, m_terrain, FALSE, FALSE, FALSE, 0), NONE);
}

// Range 3: an object at d² = r² ((3, 0) from (0, 0)) is found by every query; one at r² + 1
// ((1003, 1001) from (1000, 1000): the y values scale to 1333 and 1334) only by the point and
// container queries.
TEST_F(CGameAreaQueriesTest, ExactlyAtTheRangeAndJustBeyond)
{
    CGameSprite* pStart0 = Creature(0, 0);
    CGameObject* pBox0 = Thing(CGameObject::TYPE_CONTAINER, 3, 0);
    CGameSprite* pStart1 = Creature(1000, 1000);
    CGameObject* pBox1 = Thing(CGameObject::TYPE_CONTAINER, 1003, 1001);
    // Typed, so that the filter that matches every object matches them (an untyped object passes
    // it only where a query accepts untyped objects).
    pBox0->m_typeAI = CAIObjectType(128, 0, 0, 0, 0, 0, 0, pBox0->m_id);
    pBox1->m_typeAI = CAIObjectType(128, 0, 0, 0, 0, 0, 0, pBox1->m_id);
    struct Case {
        CGameSprite* pStart;
        CGameObject* pBox;
        BOOL bAll;
    };
    for (const Case& k : { Case { pStart0, pBox0, TRUE }, Case { pStart1, pBox1, FALSE } }) {
        SCOPED_TRACE(k.bAll);
        const CPoint centre = k.pStart->m_pos;
        const LONG want = k.bAll ? k.pBox->m_id : NONE;
        const std::vector<LONG> wantAll = k.bAll ? std::vector<LONG> { k.pBox->m_id } : std::vector<LONG> {};
        k.pStart->m_bActive = TRUE;
        EXPECT_EQ(m_pArea->GetNearest(k.pStart->m_id, m_anyone, 3, m_terrain, FALSE, FALSE, FALSE, 0), want);
        k.pStart->m_bActive = FALSE; // the point queries must not find the start object itself
        EXPECT_EQ(NearestFromPoint(centre, 3), k.pBox->m_id);
        EXPECT_EQ(m_pArea->GetNearestContainerFromPoint(centre, 3, m_terrain, FALSE, 0), k.pBox->m_id);
        CPtrList ids;
        m_pArea->GetAllInRange(centre, m_anyone, 3, m_terrain, ids, FALSE, TRUE);
        EXPECT_EQ(Ids(ids), wantAll);
        CPtrList fromObject;
        m_pArea->GetAllInRangeFromObject(
            k.pStart->GetVertListPos(), centre, m_anyone, 3, m_terrain, fromObject, FALSE, TRUE);
        EXPECT_EQ(Ids(fromObject), wantAll);
    }
}

// Invisible creatures only with bSeeInvisible; sanctuary hides from GetNearest without it but not
// from the point query; a creature withdrawn into its hole is never found, not even by the range
// and polygon queries.
TEST_F(CGameAreaQueriesTest, InvisibleSanctuaryAndWithdrawn)
{
    CGameSprite* s = Creature(100, 100);
    CGameSprite* t = Creature(120, 100);
    struct Case {
        const char* szName;
        DWORD state;
        DWORD sanctuary;
        BOOL bEmerged;
        LONG nearest[2]; // without / with bSeeInvisible: 1 = found
        LONG fromPoint[2];
    };
    const Case cases[] = {
        { "invisible", 0x10, 0, TRUE, { 0, 1 }, { 0, 1 } },
        { "sanctuary", 0, 1, TRUE, { 0, 1 }, { 1, 1 } },
        { "withdrawn", 0, 0, FALSE, { 0, 0 }, { 0, 0 } },
        { "plain", 0, 0, TRUE, { 1, 1 }, { 1, 1 } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        t->m_derivedStats.m_generalState = k.state;
        t->m_derivedStats.m_nStat63 = k.sanctuary;
        t->SetAnimation(new CRecordingAnimation());
        static_cast<CRecordingAnimation*>(t->GetAnimation())->m_bEmerged = k.bEmerged;
        s->m_bActive = TRUE;
        for (BOOL bSee : { FALSE, TRUE }) {
            EXPECT_EQ(Nearest(s, 0, bSee), k.nearest[bSee] ? t->m_id : NONE) << bSee;
        }
        s->m_bActive = FALSE;
        for (BOOL bSee : { FALSE, TRUE }) {
            EXPECT_EQ(NearestFromPoint(CPoint(100, 100), 448, bSee), k.fromPoint[bSee] ? t->m_id : NONE) << bSee;
        }
        if (!k.bEmerged) {
            CPtrList ids;
            m_pArea->GetAllInRange(CPoint(100, 100), m_anyone, 100, m_terrain, ids, FALSE, TRUE);
            EXPECT_TRUE(ids.IsEmpty());
            const POINT poly[3] = { { 0, 0 }, { 300, 0 }, { 0, 300 } };
            m_pArea->GetAllInPolygon(RECT { 0, 0, 300, 300 }, poly, 3, m_terrain, ids);
            EXPECT_TRUE(ids.IsEmpty());
        }
    }
}

// A start object on the back list (a dead creature) searches from its position; the exit and
// door queries answer -1 for it; so do all object queries for an id that cannot be shared.
TEST_F(CGameAreaQueriesTest, StartOnTheBackList)
{
    CGameSprite* dead = Creature(100, 100, CGameObject::LIST_BACK);
    CGameSprite* other = Creature(110, 100);
    Door(120, 100);
    Region(105, 100, 2, "DMAR02", 0);
    EXPECT_EQ(Nearest(dead, 0), other->m_id);
    EXPECT_EQ(m_pArea->GetNearestExit(dead->m_id, 448, m_terrain, FALSE, FALSE), NONE);
    EXPECT_EQ(m_pArea->GetNearestDoor(dead->m_id, 448, m_terrain, 0, 0, FALSE), NONE);
    EXPECT_NE(m_pArea->GetNearestExit(other->m_id, 448, m_terrain, FALSE, FALSE), NONE);
}

// One door far out of range: nNth 0 answers it (the counted-door path ignores the range), nNth 1
// answers -1. 200 doors are all counted (no fixed table) and the nNth is the nNth nearest. The
// flag mask excludes doors.
TEST_F(CGameAreaQueriesTest, DoorsFarAwayAndMany)
{
    CGameSprite* s = Creature(0, 0);
    CGameDoor* far = Door(5000, 0);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 10, m_terrain, 0, 0, FALSE), far->m_id);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 10, m_terrain, 0, 1, FALSE), NONE);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 10, m_terrain, 0x1, 0, FALSE), far->m_id);

    std::vector<CGameDoor*> aDoors;
    for (LONG i = 0; i < 200; i++) {
        aDoors.push_back(Door(10 + i, 0, (i == 0) ? 0x4 : 0));
    }
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 448, m_terrain, 0, 0, FALSE), aDoors[0]->m_id);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 448, m_terrain, 0, 150, FALSE), aDoors[150]->m_id);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 448, m_terrain, 0x4, 0, FALSE), aDoors[1]->m_id);
    EXPECT_EQ(m_pArea->GetNearestDoor(s->m_id, 448, m_terrain, 0, 200, FALSE), far->m_id);
}

// Exits: a searcher on an unexplored tile with bCheckLOS gets -1 without a walk; a party member
// needs its tile seen. Flag 0x200 hides a region from searchers outside the party, and from
// everyone with bSkipFlag200. GetNearestExitTo matches the destination name without case.
TEST_F(CGameAreaQueriesTest, ExitsFogAndFlag200)
{
    CGameSprite* outsider = Creature(100, 100);
    CGameSprite* member = Creature(110, 100);
    PartyPortraits::Place(*m_pGame, 0, member);
    CGameTrigger* hidden = Region(120, 100, 2, "DMAR02", 0x200);
    CGameTrigger* open = Region(300, 100, 2, "DMAR03", 0);
    Region(115, 100, 1, "DMAR04", 0); // not a travel region

    Fog(640, 480, FALSE, FALSE);
    EXPECT_EQ(m_pArea->GetNearestExit(outsider->m_id, 448, m_terrain, TRUE, FALSE), NONE);
    EXPECT_EQ(m_pArea->GetNearestExit(member->m_id, 448, m_terrain, TRUE, FALSE), NONE);
    Fog(640, 480, TRUE, FALSE);
    EXPECT_EQ(m_pArea->GetNearestExit(member->m_id, 448, m_terrain, TRUE, FALSE), NONE) << "explored, unseen";

    struct Case {
        CGameSprite* pSearcher;
        BOOL bSkip;
        LONG want;
    };
    const Case cases[] = {
        { outsider, FALSE, open->m_id },
        { member, FALSE, hidden->m_id },
        { member, TRUE, open->m_id },
    };
    for (const Case& k : cases) {
        EXPECT_EQ(m_pArea->GetNearestExit(k.pSearcher->m_id, 448, m_terrain, FALSE, k.bSkip), k.want);
    }
    EXPECT_EQ(m_pArea->GetNearestExitTo(outsider->m_id, CResRef("dmar02"), 448), NONE);
    EXPECT_EQ(m_pArea->GetNearestExitTo(member->m_id, CResRef("dmar02"), 448), hidden->m_id);
    EXPECT_EQ(m_pArea->GetNearestExitTo(member->m_id, CResRef("DMAR09"), 448), NONE);
}

// The dialog query compares both dialog names of creatures on the front list.
TEST_F(CGameAreaQueriesTest, NearestWithDialog)
{
    CGameSprite* s = Creature(100, 100);
    CGameSprite* near = Creature(120, 100);
    CGameSprite* farther = Creature(100, 160);
    near->m_dialog = CResRef("TALKA");
    farther->m_secondDialog = CResRef("TALKB");
    EXPECT_EQ(m_pArea->GetNearestWithDialog(s->m_id, CResRef("TALKA"), 448), near->m_id);
    EXPECT_EQ(m_pArea->GetNearestWithDialog(s->m_id, CResRef("TALKB"), 448), farther->m_id);
    EXPECT_EQ(m_pArea->GetNearestWithDialog(s->m_id, CResRef("TALKB"), 50), NONE);
    near->m_bEnabled = FALSE;
    EXPECT_EQ(m_pArea->GetNearestWithDialog(s->m_id, CResRef("TALKA"), 448), NONE);
}

// A triangle: creatures and doors inside count, points on the right edge of the bounds never,
// nor markers and untyped objects; an object on the slanted edge counts.
TEST_F(CGameAreaQueriesTest, AllInPolygon)
{
    CGameSprite* inside = Creature(20, 20);
    CGameDoor* door = Door(40, 10);
    CGameSprite* onEdge = Creature(50, 50);
    Creature(100, 10); // right edge of the bounds
    Creature(90, 90); // outside the triangle
    Thing(CGameObject::TYPE_OBJECT_MARKER, 10, 10);
    Thing(CGameObject::TYPE_NONE, 11, 11);
    const POINT poly[3] = { { 0, 0 }, { 100, 0 }, { 0, 100 } };
    CPtrList ids;
    m_pArea->GetAllInPolygon(RECT { 0, 0, 100, 100 }, poly, 3, m_terrain, ids);
    EXPECT_EQ(Ids(ids), (std::vector<LONG> { inside->m_id, door->m_id, onEdge->m_id }));
}

// The range family: GetAllInRangeByType walks the back list without stopping and leaves dead
// creatures out unless asked; every id is appended to the caller's list, which is never emptied.
TEST_F(CGameAreaQueriesTest, AllInRangeByTypeOnTheBackList)
{
    CGameSprite* far = Creature(100, 400, CGameObject::LIST_BACK);
    CGameSprite* dead = Creature(100, 100, CGameObject::LIST_BACK);
    dead->m_derivedStats.m_generalState = 0x800;
    CGameSprite* alive = Creature(110, 100, CGameObject::LIST_BACK);
    CPtrList ids;
    ids.AddTail(Value(777));
    m_pArea->GetAllInRangeByType(CPoint(100, 100), m_anyone, 50, m_terrain, ids, FALSE, FALSE, TRUE);
    EXPECT_EQ(Ids(ids), (std::vector<LONG> { 777, alive->m_id }));
    ids.RemoveAll();
    m_pArea->GetAllInRangeByType(CPoint(100, 100), m_anyone, 50, m_terrain, ids, FALSE, TRUE, TRUE);
    EXPECT_EQ(Ids(ids), (std::vector<LONG> { dead->m_id, alive->m_id }));
    (void)far;
}

// Party members and familiars are skipped with bSkipParty (also in an arena game outside a
// session); every other object gets its own message with its own copy of the effect.
TEST_F(CGameAreaQueriesTest, ApplyEffectToObjects)
{
    CGameSprite* member = Creature(10, 10);
    PartyPortraits::Place(*m_pGame, 0, member);
    CGameSprite* familiar = Creature(20, 20);
    m_pGame->m_lstFamiliars.AddTail(Value(familiar->m_id));
    CGameSprite* stranger = Creature(30, 30);
    CGameObject* box = Thing(CGameObject::TYPE_CONTAINER, 40, 40);
    CGameSprite* excluded = Creature(50, 50);
    m_pGame->m_gameSave.m_bArenaMode = 1;

    CGameEffect effect;
    effect.m_effectId = 42;
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    handler.m_lMessages.clear();
    m_pArea->ApplyEffectToObjects(&effect, TRUE, FALSE, 0, excluded);
    ASSERT_EQ(handler.m_lMessages.size(), 2u);
    const LONG want[2] = { stranger->m_id, box->m_id };
    for (size_t i = 0; i < 2; i++) {
        auto* pMessage = dynamic_cast<CMessageAddEffect*>(handler.m_lMessages[i].get());
        ASSERT_NE(pMessage, nullptr);
        EXPECT_EQ(pMessage->m_sourceId, want[i]);
        EXPECT_EQ(pMessage->m_targetId, want[i]);
        EXPECT_EQ(pMessage->m_bForce, 0);
        ASSERT_NE(pMessage->m_pEffect, nullptr);
        EXPECT_NE(pMessage->m_pEffect, &effect);
        EXPECT_EQ(pMessage->m_pEffect->m_effectId, 42u);
    }
    EXPECT_NE(handler.m_lMessages[0]->GetMsgSubType(), 0);

    // The SPECIFIC filter, without skipping the party.
    handler.m_lMessages.clear();
    member->m_typeAI.m_specific = 7;
    m_pArea->ApplyEffectToObjects(&effect, FALSE, TRUE, 7, nullptr);
    ASSERT_EQ(handler.m_lMessages.size(), 1u);
    EXPECT_EQ(handler.m_lMessages[0]->m_targetId, member->m_id);
    handler.m_lMessages.clear();
}

// ClearAir removes projectiles whose type is in the ClearAir table and animations 0x05?0; others
// stay.
TEST_F(CGameAreaQueriesTest, ClearAir)
{
    auto Projectile = [this](WORD type) {
        auto p = std::make_unique<CProjectile>();
        p->m_nProjectileType = static_cast<WORD>(type - 1);
        return Place(std::move(p), 10, 10);
    };
    CProjectile* p5 = Projectile(5);
    CProjectile* p6 = Projectile(6);
    // Moving animations enter the area and the object table themselves, and leave both (deleted)
    // when they are removed.
    auto Animation = [this](WORD id) {
        BYTE colours[7] = {};
        auto* p = new CGameMovingAnimation(
            id, colours, CString(), m_pArea.get(), CPoint(20 << 10, 20 << 10), 0, CPoint(0, 0), 100, 0, 0, FALSE);
        return p->m_id;
    };
    const LONG a0520 = Animation(0x0520);
    const LONG a0600 = Animation(0x0600);
    m_pArea->UpdateVertLists();
    auto InTable = [this](LONG id) {
        CGameObject* p = nullptr;
        if (m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return static_cast<CGameObject*>(nullptr);
        }
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return p;
    };
    ASSERT_NE(InTable(a0520), nullptr);
    m_pArea->ClearAir();
    EXPECT_EQ(p5->m_pArea, nullptr);
    EXPECT_EQ(InTable(a0520), nullptr);
    EXPECT_EQ(p6->m_pArea, m_pArea.get());
    CGameObject* pKept = InTable(a0600);
    ASSERT_NE(pKept, nullptr);
    EXPECT_EQ(pKept->m_pArea, m_pArea.get());
    pKept->RemoveFromArea();
}

} // namespace
