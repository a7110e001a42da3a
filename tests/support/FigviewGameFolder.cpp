// FigviewGameFolder: the character viewer's game folder (see the header).
#include "FigviewGameFolder.h"

#include "C2DAWriter.h"
#include "CBamWriter.h"
#include "CBiffWriter.h"
#include "CBitmapWriter.h"
#include "CIdsWriter.h"
#include "CItmWriter.h"
#include "CKeyFileWriter.h"
#include "CSplWriter.h"
#include "CTlkWriter.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sys/stat.h>

namespace {

// The lookups below compare against stored names in upper case, so they pass the caller's name
// through here first. The lambda takes an unsigned char because toupper is undefined for negative
// char values.
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Creates every folder of a relative path's folder part under sFolder.
void MakeFolders(const std::string& sFolder, const std::string& sRelative)
{
    // Parents come before children, since mkdir makes a single level: "a/b/c.bin" gives a, then
    // a/b. The results of mkdir are ignored because the folder may already exist; a folder that
    // really couldn't be made shows up when the file in it is opened. A path without a slash makes
    // nothing.
    size_t nSlash = sRelative.find('/');
    while (nSlash != std::string::npos) {
        mkdir((sFolder + "/" + sRelative.substr(0, nSlash)).c_str(), 0755);
        nSlash = sRelative.find('/', nSlash + 1);
    }
}

BOOL WriteHostFile(const std::string& sPath, const std::vector<BYTE>& aBytes, std::string& sError)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    out.close();
    // Tested after close, so one check covers a failed open, a short write and data that couldn't
    // be flushed.
    if (!out) {
        sError = "cannot write " + sPath;
        return FALSE;
    }
    return TRUE;
}

std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// A 2DA table through the table writer: the columns, then rows of a label and cells.
std::string Table(const std::string& sDefault, const std::vector<std::string>& aColumns,
    const std::vector<std::vector<std::string>>& aRows)
{
    // Each row needs at least its label, because row[0] is read without a check; the remaining
    // elements become the cells in column order.
    C2DAWriter w;
    std::string sError;
    w.SetDefault(sDefault, sError);
    w.SetColumns(aColumns, sError);
    for (const std::vector<std::string>& row : aRows) {
        w.AddRow(row[0], std::vector<std::string>(row.begin() + 1, row.end()), sError);
    }
    CWriteStream out;
    w.Write(out, sError);
    return std::string(out.Buffer().begin(), out.Buffer().end());
}

std::vector<std::string> Row(int nLabel, const std::vector<int>& aCells)
{
    std::vector<std::string> row = { std::to_string(nLabel) };
    for (int n : aCells) {
        row.push_back(std::to_string(n));
    }
    return row;
}

std::string Ids(const std::vector<std::pair<int, std::string>>& aEntries, BOOL bHex)
{
    CIdsWriter w;
    w.SetHex(bHex);
    std::string sError;
    for (const auto& e : aEntries) {
        w.AddEntry(e.first, e.second, sError);
    }
    CWriteStream out;
    w.Write(out, sError);
    return std::string(out.Buffer().begin(), out.Buffer().end());
}

// Ordered by class id minus one, since HandWrittenIds gives entry n - 1 the id n. Arden's class 2
// is therefore FIGHTER, Tovan's 8 FIGHTER_CLERIC and Selka's 10 FIGHTER_MAGE_THIEF; inserting a
// label would shift the ids after it.
const char* const CLASS_LABELS[20] = { "MAGE", "FIGHTER", "CLERIC", "THIEF", "BARD", "PALADIN", "FIGHTER_MAGE",
    "FIGHTER_CLERIC", "FIGHTER_THIEF", "FIGHTER_MAGE_THIEF", "DRUID", "RANGER", "MAGE_THIEF", "CLERIC_MAGE",
    "CLERIC_THIEF", "FIGHTER_DRUID", "FIGHTER_MAGE_CLERIC", "CLERIC_RANGER", "SORCERER", "MONK" };

// Returns table text by resource name, which the constructor stores as 2DA resources. Small tables
// are spelled out and regular ones computed, so an expected value in a test can be worked out from
// the formula.
std::map<std::string, std::string> HandWrittenTables()
{
    std::map<std::string, std::string> m;
    std::vector<std::string> aLevels;
    for (int n = 1; n <= 12; n++) {
        aLevels.push_back(std::to_string(n));
    }
    // Columns are levels 1 to 12 and cells the experience where that level starts. The characters'
    // totals are tied to these rows: Arden's 100000 lies between FIGHTER 7 (64000) and 8 (128000),
    // so changing a row can put a character out of step with its stored level.
    m["XPLEVEL"] = Table("0", aLevels,
        { { "MAGE", "0", "2500", "5000", "10000", "20000", "40000", "80000", "160000", "320000", "470000", "620000", "770000" },
            { "FIGHTER", "0", "2000", "4000", "8000", "16000", "32000", "64000", "128000", "256000", "376000", "496000",
                "616000" },
            { "CLERIC", "0", "1500", "3000", "6000", "12000", "24000", "48000", "96000", "192000", "282000", "372000",
                "462000" },
            { "THIEF", "0", "1250", "2500", "5000", "10000", "20000", "40000", "80000", "160000", "235000", "310000",
                "385000" } });

    std::vector<std::vector<std::string>> aKits;
    for (int r = 0; r < 32; r++) {
        // Each column has its own number range, so a value shows which column it came from: row 3
        // holds K3, 1003, 2003 and 3003.
        aKits.push_back({ std::to_string(r), "K" + std::to_string(r), std::to_string(1000 + r), std::to_string(2000 + r),
            std::to_string(3000 + r) });
    }
    m["KITLIST"] = Table("*", { "ROWNAME", "DESCRIPTION", "TITLE", "NAME" }, aKits);

    std::vector<std::vector<std::string>> aCon;
    for (int c = 1; c <= 25; c++) {
        // The two columns part at 15, which makes a mix-up of them visible: constitution 15 gives
        // OTHER 0 and WARRIOR 1, 16 gives 1 and 2, 18 gives 2 and 4, and from 19 on 2 and 5.
        const int nOther = c <= 3 ? -2 : c <= 6 ? -1 : c <= 15 ? 0 : c <= 17 ? 1 : 2;
        const int nWarrior = c <= 3 ? -2 : c <= 6 ? -1 : c <= 14 ? 0 : c <= 18 ? c - 14 : 5;
        aCon.push_back(Row(c, { nOther, nWarrior }));
    }
    m["HPCONBON"] = Table("0", { "OTHER", "WARRIOR" }, aCon);

    std::vector<std::vector<std::string>> aStr;
    for (int s = 0; s <= 25; s++) {
        // Rows 17 and 18 are set by hand with four different values each; the others follow the
        // formula below. Strength 7 gives -1, -1, 1, 35 and strength 19 gives 2, 4, 3, 95.
        if (s == 17) {
            aStr.push_back(Row(s, { 0, 1, 2, 100 }));
        } else if (s == 18) {
            aStr.push_back(Row(s, { 1, 2, 3, 150 }));
        } else {
            aStr.push_back(Row(s, { s < 8 ? -1 : s > 18 ? 2 : 0, s < 8 ? -1 : s > 18 ? s - 15 : 0, s / 5, s * 5 }));
        }
    }
    m["STRMOD"] = Table("0", { "TO_HIT", "DAMAGE", "DOORS", "WEIGHT" }, aStr);

    std::vector<std::vector<std::string>> aStrEx;
    for (int r = 0; r <= 100; r++) {
        // Integer division, multiplied first so that the steps fall inside the range: row 49 gives
        // 0, 2, 0, 34, row 50 gives 1, 3, 1, 35 and row 100 gives 2, 6, 2, 70.
        aStrEx.push_back(Row(r, { r / 50, 3 * r / 50, r / 50, 7 * r / 10 }));
    }
    m["STRMODEX"] = Table("0", { "TO_HIT", "DAMAGE", "DOORS", "WEIGHT" }, aStrEx);

    std::vector<std::vector<std::string>> aDex;
    for (int d = 0; d <= 25; d++) {
        // Bonuses start at 16 but the armour class column already changes at 15, where a better
        // value is lower: dexterity 15 gives 0, 0, -1, 18 gives 3, 3, -4, and 3 gives -3, -3, 3.
        const int nBonus = d >= 16 ? d - 15 : d <= 5 ? d - 6 : 0;
        aDex.push_back(Row(d, { nBonus, nBonus, d >= 15 ? 14 - d : d <= 6 ? 6 - d : 0 }));
    }
    m["DEXMOD"] = Table("0", { "REACTION", "MISSILE", "AC" }, aDex);

    // This table lies on its side compared with the ones above: charisma picks the column, and the
    // single row is labelled 0. Charisma 1 gives -9, 10 gives 0 and 25 gives 15.
    std::vector<std::string> aChrColumns;
    std::vector<int> aChr;
    for (int c = 1; c <= 25; c++) {
        aChrColumns.push_back(std::to_string(c));
        aChr.push_back(c - 10);
    }
    m["RMODCHR"] = Table("0", aChrColumns, { Row(0, aChr) });

    std::vector<std::vector<std::string>> aSkillDex;
    // Rows begin at 9, so a lower dexterity has no row at all. Row 16 has unequal values where the
    // formula would give zeros; elsewhere the first five skills share (d - 16) * 5, for example
    // -35 at 9 and 5 at 17.
    for (int d = 9; d <= 25; d++) {
        if (d == 16) {
            aSkillDex.push_back(Row(d, { 5, 10, 0, 5, 5, 0, 0 }));
        } else {
            const int n = (d - 16) * 5;
            aSkillDex.push_back(Row(d, { n, n, n, n, n, 0, 0 }));
        }
    }
    const std::vector<std::string> aSkills = { "PICK_POCKETS", "OPEN_LOCKS", "FIND_TRAPS", "MOVE_SILENTLY",
        "HIDE_IN_SHADOWS", "DETECT_ILLUSION", "SET_TRAPS" };
    m["SKILLDEX"] = Table("0", aSkills, aSkillDex);
    m["SKILLRAC"] = Table("0", aSkills,
        { { "HUMAN", "0", "0", "0", "0", "0", "0", "0" }, { "ELF", "5", "-5", "0", "5", "10", "0", "0" } });

    std::vector<std::string> aBackstabColumns;
    for (int n = 0; n <= 10; n++) {
        aBackstabColumns.push_back(std::to_string(n));
    }
    // Columns are levels 0 to 10, so the row needs eleven cells after its label. Level 4 gives 2,
    // level 5 gives 3 and level 9 gives 4.
    m["BACKSTAB"] = Table("1", aBackstabColumns, { { "THIEF", "1", "2", "2", "2", "2", "3", "3", "3", "3", "4", "4" } });

    std::vector<std::vector<std::string>> aLore;
    // Indexed directly by the ability score; entry 0 is a filler that the loop from 1 skips. Score
    // 15 gives 3 and score 18 gives 10.
    const int LORE[26] = { 0, -20, -15, -10, -10, -5, -5, -5, 0, 0, 0, 0, 0, 0, 0, 3, 5, 7, 10, 12, 15, 15, 15, 15, 15,
        15 };
    for (int s = 1; s <= 25; s++) {
        aLore.push_back(Row(s, { LORE[s] }));
    }
    m["LOREBON"] = Table("0", { "BONUS" }, aLore);
    return m;
}

std::map<std::string, std::string> HandWrittenIds()
{
    std::map<std::string, std::string> m;
    std::vector<std::pair<int, std::string>> aClass;
    for (int n = 1; n <= 20; n++) {
        aClass.push_back({ n, CLASS_LABELS[n - 1] });
    }
    m["CLASS"] = Ids(aClass, FALSE);
    m["RACE"] = Ids({ { 1, "HUMAN" }, { 2, "ELF" }, { 3, "HALF_ELF" }, { 4, "DWARF" }, { 5, "HALFLING" }, { 6, "GNOME" },
                        { 7, "HALFORC" } },
        FALSE);
    m["GENDER"] = Ids({ { 1, "MALE" }, { 2, "FEMALE" } }, FALSE);
    // The high digit is lawful, neutral or chaotic and the low digit good, neutral or evil, hence
    // the hexadecimal output: Selka's 0x32 reads as CHAOTIC_NEUTRAL.
    m["ALIGN"] = Ids({ { 0x11, "LAWFUL_GOOD" }, { 0x12, "LAWFUL_NEUTRAL" }, { 0x13, "LAWFUL_EVIL" },
                         { 0x21, "NEUTRAL_GOOD" }, { 0x22, "NEUTRAL" }, { 0x23, "NEUTRAL_EVIL" }, { 0x31, "CHAOTIC_GOOD" },
                         { 0x32, "CHAOTIC_NEUTRAL" }, { 0x33, "CHAOTIC_EVIL" } },
        TRUE);
    return m;
}

// Builds an item with one default ability. The two name arguments are talk table entry numbers,
// and Write gives entry n the text "#n", so an item shows which of its names was used: SWORD1 has
// #5000 and #5001.
std::vector<BYTE> Item(DWORD nGeneric, DWORD nIdentified, const std::string& sIcon)
{
    SItmFile item;
    item.nGenericName = nGeneric;
    item.nIdentifiedName = nIdentified;
    item.sInventoryIcon = sIcon;
    item.nItemType = 1;
    item.aAbilities.push_back(SItmAbility());
    std::vector<BYTE> a;
    std::string sError;
    CItmWriter::Build(item, a, sError);
    return a;
}

// The icon goes into both the spell and its one ability, so either place leads to the same
// picture. The level here counts from 1, unlike the level index in a creature's spell lists.
std::vector<BYTE> Spell(DWORD nName, WORD nLevel, const std::string& sIcon)
{
    SSplFile spell;
    spell.nName = nName;
    spell.nLevel = nLevel;
    spell.sIcon = sIcon;
    SSplAbility ability;
    ability.sIcon = sIcon;
    spell.aAbilities.push_back(ability);
    std::vector<BYTE> a;
    std::string sError;
    CSplWriter::Build(spell, a, sError);
    return a;
}

struct SIconSpec {
    const char* pszName;
    DWORD nWidth;
    DWORD nHeight;
    DWORD nSeed;
    FigviewGameFolder::EBamKind kind;
};
// Covers the three forms Icon can produce, and the sizes include non-square ones. Seeds are
// unique, so two icons of equal size still differ: SPWI101B and SPWI101C share size and form, and
// the spell SPWI101 names the latter. Names must be in upper case, because IconBytes compares them
// with an upper-cased argument.
const SIconSpec ICONS[] = {
    { "ISWORD1", 32, 32, 11, FigviewGameFolder::BAM_PLAIN },
    { "IPOTN01", 24, 28, 12, FigviewGameFolder::BAM_COMPRESSED },
    { "IARMOUR", 30, 26, 13, FigviewGameFolder::BAM_RLE },
    { "SPWI101B", 32, 32, 21, FigviewGameFolder::BAM_PLAIN },
    { "SPWI101C", 32, 32, 22, FigviewGameFolder::BAM_PLAIN },
    { "SPWI201C", 20, 32, 23, FigviewGameFolder::BAM_RLE },
    { "SPWI102C", 32, 16, 24, FigviewGameFolder::BAM_PLAIN },
};

// Name and picture seed. The constructor puts the first two into the archive and leaves SELKAL as
// a loose file, so both places a portrait can come from are present.
const std::pair<const char*, DWORD> PORTRAITS[] = { { "ARDENL", 31 }, { "ARDENM", 32 }, { "SELKAL", 33 } };

} // namespace

// Fills two stores that Write later turns into files: m_aResources goes into the archive and
// m_mapFiles becomes loose files. Tests change either through the setters between construction and
// Write. The direct push_back calls bypass the upper-casing in SetResource, so the names given
// here must be in upper case already and unique per type.
FigviewGameFolder::FigviewGameFolder()
{
    for (const auto& [sName, sText] : HandWrittenTables()) {
        m_aResources.push_back({ sName, TYPE_2DA, Bytes(sText) });
    }
    for (const auto& [sName, sText] : HandWrittenIds()) {
        m_aResources.push_back({ sName, TYPE_IDS, Bytes(sText) });
    }
    m_aResources.push_back({ "SWORD1", TYPE_ITM, Item(5000, 5001, "ISWORD1") });
    m_aResources.push_back({ "POTN01", TYPE_ITM, Item(5010, 5010, "IPOTN01") });
    m_aResources.push_back({ "SHLD01", TYPE_ITM, Item(5020, 5021, "IARMOUR") });
    m_aResources.push_back({ "HELM01", TYPE_ITM, Item(5030, 5031, "IARMOUR") });
    m_aResources.push_back({ "SPWI101", TYPE_SPL, Spell(6001, 1, "SPWI101C") });
    m_aResources.push_back({ "SPWI201", TYPE_SPL, Spell(6002, 2, "SPWI201C") });
    m_aResources.push_back({ "SPWI102", TYPE_SPL, Spell(6003, 1, "SPWI102C") });
    for (const SIconSpec& icon : ICONS) {
        m_aResources.push_back({ icon.pszName, TYPE_BAM, IconBytes(icon.pszName) });
    }
    m_aResources.push_back({ "ARDENL", TYPE_BMP, PortraitBytes("ARDENL") });
    m_aResources.push_back({ "ARDENM", TYPE_BMP, PortraitBytes("ARDENM") });
    m_mapFiles["portraits/SELKAL.bmp"] = PortraitBytes("SELKAL");
    // The characters are serialised here. Changing a structure obtained from Arden() later has no
    // effect on this folder until it is passed to SetCharacter again.
    SetCharacter("ARDEN", Arden());
    SetCharacter("SELKA", Selka());
    SetCharacter("TOVAN", Tovan());
}

// The lines Write puts into Language.txt, in this order, when no text of the test's own is set.
// Where a value differs from its key ("SingleClass" and "Single Class"), a test can tell a
// looked-up text from the bare key.
const std::vector<std::pair<std::string, std::string>>& FigviewGameFolder::LanguageValues()
{
    static const std::vector<std::pair<std::string, std::string>> VALUES = {
        { "ApplicationName", "Test Viewer" },
        { "CantOpenFile", "CantOpenFile" },
        { "InvalidFile", "InvalidFile" },
        { "SingleClass", "Single Class" },
        { "Level", "Level" },
        { "Experience", "Experience" },
        { "NextLevel", "Next Level" },
        { "Inactive", "Inactive" },
        { "Item", "Item" },
        { "Quantity", "Quantity" },
        { "Spell", "Spell" },
        { "Class", "Class" },
        { "XP", "XP" },
        { "Total", "Total" },
        { "lInventory", "Inventory" },
        { "lSpellBook", "lSpellBook" },
        { "Inventory", "Inventory" },
        { "InventoryCont", "InventoryCont" },
        { "SpellsList", "SpellsList" },
        { "SpellsListCont", "SpellsListCont" },
        { "Memorized", "Memorized" },
        { "CantOpenDialogTlk", "CantOpenDialogTlk" },
        { "CloseTKII", "CloseTKII" },
    };
    return VALUES;
}

void FigviewGameFolder::SetCreatureByte(CCreWriter::SCreature& cre, DWORD nOffset, BYTE nValue)
{
    // Queued as a one-byte patch at an offset in the creature data, instead of setting a field of
    // the structure.
    cre.aPatches.push_back({ nOffset, { nValue } });
}

namespace {

// The sheet's own values of a creature: THAC0, attacks, the five saving throws, magic resistance,
// lore and the seven thief skills (pick pockets, open locks, find traps, move silently, hide in
// shadows, detect illusion, set traps).
void SetSheetBytes(CCreWriter::SCreature& cre, int nThac0, BYTE nAttacks, const BYTE aSaves[5], int nResistance,
    BYTE nLore, const BYTE aSkills[7])
{
    using F = FigviewGameFolder;
    // The cast keeps the low eight bits, so a negative number is stored in two's complement:
    // Arden's magic resistance of -5 becomes 0xFB.
    F::SetCreatureByte(cre, F::THAC0, static_cast<BYTE>(nThac0));
    F::SetCreatureByte(cre, F::ATTACKS, nAttacks);
    for (DWORD i = 0; i < 5; i++) {
        // The five saving throws occupy consecutive bytes starting at SAVE_DEATH, so aSaves must
        // be in file order.
        F::SetCreatureByte(cre, F::SAVE_DEATH + i, aSaves[i]);
    }
    F::SetCreatureByte(cre, F::MAGIC_RESISTANCE, static_cast<BYTE>(nResistance));
    F::SetCreatureByte(cre, F::LORE, nLore);
    // Pairs with aSkills by position, so both must keep the same order.
    const DWORD aOffsets[7] = { F::PICK_POCKETS, F::OPEN_LOCKS, F::FIND_TRAPS, F::MOVE_SILENTLY, F::HIDE_IN_SHADOWS,
        F::DETECT_ILLUSION, F::SET_TRAPS };
    for (DWORD i = 0; i < 7; i++) {
        F::SetCreatureByte(cre, aOffsets[i], aSkills[i]);
    }
}

// Memorisation records as the game keeps them: priest levels 1-7, mage levels 1-9, one innate level,
// with the memorised spells of aMemorized (mage level index, name) after them in level order.
void SetMemorization(CCreWriter::SCreature& cre, const std::vector<std::pair<WORD, std::string>>& aMemorized)
{
    const struct {
        WORD nKind;
        WORD nLevels;
    } KINDS[] = { { 0, 7 }, { 1, 9 }, { 2, 1 } };
    // Index into aMemorizedSpells where the next record's spells begin. It runs on across all 17
    // records, including the empty ones. For Selka, mage level 0 gets first 0 and count 2, level 1
    // first 2 and count 1, and the records after it first 3 and count 0.
    DWORD nFirst = 0;
    for (const auto& kind : KINDS) {
        for (WORD nLevel = 0; nLevel < kind.nLevels; nLevel++) {
            DWORD nCount = 0;
            // The whole list is scanned for each mage level, so the caller's order matters just
            // within a level. An index of 9 or more matches no record, and its spell is left out.
            for (const auto& [nSpellLevel, sName] : aMemorized) {
                if (kind.nKind == 1 && nSpellLevel == nLevel) {
                    cre.aMemorizedSpells.push_back(CCreWriter::MemorizedSpell(sName, 1));
                    nCount++;
                }
            }
            // The slot count equals the number of spells memorised, so there are no free slots; a
            // level without spells has none.
            const WORD nSlots = static_cast<WORD>(nCount);
            cre.aMemorizationLevels.push_back(CCreWriter::Memorization(nLevel, nSlots, nSlots, kind.nKind, nFirst, nCount));
            nFirst += nCount;
        }
    }
}

} // namespace

// A single-class human fighter who carries items, an effect and a negative magic resistance but no
// spells. Both of the portrait resources in the archive are his.
CChrWriter::SCharacter FigviewGameFolder::Arden()
{
    CChrWriter::SCharacter chr;
    chr.sSignature = "CHR V2.0";
    chr.sName = "Arden";
    chr.aQuickWeaponSlots[0] = 9;
    CCreWriter::SCreature& cre = chr.creature;
    cre.nXP = 100000;
    cre.nHitPoints = 50;
    cre.nMaxHitPoints = 60;
    cre.nEffectVersion = 1;
    cre.sSmallPortrait = "ARDENS";
    cre.sLargePortrait = "ARDENL";
    cre.aLevels[0] = 7;
    const BYTE aAbilities[7] = { 18, 50, 16, 12, 16, 17, 13 };
    std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
    cre.nKit = 0x00004001u;
    cre.nRace = 1;
    cre.nClass = 2;
    cre.nGender = 1;
    cre.nAlignment = 0x11;
    const BYTE aSaves[5] = { 11, 12, 13, 14, 15 };
    const BYTE aSkills[7] = { 20, 15, 10, 10, 5, 0, 0 };
    SetSheetBytes(cre, 14, 2, aSaves, -5, 10, aSkills);
    SetMemorization(cre, {});
    // The slot values below are positions in this list, so reordering it means renumbering them:
    // slot 1 holds 4 (HELM01), slot 3 holds 3 (SHLD01), slot 9 holds 0 (SWORD1), and slots 15 and
    // 16 hold the two separate POTN01 entries.
    cre.aItems = { { "SWORD1", 0, { 0, 0, 0 }, 1 }, { "POTN01", 0, { 1, 0, 0 }, 1 }, { "POTN01", 0, { 1, 0, 0 }, 0 },
        { "SHLD01", 0, { 0, 0, 0 }, 0 }, { "HELM01", 0, { 0, 0, 0 }, 0 } };
    cre.aSlots[1] = 4; // helmet
    cre.aSlots[3] = 3; // shield
    cre.aSlots[9] = 0; // first weapon
    cre.aSlots[15] = 1; // quick items
    cre.aSlots[16] = 2;
    cre.aSlots[38] = 0;
    // One effect, of the 264-byte kind the effect version byte announces.
    std::vector<BYTE> aEffect(CCreWriter::EFFECT_SIZE_V2, 0);
    aEffect[8] = 0x2C;
    cre.aEffects = { aEffect };
    return chr;
}

CChrWriter::SCharacter FigviewGameFolder::Selka()
{
    CChrWriter::SCharacter chr;
    chr.sSignature = "CHR V1.0";
    chr.sName = "Selka";
    chr.aQuickSpells[0] = "SPWI101";
    CCreWriter::SCreature& cre = chr.creature;
    // Split evenly over three classes this is 30000 each, which XPLEVEL places at FIGHTER 5 (from
    // 16000), MAGE 5 (from 20000) and THIEF 6 (from 20000), matching the levels below.
    cre.nXP = 90000;
    cre.nHitPoints = 30;
    cre.nMaxHitPoints = 34;
    cre.nEffectVersion = 1;
    cre.sSmallPortrait = "SELKAS";
    cre.sLargePortrait = "SELKAL";
    cre.aLevels[0] = 5;
    cre.aLevels[1] = 5;
    cre.aLevels[2] = 6;
    const BYTE aAbilities[7] = { 15, 0, 17, 11, 16, 17, 14 };
    std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
    cre.nKit = 0x00004000u;
    cre.nRace = 2;
    cre.nClass = 10;
    cre.nGender = 2;
    cre.nAlignment = 0x32;
    const BYTE aSaves[5] = { 12, 13, 11, 15, 12 };
    const BYTE aSkills[7] = { 20, 15, 10, 10, 5, 0, 0 };
    SetSheetBytes(cre, 17, 1, aSaves, 0, 20, aSkills);
    // The second argument is a level index from 0, so SPWI201 has 1 here although its resource
    // says level 2. The constructor adds no resource for SPWI999, which gives the folder a known
    // spell whose lookup finds nothing.
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPWI201", 1, 1),
        CCreWriter::KnownSpell("SPWI102", 0, 1), CCreWriter::KnownSpell("SPWI999", 0, 1) };
    SetMemorization(cre, { { 0, "SPWI101" }, { 0, "SPWI102" }, { 1, "SPWI201" } });
    return chr;
}

// A two-class dwarf with the third signature, without spells, portraits or thief skills, so the
// sheet's empty cases have a character too.
CChrWriter::SCharacter FigviewGameFolder::Tovan()
{
    CChrWriter::SCharacter chr;
    chr.sSignature = "CHR V2.1";
    chr.sName = "Tovan";
    CCreWriter::SCreature& cre = chr.creature;
    cre.nFlags = 0x8;
    cre.nXP = 40000;
    cre.nHitPoints = 45;
    cre.nMaxHitPoints = 52;
    cre.nEffectVersion = 1;
    cre.aLevels[0] = 5;
    cre.aLevels[1] = 6;
    const BYTE aAbilities[7] = { 17, 0, 10, 15, 12, 17, 9 };
    std::copy(aAbilities, aAbilities + 7, cre.aAbilities);
    cre.nKit = 0x00004000u;
    cre.nRace = 4;
    cre.nClass = 8;
    cre.nGender = 1;
    cre.nAlignment = 0x22;
    const BYTE aSaves[5] = { 10, 11, 12, 13, 14 };
    const BYTE aSkills[7] = { 0, 0, 0, 0, 0, 0, 0 };
    SetSheetBytes(cre, 16, 1, aSaves, 0, 5, aSkills);
    SetMemorization(cre, {});
    // Here the shield is second in the list, so slot 3 holds 1 and not 3 as with Arden.
    cre.aItems = { { "SWORD1", 0, { 0, 0, 0 }, 1 }, { "SHLD01", 0, { 0, 0, 0 }, 0 } };
    cre.aSlots[3] = 1;
    cre.aSlots[9] = 0;
    cre.aSlots[38] = 0;
    return chr;
}

// A structure the writer rejects yields an empty vector, with any partial output dropped and the
// reason not passed on. SetCharacter would then store an empty file, so a test expecting a valid
// character should check for that.
std::vector<BYTE> FigviewGameFolder::CharacterBytes(const CChrWriter::SCharacter& chr)
{
    std::vector<BYTE> a;
    std::string sError;
    if (!CChrWriter::WriteToBuffer(chr, a, sError)) {
        a.clear();
    }
    return a;
}

std::vector<BYTE> FigviewGameFolder::Picture(DWORD nWidth, DWORD nHeight, DWORD nSeed)
{
    // Blue, green, red per pixel, top row first: two gradients and a seeded band, so that every
    // row, column and seed differs.
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight * 3);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            BYTE* p = &aPixels[(static_cast<size_t>(y) * nWidth + x) * 3];
            // The casts wrap the gradients modulo 256, and red alternates in squares of ten
            // pixels. With seed 31, pixel (10, 0) gets blue 143 (1167 mod 256), green 85 (341 mod
            // 256) and red 71, while pixel (0, 0) has red 220.
            p[0] = static_cast<BYTE>(x * 2 + nSeed * 37);
            p[1] = static_cast<BYTE>(y + nSeed * 11);
            p[2] = static_cast<BYTE>(((x / 10 + y / 10 + nSeed) % 2) != 0 ? 220 : 40 + nSeed);
        }
    }
    CWriteStream out;
    std::string sError;
    if (!CBitmapWriter::Write24(nWidth, nHeight, aPixels.data(), out, sError)) {
        return {};
    }
    return out.Buffer();
}

std::vector<BYTE> FigviewGameFolder::Icon(DWORD nWidth, DWORD nHeight, DWORD nSeed, EBamKind kind)
{
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    // Four bytes per colour; the fourth keeps the zero from the initialiser. The seed enters all
    // three colours, so icons differ in palette as well as in pixels.
    for (DWORD i = 0; i < 256; i++) {
        aPalette[4 * i + 0] = static_cast<BYTE>(i * 3 + nSeed * 5);
        aPalette[4 * i + 1] = static_cast<BYTE>(255 - i + nSeed);
        aPalette[4 * i + 2] = static_cast<BYTE>(i ^ (nSeed * 29));
    }
    // Index 0 is the background (transparent); a frame with a border of it, a seeded pattern inside.
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight, 0);
    // Written as y + 1 < nHeight because the sizes are unsigned: nHeight - 1 would wrap to a huge
    // number for a height of 0.
    for (DWORD y = 1; y + 1 < nHeight; y++) {
        for (DWORD x = 1; x + 1 < nWidth; x++) {
            // The remainder plus 1 lies in 1 to 200, so no inner pixel takes the background index
            // 0. With seed 11, pixel (1, 1) gives 207 % 200 + 1 = 8.
            aPixels[static_cast<size_t>(y) * nWidth + x] = static_cast<BYTE>(1 + (x * 7 + y * 13 + nSeed * 17) % 200);
        }
    }
    CBamWriter bam;
    bam.SetPalette(aPalette);
    bam.SetCompressedIndex(0);
    std::string sError;
    DWORD nFrame = 0;
    const WORD w = static_cast<WORD>(nWidth);
    const WORD h = static_cast<WORD>(nHeight);
    // Run-length coding is a property of the frame, whereas compression applies to the whole file
    // and is chosen at the write below. BAM_COMPRESSED therefore holds a plain frame.
    const BOOL bAdded = kind == BAM_RLE ? bam.AddRleFrame(w, h, 0, 0, aPixels.data(), &nFrame, sError)
                                        : bam.AddPlainFrame(w, h, 0, 0, aPixels.data(), &nFrame, sError);
    // The frame must be added first, since the sequence refers to the number that call returns in
    // nFrame; after a failure the sequence is not attempted.
    if (!bAdded || !bam.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
        return {};
    }
    CWriteStream out;
    const BOOL bWritten = kind == BAM_COMPRESSED ? bam.WriteCompressed(out, sError) : bam.Write(out, sError);
    return bWritten ? out.Buffer() : std::vector<BYTE>();
}

// Computes the picture afresh from its seed, giving the same bytes the constructor stored, so a
// test can compare them with what was loaded. A portrait replaced through SetResource or SetFile
// is not reflected. Letter case is ignored, and an unknown name gives an empty vector.
std::vector<BYTE> FigviewGameFolder::PortraitBytes(const std::string& sName)
{
    for (const auto& [pszName, nSeed] : PORTRAITS) {
        if (Upper(sName) == pszName) {
            return Picture(PORTRAIT_WIDTH, PORTRAIT_HEIGHT, nSeed);
        }
    }
    return {};
}

// As with PortraitBytes, the result comes from the ICONS table and not from the stored resources;
// an unknown name gives an empty vector.
std::vector<BYTE> FigviewGameFolder::IconBytes(const std::string& sName)
{
    for (const SIconSpec& icon : ICONS) {
        if (Upper(sName) == icon.pszName) {
            return Icon(icon.nWidth, icon.nHeight, icon.nSeed, icon.kind);
        }
    }
    return {};
}

// Reads the stored resource, so changes made by SetTable and SetIds show up here. Both types are
// searched in storage order and the first match wins: after SetTable("CLASS", ...) on a fresh
// folder this still returns the IDS text, which was stored earlier. A missing name gives an empty
// string.
std::string FigviewGameFolder::TableText(const std::string& sName) const
{
    for (const SResource& res : m_aResources) {
        if (res.sName == Upper(sName) && (res.nType == TYPE_2DA || res.nType == TYPE_IDS)) {
            return std::string(res.aData.begin(), res.aData.end());
        }
    }
    return "";
}

void FigviewGameFolder::SetTable(const std::string& sName, const std::string& sText)
{
    SetResource(sName, TYPE_2DA, Bytes(sText));
}

void FigviewGameFolder::SetIds(const std::string& sName, const std::string& sText)
{
    SetResource(sName, TYPE_IDS, Bytes(sText));
}

// Name and type together identify a resource, so a 2DA and an IDS may share a name. A match is
// replaced in place and keeps its position in the archive; otherwise the resource goes to the end.
void FigviewGameFolder::SetResource(const std::string& sName, WORD nType, const std::vector<BYTE>& aBytes)
{
    const std::string sUpper = Upper(sName);
    for (SResource& res : m_aResources) {
        if (res.sName == sUpper && res.nType == nType) {
            res.aData = aBytes;
            return;
        }
    }
    m_aResources.push_back({ sUpper, nType, aBytes });
}

void FigviewGameFolder::RemoveResource(const std::string& sName, WORD nType)
{
    const std::string sUpper = Upper(sName);
    // Removes nothing when no resource has both this name and this type.
    m_aResources.erase(std::remove_if(m_aResources.begin(), m_aResources.end(),
                           [&](const SResource& res) { return res.sName == sUpper && res.nType == nType; }),
        m_aResources.end());
}

void FigviewGameFolder::SetFile(const std::string& sRelative, const std::vector<BYTE>& aBytes)
{
    // Unlike resource names, the path keeps its letter case, so "portraits/SELKAL.bmp" must be
    // spelled the same way to replace or remove it.
    m_mapFiles[sRelative] = aBytes;
}

void FigviewGameFolder::RemoveFile(const std::string& sRelative)
{
    m_mapFiles.erase(sRelative);
}

void FigviewGameFolder::SetCharacter(const std::string& sName, const CChrWriter::SCharacter& chr)
{
    m_mapFiles["characters/" + sName + ".CHR"] = CharacterBytes(chr);
}

// sFolder must already exist. Existing files are overwritten but none are deleted, so a test for
// an absent key, talk table or language file needs a fresh folder. The first failure ends the call
// with sError set, and files written up to then remain.
BOOL FigviewGameFolder::Write(const std::string& sFolder, std::string& sError) const
{
    mkdir((sFolder + "/data").c_str(), 0755);
    mkdir((sFolder + "/override").c_str(), 0755);
    mkdir((sFolder + "/characters").c_str(), 0755);
    mkdir((sFolder + "/portraits").c_str(), 0755);

    // The archive and its key.
    CBiffWriter biff;
    // Runs parallel to m_aResources: aIndexes[i] is the archive index of resource i, which the key
    // file loop below turns into a locator.
    std::vector<DWORD> aIndexes;
    for (const SResource& res : m_aResources) {
        DWORD nIndex = 0;
        if (!biff.AddFile(res.nType, res.aData.data(), static_cast<DWORD>(res.aData.size()), &nIndex, sError)) {
            sError = res.sName + ": " + sError;
            return FALSE;
        }
        aIndexes.push_back(nIndex);
    }
    CWriteStream archive;
    if (!biff.Write(archive, sError) || !WriteHostFile(sFolder + "/data/FIGVIEW.bif", archive.Buffer(), sError)) {
        return FALSE;
    }
    // Without the key file the archive is still written. The key comes second because it records
    // the archive's size and the index of each resource within it.
    if (m_bKeyFile) {
        CKeyFileWriter key;
        DWORD nArchive = 0;
        if (!key.AddArchive(ARCHIVE, archive.Size(), CKeyFileWriter::LOCATION_HD0, &nArchive, sError)) {
            return FALSE;
        }
        for (size_t i = 0; i < m_aResources.size(); i++) {
            DWORD nLocator = 0;
            if (!CKeyFileWriter::MakeLocator(nArchive, 0, aIndexes[i], nLocator)
                || !key.AddResource(m_aResources[i].sName, m_aResources[i].nType, nLocator, sError)) {
                // MakeLocator isn't given sError, so its failure can leave the text empty; the
                // fallback keeps the message meaningful.
                sError = m_aResources[i].sName + ": " + (sError.empty() ? "no locator" : sError);
                return FALSE;
            }
        }
        CWriteStream out;
        if (!key.Write(out, sError) || !WriteHostFile(sFolder + "/tessel.key", out.Buffer(), sError)) {
            return FALSE;
        }
    }

    // The talk table.
    if (m_talkTable != TLK_MISSING) {
        CTlkWriter tlk;
        // The two damaged variants start from a valid table of four entries, which is altered
        // after writing.
        const DWORD nEntries = m_talkTable == TLK_WRITTEN ? m_nTlkEntries : 4;
        for (DWORD n = 0; n < nEntries; n++) {
            if (!tlk.AddEntry(CTlkWriter::FLAG_TEXT, "#" + std::to_string(n), "", 0, 0, nullptr, sError)) {
                return FALSE;
            }
        }
        CWriteStream out;
        if (!tlk.Write(out, sError)) {
            return FALSE;
        }
        std::vector<BYTE> aTlk = out.Buffer();
        if (m_talkTable == TLK_TEN_BYTES) {
            // Cuts the file just before the entry count, which starts at byte 10.
            aTlk.resize(10);
        } else if (m_talkTable == TLK_COUNT_PAST_END) {
            // The entry count at byte 10 says 1000 entries; the file holds four.
            aTlk[10] = 0xE8;
            aTlk[11] = 0x03;
        }
        if (!WriteHostFile(sFolder + "/dialog.tlk", aTlk, sError)) {
            return FALSE;
        }
    }

    // Language.txt.
    if (m_bLanguageFile) {
        std::string sText = m_sLanguageText;
        // A text set by the test is written as it stands, and the extra lines are then ignored.
        // Otherwise they follow the standard ones, so an extra line with a standard key adds a
        // second line for that key and doesn't replace the first.
        if (sText.empty()) {
            sText = "[Character Viewer]\r\n";
            for (const auto& [sKey, sValue] : LanguageValues()) {
                sText += sKey + "=" + sValue + "\r\n";
            }
            for (const auto& [sKey, sValue] : m_aExtraLanguageLines) {
                sText += sKey + "=" + sValue + "\r\n";
            }
        }
        if (!WriteHostFile(sFolder + "/Language.txt", Bytes(sText), sError)) {
            return FALSE;
        }
    }

    // Loose files: portraits, characters, override files.
    for (const auto& [sRelative, aBytes] : m_mapFiles) {
        // rfind with position 0 tests just the start of the path. The characters folder itself was
        // made above, so it exists but is empty when m_bCharacters is off.
        if (!m_bCharacters && sRelative.rfind("characters/", 0) == 0) {
            continue;
        }
        MakeFolders(sFolder, sRelative);
        // Loose files are written last, so an entry named "Language.txt" or "dialog.tlk" in
        // m_mapFiles replaces the generated file.
        if (!WriteHostFile(sFolder + "/" + sRelative, aBytes, sError)) {
            return FALSE;
        }
    }
    return TRUE;
}
