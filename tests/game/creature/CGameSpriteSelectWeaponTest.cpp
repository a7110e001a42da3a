// The wielded weapon: a launcher choice becoming its ammunition, the fallbacks to the previous
// choice and to the fist, a cursed weapon in hand, choices naming slots or abilities that do not
// exist, and the chains that used to hand a choice back and forth without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CMessageHandler.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetSequence.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreBuilder.h"
#include "GameRecordSupport.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

// An equipping block that stays while the item is equipped: its source slot shows which slots
// are equipped.
ItemEffectBytes WornEffect()
{
    CItemEffectWriter::SItemEffect effect;
    effect.effectId = 7; // a colour change: nothing the tests look at
    effect.target = 1;
    effect.timing = 2;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(effect, a.data());
    return a;
}

SItmFile Weapon(WORD nItemType, BYTE nAttackType, BYTE nLauncherCode, DWORD nFlags = 0)
{
    SItmFile item = ItemPresets::Item("DMSWORD");
    item.nItemType = nItemType;
    item.nFlags = nFlags;
    item.aAbilities[0].nType = nAttackType;
    item.aAbilities[0].aBytes10[0] = nLauncherCode;
    item.aEquipping = { WornEffect() };
    return item;
}

class CGameSpriteSelectWeaponTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        ItemPresets::RecordAll(*m_pSet);
        m_pSet->Record("FIST", "ITM", ItemPresets::Bytes(Weapon(28, 1, 0)));
        m_pSet->Record("ZZSWORD", "ITM", ItemPresets::Bytes(Weapon(20, 1, 0)));
        m_pSet->Record("ZZCURSE", "ITM", ItemPresets::Bytes(Weapon(20, 1, 0, 0x10)));
        m_pSet->Record("ZZBOW", "ITM", ItemPresets::Bytes(Weapon(15, 4, 0)));
        m_pSet->Record("ZZARROW", "ITM", ItemPresets::Bytes(Weapon(0, 2, 1)));
        // A fist that shoots like an arrow: without a bow in hand it can never be equipped.
        m_pSet->Record("ZZBADFST", "ITM", ItemPresets::Bytes(Weapon(28, 2, 1)));
        m_pGame = &m_pSet->Build();
        const std::vector<BYTE> aCreature = CreBuilder().Bytes();
        m_pSprite = std::make_unique<CGameSprite>(aCreature.data(), static_cast<LONG>(aCreature.size()));
        ASSERT_TRUE(m_pSprite->IsValid());
    }
    void TearDown() override
    {
        m_pSprite.reset();
        GameRecordSupport::ClearGame(*m_pGame);
        m_pSet.reset();
    }
    void Put(int nSlot, const char* szItem)
    {
        delete m_pSprite->m_equipment.m_items[nSlot];
        m_pSprite->m_equipment.m_items[nSlot] = new CItem(CResRef(szItem), 1, 0, 0, 0, 0);
    }
    // The slots whose equipping effects the creature carries, in order.
    std::vector<int> EquippedSlots() const
    {
        std::vector<int> a;
        CGameEffectList& list = m_pSprite->m_equipedEffects;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<int>(static_cast<CGameEffect*>(list.GetNext(pos))->m_sourceSlot));
        }
        std::sort(a.begin(), a.end());
        return a;
    }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CGameSprite> m_pSprite;
};

} // namespace

TEST_F(CGameSpriteSelectWeaponTest, ChoicesFallbacksAndRefusals)
{
    struct SItemAt {
        int nSlot;
        const char* szItem;
    };
    const struct {
        const char* szCase;
        std::vector<SItemAt> aItems;
        int nStart; // wielded (and equipped) before the choice
        int nSlot, nAbility;
        BOOL bCheckCursed, bRestore;
        int nWielded, nWieldedAbility;
        std::vector<int> aEquipped;
    } cases[] = {
        { "a bow's launcher ability wields the first arrows it shoots, with the bow as launcher",
            { { 35, "ZZBOW" }, { 12, "ZZARROW" } }, 10, 35, 0, TRUE, TRUE, 12, 0, { 12, 35 } },
        { "a bow without arrows returns to the sword in hand", { { 35, "ZZBOW" }, { 36, "ZZSWORD" } }, 36, 35,
            0, TRUE, TRUE, 36, 0, { 36 } },
        { "a bow without arrows, no return: the fist", { { 35, "ZZBOW" }, { 36, "ZZSWORD" } }, 36, 35, 0, TRUE,
            FALSE, 10, 0, { 10 } },
        { "arrows without a bow in hand return to the sword", { { 11, "ZZARROW" }, { 36, "ZZSWORD" } }, 36, 11,
            0, TRUE, TRUE, 36, 0, { 36 } },
        { "a cursed sword in hand keeps its place", { { 36, "ZZCURSE" }, { 37, "ZZSWORD" } }, 36, 37, 0, TRUE,
            TRUE, 36, 0, { 36 } },
        { "a cursed sword in hand gives way without the curse check", { { 36, "ZZCURSE" }, { 37, "ZZSWORD" } },
            36, 37, 0, FALSE, TRUE, 37, 0, { 37 } },
        { "an empty weapon slot returns to the sword", { { 36, "ZZSWORD" } }, 36, 37, 0, TRUE, TRUE, 36, 0,
            { 36 } },
        { "slot 40 changes nothing", { { 36, "ZZSWORD" } }, 36, 40, 0, TRUE, TRUE, 36, 0, { 36 } },
        { "an ability the sword lacks changes nothing", { { 36, "ZZSWORD" }, { 37, "ZZSWORD" } }, 36, 37, 3,
            TRUE, TRUE, 36, 0, { 36 } },
        { "a backpack bow whose arrows want a bow in hand ends on the fist",
            { { 20, "ZZBOW" }, { 11, "ZZARROW" }, { 36, "ZZSWORD" } }, 36, 20, 0, TRUE, TRUE, 10, 0, { 10 } },
        { "the same with a fist that cannot be equipped: the fist, nothing equipped",
            { { 20, "ZZBOW" }, { 11, "ZZARROW" }, { 10, "ZZBADFST" }, { 36, "ZZSWORD" } }, 36, 20, 0, TRUE,
            TRUE, 10, 0, {} },
        { "a fist that cannot be equipped, chosen on its own", { { 10, "ZZBADFST" }, { 36, "ZZSWORD" } }, 36, 10,
            0, TRUE, FALSE, 10, 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        TearDown();
        SetUp();
        for (const SItemAt& item : c.aItems) {
            Put(item.nSlot, item.szItem);
        }
        m_pSprite->SelectWeaponAbility(static_cast<BYTE>(c.nStart), 0, FALSE, FALSE);
        ASSERT_EQ(m_pSprite->m_equipment.m_selectedWeapon, c.nStart);
        m_pSprite->m_bRefreshStats = FALSE;
        m_pSprite->SelectWeaponAbility(
            static_cast<BYTE>(c.nSlot), static_cast<BYTE>(c.nAbility), c.bCheckCursed, c.bRestore);
        EXPECT_EQ(m_pSprite->m_equipment.m_selectedWeapon, c.nWielded);
        EXPECT_EQ(m_pSprite->m_equipment.m_selectedWeaponAbility, c.nWieldedAbility);
        EXPECT_EQ(m_pSprite->m_nLastSelectedWeapon, c.nWielded);
        EXPECT_EQ(EquippedSlots(), c.aEquipped);
        // A change, or a fallback to where it started, asks for a rebuild; a refusal does not.
        const BOOL bRefused = c.nSlot == 40 || c.nAbility == 3 || (c.bCheckCursed && c.nStart == 36
                                  && c.aItems[0].szItem == std::string("ZZCURSE"));
        EXPECT_EQ(m_pSprite->m_bRefreshStats != FALSE, !bRefused);
    }
}

// Action 92 takes the slot and ability from the action's numbers; numbers outside the equipment
// change nothing (a byte cast would have turned 296 into slot 40 and 291 into slot 35).
TEST_F(CGameSpriteSelectWeaponTest, ActionNumbersOutsideTheEquipment)
{
    const struct {
        LONG nSlot, nAbility;
        int nWielded;
    } cases[] = { { 37, 0, 37 }, { 40, 0, 36 }, { -1, 0, 36 }, { 291, 0, 36 }, { 37, 256, 36 }, { 37, 1, 36 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nSlot << " " << c.nAbility);
        TearDown();
        SetUp();
        Put(35, "ZZBOW");
        Put(36, "ZZSWORD");
        Put(37, "ZZSWORD");
        m_pSprite->SelectWeaponAbility(36, 0, FALSE, FALSE);
        m_pSprite->m_curAction.m_actionID = 92;
        m_pSprite->m_curAction.m_specificID = c.nSlot;
        m_pSprite->m_curAction.m_specificID2 = c.nAbility;
        EXPECT_EQ(m_pSprite->SelectWeaponAction(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(m_pSprite->m_equipment.m_selectedWeapon, c.nWielded);
        EXPECT_EQ(EquippedSlots(), std::vector<int> { c.nWielded });
    }
}

// The end of every choice: a creature that is not dead is sent the ready sequence once, a dead
// one none while its choice and the rebuild flag still change; in a session the choice goes to the
// other machines once (also after a fallback) when this machine controls the creature, and never
// outside a session or for a creature another machine controls.
TEST_F(CGameSpriteSelectWeaponTest, TheSequenceAndThePeersOfAChoice)
{
    const struct {
        const char* szCase;
        BOOL bDead;
        BOOL bSession;
        LONG nController;
        int nSlot;
        int nWielded;
        int nSequences;
        int nEquipmentMessages;
    } cases[] = {
        { "alive, outside a session", FALSE, FALSE, 0, 37, 37, 1, 0 },
        { "dead, outside a session", TRUE, FALSE, 0, 37, 37, 0, 0 },
        { "dead, a bow without arrows falls back", TRUE, FALSE, 0, 35, 36, 0, 0 },
        { "in a session, controlled here", FALSE, TRUE, 7, 37, 37, 1, 1 },
        { "in a session, a bow without arrows falls back", FALSE, TRUE, 7, 35, 36, 1, 1 },
        { "in a session, dead and controlled here", TRUE, TRUE, 7, 37, 37, 0, 1 },
        { "in a session, controlled elsewhere", FALSE, TRUE, 9, 37, 37, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        TearDown();
        SetUp();
        CNetwork& net = g_pTessel->cNetwork;
        auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
        Put(35, "ZZBOW");
        Put(36, "ZZSWORD");
        Put(37, "ZZSWORD");
        m_pSprite->SelectWeaponAbility(36, 0, FALSE, FALSE);
        ASSERT_EQ(m_pSprite->m_equipment.m_selectedWeapon, 36);
        if (c.bDead) {
            m_pSprite->m_baseStats.m_generalState |= CDerivedStats::STATE_DEAD;
            m_pSprite->m_derivedStats.m_generalState |= CDerivedStats::STATE_DEAD;
            m_pSprite->m_tempStats.m_generalState |= CDerivedStats::STATE_DEAD;
        }
        net.m_bSessionOpen = c.bSession;
        net.SetLocalPlayerForTest(c.bSession ? 7 : 0, c.bSession ? 0 : -1);
        m_pSprite->m_remotePlayerId = c.nController;
        m_pSprite->m_bRefreshStats = FALSE;
        messages.clear();
        CTestCallLog::Clear();

        m_pSprite->SelectWeaponAbility(static_cast<BYTE>(c.nSlot), 0, TRUE, TRUE);

        net.m_bSessionOpen = FALSE;
        net.SetLocalPlayerForTest(0, -1);
        EXPECT_EQ(m_pSprite->m_equipment.m_selectedWeapon, c.nWielded);
        EXPECT_TRUE(m_pSprite->m_bRefreshStats);
        int nSequences = 0;
        for (const auto& p : messages) {
            if (const auto* pSequence = dynamic_cast<const CMessageSetSequence*>(p.get())) {
                EXPECT_EQ(pSequence->m_nSequence, 7);
                EXPECT_EQ(pSequence->m_targetId, m_pSprite->m_id);
                nSequences++;
            }
        }
        EXPECT_EQ(nSequences, c.nSequences);
        int nEquipment = 0;
        for (const auto& p : messages) {
            if (const auto* pEquipment = dynamic_cast<const CMessageSetEquipment*>(p.get())) {
                EXPECT_EQ(pEquipment->m_targetId, m_pSprite->m_id);
                nEquipment++;
            }
        }
        EXPECT_EQ(nEquipment, c.nEquipmentMessages);
    }
}
