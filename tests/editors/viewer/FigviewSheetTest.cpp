// End to end on the offscreen platform: the three fixture characters opened through the Open
// command, every value control, the labels the fill sets, memos, panels, portrait, list rows
// with their images, the caption and the actions; the character files are left as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "FigviewTestText.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

// One character's expected window. The open test lays aTexts over the common values, so an entry
// is needed only where this character differs from them, and a control named in none of the maps
// must be empty.
struct SSheet {
    // Joined to the fixture's characters/ folder to open the file, and expected again, without any
    // folder, at the end of the window caption.
    const char* szFile;
    // Control name → its text or caption; the edits not listed show what Arden's abilities give.
    std::map<std::string, std::string> aTexts;
    // Entry k belongs to the form's pClass1, pClass2 and pClass3 in that order: { true, true,
    // false } expects the third panel hidden.
    bool aPanels[3];
    bool bPortrait;
    // Compared as a whole with what ListRows reads, so the number and order of rows count too; {}
    // demands an empty list.
    std::vector<SListRow> aSpells;
    std::vector<SListRow> aItems;
};

// The values Arden's scores, saves and statistics give; the others list their own.
const std::map<std::string, std::string> SHARED = { { "eSTR", "18/50" }, { "eDEX", "16" }, { "eCON", "17" },
    { "eINT", "16" }, { "eWIS", "12" }, { "eCHR", "13" }, { "eHit", "2" }, { "eDamage", "5" },
    { "eOpenDoors", "4" }, { "eWeightAllowance", "185" }, { "eArmor", "8" }, { "eMissile", "1" },
    { "eReactionAdjust", "1" }, { "eReaction", "3" }, { "eTHACO", "14" }, { "eNumberAttacks", "2" },
    { "eMagicResistance", "-5" }, { "eLore", "15" }, { "eDeath", "11" }, { "eWand", "12" }, { "ePoly", "13" },
    { "eBreath", "14" }, { "eSpells", "15" } };

// The size must match the number of names. A surplus name would not compile, but a missing one
// would leave a null pointer that the loop hands to FindComponent.
const char* const EDITS[37] = { "eName", "eAlign", "eRace", "eGender", "eSTR", "eDEX", "eCON", "eINT", "eWIS",
    "eCHR", "eHit", "eDamage", "eOpenDoors", "eWeightAllowance", "eMissile", "eReactionAdjust", "eReaction",
    "eArmor", "eHitPoints", "eHitPointsMax", "eTHACO", "eDeath", "eWand", "ePoly", "eBreath", "eSpells",
    "eOpenLocks", "eFindTraps", "ePickPockets", "eMoveSilently", "eHideInShadows", "eDetectIllusions",
    "eSetTraps", "eBackstab", "eNumberAttacks", "eLore", "eMagicResistance" };

// All of these are checked for every character, including labels of classes the character lacks,
// which must then be blank.
const char* const FILLED_LABELS[13] = { "lClassType", "lClass1", "lClass2", "lClass3", "lLevel1", "lLevel2",
    "lLevel3", "lExperience1", "lExperience2", "lExperience3", "lNextLevel1", "lNextLevel2", "lNextLevel3" };

TEST(FigviewSheetTest, OpensTheThreeCharactersThroughTheOpenCommand)
{
    // Starting values for the skill edits: Arden and Tovan keep all of them, while Selka's own
    // entries replace most, such as eBackstab "0" by "x 3".
    const std::map<std::string, std::string> ZERO_SKILLS = { { "eOpenLocks", "0" }, { "eFindTraps", "0" },
        { "ePickPockets", "0" }, { "eMoveSilently", "0" }, { "eHideInShadows", "0" },
        { "eDetectIllusions", "0" }, { "eSetTraps", "0" }, { "eBackstab", "0" } };
    // The order matters, because one form opens all three in turn. Tovan follows Selka, so her
    // third class label, third memo, spell rows and portrait must be gone again: he expects
    // lClass3 and mAbilities3 empty, no spells and bPortrait false.
    std::vector<SSheet> aSheets = {
        { "ARDEN.CHR",
            { { "eName", "Arden" }, { "eAlign", "#1102" }, { "eRace", "#1096" }, { "eGender", "#1050" },
                { "eHitPoints", "71" }, { "eHitPointsMax", "81" }, { "lClassType", "Single Class" },
                { "lClass1", "#2001" }, { "lLevel1", "Level 7" }, { "lExperience1", "Experience: 100000" },
                { "lNextLevel1", "Next Level: 128000" }, { "mAbilities1", "#1001" } },
            { true, false, false }, true, {},
            { { "#5001", "1", 0 }, { "#5010", "2", 1 }, { "#5020", "1", 2 }, { "#5030", "1", 2 } } },
        { "SELKA.CHR",
            { { "eName", "Selka" }, { "eAlign", "#1109" }, { "eRace", "#1097" }, { "eGender", "#1051" },
                { "eHitPoints", "46" }, { "eHitPointsMax", "50" }, { "eSTR", "15" }, { "eINT", "17" },
                { "eWIS", "11" }, { "eCHR", "14" }, { "eHit", "0" }, { "eDamage", "0" },
                { "eOpenDoors", "3" }, { "eWeightAllowance", "75" }, { "eReaction", "4" }, { "eTHACO", "17" },
                { "eNumberAttacks", "1" }, { "eMagicResistance", "0" }, { "eLore", "27" }, { "eDeath", "12" },
                { "eWand", "13" }, { "ePoly", "11" }, { "eBreath", "15" }, { "eSpells", "12" },
                { "eOpenLocks", "20" }, { "eFindTraps", "10" }, { "ePickPockets", "30" },
                { "eMoveSilently", "20" }, { "eHideInShadows", "20" }, { "eDetectIllusions", "0" },
                { "eSetTraps", "0" }, { "eBackstab", "x 3" }, { "lClassType", "#19721" },
                { "lClass1", "#16799" }, { "lClass2", "#9987" }, { "lClass3", "#1082" },
                { "lLevel1", "Level 5" }, { "lLevel2", "Level 5" }, { "lLevel3", "Level 6" },
                { "lExperience1", "Experience: 30000" }, { "lExperience2", "Experience: 30000" },
                { "lExperience3", "Experience: 30000" }, { "lNextLevel1", "Next Level: 32000" },
                { "lNextLevel2", "Next Level: 40000" }, { "lNextLevel3", "Next Level: 40000" },
                { "mAbilities1", "#9556" }, { "mAbilities2", "#9563" }, { "mAbilities3", "#9561" } },
            { true, true, true }, true, { { "1", "#6001", 0 }, { "1", "#6003", 2 }, { "2", "#6002", 1 } },
            {} },
        { "TOVAN.CHR",
            { { "eName", "Tovan" }, { "eAlign", "#1106" }, { "eRace", "#1100" }, { "eGender", "#1050" },
                { "eHitPoints", "63" }, { "eHitPointsMax", "70" }, { "eSTR", "17" }, { "eDEX", "12" },
                { "eINT", "10" }, { "eWIS", "15" }, { "eCHR", "9" }, { "eHit", "0" }, { "eDamage", "1" },
                { "eOpenDoors", "2" }, { "eWeightAllowance", "100" }, { "eArmor", "10" }, { "eMissile", "0" },
                { "eReactionAdjust", "0" }, { "eReaction", "-1" }, { "eTHACO", "16" },
                { "eNumberAttacks", "1" }, { "eMagicResistance", "0" }, { "eLore", "8" }, { "eDeath", "10" },
                { "eWand", "11" }, { "ePoly", "12" }, { "eBreath", "13" }, { "eSpells", "14" },
                { "lClassType", "#19722" }, { "lClass1", "#16799" }, { "lClass2", "#1079" },
                { "lLevel1", "Level 5" }, { "lLevel2", "Level 6" }, { "lExperience1", "Experience: 16000" },
                { "lExperience2", "Experience: 40000" }, { "lNextLevel1", "Inactive" },
                { "lNextLevel2", "Next Level: 48000" }, { "mAbilities1", "#9556" },
                { "mAbilities2", "#9559" } },
            { true, true, false }, false, {}, { { "#5001", "1", 0 }, { "#5020", "1", 1 } } },
    };

    // Declared before the form so that it is destroyed after it; the fixture folder outlives the
    // window that reads from it.
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    for (SSheet& sheet : aSheets) {
        const std::string sPath = folder.Path(std::string("characters/") + sheet.szFile);
        // Taken before the open, to be compared with the file once all checks have run.
        const std::string sBytes = ReadFile(sPath);
        // Answers the Open command's file dialog with this sheet's path. The lambda holds sPath by
        // reference, and sPath ends with this pass of the loop, so the hook must be removed before
        // then.
        SetVclFileDialogHook([&](const VclFileDialogCall&, AnsiString* psPath) {
            *psPath = sPath.c_str();
            return true;
        });
        // Drops boxes recorded earlier, so that the check after the command sees only those this
        // open raised.
        VclTakeRecordedBoxes();
        pForm->actOpen->Execute();
        SetVclFileDialogHook(nullptr);
        EXPECT_TRUE(VclTakeRecordedBoxes().empty()) << sheet.szFile;

        // Three layers, later ones winning: shared values, zero skills, the sheet's own. For Selka
        // eSTR goes from "18/50" to "15", while eDEX, which she doesn't list, stays "16".
        std::map<std::string, std::string> aTexts = SHARED;
        for (const auto& text : ZERO_SKILLS)
            aTexts[text.first] = text.second;
        for (const auto& text : sheet.aTexts)
            aTexts[text.first] = text.second;
        for (const char* szEdit : EDITS) {
            // The cast gives null for an unknown name as well as for a control of another type;
            // the assertion then ends the test before the pointer is used.
            auto* pEdit = dynamic_cast<TEdit*>(pForm->FindComponent(szEdit));
            ASSERT_NE(pEdit, nullptr) << szEdit;
            EXPECT_FALSE(pEdit->Enabled()) << szEdit;
            EXPECT_EQ(std::string(pEdit->Text()), aTexts[szEdit]) << sheet.szFile << " " << szEdit;
        }
        for (const char* szLabel : FILLED_LABELS) {
            auto* pLabel = dynamic_cast<TLabel*>(pForm->FindComponent(szLabel));
            ASSERT_NE(pLabel, nullptr) << szLabel;
            // operator[] yields an empty string for an absent name, so Arden's lClass2 is expected
            // to be blank rather than being skipped.
            EXPECT_EQ(std::string(pLabel->Caption()), aTexts[szLabel]) << sheet.szFile << " " << szLabel;
        }
        TPanel* apPanels[3] = { pForm->pClass1, pForm->pClass2, pForm->pClass3 };
        TMemo* apMemos[3] = { pForm->mAbilities1, pForm->mAbilities2, pForm->mAbilities3 };
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(apPanels[k]->Visible(), sheet.aPanels[k]) << sheet.szFile << " panel " << k + 1;
            // The memo's own Name() is the key, so a memo without an entry, like Arden's second,
            // must be empty.
            EXPECT_EQ(std::string(apMemos[k]->Text()), aTexts[std::string(apMemos[k]->Name())])
                << sheet.szFile;
        }
        EXPECT_EQ(pForm->iPortrait->Visible(), sheet.bPortrait) << sheet.szFile;
        EXPECT_EQ(pForm->pPortraitBorder->Visible(), sheet.bPortrait) << sheet.szFile;
        EXPECT_EQ(ListRows(pForm->lvSpells), sheet.aSpells) << sheet.szFile;
        EXPECT_EQ(ListRows(pForm->lvInventory), sheet.aItems) << sheet.szFile;
        EXPECT_EQ(std::string(pForm->Caption()), std::string("Test Viewer v1.0.0.0 - ") + sheet.szFile);
        EXPECT_TRUE(pForm->actClose->Enabled());
        EXPECT_TRUE(pForm->actSaveAs->Enabled());
        EXPECT_TRUE(pForm->actPrint->Enabled());
        EXPECT_TRUE(pForm->actOpen->Enabled());
        // Save and New stay disabled even with a character open, unlike Save As.
        EXPECT_FALSE(pForm->actSave->Enabled());
        EXPECT_FALSE(pForm->actNew->Enabled());
        EXPECT_EQ(ReadFile(sPath), sBytes) << sheet.szFile;
    }
}

TEST(FigviewSheetTest, PrintsArdenToPdf)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    // Opens directly, without the dialog hook; nothing after this makes sense without a character,
    // hence the assertion.
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    const std::string sPdf = folder.Path("arden.pdf");
    SetVclPrintAnswer(VclPrintAnswer::Pdf, sPdf);
    pForm->actPrint->Execute();
    // The answer is set outside the form and would outlast this test, so it is put back to Cancel.
    SetVclPrintAnswer(VclPrintAnswer::Cancel);
    // If no PDF was written, ReadFile gives "" and this comparison fails.
    ASSERT_EQ(ReadFile(sPdf).substr(0, 5), "%PDF-");
    const std::string sInfo = CommandOutput("pdfinfo '" + sPdf + "' 2>/dev/null");
    // With the tool absent, the shell's message goes to /dev/null and the output is empty, so the
    // remaining checks are skipped.
    if (sInfo.empty())
        GTEST_SKIP() << "pdfinfo is not installed";
    const size_t nPages = sInfo.find("Pages:");
    ASSERT_NE(nPages, std::string::npos) << sInfo;
    // 6 is the length of "Pages:"; stoi passes over the blanks that follow and stops after the
    // digits.
    EXPECT_EQ(std::stoi(sInfo.substr(nPages + 6)), 3) << sInfo;
    const std::string sText = CommandOutput("pdftotext -layout '" + sPdf + "' - 2>/dev/null");
    for (const char* szText : { "Arden", "#1047:", "#1096", "18/50", "185", "#2001", "100000", "#5001",
             "#5030", "#1001", "SpellsList" })
        EXPECT_NE(sText.find(szText), std::string::npos) << szText;
    const std::string sImages = CommandOutput("pdfimages -list '" + sPdf + "' 2>/dev/null");
    // Looks for the portrait's width and height in neighbouring columns; the blanks around them
    // keep longer numbers such as 1100 or 1700 from matching.
    EXPECT_NE(sImages.find("   110   170 "), std::string::npos) << sImages;
}

} // namespace
