// CGameAIBase: the presentation actions: 273 makes a visual effect at a scripted object, in the
// area the player sees, and tells the other machines, naming the caster's own area.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../effects/VisualEffectProbe.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD PRESENTATION_ANIMATION = 0x7F01;
constexpr SHORT ACTION_EFFECT_AT_OBJECT = 273;

class PresentationTestObject : public CGameAIBase {
public:
    explicit PresentationTestObject(BYTE nType) { m_objectType = nType; }
};

class CGameAIBasePresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZSPARK", "BAM", VisualEffectProbe::Bam());
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(PRESENTATION_ANIMATION), CPoint(300, 240));
        ASSERT_NE(m_pCreature, nullptr);
        m_pDoor = Scripted(CGameObject::TYPE_DOOR, TRUE, CPoint(120, 96));
        m_pOutside = Scripted(CGameObject::TYPE_AIBASE, FALSE, CPoint(0, 0));
        m_pGlobal = Scripted(CGameObject::TYPE_GLOBAL_AI, FALSE, CPoint(0, 0));
        m_bed.Area().UpdateVertLists();
        Messages().clear();
        CStandInLog::Clear();
    }

    void TearDown() override { VisualEffectProbe::DestroyAll(m_bed.Game()); }

    // A scripted object of the type in the table, in the bed's area at pt when bInArea.
    CGameAIBase* Scripted(BYTE nType, BOOL bInArea, const CPoint& pt)
    {
        auto* pObject = new PresentationTestObject(nType);
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        if (bInArea) {
            pObject->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
        }
        return pObject;
    }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    std::vector<const CMessageCreateVisualEffect*> Sent()
    {
        std::vector<const CMessageCreateVisualEffect*> a;
        for (const auto& p : Messages()) {
            if (const auto* pMessage = dynamic_cast<const CMessageCreateVisualEffect*>(p.get())) {
                a.push_back(pMessage);
            }
        }
        return a;
    }

    // An id the object table never gave.
    static constexpr LONG ID_NOBODY = 0x7FFF0123;

    // One pass of the action on the caster, the target by instance (an id of nobody when NULL).
    static SHORT Run(CGameAIBase* pCaster, CGameObject* pTarget, const char* szEffect)
    {
        CAIAction action(ACTION_EFFECT_AT_OBJECT);
        action.m_string1 = szEffect;
        action.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : ID_NOBODY;
        pCaster->SetCurrAction(action);
        return pCaster->ExecuteAction();
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameAIBase* m_pDoor = nullptr;
    CGameAIBase* m_pOutside = nullptr;
    CGameAIBase* m_pGlobal = nullptr;
};

// The effect stands at the target's position in the area seen, with no target of its own; the
// message carries the name, the caster's area (the seen one for the game's script object), the
// position twice and height 32 from the caster to itself. Without a target, or a caster in no
// area, nothing is made or sent.
TEST_F(CGameAIBasePresentationTest, EffectAtTheTargetTellsTheOthersTheCastersArea)
{
    const struct {
        const char* szWhat;
        CGameAIBase* pCaster;
        CGameObject* pTarget;
        SHORT nResult;
    } aCases[] = {
        { "a door at itself", m_pDoor, m_pDoor, CGameAIBase::ACTION_DONE },
        { "a door at a creature", m_pDoor, m_pCreature, CGameAIBase::ACTION_DONE },
        { "the creature at the door", m_pCreature, m_pDoor, CGameAIBase::ACTION_DONE },
        { "the game's script object at the door", m_pGlobal, m_pDoor, CGameAIBase::ACTION_DONE },
        { "no target", m_pDoor, nullptr, CGameAIBase::ACTION_ERROR },
        { "a caster in no area", m_pOutside, m_pDoor, CGameAIBase::ACTION_ERROR },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        VisualEffectProbe::DestroyAll(m_bed.Game());
        Messages().clear();
        EXPECT_EQ(Run(c.pCaster, c.pTarget, "zzspark"), c.nResult);
        const auto aEffects = VisualEffectProbe::Living(m_bed.Game(), "ZZSPARK");
        const auto aSent = Sent();
        if (c.nResult != CGameAIBase::ACTION_DONE) {
            EXPECT_TRUE(aEffects.empty());
            EXPECT_TRUE(aSent.empty());
            continue;
        }
        ASSERT_EQ(aEffects.size(), 1u);
        EXPECT_EQ(aEffects[0]->m_pos, c.pTarget->m_pos);
        EXPECT_EQ(aEffects[0]->GetArea(), &m_bed.Area());
        EXPECT_EQ(aEffects[0]->m_targetId, CGameObjectArray::INVALID_INDEX);
        ASSERT_EQ(aSent.size(), 1u);
        EXPECT_EQ(aSent[0]->m_visual, CResRef("ZZSPARK"));
        EXPECT_EQ(aSent[0]->m_area, m_bed.Area().m_resRef);
        EXPECT_EQ(aSent[0]->m_pos, c.pTarget->m_pos);
        EXPECT_EQ(aSent[0]->m_ptTarget, c.pTarget->m_pos);
        EXPECT_EQ(aSent[0]->m_nHeight, 32);
        EXPECT_EQ(aSent[0]->m_callerId, c.pCaster->m_id);
        EXPECT_EQ(aSent[0]->m_targetId, c.pCaster->m_id);
    }
    // The action has its handler now: nothing says it is missing.
    EXPECT_TRUE(CStandInLog::EntriesStartingWith("CGameAIBase::ExecuteAction 273").empty());
}

// A name that names no resource makes no effect; the action is still done and the others are
// still told (they look for the name themselves).
TEST_F(CGameAIBasePresentationTest, AnUnknownEffectMakesNothingHere)
{
    EXPECT_EQ(Run(m_pDoor, m_pCreature, "ZZNONE"), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(VisualEffectProbe::Living(m_bed.Game()).empty());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0]->m_visual, CResRef("ZZNONE"));
}

} // namespace
