// The creature's records in saved games and areas: the party-member save record (filled, applied
// placed and not placed, written, read and written again), the area creature record (expiry,
// schedule, clamping, overrides, the area's own read and write) and the object-add record.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CAreaFixture.h"
#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD RECORDS_ANIMATION = 0x5100;
// The name reference that stands for none. With it the custom name counts; with another one, such
// as the 77 in the tables below, the custom name is neither written to the record nor taken from
// it. A best kill of 0 is turned into this value too.
constexpr STRREF RECORDS_NO_NAME = static_cast<STRREF>(-1);
// The creature file's instance number: each creature writes its own.
constexpr size_t RECORDS_CRE_INSTANCE = 0x27C;

// Gives the bytes of an item with a single ability, number 0, so a request for another ability of
// it has to fail. Both names get the same reference, which keeps the result independent of
// identification. The stack limit matters for the potions: their count of 3 needs the limit of 5
// that SetUp passes.
std::vector<BYTE> RecordsItem(WORD nType, DWORD nName, BYTE nLocation, const char* szIcon, WORD nStack = 1)
{
    SItmAbility a;
    a.nType = 1;
    a.nLocation = nLocation;
    a.sUseIcon = szIcon;
    a.nWord0C = 0x0101;
    SItmFile item;
    item.nItemType = nType;
    item.nGenericName = nName;
    item.nIdentifiedName = nName;
    item.nMaxStackAmount = nStack;
    item.aAbilities = { a };
    return ItemPresets::Bytes(item);
}

std::vector<BYTE> RecordsSpell(DWORD nName, const char* szIcon)
{
    SSplFile spell;
    spell.nName = nName;
    spell.nSpellType = 1;
    SSplAbility a;
    a.sIcon = szIcon;
    // Puts 2 into the upper half of the dword (0x00020000) and leaves the lower half 0.
    a.nDword00 = 2u << 16;
    a.nTargetType = 5;
    a.nByte0D = 1;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is reported
    // with the writer's message and the function still returns.
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

std::vector<BYTE> RecordsBytes(const CGameSaveCharacter& r)
{
    // The buffer holds the fixed-size record. The creature data is a vector of its own in the
    // record object, and the round trip compares it separately because its instance number has to
    // be taken out first.
    std::vector<BYTE> a(CGameSaveCharacter::RECORD_SIZE);
    r.Write(a.data());
    return a;
}

// Creature data with the instance number taken out (two creatures never share it).
std::vector<BYTE> RecordsWithoutInstance(std::vector<BYTE> a)
{
    // Clears bytes 0x27C to 0x27F, so the data must be at least 0x280 bytes long; anything shorter
    // comes back unchanged. The argument is a copy, so the caller's data keeps its number.
    if (a.size() >= RECORDS_CRE_INSTANCE + 4) {
        memset(a.data() + RECORDS_CRE_INSTANCE, 0, 4);
    }
    return a;
}

std::string RecordsText(const BYTE* p, size_t n)
{
    // A text that fills its field has no closing zero, so the length is bounded by the field's
    // size: an 8-character area name gives 8 characters and does not run on into the next field.
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
}

size_t RecordsCount(const std::string& sText, const std::string& sWhat)
{
    size_t n = 0;
    for (size_t at = sText.find(sWhat); at != std::string::npos; at = sText.find(sWhat, at + 1)) {
        n++;
    }
    return n;
}

// A creature with a sword in weapon slot 35 (wielded) and potions in slot 15, one memorised
// copy of ZZSPA, its quick weapon, spell and item set, and the record's other values.
CCreWriter::SCreature RecordsEquipped()
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
    cre.aItems.push_back({ "ZZSWORD", 0, { 0, 0, 0 }, 0 });
    cre.aItems.push_back({ "ZZPOTION", 0, { 3, 0, 0 }, 0 });
    // Slot words hold indexes into aItems in the order pushed above: 0 is the sword, 1 the
    // potions. Changing the order of the pushes means changing these words as well. The file's
    // word order also differs from the game's slot numbers, which is why slot 35 is word 9.
    cre.aSlots[9] = 0; // the file's word of weapon slot 35
    cre.aSlots[18] = 1; // of slot 15
    cre.aSlots[38] = 0; // slot 35 wielded
    cre.aSlots[39] = 0;
    cre.sScriptName = "ZZWREN";
    cre.sLargePortrait = "ZZWRENL";
    return cre;
}

// Googletest makes a new fixture, and with it a new bed, for each test. The rows of a table inside
// one test share that bed, so a row has to undo the selection, party membership or area entry that
// would disturb the next.
class CGameSpriteRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_bed.Set();
        // The items, spell and bitmap go into the set before Build, and the creatures of the tests
        // refer to them by these names.
        set.Record("ZZSWORD", "ITM", RecordsItem(20, 550, 1, "ZZSWU"));
        set.Record("ZZPOTION", "ITM", RecordsItem(9, 610, 3, "ZZPOTU", 5));
        set.Record("ZZSPA", "SPL", RecordsSpell(700, "ZZSPAI"));
        // This M bitmap is what lets a large portrait named ZZPORTL become ZZPORTM. No such bitmap
        // is added for ZZOTHERL, which therefore keeps its name.
        set.Record("ZZPORTM", "BMP", CreatureTestBed::PaletteBitmap(1));
        m_bed.Build();
    }

    COmnGame& Game() { return m_bed.Game(); }

    // Receives the second result of RemoveCharacterFromParty; the tests look at the return value
    // at most.
    BOOL bOverflow = FALSE;

    // Gives the creature a distinct value for many of the things a record carries. It expects a
    // creature from RecordsEquipped, since the quick buttons are filled from slots 35 and 15. An
    // ASSERT that fails in here ends this helper, not the test that called it.
    void FillRecordValues(CGameSprite* p)
    {
        p->AddKnownSpellMage(CResRef("ZZSPA"), 0);
        p->SetMemorizationMage(0, 2);
        auto* pSpell = new CCreatureFileMemorizedSpell();
        pSpell->m_spellId = CResRef("ZZSPA");
        // One flagged copy is what the round trip's quick spell count of 1 rests on. The entry
        // itself is handed to the creature's list and not deleted here.
        pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        p->m_memorizedSpellsMage[0].AddTail(pSpell);
        p->FillItemButtonData(35, 0, &p->m_quickWeapons[0]);
        p->FillItemButtonData(15, 0, &p->m_quickItems[2]);
        p->FillSpellButtonData(CResRef("ZZSPA"), &p->m_quickSpells[1]);
        // Shows that the buttons really were filled. Empty buttons would survive a round trip just
        // as well, and the comparison of the records would then prove nothing about them.
        ASSERT_EQ(p->m_quickWeapons[0].m_abilityId.m_slot, 35);
        ASSERT_EQ(p->m_quickItems[2].m_abilityId.m_slot, 15);
        ASSERT_EQ(p->m_quickSpells[1].m_abilityId.m_spellResRef, CResRef("ZZSPA"));
        p->m_nHappiness = -3;
        for (INT i = 0; i < 24; i++) {
            // Each entry differs, so a shifted or swapped one shows up. The values run from -7 at
            // index 0, which also tests the sign, to 22993 at index 23.
            p->m_scriptValues[i] = 1000 * i - 7;
        }
        p->m_nTimesTalkedTo = 4;
        p->m_nModalState = 2;
        p->m_cStatistics.AddKill(555, 40);
        p->m_cStatistics.AddFavouriteWeapon(CResRef("ZZSWORD"));
        p->m_cStatistics.AddFavouriteSpell(CResRef("ZZSPA"));
        p->m_resRefSoundPrefix = CResRef("ZZVOICE");
        // Without this the custom name set on the next line would be left out of the record.
        p->m_baseStats.m_name = RECORDS_NO_NAME;
        p->m_sName = "Wren of the Mill";
        p->SetResRef(CResRef("ZZWREN"));
        p->SetFacing(6);
    }

    // A creature built from the record's creature data as the game's reader builds one.
    CGameSprite* FromRecord(const CGameSaveCharacter& r)
    {
        auto* p = new CGameSprite(r.m_aCreatureData.data(), static_cast<LONG>(r.m_aCreatureData.size()));
        EXPECT_TRUE(p->IsValid());
        BYTE raw[8];
        memcpy(raw, r.m_creatureResRef, 8);
        // Puts the kept character back over the '*': "*ZWREN" with 'Z' becomes "ZZWREN". Otherwise
        // the second save would find '*' as the first character and the records would differ.
        raw[0] = r.m_nResRefFirstChar;
        p->SetResRef(CResRef(raw));
        return p;
    }

    CreatureTestBed m_bed;
};

} // namespace

// Filling the party record: where the creature stands decides the area, flag bit 15 and the view
// position; the resource name carries '*' with its first character kept; the custom name is
// written only for a creature without a name reference.
TEST_F(CGameSpriteRecordsTest, SaveRecordFromTheCreature)
{
    enum Where { IN_AREA, IN_SLOT, NOWHERE };
    // Bit 0 of the flags is the selection and bit 15 says that the creature is in no area, so
    // 0x8001 is both. The second row shows that bNotInArea sets bit 15 while the area name still
    // comes from the area the creature stands in. The last row has a name reference, 77, and so
    // expects an empty custom name.
    const struct {
        const char* szCase;
        Where where;
        BOOL bNotInArea;
        BOOL bSelected;
        STRREF nName;
        const char* szArea;
        WORD wFlags;
        const char* szName;
    } aCases[] = {
        { "in an area", IN_AREA, FALSE, FALSE, RECORDS_NO_NAME, CreatureTestBed::AREA, 0, "Wren" },
        { "in an area, selected, said to be in none", IN_AREA, TRUE, TRUE, RECORDS_NO_NAME,
            CreatureTestBed::AREA, 0x8001, "Wren" },
        { "in a character slot in no area", IN_SLOT, FALSE, FALSE, RECORDS_NO_NAME, "NO_AREA", 0x8000,
            "Wren" },
        { "global in no area: the area it was last in", NOWHERE, FALSE, FALSE, 77, "ZZELSE", 0, "" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
        cre.nName = c.nName;
        CGameSprite* p = c.where == IN_AREA ? m_bed.AddCreature(cre, CPoint(300, 200), 6)
                                            : m_bed.NewCreature(cre, CPoint(-1, 0x12345), 6);
        ASSERT_NE(p, nullptr);
        if (c.where != IN_AREA) {
            // Both values are chosen for the cut to 16 bits in the record: -1 is stored as 0xFFFF
            // and 0x12345 as 0x2345.
            p->m_pos = CPoint(-1, 0x12345);
        }
        p->SetResRef(CResRef("DMWREN"));
        p->m_sName = "Wren";
        // Set in all the rows but expected in the last alone: a creature in an area is saved with
        // that area's name, and one in a character slot without an area with NO_AREA.
        p->m_resRefArea = CResRef("ZZELSE");
        if (c.where == IN_SLOT) {
            ASSERT_TRUE(Game().AddCharacterToParty(p->GetId(), -1));
        }
        if (c.bSelected) {
            p->Select();
        }
        if (c.where == IN_AREA) {
            // A view away from the origin, so that a record which left the view at 0, 0 would
            // fail.
            p->GetArea()->m_cOmnara.SetViewPosition(64, 32, TRUE);
        }
        CGameSaveCharacter r;
        p->MarshalSaveCharacter(&r, c.bNotInArea);
        EXPECT_EQ(r.m_wFlags, c.wFlags);
        EXPECT_EQ(RecordsText(r.m_areaName, 8), c.szArea);
        // The expected view is read back from the area instead of being taken as 64, 32, so the
        // test holds even if the area adjusts what it was given. For a creature in no area it
        // stays 0, 0.
        INT x = 0;
        INT y = 0;
        if (c.where == IN_AREA) {
            p->GetArea()->m_cOmnara.GetViewPosition(x, y);
        }
        EXPECT_EQ(r.m_viewX, static_cast<WORD>(x));
        EXPECT_EQ(r.m_viewY, static_cast<WORD>(y));
        EXPECT_EQ(RecordsText(r.m_name, 32), c.szName);
        // Compares all 8 bytes, so the zeros after the name count as well. The 'D' that the '*'
        // replaces is in the field checked next.
        EXPECT_EQ(memcmp(r.m_creatureResRef, "*MWREN\0\0", 8), 0);
        EXPECT_EQ(r.m_nResRefFirstChar, 'D');
        EXPECT_EQ(r.m_nFacing, 6u);
        // The position's low 16 bits.
        EXPECT_EQ(r.m_posX, c.where == IN_AREA ? 300 : 0xFFFF);
        EXPECT_EQ(r.m_posY, c.where == IN_AREA ? 200 : 0x2345);
        EXPECT_EQ(r.m_nCreatureSize, r.m_aCreatureData.size());
        EXPECT_TRUE(CGameSprite::IsCreatureFile(r.m_aCreatureData.data(), r.m_nCreatureSize));
        // The party is empty when the row adds its creature, so the position is 0; 0xFFFF marks a
        // creature that is no member.
        EXPECT_EQ(r.m_wPartyPosition, c.where == IN_SLOT ? 0 : 0xFFFF);
        if (c.where == IN_SLOT) {
            // Frees the slot again, as the bed lives on for the remaining rows.
            Game().RemoveCharacterFromParty(p->GetId(), &bOverflow);
        }
        if (c.bSelected) {
            p->Unselect();
        }
    }
}

// Applying the party record: placed or not, in no area, the position's 0xFFFF, a best kill of 0, the custom
// name, the portrait's M form.
TEST_F(CGameSpriteRecordsTest, SaveRecordAppliedToACreature)
{
    // The third row carries the selection bit and a party position but is not placed, so it must
    // end unselected, outside the party and in no area. Against the second row it also shows the
    // two readings of 0xFFFF: signed when placed (-1), unsigned when not (65535).
    const struct {
        const char* szCase;
        WORD wFlags;
        const char* szArea;
        WORD x, y;
        BOOL bPlace;
        STRREF nName;
        const char* szLarge;
        // Expected.
        CPoint pos;
        BOOL bInArea;
        BOOL bSelected;
        BOOL bInParty;
        const char* szName;
        const char* szLargeAfter;
    } aCases[] = {
        { "placed and selected", 0x0001, CreatureTestBed::AREA, 200, 150, TRUE, RECORDS_NO_NAME, "ZZPORTL",
            { 200, 150 }, TRUE, TRUE, TRUE, "Wren", "ZZPORTM" },
        { "NO_AREA with bit 15: no area, 0xFFFF as -1", 0x8000, "NO_AREA", 0xFFFF, 0xFFFF, TRUE,
            RECORDS_NO_NAME, "ZZPORTL", { -1, -1 }, FALSE, FALSE, TRUE, "Wren", "ZZPORTM" },
        { "not placed: 0xFFFF as 65535", 0x8001, "NO_AREA", 0xFFFF, 0xFFFF, FALSE, RECORDS_NO_NAME, "ZZPORTL",
            { 65535, 65535 }, FALSE, FALSE, FALSE, "Wren", "ZZPORTM" },
        { "a name reference keeps the name", 0, CreatureTestBed::AREA, 10, 20, FALSE, 77, "ZZOTHERL",
            { 10, 20 }, FALSE, FALSE, FALSE, "Before", "ZZOTHERL" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
        cre.nName = c.nName;
        cre.sLargePortrait = c.szLarge;
        CGameSprite* p = m_bed.NewCreature(cre, CPoint(5, 6));
        ASSERT_NE(p, nullptr);
        // A name the record does not contain, so the result tells whether the record's "Wren" was
        // applied or the old name kept.
        p->m_sName = "Before";
        CGameSaveCharacter r;
        r.m_wFlags = c.wFlags;
        // Position 0 is given in all the rows, yet the creature joins the party in the placed ones
        // alone.
        r.m_wPartyPosition = 0;
        // Neither this copy nor the one of the name brings a closing zero, so both rely on a new
        // record having zeros in these fields.
        memcpy(r.m_areaName, c.szArea, strlen(c.szArea));
        r.m_posX = c.x;
        r.m_posY = c.y;
        r.m_nFacing = 0x23; // one of the 16 directions: 3
        memcpy(r.m_name, "Wren", 4);
        r.m_strStrongestKillName = 0;
        p->UnmarshalSaveCharacter(&r, c.bPlace, FALSE);
        EXPECT_EQ(p->m_pos, c.pos);
        EXPECT_EQ(p->GetArea() != nullptr, c.bInArea != FALSE);
        EXPECT_EQ(p->m_bSelected != FALSE, c.bSelected != FALSE);
        EXPECT_EQ(Game().GetCharacterPortraitNum(p->GetId()) != -1, c.bInParty != FALSE);
        EXPECT_STREQ(static_cast<const char*>(p->m_sName), c.szName);
        // ZZPORTL changes to ZZPORTM because that bitmap is in the set. ZZOTHERL has no M
        // counterpart there and stays as it is.
        EXPECT_EQ(CCreatureFileHeader::GetResRef(p->m_baseStats.m_portraitLarge), CResRef(c.szLargeAfter));
        EXPECT_EQ(p->m_cStatistics.m_bestKillName, RECORDS_NO_NAME) << "a best kill of 0 reads as none";
        EXPECT_EQ(p->m_nDirection, 3);
        EXPECT_TRUE(p->m_bGlobal);
        // The name is taken over from the record even if it is NO_AREA and the creature entered no
        // area.
        EXPECT_EQ(p->m_resRefArea, CResRef(c.szArea));
        if (c.bSelected) {
            p->Unselect();
        }
        if (c.bInArea) {
            p->RemoveFromArea();
        }
        if (c.bInParty) {
            Game().RemoveCharacterFromParty(p->GetId(), &bOverflow);
        }
    }
}

// The values a record brings that the creature cannot use: a quick slot outside the equipment
// or an ability its item lacks gives the cleared button with one line each; names stop at their
// field's end or first zero.
TEST_F(CGameSpriteRecordsTest, SaveRecordValuesFromDamagedRecords)
{
    // The sword is in slot 35 and has ability 0 alone, so ability 4 and the empty slot 36 both
    // fail, with the slot and ability named in the line. Slot 1000 fails earlier, with a line of
    // its own. 0xFFFF is the regular mark for no button: it clears the button without a line.
    const struct {
        const char* szCase;
        WORD nSlot;
        WORD nAbility;
        SHORT nSlotAfter;
        const char* szLine;
    } aCases[] = {
        { "the sword's ability 0", 35, 0, 35, nullptr },
        { "slot 1000", 1000, 0, -1, "button slot 1000 is not an equipment slot" },
        { "an ability the sword lacks", 35, 4, -1, "slot 35 ability 4 gives no button" },
        { "an empty slot", 36, 0, -1, "slot 36 ability 0 gives no button" },
        { "no button", 0xFFFF, 0xFFFF, -1, nullptr },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = m_bed.NewCreature(RecordsEquipped(), CPoint(5, 6));
        ASSERT_NE(p, nullptr);
        // The custom name is read for a creature without a name reference, and the 32-character
        // check below depends on that.
        p->m_baseStats.m_name = RECORDS_NO_NAME;
        CGameSaveCharacter r;
        memcpy(r.m_areaName, "NO_AREA", 7);
        r.m_wFlags = 0x8000;
        // Marks the quick weapons and items as having no button, so that a line in the log can
        // come from quick weapon 2 alone, which is set afterwards.
        for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
            r.m_quickWeaponSlots[i] = 0xFFFF;
            r.m_quickWeaponAbilities[i] = 0xFFFF;
        }
        for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
            r.m_quickItemSlots[i] = 0xFFFF;
            r.m_quickItemAbilities[i] = 0xFFFF;
        }
        r.m_quickWeaponSlots[2] = c.nSlot;
        r.m_quickWeaponAbilities[2] = c.nAbility;
        // 32 characters without a zero, a prefix with bytes after its zero.
        memset(r.m_name, 'w', sizeof(r.m_name));
        memcpy(r.m_resRef158, "ZZV\0XYZW", 8);
        // Starts right before the record is applied, so the lines counted below belong to that
        // call and not to building the creature.
        ErrLogCapture log;
        p->UnmarshalSaveCharacter(&r, FALSE, FALSE);
        EXPECT_EQ(p->m_quickWeapons[2].m_abilityId.m_slot, c.nSlotAfter);
        if (c.nSlotAfter == -1) {
            // A cleared button has to lose its kind and icon too; a slot of -1 alone could leave a
            // button that still shows the sword.
            EXPECT_EQ(p->m_quickWeapons[2].m_abilityId.m_kind, CAbilityId::KIND_NONE);
            EXPECT_EQ(p->m_quickWeapons[2].m_icon, CResRef());
        }
        const std::string sLog = log.LogText();
        // Adds up both kinds of line, so a bad slot that was reported twice, once by each check,
        // would fail here.
        EXPECT_EQ(RecordsCount(sLog, "gives no button") + RecordsCount(sLog, "is not an equipment slot"),
            c.szLine != nullptr ? 1u : 0u)
            << sLog;
        if (c.szLine != nullptr) {
            EXPECT_NE(sLog.find(c.szLine), std::string::npos) << sLog;
        }
        // Exactly 32 characters: the read must stop at the field's end although no zero closes it.
        EXPECT_EQ(std::string(static_cast<const char*>(p->m_sName)), std::string(32, 'w'));
        BYTE prefix[8];
        p->m_resRefSoundPrefix.CopyToBytes(prefix);
        // The four bytes after the zero, "XYZW", must not reach the sound prefix, so the bytes are
        // compared instead of the printed name.
        EXPECT_EQ(memcmp(prefix, "ZZV\0\0\0\0\0", 8), 0);
    }
}

// Written, read into a creature built from its creature data and written again, the party record
// and the creature data come back byte for byte, placed (a party member in its area, selected)
// and not (a global creature between areas).
TEST_F(CGameSpriteRecordsTest, SaveRecordRoundTrip)
{
    for (BOOL bPlace : { FALSE, TRUE }) {
        SCOPED_TRACE(bPlace ? "placed" : "not placed");
        CGameSprite* p = bPlace ? m_bed.AddPartyMember(RecordsEquipped(), CPoint(240, 180), 6)
                                : m_bed.NewCreature(RecordsEquipped(), CPoint(410, 230), 6);
        ASSERT_NE(p, nullptr);
        FillRecordValues(p);
        // Applying a record makes the creature global, as the test above shows, so the original is
        // made global too and both saves start from the same state.
        p->m_bGlobal = TRUE;
        if (bPlace) {
            p->Select();
        } else {
            // An unplaced creature stands in no area, so the record takes the area name from this
            // field.
            p->m_resRefArea = CResRef(CreatureTestBed::AREA);
        }
        CGameSaveCharacter a;
        p->MarshalSaveCharacter(&a, FALSE);
        EXPECT_EQ(a.m_wFlags, bPlace ? 0x0001 : 0);
        EXPECT_EQ(a.m_wPartyPosition, bPlace ? 0 : 0xFFFF);
        if (bPlace) {
            p->Unselect();
            p->RemoveFromArea();
            // The first creature has to be out of the party before the second is applied. Its slot
            // 0 is then free, and the second save can give the same party position.
            ASSERT_TRUE(Game().RemoveCharacterFromParty(p->GetId(), &bOverflow));
        }

        CGameSprite* q = FromRecord(a);
        q->UnmarshalSaveCharacter(&a, bPlace, FALSE);
        EXPECT_EQ(q->GetArea() != nullptr, bPlace != FALSE);
        // Checks single values on the second creature before the bytes are compared. A value that
        // both saves dropped would leave the two records equal and would go unnoticed there.
        EXPECT_EQ(q->m_quickWeapons[0].m_abilityId.m_slot, 35);
        EXPECT_EQ(q->m_quickItems[2].m_abilityId.m_slot, 15);
        EXPECT_EQ(q->m_quickSpells[1].m_count, 1);
        EXPECT_EQ(q->m_nHappiness, -3);
        EXPECT_EQ(q->m_scriptValues[23], 22993);
        EXPECT_EQ(q->m_nTimesTalkedTo, 4u);
        EXPECT_EQ(q->m_resRefSoundPrefix, CResRef("ZZVOICE"));
        EXPECT_STREQ(static_cast<const char*>(q->m_sName), "Wren of the Mill");
        CGameSaveCharacter b;
        q->MarshalSaveCharacter(&b, FALSE);
        // Equal bytes mean that nothing the record holds was changed by reading it. The creature
        // data is compared on the next line, without the instance number that differs between the
        // two creatures.
        EXPECT_EQ(RecordsBytes(b), RecordsBytes(a));
        EXPECT_EQ(RecordsWithoutInstance(b.m_aCreatureData), RecordsWithoutInstance(a.m_aCreatureData));
        if (bPlace) {
            q->Unselect();
            q->RemoveFromArea();
            Game().RemoveCharacterFromParty(q->GetId(), &bOverflow);
        }
    }
}

// Writing the area creature record: expiry in seconds, the schedule rotated, the position kept
// within 100 pixels of the area, the specific script, the first character of the resource name.
TEST_F(CGameSpriteRecordsTest, AreaRecordFromTheCreature)
{
    const struct {
        const char* szCase;
        BOOL bInArea;
        // In ticks, 15 to the second: 150 is written as 10. 0xFFFFFFFF stands for never and is
        // written unchanged, not divided.
        DWORD nExpiry;
        // One bit for each of 24 hours, rotated down by one when written: 0x000060 becomes
        // 0x000030, and bit 0 wraps round to bit 23, so 0x000001 becomes 0x800000. Bits above the
        // 24 are dropped, which turns 0x7FFFFFFF into 0xFFFFFF.
        DWORD dwSchedule;
        // The area measures 640 by 512, so x may run from -100 to 740 and y from -100 to 612. The
        // row at 940, 613 is pulled back to 740, 612, and x -150 to -100.
        CPoint pos;
        // Expected.
        DWORD nExpiryAfter;
        DWORD dwScheduleAfter;
        CPoint posAfter;
    } aCases[] = {
        { "expiry 150 ticks", TRUE, 150, 0x7FFFFFFF, { 100, 90 }, 10, 0xFFFFFF, { 100, 90 } },
        { "never expires", TRUE, 0xFFFFFFFFu, 0x000001, { 100, 90 }, 0xFFFFFFFFu, 0x800000, { 100, 90 } },
        { "no hour", TRUE, 0xFFFFFFFFu, 0, { 100, 90 }, 0xFFFFFFFFu, 0, { 100, 90 } },
        { "x -150", TRUE, 150, 0x000060, { -150, 90 }, 10, 0x000030, { -100, 90 } },
        { "past the right and bottom", TRUE, 150, 0x000060, { 640 + 300, 512 + 101 }, 10, 0x000030,
            { 640 + 100, 512 + 100 } },
        { "in no area: at 0, 0", FALSE, 150, 0x000060, { 900, 900 }, 10, 0x000030, { 0, 0 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
        cre.sScriptName = "ZZROOK";
        CGameSprite* p
            = c.bInArea ? m_bed.AddCreature(cre, CPoint(100, 90), 10) : m_bed.NewCreature(cre, c.pos, 10);
        ASSERT_NE(p, nullptr);
        // The creature enters the area at a valid place and is moved by hand afterwards, so the
        // limits tested are those applied while the record is written.
        p->m_pos = c.pos;
        p->m_nExpiryTime = c.nExpiry;
        p->m_dwSchedule = c.dwSchedule;
        p->m_posStart = CPoint(120, 80);
        p->m_bSpawned = 1;
        p->m_nMoveRestrictDistance = 30;
        p->m_nMoveRestrictDistanceToObject = 40;
        p->m_nTimesTalkedTo = 9;
        p->SetResRef(CResRef("*ZROOK"));
        // Does not fit the name on purpose: the record must take the '*' name and the kept
        // character as they stand, without deriving one from the other.
        p->m_cFirstResRefChar = 'Q';
        // Bit 31 is set here so that the check of the creature file's flags at the end has
        // something to find cleared.
        p->m_baseStats.m_flags |= 0x80000000u;
        p->SetScript(2, new CAIScript(CResRef("ZZSPEC")));
        p->m_resRefSpecificScript = CResRef("ZZSPEC");
        CAreaFileCreature* pRecord = nullptr;
        BYTE* pData = nullptr;
        DWORD nData = 0;
        p->MarshalAreaCreature(&pRecord, &pData, &nData);
        ASSERT_NE(pRecord, nullptr);
        // The record and the data are allocated by MarshalAreaCreature and belong to the caller.
        // The data is an array and needs the array form of unique_ptr.
        std::unique_ptr<CAreaFileCreature> record(pRecord);
        std::unique_ptr<BYTE[]> data(pData);
        EXPECT_EQ(pRecord->m_expiry, c.nExpiryAfter);
        EXPECT_EQ(pRecord->m_schedule, c.dwScheduleAfter);
        // Read as a signed 16-bit number, since the left and top limits are negative: -100 is
        // stored as 0xFF9C.
        EXPECT_EQ(static_cast<SHORT>(pRecord->m_posX), c.posAfter.x);
        EXPECT_EQ(static_cast<SHORT>(pRecord->m_posY), c.posAfter.y);
        EXPECT_EQ(p->m_pos, c.posAfter) << "the creature moves with its record";
        EXPECT_EQ(pRecord->m_posStartX, 120);
        EXPECT_EQ(pRecord->m_bSpawned, 1);
        EXPECT_EQ(pRecord->m_nMoveRestrictDistance, 30);
        EXPECT_EQ(pRecord->m_nMoveRestrictDistanceToObject, 40);
        EXPECT_EQ(pRecord->m_nTimesTalkedTo, 9u);
        EXPECT_EQ(pRecord->m_facing, 10);
        EXPECT_EQ(pRecord->m_creatureResRef, CResRef("*ZROOK"));
        EXPECT_EQ(pRecord->m_firstChar, 'Q');
        // The specific script, level 2 on the creature, is the last of the record's six.
        EXPECT_EQ(pRecord->m_scripts[5], CResRef("ZZSPEC"));
        EXPECT_EQ(std::string(pRecord->m_name), "ZZROOK");
        // Bit 3 is clear although the name is filled in, so applying this record would not replace
        // the script name.
        EXPECT_EQ(pRecord->m_flags, 0u);
        EXPECT_EQ(pRecord->m_creatureSize, nData);
        EXPECT_TRUE(CGameSprite::IsCreatureFile(pData, nData));
        EXPECT_EQ(ReadUint32LE(pData + 0x10) & 0x80000000u, 0u)
            << "the creature file's flag bit 31 is cleared";
        if (c.bInArea) {
            p->RemoveFromArea();
        }
    }
}

// Applying the area creature record's overrides: empty ones change nothing but the times talked to
// and the first character; set ones replace the dialog, the scripts (with the creature file's
// script names) and, with flag bit 3, the script name, read up to 32 characters.
TEST_F(CGameSpriteRecordsTest, AreaRecordOverrides)
{
    // Must outlive the table, which keeps a pointer to these characters.
    const std::string sLong(32, 'N');
    const struct {
        const char* szCase;
        const char* szDialog;
        // In the record's order, which is not that of the levels: the entries belong to levels 0,
        // 6, 4, 5, 7 and 2. The names in the third row carry their level's number, so "ZZO6" at
        // index 1 must turn up at index 3 of the creature file's scripts.
        const char* aScripts[6];
        DWORD dwFlags;
        const char* szName;
        // Expected.
        const char* szDialogAfter;
        const char* aFileScriptsAfter[5]; // levels 0, 4, 5, 6, 7
        const char* szSpecificAfter;
        std::string sScriptNameAfter;
    } aCases[] = {
        { "empty overrides", "", { "", "", "", "", "", "" }, 0, "Ignored", "ZZDLG",
            { "ZZS0", "", "", "", "" }, "", "ZZROOK" },
        { "a name without flag bit 3", "", { "", "", "", "", "", "" }, 0x4, "Ignored", "ZZDLG",
            { "ZZS0", "", "", "", "" }, "", "ZZROOK" },
        { "every override", "ZZTALK", { "ZZO0", "ZZO6", "ZZO4", "ZZO5", "ZZO7", "ZZO2" }, 0x8,
            "Rook the Bold", "ZZTALK", { "ZZO0", "ZZO4", "ZZO5", "ZZO6", "ZZO7" }, "ZZO2", "Rook the Bold" },
        { "a name of 32 characters", "", { "", "", "", "", "", "" }, 0x8, sLong.c_str(), "ZZDLG",
            { "ZZS0", "", "", "", "" }, "", sLong },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
        cre.sScriptName = "ZZROOK";
        cre.sDialog = "ZZDLG";
        cre.aScripts[0] = "ZZS0";
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(100, 90));
        ASSERT_NE(p, nullptr);
        CAreaFileCreature r {};
        // A name of 32 characters is copied without a closing zero, which is the case the last row
        // is about.
        strncpy(r.m_name, c.szName, sizeof(r.m_name));
        r.m_flags = c.dwFlags;
        r.m_nTimesTalkedTo = 12;
        r.m_firstChar = 'K';
        r.m_dialog = CResRef(c.szDialog);
        for (INT i = 0; i < 6; i++) {
            r.m_scripts[i] = CResRef(c.aScripts[i]);
        }
        p->UnmarshalAreaCreature(&r);
        EXPECT_EQ(p->m_nTimesTalkedTo, 12u);
        EXPECT_EQ(p->m_cFirstResRefChar, 'K');
        EXPECT_EQ(p->m_dialog, CResRef(c.szDialogAfter));
        static const SHORT LEVELS[5] = { 0, 4, 5, 6, 7 };
        for (INT i = 0; i < 5; i++) {
            EXPECT_EQ(
                CCreatureFileHeader::GetResRef(p->m_baseStats.m_scripts[i]), CResRef(c.aFileScriptsAfter[i]))
                << i;
            // A level without a script may give null, which counts as an empty name here. The
            // running script is checked beside the creature file's name because an override has to
            // replace both.
            CAIScript* pScript = p->GetScript(LEVELS[i]);
            EXPECT_EQ(pScript != nullptr ? pScript->GetResRef() : CResRef(), CResRef(c.aFileScriptsAfter[i]))
                << i;
        }
        CAIScript* pSpecific = p->GetScript(2);
        EXPECT_EQ(pSpecific != nullptr ? pSpecific->GetResRef() : CResRef(), CResRef(c.szSpecificAfter));
        EXPECT_EQ(p->m_resRefSpecificScript, CResRef(c.szSpecificAfter));
        EXPECT_EQ(std::string(static_cast<const char*>(p->GetScriptName())), c.sScriptNameAfter);
        // The script name is also held in these two AI types, and an override that missed one of
        // them would leave the creature with two names.
        EXPECT_EQ(std::string(static_cast<const char*>(p->m_typeAIOriginal.m_name)), c.sScriptNameAfter);
        EXPECT_EQ(std::string(static_cast<const char*>(p->m_typeAIPersistent.m_name)), c.sScriptNameAfter);
        p->RemoveFromArea();
    }
}

// The area's own write and read: a creature with items, spells, overrides and its entry values
// written into the area record, read back by the area reader and written again gives the same
// creature record and creature data.
TEST(CGameSpriteAreaRecordTest, RoundTripThroughTheArea)
{
    CAreaFixture fx("ZZAR09", 20, 15);
    fx.Set().Record("ZZSWORD", "ITM", RecordsItem(20, 550, 1, "ZZSWU"));
    fx.Set().Record("ZZPOTION", "ITM", RecordsItem(9, 610, 3, "ZZPOTU", 5));
    CCreWriter::SCreature cre = RecordsEquipped();
    std::vector<BYTE> aCre = CreatureTestBed::CreatureFile(cre);
    // The entry is changed through this reference, so all its values have to be set before Build.
    ARE_ACTOR& actor = fx.Record().AddActor(300, 200);
    actor.aCreature = aCre;
    actor.sCreature = "*ZWREN";
    actor.nFirstChar = 'Z';
    // Bit 3 makes the name on the next line replace the script name "ZZWREN" from the creature
    // data; the first write is expected to show it.
    actor.nFlags = 0x8;
    actor.sName = "Wren by the well";
    actor.nValue2C = 1;
    actor.x2 = 310;
    actor.y2 = 190;
    actor.nWalkRange = 25;
    actor.nValue3E = 35;
    actor.nExpiry = 90000;
    actor.nSchedule = 0x00F0F0;
    actor.nValue44 = 6;
    actor.nFacing = 4;
    actor.sDialog = "ZZTALK";
    actor.asScripts[1] = "ZZO6";
    actor.asScripts[5] = "ZZO2";
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);

    auto write = [&](CGameArea& area) {
        CAreaFixture::JoinLists(area, fx.Game());
        BYTE* p = nullptr;
        DWORD n = 0;
        // Marshal allocates the bytes and leaves them to the caller, so they are copied into a
        // vector and freed here.
        EXPECT_TRUE(area.Marshal(&p, &n, FALSE));
        std::vector<BYTE> a(p, p + n);
        delete[] p;
        return a;
    };
    // The one creature record and its data.
    auto creature = [](const std::vector<BYTE>& a, std::vector<BYTE>& record, std::vector<BYTE>& data) {
        // The offsets below are read for the first record alone, so there must be exactly one. The
        // ASSERT is also why the results go out through parameters: it needs a function that
        // returns nothing.
        ASSERT_EQ(ReadUint16LE(a.data() + 0x58), 1);
        const BYTE* r = a.data() + ReadUint32LE(a.data() + 0x54);
        record.assign(r, r + 272);
        // The record holds the offset of its creature data at 0x88 and the size at 0x8C, both
        // counted in bytes, with the offset taken from the start of the area data.
        const DWORD at = ReadUint32LE(r + 0x88);
        data = RecordsWithoutInstance(
            std::vector<BYTE>(a.data() + at, a.data() + at + ReadUint32LE(r + 0x8C)));
        memset(record.data() + 0x88, 0, 4); // where the data lies
    };
    const std::vector<BYTE> first = write(*pArea);
    std::vector<BYTE> recordA;
    std::vector<BYTE> dataA;
    creature(first, recordA, dataA);
    // These three checks prove that the overrides and the expiry passed through the creature,
    // since two writes that both lost them would still be equal. With 15 ticks to the second, an
    // expiry of 90000 means that the creature held at least 1350000 ticks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(recordA.data())), "Wren by the well");
    EXPECT_EQ(ReadUint32LE(recordA.data() + 0x38), 90000u);
    EXPECT_EQ(memcmp(recordA.data() + 0x78, "ZZO2", 4), 0);

    // A separate area object reads what the first one wrote, so nothing can be carried over in the
    // first area's own state.
    CGameArea second(1);
    second.m_resRef = CResRef("ZZAR09");
    ASSERT_TRUE(second.Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE));
    const std::vector<BYTE> again = write(second);
    std::vector<BYTE> recordB;
    std::vector<BYTE> dataB;
    creature(again, recordB, dataB);
    EXPECT_EQ(recordB, recordA);
    EXPECT_EQ(dataB, dataA);
}

// The object-add record: the resource name (the kept first character in place of '*'), or for an
// image the remote ids of the creature it copies; the area, the position and the allegiance.
TEST_F(CGameSpriteRecordsTest, ObjectAddRecord)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(RECORDS_ANIMATION);
    cre.nEnemyAlly = 200;
    CGameSprite* pSource = m_bed.AddCreature(cre, CPoint(50, 60));
    ASSERT_NE(pSource, nullptr);
    // Four different digits' worth of bytes make the order visible: the id is written lowest byte
    // first, as 56 34 12 00, and the player's 7 as 07 00 00 00.
    pSource->m_remoteObjectId = 0x123456;
    pSource->m_remotePlayerId = 7;
    const struct {
        const char* szCase;
        const char* szResRef;
        BOOL bImage;
        // A name is written as its length and its characters. 0xFF in place of the length
        // announces the two remote ids instead. That form needs both an image and a '*' name: the
        // last row is an image too but is written by name.
        std::vector<BYTE> aIdentity;
    } aCases[] = {
        { "a name", "ZZROOK", FALSE, { 6, 'Z', 'Z', 'R', 'O', 'O', 'K' } },
        { "'*' with 'A' kept", "*ZROOK", FALSE, { 6, 'A', 'Z', 'R', 'O', 'O', 'K' } },
        { "an image", "*ZROOK", TRUE, { 0xFF, 0x56, 0x34, 0x12, 0, 7, 0, 0, 0 } },
        { "an image under its own name", "ZZROOK", TRUE, { 6, 'Z', 'Z', 'R', 'O', 'O', 'K' } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(321, 123));
        ASSERT_NE(p, nullptr);
        p->SetResRef(CResRef(c.szResRef));
        p->m_cFirstResRefChar = 'A';
        p->m_bIsImage = c.bImage;
        // Set for all the rows, so the rows that expect a name also show that a source alone does
        // not bring in its ids.
        p->m_idImageSource = pSource->GetId();
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        p->MarshalObjectAdd(&pData, &nSize);
        std::vector<BYTE> expected = c.aIdentity;
        const std::string sArea = CreatureTestBed::AREA;
        // After the identity come the area name with its length in front, x and y as four bytes
        // each, and one byte of allegiance. The x of 321 is 0x141 and gives 41 01 00 00.
        expected.push_back(static_cast<BYTE>(sArea.size()));
        expected.insert(expected.end(), sArea.begin(), sArea.end());
        for (DWORD v : { 321u, 123u }) {
            BYTE a[4];
            WriteUint32LE(a, v);
            expected.insert(expected.end(), a, a + 4);
        }
        expected.push_back(200);
        EXPECT_EQ(std::vector<BYTE>(pData, pData + nSize), expected);
        // The array belongs to the caller, as with the area record.
        delete[] pData;
        p->RemoveFromArea();
    }
}
