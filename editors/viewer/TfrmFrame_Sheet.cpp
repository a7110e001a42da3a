// The character sheet: filling every value of the four pages from the open character's record
// and the game's tables and texts, the thief skills, the portrait, the order of the two lists,
// and emptying the sheet.
//
// Game tables (2DA) are read as lines: line 0 the signature, line 1 the default value, line 2 the
// column names, the rows from line 3 on; word 1 of a row is its label. A line the table lacks is
// the list's index error naming the table; a word that is not a number is the conversion error
// naming the table, line and word. Either stops the fill, and the form library's wrapper reports
// it.
#include <cstring>

#include "CResRetrieve.h"
#include "TDataFile.h"
#include "TfrmFrame.h"

namespace {

// Creature-image offsets of the fields the sheet shows.
constexpr DWORD CRE_EXPERIENCE = 0x18;
constexpr DWORD CRE_LARGE_PORTRAIT = 0x3C;
constexpr DWORD CRE_HIDE_IN_SHADOWS = 0x45;
constexpr DWORD CRE_THAC0 = 0x52;
constexpr DWORD CRE_ATTACKS = 0x53;
constexpr DWORD CRE_SAVE_DEATH = 0x54;
constexpr DWORD CRE_MAGIC_RESISTANCE = 0x5D;
constexpr DWORD CRE_DETECT_ILLUSION = 0x64;
constexpr DWORD CRE_SET_TRAPS = 0x65;
constexpr DWORD CRE_LORE = 0x66;
constexpr DWORD CRE_OPEN_LOCKS = 0x67;
constexpr DWORD CRE_MOVE_SILENTLY = 0x68;
constexpr DWORD CRE_FIND_TRAPS = 0x69;
constexpr DWORD CRE_PICK_POCKETS = 0x6A;
constexpr DWORD CRE_LEVEL1 = 0x234;
constexpr DWORD CRE_STRENGTH = 0x238;
constexpr DWORD CRE_STRENGTH_BONUS = 0x239;
constexpr DWORD CRE_INTELLIGENCE = 0x23A;
constexpr DWORD CRE_WISDOM = 0x23B;
constexpr DWORD CRE_DEXTERITY = 0x23C;
constexpr DWORD CRE_CONSTITUTION = 0x23D;
constexpr DWORD CRE_CHARISMA = 0x23E;
constexpr DWORD CRE_RACE = 0x272;
constexpr DWORD CRE_CLASS = 0x273;
constexpr DWORD CRE_GENDER = 0x275;
constexpr DWORD CRE_ALIGNMENT = 0x27B;

constexpr DWORD EXPERIENCE_CLAMP = 2950000;

struct SSymbolText {
    const char* szSymbol;
    int nStrRef;
};

// Each row pairs a symbol from the game's identifier lists with the number of the text shown for
// it. Rows are found by symbol, so their order is free, but a wrong pairing shows the wrong word
// without any error.
const SSymbolText ALIGNMENT_TEXTS[] = { { "LAWFUL_GOOD", 1102 }, { "LAWFUL_NEUTRAL", 1104 },
    { "LAWFUL_EVIL", 1103 }, { "NEUTRAL_GOOD", 1105 }, { "NEUTRAL", 1106 }, { "NEUTRAL_EVIL", 1107 },
    { "CHAOTIC_GOOD", 1108 }, { "CHAOTIC_NEUTRAL", 1109 }, { "CHAOTIC_EVIL", 1110 } };
const SSymbolText RACE_TEXTS[] = { { "HUMAN", 1096 }, { "ELF", 1097 }, { "HALF_ELF", 1098 },
    { "DWARF", 1100 }, { "HALFLING", 1101 }, { "GNOME", 1099 }, { "HALFORC", 53212 } };
const SSymbolText GENDER_TEXTS[] = { { "MALE", 1050 }, { "FEMALE", 1051 } };

// Takes the first row whose symbol matches and fetches its text. A symbol without a row comes back
// unchanged, so a value the rows don't cover still shows its raw name. The array is passed by
// reference so that N follows the length of the list.
template <size_t N>
AnsiString SymbolText(CResRetrieve* pRetrieve, const AnsiString& sSymbol, const SSymbolText (&aTexts)[N])
{
    for (const SSymbolText& text : aTexts)
        if (sSymbol == text.szSymbol)
            return pRetrieve->GetString(text.nStrRef);
    return sSymbol;
}

} // namespace

// Word nWord of line nLine of a table.
AnsiString FigviewTableWord(const TStringList& table, int nLine, int nWord)
{
    return Get2DAColumn(table[nLine], nWord);
}

// The same as a number; the conversion error names the table, the line and the word.
int FigviewTableNumber(const TStringList& table, int nLine, int nWord)
{
    // A missing line raises the list's own index error here, which the handler below doesn't catch
    // and so doesn't reword.
    const AnsiString sWord = FigviewTableWord(table, nLine, nWord);
    try {
        return StrToInt(sWord);
    } catch (const EConvertError&) {
        throw EConvertError(
            Format("%s, line %d, word %d: \"%s\" is not a number.", table.Name, nLine + 1, nWord, sWord));
    }
}

// Offsets count from the start of the creature image, not of the file. They go to the record
// unchanged, so the CRE_ constants must not have TDataFile::IMAGE_OFFSET added.
BYTE TfrmFrame::CreByte(DWORD nOffset) const
{
    return DataFile->GetCreature().GetByte(nOffset);
}

WORD TfrmFrame::CreWord(DWORD nOffset) const
{
    return DataFile->GetCreature().GetWord(nOffset);
}

SHORT TfrmFrame::CreShort(DWORD nOffset) const
{
    return DataFile->GetCreature().GetShort(nOffset);
}

DWORD TfrmFrame::CreDword(DWORD nOffset) const
{
    return DataFile->GetCreature().GetDword(nOffset);
}

// The table is fetched again at each call and belongs to the caller, so it is freed when the
// caller's scope ends. The name set here is the one FigviewTableNumber prints in its error.
std::unique_ptr<TStringList> TfrmFrame::Table(const char* szName)
{
    std::unique_ptr<TStringList> pTable(ResRetrieve->GetTextResource(szName, CResRetrieve::TYPE_2DA));
    pTable->Name = szName;
    return pTable;
}

AnsiString TfrmFrame::IdsName(const char* szList, int nValue)
{
    return ResRetrieve->GetIdsName(szList, CResRetrieve::TYPE_IDS, nValue);
}

// Scalar values come from the open record in DataFile; pStream serves only the inventory and the
// spell book. The steps run in order, and an error in one of them leaves the earlier fields filled
// and the later ones as ClearSheet left them.
void TfrmFrame::FillSheet(TMemoryStream* pStream)
{
    // Must come first: several steps write nothing for some records, such as a class number the
    // switch doesn't know, and the previous character's values would otherwise stay on show.
    ClearSheet();

    // 2. "CHR V2.0" files show at most 2,950,000 experience; the file itself is not changed.
    Experience = CreDword(CRE_EXPERIENCE);
    // Done before the class switch because the single classes format Experience into ClassXP. In
    // such a file 3,200,000 becomes 2,950,000, while 2,950,000 itself stays as it is.
    if (DataFile->GetSignature() == "CHR V2.0" && Experience > EXPERIENCE_CLAMP)
        Experience = EXPERIENCE_CLAMP;

    // 3. Class panels and the class caption.
    const int nClass = CreByte(CRE_CLASS);
    // A number without a case sets no class data and shows no panel; the rest of the sheet is
    // still filled.
    switch (nClass) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 12:
    case 19:
    case 20:
        // The class arrays count from 0 and the panels from 1: slot 0 goes with panel 1. The slot
        // is filled before the two calls that end this case.
        ClassId[0] = nClass;
        ClassKit[0] = GetKitName(nClass);
        lClassType->SetCaption(Lang("SingleClass"));
        ClassIdsName[0] = IdsName("CLASS", nClass);
        ClassLevel[0] = IntToStr(CreByte(CRE_LEVEL1));
        ClassXP[0] = Format("%u", Experience);
        CapExperience();
        FillClassPanel(1);
        break;
    case 7:
        SetTwoClasses(0x8, 0x10, 2, 1);
        break;
    case 8:
        SetTwoClasses(0x8, 0x20, 2, 3);
        break;
    case 9:
        SetTwoClasses(0x8, 0x40, 2, 4);
        break;
    case 13:
        SetTwoClasses(0x10, 0x40, 1, 4);
        break;
    case 14:
        SetTwoClasses(0x20, 0x10, 3, 1);
        break;
    case 15:
        SetTwoClasses(0x20, 0x40, 3, 4);
        break;
    case 16:
        SetTwoClasses(0x8, 0x80, 2, 11);
        break;
    case 18:
        SetTwoClasses(0x20, 0x100, 3, 12);
        break;
    case 10:
        SetMultiClass3(2, 1, 4);
        break;
    case 17:
        SetMultiClass3(2, 1, 3);
        break;
    default:
        break;
    }

    // 4.-7. Identity.
    eName->SetText(DataFile->GetHeader().GetName());
    eAlign->SetText(SymbolText(ResRetrieve, IdsName("ALIGN", CreByte(CRE_ALIGNMENT)), ALIGNMENT_TEXTS));
    eRace->SetText(SymbolText(ResRetrieve, IdsName("RACE", CreByte(CRE_RACE)), RACE_TEXTS));
    eGender->SetText(SymbolText(ResRetrieve, IdsName("GENDER", CreByte(CRE_GENDER)), GENDER_TEXTS));

    // 8. Hit points.
    FillHitPoints();

    // 9.-11. Scores and statistics.
    const int nStrength = CreByte(CRE_STRENGTH);
    const int nStrengthBonus = CreByte(CRE_STRENGTH_BONUS);
    // The exceptional part shows only at strength 18: a bonus of 76 gives "18/76", 100 gives
    // "18/00" and 0 plain "18". Strength 19 shows "19" whatever its bonus byte holds.
    if (nStrength == 18 && nStrengthBonus != 0)
        eSTR->SetText(
            nStrengthBonus == 100 ? AnsiString("18/00") : Format("%d/%d", nStrength, nStrengthBonus));
    else
        eSTR->SetText(IntToStr(nStrength));
    const int nDexterity = CreByte(CRE_DEXTERITY);
    const int nIntelligence = CreByte(CRE_INTELLIGENCE);
    const int nWisdom = CreByte(CRE_WISDOM);
    const int nCharisma = CreByte(CRE_CHARISMA);
    eDEX->SetText(IntToStr(nDexterity));
    eCON->SetText(IntToStr(CreByte(CRE_CONSTITUTION)));
    eINT->SetText(IntToStr(nIntelligence));
    eWIS->SetText(IntToStr(nWisdom));
    eCHR->SetText(IntToStr(nCharisma));
    // The byte is read as signed, so 0xFE shows as -2 and not 254. Magic resistance below is
    // treated the same way, while the attacks byte stays unsigned.
    eTHACO->SetText(IntToStr(static_cast<signed char>(CreByte(CRE_THAC0))));
    eNumberAttacks->SetText(IntToStr(CreByte(CRE_ATTACKS)));
    eMagicResistance->SetText(IntToStr(static_cast<signed char>(CreByte(CRE_MAGIC_RESISTANCE))));

    // 12. Lore.
    int nLore = CreByte(CRE_LORE);
    if (nIntelligence >= 1 && nIntelligence <= 25 && nWisdom >= 1 && nWisdom <= 25) {
        auto pLoreBon = Table("LOREBON");
        nLore += FigviewTableNumber(*pLoreBon, nIntelligence + 2, 2)
            + FigviewTableNumber(*pLoreBon, nWisdom + 2, 2);
    }
    // Table bonuses can be negative: a lore of 3 with two bonuses of -10 would make -17, which
    // shows as 0.
    eLore->SetText(IntToStr(nLore < 0 ? 0 : nLore));

    // 13. Thief skills; 14. saving throws.
    FillThiefSkills();
    // The order of the edits is the order of five successive bytes, from eDeath at 0x54 to eSpells
    // at 0x58.
    TEdit* apSaves[5] = { eDeath, eWand, ePoly, eBreath, eSpells };
    for (int i = 0; i < 5; ++i)
        apSaves[i]->SetText(IntToStr(CreByte(CRE_SAVE_DEATH + static_cast<DWORD>(i))));

    // 15. Strength bonuses: strength 18 adds the exceptional strength's row, whatever the bonus.
    {
        auto pStrMod = Table("STRMOD");
        TEdit* apEdits[4] = { eHit, eDamage, eOpenDoors, eWeightAllowance };
        if (nStrength == 18) {
            auto pStrModEx = Table("STRMODEX");
            for (int i = 0; i < 4; ++i)
                apEdits[i]->SetText(IntToStr(FigviewTableNumber(*pStrMod, nStrength + 3, i + 2)
                    + FigviewTableNumber(*pStrModEx, nStrengthBonus + 3, i + 2)));
        } else {
            // With a single row there is nothing to add, so the words are shown as the table
            // spells them and are not checked for being numbers.
            for (int i = 0; i < 4; ++i)
                apEdits[i]->SetText(FigviewTableWord(*pStrMod, nStrength + 3, i + 2));
        }
    }

    // 16. Dexterity; 17. charisma.
    {
        auto pDexMod = Table("DEXMOD");
        // Armor is a base of 10 plus the dexterity modifier in word 4: a modifier of -4 gives 6.
        // The two words after it are shown as text, without conversion.
        eArmor->SetText(IntToStr(10 + FigviewTableNumber(*pDexMod, nDexterity + 3, 4)));
        eMissile->SetText(FigviewTableWord(*pDexMod, nDexterity + 3, 3));
        eReactionAdjust->SetText(FigviewTableWord(*pDexMod, nDexterity + 3, 2));
        auto pRModChr = Table("RMODCHR");
        eReaction->SetText(FigviewTableWord(*pRModChr, 3, nCharisma + 1));
    }

    // 18. Inventory.
    const TCreature& creature = DataFile->GetCreature();
    ResRetrieve->FillInventoryList(lvInventory, ilInventory, pStream,
        creature.GetDword(TCreature::OFFSET_ITEMS),
        static_cast<int>(creature.GetDword(TCreature::OFFSET_ITEM_COUNT)));
    // ClearSheet blanks the column captions of both lists, so each fill has to set them again.
    lvInventory->Column(0)->SetCaption("");
    lvInventory->Column(1)->SetCaption(Lang("Item"));
    lvInventory->Column(2)->SetCaption(Lang("Quantity"));

    // 19. Spell book, from a copy of the known-spell table (which the record's loader found
    // inside the file).
    {
        const DWORD nCount = creature.GetDword(TCreature::OFFSET_KNOWN_SPELL_COUNT);
        // The sums are made in 64 bits because offset and count are read from the file: twelve
        // times a large 32-bit count would wrap and could pass the size check below.
        const unsigned long long nStart = TDataFile::IMAGE_OFFSET
            + static_cast<unsigned long long>(creature.GetDword(TCreature::OFFSET_KNOWN_SPELLS));
        const unsigned long long nBytes = 12ULL * nCount;
        TMemoryStream spells;
        // A table that runs past the end of the stream is not copied at all. The copy then stays
        // empty and the list is asked for 0 spells.
        if (nStart + nBytes <= static_cast<unsigned long long>(pStream->Size()))
            spells.Write(pStream->Memory() + nStart, static_cast<int64_t>(nBytes));
        // Writing leaves the position at the end of the copy; the reader has to start at the first
        // entry.
        spells.Position = 0;
        lvSpells->Column(0)->SetCaption("");
        lvSpells->Column(1)->SetCaption(Lang("Level"));
        lvSpells->Column(2)->SetCaption(Lang("Spell"));
        // The number of spells comes from the bytes copied, 12 for each, and not from the record's
        // count, so it can't exceed what the stream holds.
        ResRetrieve->FillSpellList(lvSpells, ilSpells, static_cast<int>(spells.Size() / 12), &spells);
    }

    // 20. Portrait: the "M" twin of an "L" name when the key lists it; the key's bitmap, else
    // the file in the start folder's "portraits" folder; hidden when neither is there. A name
    // that could leave its folder is not looked up.
    const char* pPortrait = reinterpret_cast<const char*>(
        creature.HeaderData() + (CRE_LARGE_PORTRAIT - TCreature::HEADER_FIRST));
    // Blanks and control characters (zero bytes too) around the name are not part of it.
    size_t nFirst = 0;
    // The comparison is unsigned so that bytes from 0x80 up count as letters; as signed values
    // they would be below a blank and be skipped.
    while (nFirst < 8 && static_cast<unsigned char>(pPortrait[nFirst]) <= ' ')
        ++nFirst;
    // The field is 8 bytes and has no closing zero when the name fills it, so the length is
    // limited to what remains of the 8. Eight blanks leave 0 bytes and thus an empty name.
    AnsiString sPortrait
        = Trim(AnsiString(pPortrait + nFirst, static_cast<int>(strnlen(pPortrait + nFirst, 8 - nFirst))));
    if (sPortrait.IsEmpty() || sPortrait.Find('/') >= 0 || sPortrait.Find('\\') >= 0
        || sPortrait.Find(':') >= 0 || sPortrait.Find("..") >= 0) {
        iPortrait->Hide();
        pPortraitBorder->Hide();
        // Leaving here skips nothing else because the portrait is the last step. A new step
        // belongs above the portrait, or it won't run for characters without one.
        return;
    }
    const int nLast = sPortrait.GetLength() - 1;
    // "ABCL" is tried as "ABCM" and gets its "L" back if the key has no such bitmap. Only a
    // capital L counts.
    if (sPortrait[nLast] == 'L') {
        sPortrait.SetAt(nLast, 'M');
        if (ResRetrieve->FindKeyEntry(sPortrait, CResRetrieve::TYPE_BMP) == nullptr)
            sPortrait.SetAt(nLast, 'L');
    }
    TBitmap bitmap;
    bool bLoaded = false;
    // The key decides where to look: if it lists the name but the bitmap fails to load, the folder
    // is not tried and the portrait is hidden.
    if (ResRetrieve->FindKeyEntry(sPortrait, CResRetrieve::TYPE_BMP) != nullptr) {
        std::unique_ptr<TMemoryStream> pBitmap(ResRetrieve->GetResource(sPortrait, CResRetrieve::TYPE_BMP));
        bLoaded = pBitmap && bitmap.LoadFromStream(pBitmap.get());
    } else {
        const AnsiString sFile = StartDir + "/portraits/" + sPortrait + ".bmp";
        if (FileExists(sFile))
            bLoaded = bitmap.LoadFromFile(sFile);
    }
    if (!bLoaded || bitmap.Empty()) {
        iPortrait->Hide();
        pPortraitBorder->Hide();
        return;
    }
    iPortrait->Picture()->Assign(&bitmap);
    iPortrait->Show();
    pPortraitBorder->SetWidth(bitmap.Width() + 16);
    pPortraitBorder->SetHeight(bitmap.Height() + 16);
    pPortraitBorder->Show();
}

void TfrmFrame::FillThiefSkills()
{
    // PP, OL, FT, MS, HS, DI, ST.
    int aSkill[7] = { 0, 0, 0, 0, 0, 0, 0 };
    // These positions are also the column order in SKILLDEX and SKILLRAC (word i + 2) and the
    // order of the edits at the end. Changing one means changing all of them.
    enum { PP, OL, FT, MS, HS, DI, ST };

    const int nDexterity = CreByte(CRE_DEXTERITY);
    if (nDexterity >= 9 && nDexterity <= 25) {
        auto pSkillDex = Table("SKILLDEX");
        for (int i = 0; i < 7; ++i)
            aSkill[i] = FigviewTableNumber(*pSkillDex, nDexterity - 6, i + 2);
    }
    {
        const AnsiString sRace = IdsName("RACE", CreByte(CRE_RACE));
        auto pSkillRac = Table("SKILLRAC");
        int nLine = 3;
        for (int i = pSkillRac->Count() - 1; i >= 4; --i) {
            if (Get2DAColumn((*pSkillRac)[i], 1) == sRace) {
                nLine = i;
                break;
            }
        }
        for (int i = 0; i < 7; ++i)
            aSkill[i] += FigviewTableNumber(*pSkillRac, nLine, i + 2);
    }
    aSkill[PP] += CreByte(CRE_PICK_POCKETS);
    aSkill[OL] += CreByte(CRE_OPEN_LOCKS);
    aSkill[FT] += CreByte(CRE_FIND_TRAPS);
    aSkill[MS] += CreByte(CRE_MOVE_SILENTLY);
    aSkill[HS] += CreByte(CRE_HIDE_IN_SHADOWS);
    aSkill[DI] += CreByte(CRE_DETECT_ILLUSION);
    aSkill[ST] += CreByte(CRE_SET_TRAPS);

    // Stands for the classes that don't reach the BACKSTAB table below.
    eBackstab->SetText("0");
    // Sets to 0 each skill not in the list, whatever race, dexterity and points added up to. An
    // empty list clears all seven.
    auto keepOnly = [&aSkill](std::initializer_list<int> lKept) {
        for (int i = 0; i < 7; ++i) {
            bool bKept = false;
            for (int n : lKept)
                bKept = bKept || n == i;
            if (!bKept)
                aSkill[i] = 0;
        }
    };
    // The first group doesn't call keepOnly and so keeps all seven skills; the other classes keep
    // just those listed.
    switch (CreByte(CRE_CLASS)) {
    case 4:
    case 9:
    case 10:
    case 13:
    case 15: {
        auto pBackstab = Table("BACKSTAB");
        eBackstab->SetText("x " + FigviewTableWord(*pBackstab, 3, CreByte(CRE_LEVEL1) + 2));
        break;
    }
    case 5:
        keepOnly({ PP });
        break;
    case 12:
    case 18:
        keepOnly({ MS });
        break;
    case 20:
        keepOnly({ FT, MS, HS });
        break;
    default:
        keepOnly({});
        break;
    }
    TEdit* apEdits[7] = { ePickPockets, eOpenLocks, eFindTraps, eMoveSilently, eHideInShadows,
        eDetectIllusions, eSetTraps };
    // Negative totals become 0 only here, after everything is added. A dexterity modifier of -10
    // with 30 points gives 20; cutting it to 0 earlier would give 30.
    for (int i = 0; i < 7; ++i)
        apEdits[i]->SetText(IntToStr(aSkill[i] < 0 ? 0 : aSkill[i]));
}

// Empties the edits, captions, lists, pictures and the class data kept between fills. A new field
// on the sheet must be added to the lists here, or it keeps the last character's value whenever a
// fill doesn't reach it.
void TfrmFrame::ClearSheet()
{
    TEdit* apEdits[] = { eName, eAlign, eRace, eGender, eSTR, eDEX, eCON, eINT, eWIS, eCHR, eHit, eDamage,
        eOpenDoors, eWeightAllowance, eMissile, eReactionAdjust, eReaction, eArmor, eHitPoints, eHitPointsMax,
        eTHACO, eDeath, eWand, ePoly, eBreath, eSpells, eOpenLocks, eFindTraps, ePickPockets, eMoveSilently,
        eHideInShadows, eDetectIllusions, eSetTraps, eBackstab, eNumberAttacks, eLore, eMagicResistance };
    for (TEdit* pEdit : apEdits)
        pEdit->SetText("");
    TLabel* apLabels[] = { lClassType, lClass1, lClass2, lClass3, lLevel1, lLevel2, lLevel3, lExperience1,
        lExperience2, lExperience3, lNextLevel1, lNextLevel2, lNextLevel3 };
    for (TLabel* pLabel : apLabels)
        pLabel->SetCaption("");
    mAbilities1->Clear();
    mAbilities2->Clear();
    mAbilities3->Clear();
    pClass1->Hide();
    pClass2->Hide();
    pClass3->Hide();
    for (TListView* pList : { lvSpells, lvInventory }) {
        for (int i = 0; i < 3; ++i)
            pList->Column(i)->SetCaption("");
        pList->ClearItems();
    }
    ilSpells->Clear();
    ilInventory->Clear();
    // The class data are members, so a single-class character would otherwise leave slots 1 and 2
    // holding those of an earlier multi-class one.
    for (int k = 0; k < 3; ++k) {
        ClassIdsName[k] = "";
        ClassLevel[k] = "";
        ClassXP[k] = "";
        ClassKit[k] = "";
        ClassId[k] = 0;
    }
    Class1Inactive = false;
    Class2Inactive = false;
    pPortraitBorder->Hide();
    iPortrait->Picture()->Assign(nullptr);
    iPortrait->Hide();
}

// Orders two rows by their first sub-item and, when those are equal, by the second. The column and
// data arguments are ignored, so the order is the same for either list.
void TfrmFrame::ListViewCompare(TObject*, TListItem* Item1, TListItem* Item2, int, int& Compare)
{
    // A row with too few sub-items counts as having an empty text there, which puts it before rows
    // that have one.
    auto sub = [](TListItem* pItem, int n) {
        return pItem->SubItems()->Count() > n ? pItem->SubItems()->Strings(n) : AnsiString();
    };
    // Byte values, so that "10" sorts before "9" and "Zed" before "apple".
    Compare = strcmp(sub(Item1, 0), sub(Item2, 0));
    if (Compare == 0)
        Compare = strcmp(sub(Item1, 1), sub(Item2, 1));
    // strcmp promises only the sign of its result, so it is brought down to -1, 0 or 1.
    Compare = Compare < 0 ? -1 : (Compare > 0 ? 1 : 0);
}
