// The equipment block: items read from and written to the creature file (the fist, a monk's fist
// by level, the item in hand, item tables), equipping slots, finding, counting and weighing items,
// bags, launchers and the effects a weapon hit delivers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CTavrelTessel.h"
#include "CTestCallLog.h"
#include "CStoWriter.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "GameRecordSupport.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr int SLOT_TABLE = 724;

std::vector<BYTE> EquipWritten(CGameSprite& sprite, BOOL bSaveGame = TRUE)
{
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    WORD nFacing = 0;
    sprite.Marshal(&pData, &nSize, &nFacing, bSaveGame);
    std::vector<BYTE> a(pData, pData + nSize);
    delete[] pData;
    return a;
}

std::string EquipName(const CItem* pItem)
{
    return pItem != nullptr ? std::string(pItem->GetResRef().GetTerminated().c_str()) : std::string("-");
}

std::vector<BYTE> EquipBag(const std::vector<std::pair<const char*, DWORD>>& aItems)
{
    CStoWriter::SStore sto;
    sto.nType = 5;
    sto.nCapacity = 0;
    for (const auto& entry : aItems) {
        CStoWriter::SItem item;
        item.sName = entry.first;
        item.nCount = entry.second;
        item.nFlags = CItem::FLAG_IDENTIFIED;
        sto.aItems.push_back(item);
    }
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CStoWriter::Build(sto, aBytes, sError)) << sError;
    return aBytes;
}

ItemEffectBytes EquipEffect(BYTE nTarget)
{
    CItemEffectWriter::SItemEffect effect;
    effect.effectId = 7; // a colour change: nothing the tests look at
    effect.target = nTarget;
    effect.timing = 1;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(effect, a.data());
    return a;
}

class CGameSpriteEquipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        ItemPresets::RecordAll(*m_pSet);
        // A bow, arrows it shoots (requirement 1) and stones no launcher shoots (requirement 0).
        SItmFile bow = ItemPresets::Item("DMSWORD");
        bow.nItemType = 15;
        bow.aAbilities[0].nType = 4;
        m_pSet->Record("DMBOW", "ITM", ItemPresets::Bytes(bow));
        SItmFile arrows = ItemPresets::Item("DMARROW");
        SItmAbility shot;
        shot.nType = 2;
        shot.nLocation = 1;
        shot.aBytes10[0] = 1;
        arrows.aAbilities.push_back(shot);
        m_pSet->Record("DMARRB", "ITM", ItemPresets::Bytes(arrows));
        SItmFile stones = arrows;
        stones.aAbilities[0].aBytes10[0] = 0;
        m_pSet->Record("DMSTONE", "ITM", ItemPresets::Bytes(stones));
        // A sword whose ability carries effects of target codes 7 (nowhere) and 11 (no such code).
        SItmFile odd = ItemPresets::Item("DMSWORD");
        odd.aAbilities[0].aEffects = { EquipEffect(7), EquipEffect(11) };
        m_pSet->Record("DMODDSW", "ITM", ItemPresets::Bytes(odd));
        // Two bags holding two arrows each.
        SItmFile bag = ItemPresets::Item("DMBAG");
        m_pSet->Record("DMBAGA", "ITM", ItemPresets::Bytes(bag));
        m_pSet->Record("DMBAGB", "ITM", ItemPresets::Bytes(bag));
        m_pSet->Record("DMBAGA", "STO", EquipBag({ { "DMARROW", 2 } }));
        m_pSet->Record("DMBAGB", "STO", EquipBag({ { "DMGEM", 1 }, { "DMARROW", 2 } }));
        // Item tables: three rows; a row whose cells overflow.
        m_pSet->Table("T2THREE", "0", { "RES", "WEAR", "U1", "U2", "U3", "FLAGS" },
            { { "1", "DMSAGE", "0", "0", "0", "0", "1" }, { "2", "DMRING", "0", "0", "0", "0", "1" },
                { "3", "DMCOIN", "0", "0", "0", "0", "1" } });
        m_pSet->Table("T2HUGE", "0", { "RES", "WEAR", "U1", "U2", "U3", "FLAGS" },
            { { "1", "DMFREE", "0x12C", "7", "-1", "0", "99999999999" } });
        std::string sMany = "2DA V1.0\n0\nRES WEAR U1 U2 U3 FLAGS\n";
        for (int n = 0; n < 40000; n++) {
            sMany += std::to_string(n) + " DMCOIN 0 0 0 0 1\n";
        }
        m_pSet->Table("T2MANY", sMany);
        // The fists.
        for (const char* szFist : { "FIST", "MFIST1", "MFIST4", "MFIST7", "MFIST8" }) {
            m_pSet->Record(szFist, "ITM", ItemPresets::Bytes(ItemPresets::Item("DMSWORD")));
        }
        m_pGame = &m_pSet->Build();
    }
    void TearDown() override
    {
        m_pGame->m_nCharacters = 0;
        GameRecordSupport::ClearGame(*m_pGame);
        m_pSet.reset();
    }
    std::unique_ptr<CGameSprite> Make(const std::vector<BYTE>& a)
    {
        auto p = std::make_unique<CGameSprite>(a.data(), static_cast<LONG>(a.size()));
        EXPECT_TRUE(p->IsValid());
        return p;
    }
    // The creature written, read into a new creature and written again gives the same bytes but
    // for the instance number each creature object has.
    static void ExpectSameFile(std::vector<BYTE> a, std::vector<BYTE> b, const char* szCase)
    {
        for (std::vector<BYTE>* p : { &a, &b }) {
            if (p->size() >= 0x280) {
                WriteUint32LE(p->data() + 0x27C, 0);
            }
        }
        EXPECT_EQ(a, b) << szCase;
    }
    void ExpectRoundTrip(CGameSprite& sprite, const char* szCase)
    {
        const std::vector<BYTE> a = EquipWritten(sprite);
        auto pAgain = Make(a);
        ExpectSameFile(a, EquipWritten(*pAgain), szCase);
    }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
};

} // namespace

// What the slot table of the file becomes, read and written.
TEST_F(CGameSpriteEquipTest, ItemsOfTheCreatureFile)
{
    // No items but the fist: no records, every slot word empty, the fist wielded.
    {
        auto pSprite = Make(CreBuilder().Bytes());
        EXPECT_EQ(EquipName(pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST]), "FIST");
        const std::vector<BYTE> b = EquipWritten(*pSprite);
        EXPECT_EQ(ReadUint32LE(b.data() + 0x2C0), 0u);
        for (int w = 0; w < 38; w++) {
            EXPECT_EQ(ReadInt16LE(b.data() + SLOT_TABLE + 2 * w), -1) << w;
        }
        EXPECT_EQ(ReadInt16LE(b.data() + SLOT_TABLE + 2 * 38), 1000);
        EXPECT_EQ(ReadInt16LE(b.data() + SLOT_TABLE + 2 * 39), 0);
    }
    // Item tables in miscellaneous slots fill the free miscellaneous slots in order; the table's
    // own slot stays free for them.
    struct STableCase {
        const char* szCase;
        const char* szTable;
        int nFilled; // miscellaneous slots 15.. holding a gem before the table's slot
        int nMade;
        int nLogLines;
    };
    const STableCase tables[] = {
        { "three rows, two free slots", "T2THREE", 18, 2, 1 },
        { "three rows, room for all", "T2THREE", 0, 3, 0 },
        { "forty thousand rows stop at the last free slot", "T2MANY", 0, 20, 1 },
        { "only the table's own slot is free", "T2MANY", 19, 1, 1 },
    };
    for (const STableCase& c : tables) {
        CreBuilder cre;
        for (int n = 0; n < c.nFilled; n++) {
            cre.Item(CreBuilder::SLOT_MISC + n, "DMGEM");
        }
        cre.Item(CreBuilder::SLOT_MISC + c.nFilled, c.szTable);
        ErrLogCapture log;
        auto pSprite = Make(cre.Bytes());
        int nMade = 0;
        for (int nSlot = CGameSpriteEquipment::SLOT_MISC; nSlot < CGameSpriteEquipment::SLOT_WEAPON; nSlot++) {
            const std::string s = EquipName(pSprite->m_equipment.m_items[nSlot]);
            EXPECT_NE(s, c.szTable) << c.szCase;
            nMade += s != "-" && s != "DMGEM" ? 1 : 0;
        }
        EXPECT_EQ(nMade, c.nMade) << c.szCase;
        EXPECT_EQ(log.NewLines(), c.nLogLines) << c.szCase << "\n" << log.NewText();
        ExpectRoundTrip(*pSprite, c.szCase);
    }
    // Cells are read as "%i" reads them, a number beyond an int stopping at its end.
    {
        auto pSprite = Make(CreBuilder().Item(CreBuilder::SLOT_MISC, "T2HUGE").Bytes());
        CItem* pItem = pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_MISC];
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(EquipName(pItem), "DMFREE");
        CCreatureFileItem record;
        pItem->GetCreatureFileItem(&record);
        EXPECT_EQ(record.m_wear, 300);
        EXPECT_EQ(record.m_usageCount[0], 7);
        EXPECT_EQ(record.m_usageCount[1], 0xFFFF);
        EXPECT_EQ(record.m_dynamicFlags, 0x7FFFFFFFu);
    }
    // The item in hand: record 0 of a file flagged 0x10000 goes onto the inventory cursor outside
    // a session (kept by the block where there is no inventory screen), and is written back as
    // record 0 by the creature the inventory shows.
    {
        CreBuilder cre;
        cre.Item(CreBuilder::SLOT_WEAPON, "DMSWORD").Item(CreBuilder::SLOT_MISC, "DMGEM");
        cre.Cre().aSlots[CreBuilder::FileWord(CreBuilder::SLOT_WEAPON)] = -1; // record 0: in no slot
        cre.Flags(0x10000);
        auto pSprite = Make(cre.Bytes());
        CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory;
        CItem* pInHand = pInventory != nullptr ? pInventory->m_pTempItem : pSprite->m_equipment.m_pItemInHand;
        EXPECT_EQ(EquipName(pInHand), "DMSWORD");
        EXPECT_EQ(EquipName(pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_WEAPON]), "-");
        m_pGame->m_characterPortraits[0] = pSprite->m_id;
        m_pGame->m_nCharacters = 1;
        if (pInventory != nullptr) {
            pInventory->m_nSelectedCharacter = 0;
        }
        const std::vector<BYTE> a = EquipWritten(*pSprite);
        EXPECT_EQ(ReadUint32LE(a.data() + 0x2C0), 2u);
        EXPECT_NE(ReadUint32LE(a.data() + 0x010) & 0x10000u, 0u);
        auto pAgain = Make(a);
        m_pGame->m_characterPortraits[0] = pAgain->m_id;
        ExpectSameFile(EquipWritten(*pAgain), a, "item in hand");
        m_pGame->m_characterPortraits[0] = CGameObjectArray::INVALID_INDEX;
        m_pGame->m_nCharacters = 0;
    }
    // Weapon 2 with ability 1, the bow with arrows and bags round trip with their wielded slot.
    {
        CreBuilder cre;
        cre.Item(CreBuilder::SLOT_WEAPON, "DMBOW").Item(CreBuilder::SLOT_AMMO, "DMARRB", 0, 20);
        cre.Item(CreBuilder::SLOT_MISC + 4, "DMBAGA").Item(7, "DMRING");
        cre.Wield(CreBuilder::SLOT_AMMO, 0);
        auto pSprite = Make(cre.Bytes());
        EXPECT_EQ(pSprite->m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_AMMO);
        const std::vector<BYTE> b = EquipWritten(*pSprite);
        EXPECT_EQ(ReadInt16LE(b.data() + SLOT_TABLE + 2 * 38), CGameSpriteEquipment::SLOT_AMMO - 35);
        ExpectRoundTrip(*pSprite, "quiver wielded");
    }
}

// A monk's fist, armour class, modifier and attacks follow the level; others keep theirs.
TEST_F(CGameSpriteEquipTest, MonkFistByLevel)
{
    struct SCase {
        BYTE nClass;
        BYTE nLevel;
        const char* szFist;
        SHORT nArmorClass;
        SHORT nModifier;
    };
    const SCase cases[] = {
        { 20, 1, "MFIST1", 9, 0 },
        { 20, 9, "MFIST4", 5, -3 },
        { 20, 24, "MFIST7", -2, -8 },
        { 20, 40, "MFIST8", -6, -13 },
        { 20, 41, "MFIST8", -6, -13 },
        { 20, 0, "MFIST8", -6, 0 },
        { 2, 9, "FIST", 7, 2 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << int(c.nClass) << " level " << int(c.nLevel));
        CreBuilder cre;
        cre.Identity(2, 1, 1, c.nClass, 0, 1, 0x11);
        cre.HeaderByte(0x234, c.nLevel);
        cre.HeaderWord(0x048, 7);
        cre.HeaderWord(0x04C, 2);
        cre.HeaderByte(0x053, 3);
        auto pSprite = Make(cre.Bytes());
        EXPECT_EQ(EquipName(pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST]), c.szFist);
        EXPECT_EQ(pSprite->m_baseStats.m_armorClass, c.nArmorClass);
        EXPECT_EQ(pSprite->m_baseStats.m_armorClassModifiers[1], c.nModifier);
        EXPECT_EQ(pSprite->m_baseStats.m_numberOfAttacks, c.nClass == 20 ? 1 : 3);
    }
    // A monk wielding a weapon gets the new fist and keeps the weapon wielded.
    CreBuilder cre;
    cre.Identity(2, 1, 1, 20, 0, 1, 0x11).HeaderByte(0x234, 9);
    cre.Item(CreBuilder::SLOT_WEAPON, "DMSWORD").Wield(CreBuilder::SLOT_WEAPON, 0);
    auto pSprite = Make(cre.Bytes());
    EXPECT_EQ(pSprite->m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_WEAPON);
    EXPECT_EQ(EquipName(pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST]), "MFIST4");
}

// Finding, counting, weighing and unequipping by slot.
TEST_F(CGameSpriteEquipTest, ItemQueries)
{
    CreBuilder cre;
    cre.Item(7, "DMRING").Item(8, "DMRING");
    cre.Item(CreBuilder::SLOT_WEAPON, "DMBOW").Item(CreBuilder::SLOT_WEAPON + 1, "DMSWORD");
    cre.Item(CreBuilder::SLOT_AMMO, "DMARRB", 0, 20).Item(CreBuilder::SLOT_AMMO + 2, "DMARRB", 0, 5);
    cre.Item(CreBuilder::SLOT_AMMO + 3, "DMSTONE", 0, 5);
    cre.Item(20, "DMSWORD").Item(34, "DMGEM");
    cre.Wield(CreBuilder::SLOT_AMMO, 0);
    auto pSprite = Make(cre.Bytes());
    CGameSprite& s = *pSprite;

    struct SFind {
        const char* szItem;
        INT nSkip;
        BOOL bSkipInventory;
        BOOL bOnlyWielded;
        SHORT nSlot;
    };
    const SFind finds[] = {
        { "DMRING", 0, FALSE, FALSE, 7 },
        { "dmring", 1, FALSE, FALSE, 8 },
        { "DMRING", 2, FALSE, FALSE, -1 },
        { "DMSWORD", 0, FALSE, FALSE, 20 },
        { "DMSWORD", 0, TRUE, FALSE, 36 },
        { "DMSWORD", 0, TRUE, TRUE, -1 },
        { "DMGEM", 0, TRUE, FALSE, -1 },
        { "DMNONE", 0, FALSE, FALSE, -1 },
    };
    for (const SFind& f : finds) {
        EXPECT_EQ(s.FindItem(CResRef(f.szItem), f.nSkip, f.bSkipInventory, f.bOnlyWielded), f.nSlot)
            << f.szItem << " " << f.nSkip << " " << f.bSkipInventory << " " << f.bOnlyWielded;
    }
    EXPECT_EQ(s.CountItem(CResRef("DMARRB")), 25);
    EXPECT_EQ(s.CountItem(CResRef("DMRING")), 2);
    INT nCount = -1;
    INT nMax = -1;
    s.GetNumInventoryItems(&nCount, &nMax);
    EXPECT_EQ(nCount, 1);
    EXPECT_EQ(nMax, 16);
    EXPECT_GT(s.GetTotalItemWeight(), 0u);

    // Launchers: the arrows find the bow in slot 35, the stones none.
    SHORT nSlot = -1;
    for (const char* szAmmo : { "DMARRB", "DMSTONE" }) {
        CItem* pAmmo = s.m_equipment.m_items[szAmmo[2] == 'A' ? 11 : 14];
        ASSERT_TRUE(pAmmo->Demand());
        CItem* pLauncher = s.GetLauncher(pAmmo->GetAbility(0).GetBytes(), &nSlot);
        pAmmo->Release();
        EXPECT_EQ(EquipName(pLauncher), szAmmo[2] == 'A' ? "DMBOW" : "-") << szAmmo;
    }

    // Unequipping a quiver slot that is not wielded, or an inventory slot, changes nothing; the
    // wielded quiver slot leaves the creature unarmed.
    s.m_bRefreshStats = FALSE;
    for (SHORT n : { 13, 20, 15, -1, 39 }) {
        s.UnequipSlot(n);
    }
    EXPECT_FALSE(s.m_bRefreshStats);
    EXPECT_EQ(s.m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_AMMO);
    s.UnequipSlot(CGameSpriteEquipment::SLOT_AMMO);
    EXPECT_TRUE(s.m_bRefreshStats);
    EXPECT_EQ(s.m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_FIST);
    EXPECT_EQ(s.m_equipment.m_selectedWeaponAbility, 0);
}

// Bags are searched, counted and taken from across two bags.
TEST_F(CGameSpriteEquipTest, Bags)
{
    CreBuilder cre;
    cre.Item(CreBuilder::SLOT_MISC + 2, "DMBAGA").Item(CreBuilder::SLOT_MISC + 5, "DMBAGB");
    auto pSprite = Make(cre.Bytes());
    CGameSprite& s = *pSprite;
    const CResRef arrow("DMARROW");
    EXPECT_EQ(s.FindItemInBags(arrow, 1, FALSE), CreBuilder::SLOT_MISC + 2);
    EXPECT_EQ(s.FindItemInBags(arrow, 3, FALSE), CreBuilder::SLOT_MISC + 5);
    EXPECT_EQ(s.FindItemInBags(arrow, 5, FALSE), -1);
    EXPECT_EQ(s.FindItemInBags(CResRef("DMGEM"), 0, FALSE), CreBuilder::SLOT_MISC + 5);
    EXPECT_EQ(s.CountItemInBags(arrow), 4);
    EXPECT_EQ(s.TakeItemFromBags(arrow, 3, -1), 3);
    EXPECT_EQ(s.CountItemInBags(arrow), 1);
    EXPECT_EQ(s.TakeItemFromBags(arrow, 3, CreBuilder::SLOT_MISC + 2), 0);
    EXPECT_EQ(s.TakeItemFromBags(arrow, 3, CreBuilder::SLOT_MISC + 4), 0);
    CItem* pGem = s.RemoveItemFromBags(CResRef("DMGEM"));
    EXPECT_EQ(EquipName(pGem), "DMGEM");
    delete pGem;
    EXPECT_EQ(s.FindItemInBags(CResRef("DMGEM"), 1, FALSE), -1);
}

// The hit effects of a weapon: target code 7 goes nowhere; a code outside the table is dropped
// with one log line.
TEST_F(CGameSpriteEquipTest, HitEffectsByTargetCode)
{
    auto pSprite = Make(CreBuilder().Item(CreBuilder::SLOT_WEAPON, "DMODDSW").Bytes());
    CItem* pWeapon = pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_WEAPON];
    ErrLogCapture log;
    pSprite->AddWeaponEffectsToProjectile(nullptr, pWeapon, 0, CPoint(10, 10), pSprite->m_id);
    pSprite->AddWeaponEffectsToProjectile(nullptr, pWeapon, 3, CPoint(10, 10), pSprite->m_id);
    pSprite->AddWeaponEffectsToProjectile(nullptr, nullptr, 0, CPoint(10, 10), pSprite->m_id);
    const std::string sLog = log.LogText();
    size_t nLines = 0;
    for (size_t at = sLog.find("target code 11"); at != std::string::npos; at = sLog.find("target code 11", at + 1)) {
        nLines++;
    }
    EXPECT_EQ(nLines, 1u) << sLog;
    EXPECT_EQ(sLog.find("target code 7"), std::string::npos);
}
