// The record screen's dual-classing: who may dual-class, the equipment check of a class change
// and its answers, the change of class itself (combined class, levels, animation group and the
// message to the others), the undo of the wizard, and the character's slot pushed in a session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameEffect.h"
#include "CCreatureFileHeader.h"
#include "CCreatureFileKnownSpell.h"
#include "CDerivedStats.h"
#include "CItem.h"
#include "CMessageChangeAnimation.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ItemPresets.h"
#include "RecordPopupFixture.h"

namespace {

constexpr DWORD USABLE_MAGE_EXCLUDED = 0x40000;

class CScreenCharacterDualClassTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        // A fighter may become a mage (17 intelligence) or a thief (17 dexterity); it needs 15
        // strength to leave its class. Every class may be lawful good.
        set.Table("DualClas", "0", { "FIGHTER", "CLERIC", "MAGE", "THIEF", "DRUID", "RANGER" },
            { { "FIGHTER", "0", "0", "1", "1", "0", "0" } });
        set.Table("Alignmnt", "1", { "L_G" }, { { "MAGE", "1" } });
        set.Table("AbDCScRq", "0", { "MIN_STR", "MIN_DEX", "MIN_CON", "MIN_INT", "MIN_WIS", "MIN_CHR" },
            { { "FIGHTER", "15", "0", "0", "0", "0", "0" } });
        set.Table("AbDCDsRq", "0", { "MIN_STR", "MIN_DEX", "MIN_CON", "MIN_INT", "MIN_WIS", "MIN_CHR" },
            { { "MAGE", "0", "0", "0", "17", "0", "0" }, { "THIEF", "0", "17", "0", "0", "0", "0" } });
        // The eight proficiency bytes of the header, every class may take them.
        std::vector<std::vector<std::string>> aProficiencies;
        for (int n = 0; n < 8; n++) {
            aProficiencies.push_back({ "P" + std::to_string(n), std::to_string(n), "0", "0", "1", "1", "1", "1",
                "1", "1", "1", "1" });
        }
        set.Table("WeapProf", "0",
            { "ID", "NAME_REF", "DESC_REF", "MAGE", "FIGHTER", "CLERIC", "THIEF", "BARD", "PALADIN", "DRUID",
                "RANGER" },
            aProficiencies);
        // A movable sword anyone may use, a movable robe a mage may not wear and a cursed one.
        const std::string sFolder = set.Folder() + "/hd0/override";
        SItmFile sword = ItemPresets::Item("DMSWORD");
        sword.nFlags = 0x4;
        SItmFile robe;
        robe.nFlags = 0x4;
        robe.nUsability = USABLE_MAGE_EXCLUDED;
        SItmFile cursed = robe;
        cursed.nFlags = 0x4 | 0x10;
        EXPECT_TRUE(ItemPresets::WriteFile(sFolder, "ZZSWORD", sword));
        EXPECT_TRUE(ItemPresets::WriteFile(sFolder, "ZZROBE", robe));
        EXPECT_TRUE(ItemPresets::WriteFile(sFolder, "ZZCURSE", cursed));
    }

    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        for (DWORD nPanel : { 5u, 6u, 9u, 10u }) {
            Panel(nPanel);
        }
        m_pScreen->m_bCharacterValid = TRUE;
        Fighter(m_pSprite, 3);
    }

    // A lawful good human fighter of the level with 16 strength and 17 intelligence.
    static void Fighter(CGameSprite* p, BYTE nLevel)
    {
        p->GetAIType().m_class = 2;
        p->GetAIType().m_race = 1;
        p->GetAIType().m_align = 0x11;
        p->m_typeAIPersistent = p->GetAIType();
        CCreatureFileHeader& base = p->m_baseStats;
        base.m_level1 = nLevel;
        base.m_STRBase = 16;
        base.m_DEXBase = 12;
        base.m_CONBase = 14;
        base.m_INTBase = 17;
        base.m_WISBase = 10;
        base.m_CHRBase = 10;
        p->m_derivedStats.m_nLevel1 = nLevel;
        base.m_xp = 5000;
    }

    void Put(SHORT nSlot, const char* szItem)
    {
        delete m_pSprite->m_equipment.m_items[nSlot];
        m_pSprite->m_equipment.m_items[nSlot] = szItem != nullptr ? new CItem(CResRef(szItem), 1, 0, 0, 0, 0) : nullptr;
    }
    void ClearEquipment()
    {
        for (SHORT n = 0; n <= 38; n++) {
            Put(n, nullptr);
        }
    }
    // The equipment check of a fighter becoming a mage, as Done of the dual-class popup asks it.
    INT CheckFighterToMage() { return m_pScreen->CheckEquipmentForClass(7, 1, 2, FALSE, m_pSprite->m_baseStats.m_flags); }
};

// Who may dual-class: a human of level 2 or more whose class may be left, with the abilities
// to leave it and to take some other class, and no level drain.
TEST_F(CScreenCharacterDualClassTest, WhoMayDualClass)
{
    struct SCase {
        const char* szWhat;
        BYTE nLevel;
        BYTE nRace;
        BYTE nStrength;
        BYTE nIntelligence;
        BOOL bDrained;
        BOOL bValid;
        BOOL bExpected;
    };
    const SCase aCases[] = {
        { "level 1", 1, 1, 16, 17, FALSE, TRUE, FALSE },
        { "level 2", 2, 1, 16, 17, FALSE, TRUE, TRUE },
        { "not human", 2, 2, 16, 17, FALSE, TRUE, FALSE },
        { "too weak to leave the class", 2, 1, 14, 17, FALSE, TRUE, FALSE },
        { "no class reachable", 2, 1, 16, 16, FALSE, TRUE, FALSE },
        { "no valid record", 2, 1, 16, 17, FALSE, FALSE, FALSE },
        { "level drained", 2, 1, 16, 17, TRUE, TRUE, FALSE }, // last: the effect stays
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CGameSprite* p = m_pSprite;
        Fighter(p, c.nLevel);
        p->GetAIType().m_race = c.nRace;
        p->m_baseStats.m_STRBase = c.nStrength;
        p->m_baseStats.m_INTBase = c.nIntelligence;
        if (c.bDrained) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, 216);
            record.timing = 1;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, p->m_pos, p->m_id, p->m_pos, -1);
            ASSERT_NE(pEffect, nullptr);
            p->m_timedEffects.AddTail(pEffect);
        }
        m_pScreen->m_bCharacterValid = c.bValid;
        EXPECT_EQ(m_pScreen->CanDualClass(p), c.bExpected);
    }
}

// The equipment check of fighter → mage: the combined class keeps two weapon slots (the new
// class alone counts), an item the mage may not use is dropped (1), one that cannot be moved
// refuses (2), a lost weapon slot (3) outweighs a refusal; using any item overrides class limits.
TEST_F(CScreenCharacterDualClassTest, TheEquipmentCheckOfAClassChange)
{
    struct SCase {
        const char* szWhat;
        std::vector<std::pair<SHORT, const char*>> aItems;
        DWORD nUseAnyItem;
        INT nExpected;
    };
    const SCase aCases[] = {
        { "nothing worn", {}, 0, 0 },
        { "a sword in the second weapon slot", { { 36, "ZZSWORD" } }, 0, 0 },
        { "a sword in the third weapon slot", { { 37, "ZZSWORD" } }, 0, 3 },
        { "a robe the mage may not wear", { { 1, "ZZROBE" } }, 0, 1 },
        { "a cursed one", { { 1, "ZZCURSE" } }, 0, 2 },
        { "code 3 over 2", { { 1, "ZZCURSE" }, { 38, "ZZSWORD" } }, 0, 3 },
        { "any item usable", { { 1, "ZZROBE" } }, 1, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        ClearEquipment();
        for (const auto& item : c.aItems) {
            Put(item.first, item.second);
        }
        m_pSprite->GetActiveStats()->m_nStat191 = c.nUseAnyItem;
        EXPECT_EQ(CheckFighterToMage(), c.nExpected);
    }
    ClearEquipment();
}

// Done of the dual-class popup over the answers: a refusal keeps the class, the weapon-slot
// question changes it once confirmed, and fighter → mage gives class 7 with the original-class
// flag, the levels of both classes, experience 0 and animation group 1, sent to the others; the
// weapon of the lost slot goes into the backpack.
TEST_F(CScreenCharacterDualClassTest, DoneOfTheDualClassPopupAndTheChangeOfClass)
{
    auto access = Access();
    m_pSprite->m_baseStats.m_animationType = 0x6000;
    m_pScreen->m_nDualClass = 1;

    // Refused: the cursed robe.
    ClearEquipment();
    Put(1, "ZZCURSE");
    m_pScreen->SummonPopup(CScreenCharacter::PANEL_DUALCLASS, m_pSprite);
    m_pScreen->OnDualClassDone(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nErrorState, 5);
    EXPECT_EQ(m_pScreen->m_strErrorText, 10947u);
    EXPECT_EQ(m_pScreen->GetNumErrorButtons(), 1);
    EXPECT_EQ(m_pScreen->GetTopPopup()->m_nID, CScreenCharacter::PANEL_ERROR);
    m_pScreen->OnErrorButtonClick(0);
    EXPECT_EQ(m_pScreen->GetTopPopup()->m_nID, CScreenCharacter::PANEL_DUALCLASS);
    EXPECT_EQ(m_pSprite->GetAIType().GetClass(), 2);

    // The weapon-slot question, confirmed.
    ClearEquipment();
    Put(37, "ZZSWORD");
    m_pScreen->OnDualClassDone(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nErrorState, 9);
    EXPECT_EQ(m_pScreen->m_strErrorText, 6457u);
    EXPECT_EQ(m_pScreen->GetErrorButtonText(0), 7174u);
    EXPECT_EQ(m_pScreen->GetErrorButtonText(1), 13727u);
    EXPECT_EQ(m_pScreen->GetTopPopup()->m_nID, CScreenCharacter::PANEL_QUESTION);
    m_fx.ClearMessages();
    m_pScreen->OnErrorButtonClick(0);
    EXPECT_EQ(m_pScreen->GetTopPopup(), nullptr);

    EXPECT_EQ(m_pSprite->GetAIType().GetClass(), 7);
    EXPECT_NE(m_pSprite->m_baseStats.m_flags & 0x08, 0u);
    EXPECT_EQ(m_pSprite->m_baseStats.m_xp, 0u);
    EXPECT_EQ(m_pSprite->m_derivedStats.GetClassLevel(7, 2), 3);
    EXPECT_EQ(m_pSprite->m_derivedStats.GetClassLevel(7, 1), 1);
    EXPECT_EQ(m_pSprite->m_baseStats.m_animationType & 0xFFFF, 0x6100u);
    int nAnimations = 0;
    for (CMessage* pMessage : m_fx.Messages()) {
        if (auto* pChange = dynamic_cast<CMessageChangeAnimation*>(pMessage)) {
            EXPECT_EQ(pChange->m_nAnimationId, 0x6100);
            nAnimations++;
        }
    }
    EXPECT_EQ(nAnimations, 1);
    EXPECT_EQ(m_pSprite->m_equipment.m_items[37], nullptr);
    int nInBackpack = 0;
    for (SHORT n = 18; n <= 33; n++) {
        CItem* pItem = m_pSprite->m_equipment.m_items[n];
        nInBackpack += pItem != nullptr && pItem->GetResRef() == CResRef("ZZSWORD") ? 1 : 0;
    }
    EXPECT_EQ(nInBackpack, 1);
    ClearEquipment();
}

// The clean-up after a class change or a level-up: a weapon beyond the class's weapon slots
// goes into the backpack, or to the ground pile when the backpack is full; its quick-weapon
// record is emptied; a usable item stays.
TEST_F(CScreenCharacterDualClassTest, TheCleanUpMovesWhatTheClassCannotKeep)
{
    auto access = Access();
    m_pSprite->GetAIType().m_class = 4; // a thief: two weapon slots
    m_pSprite->m_typeAIPersistent = m_pSprite->GetAIType();
    ClearEquipment();
    Put(35, "ZZSWORD");
    Put(37, "ZZSWORD");
    m_pSprite->m_quickWeapons[2].m_count = 5;
    m_pScreen->RemoveUnusableEquipment();
    EXPECT_NE(m_pSprite->m_equipment.m_items[35], nullptr);
    EXPECT_EQ(m_pSprite->m_equipment.m_items[37], nullptr);
    EXPECT_NE(m_pSprite->m_equipment.m_items[18], nullptr);
    EXPECT_EQ(m_pSprite->m_quickWeapons[2].m_count, 0);
    EXPECT_EQ(m_pSprite->m_quickWeapons[2].m_name, static_cast<STRREF>(-1));
    ClearEquipment();
}

// The equipment question over the level-up popup: nothing to do completes at once; a drop or a
// lost weapon slot asks first and completes only when confirmed (the weapon then goes into the
// backpack); a refusal only closes.
TEST_F(CScreenCharacterDualClassTest, TheEquipmentQuestionOverTheLevelUp)
{
    auto access = Access();
    m_pSprite->GetAIType().m_class = 1; // a mage: two weapon slots
    m_pSprite->m_typeAIPersistent = m_pSprite->GetAIType();
    CUIPanel* pLevelUp = Panel(CScreenCharacter::PANEL_LEVELUP);
    struct SCase {
        const char* szWhat;
        SHORT nSlot;
        const char* szItem;
        INT nButton;
        INT nState; // -1: no question
        DWORD nQuestion;
        BOOL bCompleted;
    };
    const SCase aCases[] = {
        { "nothing to do", 35, "ZZSWORD", 0, -1, 0, TRUE },
        { "a lost weapon slot, confirmed", 37, "ZZSWORD", 0, 8, CScreenCharacter::PANEL_QUESTION, TRUE },
        { "a lost weapon slot, cancelled", 37, "ZZSWORD", 1, 8, CScreenCharacter::PANEL_QUESTION, FALSE },
        { "an unusable robe, confirmed", 1, "ZZROBE", 0, 2, CScreenCharacter::PANEL_QUESTION, TRUE },
        { "refused", 1, "ZZCURSE", 0, 3, CScreenCharacter::PANEL_ERROR, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        ClearEquipment();
        Put(c.nSlot, c.szItem);
        m_pSprite->m_bLevelingUp = TRUE;
        m_pScreen->m_pTempBaseStats = new CCreatureFileHeader(m_pSprite->m_baseStats);
        m_pScreen->m_pTempDerivedStats = new CDerivedStats();
        *m_pScreen->m_pTempDerivedStats = m_pSprite->m_derivedStats;
        m_pScreen->m_nErrorState = -1;
        OnTop(pLevelUp);
        m_pScreen->OnLevelUpDone(m_pSprite);
        EXPECT_EQ(m_pScreen->m_nErrorState, c.nState);
        if (c.nState >= 0) {
            ASSERT_NE(m_pScreen->GetTopPopup(), nullptr);
            EXPECT_EQ(m_pScreen->GetTopPopup()->m_nID, c.nQuestion);
            EXPECT_TRUE(m_pSprite->m_bLevelingUp) << "nothing is given before the answer";
            m_pScreen->OnErrorButtonClick(c.nButton);
        }
        EXPECT_EQ(m_pScreen->m_pTempBaseStats == nullptr, c.bCompleted);
        EXPECT_EQ(!m_pSprite->m_bLevelingUp, c.bCompleted);
        if (c.nSlot == 37) {
            EXPECT_EQ(m_pSprite->m_equipment.m_items[37] == nullptr, c.bCompleted);
        }
        delete m_pScreen->m_pTempBaseStats;
        m_pScreen->m_pTempBaseStats = nullptr;
        delete m_pScreen->m_pTempDerivedStats;
        m_pScreen->m_pTempDerivedStats = nullptr;
        m_pScreen->m_lPopupStack.RemoveAll();
    }
    ClearEquipment();
}

// The groups of the animation by the new class; a class outside the table leaves group 0.
TEST_F(CScreenCharacterDualClassTest, TheAnimationGroupOfTheNewClass)
{
    auto access = Access();
    const std::pair<BYTE, WORD> aCases[] = { { 1, 0x6250 }, { 19, 0x6250 }, { 7, 0x6150 }, { 18, 0x6150 },
        { 14, 0x6050 }, { 11, 0x6050 }, { 13, 0x6350 }, { 5, 0x6350 }, { 0, 0x6050 }, { 21, 0x6050 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        m_pSprite->GetAIType().m_class = c.first;
        m_pSprite->m_baseStats.m_animationType = 0x6F50;
        m_pScreen->ChangeDualClassAnimation(m_pSprite);
        EXPECT_EQ(m_pSprite->m_baseStats.m_animationType & 0xFFFF, c.second);
    }
}

// Cancel of the wizard (new class 0) and the resets of a chosen class: what the current or the
// new class does not use is emptied.
TEST_F(CScreenCharacterDualClassTest, TheResetsOfTheWizard)
{
    auto access = Access();
    struct SCase {
        BYTE nNewClass;
        BOOL bSkillsKept;
        BOOL bHatedRaceKept;
    };
    const SCase aCases[] = { { 0, FALSE, FALSE }, { 4, TRUE, FALSE }, { 12, FALSE, TRUE }, { 1, FALSE, FALSE } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nNewClass));
        CCreatureFileHeader& base = m_pSprite->m_baseStats;
        base.m_pickPocket = 20;
        base.m_setTraps = 15;
        base.m_value241 = 3;
        // A mage spell learnt in the spell popup of the wizard.
        if (m_pSprite->m_knownSpellsMage[0].IsEmpty()) {
            auto* pKnown = new CCreatureFileKnownSpell();
            pKnown->m_knownSpellId = CResRef("ZZMAGIC");
            pKnown->m_spellType = CCreatureFileKnownSpell::KIND_MAGE;
            m_pSprite->m_knownSpellsMage[0].AddTail(pKnown);
        }
        m_pScreen->ResetClassForDualClass(m_pSprite, c.nNewClass);
        EXPECT_EQ(m_pSprite->m_knownSpellsMage[0].IsEmpty(), c.nNewClass != 1) << "a fighter's mage spells";
        EXPECT_EQ(base.m_pickPocket, c.bSkillsKept ? 20 : 0);
        EXPECT_EQ(base.m_setTraps, c.bSkillsKept ? 15 : 0);
        EXPECT_EQ(base.m_value241, c.bHatedRaceKept ? 3 : 255);
    }
}

// In a session only the machine's own characters may dual-class, and the change of class is
// pushed to the others with the character's slot.
TEST_F(CScreenCharacterDualClassTest, InASessionTheChangedSlotIsPushed)
{
    CSessionNetworkDouble net;
    net.Install();
    net.Client(1, 2, "Ana", 0, 1, "Host");
    CTavrelTessel& app = *g_pTavrelTessel;
    app.cNetwork.m_bSessionOpen = TRUE;
    app.cNetwork.m_idPlayer = 2;
    struct SCloseSession {
        CTavrelTessel& app;
        ~SCloseSession()
        {
            app.cNetwork.m_bSessionOpen = FALSE;
            app.cNetwork.m_idPlayer = 0;
        }
    } closeSession { app };
    Fighter(m_pSprite, 3);
    m_pSprite->m_remotePlayerId = 1;
    EXPECT_FALSE(m_pScreen->CanDualClass(m_pSprite)) << "the host's character";
    m_pSprite->m_remotePlayerId = 2;
    EXPECT_TRUE(m_pScreen->CanDualClass(m_pSprite));

    auto access = Access();
    CTestCallLog::Clear();
    ClearEquipment();
    m_pScreen->ApplyDualClass(m_pSprite, 1);
    EXPECT_EQ(m_pSprite->GetAIType().GetClass(), 7);
    // The slot's creature goes to the other machines ('P','u').
    int nPushes = 0;
    for (const auto& send : net.m_aSends) {
        nPushes += send.message.size() > 2 && send.message[1] == 'P' && send.message[2] == 'u' ? 1 : 0;
    }
    EXPECT_EQ(nPushes, 1);
}

} // namespace
