// CGameAIBase: the creature creation actions: where the creature lands (free cell, the exact cell,
// a point from a variable, the launch point, beside a target, off screen), the door arrival, the
// named-object record, copies of another creature's looks, and the files that make no creature.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "../effects/VisualEffectProbe.h"
#include "CreatureTestBed.h"
#include "MessageTrace.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CREATE_ANIMATION = 0x7F01;

class CreateTestDoor : public CGameAIBase {
public:
    CreateTestDoor() { m_objectType = CGameObject::TYPE_DOOR; }
};

CCreWriter::SCreature CreateCre(const char* szScriptName, WORD nAnimation = CREATE_ANIMATION)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(nAnimation);
    cre.sScriptName = szScriptName;
    return cre;
}

class CGameAIBaseCreateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZNEWA", "CRE", CreatureTestBed::CreatureFile(CreateCre("ZZNAMEA")));
        m_bed.Set().Record("SPDIMNDR", "BAM", VisualEffectProbe::Bam());
        m_bed.Set().Record("ZZNEWB", "CRE", CreatureTestBed::CreatureFile(CreateCre("ZZNAMEA")));
        std::vector<BYTE> cut = CreatureTestBed::CreatureFile(CreateCre("ZZCUT"));
        cut.resize(500);
        m_bed.Set().Record("ZZCUT", "CRE", cut);
        m_bed.Build();
        m_pActor = m_bed.AddCreature(CreateCre("ZZACTOR"), CPoint(200, 240));
        ASSERT_NE(m_pActor, nullptr);
        m_pDoor = new CreateTestDoor();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(400, 240), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        CTestCallLog::Clear();
    }

    // Runs one tick of the action on the actor (the target by instance, when given).
    SHORT Run(CGameAIBase* pActor, SHORT nAction, const char* szName, const CPoint& dest, SHORT nCount = 0,
        CGameObject* pTarget = nullptr, const char* szString2 = "")
    {
        CAIAction a(nAction);
        a.m_string1 = szName;
        a.m_string2 = szString2;
        a.m_dest = dest;
        if (pTarget != nullptr) {
            a.m_target.m_instanceId = pTarget->m_id;
        }
        pActor->m_curAction = a;
        pActor->m_actionCount = nCount;
        return pActor->ExecuteAction();
    }

    // The creature the named-object table records under the name (NULL when none).
    CGameSprite* Named(const char* szName)
    {
        CVariable* pRecord = m_bed.Area().m_namedObjects.FindKey(CString(szName));
        return pRecord != nullptr ? m_bed.Find(pRecord->m_nValue) : nullptr;
    }

    // Objects in the area's lists and those about to join them.
    INT AreaObjects()
    {
        CGameArea& area = m_bed.Area();
        return static_cast<INT>(area.m_lVertSort.GetCount() + area.m_lVertSortAdd.GetCount()
            + area.m_lVertSortBack.GetCount() + area.m_lVertSortBackAdd.GetCount());
    }

    int DoorVisuals() { return static_cast<int>(VisualEffectProbe::Living(m_bed.Game(), "SPDIMNDR").size()); }

    CreatureTestBed m_bed;
    CGameSprite* m_pActor = nullptr;
    CGameAIBase* m_pDoor = nullptr;
};

// Where CreateCreature puts the creature: every creature ends at a search-cell corner.
TEST_F(CGameAIBaseCreateTest, CreationPointsAndTheNamedObjectRecord)
{
    CGameSprite* pFirst = nullptr;
    // 7: the free cell nearest (101, 50) is its own cell (6, 4).
    EXPECT_EQ(Run(m_pActor, 7, "ZZNEWA", CPoint(101, 50)), CGameAIBase::ACTION_DONE);
    pFirst = Named("ZZNAMEA");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetPos(), CPoint(96, 48));
    EXPECT_EQ(pFirst->GetResRef(), CResRef("ZZNEWA"));
    // 323 twice: the same cell both times, overlapping.
    EXPECT_EQ(Run(m_pActor, 323, "ZZNEWA", CPoint(330, 300)), CGameAIBase::ACTION_DONE);
    const LONG idOverlapA = Named("ZZNAMEA")->m_id;
    EXPECT_EQ(Run(m_pActor, 323, "ZZNEWA", CPoint(330, 300)), CGameAIBase::ACTION_DONE);
    CGameSprite* pOverlapB = Named("ZZNAMEA");
    ASSERT_NE(pOverlapB, nullptr);
    // A second creature of the same script name replaces the first one's record.
    EXPECT_NE(pOverlapB->m_id, idOverlapA);
    EXPECT_EQ(pOverlapB->GetPos(), CPoint(320, 300));
    EXPECT_EQ(m_bed.Find(idOverlapA)->GetPos(), CPoint(320, 300));

    // 246: the point packed in a variable, (100, 50); a missing variable gives (0, 0).
    CVariable var;
    strncpy(var.m_name, "ZZSPOT", sizeof(var.m_name));
    var.m_nValue = (100 << 16) | 50;
    m_bed.Game().GetVariables().AddKey(var);
    struct {
        const char* szCase;
        const char* szVariable;
        CPoint ptExpected;
    } aVariables[] = {
        { "a stored point", "GLOBALZZSPOT", CPoint(96, 48) },
        { "a missing variable", "GLOBALZZNONE", CPoint(0, 0) },
    };
    for (const auto& c : aVariables) {
        SCOPED_TRACE(c.szCase);
        CAIAction a(246);
        a.m_string1 = c.szVariable;
        a.m_string2 = "ZZNEWB";
        m_pActor->m_curAction = a;
        m_pActor->m_actionCount = 0;
        EXPECT_EQ(m_pActor->ExecuteAction(), CGameAIBase::ACTION_DONE);
        CGameSprite* p = Named("ZZNAMEA");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetResRef(), CResRef("ZZNEWB"));
        // The nearest free cell: the cell itself or one beside it when another creature stands there.
        EXPECT_LE(std::abs(p->GetPos().x - c.ptExpected.x), 32);
        EXPECT_LE(std::abs(p->GetPos().y - c.ptExpected.y), 24);
    }

    // (-1, -1): the actor's launch point (its position for an animation without a launch offset).
    EXPECT_EQ(Run(m_pDoor, 323, "ZZNEWA", CPoint(-1, -1)), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Named("ZZNAMEA")->GetPos(), CPoint(400, 240));
}

// The door arrival: its visual on the first tick only, with its effect on the new creature; a
// missing file still shows the visual and then fails; a file the creature core refuses fails and
// leaves nothing behind.
TEST_F(CGameAIBaseCreateTest, DoorArrivalAndFilesThatMakeNoCreature)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    const struct {
        const char* szCase;
        SHORT nAction;
        const char* szName;
        SHORT nCount;
        SHORT nResult;
        int nVisuals;
        size_t nDoorEffects; // opcode 271 on the new creature
    } aCases[] = {
        { "231 first tick", 231, "ZZNEWA", 0, CGameAIBase::ACTION_DONE, 1, 1 },
        { "231 later tick", 231, "ZZNEWA", 3, CGameAIBase::ACTION_DONE, 0, 1 },
        { "232 first tick", 232, "ZZNEWA", 0, CGameAIBase::ACTION_DONE, 1, 1 },
        { "231 missing file", 231, "ZZNONE", 0, CGameAIBase::ACTION_FAILED, 1, 0 },
        { "232 missing file", 232, "ZZNONE", 0, CGameAIBase::ACTION_FAILED, 1, 0 },
        { "7 refused file", 7, "ZZCUT", 0, CGameAIBase::ACTION_FAILED, 0, 0 },
        { "233 refused file", 233, "ZZCUT", 0, CGameAIBase::ACTION_FAILED, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(m_bed.Game());
        m_bed.Area().m_namedObjects.ClearAll();
        const INT nObjectsBefore = AreaObjects();
        const SHORT nResult = Run(m_pActor, c.nAction, c.szName, CPoint(150, 150), c.nCount, m_pDoor);
        EXPECT_EQ(nResult, c.nResult);
        EXPECT_EQ(DoorVisuals(), c.nVisuals);
        // The visual travels to the other machines too (message 86).
        EXPECT_EQ(static_cast<int>(CTestCallLog::EntriesStartingWith("CMessageHandler::AddMessage 86 ").size()), c.nVisuals);
        CGameSprite* p = Named("ZZNAMEA");
        if (c.nResult == CGameAIBase::ACTION_DONE) {
            ASSERT_NE(p, nullptr);
            size_t nDoor = 0;
            for (const auto& call : p->m_aAddEffectCalls) {
                nDoor += call.block.m_effectId == 271 ? 1 : 0;
            }
            EXPECT_EQ(nDoor, c.nDoorEffects);
        } else {
            EXPECT_EQ(p, nullptr);
            // Only the visual joined the area.
            VisualEffectProbe::DestroyAll(m_bed.Game());
            EXPECT_EQ(AreaObjects(), nObjectsBefore);
        }
    }
}

// 232 looks for the visual's cell with size 3, whatever the creature's size; 250 against a door
// makes a plain creature beside it and sends no looks; 250 and 295 need a target; 250 against a
// creature copies its looks and name; 252 adds the offset.
TEST_F(CGameAIBaseCreateTest, CreationBesideATarget)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    CGameSprite* pModel = m_bed.AddCreature(CreateCre("ZZMODEL", 0x5100), CPoint(520, 360));
    ASSERT_NE(pModel, nullptr);
    const struct {
        const char* szCase;
        SHORT nAction;
        CGameObject* pTarget;
        CPoint dest;
        SHORT nResult;
        BOOL bCopied;
        CPoint ptNear; // the creature lands within a cell or two of this point
    } aCases[] = {
        { "250 against a door", 250, m_pDoor, CPoint(0, 0), CGameAIBase::ACTION_DONE, FALSE, CPoint(400, 240) },
        { "250 without a target", 250, nullptr, CPoint(0, 0), CGameAIBase::ACTION_FAILED, FALSE, CPoint() },
        { "295 without a target", 295, nullptr, CPoint(0, 0), CGameAIBase::ACTION_FAILED, FALSE, CPoint() },
        { "227 without a target", 227, nullptr, CPoint(0, 0), CGameAIBase::ACTION_FAILED, FALSE, CPoint() },
        { "250 against a creature", 250, pModel, CPoint(0, 0), CGameAIBase::ACTION_DONE, TRUE, CPoint(520, 360) },
        { "295 at its point", 295, pModel, CPoint(64, 96), CGameAIBase::ACTION_DONE, TRUE, CPoint(64, 96) },
        { "252 offset", 252, m_pDoor, CPoint(-160, 48), CGameAIBase::ACTION_DONE, FALSE, CPoint(240, 288) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_bed.Area().m_namedObjects.ClearAll();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(m_bed.Game());
        CAIAction a(c.nAction);
        a.m_string1 = "ZZNEWA";
        a.m_dest = c.dest;
        a.m_target.m_instanceId = c.pTarget != nullptr ? c.pTarget->m_id : 999999;
        m_pActor->m_curAction = a;
        m_pActor->m_actionCount = 0;
        EXPECT_EQ(m_pActor->ExecuteAction(), c.nResult);
        if (c.nResult != CGameAIBase::ACTION_DONE) {
            continue;
        }
        CGameSprite* p = Named("ZZNAMEA");
        ASSERT_NE(p, nullptr);
        EXPECT_LE(std::abs(p->GetPos().x - c.ptNear.x), 48);
        EXPECT_LE(std::abs(p->GetPos().y - c.ptNear.y), 36);
        EXPECT_EQ(p->GetAnimationId(), c.bCopied ? 0x5100u : static_cast<DWORD>(CREATE_ANIMATION));
        // Outside a session nothing about the looks is sent.
        EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CMessageHandler::AddMessage 3 ").empty());
        EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CMessageHandler::AddMessage 9 ").empty());
    }
    // 232: the visual's cell is searched with size 3, whatever the creature's size.
    const CPoint cell = m_bed.Area().m_search.GetNearestOpenSquare(
        CPoint(400 / 16, 240 / 12), m_pActor->GetVisibleTerrainTable(), 3, -1);
    CTestCallLog::Clear();
    VisualEffectProbe::DestroyAll(m_bed.Game());
    EXPECT_EQ(Run(m_pActor, 232, "ZZNEWA", CPoint(0, 0), 0, m_pDoor), CGameAIBase::ACTION_DONE);
    const auto aVisual = VisualEffectProbe::Living(m_bed.Game(), "SPDIMNDR");
    ASSERT_EQ(aVisual.size(), 1u);
    EXPECT_EQ(aVisual[0]->m_pos, CPoint(cell.x * 16, cell.y * 12));
}

// 238 works on ticks 0, 20, 40 ... only; a tick without a spot keeps the action (1) and caches
// the creature's size, so that later tries make no trial creature; 233 with its target outside
// the view makes the creature beside the target.
TEST_F(CGameAIBaseCreateTest, OffScreenCreation)
{
    CGameArea& area = m_bed.Area();
    area.m_cOmnara.rViewPort = CRect(0, 0, 200, 160);
    area.m_cOmnara.SetViewPosition(0, 0, TRUE);
    // Nothing is seen: no edge spot qualifies for 238.
    m_bed.ExploreAll(FALSE);
    CAIAction a(238);
    a.m_string1 = "ZZNEWA";
    m_pDoor->m_curAction = a;
    const struct {
        SHORT nCount;
        SHORT nResult;
    } aTicks[] = { { 0, CGameAIBase::ACTION_INTERRUPTABLE }, { 7, CGameAIBase::ACTION_NORMAL },
        { 19, CGameAIBase::ACTION_NORMAL }, { 20, CGameAIBase::ACTION_INTERRUPTABLE } };
    for (const auto& t : aTicks) {
        SCOPED_TRACE(t.nCount);
        VisualEffectProbe::DestroyAll(m_bed.Game());
        const INT nObjectsBefore = AreaObjects();
        m_pDoor->m_actionCount = t.nCount;
        EXPECT_EQ(m_pDoor->ExecuteAction(), t.nResult);
        EXPECT_EQ(AreaObjects(), nObjectsBefore);
        // The size is known from the first try on.
        EXPECT_EQ(m_pDoor->m_curAction.m_specificID2, 3);
    }
    EXPECT_EQ(Named("ZZNAMEA"), nullptr);
    // Once the edge is seen, the next try makes the creature on the view's edge.
    m_bed.ExploreAll(TRUE);
    m_pDoor->m_actionCount = 40;
    EXPECT_EQ(m_pDoor->ExecuteAction(), CGameAIBase::ACTION_DONE);
    CGameSprite* p = Named("ZZNAMEA");
    ASSERT_NE(p, nullptr);

    // 233: the door lies outside the view, so no search: the creature stands beside the door.
    area.m_namedObjects.ClearAll();
    EXPECT_EQ(Run(m_pActor, 233, "ZZNEWA", CPoint(0, 0), 0, m_pDoor), CGameAIBase::ACTION_DONE);
    p = Named("ZZNAMEA");
    ASSERT_NE(p, nullptr);
    EXPECT_LE(std::abs(p->GetPos().x - 400), 48);
    EXPECT_LE(std::abs(p->GetPos().y - 240), 36);
}

} // namespace
