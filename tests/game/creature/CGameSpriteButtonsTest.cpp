// The creature's quick slots and action-bar records: item ability lists with launchers and
// ammunition, the item and spell bars, quick weapons and the quick-slot refresh after a use.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CasterLevelSupport.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD ANIMATION = 0x5100;

// nLauncher goes into byte 0x10 of the ability, the launcher requirement of ammunition. The target
// word is read as two bytes, so 0x0201 gives type 0x01 and count 0x02, which ItemAbilityLists
// expects back on its records.
SItmAbility Ability(BYTE nType, BYTE nLocation, const char* szIcon, BYTE nLauncher = 0)
{
    SItmAbility a;
    a.nType = nType;
    a.nLocation = nLocation;
    a.sUseIcon = szIcon;
    a.aBytes10[0] = nLauncher;
    a.nWord0C = 0x0201; // target type 1, two targets
    return a;
}

// The identified name is the generic one plus 1, so an expected string number also tells which
// state was shown: the sword 550 reads as 550 unidentified and 551 identified. Callers space their
// names by 10 to keep the pairs apart.
std::vector<BYTE> Item(WORD nType, DWORD nName, std::vector<SItmAbility> aAbilities, WORD nStack = 1,
    DWORD nFlags = 0, const char* szIcon = "")
{
    SItmFile item;
    item.nItemType = nType;
    item.nGenericName = nName;
    item.nIdentifiedName = nName + 1;
    item.nMaxStackAmount = nStack;
    item.nFlags = nFlags;
    item.nLore = 10; // not known without identification
    item.sInventoryIcon = szIcon;
    item.aAbilities = std::move(aAbilities);
    return ItemPresets::Bytes(item);
}

// The braces zero the whole record first, then the opcode is stored low byte first: 147 becomes
// 0x93, 0x00. Only the opcode differs between the two scrolls built with it.
ItemEffectBytes Opcode(WORD nId)
{
    ItemEffectBytes e {};
    e[0] = static_cast<BYTE>(nId & 0xFF);
    e[1] = static_cast<BYTE>(nId >> 8);
    e[2] = 1;
    e[18] = 100;
    return e;
}

// Builds a spell with a single ability and no minimum level set. The defaults, target type 5 with
// one target, are the values SpellBars reads back from its records.
std::vector<BYTE> Spell(
    WORD nLocation, DWORD nName, const char* szIcon, BYTE nTargetType = 5, BYTE nTargetCount = 1)
{
    SSplFile spell;
    spell.nName = nName;
    spell.nSpellType = 1;
    SSplAbility a;
    a.sIcon = szIcon;
    // The location sits in the upper 16 bits, so location 2 is stored as 0x00020000. It decides
    // the bar: 2 is found by GetButtonDataList(2, ...), 4 by GetButtonDataList(4, ...).
    a.nDword00 = static_cast<DWORD>(nLocation) << 16;
    a.nTargetType = nTargetType;
    a.nByte0D = nTargetCount;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// A bar spell (location 2) with abilities of the given minimum caster levels, icons and target
// types; another version than "V1  " makes data that cannot be read.
struct SLevelAbility {
    // The abilities are listed with rising minimums. The choice walks from the first one on, so
    // the order in the vector matters.
    WORD nMinLevel;
    const char* szIcon;
    BYTE nTargetType;
};
std::vector<BYTE> LevelledSpell(DWORD nName, std::vector<SLevelAbility> aAbilities, const char* szVersion = "V1  ")
{
    SSplFile spell;
    spell.sVersion = szVersion;
    spell.nName = nName;
    for (const SLevelAbility& l : aAbilities) {
        SSplAbility a;
        a.sIcon = l.szIcon;
        a.nDword00 = 2u << 16;
        a.nTargetType = l.nTargetType;
        a.nByte0D = 1;
        a.nMinCasterLevel = l.nMinLevel;
        spell.aAbilities.push_back(a);
    }
    std::vector<BYTE> bytes;
    std::string sError;
    // The build has to succeed for the "V2  " spell too: the writer accepts the version, and it is
    // the reading side that is expected to turn the data down.
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

std::string Name(const CResRef& r)
{
    // The returned std::string holds its own copy of the characters, so it stays valid after the
    // terminated form is gone, and comparisons go by content instead of by pointer.
    return r.GetTerminated().c_str();
}

// One expected record of a list: slot, ability, count and the launcher's icon.
struct SRecord {
    SHORT nSlot;
    SHORT nAbility;
    WORD nCount;
    // Null means that no launcher is expected, which the test compares as an empty icon name.
    const char* szLauncherIcon;
};

// Flattens a list in its own order. The launcher icon stays null here, since it would have to
// point into a temporary string; the test reads it from the record itself.
std::vector<SRecord> Records(CButtonDataList* pList)
{
    std::vector<SRecord> a;
    for (INT n = 0; n < pList->GetCount(); n++) {
        const CButtonData* p = pList->GetRecord(n);
        a.push_back({ p->m_abilityId.m_slot, p->m_abilityId.m_ability, p->m_count, nullptr });
    }
    return a;
}

// Each test gets a fresh fixture, so items, memorised spells and quick slots changed by one test
// do not reach the next. Inside a test the table loops share m_p and have to reset what the
// previous row left behind.
class CGameSpriteButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records are registered first, then the bed is built, and only then is the creature
        // added and its equipment replaced by items that refer to those records by name.
        RecordSetBuilder& set = m_bed.Set();
        // Ability type 4 makes a launcher, type 2 a shot or a throw, type 1 a melee or plain use.
        // The fourth argument ties ammunition to its launcher: 1 for ZZBOW, 2 for ZZXBOW, 0 for
        // darts, which need none.
        set.Record("ZZBOW", "ITM", Item(15, 500, { Ability(4, 1, "ZZBOWU") }, 1, 0, "ZZBOWI"));
        set.Record("ZZXBOW", "ITM", Item(27, 510, { Ability(4, 1, "ZZXBOWU") }, 1, 0, "ZZXBOWI"));
        set.Record(
            "ZZARROW", "ITM", Item(5, 520, { Ability(2, 1, "ZZARRU", 1), Ability(2, 1, "ZZARRU2", 1) }, 40));
        set.Record("ZZBOLT", "ITM", Item(31, 530, { Ability(2, 1, "ZZBOLTU", 2) }, 40));
        set.Record("ZZDART", "ITM", Item(24, 540, { Ability(2, 1, "ZZDARTU", 0) }, 20));
        // Ability 0 has location 1 and shows in the weapon lists; ability 1 has location 3 and
        // shows on the item bar. A record's ability number is thus the index within the item, not
        // within the location.
        set.Record("ZZSWORD", "ITM", Item(20, 550, { Ability(1, 1, "ZZSWU"), Ability(1, 3, "ZZSWU3") }));
        // Flag 0x2 makes the item two-handed: with a shield in slot 9 it is expected to vanish
        // from both the weapon list and the item bar.
        set.Record(
            "ZZGREAT", "ITM", Item(20, 560, { Ability(1, 1, "ZZGRU"), Ability(1, 3, "ZZGRU3") }, 1, 0x2));
        set.Record("ZZSHIELD", "ITM", Item(12, 570, {}));
        set.Record("ZZFIST", "ITM", Item(28, 580, { Ability(1, 1, "ZZFISTU") }));
        // Both abilities have location 1, yet the list for slot 34 is expected to hold ability 0
        // alone. The second ability is there to catch a list that would offer it.
        set.Record("ZZEXTRA", "ITM", Item(20, 590, { Ability(1, 1, "ZZEXU"), Ability(1, 1, "ZZEXU2") }));
        // The identify flags split the wand: 1 shows the ability once the item is identified, 2
        // while it is not, and 0, left on the charged ability, in both states. ItemBar therefore
        // expects abilities 1 and 2 before identification and 0 and 2 after.
        SItmAbility known = Ability(1, 3, "ZZWNDK");
        known.nIdentifyFlags = 1;
        SItmAbility unknown = Ability(1, 3, "ZZWNDU");
        unknown.nIdentifyFlags = 2;
        SItmAbility charged = Ability(1, 3, "ZZWNDC");
        charged.nMaxCharges = 10;
        set.Record("ZZWAND", "ITM", Item(35, 600, { known, unknown, charged }));
        set.Record("ZZPOTION", "ITM", Item(9, 610, { Ability(3, 3, "ZZPOTU") }, 5));
        // The two scrolls differ in their effect: opcode 147 marks the one that teaches its spell
        // and is kept off the item bar, while the one with opcode 17 stays on it.
        SItmAbility learn = Ability(3, 3, "ZZSCRL");
        learn.aEffects = { Opcode(147) };
        SItmAbility cast = Ability(3, 3, "ZZSCRC");
        cast.aEffects = { Opcode(17) };
        set.Record("ZZLEARN", "ITM", Item(11, 620, { learn }));
        set.Record("ZZSCROLL", "ITM", Item(11, 630, { cast }));
        set.Record("ZZSPA", "SPL", Spell(2, 700, "ZZSPAI"));
        set.Record("ZZSPB", "SPL", Spell(4, 710, "ZZSPBI"));
        set.Record("ZZSPP", "SPL", Spell(2, 720, "ZZSPPI"));
        // This resource name is treated specially. SpellBars expects it disabled and under string
        // 11555, not under the 730 stored here, while its icon still comes from this data.
        set.Record("SPWI110", "SPL", Spell(2, 730, "ZZSPWI"));
        // With minimums 1, 5 and 9 and a different icon and target type on each ability, a wrong
        // choice shows in two fields at once. ZZHIGH has nothing to offer below level 3.
        set.Record("ZZLVL", "SPL", LevelledSpell(740, { { 1, "ZZLV1", 1 }, { 5, "ZZLV5", 2 }, { 9, "ZZLV9", 3 } }));
        set.Record("ZZHIGH", "SPL", LevelledSpell(750, { { 3, "ZZHI3", 4 } }));
        set.Record("ZZBAD", "SPL", LevelledSpell(760, { { 1, "ZZBADI", 1 } }, "V2  "));
        // One spell per target type, the type being the last digit of the name, for the hot key
        // test.
        for (int nType = 1; nType <= 7; nType++) {
            set.Record(
                "ZZTGT" + std::to_string(nType), "SPL", Spell(2, 800, "ZZTGTI", static_cast<BYTE>(nType), 3));
        }
        m_bed.Build();
        m_p = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(100, 96));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_p
        // without checking it again.
        ASSERT_NE(m_p, nullptr);
        // Clears whatever the new creature carries, so that each test starts with the fist alone
        // and lists exactly the items it gave.
        for (INT n = 0; n < CGameSprite::SLOT_COUNT; n++) {
            Give(n, nullptr);
        }
        Give(CGameSprite::SLOT_FIST, "ZZFIST");
        // The column is the ability number counted from 1: ability 0 of ZZSWORD reads 900, and
        // ability 1 reads -1, which makes the record fall back to the item's name. Items without a
        // row get the table's default of -1 and the same fallback.
        const char szTips[] = "2DA V1.0\n-1\n        1      2\nZZSWORD 900    -1\nZZBOW   910    911\n";
        Game().GetRuleTables().m_tTOOLTIP.Parse(szTips, static_cast<int>(std::strlen(szTips)), FALSE);
    }

    COmnGame& Game() { return m_bed.Game(); }

    // Replaces the content of a slot; the slot owns its item, so the old one is deleted here, and
    // deleting an empty slot's null is harmless. nSlot indexes the array directly and must lie
    // below SLOT_COUNT. The count fills all three count arguments, so the expected number does not
    // depend on which of them an ability uses.
    void Give(INT nSlot, const char* szItem, WORD nCount = 1, DWORD dwFlags = 0)
    {
        delete m_p->m_equipment.m_items[nSlot];
        m_p->m_equipment.m_items[nSlot]
            = szItem != nullptr ? new CItem(CResRef(szItem), nCount, nCount, nCount, 0, dwFlags) : nullptr;
    }

    // Adds one copy of a spell to one level's list. Several copies are several entries, and the
    // flags tell the available ones from those already cast (0).
    void Memorise(
        CPtrList& level, const char* szSpell, WORD nFlags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED)
    {
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szSpell);
        p->m_flags = nFlags;
        level.AddTail(p);
    }

    // The list getters hand over a list that the caller must free; wrapping it at once releases it
    // even when an ASSERT leaves the test early.
    std::unique_ptr<CButtonDataList> List(CButtonDataList* p) { return std::unique_ptr<CButtonDataList>(p); }

    CreatureTestBed m_bed;
    CGameSprite* m_p = nullptr;
};

// The weapon lists of one slot: launchers over the quiver, the fist for an empty slot, the extra
// weapon slot in place of slot 35, two-handed items beside a shield.
TEST_F(CGameSpriteButtonsTest, ItemAbilityLists)
{
    // In the first row the arrows need launcher 1 and have two abilities, so slots 11 and 13 give
    // four records, ordered by slot and then by ability. Each record names the ammunition's slot,
    // while the bow in 35 adds only its icon. The bolts need launcher 2 and the darts none, so
    // neither appears under the bow.
    const struct {
        const char* szCase;
        std::vector<std::pair<INT, const char*>> aItems;
        SHORT nSlot;
        SHORT nLocation;
        // -1 asks for the abilities of the location without choosing one; another value is an
        // index into the item's abilities.
        SHORT nAbility;
        // The order counts as well as the content. Items are given with count 7, but one with a
        // stack limit of 1 and no charges is expected to show 0.
        std::vector<SRecord> aExpected;
    } aCases[] = {
        { "bow over arrows in 11 and 13, bolts and darts left out",
            { { 35, "ZZBOW" }, { 11, "ZZARROW" }, { 12, "ZZBOLT" }, { 13, "ZZARROW" }, { 14, "ZZDART" } }, 35,
            1, -1,
            { { 11, 0, 7, "ZZBOWI" }, { 11, 1, 7, "ZZBOWI" }, { 13, 0, 7, "ZZBOWI" },
                { 13, 1, 7, "ZZBOWI" } } },
        { "crossbow fires only the bolts", { { 36, "ZZXBOW" }, { 11, "ZZARROW" }, { 12, "ZZBOLT" } }, 36, 1,
            -1, { { 12, 0, 7, "ZZXBOWI" } } },
        { "one ability asked of the launcher: the same of the ammunition",
            { { 35, "ZZBOW" }, { 11, "ZZARROW" } }, 35, 1, 0, { { 11, 0, 7, "ZZBOWI" } } },
        { "an ability the launcher lacks", { { 35, "ZZBOW" }, { 11, "ZZARROW" } }, 35, 1, 1, {} },
        { "darts need no launcher", { { 36, "ZZDART" } }, 36, 1, -1, { { 36, 0, 7, nullptr } } },
        { "arrows without a bow", { { 36, "ZZARROW" } }, 36, 1, -1, {} },
        { "location 3 of a sword", { { 35, "ZZSWORD" } }, 35, 3, -1, { { 35, 1, 0, nullptr } } },
        { "empty weapon slot: the fist", {}, 37, 1, -1, { { 10, 0, 0, nullptr } } },
        { "empty slot for items: nothing", {}, 16, 3, -1, {} },
        { "two-handed beside a shield", { { 35, "ZZGREAT" }, { 9, "ZZSHIELD" } }, 35, 1, -1, {} },
        { "two-handed without a shield", { { 35, "ZZGREAT" } }, 35, 1, -1, { { 35, 0, 0, nullptr } } },
        { "slot 34 stands in for 35", { { 34, "ZZEXTRA" }, { 35, "ZZSWORD" } }, 35, 1, -1,
            { { 34, 0, 0, nullptr } } },
        { "slot 34 empties 36", { { 34, "ZZEXTRA" }, { 36, "ZZSWORD" } }, 36, 1, -1, {} },
        { "slot 39", { { 35, "ZZSWORD" } }, 39, 1, -1, {} },
        { "slot 1000", { { 35, "ZZSWORD" } }, 1000, 1, -1, {} },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // Without this a bow or shield from an earlier row would still change the result. The fist
        // stays because the row with an empty weapon slot falls back to it.
        for (INT n = 0; n < CGameSprite::SLOT_COUNT; n++) {
            if (n != CGameSprite::SLOT_FIST) {
                Give(n, nullptr);
            }
        }
        for (const auto& item : c.aItems) {
            Give(item.first, item.second, 7);
        }
        // Slots that do not exist must give an empty list and not null, since the result is read
        // without a check.
        auto pList = List(m_p->GetItemAbilityList(c.nSlot, c.nLocation, c.nAbility));
        const std::vector<SRecord> a = Records(pList.get());
        // Fatal, because the loop below indexes both lists by the same number.
        ASSERT_EQ(a.size(), c.aExpected.size());
        for (size_t n = 0; n < a.size(); n++) {
            const CButtonData* p = pList->GetRecord(static_cast<INT>(n));
            EXPECT_EQ(p->m_abilityId.m_kind, CAbilityId::KIND_ITEM) << n;
            EXPECT_EQ(a[n].nSlot, c.aExpected[n].nSlot) << n;
            EXPECT_EQ(a[n].nAbility, c.aExpected[n].nAbility) << n;
            EXPECT_EQ(a[n].nCount, c.aExpected[n].nCount) << n;
            EXPECT_EQ(
                Name(p->m_launcherIcon), c.aExpected[n].szLauncherIcon ? c.aExpected[n].szLauncherIcon : "")
                << n;
            EXPECT_EQ(p->m_abilityId.m_targetType, 1) << n;
            EXPECT_EQ(p->m_abilityId.m_targetCount, 2) << n;
        }
    }
}

// The records' texts: the ability's icon, the item's name, the TOOLTIP cell of the item (of the
// launcher for ammunition) or the name, counts of stacks and charged abilities.
TEST_F(CGameSpriteButtonsTest, RecordTextsAndCounts)
{
    // The bow has a TOOLTIP row and the arrows have none, so the test can tell whose row a record
    // used.
    Give(35, "ZZBOW");
    Give(11, "ZZARROW", 20);
    Give(36, "ZZSWORD", 1, 1); // identified
    Give(0, "ZZWAND", 4, 1);
    CButtonData button;
    // Slot 35 is asked, but the two records describe the arrows in slot 11: ability 0 and ability
    // 1. The second is checked below.
    auto pArrows = List(m_p->GetItemAbilityList(35, 1, -1));
    ASSERT_EQ(pArrows->GetCount(), 2);
    const CButtonData* pArrow = pArrows->GetRecord(1);
    EXPECT_EQ(Name(pArrow->m_icon), "ZZARRU2");
    EXPECT_EQ(pArrow->m_name, 520); // unidentified name
    EXPECT_EQ(pArrow->m_abilityId.m_tooltip, 911); // the bow's row, column 2
    // The launcher's own name is kept beside the ammunition's, and it is the unidentified one
    // because the bow was given without flags.
    EXPECT_EQ(pArrow->m_launcherName, 500);
    EXPECT_EQ(pArrow->m_count, 20);

    // Filling a button for the arrows themselves differs from listing them under the bow: the
    // tooltip is the arrows' name, 520, instead of the bow's cell, though the bow's icon is still
    // attached. The last rows expect a button that looks freshly constructed.
    const struct {
        const char* szCase;
        INT nSlot;
        INT nAbility;
        const char* szIcon;
        // Signed, so that a row can write -1; the cast to STRREF in the comparison turns it into
        // the value of a string reference that is not set.
        LONG name;
        LONG tooltip;
        WORD nCount;
        const char* szLauncherIcon;
    } aCases[] = {
        { "sword ability 1 from the table", 36, 0, "ZZSWU", 551, 900, 0, "" },
        { "sword ability 2: the cell is -1", 36, 1, "ZZSWU3", 551, 551, 0, "" },
        { "arrows as their own button", 11, 0, "ZZARRU", 520, 520, 20, "ZZBOWI" },
        { "charged wand ability", 0, 2, "ZZWNDC", 601, 601, 4, "" },
        { "launcher ability is not a button", 35, 0, "", -1, -1, 0, "" },
        { "missing ability", 36, 5, "", -1, -1, 0, "" },
        { "empty slot", 20, 0, "", -1, -1, 0, "" },
        { "slot 1000 from a damaged record", 1000, 0, "", -1, -1, 0, "" },
        { "negative slot", -7, 0, "", -1, -1, 0, "" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // The button is reused, and the rows with a missing ability or a bad slot expect empty
        // fields, so what the previous row filled in has to go first.
        button = CButtonData();
        m_p->FillItemButtonData(c.nSlot, c.nAbility, &button);
        EXPECT_EQ(Name(button.m_icon), c.szIcon);
        EXPECT_EQ(button.m_name, static_cast<STRREF>(c.name));
        EXPECT_EQ(button.m_abilityId.m_tooltip, static_cast<STRREF>(c.tooltip));
        EXPECT_EQ(button.m_count, c.nCount);
        EXPECT_EQ(Name(button.m_launcherIcon), c.szLauncherIcon);
    }
}

// The item bar: worn, quiver and weapon slots; quick items only without quick-item mapping;
// identification; scrolls that teach their spell; two-handed items beside a shield.
TEST_F(CGameSpriteButtonsTest, ItemBar)
{
    // Only abilities of location 3 qualify, which is why the swords appear as ability 1. The first
    // row places potions in 15, 20 and 34, and none of them may show while the mapping is on.
    const struct {
        const char* szCase;
        // The scroll row needs 0 here: its scrolls lie in slots 16 and 17, which are quick item
        // slots and would be left out with the mapping on.
        DWORD nMapping;
        std::vector<std::pair<INT, const char*>> aItems;
        // Bit 1 marks the items as identified; the two wand rows differ in nothing else.
        DWORD dwFlags; // item flags given to every item
        std::vector<std::pair<SHORT, SHORT>> aExpected;
    } aCases[] = {
        { "mapping on leaves out the quick items", 1,
            { { 15, "ZZPOTION" }, { 36, "ZZSWORD" }, { 20, "ZZPOTION" }, { 34, "ZZPOTION" } }, 0,
            { { 36, 1 } } },
        { "mapping off lists them", 0, { { 15, "ZZPOTION" }, { 36, "ZZSWORD" } }, 0,
            { { 15, 0 }, { 36, 1 } } },
        { "unidentified wand", 1, { { 0, "ZZWAND" } }, 0, { { 0, 1 }, { 0, 2 } } },
        { "identified wand", 1, { { 0, "ZZWAND" } }, 1, { { 0, 0 }, { 0, 2 } } },
        { "scrolls", 0, { { 16, "ZZLEARN" }, { 17, "ZZSCROLL" } }, 0, { { 17, 0 } } },
        { "two-handed beside a shield", 1, { { 35, "ZZGREAT" }, { 9, "ZZSHIELD" } }, 0, {} },
        { "two-handed alone", 1, { { 35, "ZZGREAT" } }, 0, { { 35, 1 } } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Game().m_cOptions.m_bStupidQuickItemStuff = c.nMapping;
        for (INT n = 0; n < CGameSprite::SLOT_COUNT; n++) {
            if (n != CGameSprite::SLOT_FIST) {
                Give(n, nullptr);
            }
        }
        for (const auto& item : c.aItems) {
            Give(item.first, item.second, 3, c.dwFlags);
        }
        // 3 selects the item bar; FALSE asks for the whole list.
        auto pList = List(m_p->GetButtonDataList(3, FALSE));
        ASSERT_EQ(pList->GetCount(), static_cast<INT>(c.aExpected.size()));
        for (size_t n = 0; n < c.aExpected.size(); n++) {
            const CButtonData* p = pList->GetRecord(static_cast<INT>(n));
            EXPECT_EQ(p->m_abilityId.m_slot, c.aExpected[n].first) << n;
            EXPECT_EQ(p->m_abilityId.m_ability, c.aExpected[n].second) << n;
        }
        // TRUE stops after the first record, so the count is 1 as soon as the full list holds
        // anything, and 0 otherwise.
        auto pFirst = List(m_p->GetButtonDataList(3, TRUE));
        EXPECT_EQ(pFirst->GetCount(), c.aExpected.empty() ? 0 : 1);
    }
}

// The spell bars: copies counted once per name, used copies left out, the location picking the
// bar, the disabled flags, the one mage spell shown disabled, unreadable entries skipped.
TEST_F(CGameSpriteButtonsTest, SpellBars)
{
    // The priest spell has to come first in the result, because the bar lists priest spells ahead
    // of mage ones.
    Memorise(m_p->m_memorizedSpellsPriest[0], "ZZSPP");
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZSPA");
    // Of the four mage entries for ZZSPA this one has been cast and the one with 0x2 is left off
    // the bar. The copies of levels 0 and 1 remain and merge into a single record with count 2.
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZSPA", 0); // cast
    Memorise(m_p->m_memorizedSpellsMage[1], "ZZSPA");
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZSPA", CCreatureFileMemorizedSpell::FLAG_MEMORIZED | 0x2);
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZNONE"); // no resource
    Memorise(m_p->m_memorizedSpellsMage[2], "SPWI110");
    // With location 4 this spell must stay off bar 2 although it stands in a mage list. It meets
    // its innate copy on bar 4, where the two make one record with count 2.
    Memorise(m_p->m_memorizedSpellsMage[2], "ZZSPB");
    Memorise(m_p->m_memorizedSpellsInnate[0], "ZZSPB");

    auto pSpells = List(m_p->GetButtonDataList(2, FALSE));
    ASSERT_EQ(pSpells->GetCount(), 3);
    // Counts the priest records at the front of the list; here that is ZZSPP alone.
    EXPECT_EQ(pSpells->m_nPriestSpells, 1);
    const struct {
        const char* szSpell;
        WORD nCount;
        STRREF name;
        BYTE bDisabled;
        const char* szIcon;
    } aExpected[] = {
        { "ZZSPP", 1, 720, 0, "ZZSPPI" },
        { "ZZSPA", 2, 700, 0, "ZZSPAI" },
        { "SPWI110", 1, 11555, 1, "ZZSPWI" },
    };
    // The expected rows are in list order: priest spells, then mage spells by level.
    for (INT n = 0; n < 3; n++) {
        SCOPED_TRACE(aExpected[n].szSpell);
        const CButtonData* p = pSpells->GetRecord(n);
        EXPECT_EQ(p->m_abilityId.m_kind, CAbilityId::KIND_SPELL);
        EXPECT_EQ(Name(p->m_abilityId.m_spellResRef), aExpected[n].szSpell);
        EXPECT_EQ(p->m_count, aExpected[n].nCount);
        EXPECT_EQ(p->m_name, aExpected[n].name);
        EXPECT_EQ(p->m_abilityId.m_tooltip, aExpected[n].name);
        EXPECT_EQ(p->m_bDisabled, aExpected[n].bDisabled);
        EXPECT_EQ(Name(p->m_icon), aExpected[n].szIcon);
        EXPECT_EQ(p->m_abilityId.m_targetType, 5);
        EXPECT_EQ(p->m_abilityId.m_targetCount, 1);
    }

    // The innate bar takes the location-4 spell from the mage and innate lists alike.
    auto pInnate = List(m_p->GetButtonDataList(4, FALSE));
    ASSERT_EQ(pInnate->GetCount(), 1);
    EXPECT_EQ(Name(pInnate->GetRecord(0)->m_abilityId.m_spellResRef), "ZZSPB");
    EXPECT_EQ(pInnate->GetRecord(0)->m_count, 2);

    // The disable-spell-type flags (mage, priest, innate) mark their lists' records.
    m_p->GetActiveStats()->m_bSpellTypeDisabled[1] = 1;
    auto pDisabled = List(m_p->GetButtonDataList(2, FALSE));
    ASSERT_EQ(pDisabled->GetCount(), 3);
    EXPECT_EQ(pDisabled->GetRecord(0)->m_bDisabled, 1);
    EXPECT_EQ(pDisabled->GetRecord(1)->m_bDisabled, 0);
    auto pFirst = List(m_p->GetButtonDataList(2, TRUE));
    EXPECT_EQ(pFirst->GetCount(), 1);
    // A bar number without a spell list gives an empty list, not null.
    auto pNone = List(m_p->GetButtonDataList(7, FALSE));
    EXPECT_EQ(pNone->GetCount(), 0);

    // The quick-spell filler counts the priest copies first, then the mage ones; it counts every
    // available copy, the ones the bar leaves out (flag 0x2) too.
    CButtonData button;
    m_p->FillSpellButtonData(CResRef("ZZSPA"), &button);
    // Two copies as on the bar plus the one with flag 0x2; the cast copy is still not counted.
    EXPECT_EQ(button.m_count, 3);
    EXPECT_EQ(button.m_abilityId.m_kind, CAbilityId::KIND_SPELL);
    EXPECT_EQ(Name(button.m_icon), "ZZSPAI");
    CButtonData none;
    // The spell is memorised, but its resource does not exist, so the button must stay empty.
    m_p->FillSpellButtonData(CResRef("ZZNONE"), &none);
    EXPECT_EQ(none.m_abilityId.m_kind, CAbilityId::KIND_NONE);
}

// A memorised spell shows the last ability its caster's level reaches, walking from the first; a
// spell whose first ability needs a higher level, or whose data cannot be read, gives no record (the
// first-record list moves on to the next spell), and the quick-spell filler chooses alike.
TEST_F(CGameSpriteButtonsTest, SpellAbilityByCasterLevel)
{
    // The unreadable spell and the one needing level 3 are put ahead of ZZLVL on purpose: the
    // first-record list has to pass over them instead of stopping with nothing.
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZBAD");
    Memorise(m_p->m_memorizedSpellsMage[0], "ZZHIGH");
    Memorise(m_p->m_memorizedSpellsMage[1], "ZZLVL");
    struct SShown {
        const char* szSpell;
        STRREF name;
        const char* szIcon;
        BYTE nTargetType;
    };
    const SShown high { "ZZHIGH", 750, "ZZHI3", 4 };
    // At level 8 the minimums 1 and 5 are reached and 9 is not, so the second ability shows, with
    // icon ZZLV5 and target type 2. Level 0 still expects the ability with minimum 1. Level 40
    // stays on the last one.
    const struct {
        INT nCasterLevel;
        std::vector<SShown> aExpected;
    } aCases[] = {
        { 0, { { "ZZLVL", 740, "ZZLV1", 1 } } },
        { 1, { { "ZZLVL", 740, "ZZLV1", 1 } } },
        { 2, { { "ZZLVL", 740, "ZZLV1", 1 } } },
        { 3, { high, { "ZZLVL", 740, "ZZLV1", 1 } } },
        { 5, { high, { "ZZLVL", 740, "ZZLV5", 2 } } },
        { 8, { high, { "ZZLVL", 740, "ZZLV5", 2 } } },
        { 9, { high, { "ZZLVL", 740, "ZZLV9", 3 } } },
        { 40, { high, { "ZZLVL", 740, "ZZLV9", 3 } } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nCasterLevel);
        // The memorised lists stay the same throughout; the level is the only thing that changes
        // between rows.
        SetCasterLevel(*m_p, c.nCasterLevel);
        auto pList = List(m_p->GetButtonDataList(2, FALSE));
        ASSERT_EQ(pList->GetCount(), static_cast<INT>(c.aExpected.size()));
        for (INT n = 0; n < pList->GetCount(); n++) {
            const SShown& e = c.aExpected[static_cast<size_t>(n)];
            const CButtonData* p = pList->GetRecord(n);
            EXPECT_EQ(Name(p->m_abilityId.m_spellResRef), e.szSpell) << n;
            EXPECT_EQ(p->m_name, e.name) << n;
            EXPECT_EQ(p->m_abilityId.m_tooltip, e.name) << n;
            EXPECT_EQ(Name(p->m_icon), e.szIcon) << n;
            EXPECT_EQ(p->m_abilityId.m_targetType, e.nTargetType) << n;
            EXPECT_EQ(p->m_count, 1) << n;

            CButtonData filled;
            // The filler gets the spell name from the bar's record and must arrive at the same
            // ability, or a quick slot would show another icon and target type than the bar.
            m_p->FillSpellButtonData(p->m_abilityId.m_spellResRef, &filled);
            EXPECT_EQ(filled.m_abilityId.m_kind, CAbilityId::KIND_SPELL) << n;
            EXPECT_EQ(Name(filled.m_icon), e.szIcon) << n;
            EXPECT_EQ(filled.m_name, e.name) << n;
            EXPECT_EQ(filled.m_abilityId.m_targetType, e.nTargetType) << n;
        }
        auto pFirst = List(m_p->GetButtonDataList(2, TRUE));
        ASSERT_EQ(pFirst->GetCount(), 1);
        // Below level 3 the first record is ZZLVL, from 3 on it is ZZHIGH. Every row expects at
        // least one record, so aExpected[0] exists.
        EXPECT_EQ(Name(pFirst->GetRecord(0)->m_abilityId.m_spellResRef), c.aExpected[0].szSpell);
        EXPECT_EQ(Name(pFirst->GetRecord(0)->m_icon), c.aExpected[0].szIcon);

        // No record is filled from the unreadable spell, nor from one the level does not reach.
        for (const char* szSpell : { "ZZBAD", "ZZHIGH" }) {
            // A new button for each spell: KIND_NONE afterwards then shows that nothing was filled
            // in.
            CButtonData filled;
            m_p->FillSpellButtonData(CResRef(szSpell), &filled);
            const BOOL bShown = std::string(szSpell) == "ZZHIGH" && c.nCasterLevel >= 3;
            EXPECT_EQ(filled.m_abilityId.m_kind, bShown ? CAbilityId::KIND_SPELL : CAbilityId::KIND_NONE) << szSpell;
        }
    }
}

// Quick weapons as the bar shows them, and the remembered weapon.
TEST_F(CGameSpriteButtonsTest, QuickWeapons)
{
    Give(35, "ZZSWORD");
    // Stores the button straight in quick weapon 0, the way the bar would hold it.
    m_p->FillItemButtonData(35, 0, &m_p->m_quickWeapons[0]);
    CButtonData out;
    m_p->GetQuickWeapon(0, &out);
    EXPECT_EQ(out.m_abilityId.m_slot, 35);
    // An empty quick weapon becomes the fist, kept in the quick slot.
    m_p->GetQuickWeapon(1, &out);
    EXPECT_EQ(out.m_abilityId.m_slot, CGameSprite::SLOT_FIST);
    EXPECT_EQ(m_p->m_quickWeapons[1].m_abilityId.m_slot, CGameSprite::SLOT_FIST);
    // The extra weapon slot overrides every quick weapon.
    Give(34, "ZZEXTRA");
    m_p->GetQuickWeapon(0, &out);
    EXPECT_EQ(out.m_abilityId.m_slot, 34);
    EXPECT_EQ(Name(out.m_icon), "ZZEXU");
    EXPECT_EQ(m_p->m_quickWeapons[0].m_abilityId.m_slot, 35);
    // No quick weapon 4: out is left alone.
    out = CButtonData();
    m_p->GetQuickWeapon(4, &out);
    EXPECT_EQ(out.m_abilityId.m_kind, CAbilityId::KIND_NONE);

    // The extra weapon is still in slot 34, yet the remembered weapon is expected to be the sword
    // in 35: this lookup is not overridden.
    m_p->m_nLastSelectedWeapon = 35;
    m_p->m_nLastSelectedWeaponAbility = 0;
    m_p->FillLastWeaponButtonData(&out);
    EXPECT_EQ(Name(out.m_icon), "ZZSWU");
    EXPECT_EQ(out.m_abilityId.m_slot, 35);
    EXPECT_EQ(out.m_abilityId.m_tooltip, 900);
    // Slot 37 is empty, so the button becomes a stand-alone fist button: icon NOICON and ability
    // 1, although the remembered ability is 0. out still holds the sword, so the call has to
    // replace each field checked here.
    m_p->m_nLastSelectedWeapon = 37;
    m_p->FillLastWeaponButtonData(&out);
    EXPECT_EQ(Name(out.m_icon), "NOICON");
    EXPECT_EQ(out.m_abilityId.m_slot, CGameSprite::SLOT_FIST);
    EXPECT_EQ(out.m_abilityId.m_ability, 1);
}

// Launchers: which slot fires which ammunition.
TEST_F(CGameSpriteButtonsTest, Launchers)
{
    // The crossbow stands in the lower slot, so the search for the arrows' launcher must go by the
    // requirement and pass over 36 to reach 37.
    Give(36, "ZZXBOW");
    Give(37, "ZZBOW");
    Give(11, "ZZARROW");
    Give(12, "ZZDART");
    Give(13, "ZZSWORD");
    EXPECT_EQ(m_p->GetLauncherSlot(11, 0), 37);
    EXPECT_EQ(m_p->GetLauncherSlot(12, 0), -1); // needs none
    EXPECT_EQ(m_p->GetLauncherSlot(13, 0), -1); // melee
    EXPECT_EQ(m_p->GetLauncherSlot(14, 0), -1); // empty
    EXPECT_EQ(m_p->GetLauncherSlot(11, 9), -1); // no such ability
    EXPECT_EQ(m_p->GetLauncherSlot(-1, 0), -1);

    const struct {
        const char* szCase;
        BYTE nType;
        BYTE nRequirement;
        // Given a launcher, IsLauncherAvailable judges that one alone: bow ammunition fails with
        // the crossbow although a bow is worn. GetLauncher takes no such hint and still finds the
        // bow.
        INT nLauncherSlot; // -1: none given
        // Requirement 0 holds only with no launcher given, which is what keeps darts out of a
        // bow's list. A melee ability counts as available although no launcher is found for it.
        BOOL bAvailable;
        const char* szFound; // GetLauncher's item
    } aCases[] = {
        { "bow ammunition, any launcher", 2, 1, -1, TRUE, "ZZBOW" },
        { "bow ammunition, the crossbow given", 2, 1, 36, FALSE, "ZZBOW" },
        { "bolts, the crossbow given", 2, 2, 36, TRUE, "ZZXBOW" },
        { "sling ammunition without a sling", 2, 3, -1, FALSE, nullptr },
        { "requirement 0 without a launcher", 2, 0, -1, TRUE, nullptr },
        { "requirement 0 under a launcher", 2, 0, 37, FALSE, nullptr },
        { "requirement 9", 2, 9, -1, FALSE, nullptr },
        { "melee ability has no launcher", 1, 1, -1, TRUE, nullptr },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // A raw ability record, zeroed, with the type in byte 0 and the launcher requirement at
        // 0x10, the same byte that Ability fills through aBytes10[0].
        BYTE aAbility[56] = {};
        aAbility[0] = c.nType;
        aAbility[0x10] = c.nRequirement;
        CItem* pLauncher = c.nLauncherSlot >= 0 ? m_p->m_equipment.m_items[c.nLauncherSlot] : nullptr;
        EXPECT_EQ(m_p->IsLauncherAvailable(aAbility, pLauncher), c.bAvailable);
        // -5 is no slot number. The value is used only after a launcher was found, when it must
        // name the slot holding that very item.
        SHORT nSlot = -5;
        CItem* pFound = m_p->GetLauncher(aAbility, &nSlot);
        EXPECT_EQ(pFound != nullptr ? Name(pFound->GetResRef()) : std::string(), c.szFound ? c.szFound : "");
        if (pFound != nullptr) {
            EXPECT_EQ(m_p->m_equipment.m_items[nSlot], pFound);
        }
    }
    EXPECT_FALSE(m_p->IsLauncherAvailable(nullptr, nullptr));
}

// The quick slots after a use: counts never below 0; weapons and items emptied at 0 at once,
// spells only when asked; nothing for a creature that is neither global nor an ally.
TEST_F(CGameSpriteButtonsTest, RefreshQuickSlots)
{
    const struct {
        const char* szCase;
        BYTE bGlobal;
        // Added to a count of 2: -1 leaves 1, 3 makes 5, and -100 stops at 0 instead of wrapping
        // around in the unsigned count.
        SHORT nDelta;
        // bClear empties the matching slots whatever the count: that row uses a delta of 0 with
        // two still left. bClearSpell empties a spell slot only when its count has come to 0.
        BOOL bClear;
        BOOL bClearSpell;
        WORD nWeapon; // counts afterwards, 0xFFFF: emptied
        WORD nWeapon2;
        WORD nSpell;
        WORD nSpell2;
        WORD nItem;
    } aCases[] = {
        { "one used", 1, -1, FALSE, FALSE, 1, 2, 1, 1, 1 },
        { "all used, spells kept", 1, -2, FALSE, FALSE, 0xFFFF, 2, 0, 0, 0xFFFF },
        { "more than there is", 1, -100, FALSE, TRUE, 0xFFFF, 2, 0xFFFF, 0xFFFF, 0xFFFF },
        { "cleared", 1, 0, TRUE, FALSE, 0xFFFF, 2, 0xFFFF, 0xFFFF, 0xFFFF },
        { "restored", 1, 3, FALSE, FALSE, 5, 2, 5, 5, 5 },
        { "not global", 0, -1, FALSE, FALSE, 2, 2, 2, 2, 2 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_p->m_bGlobal = c.bGlobal;
        CButtonData item;
        item.m_abilityId.m_kind = CAbilityId::KIND_ITEM;
        item.m_abilityId.m_slot = 11;
        item.m_abilityId.m_ability = 0;
        item.m_count = 2;
        CButtonData spell;
        spell.m_abilityId.m_kind = CAbilityId::KIND_SPELL;
        spell.m_abilityId.m_spellResRef = CResRef("ZZSPA");
        spell.m_count = 2;
        // The same item goes into two quick weapons and two quick items, and the same spell into
        // two quick spells, to show how far a refresh reaches. An item changes the first match in
        // each group; a spell changes each match.
        m_p->m_quickWeapons[0] = item;
        m_p->m_quickWeapons[1] = item;
        m_p->m_quickSpells[0] = spell;
        m_p->m_quickSpells[2] = spell;
        m_p->m_quickItems[1] = item;
        m_p->m_quickItems[2] = item;
        // Items are matched by their ability id and spells by resource name, through two
        // overloads. A third one below takes the kind, slot and ability as separate values.
        m_p->RefreshQuickSlots(&item.m_abilityId, c.nDelta, c.bClear, FALSE);
        m_p->RefreshQuickSlots(CResRef("ZZSPA"), c.nDelta, c.bClear, c.bClearSpell);
        // Keeps an emptied slot apart from one that is still there with count 0, which is the
        // difference between the spell results of the second and third rows.
        auto count = [](const CButtonData& b) {
            return b.m_abilityId.m_kind == CAbilityId::KIND_NONE ? 0xFFFF : b.m_count;
        };
        EXPECT_EQ(count(m_p->m_quickWeapons[0]), c.nWeapon);
        EXPECT_EQ(count(m_p->m_quickWeapons[1]), c.nWeapon2); // only the first
        EXPECT_EQ(count(m_p->m_quickSpells[0]), c.nSpell);
        EXPECT_EQ(count(m_p->m_quickSpells[2]), c.nSpell2); // every one
        EXPECT_EQ(count(m_p->m_quickItems[1]), c.nItem);
        EXPECT_EQ(count(m_p->m_quickItems[2]), c.nWeapon2); // only the first
    }
    // An ally that is not global is refreshed too.
    m_p->m_bGlobal = 0;
    // The allies list holds creature ids in its pointer elements, not pointers to creatures, hence
    // the cast by way of intptr_t.
    Game().m_lstAllies.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(m_p->m_id)));
    m_p->m_quickItems[0] = CButtonData();
    m_p->m_quickItems[0].m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    m_p->m_quickItems[0].m_abilityId.m_slot = 15;
    m_p->m_quickItems[0].m_abilityId.m_ability = 0;
    m_p->m_quickItems[0].m_count = 4;
    // One use from a count of 4 leaves 3. The creature is not global here, so its entry in the
    // allies list is what lets the change through.
    m_p->RefreshQuickSlots(CAbilityId::KIND_ITEM, 15, 0, -1, FALSE);
    EXPECT_EQ(m_p->m_quickItems[0].m_count, 3);
    // The entries are plain ids, so there is nothing to free.
    Game().m_lstAllies.RemoveAll();
}

// The quick item's name follows identification.
TEST_F(CGameSpriteButtonsTest, QuickItemName)
{
    Give(15, "ZZPOTION", 3, 0);
    m_p->FillItemButtonData(15, 0, &m_p->m_quickItems[0]);
    EXPECT_EQ(m_p->m_quickItems[0].m_name, 610);
    // Identifying the item does not touch the quick slot by itself; the stored name stays 610
    // until UpdateQuickItemName reads the item again.
    m_p->m_equipment.m_items[15]->SetFlags(1);
    m_p->UpdateQuickItemName(0);
    EXPECT_EQ(m_p->m_quickItems[0].m_name, 611);
    // The potion has no TOOLTIP row, so its tooltip is the name and has to change with it.
    EXPECT_EQ(m_p->m_quickItems[0].m_abilityId.m_tooltip, 611);
    EXPECT_EQ(m_p->m_quickItems[0].m_count, 3);
    // An empty quick item must stay empty, and a number beyond the quick items must be ignored.
    m_p->UpdateQuickItemName(1); // empty
    m_p->UpdateQuickItemName(9); // none
    EXPECT_EQ(m_p->m_quickItems[1].m_abilityId.m_kind, CAbilityId::KIND_NONE);
}

// A button of a target type and count (a spell, or an item ability in slot 15).
CButtonData Button(SHORT nKind, BYTE nTargetType, BYTE nTargetCount, const char* szSpell = "ZZSPA")
{
    CButtonData b;
    b.m_abilityId.m_kind = nKind;
    b.m_abilityId.m_targetType = nTargetType;
    b.m_abilityId.m_targetCount = nTargetCount;
    // An item button is identified by slot and ability, a spell button by its resource name;
    // szSpell is ignored for items. No item has to be in slot 15 for the order tests that use it.
    if (nKind == CAbilityId::KIND_ITEM) {
        b.m_abilityId.m_slot = 15;
        b.m_abilityId.m_ability = 0;
    } else {
        b.m_abilityId.m_spellResRef = CResRef(szSpell);
    }
    b.m_count = 1;
    return b;
}

// The bar's orders by target type: the game's targeting mode, flag, cursor and picks still to
// make, or the order queued at once on the creature itself.
TEST_F(CGameSpriteButtonsTest, OrdersByTargetType)
{
    const struct {
        const char* szCase;
        SHORT nKind;
        BYTE nTargetType;
        BYTE nTargetCount;
        // TRUE makes the button current without queuing the order: compare the two rows for a
        // spell on itself.
        BOOL bNoAct;
        // 2 picks a creature, 1 a point, and 0 is no targeting. 9 is the value set before the
        // call, so a row expecting 9 says that the mode is not touched. Types 6 and 7 queue
        // nothing but still set the mode to 0, unlike types 2 and 8.
        SHORT nMode;
        DWORD dwFlag;
        // A number of picks is kept only when there is more than one: three targets give 3, a
        // single one gives -1.
        signed char nRemaining; // -1: 255, no count on the cursor
        SHORT nQueued; // the action queued first, 0: none
    } aCases[] = {
        { "spell at creatures, three picks", CAbilityId::KIND_SPELL, 1, 3, FALSE, 2, 0, 3, 0 },
        { "spell at one creature", CAbilityId::KIND_SPELL, 1, 1, FALSE, 2, 0, -1, 0 },
        { "spell with the extra flag", CAbilityId::KIND_SPELL, 3, 1, FALSE, 2, 1, -1, 0 },
        { "spell at a point", CAbilityId::KIND_SPELL, 4, 2, FALSE, 1, 0, 2, 0 },
        { "spell on itself", CAbilityId::KIND_SPELL, 5, 1, FALSE, 0, 0, -1, 31 },
        { "spell on itself, prepared only", CAbilityId::KIND_SPELL, 5, 1, TRUE, 0, 0, -1, 0 },
        { "item on itself", CAbilityId::KIND_ITEM, 5, 1, FALSE, 0, 0, -1, 34 },
        { "item of type 7 does nothing", CAbilityId::KIND_ITEM, 7, 1, FALSE, 0, 0, -1, 0 },
        { "spell of type 6 does nothing", CAbilityId::KIND_SPELL, 6, 1, FALSE, 0, 0, -1, 0 },
        { "item of type 6 does nothing", CAbilityId::KIND_ITEM, 6, 1, FALSE, 0, 0, -1, 0 },
        { "spell of type 2 does nothing", CAbilityId::KIND_SPELL, 2, 1, FALSE, 9, 0, -1, 0 },
        { "type 8 does nothing", CAbilityId::KIND_SPELL, 8, 1, FALSE, 9, 0, -1, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_p->ClearActions(FALSE);
        m_p->m_nPlayerOrderTimer = 0;
        // 9, 7 and 4 are starting values that no order produces for these fields, so a field the
        // call did not write can be told from one it did.
        Game().m_nState = 9;
        Game().m_nTargetAction = 7;
        Game().m_nTargetsRemaining = -1;
        Game().m_nIconIndex = 4;
        const CButtonData button = Button(c.nKind, c.nTargetType, c.nTargetCount);
        if (c.nKind == CAbilityId::KIND_ITEM) {
            m_p->m_quickItems[1] = button;
            m_p->UseQuickItem(1, c.bNoAct);
        } else {
            m_p->m_quickSpells[2] = button;
            m_p->UseQuickSpell(2, c.bNoAct);
        }
        // The button becomes the current one in every row, even where the target type leads to no
        // order.
        EXPECT_TRUE(m_p->m_currentButton.m_abilityId.IsSameAbility(button.m_abilityId));
        EXPECT_EQ(Game().m_nState.load(), c.nMode);
        if (c.nMode != 9) {
            EXPECT_EQ(Game().m_nTargetAction, c.dwFlag);
        }
        if (c.nMode == 1 || c.nMode == 2) {
            EXPECT_EQ(Game().m_nTargetsRemaining.load(), c.nRemaining);
            EXPECT_EQ(Game().m_nIconIndex.load(), 20);
            EXPECT_EQ(m_p->m_nReadiedAbilityType, c.nKind);
            // The readied count is the ability's own number, so for a single target it is 1 while
            // the game's remaining count is -1.
            EXPECT_EQ(m_p->m_nReadiedTargetCount, c.nTargetCount);
        }
        if (c.nQueued == 0) {
            // The rows without an order stop here, since the checks below need an action at the
            // head of the queue.
            EXPECT_EQ(m_p->GetQueuedActionCount(), 0);
            continue;
        }
        ASSERT_EQ(m_p->GetQueuedActionCount(), 1);
        const CAIAction* pAction = m_p->m_queuedActions.GetHead();
        EXPECT_EQ(pAction->GetActionID(), c.nQueued);
        EXPECT_EQ(m_p->m_nPlayerOrderTimer, 75);
        // Action 31 carries the spell's name as its string; action 34 carries the item's slot and
        // ability as its two numbers.
        if (c.nQueued == 31) {
            EXPECT_EQ(std::string(static_cast<const char*>(pAction->GetString1())), "ZZSPA");
        } else {
            EXPECT_EQ(pAction->GetSpecificID(), 15);
            EXPECT_EQ(pAction->GetSpecificID2(), 0);
        }
    }
}

// Quick weapons: the first click wields, a click on the weapon in hand picks a creature to attack.
TEST_F(CGameSpriteButtonsTest, QuickWeaponOrders)
{
    Give(35, "ZZSWORD");
    Give(36, "ZZSWORD");
    m_p->FillItemButtonData(35, 0, &m_p->m_quickWeapons[0]);
    m_p->FillItemButtonData(36, 0, &m_p->m_quickWeapons[1]);
    // Slot 35 is in hand at the start, so the first click on quick weapon 1 is a change of weapon
    // and the second is a click on the weapon already held.
    m_p->m_equipment.m_selectedWeapon = 35;
    Game().m_nState = 0;
    Game().m_nIconIndex = 4;
    m_p->UseQuickWeapon(1, FALSE);
    EXPECT_EQ(m_p->m_equipment.m_selectedWeapon, 36);
    EXPECT_EQ(m_p->m_nLastSelectedWeapon, 36);
    // Wielding must not start targeting; the mode stays at the 0 set above.
    EXPECT_EQ(Game().m_nState.load(), 0);
    m_p->UseQuickWeapon(1, FALSE);
    EXPECT_EQ(Game().m_nState.load(), 2);
    EXPECT_EQ(Game().m_nIconIndex.load(), 12);
    EXPECT_EQ(Game().m_nTargetsRemaining.load(), -1);
    // An empty quick weapon does nothing; quick weapon 4 does not exist.
    Game().m_nState = 0;
    // Unlike GetQuickWeapon, using an empty quick weapon does not put the fist in hand: slot 36
    // stays selected.
    m_p->UseQuickWeapon(2, FALSE);
    m_p->UseQuickWeapon(4, FALSE);
    EXPECT_EQ(Game().m_nState.load(), 0);
    EXPECT_EQ(m_p->m_equipment.m_selectedWeapon, 36);
}

// A party member's list buttons in an area that forbids them give feedback 73; the quick button
// of the same spell is not refused. The hot key reads a spell of type 3 as type 1 (flag 0).
TEST_F(CGameSpriteButtonsTest, RefusedListOrdersAndHotKeys)
{
    // Feedback has to be recorded for the refusals to be counted from m_aFeedBackCalls below.
    m_p->m_bRecordFeedBack = TRUE;
    const CButtonData spell = Button(CAbilityId::KIND_SPELL, 5, 1);
    const CButtonData item = Button(CAbilityId::KIND_ITEM, 5, 1);
    const struct {
        const char* szCase;
        // 0x4 is the bit that forbids the list buttons. The last row sets another bit to show that
        // a flag as such refuses nothing.
        DWORD dwAreaFlags;
        BOOL bParty;
        // The sum of three tries of one action each. In the first row the spell and item buttons
        // are refused and only the quick spell queues, giving 1 queued and 2 refused.
        INT nQueued; // by the spell button, the item button and the quick spell
        INT nRefused;
    } aCases[] = {
        { "flagged area, party member", 0x4, TRUE, 1, 2 },
        { "flagged area, not in the party", 0x4, FALSE, 3, 0 },
        { "plain area, party member", 0x1, TRUE, 3, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_bed.Area().m_header.m_flags = c.dwAreaFlags;
        // A creature is in the party when its id stands in a portrait slot; -1 leaves the slot
        // empty.
        Game().m_characterPortraits[0] = c.bParty ? m_p->m_id : -1;
        m_p->m_aFeedBackCalls.clear();
        m_p->ClearActions(FALSE);
        INT nQueued = 0;
        m_p->UseSpellButton(spell, FALSE);
        nQueued += m_p->GetQueuedActionCount();
        // The queue is emptied before each try, or an action from the previous button would be
        // added to the sum again.
        m_p->ClearActions(FALSE);
        m_p->UseItemButton(item, FALSE);
        nQueued += m_p->GetQueuedActionCount();
        m_p->ClearActions(FALSE);
        m_p->m_quickSpells[0] = spell;
        m_p->UseQuickSpell(0, FALSE);
        nQueued += m_p->GetQueuedActionCount();
        EXPECT_EQ(nQueued, c.nQueued);
        INT nRefused = 0;
        for (const auto& f : m_p->m_aFeedBackCalls) {
            nRefused += f.nFeedback == 73 ? 1 : 0;
        }
        EXPECT_EQ(nRefused, c.nRefused);
    }
    // Leaves the party and clears the area flags, so the refusal tested above cannot affect the
    // hot keys.
    Game().m_characterPortraits[0] = -1;
    m_bed.Area().m_header.m_flags = 0;

    // The last row names a spell without a resource: mode 9 and flag 7 are the values set before
    // the call, so nothing may be written. Type 5 is queued at once, and type 6 sets mode 0
    // without an order.
    const struct {
        const char* szSpell;
        SHORT nMode;
        DWORD dwFlag;
        INT nQueued;
    } aKeys[] = {
        { "ZZTGT1", 2, 0, 0 },
        { "ZZTGT3", 2, 0, 0 },
        { "ZZTGT4", 1, 0, 0 },
        { "ZZTGT5", 0, 0, 1 },
        { "ZZTGT6", 0, 0, 0 },
        { "ZZNONE", 9, 7, 0 },
    };
    for (const auto& k : aKeys) {
        SCOPED_TRACE(k.szSpell);
        m_p->ClearActions(FALSE);
        Game().m_nState = 9;
        Game().m_nTargetAction = 7;
        // None of these spells is memorised or in a quick slot here; the hot key takes the target
        // type from the spell's own data.
        m_p->UseSpellHotKey(CResRef(k.szSpell));
        EXPECT_EQ(Game().m_nState.load(), k.nMode);
        EXPECT_EQ(Game().m_nTargetAction, k.dwFlag);
        EXPECT_EQ(m_p->GetQueuedActionCount(), k.nQueued);
    }
    // The same type-3 spell from a quick button keeps the flag.
    m_p->m_quickSpells[1] = Button(CAbilityId::KIND_SPELL, 3, 1, "ZZTGT3");
    m_p->UseQuickSpell(1, FALSE);
    EXPECT_EQ(Game().m_nTargetAction, 1u);
}

} // namespace
