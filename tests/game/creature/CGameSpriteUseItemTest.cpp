// Item use at an object: when the release comes (at once for an item of type 9, else after 20
// passes), the charges it uses (never below 0), drained items, and slots outside the equipment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD USE_ANIMATION = 0x7F01;

// An item of that type with one magical ability of range 10.
SItmFile UseItemFile(WORD nItemType, WORD nMaxCharges, WORD nChargeBehaviour)
{
    // The rows differ only in type, maximum charges and charge behaviour; the ability's other
    // values are the same for all, so a difference in outcome comes from those three or from the
    // row itself.
    SItmFile item;
    item.nItemType = nItemType;
    SItmAbility ability;
    ability.nType = 3;
    ability.nLocation = 3;
    ability.nRange = 10;
    ability.nMaxCharges = nMaxCharges;
    ability.nChargeBehaviour = nChargeBehaviour;
    // The list takes a copy, so the ability has to be filled in before this line.
    item.aAbilities.push_back(ability);
    return item;
}

} // namespace

TEST(CGameSpriteUseItemTest, ReleaseChargesAndRefusals)
{
    const struct {
        const char* szCase;
        const char* szItem; // put into slot 15
        WORD nCount; // its use count
        const char* szByName; // the action's first string ("" names the slot)
        LONG nSlot;
        int nUses;
        SHORT nResult; // of each use
        // Counted from 0, so 20 means the release comes on the 21st call of UseItem.
        int nReleasePass; // the pass of the release (-1 none)
        // Read once after all uses of the row, not after each one.
        WORD nCountAfter;
        int nRefreshes; // quick-slot refreshes (UpdateButtonArray)
    } cases[] = {
        { "an item of type 9 goes on the pass it faces the target", "ZZPOTN", 1, "ZZPOTN", -1, 1,
            CGameAIBase::ACTION_DONE, 0, 0, 0 },
        { "a wand's 2 of 10 charges: released after 20 passes, one charge used", "ZZWAND", 2, "", 15, 1,
            CGameAIBase::ACTION_DONE, 20, 1, 1 },
        { "a drained wand: an error and a refresh", "ZZWAND", 0, "ZZWAND", -1, 1, CGameAIBase::ACTION_FAILED, -1, 0,
            1 },
        { "an item without charges used twice keeps count 0", "ZZROD", 0, "", 15, 2, CGameAIBase::ACTION_DONE, 20,
            0, 0 },
        { "slot 40", "ZZROD", 1, "", 40, 1, CGameAIBase::ACTION_FAILED, -1, 1, 0 },
        { "slot -1: no item", "ZZROD", 1, "", -1, 1, CGameAIBase::ACTION_FAILED, -1, 1, 0 },
        { "an empty slot", "ZZROD", 1, "", 16, 1, CGameAIBase::ACTION_FAILED, -1, 1, 0 },
        { "a name no slot holds", "ZZROD", 1, "ZZNONE", -1, 1, CGameAIBase::ACTION_FAILED, -1, 1, 0 },
    };
    // Each row gets its own bed, so no creature, item or count carries over from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CreatureTestBed bed;
        bed.Set().Record("ZZPOTN", "ITM", ItemPresets::Bytes(UseItemFile(9, 0, 0)));
        // The maximum of 10 sets this item apart from ZZROD: both appear with a count of 0, but
        // here that is a refusal, while ZZROD, with a maximum of 0, is still released.
        bed.Set().Record("ZZWAND", "ITM", ItemPresets::Bytes(UseItemFile(35, 10, 3)));
        bed.Set().Record("ZZROD", "ITM", ItemPresets::Bytes(UseItemFile(35, 0, 0)));
        bed.Build();
        CGameSprite* pUser = bed.AddCreature(CreatureTestBed::Creature(USE_ANIMATION), CPoint(200, 200));
        CGameSprite* pTarget = bed.AddCreature(CreatureTestBed::Creature(USE_ANIMATION), CPoint(248, 200));
        ASSERT_NE(pUser, nullptr);
        ASSERT_NE(pTarget, nullptr);
        CItem* pItem = new CItem(CResRef(c.szItem), c.nCount, 0, 0, 0, 0);
        // The slot holds a raw pointer, so its old item is deleted before it is overwritten;
        // deleting a null pointer does nothing.
        delete pUser->m_equipment.m_items[15];
        pUser->m_equipment.m_items[15] = pItem;
        // Setting up the bed may have logged calls too; only those made during the uses are to be
        // counted.
        CTestCallLog::Clear();
        for (int nUse = 0; nUse < c.nUses; nUse++) {
            // Action, swing flag and cast counter are set anew for every use, so the second use of
            // a row starts like the first and only the item keeps its state.
            pUser->m_curAction.m_actionID = 34;
            pUser->m_curAction.m_string1 = c.szByName;
            pUser->m_curAction.m_specificID = c.nSlot;
            pUser->m_curAction.m_specificID2 = 0;
            pUser->m_bSwinging = FALSE;
            pUser->m_castCounter = -1;
            SHORT r = CGameAIBase::ACTION_NORMAL;
            int nPass = 0;
            // At most 31 calls. A use that never finishes leaves the loop with r still unfinished,
            // so the result check fails instead of the test hanging.
            for (; nPass <= 30; nPass++) {
                // UseItem is called directly here, so the loop itself supplies the pass number as
                // the action count.
                pUser->m_actionCount = static_cast<SHORT>(nPass);
                // Turned before the call, the user already faces the target on pass 0, which is
                // why the type 9 row can expect its release there.
                pUser->m_nDirection = pUser->GetDirectionTo(pTarget->GetPos());
                r = pUser->UseItem(pTarget);
                // Both codes mean the use is still under way; any other ends it and leaves nPass
                // at the pass that gave it.
                if (r != CGameAIBase::ACTION_NORMAL && r != CGameAIBase::ACTION_INTERRUPTABLE) {
                    break;
                }
            }
            EXPECT_EQ(r, c.nResult) << "use " << nUse;
            // A refusal also breaks the loop at some pass, so it is mapped to -1 and cannot be
            // taken for a release.
            EXPECT_EQ(r == CGameAIBase::ACTION_DONE ? nPass : -1, c.nReleasePass) << "use " << nUse;
        }
        EXPECT_EQ(pItem->GetUsageCount(0), c.nCountAfter);
        EXPECT_EQ(static_cast<int>(CTestCallLog::EntriesStartingWith("CGameSprite::UpdateButtonArray").size()),
            c.nRefreshes);
        // None of them is spent by the settlement of the charge: the item stays in its slot.
        EXPECT_EQ(pUser->m_equipment.m_items[15], pItem);
    }
}

// At a point every item waits the 20 passes, an item of type 9 too; a slot outside the
// equipment is an error.
TEST(CGameSpriteUseItemTest, UseAtAPoint)
{
    // Every row names its item by slot; in the slot 40 row the item still lies in slot 15, so the
    // refusal comes from the slot number.
    const struct {
        const char* szItem;
        LONG nSlot;
        SHORT nResult;
        int nReleasePass;
    } cases[] = {
        { "ZZPOTN", 15, CGameAIBase::ACTION_DONE, 20 },
        { "ZZROD", 15, CGameAIBase::ACTION_DONE, 20 },
        { "ZZROD", 40, CGameAIBase::ACTION_FAILED, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.szItem << " slot " << c.nSlot);
        CreatureTestBed bed;
        bed.Set().Record("ZZPOTN", "ITM", ItemPresets::Bytes(UseItemFile(9, 0, 0)));
        bed.Set().Record("ZZROD", "ITM", ItemPresets::Bytes(UseItemFile(35, 0, 0)));
        bed.Build();
        CGameSprite* pUser = bed.AddCreature(CreatureTestBed::Creature(USE_ANIMATION), CPoint(200, 200));
        ASSERT_NE(pUser, nullptr);
        delete pUser->m_equipment.m_items[15];
        pUser->m_equipment.m_items[15] = new CItem(CResRef(c.szItem), 1, 0, 0, 0, 0);
        pUser->m_curAction.m_actionID = 97;
        pUser->m_curAction.m_specificID = c.nSlot;
        // UseItemPoint takes no argument: the point reaches it through the action, and the facing
        // below is worked out from the same field.
        pUser->m_curAction.m_dest = CPoint(248, 224);
        SHORT r = CGameAIBase::ACTION_NORMAL;
        int nPass = 0;
        // The same bounded loop as for an object, but with one use on a new creature, so nothing
        // has to be reset between uses.
        for (; nPass <= 30; nPass++) {
            pUser->m_actionCount = static_cast<SHORT>(nPass);
            pUser->m_nDirection = pUser->GetDirectionTo(pUser->m_curAction.m_dest);
            r = pUser->UseItemPoint();
            if (r != CGameAIBase::ACTION_NORMAL && r != CGameAIBase::ACTION_INTERRUPTABLE) {
                break;
            }
        }
        EXPECT_EQ(r, c.nResult);
        EXPECT_EQ(r == CGameAIBase::ACTION_DONE ? nPass : -1, c.nReleasePass);
    }
}
