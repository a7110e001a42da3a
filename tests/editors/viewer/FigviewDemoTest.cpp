// The demo set's three characters through the window, as a new user would see them: opened
// through the Open command in the demo's own folder (built by tkpack; FIGVIEW_DEMO_DIR names it,
// and the suite is skipped without it), exported as text and printed to PDF through Qt's printer
// and read back with the poppler tools. The expected sheets are worked out by hand from the demo's
// tables (data/demo/rules), its talk-table texts (data/demo/tlk), its Language.txt and the
// characters' recipes (data/demo/characters), not taken from the window: the text export is
// compared byte for byte, and the PDF must hold every first-page value, every item and spell, and
// exactly one picture on its first page (the portrait at its size) when the character has one.
// FIGVIEW_SHOTS_DIR, when given, keeps the exports and printouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FigviewTestText.h"
#include "TempDir.h"
#include "TfrmFrame.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

// The lines of pdfimages -list for page nPage.
int ImagesOnPage(const std::string& sList, int nPage, std::string* psSize)
{
    std::istringstream in(sList);
    std::string sLine;
    int nCount = 0;
    while (std::getline(in, sLine)) {
        std::istringstream fields(sLine);
        int nLinePage = 0;
        int nNumber = 0;
        std::string sType;
        int nWidth = 0;
        int nHeight = 0;
        if (fields >> nLinePage >> nNumber >> sType >> nWidth >> nHeight && nLinePage == nPage) {
            ++nCount;
            *psSize = std::to_string(nWidth) + "x" + std::to_string(nHeight);
        }
    }
    return nCount;
}

// One character's sheet as worked out by hand.
struct SDemoSheet {
    const char* szFile;
    std::vector<std::string> aExport;      // the lines of the text export
    std::string sHitPoints;                // eHitPoints (current hit points and the bonus)
    std::vector<std::string> aPanels;      // per visible panel: level, experience, next-level label
    std::string sPortrait;                 // "110x170", or empty when the portrait is hidden
    std::vector<std::string> aPdf;         // texts the printout must hold
};

// The captions below are the demo talk table's texts at the references the window's labels take,
// the design captions where no text replaces them (AC, Hit Points, Ability Scores, STR ... CHR,
// Statistics, Thief Skills) and the demo Language.txt's values (One class, Class, Level, XP,
// Total, Pack, Count, Item, Spell book, Spell, Next level at, No longer advancing).
const std::vector<SDemoSheet>& DemoSheets()
{
    static const std::vector<SDemoSheet> aSheets = {
        // Harlo: human fighter of level 7 with kit 0x4001 (KITLIST row 1: title 121, description
        // 101), "CHR V2.0" so nothing is capped. Next level: FIGHTER at level 8, 128000. Hit-point
        // bonus: HPCONBON row 16 (CON 16), WARRIOR column 2, times 7 levels = 14. STR 18/42:
        // STRMOD row 18 (1 2 11 132) plus STRMODEX row 42 (0 1 1 84). DEX 15: DEXMOD row 15
        // (1 1 -1), AC 10 - 1. CHA 12: RMODCHR column 12 = 0. Lore 12 + LOREBON 10 (0) + 11 (0).
        // A fighter shows no thief skills. Items: the cap and the shield unidentified, the axe
        // identified, the broth once of each (one name, so one row of 2); sorted by name.
        { "HARLO.CHR",
            { "Name: Harlo Venn", "Race: Human", "Alignment: Lawful good", "Gender: Male", "", "One class",
                "Class: Lantern Guard\tLevel: 7\tXP: 100000", "", "AC: 9", "THAC0: 14", "Total Hit Points: 78",
                "", "Ability Scores", "STR: 18/42", "DEX: 15", "CON: 16", "INT: 10", "WIS: 11", "CHR: 12", "",
                "Bonuses of the scores", "To hit: 1", "Damage: 3", "Force doors: 12", "Carry limit: 216",
                "Missile bonus: 1", "Reaction bonus: 1", "Reaction: 0", "", "Statistics",
                "Attacks per round: 2", "Lore: 12", "Magic resistance: 0", "", "Saving throws",
                "Poison and death: 10", "Rods and wands: 12", "Turning to stone: 11", "Breath: 13",
                "Spells: 14", "", "Thief Skills", "Open locks: 0", "Find traps: 0", "Pick pockets: 0",
                "Move silently: 0", "Hide in shadows: 0", "See through illusions: 0", "Set traps: 0",
                "Backstab: 0", "",
                "Lantern Guard: a fighter of the road watch who carries a lantern and a heavy axe; a "
                "barbarian of the hills.",
                "", "Pack", "Count\tItem", "   2\t\tFlask of red broth", "   1\t\tHillwatch, the lantern axe",
                "   1\t\tIron cap", "   1\t\tRound shield", "", "Spell book", "Level\tSpell", "" },
            "72", { "Level 7", "Experience: 100000", "Next level at: 128000" }, "110x170",
            { "Harlo Venn", "Human", "Lawful good", "Male", "Lantern Guard", "100000", "78", "18/42",
                "Flask of red broth", "Hillwatch, the lantern axe", "Iron cap", "Round shield" } },
        // Ysolde: elf fighter/mage/thief 5/5/6 of 60,000 experience, 20,000 a class; "CHR V1.0"
        // tagged TK1.0 (60,000 <= 89,000), total under the cap. Next levels: FIGHTER 6 32000,
        // MAGE 6 40000, THIEF 7 40000. CON 14: no hit-point bonus. STR 14: STRMOD row 14 as it
        // stands. DEX 17: DEXMOD row 17 (2 2 -3). CHA 13: RMODCHR column 13 = 0. Lore 18 +
        // LOREBON 17 (20) + 10 (0). Thief skills: SKILLDEX row 17 (10 10 0 10 10 0 10) + SKILLRAC
        // ELF (5 -5 0 5 10 0 0) + her own (25 20 15 20 15 0 5); backstab BACKSTAB column 5 of the
        // fighter's level 5 = 3. Spells (level index + 1, then name): ward and spark at 1, veil 2.
        { "YSOLDE.CHR",
            { "Name: Ysolde Marrowind", "Race: Fenling", "Alignment: Chaotic neutral", "Gender: Female", "",
                "Several classes at once", "Class: Warrior\tLevel: 5\tXP: 20000",
                "Class: Mage\tLevel: 5\tXP: 20000", "Class: Thief\tLevel: 6\tXP: 20000", "", "AC: 7",
                "THAC0: 17", "Total Hit Points: 31", "", "Ability Scores", "STR: 14", "DEX: 17", "CON: 14",
                "INT: 17", "WIS: 10", "CHR: 13", "", "Bonuses of the scores", "To hit: 0", "Damage: 0",
                "Force doors: 8", "Carry limit: 62", "Missile bonus: 2", "Reaction bonus: 2", "Reaction: 0", "",
                "Statistics", "Attacks per round: 1", "Lore: 38", "Magic resistance: 0", "", "Saving throws",
                "Poison and death: 13", "Rods and wands: 11", "Turning to stone: 12", "Breath: 15",
                "Spells: 12", "", "Thief Skills", "Open locks: 25", "Find traps: 15", "Pick pockets: 40",
                "Move silently: 35", "Hide in shadows: 35", "See through illusions: 0", "Set traps: 15",
                "Backstab: x 3", "", "Fighter", "", "Mage", "", "Thief", "", "Pack", "Count\tItem",
                "   1\t\tFlask of red broth", "", "Spell book", "Level\tSpell", "  1\tSalt Ward",
                "  1\tSpark Needle", "  2\tVeil of Dust", "" },
            "27",
            { "Level 5", "Experience: 20000", "Next level at: 32000", "Level 5", "Experience: 20000",
                "Next level at: 40000", "Level 6", "Experience: 20000", "Next level at: 40000" },
            "110x170",
            { "Ysolde Marrowind", "Fenling", "Chaotic neutral", "Female", "Warrior", "Mage", "Thief", "20000",
                "31", "Flask of red broth", "Salt Ward", "Spark Needle", "Veil of Dust" } },
        // Dagmar: dwarf fighter/cleric with flag 0x8, so the fighter (level 6) is the former class:
        // its experience is XPLEVEL FIGHTER level 6, 32000, and it shows "No longer advancing";
        // the cleric (level 7) has the whole 60,000 and next level CLERIC 8, 96000. "CHR V2.1":
        // nothing capped. Kit 0x4000: none. Hit points: HPCONBON row 17 WARRIOR column 3 (class 8),
        // fighter 3 x 6 = 18, plus the cleric's 7 - 6 = 1 level more, 3: 21. STR 17: STRMOD row
        // 17 (1 1 10 108). DEX 11: DEXMOD row 11 (0 0 0). Lore 8 + LOREBON 9 (0) + 16 (15).
        // No portrait.
        { "DAGMAR.CHR",
            { "Name: Dagmar Oakhelm", "Race: Marshling", "Alignment: Neutral good", "Gender: Male", "",
                "A former and a new class", "Class: Warrior\tLevel: 6\tXP: 32000",
                "Class: Cleric\tLevel: 7\tXP: 60000", "", "AC: 10", "THAC0: 15", "Total Hit Points: 76", "",
                "Ability Scores", "STR: 17", "DEX: 11", "CON: 17", "INT: 9", "WIS: 16", "CHR: 10", "",
                "Bonuses of the scores", "To hit: 1", "Damage: 1", "Force doors: 10", "Carry limit: 108",
                "Missile bonus: 0", "Reaction bonus: 0", "Reaction: 0", "", "Statistics",
                "Attacks per round: 1", "Lore: 23", "Magic resistance: 0", "", "Saving throws",
                "Poison and death: 9", "Rods and wands: 11", "Turning to stone: 10", "Breath: 13",
                "Spells: 12", "", "Thief Skills", "Open locks: 0", "Find traps: 0", "Pick pockets: 0",
                "Move silently: 0", "Hide in shadows: 0", "See through illusions: 0", "Set traps: 0",
                "Backstab: 0", "", "Fighter", "", "Cleric", "", "Pack", "Count\tItem",
                "   1\t\tHillwatch, the lantern axe", "   1\t\tRound shield", "", "Spell book", "Level\tSpell",
                "" },
            "70",
            { "Level 6", "Experience: 32000", "No longer advancing", "Level 7", "Experience: 60000",
                "Next level at: 96000" },
            "",
            { "Dagmar Oakhelm", "Marshling", "Neutral good", "Warrior", "Cleric", "60000", "76", "17",
                "Hillwatch, the lantern axe", "Round shield" } },
    };
    return aSheets;
}

TEST(FigviewDemoTest, TheDemoCharactersShowExportAndPrint)
{
    const char* szDemo = getenv("FIGVIEW_DEMO_DIR");
    if (szDemo == nullptr || *szDemo == 0)
        GTEST_SKIP() << "FIGVIEW_DEMO_DIR names no demo set";
    const std::string sDemo = szDemo;
    const std::string sOldDir(GetCurrentDir());
    ASSERT_TRUE(SetCurrentDir(sDemo.c_str()));
    TempDir out;
    SetVclExeName((out.Path() + "/Figview").c_str());
    std::unique_ptr<TfrmFrame> pForm(new TfrmFrame(nullptr));
    pForm->DoCreate();
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());
    bool bPoppler = true;
    // The exports and printouts stay in FIGVIEW_SHOTS_DIR when it is given (scripts/demo).
    std::string sKeep = out.Path();
    if (const char* szKeep = getenv("FIGVIEW_SHOTS_DIR"); szKeep != nullptr && *szKeep != 0) {
        sKeep = szKeep;
        mkdir(sKeep.c_str(), 0777);
    }

    for (const SDemoSheet& sheet : DemoSheets()) {
        SCOPED_TRACE(sheet.szFile);
        const std::string sPath = sDemo + "/characters/" + sheet.szFile;
        const std::string sBytes = ReadFile(sPath);
        SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
            *psPath = sPath.c_str();
            return true;
        });
        pForm->actOpen->Execute();
        SetVclFileDialogHook(nullptr);
        for (const auto& box : VclTakeRecordedBoxes())
            ADD_FAILURE() << box.sText;
        ASSERT_EQ(std::string(pForm->Caption()), "Tavrel Character Sheet v1.0.0.0 - " + std::string(sheet.szFile));

        // What only the window shows: the current hit points, the panels' labels, the portrait.
        EXPECT_EQ(std::string(pForm->eHitPoints->Text()), sheet.sHitPoints);
        TPanel* aPanels[] = { pForm->pClass1, pForm->pClass2, pForm->pClass3 };
        TLabel* aLevel[] = { pForm->lLevel1, pForm->lLevel2, pForm->lLevel3 };
        TLabel* aExperience[] = { pForm->lExperience1, pForm->lExperience2, pForm->lExperience3 };
        TLabel* aNext[] = { pForm->lNextLevel1, pForm->lNextLevel2, pForm->lNextLevel3 };
        const size_t nPanels = sheet.aPanels.size() / 3;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(aPanels[k]->Visible(), k < nPanels) << "panel " << k + 1;
            if (k >= nPanels)
                continue;
            EXPECT_EQ(std::string(aLevel[k]->Caption()), sheet.aPanels[3 * k]);
            EXPECT_EQ(std::string(aExperience[k]->Caption()), sheet.aPanels[3 * k + 1]);
            EXPECT_EQ(std::string(aNext[k]->Caption()), sheet.aPanels[3 * k + 2]);
        }
        EXPECT_EQ(pForm->iPortrait->Visible(), !sheet.sPortrait.empty());
        EXPECT_EQ(pForm->pPortraitBorder->Visible(), !sheet.sPortrait.empty());
        if (!sheet.sPortrait.empty()) {
            EXPECT_EQ(std::to_string(pForm->iPortrait->Picture()->Width()) + "x"
                    + std::to_string(pForm->iPortrait->Picture()->Height()),
                sheet.sPortrait);
            EXPECT_EQ(pForm->pPortraitBorder->Width(), pForm->iPortrait->Picture()->Width() + 16);
            EXPECT_EQ(pForm->pPortraitBorder->Height(), pForm->iPortrait->Picture()->Height() + 16);
        }

        // The text export, byte for byte.
        const std::string sText = sKeep + "/" + sheet.szFile + ".txt";
        SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
            *psPath = sText.c_str();
            return true;
        });
        pForm->actSaveAs->Execute();
        SetVclFileDialogHook(nullptr);
        EXPECT_EQ(ReadFile(sText), Lines(sheet.aExport));

        // The printout.
        const std::string sPdf = sKeep + "/" + sheet.szFile + ".pdf";
        SetVclPrintAnswer(VclPrintAnswer::Pdf, sPdf);
        pForm->actPrint->Execute();
        SetVclPrintAnswer(VclPrintAnswer::Cancel);
        for (const auto& box : VclTakeRecordedBoxes())
            ADD_FAILURE() << box.sText;
        EXPECT_EQ(ReadFile(sPath), sBytes) << "the character file changed";
        const std::string sInfo = CommandOutput("pdfinfo '" + sPdf + "' 2>/dev/null");
        if (sInfo.empty()) {
            bPoppler = false;
            continue;
        }
        const size_t nPages = sInfo.find("Pages:");
        ASSERT_NE(nPages, std::string::npos);
        EXPECT_EQ(std::stoi(sInfo.substr(nPages + 6)), 3);
        const std::string sPdfText = CommandOutput("pdftotext -layout '" + sPdf + "' - 2>/dev/null");
        for (const std::string& s : sheet.aPdf)
            EXPECT_NE(sPdfText.find(s), std::string::npos) << s;
        std::string sSize;
        const int nImages = ImagesOnPage(CommandOutput("pdfimages -list '" + sPdf + "' 2>/dev/null"), 1, &sSize);
        EXPECT_EQ(nImages, sheet.sPortrait.empty() ? 0 : 1);
        if (!sheet.sPortrait.empty()) {
            EXPECT_EQ(sSize, sheet.sPortrait);
        }
    }
    pForm.reset();
    SetVclExeName("");
    SetCurrentDir(sOldDir.c_str());
    if (!bPoppler)
        GTEST_SKIP() << "the poppler tools are not installed: the printouts were not read back";
}

} // namespace
