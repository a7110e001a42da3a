// Region triggers: the record read into the object and written back, the outline and the box,
// the per-tick check and the creatures that set a trap off, the highlight time, and what the
// pointer and the effects do to a region.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AreaQueriesSupport.h"
#include "AreaRecordBuilder.h"
#include "CAIGroup.h"
#include "CAreaFixture.h"
#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameText.h"
#include "CGameTrigger.h"
#include "CMessageAddAction.h"
#include "CMessageAreaUpdate.h"
#include "CMessageHandler.h"
#include "CMessageScreenShake.h"
#include "CMessagePlaySound.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "COmnButtonArray.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "PartyPortraits.h"
#include "stream/ByteOrder.h"

namespace {

struct Box {
    WORD left, top, right, bottom;
};

class CGameTriggerTest : public AreaQueriesFixture {
protected:
    void SetUp() override
    {
        AreaQueriesFixture::SetUp();
        m_pArea->m_resRef = CResRef("ZZAR50");
        Messages().clear();
    }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    static CAreaFileTrigger Record(WORD kind, Box box, DWORD flags = 0)
    {
        CAreaFileTrigger r;
        r.m_triggerType = kind;
        r.m_boundingLeft = box.left;
        r.m_boundingTop = box.top;
        r.m_boundingRight = box.right;
        r.m_boundingBottom = box.bottom;
        r.m_dwFlags = flags;
        memcpy(r.m_scriptName, "Region", 6);
        return r;
    }

    // The region built into the fixture's area, taken off the waiting list and put straight on
    // its list where it stood.
    CGameTrigger* Make(CAreaFileTrigger record, const std::vector<CPoint16>& aVertices = {})
    {
        std::vector<BYTE> aSection(aVertices.size() * 4);
        for (size_t i = 0; i < aVertices.size(); i++) {
            WriteUint16LE(aSection.data() + 4 * i, aVertices[i].x);
            WriteUint16LE(aSection.data() + 4 * i + 2, aVertices[i].y);
        }
        if (record.m_pickPointCount == 0 && record.m_pickPointStart == 0) {
            record.m_pickPointCount = static_cast<WORD>(aVertices.size());
        }
        CGameTrigger* p = CGameTrigger::CreateTrigger(m_pArea.get(), record,
            aSection.empty() ? nullptr : aSection.data(), static_cast<DWORD>(aVertices.size()));
        EXPECT_NE(p, nullptr);
        const CPoint pos = p->m_pos;
        const BYTE list = p->m_listType;
        p->CGameObject::RemoveFromArea();
        return Place(std::unique_ptr<CGameTrigger>(p), pos.x, pos.y, list);
    }

    template <class T> std::vector<T*> Queued()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (T* t = dynamic_cast<T*>(p.get())) {
                a.push_back(t);
            }
        }
        return a;
    }

    // The triggers queued with the id, by target.
    std::vector<LONG> TriggerTargets(SHORT id)
    {
        std::vector<LONG> a;
        for (CMessageSetTrigger* p : Queued<CMessageSetTrigger>()) {
            if (p->m_trigger.GetTriggerID() == id) {
                a.push_back(p->m_targetId);
            }
        }
        return a;
    }

    static std::vector<CPoint> Outline(const CGameTrigger& r)
    {
        return std::vector<CPoint>(r.m_pPolygon, r.m_pPolygon + r.m_nPolygon);
    }
};

// Construction and writing back: outlines lose the middle of three collinear vertices, the box's
// inclusive edges become exclusive and come back, the radius is the larger of the half width and
// the 4/3-scaled half height (0 for an inverted box), the place and list follow the kind and the
// use-point flag, and cursor 30 is held and written as 42.
TEST_F(CGameTriggerTest, RecordToObjectAndBack)
{
    struct Case {
        const char* szName;
        WORD kind;
        DWORD flags;
        Box box;
        CPoint16 use;
        DWORD cursor;
        std::vector<CPoint16> vertices;
        std::vector<CPoint> outline;
        CPoint pos;
        WORD radius;
        BYTE list;
        CPoint16 useWritten;
        DWORD cursorWritten;
    };
    const Case cases[] = {
        { "row", 0, 0, { 0, 0, 20, 10 }, { 0, 0 }, 0, { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 20, 10 } },
            { { 0, 0 }, { 20, 0 }, { 20, 10 } }, { 10, 5 }, 10, CGameObject::LIST_FRONT, { 10, 5 }, 0 },
        { "slope", 1, 0, { 0, 0, 20, 30 }, { 0, 0 }, 30, { { 0, 0 }, { 10, 10 }, { 20, 20 }, { 20, 30 } },
            { { 0, 0 }, { 20, 20 }, { 20, 30 } }, { 10, 15 }, 20, CGameObject::LIST_BACK, { 10, 15 }, 42 },
        { "radius 66", 0, 0, { 100, 50, 199, 149 }, { 7, 7 }, 7, {}, {}, { 149, 99 }, 66,
            CGameObject::LIST_FRONT, { 149, 99 }, 7 },
        { "exit at its use point", 2, CGameTrigger::FLAG_USE_POINT, { 100, 50, 199, 149 }, { 300, 310 }, 42,
            {}, {}, { 300, 310 }, 66, CGameObject::LIST_BACK, { 300, 310 }, 42 },
        { "information point keeps its use point", 1, CGameTrigger::FLAG_USE_POINT, { 100, 50, 199, 149 },
            { 300, 310 }, 0, {}, {}, { 149, 99 }, 66, CGameObject::LIST_BACK, { 300, 310 }, 0 },
        { "inverted width", 2, 0, { 200, 50, 100, 149 }, { 0, 0 }, 0, {}, {}, { 150, 99 }, 66,
            CGameObject::LIST_BACK, { 150, 99 }, 0 },
        { "inverted box", 2, 0, { 200, 150, 100, 50 }, { 0, 0 }, 0, {}, {}, { 150, 100 }, 0,
            CGameObject::LIST_BACK, { 150, 100 }, 0 },
        { "far corner", 0, 0, { 65535, 65535, 65535, 65535 }, { 0, 0 }, 0, {}, {}, { 65535, 65535 }, 0,
            CGameObject::LIST_FRONT, { 65535, 65535 }, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        CAreaFileTrigger record = Record(k.kind, k.box, k.flags);
        record.m_useX = k.use.x;
        record.m_useY = k.use.y;
        record.m_cursor = k.cursor;
        CGameTrigger* p = Make(record, k.vertices);
        EXPECT_EQ(Outline(*p), k.outline);
        EXPECT_EQ(p->m_rBounding, CRect(k.box.left, k.box.top, k.box.right + 1, k.box.bottom + 1));
        EXPECT_EQ(p->m_pos, k.pos);
        EXPECT_EQ(p->m_nRadius, k.radius);
        EXPECT_EQ(p->m_listType, k.list);
        EXPECT_EQ(p->GetAIType().GetName(), CString("Region"));

        CAreaFileTrigger* pOut = nullptr;
        p->Marshal(&pOut);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(pOut->m_boundingLeft, k.box.left);
        EXPECT_EQ(pOut->m_boundingTop, k.box.top);
        EXPECT_EQ(pOut->m_boundingRight, k.box.right);
        EXPECT_EQ(pOut->m_boundingBottom, k.box.bottom);
        EXPECT_EQ(pOut->m_useX, k.useWritten.x);
        EXPECT_EQ(pOut->m_useY, k.useWritten.y);
        EXPECT_EQ(pOut->m_cursor, k.cursorWritten);
        EXPECT_EQ(pOut->m_pickPointCount, k.outline.size());
        ASSERT_EQ(pOut->m_points.size(), k.outline.size());
        for (size_t i = 0; i < k.outline.size(); i++) {
            EXPECT_EQ(pOut->m_points[i].x, k.outline[i].x);
            EXPECT_EQ(pOut->m_points[i].y, k.outline[i].y);
        }
        delete pOut;
    }
}

// A vertex list that leaves the section (also by a start + count that wraps in 32 bits) is
// dropped with one log line; the region then answers by its box alone.
TEST_F(CGameTriggerTest, VertexRangesOutsideTheSectionAreDropped)
{
    const std::vector<CPoint16> section = { { 0, 0 }, { 40, 0 }, { 40, 40 }, { 0, 40 } };
    struct Case {
        DWORD start;
        WORD count;
        WORD kept;
    };
    for (const Case& k :
        { Case { 0, 4, 4 }, Case { 1, 3, 3 }, Case { 1, 4, 0 }, Case { 0xFFFFFFFFu, 2, 0 } }) {
        SCOPED_TRACE(k.start);
        ErrLogCapture log;
        CAreaFileTrigger record = Record(0, { 0, 0, 40, 40 });
        record.m_pickPointStart = k.start;
        record.m_pickPointCount = k.count;
        CGameTrigger* p = Make(record, section);
        EXPECT_EQ(p->m_nPolygon, k.kept);
        EXPECT_EQ(p->m_pPolygon == nullptr, k.kept == 0);
        EXPECT_EQ(log.NewLines(), k.kept == 0 ? 1 : 0);
        // Inside the box: with the full square every point of it; without an outline as well.
        EXPECT_TRUE(p->IsPointInside(CPoint(20, 20)));
        EXPECT_FALSE(p->IsPointInside(CPoint(41, 20)));
    }
}

// Which regions the area updates: switched-off ones never, a tutorial region only in the
// tutorial, an armed trap always (its creature check), anything else only with a script.
TEST_F(CGameTriggerTest, ProcessedByFlagsKindAndScript)
{
    struct Case {
        const char* szName;
        WORD kind;
        DWORD flags;
        WORD trapped;
        const char* szScript;
        DWORD tutorial;
        BOOL want;
    };
    const Case cases[] = {
        { "armed trap", 0, 0, 1, "", 0, TRUE },
        { "switched off", 0, CGameTrigger::FLAG_DEACTIVATED, 1, "ZZTRAP", 0, FALSE },
        { "inactive", 0, CGameTrigger::FLAG_INACTIVE, 1, "ZZTRAP", 0, FALSE },
        { "tutorial off", 0, CGameTrigger::FLAG_TUTORIAL, 1, "ZZTRAP", 0, FALSE },
        { "tutorial on", 0, CGameTrigger::FLAG_TUTORIAL, 1, "", 1, TRUE },
        { "disarmed, no script", 0, 0, 0, "", 0, FALSE },
        { "disarmed with script", 0, 0, 0, "ZZTRAP", 0, TRUE },
        { "information point without script", 1, 0, 0, "", 0, FALSE },
        { "information point with script", 1, 0, 0, "ZZTRAP", 0, TRUE },
        { "exit switched off", 2, CGameTrigger::FLAG_INACTIVE, 0, "ZZTRAP", 0, FALSE },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        m_pGame->m_cOptions.m_nTutorialState = k.tutorial;
        CAreaFileTrigger record = Record(k.kind, { 0, 0, 50, 50 }, k.flags);
        record.m_trapped = k.trapped;
        CResRef(k.szScript).CopyToBytes(record.m_trapScript);
        CGameTrigger* p = Make(record);
        const DWORD frame = static_cast<DWORD>(p->m_id);
        EXPECT_EQ(p->IsProcessed(TRUE, frame), k.want);
        EXPECT_FALSE(p->IsProcessed(FALSE, frame));
        EXPECT_FALSE(p->IsProcessed(TRUE, frame + 1)) << "not this region's frame";
    }
}

// A creature sets a trap off when it stands inside and its previous test point was outside: once
// without the reset flag, on every new entry with it. Outsiders of the party need the any-creature
// flag. Trigger 76 goes to the region, 135 to everything in sight of it.
TEST_F(CGameTriggerTest, EntryFromOutsideSetsTheTrapOff)
{
    struct Case {
        const char* szName;
        DWORD flags;
        BOOL bParty;
        CPoint last;
        INT fired;
        WORD trappedAfter;
    };
    const Case cases[] = {
        { "walks in", 0, TRUE, { 20, 20 }, 1, 0 },
        { "already inside", 0, TRUE, { 130, 130 }, 0, 1 },
        { "outsider", 0, FALSE, { 20, 20 }, 0, 1 },
        { "outsider, any creature", CGameTrigger::FLAG_ANY_CREATURE, FALSE, { 20, 20 }, 1, 0 },
        { "reset trap", CGameTrigger::FLAG_RESET_TRAP, TRUE, { 20, 20 }, 1, 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        Messages().clear();
        CAreaFileTrigger record = Record(0, { 100, 100, 199, 199 }, k.flags);
        record.m_trapped = 1;
        CGameTrigger* pTrap = Make(record, { { 100, 100 }, { 199, 100 }, { 199, 199 }, { 100, 199 } });
        CGameSprite* pWalker = Creature(150, 150);
        PartyPortraits::Place(*m_pGame, 0, k.bParty ? pWalker : nullptr);
        pWalker->m_posLastTriggerCheck = k.last;
        EXPECT_TRUE(pTrap->IsProcessed(TRUE, static_cast<DWORD>(pTrap->m_id)));
        EXPECT_EQ(TriggerTargets(76), std::vector<LONG>(k.fired, pTrap->m_id));
        EXPECT_EQ(pTrap->m_trapped, k.trappedAfter);
        if (k.fired != 0) {
            const std::vector<LONG> onlookers = TriggerTargets(135);
            EXPECT_NE(std::find(onlookers.begin(), onlookers.end(), pWalker->m_id), onlookers.end());
            EXPECT_EQ(pWalker->m_posLastTriggerCheck, pWalker->m_pos);
        }
        // Staying inside never fires again; leaving and coming back does (while armed).
        Messages().clear();
        pTrap->IsProcessed(TRUE, static_cast<DWORD>(pTrap->m_id));
        EXPECT_TRUE(TriggerTargets(76).empty());
        pWalker->m_pos = CPoint(95, 150);
        pTrap->IsProcessed(TRUE, static_cast<DWORD>(pTrap->m_id));
        pWalker->m_pos = CPoint(150, 150);
        pTrap->IsProcessed(TRUE, static_cast<DWORD>(pTrap->m_id));
        const BOOL bCounts = k.bParty || (k.flags & CGameTrigger::FLAG_ANY_CREATURE) != 0;
        EXPECT_EQ(TriggerTargets(76).size(), bCounts && k.trappedAfter != 0 ? 1u : 0u);
        PartyPortraits::Place(*m_pGame, 0, nullptr);
        pWalker->m_bActive = FALSE;
        pTrap->m_trapped = 0;
    }
}

// The highlight countdown: CompressTime takes the skipped ticks off a proximity region's
// countdown (not below 0) and forgets any floating text; a new value is announced once and a
// received one is not announced back.
TEST_F(CGameTriggerTest, HighlightTimeAndSkippedTime)
{
    struct Case {
        WORD kind;
        SHORT before;
        SHORT after;
    };
    for (const Case& k : { Case { 0, 40, 0 }, Case { 0, 100, 40 }, Case { 0, 60, 0 }, Case { 1, 40, 40 } }) {
        CGameTrigger* p = Make(Record(k.kind, { 0, 0, 10, 10 }));
        p->m_nTrapHighlightTime = k.before;
        p->m_floatingTextId = 7;
        EXPECT_TRUE(p->CompressTime(60));
        EXPECT_EQ(p->m_nTrapHighlightTime.load(), k.after);
        EXPECT_EQ(p->m_floatingTextId, CGameObjectArray::INVALID_INDEX);
    }
    CGameTrigger* p = Make(Record(0, { 0, 0, 10, 10 }));
    Messages().clear();
    p->SetTrapHighlightTime(0);
    EXPECT_TRUE(Messages().empty()) << "the current value";
    p->SetTrapHighlightTime(400);
    ASSERT_EQ(Queued<CMessageSetTrapHighlightTime>().size(), 1u);
    EXPECT_EQ(Queued<CMessageSetTrapHighlightTime>()[0]->m_nTicks, 400);
    Messages().clear();
    CMessageSetTrapHighlightTime(25, p->m_id, p->m_id).Run();
    EXPECT_EQ(p->m_nTrapHighlightTime.load(), 25);
    EXPECT_TRUE(Messages().empty()) << "a received value is not announced back";
    // The update counts it down.
    p->AIUpdate();
    EXPECT_EQ(p->m_nTrapHighlightTime.load(), 24);
}

// The pointer: switched-off regions are never under it; a trap only while found and aimed at with
// the disarm cursor (36) in targeting mode 2; no region without a party group. A click on an exit
// walks the group to it and through it; a found trap clicked with cursor 36 gives action 28 and
// ends the targeting mode; a cursor no reaction knows (99) takes the ground click after one line.
TEST_F(CGameTriggerTest, PointerAndClicks)
{
    CGameSprite* pMember = Creature(20, 20);
    PartyPortraits::Place(*m_pGame, 0, pMember);
    m_pGame->GetButtonArray()->m_nState = 1;
    CAIGroup* pGroup = m_pGame->GetGroup();

    CGameTrigger* pExit = Make(Record(2, { 100, 100, 150, 150 }));
    CGameTrigger* pOff = Make(Record(2, { 100, 100, 150, 150 }, CGameTrigger::FLAG_DEACTIVATED));
    CAreaFileTrigger trap = Record(0, { 100, 100, 150, 150 });
    trap.m_trapped = 1;
    CGameTrigger* pTrap = Make(trap);
    const CPoint pt(120, 120);

    struct Case {
        const char* szName;
        CGameTrigger* pRegion;
        BOOL bMember;
        SHORT mode;
        BYTE cursor;
        WORD detected;
        BOOL want;
    };
    const Case cases[] = {
        { "exit", pExit, TRUE, 0, 255, 0, TRUE },
        { "exit without a group", pExit, FALSE, 0, 255, 0, FALSE },
        { "switched off", pOff, TRUE, 0, 255, 0, FALSE },
        { "trap not found", pTrap, TRUE, 2, 36, 0, FALSE },
        { "found trap, mode 0", pTrap, TRUE, 0, 36, 1, FALSE },
        { "found trap, other cursor", pTrap, TRUE, 2, 20, 1, FALSE },
        { "found trap, disarm cursor", pTrap, TRUE, 2, 36, 1, TRUE },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.szName);
        pGroup->m_lMembers.RemoveAll();
        if (k.bMember) {
            pGroup->AddSprite(*pMember);
        }
        m_pGame->m_nState = k.mode;
        m_pGame->m_nActionButtonMode = k.cursor;
        pTrap->m_trapDetected = k.detected;
        EXPECT_EQ(k.pRegion->IsOver(pt), k.want);
    }

    // Clicks.
    pGroup->m_lMembers.RemoveAll();
    pGroup->AddSprite(*pMember);
    Messages().clear();
    m_pGame->m_nState = 0;
    pExit->OnLeftClick(pt);
    std::vector<SHORT> actions;
    for (CMessageAddAction* p : Queued<CMessageAddAction>()) {
        actions.push_back(p->m_action.GetActionID());
    }
    EXPECT_EQ(actions, (std::vector<SHORT> { 93, 23 }));
    EXPECT_EQ(Queued<CMessageAddAction>()[0]->m_action.GetSpecificID(), pExit->m_id);
    EXPECT_EQ(TriggerTargets(112), std::vector<LONG> { pExit->m_id });

    Messages().clear();
    m_pGame->m_nState = 2;
    m_pGame->m_nActionButtonMode = 36;
    pTrap->m_trapDetected = 1;
    pTrap->OnLeftClick(pt);
    ASSERT_EQ(Queued<CMessageAddAction>().size(), 1u);
    EXPECT_EQ(Queued<CMessageAddAction>()[0]->m_action.GetActionID(), 28);
    EXPECT_EQ(m_pGame->m_nState, 0) << "the targeting mode ended";

    ErrLogCapture log;
    Messages().clear();
    m_pGame->m_nState = 2;
    m_pGame->m_nActionButtonMode = 99;
    pTrap->OnLeftClick(pt);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_TRUE(Queued<CMessageAddAction>().empty());
    m_pGame->m_nState = 0;

    // An information point clicked twice shows one floating text: the second click gives the
    // text up already its words again.
    CAreaFileTrigger info = Record(1, { 100, 100, 150, 150 });
    info.m_infoText = 7;
    CGameTrigger* pSign = Make(info);
    auto texts = [&]() {
        INT n = 0;
        CGameObjectArray& table = m_pGame->m_cObjectArray;
        for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
            CGameObject* p
                = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
            n += p != nullptr && dynamic_cast<CGameText*>(p) != nullptr ? 1 : 0;
        }
        return n;
    };
    const INT nTextsBefore = texts();
    pSign->OnLeftClick(pt);
    const LONG idText = pSign->m_floatingTextId;
    EXPECT_NE(idText, CGameObjectArray::INVALID_INDEX);
    pSign->OnLeftClick(pt);
    EXPECT_EQ(pSign->m_floatingTextId, idText);
    EXPECT_EQ(texts(), nTextsBefore + 1);
    // The text goes before the fixture's area does.
    CGameObject* pText = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(idText, CGameObjectArray::THREAD_ASYNCH, &pText, -1),
        CGameObjectArray::SUCCESS);
    m_pGame->m_cObjectArray.ReleaseShare(idText, CGameObjectArray::THREAD_ASYNCH, -1);
    pText->RemoveFromArea();
    Messages().clear();

    // Action 329 at an information point's use point: trigger 214 on the region, the creature as
    // its cause, only within 2 search cells both ways.
    pSign->m_ptUse = CPoint(160, 120);
    const struct {
        const char* szCase;
        CPoint member;
        size_t n214;
    } aUse[] = {
        { "on the use point", CPoint(160, 120), 1 },
        { "two cells off both ways", CPoint(160 + 32, 120 + 24), 1 },
        { "three cells off", CPoint(160 + 48, 120), 0 },
        { "three rows off", CPoint(160, 120 + 36), 0 },
    };
    for (const auto& k : aUse) {
        SCOPED_TRACE(k.szCase);
        Messages().clear();
        pMember->m_pos = k.member;
        pMember->m_curAction = CAIAction(329, CAIObjectType(0, 0, 0, 0, 0, 0, 0, pSign->m_id), 0, 0, 0);
        EXPECT_EQ(pMember->UseRegion(), CGameSprite::ACTION_DONE);
        EXPECT_EQ(TriggerTargets(214).size(), k.n214);
    }
    Messages().clear();
    PartyPortraits::Place(*m_pGame, 0, nullptr);
}

// Effects on a region: screen shake by the first parameter (negated vertically with second
// parameter 1); detect traps finds a detectable trap below difficulty 100 (trigger 84, the
// 400-tick outline) and on a found trap only restarts the outline; random summon goes to its
// routine.
TEST_F(CGameTriggerTest, Effects)
{
    auto effect = [](DWORD id, LONG p1, LONG p2, DWORD duration) {
        CGameEffect* p = new CGameEffect();
        p->m_effectId = id;
        p->m_param1 = p1;
        p->m_param2 = p2;
        p->m_duration = duration;
        return p;
    };
    CGameTrigger* pRegion = Make(Record(1, { 0, 0, 10, 10 }));
    struct Shake {
        LONG p1, p2;
        CHAR x, y;
    };
    for (const Shake& k : { Shake { 5, 1, 5, -5 }, Shake { 5, 0, 5, 5 }, Shake { 0x103, 1, 3, -3 } }) {
        Messages().clear();
        pRegion->AddEffect(effect(269, k.p1, k.p2, 2), 1, TRUE, FALSE);
        ASSERT_EQ(Queued<CMessageScreenShake>().size(), 1u);
        EXPECT_EQ(Queued<CMessageScreenShake>()[0]->m_nDuration, 30);
        EXPECT_EQ(Queued<CMessageScreenShake>()[0]->m_nAmplitudeX, k.x);
        EXPECT_EQ(Queued<CMessageScreenShake>()[0]->m_nAmplitudeY, k.y);
    }

    struct Detect {
        const char* szName;
        DWORD flags;
        WORD difficulty;
        WORD trapped;
        WORD detected;
        SHORT highlight;
        WORD detectedAfter;
        SHORT highlightAfter;
        size_t n84;
    };
    const Detect cases[] = {
        { "found now", CGameTrigger::FLAG_DETECTABLE, 40, 1, 0, 0, 1, 400, 1 },
        { "not detectable", 0, 40, 1, 0, 0, 0, 0, 0 },
        { "difficulty 100", CGameTrigger::FLAG_DETECTABLE, 100, 1, 0, 0, 0, 0, 0 },
        { "found before", 0, 40, 1, 1, 12, 1, 400, 0 },
        { "not trapped", CGameTrigger::FLAG_DETECTABLE, 40, 0, 0, 0, 0, 0, 0 },
        { "switched off", CGameTrigger::FLAG_DETECTABLE | CGameTrigger::FLAG_INACTIVE, 40, 1, 0, 0, 0, 0, 0 },
    };
    for (const Detect& k : cases) {
        SCOPED_TRACE(k.szName);
        CAreaFileTrigger record = Record(0, { 0, 0, 10, 10 }, k.flags);
        record.m_trapDetectionDifficulty = k.difficulty;
        record.m_trapped = k.trapped;
        record.m_trapDetected = k.detected;
        CGameTrigger* p = Make(record);
        p->m_nTrapHighlightTime = k.highlight;
        Messages().clear();
        p->AddEffect(effect(150, 0, 0, 0), 1, TRUE, FALSE);
        EXPECT_EQ(p->m_trapDetected, k.detectedAfter);
        EXPECT_EQ(p->m_nTrapHighlightTime.load(), k.highlightAfter);
        EXPECT_EQ(TriggerTargets(84).size(), k.n84);
        // A trap found now reaches the other machines as the region's state.
        const std::vector<CMessageSetAIState*> aState = Queued<CMessageSetAIState>();
        ASSERT_EQ(aState.size(), k.n84);
        if (!aState.empty()) {
            EXPECT_EQ(aState[0]->m_dwFlags, k.flags);
            EXPECT_EQ(aState[0]->m_nTrapDetected, 1);
            EXPECT_EQ(aState[0]->m_nTrapped, k.trapped);
        }
    }
    // The state message's run sets a region's flags and trap state.
    CGameTrigger* pPeer = Make(Record(0, { 0, 0, 10, 10 }));
    CMessageSetAIState state(
        CGameTrigger::FLAG_DETECTABLE | CGameTrigger::FLAG_RESET_TRAP, 1, 1, pPeer->m_id, pPeer->m_id);
    state.Run();
    EXPECT_EQ(pPeer->m_dwFlags, CGameTrigger::FLAG_DETECTABLE | CGameTrigger::FLAG_RESET_TRAP);
    EXPECT_EQ(pPeer->m_trapDetected, 1);
    EXPECT_EQ(pPeer->m_trapped, 1);
    EXPECT_TRUE(pPeer->IsTrapFound());

    // Clear the air goes to every machine through the area message naming the region's area.
    Messages().clear();
    pRegion->AddEffect(effect(273, 0, 0, 0), 1, TRUE, FALSE);
    ASSERT_EQ(Queued<CMessageAreaUpdate>().size(), 1u);
    EXPECT_EQ(Queued<CMessageAreaUpdate>()[0]->m_area, CResRef("ZZAR50"));

    // A random summon reaches the region's own application: with no table creature to be had it
    // makes nothing and still sounds at the region.
    Messages().clear();
    CGameEffect* pRandom = CGameEffect::NewOfId(127);
    pRandom->m_effectId = 127;
    pRegion->AddEffect(pRandom, 1, TRUE, FALSE);
    ASSERT_EQ(Queued<CMessagePlaySound>().size(), 1u);
    EXPECT_EQ(Queued<CMessagePlaySound>()[0]->m_sound, CResRef("EFF_M13"));
    EXPECT_EQ(Queued<CMessagePlaySound>()[0]->m_callerId, pRegion->m_id);
    EXPECT_TRUE(Queued<CMessageSetTrigger>().empty());
    // A summon whose creature cannot be read places nothing (and leaks nothing).
    CGameEffect* pSummon = effect(67, 0, 5, 0);
    pSummon->m_resource = CResRef("ZZNONE");
    pRegion->AddEffect(pSummon, 1, TRUE, FALSE);
}

// A region record from elsewhere is normalised once (collinear vertices dropped, reserved bytes
// zero, cursor 30 as 42, the use point of a region without the flag its position); what this
// program wrote then reads and writes back byte for byte.
TEST(CGameTriggerRecordTest, ForeignRecordIsNormalisedOnceThenKept)
{
    CAreaFixture fx("ZZAR52", 20, 15);
    ARE_RAW& region = fx.Record().AddRegion(0xEE);
    BYTE* r = region.aRecord.data();
    memset(r, 0, 0x30);
    memcpy(r, "ZZSign", 6);
    WriteUint16LE(r + 0x20, 1);
    const WORD aBox[4] = { 100, 50, 199, 149 };
    for (int i = 0; i < 4; i++) {
        WriteUint16LE(r + 0x22 + 2 * i, aBox[i]);
    }
    WriteUint32LE(r + 0x34, 30);
    WriteUint32LE(r + 0x60, 0);
    region.aVertexLists[0] = { { 100, 50 }, { 150, 50 }, { 199, 50 }, { 199, 149 }, { 100, 149 } };
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    auto write = [&](CGameArea& area) {
        CAreaFixture::JoinLists(area, fx.Game());
        BYTE* p = nullptr;
        DWORD n = 0;
        EXPECT_TRUE(area.Marshal(&p, &n, FALSE));
        std::vector<BYTE> a(p, p + n);
        delete[] p;
        return a;
    };
    const std::vector<BYTE> first = write(*pArea);
    ASSERT_GE(first.size(), 0x120u);
    ASSERT_EQ(ReadUint16LE(first.data() + 0x5A), 1);
    const BYTE* w = first.data() + ReadUint32LE(first.data() + 0x5C);
    EXPECT_EQ(ReadUint16LE(w + 0x2A), 4) << "the middle of the top edge is dropped";
    EXPECT_EQ(ReadUint32LE(w + 0x34), 42u);
    EXPECT_EQ(ReadUint32LE(w + 0x30), 0u);
    EXPECT_EQ(std::vector<BYTE>(w + 0x88, w + 0xC4), std::vector<BYTE>(60, 0));
    EXPECT_EQ(ReadUint16LE(w + 0x84), 149);
    EXPECT_EQ(ReadUint16LE(w + 0x86), 99);
    EXPECT_EQ(ReadUint16LE(w + 0x6C), 0xEEEE) << "trap words kept";

    CGameArea second(1);
    second.m_resRef = CResRef("ZZAR52");
    ASSERT_TRUE(second.Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE));
    std::vector<BYTE> again = write(second);
    // The save time is the only difference allowed.
    ASSERT_EQ(again.size(), first.size());
    memcpy(again.data() + 0x10, first.data() + 0x10, 4);
    EXPECT_EQ(again, first);
}

} // namespace
