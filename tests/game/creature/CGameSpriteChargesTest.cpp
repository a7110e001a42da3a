// The settlement of a spent charge: which items are spent (the wrap rules of depletion modes 0
// and 1, abilities without charges), what becomes of them (gone with or without the sound, turned
// into the used-up item, left), the re-arming of a wielded stack, and trigger 9 for the scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CWarningRecorder.h"
#include "CreatureTestBed.h"
#include "ItemHandlersBed.h"

using ItemHandlersBed::At;
using ItemHandlersBed::Put;

namespace {

// The first strings of the trigger-9 messages queued for the creature.
std::vector<std::string> SpentTriggers(LONG id)
{
    std::vector<std::string> a;
    for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        auto* pTrigger = dynamic_cast<CMessageSetTrigger*>(p.get());
        if (pTrigger != nullptr && pTrigger->m_trigger.GetTriggerID() == 9 && pTrigger->m_targetId == id
            && pTrigger->m_callerId == id) {
            a.emplace_back(static_cast<const char*>(pTrigger->m_trigger.GetString1()));
        }
    }
    return a;
}

} // namespace

TEST(CGameSpriteChargesTest, SpentItemsByDepletionMode)
{
    const struct {
        const char* szCase;
        const char* szItem; // into slot 11 (quiver) when bWield, else slot 15
        WORD nCount; // the count the caller left
        SHORT nAbility;
        BOOL bWield; // the item is wielded, a bow in slot 35
        const char* szOther; // a second stack in slot 13 ("" none); a sword is always in slot 36
        BOOL bResult;
        const char* szAfter; // the slot's item afterwards
        std::vector<std::string> aTriggers;
        BOOL bSound;
        int nWielded; // -1: not looked at
        int nWarnings;
    } cases[] = {
        { "a wand of 3 charges lowered to 2", "ZZWAND", 2, 0, FALSE, "", FALSE, "ZZWAND", {}, FALSE, -1, 0 },
        { "a potion lowered to 0 vanishes with the sound", "ZZPOTN", 0, 0, FALSE, "", TRUE, "", { "ZZPOTN" },
            TRUE, -1, 0 },
        { "a wielded stack of arrows at 0: the next stack for the bow", "ZZARROW", 0, 0, TRUE, "ZZARROW",
            TRUE, "", { "ZZARROW" }, FALSE, 13, 0 },
        { "the last stack: the best melee weapon", "ZZARROW", 0, 0, TRUE, "", TRUE, "", { "ZZARROW" }, FALSE,
            36, 0 },
        { "a use-up item turns into its replacement", "ZZMORPH", 0, 0, FALSE, "", TRUE, "ZZEMPTY",
            { "ZZEMPTY" }, FALSE, -1, 0 },
        { "a use-up item without a replacement is deleted with a warning", "ZZBLANK", 0, 0, FALSE, "", TRUE,
            "", { "ZZBLANK" }, FALSE, -1, 1 },
        { "mode 1 wrapped to 0xFFFF is spent", "ZZPOTN", 0xFFFF, 0, FALSE, "", TRUE, "", { "ZZPOTN" }, TRUE,
            -1, 0 },
        { "mode 0 wrapped to 0xFFFF has charges left", "ZZWAND", 0xFFFF, 0, FALSE, "", FALSE, "ZZWAND", {},
            FALSE, -1, 0 },
        { "an ability without charges is never spent", "ZZROD", 0, 0, FALSE, "", FALSE, "ZZROD", {}, FALSE,
            -1, 0 },
        { "no ability record, ability 0: used up whole, no trigger", "ZZMOVE", 1, 0, FALSE, "", TRUE, "", {},
            TRUE, -1, 0 },
        { "no ability record, ability 1: the item stays", "ZZMOVE", 1, 1, FALSE, "", TRUE, "ZZMOVE",
            { "ZZMOVE" }, FALSE, -1, 0 },
    };
    CreatureTestBed bed;
    ItemHandlersBed::RecordItems(bed);
    bed.Build();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = bed.AddCreature(
            CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), CPoint(40 + 30 * n, 100));
        n++;
        ASSERT_NE(p, nullptr);
        const int nSlot = c.bWield ? 11 : 15;
        Put(*p, 36, "ZZSWORD");
        if (c.bWield) {
            Put(*p, 35, "ZZBOW");
            if (*c.szOther != 0) {
                Put(*p, 13, c.szOther, 5);
            }
        }
        CItem* pItem = Put(*p, nSlot, c.szItem, 5);
        if (c.bWield) {
            p->SelectWeaponAbility(static_cast<BYTE>(nSlot), 0, FALSE, TRUE);
            ASSERT_EQ(p->m_equipment.m_selectedWeapon, nSlot);
        }
        pItem->m_useCount1 = c.nCount;
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        CTestCallLog::Clear();
        CWarningRecorder warnings;

        EXPECT_EQ(p->UseItemCharge(static_cast<SHORT>(nSlot), c.nAbility), c.bResult);

        EXPECT_EQ(At(*p, nSlot), c.szAfter);
        EXPECT_EQ(SpentTriggers(p->m_id), c.aTriggers);
        EXPECT_EQ(CreatureTestBed::SoundsSent(p->m_id, "EFF_M02"), c.bSound ? 1 : 0);
        if (c.nWielded != -1) {
            EXPECT_EQ(p->m_equipment.m_selectedWeapon, c.nWielded);
        }
        EXPECT_EQ(static_cast<int>(warnings.Messages().size()), c.nWarnings);
        if (c.nWarnings == 1) {
            EXPECT_EQ(warnings.Messages()[0], "ZZBLANK.ITM set to morph to usedup but usedup is blank");
        }
        // The bar is refreshed only when something was settled.
        const std::string sBar = "CGameSprite::UpdateButtonArray " + std::to_string(p->m_id) + " 101";
        EXPECT_EQ(CTestCallLog::Count(sBar.c_str()), c.bResult && c.szAfter != std::string("ZZMOVE") ? 1 : 0);
    }
}

// Slots outside the equipment and empty slots: trigger 9 with an empty string, TRUE, no change.
TEST(CGameSpriteChargesTest, BadAndEmptySlots)
{
    CreatureTestBed bed;
    ItemHandlersBed::RecordItems(bed);
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    Put(*p, 15, "ZZWAND", 2);
    for (SHORT nSlot : { -1, 39, 16 }) {
        SCOPED_TRACE(nSlot);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        EXPECT_TRUE(p->UseItemCharge(nSlot, 0));
        EXPECT_EQ(SpentTriggers(p->m_id), std::vector<std::string> { "" });
        EXPECT_EQ(At(*p, 15), "ZZWAND");
    }
}
