// The main window's tests' game folder.
#include "TfrmFrameTestFolder.h"

#include <cstring>

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "CItmWriter.h"
#include "CResRetrieve.h"
#include "CSplWriter.h"
#include "stream/CWriteStream.h"
#include "vcl/VclTestHooks.h"

#include <gtest/gtest.h>

namespace {

// A 2DA table: signature, default, the column names, then the rows.
std::string Table(const std::string& sColumns, const std::vector<std::string>& aRows)
{
    std::string s = "2DA V1.0\r\n0\r\n" + sColumns + "\r\n";
    for (const std::string& sRow : aRows)
        s += sRow + "\r\n";
    return s;
}

// Rows nFirst to nLast, each "r" followed by the words of fill(r).
template <class F> std::vector<std::string> NumberedRows(int nFirst, int nLast, F fill)
{
    std::vector<std::string> aRows;
    for (int r = nFirst; r <= nLast; ++r)
        aRows.push_back(std::to_string(r) + " " + fill(r));
    return aRows;
}

std::vector<BYTE> Sprite(BYTE nRed)
{
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    aPalette[4] = 0x10;
    aPalette[5] = 0x20;
    aPalette[6] = nRed;
    bam.SetPalette(aPalette);
    std::string sError;
    const BYTE aPixels[4] = { 1, 1, 1, 1 };
    EXPECT_TRUE(bam.AddPlainFrame(2, 2, 0, 0, aPixels, nullptr, sError)) << sError;
    EXPECT_TRUE(bam.AddSequence({ 0 }, sError)) << sError;
    CWriteStream out;
    EXPECT_TRUE(bam.Write(out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> Spell(DWORD nName, const std::string& sIcon)
{
    SSplFile spell;
    spell.nName = nName;
    spell.sIcon = sIcon;
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    return aBytes;
}

std::vector<BYTE> Item(DWORD nGeneric, DWORD nIdentified, const std::string& sIcon)
{
    SItmFile item;
    item.nGenericName = nGeneric;
    item.nIdentifiedName = nIdentified;
    item.sInventoryIcon = sIcon;
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CItmWriter::Build(item, aBytes, sError)) << sError;
    return aBytes;
}

// An 8-bit bitmap of nWidth × nHeight in one colour.
std::vector<BYTE> Portrait(DWORD nWidth, DWORD nHeight, BYTE nShade)
{
    std::vector<BYTE> aPalette(768, 0);
    aPalette[3] = nShade;
    aPalette[4] = 0x40;
    aPalette[5] = 0x80;
    std::vector<BYTE> aPixels(nWidth * nHeight, 1);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CBitmapWriter::Write8(nWidth, nHeight, aPalette.data(), aPixels.data(), out, sError))
        << sError;
    return out.Buffer();
}

const char* const LANGUAGE_KEYS[] = { "CantOpenFile", "InvalidFile", "Level", "Experience", "Inactive",
    "Item", "Quantity", "Spell", "Class", "XP", "Total", "Inventory", "InventoryCont", "SpellsList",
    "SpellsListCont", "Memorized", "lSpellBook", "CantOpenDialogTlk", "CloseTKII" };

} // namespace

TfrmFrameTestFolder::TfrmFrameTestFolder(DWORD nTexts, bool bWrite)
    : m_nTexts(nTexts)
{
    SetVclExeName((m_folder.Dir().Path() + "/Figview").c_str());

    m_aIds["CLASS"]
        = "IDS V1.0\r\n1 MAGE\r\n2 FIGHTER\r\n3 CLERIC\r\n4 THIEF\r\n5 BARD\r\n6 PALADIN\r\n"
          "7 FIGHTER_MAGE\r\n8 FIGHTER_CLERIC\r\n9 FIGHTER_THIEF\r\n10 FIGHTER_MAGE_THIEF\r\n11 DRUID\r\n"
          "12 RANGER\r\n13 MAGE_THIEF\r\n14 CLERIC_MAGE\r\n15 CLERIC_THIEF\r\n16 FIGHTER_DRUID\r\n"
          "17 FIGHTER_MAGE_CLERIC\r\n18 CLERIC_RANGER\r\n19 SORCERER\r\n20 MONK\r\n";
    m_aIds["RACE"]
        = "IDS V1.0\r\n1 HUMAN\r\n2 ELF\r\n3 HALF_ELF\r\n4 DWARF\r\n5 HALFLING\r\n6 GNOME\r\n7 HALFORC\r\n";
    m_aIds["GENDER"] = "IDS V1.0\r\n1 MALE\r\n2 FEMALE\r\n";
    m_aIds["ALIGN"]
        = "IDS V1.0\r\n0x11 LAWFUL_GOOD\r\n0x12 LAWFUL_NEUTRAL\r\n0x13 LAWFUL_EVIL\r\n0x21 NEUTRAL_GOOD\r\n"
          "0x22 NEUTRAL\r\n0x23 NEUTRAL_EVIL\r\n0x31 CHAOTIC_GOOD\r\n0x32 CHAOTIC_NEUTRAL\r\n0x33 "
          "CHAOTIC_EVIL\r\n";

    std::string sLevels;
    for (int c = 1; c <= 12; ++c)
        sLevels += (c > 1 ? " " : "") + std::to_string(c);
    m_aTables["XPLEVEL"] = Table(sLevels,
        { "MAGE 0 2500 5000 10000 20000 40000 80000 160000 320000 470000 620000 770000",
            "FIGHTER 0 2000 4000 8000 16000 32000 64000 128000 256000 376000 496000 616000",
            "CLERIC 0 1500 3000 6000 12000 24000 48000 96000 192000 282000 372000 462000",
            "THIEF 0 1250 2500 5000 10000 20000 40000 80000 160000 235000 310000 385000" });
    m_aTables["KITLIST"] = Table("ROWNAME LOWER MIXED HELP", NumberedRows(0, 31, [](int r) {
        return "K" + std::to_string(r) + " " + std::to_string(1000 + r) + " " + std::to_string(2000 + r) + " "
            + std::to_string(3000 + r);
    }));
    m_aTables["HPCONBON"] = Table("OTHER WARRIOR", NumberedRows(1, 25, [](int r) {
        return r == 17 ? std::string("1 3") : (r > 17 ? std::string("2 4") : std::string("0 0"));
    }));
    m_aTables["STRMOD"] = Table("TO_HIT DAMAGE DOORS WEIGHT", NumberedRows(0, 25, [](int r) {
        return r == 17 ? std::string("0 1 2 100")
                       : (r == 18 ? std::string("1 2 3 150") : std::string("0 0 0 0"));
    }));
    m_aTables["STRMODEX"] = Table("TO_HIT DAMAGE DOORS WEIGHT", NumberedRows(0, 100, [](int r) {
        return r == 50 ? std::string("1 3 1 35") : std::string("0 0 0 0");
    }));
    m_aTables["DEXMOD"] = Table("REACTION MISSILE AC",
        NumberedRows(0, 25, [](int r) { return r == 16 ? std::string("1 1 -2") : std::string("0 0 0"); }));
    {
        std::string sRow = "0";
        for (int c = 1; c <= 25; ++c)
            sRow += " " + std::to_string(c - 10);
        std::string sColumns;
        for (int c = 1; c <= 25; ++c)
            sColumns += (c > 1 ? " " : "") + std::to_string(c);
        m_aTables["RMODCHR"] = Table(sColumns, { sRow });
    }
    m_aTables["SKILLDEX"] = Table("PP OL FT MS HS DI ST", NumberedRows(9, 25, [](int r) {
        return r == 16 ? std::string("5 10 0 5 5 0 0") : std::string("0 0 0 0 0 0 0");
    }));
    m_aTables["SKILLRAC"] = Table("PP OL FT MS HS DI ST", { "HUMAN 0 0 0 0 0 0 0", "ELF 5 -5 0 5 10 0 0" });
    // The thief row is line 3, the first row.
    m_aTables["BACKSTAB"] = Table("0 1 2 3 4 5 6 7 8 9 10", { "THIEF 1 2 2 2 2 3 3 3 3 4 4" });
    m_aTables["LOREBON"] = Table("BONUS", NumberedRows(1, 25, [](int r) {
        return r == 16 ? std::string("5") : (r == 3 ? std::string("-10") : std::string("0"));
    }));

    m_sLanguage = "[Character Viewer]\r\nApplicationName=Test Viewer\r\nSingleClass=Single Class\r\n"
                  "NextLevel=Next Level\r\nlInventory=Inventory\r\n";
    for (const char* szKey : LANGUAGE_KEYS)
        m_sLanguage += std::string(szKey) + "=" + szKey + "\r\n";

    // Spells, items, their icons and the portraits.
    m_folder.AddResource("SPWI101", CResRetrieve::TYPE_SPL, Spell(6001, "SPWI101C"));
    m_folder.AddResource("SPWI101B", CResRetrieve::TYPE_BAM, Sprite(0xB0));
    m_folder.AddResource("SPWI201", CResRetrieve::TYPE_SPL, Spell(6002, "SPWI201C"));
    m_folder.AddResource("SPWI201C", CResRetrieve::TYPE_BAM, Sprite(0xC1));
    m_folder.AddResource("SPWI102", CResRetrieve::TYPE_SPL, Spell(6003, "SPWI102C"));
    m_folder.AddResource("SPWI102C", CResRetrieve::TYPE_BAM, Sprite(0xC2));
    m_folder.AddResource("SWORD1", CResRetrieve::TYPE_ITM, Item(5000, 5001, "ISWORD1"));
    m_folder.AddResource("ISWORD1", CResRetrieve::TYPE_BAM, Sprite(0x51));
    m_folder.AddResource("POTN01", CResRetrieve::TYPE_ITM, Item(5010, 5010, "IPOTN01"));
    m_folder.AddResource("IPOTN01", CResRetrieve::TYPE_BAM, Sprite(0x52));
    m_folder.AddResource("SHLD01", CResRetrieve::TYPE_ITM, Item(5020, 5021, "ISHARED"));
    m_folder.AddResource("HELM01", CResRetrieve::TYPE_ITM, Item(5030, 5031, "ISHARED"));
    m_folder.AddResource("ISHARED", CResRetrieve::TYPE_BAM, Sprite(0x53));
    m_folder.AddResource("ARDENM", CResRetrieve::TYPE_BMP, Portrait(110, 170, 0x90));
    m_folder.WriteFile("portraits/SELKAL.bmp", Portrait(100, 150, 0x70));
    if (bWrite)
        Write();
}

TfrmFrameTestFolder::~TfrmFrameTestFolder()
{
    SetVclExeName("");
}

void TfrmFrameTestFolder::SetTable(const std::string& sName, const std::string& sText)
{
    m_aTables[sName] = sText;
}

void TfrmFrameTestFolder::SetIds(const std::string& sName, const std::string& sText)
{
    m_aIds[sName] = sText;
}

void TfrmFrameTestFolder::SetLanguage(const std::string& sText)
{
    m_sLanguage = sText;
}

void TfrmFrameTestFolder::Write()
{
    for (const auto& table : m_aTables)
        m_folder.AddResource(table.first, CResRetrieve::TYPE_2DA, table.second);
    for (const auto& ids : m_aIds)
        m_folder.AddResource(ids.first, CResRetrieve::TYPE_IDS, ids.second);
    m_folder.SetNumberedTexts(m_nTexts);
    m_folder.Write();
    if (!m_sLanguage.empty())
        m_folder.WriteFile("Language.txt", FigviewBytes(m_sLanguage));
    WriteCharacter("ARDEN.CHR", "Arden", Arden(), "CHR V2.0");
    WriteCharacter("SELKA.CHR", "Selka", Selka(), "CHR V1.0");
    WriteCharacter("TOVAN.CHR", "Tovan", Tovan(), "CHR V2.1");
}

void TfrmFrameTestFolder::SetByte(CCreWriter::SCreature& cre, DWORD nOffset, BYTE nValue)
{
    cre.aPatches.push_back(CCreWriter::SRawPatch { nOffset, { nValue } });
}

CCreWriter::SCreature TfrmFrameTestFolder::Arden()
{
    CCreWriter::SCreature cre;
    cre.nEffectVersion = 1;
    cre.nRace = 1;
    cre.nGender = 1;
    cre.nAlignment = 0x11;
    cre.nClass = 2;
    cre.nKit = 0x4001;
    cre.aLevels[0] = 7;
    cre.nXP = 100000;
    cre.nHitPoints = 50;
    cre.nMaxHitPoints = 60;
    const BYTE aAbilities[7] = { 18, 50, 16, 12, 16, 17, 13 };
    memcpy(cre.aAbilities, aAbilities, 7);
    cre.sLargePortrait = "ARDENL";
    SetByte(cre, 0x52, 14);
    SetByte(cre, 0x53, 2);
    for (DWORD i = 0; i < 5; ++i)
        SetByte(cre, 0x54 + i, static_cast<BYTE>(11 + i));
    SetByte(cre, 0x5D, static_cast<BYTE>(-5));
    SetByte(cre, 0x66, 10);
    SetByte(cre, 0x6A, 20); // pick pockets
    SetByte(cre, 0x67, 15); // open locks
    SetByte(cre, 0x69, 10); // find traps
    SetByte(cre, 0x68, 10); // move silently
    SetByte(cre, 0x45, 5); // hide in shadows
    cre.aItems.resize(5);
    cre.aItems[0].sName = "SWORD1";
    cre.aItems[0].nFlags = 1;
    cre.aItems[1].sName = "POTN01";
    cre.aItems[1].nFlags = 1;
    cre.aItems[2].sName = "POTN01";
    cre.aItems[3].sName = "SHLD01";
    cre.aItems[4].sName = "HELM01";
    return cre;
}

CCreWriter::SCreature TfrmFrameTestFolder::Selka()
{
    CCreWriter::SCreature cre = Arden();
    cre.aItems.clear();
    cre.nKit = 0;
    cre.nRace = 2;
    cre.nGender = 2;
    cre.nAlignment = 0x32;
    cre.nClass = 10;
    cre.aLevels[0] = 5;
    cre.aLevels[1] = 5;
    cre.aLevels[2] = 6;
    cre.nXP = 90000;
    cre.sLargePortrait = "SELKAL";
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPWI201", 1, 1),
        CCreWriter::KnownSpell("SPWI102", 0, 1), CCreWriter::KnownSpell("SPWI999", 0, 1) };
    return cre;
}

CCreWriter::SCreature TfrmFrameTestFolder::Tovan()
{
    CCreWriter::SCreature cre = Arden();
    cre.aItems.clear();
    cre.nRace = 4;
    cre.nClass = 8;
    cre.nFlags = 0x8;
    cre.aLevels[0] = 5;
    cre.aLevels[1] = 6;
    cre.nXP = 40000;
    cre.nKit = 0x4000;
    cre.sLargePortrait = "";
    return cre;
}

std::vector<BYTE> TfrmFrameTestFolder::CharacterBytes(
    const std::string& sName, const CCreWriter::SCreature& cre, const char* szSignature)
{
    std::vector<BYTE> aFile(100, 0);
    memcpy(aFile.data(), szSignature, strnlen(szSignature, 8));
    memcpy(aFile.data() + 8, sName.data(), sName.size() < 91 ? sName.size() : 91);
    std::vector<BYTE> aImage;
    std::string sError;
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, aImage, sError)) << sError;
    aFile.insert(aFile.end(), aImage.begin(), aImage.end());
    return aFile;
}

std::string TfrmFrameTestFolder::WriteCharacter(const std::string& sFile, const std::string& sName,
    const CCreWriter::SCreature& cre, const char* szSignature)
{
    m_folder.WriteFile("characters/" + sFile, CharacterBytes(sName, cre, szSignature));
    return Path("characters/" + sFile);
}

std::string TfrmFrameTestFolder::Path(const std::string& sRelative) const
{
    return m_folder.Dir().Path() + "/" + sRelative;
}

TfrmFrame* TfrmFrameTestFolder::MakeForm()
{
    auto* pForm = new TfrmFrame(nullptr);
    pForm->DoCreate();
    return pForm;
}

std::vector<SListRow> ListRows(TListView* pList)
{
    std::vector<SListRow> aRows;
    for (int i = 0; i < pList->ItemCount(); ++i) {
        TListItem* pItem = pList->Item(i);
        const TStringList* pSub = pItem->SubItems();
        aRows.push_back(SListRow { pSub->Count() > 0 ? std::string((*pSub)[0]) : std::string(),
            pSub->Count() > 1 ? std::string((*pSub)[1]) : std::string(), pItem->ImageIndex() });
    }
    return aRows;
}
