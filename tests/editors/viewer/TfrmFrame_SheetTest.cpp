// Tests of the character sheet: what every control shows for the three fixture characters, and
// the rules behind the values (strength, thief skills, lore, names, portrait, list order, the
// version tag and experience caps, kits, the hit-point bonus, and errors that stop the fill).
#include <gtest/gtest.h>

#include <memory>

#include "CResRetrieve.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

// Gives each test a fresh folder of game files and a form made from it. A test opens a stock
// character, or changes a copy of Arden and passes it to Open, then reads the form's controls.
// Message boxes are recorded outside the fixture, so a test that provokes one has to take it
// before the next check.
class TfrmFrameSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder comes first because it makes the form.
        m_pFolder = std::make_unique<TfrmFrameTestFolder>();
        m_pForm.reset(m_pFolder->MakeForm());
        // Drops whatever was recorded while the form was made, so that later checks see only the
        // boxes of the test itself.
        VclTakeRecordedBoxes();
    }
    void TearDown() override
    {
        // The form goes before the folder it was made from, the reverse of SetUp.
        m_pForm.reset();
        m_pFolder.reset();
    }

    // Opens a variant of a character; answers whether it opened.
    bool Open(const CCreWriter::SCreature& cre, const char* szSignature = "CHR V2.0")
    {
        // Each variant is written under the same file name, so a loop of cases reopens one path
        // with new contents on the same form. Values left over from the case before would
        // therefore show up as failures.
        const std::string sPath = m_pFolder->WriteCharacter("VARIANT.CHR", "Variant", cre, szSignature);
        return m_pForm->OpenCharacterFile(sPath.c_str());
    }
    // The std::string makes EXPECT_EQ compare characters when the other side is a literal.
    std::string Text(TControl* pControl) { return std::string(pControl->Text()); }

    // Declared before the form, so that it also outlives the form when the members are destroyed.
    std::unique_ptr<TfrmFrameTestFolder> m_pFolder;
    std::unique_ptr<TfrmFrame> m_pForm;
};

// Names are expected as "#" and a number, which pins the entry that was chosen and not its
// wording.
TEST_F(TfrmFrameSheetTest, ArdenShowsEveryValue)
{
    TfrmFrame& f = *m_pForm;
    ASSERT_TRUE(f.OpenCharacterFile(m_pFolder->Path("characters/ARDEN.CHR").c_str()));
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());
    EXPECT_EQ(Text(f.eName), "Arden");
    EXPECT_EQ(Text(f.eAlign), "#1102");
    EXPECT_EQ(Text(f.eRace), "#1096");
    EXPECT_EQ(Text(f.eGender), "#1050");
    EXPECT_EQ(std::string(f.lClassType->Caption()), "Single Class");
    // One panel per class: a single class shows the first and hides the other two.
    EXPECT_TRUE(f.pClass1->Visible());
    EXPECT_FALSE(f.pClass2->Visible());
    EXPECT_FALSE(f.pClass3->Visible());
    EXPECT_EQ(std::string(f.lClass1->Caption()), "#2001");
    EXPECT_EQ(std::string(f.lLevel1->Caption()), "Level 7");
    EXPECT_EQ(std::string(f.lExperience1->Caption()), "Experience: 100000");
    EXPECT_EQ(std::string(f.lNextLevel1->Caption()), "Next Level: 128000");
    EXPECT_EQ(Text(f.mAbilities1), "#1001");

    // Hit points include the constitution bonus: Arden has 50 of 60, and 7 levels at 3 points each
    // add 21, which gives 71 and 81. Strength 18/50 adds STRMODEX row 50 (1, 3, 1, 35) to the
    // values of a plain 18 (1, 2, 3, 150), which gives 2, 5, 4 and 185.
    const std::vector<std::pair<TEdit*, const char*>> aValues = { { f.eHitPoints, "71" },
        { f.eHitPointsMax, "81" }, { f.eSTR, "18/50" }, { f.eDEX, "16" }, { f.eCON, "17" }, { f.eINT, "16" },
        { f.eWIS, "12" }, { f.eCHR, "13" }, { f.eHit, "2" }, { f.eDamage, "5" }, { f.eOpenDoors, "4" },
        { f.eWeightAllowance, "185" }, { f.eArmor, "8" }, { f.eMissile, "1" }, { f.eReactionAdjust, "1" },
        { f.eReaction, "3" }, { f.eTHACO, "14" }, { f.eNumberAttacks, "2" }, { f.eMagicResistance, "-5" },
        { f.eLore, "15" }, { f.eDeath, "11" }, { f.eWand, "12" }, { f.ePoly, "13" }, { f.eBreath, "14" },
        { f.eSpells, "15" }, { f.eOpenLocks, "0" }, { f.eFindTraps, "0" }, { f.ePickPockets, "0" },
        { f.eMoveSilently, "0" }, { f.eHideInShadows, "0" }, { f.eDetectIllusions, "0" },
        { f.eSetTraps, "0" }, { f.eBackstab, "0" } };
    for (const auto& value : aValues)
        EXPECT_EQ(Text(value.first), value.second) << std::string(value.first->Name());

    // The last number of a row is its icon. The third and fourth items share icon 2, so four rows
    // need only three pictures in the image list.
    const std::vector<SListRow> aItems
        = { { "#5001", "1", 0 }, { "#5010", "2", 1 }, { "#5020", "1", 2 }, { "#5030", "1", 2 } };
    EXPECT_EQ(ListRows(f.lvInventory), aItems);
    EXPECT_EQ(f.ilInventory->Count(), 3);
    // Column 0 has no caption; the two texts of a row stand under columns 1 and 2.
    EXPECT_EQ(std::string(f.lvInventory->Column(0)->Caption()), "");
    EXPECT_EQ(std::string(f.lvInventory->Column(1)->Caption()), "Item");
    EXPECT_EQ(std::string(f.lvInventory->Column(2)->Caption()), "Quantity");
    EXPECT_EQ(f.lvSpells->ItemCount(), 0);

    EXPECT_TRUE(f.iPortrait->Visible());
    EXPECT_TRUE(f.pPortraitBorder->Visible());
    EXPECT_EQ(f.iPortrait->Picture()->Width(), 110);
    EXPECT_EQ(f.iPortrait->Picture()->Height(), 170);
    // The border is 16 larger than the picture in both directions: 110 + 16 = 126 and 170 + 16 =
    // 186.
    EXPECT_EQ(f.pPortraitBorder->Width(), 126);
    EXPECT_EQ(f.pPortraitBorder->Height(), 186);

    // The title shows the bare file name, without the "characters" folder it was opened from.
    EXPECT_EQ(std::string(f.Caption()), "Test Viewer v1.0.0.0 - ARDEN.CHR");
    EXPECT_TRUE(f.actClose->Enabled());
    EXPECT_TRUE(f.actSaveAs->Enabled());
    EXPECT_TRUE(f.actPrint->Enabled());
    // Opening alone does not enable Save, while Save As, Print and Close become available at once.
    EXPECT_FALSE(f.actSave->Enabled());
}

TEST_F(TfrmFrameSheetTest, SelkaHasThreeClassesSpellsAndAFolderPortrait)
{
    TfrmFrame& f = *m_pForm;
    ASSERT_TRUE(f.OpenCharacterFile(m_pFolder->Path("characters/SELKA.CHR").c_str()));
    EXPECT_EQ(std::string(f.lClassType->Caption()), "#19721");
    // These arrays line up the controls of the three class panels, so index k means the same class
    // in the controls, in the expected texts and in ClassXP and ClassKit.
    TLabel* apClass[3] = { f.lClass1, f.lClass2, f.lClass3 };
    TLabel* apNext[3] = { f.lNextLevel1, f.lNextLevel2, f.lNextLevel3 };
    TMemo* apMemo[3] = { f.mAbilities1, f.mAbilities2, f.mAbilities3 };
    const char* aszClass[3] = { "#16799", "#9987", "#1082" };
    const char* aszNext[3] = { "Next Level: 32000", "Next Level: 40000", "Next Level: 40000" };
    const char* aszMemo[3] = { "#9556", "#9563", "#9561" };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(std::string(apClass[k]->Caption()), aszClass[k]);
        EXPECT_EQ(std::string(apNext[k]->Caption()), aszNext[k]);
        EXPECT_EQ(Text(apMemo[k]), aszMemo[k]);
        // The classes have equal shares, because a multiclass total is divided among them before
        // it is shown.
        EXPECT_EQ(std::string(f.ClassXP[k]), "30000");
        EXPECT_EQ(std::string(f.ClassKit[k]), "");
    }
    EXPECT_EQ(f.GetVersionTag(), "TK1.5");
    EXPECT_EQ(Text(f.eHitPoints), "46");
    EXPECT_EQ(Text(f.eHitPointsMax), "50");
    TEdit* apSkills[7] = { f.ePickPockets, f.eOpenLocks, f.eFindTraps, f.eMoveSilently, f.eHideInShadows,
        f.eDetectIllusions, f.eSetTraps };
    const char* aszSkills[7] = { "30", "20", "10", "20", "20", "0", "0" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Text(apSkills[i]), aszSkills[i]) << i;
    // Backstab is shown as a multiplier, unlike the plain numbers of the other skills; a class
    // without it shows "0".
    EXPECT_EQ(Text(f.eBackstab), "x 3");
    // Rows are ordered by level and then by name, but the icon number stays with its spell, hence
    // 0, 2, 1 down the list.
    const std::vector<SListRow> aSpells = { { "1", "#6001", 0 }, { "1", "#6003", 2 }, { "2", "#6002", 1 } };
    EXPECT_EQ(ListRows(f.lvSpells), aSpells);
    EXPECT_EQ(f.ilSpells->Count(), 3);
    EXPECT_EQ(std::string(f.lvSpells->Column(1)->Caption()), "Level");
    EXPECT_EQ(std::string(f.lvSpells->Column(2)->Caption()), "Spell");
    EXPECT_TRUE(f.iPortrait->Visible());
    EXPECT_EQ(f.iPortrait->Picture()->Width(), 110);
}

TEST_F(TfrmFrameSheetTest, TovanIsADualClassWithoutPortrait)
{
    TfrmFrame& f = *m_pForm;
    ASSERT_TRUE(f.OpenCharacterFile(m_pFolder->Path("characters/TOVAN.CHR").c_str()));
    EXPECT_EQ(std::string(f.lClassType->Caption()), "#19722");
    EXPECT_EQ(std::string(f.lClass1->Caption()), "#16799");
    EXPECT_EQ(std::string(f.lExperience1->Caption()), "Experience: 16000");
    // The class left behind has no next level, so its line says "Inactive"; only the second class
    // still advances.
    EXPECT_EQ(std::string(f.lNextLevel1->Caption()), "Inactive");
    EXPECT_EQ(std::string(f.lClass2->Caption()), "#1079");
    EXPECT_EQ(std::string(f.lExperience2->Caption()), "Experience: 40000");
    EXPECT_EQ(std::string(f.lNextLevel2->Caption()), "Next Level: 48000");
    EXPECT_EQ(Text(f.eHitPoints), "63");
    EXPECT_FALSE(f.iPortrait->Visible());
    EXPECT_FALSE(f.pPortraitBorder->Visible());
}

TEST_F(TfrmFrameSheetTest, StrengthLoreAndSkills)
{
    struct SCase {
        BYTE nStrength, nBonus;
        const char *szSTR, *szHit, *szDamage, *szDoors, *szWeight;
    };
    // STRMODEX row r: r/50, 3r/50, r/50, 7r/10.
    const SCase aStrength[]
        = { { 18, 100, "18/00", "3", "8", "5", "220" }, { 18, 5, "18/5", "1", "2", "3", "153" },
              { 18, 0, "18", "1", "2", "3", "150" }, { 17, 50, "17", "0", "1", "2", "100" } };
    // A strength of 18 adds the STRMODEX row of its bonus to the plain values 1, 2, 3, 150. Row
    // 100 gives 1+2, 2+6, 3+2 and 150+70, so 3, 8, 5, 220; row 5 rounds down to 0, 0, 0, 3 and
    // changes only the weight. Bonus 100 is written "00", and bonus 0 leaves out the slash.
    for (const SCase& c : aStrength) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        // The ability bytes run strength, strength bonus, intelligence, wisdom, dexterity,
        // constitution. The bonus has its own slot, so the case of 17 with bonus 50 can show that
        // it is ignored below 18.
        cre.aAbilities[0] = c.nStrength;
        cre.aAbilities[1] = c.nBonus;
        ASSERT_TRUE(Open(cre));
        EXPECT_EQ(Text(m_pForm->eSTR), c.szSTR);
        EXPECT_EQ(Text(m_pForm->eHit), c.szHit) << c.szSTR;
        EXPECT_EQ(Text(m_pForm->eDamage), c.szDamage) << c.szSTR;
        EXPECT_EQ(Text(m_pForm->eOpenDoors), c.szDoors) << c.szSTR;
        EXPECT_EQ(Text(m_pForm->eWeightAllowance), c.szWeight) << c.szSTR;
    }

    // Thief skills of an elf of DEX 16 with Arden's own skills, by class.
    struct SSkills {
        BYTE nClass, nDex, nRace;
        // In the order of apSkills below: pick pockets, open locks, find traps, move silently,
        // hide in shadows, detect illusions, set traps.
        const char* aszSkills[7];
        const char* szBackstab;
    };
    // The creature's own skills stay the same, so the zeros show which skills a class may use:
    // class 5 keeps only pick pockets, class 12 only move silently. Dexterity 26 gives the same
    // skills as 8, so a value beyond the table adds nothing, while 16 raises open locks from 10 to
    // 20.
    const SSkills aSkills[] = { { 4, 16, 2, { "30", "20", "10", "20", "20", "0", "0" }, "x 3" },
        { 5, 16, 2, { "30", "0", "0", "0", "0", "0", "0" }, "0" },
        { 12, 16, 2, { "0", "0", "0", "20", "0", "0", "0" }, "0" },
        { 20, 16, 2, { "0", "0", "10", "20", "20", "0", "0" }, "0" },
        { 2, 16, 2, { "0", "0", "0", "0", "0", "0", "0" }, "0" },
        { 4, 8, 2, { "25", "10", "10", "15", "15", "0", "0" }, "x 3" },
        { 4, 26, 2, { "25", "10", "10", "15", "15", "0", "0" }, "x 3" },
        { 4, 16, 6, { "25", "25", "10", "15", "10", "0", "0" }, "x 3" } };
    for (const SSkills& c : aSkills) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nClass = c.nClass;
        cre.aLevels[0] = 5;
        cre.aAbilities[4] = c.nDex;
        cre.nRace = c.nRace;
        // DEXMOD has no row 26: the skills are filled before the fill stops there.
        VclGuard([&] { Open(cre); });
        // The dexterity 26 case leaves an error box behind, which must not reach a later check.
        VclTakeRecordedBoxes();
        TEdit* apSkills[7] = { m_pForm->ePickPockets, m_pForm->eOpenLocks, m_pForm->eFindTraps,
            m_pForm->eMoveSilently, m_pForm->eHideInShadows, m_pForm->eDetectIllusions, m_pForm->eSetTraps };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Text(apSkills[i]), c.aszSkills[i])
                << int(c.nClass) << " race " << int(c.nRace) << " skill " << i;
        EXPECT_EQ(Text(m_pForm->eBackstab), c.szBackstab);
    }

    // Lore: INT 3 and WIS 3 take 10 each; a negative total shows 0.
    CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
    // Arden's usual lore is 15, so a loss of 20 takes the total below zero.
    cre.aAbilities[2] = 3;
    cre.aAbilities[3] = 3;
    ASSERT_TRUE(Open(cre));
    EXPECT_EQ(Text(m_pForm->eLore), "0");
}

TEST_F(TfrmFrameSheetTest, NamesOfAlignmentsRacesAndGenders)
{
    // The names do not follow the codes in sequence: 0x12 gives 1104 and 0x13 gives 1103. An
    // unknown code such as 0x44 leaves the field blank and the file still opens.
    const std::pair<BYTE, const char*> aAlignments[]
        = { { 0x11, "#1102" }, { 0x12, "#1104" }, { 0x13, "#1103" }, { 0x21, "#1105" }, { 0x22, "#1106" },
              { 0x23, "#1107" }, { 0x31, "#1108" }, { 0x32, "#1109" }, { 0x33, "#1110" }, { 0x44, "" } };
    for (const auto& c : aAlignments) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nAlignment = c.first;
        ASSERT_TRUE(Open(cre));
        EXPECT_EQ(Text(m_pForm->eAlign), c.second);
    }
    // Indexed by race minus one. Race 6 takes 1099, out of sequence, and race 7 lies far outside
    // the run, so the number cannot be computed from the race.
    const char* aszRaces[7] = { "#1096", "#1097", "#1098", "#1100", "#1101", "#1099", "#53212" };
    for (BYTE nRace = 1; nRace <= 7; ++nRace) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nRace = nRace;
        // Only race 2 is given the second gender, which covers both gender names without another
        // loop.
        cre.nGender = nRace == 2 ? 2 : 1;
        ASSERT_TRUE(Open(cre));
        EXPECT_EQ(Text(m_pForm->eRace), aszRaces[nRace - 1]);
        EXPECT_EQ(Text(m_pForm->eGender), nRace == 2 ? "#1051" : "#1050");
    }
}

TEST_F(TfrmFrameSheetTest, PortraitLookups)
{
    // An "L" name without an "M" twin in the key: the file in "portraits"; a name only in the
    // override folder, a blank name and a name that leaves its folder: hidden.
    m_pFolder->Folder().AddOverride("ONLYOVR.bmp", std::vector<BYTE>(10, 0));
    // The visible case comes first, so the hidden ones also check that the picture of the
    // character before is taken down.
    const std::pair<const char*, bool> aCases[]
        = { { "SELKAL", true }, { "ONLYOVR", false }, { "", false }, { "..\\X", false } };
    for (const auto& c : aCases) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.sLargePortrait = c.first;
        // A portrait that cannot be found hides the picture but does not stop the file from
        // opening.
        ASSERT_TRUE(Open(cre));
        EXPECT_EQ(m_pForm->iPortrait->Visible(), c.second) << c.first;
        EXPECT_EQ(m_pForm->pPortraitBorder->Visible(), c.second) << c.first;
    }
}

TEST_F(TfrmFrameSheetTest, ListOrderComparesBytes)
{
    TListView list(nullptr);
    // The comparison reads the two sub-items, so the rows are built with those alone and need no
    // caption.
    auto row = [&](const char* sz0, const char* sz1) {
        TListItem* pItem = list.AddItem();
        pItem->SubItems()->Add(sz0);
        pItem->SubItems()->Add(sz1);
        return pItem;
    };
    TListItem* p9 = row("9", "a");
    TListItem* p10 = row("10", "b");
    TListItem* pApple = row("1", "apple");
    TListItem* pZed = row("1", "Zed");
    int nCompare = 0;
    // "10" sorts before "9" because the texts are compared and not their numbers: '1' is less than
    // '9'.
    m_pForm->ListViewCompare(nullptr, p10, p9, 0, nCompare);
    EXPECT_LT(nCompare, 0);
    // The first texts are equal, so the second decides; 'Z' comes before 'a' in byte order, which
    // a comparison that ignores case would reverse.
    m_pForm->ListViewCompare(nullptr, pZed, pApple, 0, nCompare);
    EXPECT_LT(nCompare, 0);
    // nCompare still holds the negative result of the last call, so the handler has to write the 0
    // itself.
    m_pForm->ListViewCompare(nullptr, pZed, pZed, 0, nCompare);
    EXPECT_EQ(nCompare, 0);
}

TEST_F(TfrmFrameSheetTest, VersionTagCapsExperience)
{
    struct SCase {
        const char* szSignature;
        BYTE nClass;
        BYTE aLevels[3];
        DWORD nXP;
        DWORD nFlags;
        const char* aszXP[2];
    };
    // With "CHR V1.0" the cap is 89000 at level 6 and 161000 at levels 7 and 9; "CHR V2.0" caps at
    // 2950000, and "CHR V2.1" leaves 3000000 alone. A multiclass total is capped first and then
    // halved: 200000 becomes 161000, then 80500 each. Flag 0x8 marks the first class as left
    // behind and 0x10 the second. That class shows the experience of its level (16000 for level 5,
    // 40000 for level 6), and the active one shows the capped total.
    const SCase aCases[] = {
        { "CHR V1.0", 2, { 6, 0, 0 }, 100000, 0, { "89000", "" } },
        { "CHR V1.0", 2, { 7, 0, 0 }, 100000, 0, { "100000", "" } },
        { "CHR V1.0", 2, { 6, 0, 0 }, 80000, 0, { "80000", "" } },
        { "CHR V1.0", 2, { 9, 0, 0 }, 3000000, 0, { "161000", "" } },
        { "CHR V2.0", 2, { 9, 0, 0 }, 3000000, 0, { "2950000", "" } },
        { "CHR V2.1", 2, { 9, 0, 0 }, 3000000, 0, { "3000000", "" } },
        { "CHR V1.0", 7, { 7, 7, 0 }, 200000, 0, { "80500", "80500" } },
        { "CHR V2.0", 7, { 7, 7, 0 }, 200000, 0, { "100000", "100000" } },
        { "CHR V1.0", 7, { 4, 4, 0 }, 100000, 0, { "44500", "44500" } },
        { "CHR V1.0", 7, { 5, 6, 0 }, 30000, 0x8, { "16000", "30000" } },
        { "CHR V1.0", 7, { 5, 6, 0 }, 95000, 0x8, { "16000", "89000" } },
        { "CHR V1.0", 7, { 5, 6, 0 }, 75000, 0x8, { "16000", "75000" } },
        { "CHR V1.0", 7, { 5, 8, 0 }, 150000, 0x8, { "16000", "150000" } },
        { "CHR V1.0", 7, { 5, 6, 0 }, 30000, 0x10, { "30000", "40000" } },
    };
    for (const SCase& c : aCases) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nClass = c.nClass;
        // With this value class 2 shows its plain name, not the kit that Arden has.
        cre.nKit = 0x4000;
        memcpy(cre.aLevels, c.aLevels, 3);
        cre.nXP = c.nXP;
        cre.nFlags = c.nFlags;
        ASSERT_TRUE(Open(cre, c.szSignature));
        EXPECT_EQ(std::string(m_pForm->ClassXP[0]), c.aszXP[0]) << c.szSignature << " " << c.nXP;
        EXPECT_EQ(std::string(m_pForm->ClassXP[1]), c.aszXP[1]) << c.szSignature << " " << c.nXP;
    }
}

TEST_F(TfrmFrameSheetTest, KitsByClass)
{
    struct SCase {
        BYTE nClass;
        DWORD nKit;
        const char* szClass1;
    };
    // With 0x4000 set, the low byte numbers the kit: 0x4013 holds 19 and gives "#2019". Other kits
    // have a bit of their own, such as 0x80 for "#2023". A kit that does not belong to the class
    // falls back to the class name, as 0x4005 does for class 3.
    const SCase aCases[] = { { 2, 0x4000, "#16799" }, { 1, 0x80, "#2023" }, { 3, 0x4013, "#2019" },
        { 3, 0x4005, "#1079" }, { 2, 0x40000000, "#2031" }, { 1, 0x80000000, "#2030" },
        { 2, 0x4004, "#16799" }, { 11, 0x401E, "#2030" } };
    for (const SCase& c : aCases) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nClass = c.nClass;
        cre.nKit = c.nKit;
        ASSERT_TRUE(Open(cre));
        EXPECT_EQ(std::string(m_pForm->lClass1->Caption()), c.szClass1) << int(c.nClass) << " " << c.nKit;
    }
    // A gnome thief and mage shows a kit for the class it fits; other races none.
    CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
    // Kit 0x400A is number 10. It fits only the second class, so the first one's entry stays
    // empty.
    cre.nRace = 6;
    cre.nClass = 13;
    cre.nKit = 0x400A;
    cre.aLevels[1] = 5;
    ASSERT_TRUE(Open(cre));
    EXPECT_EQ(std::string(m_pForm->ClassKit[0]), "");
    EXPECT_EQ(std::string(m_pForm->ClassKit[1]), "#2010");
    // Only the race changes between the two openings, so the kit's disappearance depends on
    // nothing else.
    cre.nRace = 2;
    ASSERT_TRUE(Open(cre));
    EXPECT_EQ(std::string(m_pForm->ClassKit[1]), "");
}

TEST_F(TfrmFrameSheetTest, HitPointBonus)
{
    struct SCase {
        BYTE nClass;
        BYTE aLevels[3];
        DWORD nFlags;
        int nBonus;
    };
    // Level 12 single classes: the fixture's XPLEVEL has no level 13 for the next-level line, so
    // the bonus is asked for directly (constitution 17).
    ASSERT_TRUE(m_pForm->OpenCharacterFile(m_pFolder->Path("characters/ARDEN.CHR").c_str()));
    // The bonus stops growing with level: class 2 gets 27 at level 12, nine levels at 3 points,
    // and classes 1 and 20 stop at 10. Class 0 gets none.
    const std::pair<int, int> aSingle[] = { { 2, 27 }, { 1, 10 }, { 20, 10 }, { 11, 9 }, { 0, 0 } };
    for (const auto& c : aSingle)
        EXPECT_EQ(m_pForm->GetConHitPointBonus(c.first, 12, c.first), c.second) << c.first;
    // Class 0 has to stay last, because the two checks after the loop read the form as this case
    // leaves it.
    const SCase aCases[] = { { 2, { 7, 0, 0 }, 0, 21 }, { 7, { 5, 6, 0 }, 0x10, 18 },
        { 13, { 4, 5, 0 }, 0, 4 }, { 0, { 5, 0, 0 }, 0, 0 } };
    for (const SCase& c : aCases) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.nClass = c.nClass;
        memcpy(cre.aLevels, c.aLevels, 3);
        cre.nFlags = c.nFlags;
        cre.nKit = 0x4000;
        ASSERT_TRUE(Open(cre));
        // 50 and 60 are Arden's current and maximum hit points before the bonus, which is added to
        // both.
        EXPECT_EQ(Text(m_pForm->eHitPoints), std::to_string(50 + c.nBonus)) << int(c.nClass);
        EXPECT_EQ(Text(m_pForm->eHitPointsMax), std::to_string(60 + c.nBonus)) << int(c.nClass);
    }
    EXPECT_FALSE(m_pForm->pClass1->Visible());
    EXPECT_EQ(std::string(m_pForm->lClassType->Caption()), "");
}

TEST_F(TfrmFrameSheetTest, TableErrorsStopTheFill)
{
    struct SCase {
        BYTE nDex, nCon, nClass;
        const char* szTable;
    };
    // Neither table has the row asked for: DEXMOD lacks dexterity 30 and HPCONBON lacks
    // constitution 0. The other values of each case are valid, so the named table is the only one
    // that can fail.
    const SCase aCases[] = { { 30, 17, 2, "DEXMOD" }, { 16, 0, 1, "HPCONBON" } };
    for (const SCase& c : aCases) {
        CCreWriter::SCreature cre = TfrmFrameTestFolder::Arden();
        cre.aAbilities[4] = c.nDex;
        cre.aAbilities[5] = c.nCon;
        cre.nClass = c.nClass;
        // The file is written outside the guard, so that only the opening can count as the
        // failure.
        const std::string sPath = m_pFolder->WriteCharacter("VARIANT.CHR", "Variant", cre, "CHR V2.0");
        // VclGuard answers true when nothing was thrown, hence the negation.
        bool bThrown = !VclGuard([&] { m_pForm->OpenCharacterFile(sPath.c_str()); });
        EXPECT_TRUE(bThrown);
        const auto aBoxes = VclTakeRecordedBoxes();
        // An assertion and not an expectation, because the next lines read the first box.
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_NE(std::string(aBoxes[0].sText).find(c.szTable), std::string::npos) << aBoxes[0].sText;
        // The flags may carry button bits as well, so only the icon bits are compared.
        EXPECT_EQ(aBoxes[0].nFlags & MB_ICONERROR, MB_ICONERROR);
        // The form counts as having no file, although the controls filled before the error keep
        // their values, as the name does.
        EXPECT_EQ(std::string(m_pForm->Caption()), "Test Viewer v1.0.0.0 - No File");
        EXPECT_FALSE(m_pForm->actPrint->Enabled());
        EXPECT_FALSE(m_pForm->actSaveAs->Enabled());
        EXPECT_EQ(Text(m_pForm->eName), "Variant");
        // Lore shows how far the fill got: it is set before DEXMOD is read but after HPCONBON. The
        // second case uses the same form, so its empty field also proves that the 15 of the first
        // case was cleared.
        EXPECT_EQ(Text(m_pForm->eLore), c.nDex == 30 ? "15" : "");
    }
}

} // namespace
