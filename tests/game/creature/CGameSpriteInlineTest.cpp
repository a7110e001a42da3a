// The creature's small slots: the drag rectangle (grown by one at its right and bottom edges; no
// animation answers FALSE), being on the map, the visual range, the action target, and the three
// object types around the effect passes.
#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemHandlersBed.h"

TEST(CGameSpriteInlineTest, DragRectangleAndMap)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetAnimation(), nullptr);
    const RECT* pBox = p->GetAnimation()->GetBoundingRect();
    const CRect box(pBox->left + 200, pBox->top + 200, pBox->right + 200, pBox->bottom + 200);
    ASSERT_FALSE(box.IsRectEmpty());
    const struct {
        const char* szCase;
        CRect r;
        BOOL bWithin;
    } rects[] = {
        { "its right edge touches the box's left edge", CRect(box.left - 20, box.top, box.left, box.bottom),
            TRUE },
        { "its bottom edge touches the box's top edge", CRect(box.left, box.top - 20, box.right, box.top),
            TRUE },
        { "its left edge on the box's right edge", CRect(box.right, box.top, box.right + 20, box.bottom),
            FALSE },
        { "one pixel short of the left edge", CRect(box.left - 20, box.top, box.left - 1, box.bottom),
            FALSE },
        { "inside", CRect(box.left + 1, box.top + 1, box.left + 2, box.top + 2), TRUE },
    };
    for (const auto& c : rects) {
        EXPECT_EQ(p->IsWithinRect(c.r), c.bWithin) << c.szCase;
    }

    const struct {
        const char* szCase;
        CPoint pos;
        BYTE nList;
        DWORD nState;
        BOOL bOnMap;
    } maps[] = {
        { "standing in the area", CPoint(200, 200), CGameObject::LIST_FRONT, 0, TRUE },
        { "at x = -1", CPoint(-1, 200), CGameObject::LIST_FRONT, 0, FALSE },
        { "at y = -1", CPoint(200, -1), CGameObject::LIST_FRONT, 0, FALSE },
        { "lying on the back list", CPoint(200, 200), 1, 0, FALSE },
        { "asleep on the back list", CPoint(200, 200), 1, CGameSprite::STATE_SLEEPING, TRUE },
    };
    for (const auto& c : maps) {
        p->m_pos = c.pos;
        p->m_listType = c.nList;
        p->GetActiveStats()->m_generalState = c.nState;
        EXPECT_EQ(p->IsOnMap(), c.bOnMap) << c.szCase;
    }
    p->m_pos = CPoint(200, 200);
    p->m_listType = CGameObject::LIST_FRONT;
    p->GetActiveStats()->m_generalState = 0;

    // The creature's own visual range and target.
    p->m_nVisualRange = 5;
    EXPECT_EQ(p->GetVisualRange(), 160);
    EXPECT_EQ(p->GetVisualRangeLong(), 240);
    p->m_targetId = 77;
    EXPECT_EQ(p->GetTargetId(), 77);
    p->m_targetId = CGameObjectArray::INVALID_INDEX;
    EXPECT_EQ(&p->GetEquipedEffectList(), &p->m_equipedEffects);
    EXPECT_EQ(&p->GetTimedEffectList(), &p->m_timedEffects);

    // Without an animation: never inside a rectangle, with one log line.
    p->SetAnimation(nullptr);
    ErrLogCapture log;
    EXPECT_FALSE(p->IsWithinRect(CRect(0, 0, 640, 480)));
    EXPECT_EQ(log.NewLines(), 1);
}

// SetAllAITypes, RestoreGeneral and ResetAIType on the three object types.
TEST(CGameSpriteInlineTest, ObjectTypesAroundTheEffectPasses)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    CAIObjectType start = p->m_typeAI;
    start.m_ea = 128;
    start.m_general = 1;
    start.m_race = 1;
    p->SetAllAITypes(start, TRUE, TRUE);
    CAIObjectType changed = start;
    changed.m_ea = 255;
    changed.m_general = 4;
    changed.m_race = 7;

    // Live set, start kept: the reset brings back the start type, the live type keeping its own
    // general byte.
    p->SetAllAITypes(changed, TRUE, FALSE);
    EXPECT_EQ(p->m_typeAIOriginal.m_ea, 255);
    EXPECT_EQ(p->m_typeAIPersistent.m_ea, 128);
    const LONG nResets = p->m_nAITypeResets;
    p->ResetAIType();
    EXPECT_EQ(p->m_nAITypeResets, nResets + 1);
    EXPECT_TRUE(p->m_typeAI.Equals(start));
    EXPECT_EQ(p->m_typeAIOriginal.m_ea, 128);
    EXPECT_EQ(p->m_typeAIOriginal.m_race, 1);
    EXPECT_EQ(p->m_typeAIOriginal.m_general, 4);
    EXPECT_EQ(p->m_typeAIPersistent.m_general, 1);

    // Neither kept: only the current type changes.
    p->SetAllAITypes(changed, FALSE, FALSE);
    EXPECT_EQ(p->m_typeAI.m_ea, 255);
    EXPECT_EQ(p->m_typeAIOriginal.m_ea, 128);

    // The live general byte into the current and start types.
    p->RestoreGeneral();
    EXPECT_EQ(p->m_typeAI.m_general, 4);
    EXPECT_EQ(p->m_typeAIPersistent.m_general, 4);
    EXPECT_EQ(p->m_typeAIPersistent.m_ea, 128);
}
