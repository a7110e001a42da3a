// The creature file: reading a creature from its bytes, writing it back, its items, and releasing
// what a file loaded; damaged files are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "../../../game/creature/CreatureFileName.h"
#include "GameRecordSupport.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

// Every bit of the creature that a file fills, as the writer without a save game sees it.
std::vector<BYTE> GameSpriteCreatureFileWritten(CGameSprite& sprite, BOOL bSaveGame = TRUE)
{
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    WORD nFacing = 0;
    sprite.Marshal(&pData, &nSize, &nFacing, bSaveGame);
    std::vector<BYTE> a(pData, pData + nSize);
    delete[] pData;
    return a;
}

// The names of a list of known spells.
std::vector<std::string> KnownNames(const CPtrList& list)
{
    std::vector<std::string> a;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        a.push_back(static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos))->m_knownSpellId.GetTerminated().c_str());
    }
    return a;
}

class CGameSpriteCreatureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        // Colour 201 picks among rows 1-3 of its column; 200 has no column.
        m_pSet->Table("RandColr", "77", { "A", "B" }, { { "0", "202", "201" }, { "1", "5", "31" }, { "2", "6", "32" },
                                                          { "3", "7", "33" } });
        ItemPresets::RecordAll(*m_pSet);
        SItmFile two = ItemPresets::Item("DMSWORD");
        two.aAbilities.push_back(two.aAbilities.front());
        m_pSet->Record("DMTWOAB", "ITM", ItemPresets::Bytes(two));
        m_pSet->Record("FIREELEM", "ITM", ItemPresets::Bytes(ItemPresets::Item("DMRING")));
        // The spells the creatures know, whose name texts sort as their names do (talk-table entry
        // n reads "#n").
        std::vector<std::string> aSpells = { "SPPR101", "SPWI101", "SPWI102", "SPWI301", "SPWI302", "SPWI303",
            "SPPR1", "SPPR2", "SPPR3", "SPWI100", "SPWI1", "SPWI10", "SP", "AB_1", "AB-1", "AB1", "A", "SPZ" };
        for (int n = 0; n < 120; n++) {
            aSpells.push_back("SP" + std::to_string(n));
        }
        std::sort(aSpells.begin(), aSpells.end());
        for (size_t n = 0; n < aSpells.size(); n++) {
            SSplFile spell;
            spell.nName = static_cast<DWORD>(20000 + n);
            spell.aAbilities.push_back(SSplAbility());
            std::vector<BYTE> bytes;
            std::string sError;
            EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
            m_pSet->Record(aSpells[n], "SPL", bytes);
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

    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
};

// A creature read from a file in the writer's order (alive, ordinary colours, spells in name
// order) and written into a save game gives the file back but for the instance number.
TEST_F(CGameSpriteCreatureFileTest, WrittenBackAsRead)
{
    CEffWriter::SEffectBlock block;
    block.effectId = 1;
    // Lasting to a far game time, the effect outlasts the statistics refresh that reading runs.
    block.timing = 0x1000;
    block.duration = 0x7FFFFFFF;
    block.resource = "DMRES";
    CreBuilder cre;
    cre.Animation(0x6000).Colors({ 10, 11, 12, 13, 14, 15, 16 }).HitPoints(7, 9).Gold(40).Flags(0x4);
    cre.Identity(2, 1, 1, 2, 0, 1, 0x11).ScriptName("DMCREATURE").Dialog("DMTALK");
    cre.KnownSpell("SPPR101", 0, 0).KnownSpell("SPWI101", 0, 1).KnownSpell("SPWI102", 0, 1);
    cre.Memorization(0, 0, 1, { "SPPR101" }).Memorization(1, 0, 2, { "SPWI101", "SPWI101" });
    cre.Item(7, "DMRING", 0, 0, 0, 0, 1).Item(CreBuilder::SLOT_WEAPON + 1, "DMTWOAB", 0, 0, 0, 0, 1);
    cre.Wield(CreBuilder::SLOT_WEAPON + 1, 1);
    cre.Effect(block);
    const std::vector<BYTE> a = cre.Bytes();
    auto pSprite = Make(a);
    EXPECT_EQ(pSprite->m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_WEAPON + 1);
    EXPECT_EQ(pSprite->m_equipment.m_selectedWeaponAbility, 1);
    ASSERT_NE(pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST], nullptr);
    EXPECT_EQ(pSprite->m_timedEffects.GetCount(), 1);

    std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(ReadUint32LE(b.data() + 0x27C), static_cast<DWORD>(pSprite->m_id));
    memset(b.data() + 0x27C, 0, 4);
    EXPECT_EQ(b, a);
}

// What the reader changes on the way and what the writer writes differently: colours, the
// effect version, the kit, the order of known spells, a repeated memorisation record, the
// smallest file.
TEST_F(CGameSpriteCreatureFileTest, ReadingAndWritingRules)
{
    // Only the fist: header and slot table, no offsets but the slot table's.
    {
        auto pSprite = Make(CreBuilder().Bytes());
        const std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
        ASSERT_EQ(b.size(), 804u);
        for (DWORD nField = 0x2A0; nField < 0x2CC; nField += 4) {
            EXPECT_EQ(ReadUint32LE(b.data() + nField), nField == 0x2B8 ? 724u : 0u) << std::hex << nField;
        }
        for (DWORD w = 0; w < 38; w++) {
            EXPECT_EQ(ReadInt16LE(b.data() + 724 + 2 * w), -1) << w;
        }
        EXPECT_EQ(ReadInt16LE(b.data() + 724 + 2 * 38), 1000);
        EXPECT_EQ(ReadInt16LE(b.data() + 724 + 2 * 39), 0);
    }
    // Colours 255, 199, 200 (no column), 201 (a seeded row of its column); a kit of 00 40 01 00.
    {
        auto pSprite = Make(CreBuilder().Bytes());
        const std::vector<BYTE> a = CreBuilder().Colors({ 255, 199, 200, 201 }).HeaderDword(0x244, 0x00014000u).Bytes();
        srand(7);
        const LONG nRow = 1 + static_cast<LONG>((3LL * rand()) / 32768);
        srand(7);
        ASSERT_TRUE(pSprite->Unmarshal(a.data(), static_cast<LONG>(a.size()), 0));
        const BYTE* c = pSprite->m_baseStats.m_colors;
        EXPECT_EQ(c[0], 0);
        EXPECT_EQ(c[1], 199);
        EXPECT_EQ(c[2], 77);
        EXPECT_EQ(c[3], 30 + nRow);
        EXPECT_EQ(pSprite->GetKit(), 0x40000001u);
    }
    // Two 48-byte effects (lasting to a far game time, so that both outlast the statistics refresh
    // that reading runs) come back as two 264-byte records with version 1.
    {
        CItemEffectWriter::SItemEffect e;
        e.effectId = 1;
        e.param1 = 3;
        e.timing = 0x1000;
        e.duration = 0x7FFFFFFF;
        CreBuilder cre;
        cre.Effect(e);
        e.param1 = 4;
        cre.Effect(e);
        auto pSprite = Make(cre.Bytes());
        const std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
        EXPECT_EQ(b[0x033], 1);
        EXPECT_EQ(ReadUint32LE(b.data() + 0x2C8), 2u);
        EXPECT_EQ(b.size(), 804u + 2 * 264);
        EXPECT_EQ(ReadUint32LE(b.data() + 804 + 264 + 20), 4u); // the second one's first parameter
    }
    // Known spells out of order and one twice: name order, one copy. Two records of mage level 3:
    // the second.
    {
        CreBuilder cre;
        cre.KnownSpell("SPWI303", 2, 1).KnownSpell("SPWI301", 2, 1).KnownSpell("SPWI303", 2, 1);
        cre.KnownSpell("SPWI302", 2, 1);
        cre.Memorization(1, 2, 3, { "SPWI301" }).Memorization(1, 2, 4, { "SPWI302", "SPWI303" });
        auto pSprite = Make(cre.Bytes());
        EXPECT_EQ(KnownNames(pSprite->m_knownSpellsMage[2]), (std::vector<std::string> { "SPWI301", "SPWI302", "SPWI303" }));
        ASSERT_NE(pSprite->m_memorizedSpellsLevelMage[2], nullptr);
        EXPECT_EQ(pSprite->m_memorizedSpellsLevelMage[2]->m_nMemorizable, 4);
        // The first record's spell was appended too: the list holds what every record named.
        EXPECT_EQ(pSprite->m_memorizedSpellsMage[2].GetCount(), 3);
        const std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
        EXPECT_EQ(ReadUint32LE(b.data() + 0x2AC), 1u);
        EXPECT_EQ(ReadUint32LE(b.data() + 0x2B4), 3u);
    }
}

// The item part: the wielded slot and ability, slot words that point nowhere, items left out of an
// export, and the summoning item a party member loses when saved.
// The known spells of a file go into their lists as adding them one by one in file order would
// put them: each level's list in name order, a name already in the list refused (the first
// record of a name keeps its level and kind), whatever the file's order.
TEST_F(CGameSpriteCreatureFileTest, KnownSpellsAreListedAsIfAddedOneByOne)
{
    struct SKnown {
        std::string sName;
        WORD nLevel;
        WORD nKind;
    };
    // 300 names, some repeated, in a shuffled order, over every level of every kind.
    std::vector<SKnown> aMany;
    std::mt19937 random(44);
    for (int i = 0; i < 300; i++) {
        const WORD nKind = static_cast<WORD>(random() % 3);
        const WORD nLevel = static_cast<WORD>(nKind == 2 ? 0 : random() % (nKind == 0 ? 7 : 9));
        aMany.push_back({ "SP" + std::to_string(random() % 120), nLevel, nKind });
    }
    struct {
        const char* szName;
        std::vector<SKnown> aKnown;
    } cases[] = {
        { "in name order", { { "SPWI101", 0, 1 }, { "SPWI102", 0, 1 }, { "SPWI103", 0, 1 } } },
        { "backwards", { { "SPWI103", 0, 1 }, { "SPWI102", 0, 1 }, { "SPWI101", 0, 1 } } },
        { "repeated names, first and later",
            { { "SPPR2", 1, 0 }, { "SPPR1", 1, 0 }, { "SPPR2", 1, 0 }, { "SPPR1", 1, 0 }, { "SPPR2", 2, 0 },
                { "SPPR3", 1, 0 } } },
        { "prefixes of each other",
            { { "SPWI100", 3, 1 }, { "SPWI1", 3, 1 }, { "SPWI10", 3, 1 }, { "SP", 3, 1 } } },
        { "letters, digits and punctuation",
            { { "ab_1", 0, 2 }, { "AB-1", 0, 2 }, { "Ab1", 0, 2 }, { "A", 0, 2 }, { "aB1", 0, 2 } } },
        { "bytes of 0x80 and above",
            { { "SP\xE9", 0, 1 }, { "SP\x7F", 0, 1 }, { "SPz", 0, 1 }, { "SP\x80", 0, 1 } } },
        { "many, shuffled", aMany },
    };
    auto all = [](CGameSprite& sprite) {
        std::vector<std::vector<std::string>> a;
        auto add = [&a](const CPtrList* pLists, int nLists) {
            for (int n = 0; n < nLists; n++) {
                std::vector<std::string> names;
                POSITION pos = pLists[n].GetHeadPosition();
                while (pos != nullptr) {
                    const auto* pSpell = static_cast<const CCreatureFileKnownSpell*>(pLists[n].GetNext(pos));
                    names.push_back(std::string(pSpell->m_knownSpellId.GetTerminated().c_str()) + "/"
                        + std::to_string(pSpell->m_spellLevel) + "/" + std::to_string(pSpell->m_spellType));
                }
                a.push_back(names);
            }
        };
        add(sprite.m_knownSpellsPriest, CGameSprite::PRIEST_LEVELS);
        add(sprite.m_knownSpellsMage, CGameSprite::MAGE_LEVELS);
        add(sprite.m_knownSpellsInnate, CGameSprite::INNATE_LEVELS);
        return a;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CreBuilder cre;
        auto pOneByOne = Make(CreBuilder().Bytes());
        for (const SKnown& k : c.aKnown) {
            cre.KnownSpell(k.sName, k.nLevel, k.nKind);
            const CResRef name(k.sName.c_str());
            if (k.nKind == 0) {
                pOneByOne->AddKnownSpellPriest(name, k.nLevel);
            } else if (k.nKind == 1) {
                pOneByOne->AddKnownSpellMage(name, k.nLevel);
            } else {
                pOneByOne->AddKnownSpellInnate(name, k.nLevel);
            }
        }
        auto pRead = Make(cre.Bytes());
        EXPECT_EQ(all(*pRead), all(*pOneByOne));
    }
    // The one-by-one order itself, for one case written out.
    CreBuilder cre;
    cre.KnownSpell("SPPR2", 1, 0)
        .KnownSpell("SPPR1", 1, 0)
        .KnownSpell("SPPR2", 1, 0)
        .KnownSpell("SPPR3", 1, 0);
    auto pRead = Make(cre.Bytes());
    EXPECT_EQ(
        KnownNames(pRead->m_knownSpellsPriest[1]), (std::vector<std::string> { "SPPR1", "SPPR2", "SPPR3" }));
}

TEST_F(CGameSpriteCreatureFileTest, Items)
{
    struct SCase {
        const char* szCase;
        SHORT nWord38;
        SHORT nWord39;
        BYTE nWielded;
        WORD nAbility;
    };
    const SCase cases[] = {
        { "weapon 2, ability 1", 1, 1, CGameSpriteEquipment::SLOT_WEAPON + 1, 1 },
        { "weapon 4, empty", 3, 0, CGameSpriteEquipment::SLOT_FIST, 0 },
        { "weapon 2, ability 5 of 2", 1, 5, CGameSpriteEquipment::SLOT_FIST, 0 },
        { "the magic weapon slot, empty", -1, 0, CGameSpriteEquipment::SLOT_FIST, 0 },
        { "no slot at all", 200, 0, CGameSpriteEquipment::SLOT_FIST, 0 },
    };
    for (const SCase& c : cases) {
        CreBuilder cre;
        cre.Item(CreBuilder::SLOT_WEAPON + 1, "DMTWOAB");
        cre.Cre().aSlots[38] = c.nWord38;
        cre.Cre().aSlots[39] = c.nWord39;
        auto pSprite = Make(cre.Bytes());
        EXPECT_EQ(pSprite->m_equipment.m_selectedWeapon, c.nWielded) << c.szCase;
        EXPECT_EQ(pSprite->m_equipment.m_selectedWeaponAbility, c.nAbility) << c.szCase;
        const std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
        const SHORT nExpected = c.nWielded == CGameSpriteEquipment::SLOT_FIST ? 1000 : c.nWord38;
        EXPECT_EQ(ReadInt16LE(b.data() + 724 + 2 * 38), nExpected) << c.szCase;
    }

    // A slot word equal to the number of items: that slot stays empty.
    {
        CreBuilder cre;
        cre.Item(7, "DMRING");
        cre.Cre().aSlots[5] = 1; // the right ring points past the one record
        auto pSprite = Make(cre.Bytes());
        EXPECT_NE(pSprite->m_equipment.m_items[7], nullptr);
        EXPECT_EQ(pSprite->m_equipment.m_items[8], nullptr);
    }
    // A bag is left out of an export but kept in a save; an export also drops slot word 37.
    {
        CreBuilder cre;
        cre.Item(CreBuilder::SLOT_MISC, "DMBAG").Item(CreBuilder::SLOT_MISC + 1, "DMGEM");
        auto pSprite = Make(cre.Bytes());
        const std::vector<BYTE> saved = GameSpriteCreatureFileWritten(*pSprite, TRUE);
        const std::vector<BYTE> exported = GameSpriteCreatureFileWritten(*pSprite, FALSE);
        EXPECT_EQ(ReadUint32LE(saved.data() + 0x2C0), 2u);
        EXPECT_EQ(ReadUint32LE(exported.data() + 0x2C0), 1u);
        EXPECT_EQ(ReadInt16LE(exported.data() + 724 + 2 * 18), -1);
        EXPECT_EQ(ReadInt16LE(exported.data() + 724 + 2 * 19), 0);
    }
    // "FIREELEM" is lost by a party member and kept by anyone else.
    for (BOOL bParty : { TRUE, FALSE }) {
        auto pSprite = Make(CreBuilder().Item(CreBuilder::SLOT_MISC, "FIREELEM").Bytes());
        if (bParty) {
            m_pGame->m_characterPortraits[0] = pSprite->m_id;
            m_pGame->m_nCharacters = 1;
        }
        const std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pSprite);
        EXPECT_EQ(ReadUint32LE(b.data() + 0x2C0), bParty ? 0u : 1u);
        EXPECT_EQ(pSprite->m_equipment.m_items[CreBuilder::SLOT_MISC] == nullptr, bParty);
        m_pGame->m_characterPortraits[0] = CGameObjectArray::INVALID_INDEX;
        m_pGame->m_nCharacters = 0;
    }
}

// Releasing what a file loaded, twice: no items, spells or effects, a zero header; the statistics
// records stay.
TEST_F(CGameSpriteCreatureFileTest, ClearCreatureDataTwice)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = 1;
    // Lasting to a far game time: the effect outlasts the statistics refresh that reading runs.
    e.timing = 0x1000;
    e.duration = 0x7FFFFFFF;
    CreBuilder cre;
    cre.HitPoints(12, 20).KnownSpell("SPWI101", 0, 1).Memorization(1, 0, 1, { "SPWI101" });
    cre.Item(7, "DMRING").Item(CreBuilder::SLOT_WEAPON, "DMSWORD").Effect(e);
    auto pSprite = Make(cre.Bytes());
    const LONG nEffects = CGameEffect::GetInstanceCount();
    const SHORT nMaxHP = pSprite->m_derivedStats.m_nMaxHitPoints;
    for (int n = 0; n < 2; n++) {
        pSprite->ClearCreatureData(TRUE);
        for (BYTE nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
            EXPECT_EQ(pSprite->m_equipment.m_items[nSlot], nullptr) << int(nSlot);
        }
        EXPECT_EQ(pSprite->m_equipment.m_selectedWeapon, CGameSpriteEquipment::SLOT_FIST);
        EXPECT_TRUE(pSprite->m_knownSpellsMage[0].IsEmpty());
        EXPECT_TRUE(pSprite->m_memorizedSpellsMage[0].IsEmpty());
        EXPECT_EQ(pSprite->m_memorizedSpellsLevelMage[0], nullptr);
        EXPECT_TRUE(pSprite->m_timedEffects.IsEmpty());
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nEffects - 1);
        const std::vector<BYTE> zero(CCreatureFileHeader::SIZE, 0);
        EXPECT_EQ(memcmp(pSprite->m_baseStats.GetBytes(), zero.data(), zero.size()), 0);
        EXPECT_EQ(pSprite->m_derivedStats.m_nMaxHitPoints, nMaxHP);
    }
}

// Damaged files are refused whole: the creature keeps what it had and one line is logged naming
// the resource, its type and the byte offset.
TEST_F(CGameSpriteCreatureFileTest, DamagedFilesAreRefused)
{
    auto withKnown = [](WORD nLevel, WORD nKind) { return CreBuilder().KnownSpell("SPWI101", nLevel, nKind); };
    struct SCase {
        const char* szCase;
        std::vector<BYTE> a;
    };
    std::vector<SCase> cases;
    {
        std::vector<BYTE> a = CreBuilder().Bytes();
        a.push_back(0);
        cases.push_back({ "one byte too many", a });
    }
    cases.push_back({ "one byte too few", [] {
                         std::vector<BYTE> a = CreBuilder().Item(7, "DMRING").Bytes();
                         a.pop_back();
                         return a;
                     }() });
    cases.push_back({ "the header only", [] {
                         std::vector<BYTE> a = CreBuilder().Bytes();
                         a.resize(724);
                         return a;
                     }() });
    cases.push_back({ "known spell of kind 3", withKnown(0, 3).Bytes() });
    cases.push_back({ "mage level index 9", withKnown(9, 1).Bytes() });
    cases.push_back({ "priest level index 7", withKnown(7, 0).Bytes() });
    cases.push_back({ "innate level index 1", withKnown(1, 2).Bytes() });
    {
        CreBuilder cre = CreBuilder().Memorization(1, 0, 1, { "SPWI101" });
        cre.Cre().aMemorizationLevels[0] = CCreWriter::Memorization(0, 1, 1, 3, 0, 1);
        cases.push_back({ "memorisation record of kind 3", cre.Bytes() });
    }
    {
        CreBuilder cre = CreBuilder().Memorization(1, 0, 1, { "SPWI101" });
        cre.Cre().aMemorizationLevels[0] = CCreWriter::Memorization(0, 1, 1, 1, 1, 1);
        cre.Cre().aMemorizedSpells.push_back(CCreWriter::MemorizedSpell("SPWI102", 1));
        cre.Cre().aPlacement[CCreWriter::SECTION_MEMORIZED_SPELLS].nCountField = 1;
        cre.Cre().aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffset = 724 + 16 + 12; // over the second spell
        cases.push_back({ "a memorised index past its section", cre.Bytes() });
    }
    {
        CreBuilder cre = CreBuilder().Item(7, "DMRING");
        cre.Cre().aPlacement[CCreWriter::SECTION_ITEMS].nOffsetField = 810;
        cases.push_back({ "items past the end", cre.Bytes() });
    }
    {
        CreBuilder cre;
        cre.Cre().aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffsetField = 0xFFFFFFF0u;
        cases.push_back({ "slot table offset wrapping 32 bits", cre.Bytes() });
    }
    for (CCreWriter::ESection s : { CCreWriter::SECTION_KNOWN_SPELLS, CCreWriter::SECTION_MEMORIZATION,
             CCreWriter::SECTION_MEMORIZED_SPELLS, CCreWriter::SECTION_ITEMS, CCreWriter::SECTION_EFFECTS }) {
        CreBuilder cre;
        cre.Cre().aPlacement[s].nCountField = 0xFFFFFFFF;
        cre.Cre().aPlacement[s].nOffsetField = 724;
        cases.push_back({ "a count of 0xFFFFFFFF", cre.Bytes() });
    }

    const std::vector<BYTE> good = CreBuilder().Gold(33).KnownSpell("SPWI101", 0, 1).Item(7, "DMRING").Bytes();
    auto pSprite = Make(good);
    pSprite->SetResRef(CResRef("DMCRE"));
    const std::vector<BYTE> before = GameSpriteCreatureFileWritten(*pSprite);
    for (const SCase& c : cases) {
        ErrLogCapture log;
        EXPECT_FALSE(pSprite->Unmarshal(c.a.data(), static_cast<LONG>(c.a.size()), 0)) << c.szCase;
        EXPECT_EQ(log.NewLines(), 1) << c.szCase;
        EXPECT_NE(log.NewText().find("DMCRE CRE (1009): refused at byte"), std::string::npos) << c.szCase;
        EXPECT_EQ(GameSpriteCreatureFileWritten(*pSprite), before) << c.szCase;

        // A new creature from such bytes is not made; the line names the file its builder named.
        ErrLogCapture newLog;
        {
            CreatureFileName::Scope named(CResRef("DMNEWCRE"));
            CGameSprite refused(c.a.data(), static_cast<LONG>(c.a.size()));
            EXPECT_FALSE(refused.IsValid()) << c.szCase;
        }
        EXPECT_EQ(newLog.NewLines(), 1) << c.szCase;
        EXPECT_NE(newLog.NewText().find("DMNEWCRE CRE (1009): refused at byte"), std::string::npos) << c.szCase;
        EXPECT_TRUE(CreatureFileName::Current().IsEmpty()) << c.szCase;
    }
    // Sections may overlap and lie in any order.
    CreBuilder moved = CreBuilder().KnownSpell("SPWI101", 0, 1).Item(7, "DMRING");
    moved.Cre().aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffset = 724 + 12 + 20;
    moved.Cre().aPlacement[CCreWriter::SECTION_ITEMS].nOffset = 724 + 12;
    const std::vector<BYTE> a = moved.Bytes();
    EXPECT_TRUE(pSprite->Unmarshal(a.data(), static_cast<LONG>(a.size()), 0));
    EXPECT_NE(pSprite->m_equipment.m_items[7], nullptr);
}

// An effect of no duration applies once, on the pass that reading runs, and is over then: the
// creature written afterwards leaves it out, so that the file read back and written again is the
// same file.
TEST_F(CGameSpriteCreatureFileTest, AnEffectThatIsOverIsNotWritten)
{
    CEffWriter::SEffectBlock block;
    block.effectId = 1;
    block.timing = 0;
    block.duration = 0;
    CreBuilder cre;
    cre.Effect(block);
    auto pSprite = Make(cre.Bytes());
    std::vector<BYTE> a = GameSpriteCreatureFileWritten(*pSprite);
    EXPECT_EQ(a.size(), 804u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2C8), 0u);
    auto pBack = Make(a);
    std::vector<BYTE> b = GameSpriteCreatureFileWritten(*pBack);
    memset(a.data() + 0x27C, 0, 4); // the instance numbers
    memset(b.data() + 0x27C, 0, 4);
    EXPECT_EQ(b, a);
}

// Saved and read again and again with nothing changed in between, a creature keeps its hit points,
// its state and its morale, and the file it is written to stays the same: the constitution bonus
// is added once when it is read and taken off again when it is written, whatever its sign (the
// table gives constitution 3 -2 hit points a level and 16 +2).
TEST_F(CGameSpriteCreatureFileTest, SavedAndReadAgainKeepsHitPointsStateAndMorale)
{
    const char szBonus[] = "2DA V1.0\n0\n WARRIOR OTHER MIN_ROLL\n3 -2 -2 1\n10 0 0 1\n16 2 2 1\n";
    m_pGame->GetRuleTables().m_tHPCONBon.Parse(szBonus, static_cast<int>(sizeof(szBonus) - 1), FALSE);
    struct SCase {
        SHORT nHp;
        SHORT nMax;
        BYTE nCon;
        DWORD dwState;
        SHORT nHpRead; // as the creature holds them once read
        SHORT nMaxRead;
    };
    const SCase cases[] = {
        { 5, 6, 10, 0, 5, 6 },
        { 3, 3, 10, 0, 3, 3 },
        { 5, 6, 16, 0, 7, 8 },
        { 3, 3, 16, 0, 5, 5 },
        { 5, 6, 3, 0, 4, 4 }, // the current hit points are cut to the lowered maximum
        { 3, 3, 3, 0, 1, 1 },
        { 3, 10, 3, 0, 3, 8 }, // hurt with a bonus below 0
        { 1, 10, 3, 0, 1, 8 },
        { 0, 10, 16, CGameSprite::STATE_DEAD, 0, 12 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nHp << " of " << c.nMax << ", constitution " << int(c.nCon));
        CreBuilder cre;
        cre.Identity(2, 1, 1, 2, 0, 1, 0x11).HitPoints(c.nHp, c.nMax).State(c.dwState);
        cre.HeaderByte(0x234, 1).HeaderByte(0x23D, c.nCon).HeaderByte(0x23F, 10);
        std::vector<BYTE> a = cre.Bytes();
        std::vector<BYTE> first;
        for (int nRound = 0; nRound < 4; nRound++) {
            SCOPED_TRACE(nRound);
            auto pSprite = Make(a);
            EXPECT_EQ(pSprite->m_baseStats.m_hitPoints, c.nHpRead);
            EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, c.nMaxRead);
            EXPECT_EQ(pSprite->m_derivedStats.m_nMaxHitPoints, c.nMaxRead);
            EXPECT_EQ(pSprite->m_baseStats.m_generalState, c.dwState);
            EXPECT_EQ(pSprite->m_baseStats.m_morale, 10);
            a = GameSpriteCreatureFileWritten(*pSprite);
            // Writing changes nothing in the creature.
            EXPECT_EQ(pSprite->m_baseStats.m_hitPoints, c.nHpRead);
            EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, c.nMaxRead);
            std::vector<BYTE> masked = a;
            memset(masked.data() + 0x27C, 0, 4); // the instance number
            if (nRound == 0) {
                first = masked;
            } else {
                EXPECT_EQ(masked, first);
            }
        }
    }
}

} // namespace
