// Tests of the text export: the lines of a character, a cancelled dialog, the folder afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "FigviewTestText.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

TEST(TfrmFrameExportTest, ArdenAndSelka)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    const std::string sOut = folder.Path("arden.txt");
    std::string sInitialDir;
    // This hook answers every export up to the cancelled dialog with the same path, so each one
    // overwrites arden.txt. It also keeps the folder the dialog starts in, which is that of the
    // open character.
    SetVclFileDialogHook([&](const VclFileDialogCall& call, AnsiString* psPath) {
        sInitialDir = call.sInitialDir;
        *psPath = sOut.c_str();
        return true;
    });
    pForm->actSaveAs->Execute();
    EXPECT_EQ(sInitialDir, folder.Path("characters/"));
    // Empty strings are blank lines. Arden has no spells, yet the spell book's heading and column
    // titles are still written.
    const std::string sExpected = Lines({ "#1047: Arden", "#1048: #1096", "#1049: #1102", "#12135: #1050", "",
        "Single Class", "Class: #2001\tLevel: 7\tXP: 100000", "", "AC: 8", "#9457: 14",
        "Total Hit Points: 81", "", "Ability Scores", "STR: 18/50", "DEX: 16", "CON: 17", "INT: 16",
        "WIS: 12", "CHR: 13", "", "#10315", "#10332: 2", "#10336: 5", "#10337: 4", "#10338: 185", "#10340: 1",
        "#10341: 1", "#10347: 3", "", "Statistics", "#9458: 2", "#9459: 15", "#19224: -5", "", "#17379",
        "#17380: 11", "#17381: 12", "#17382: 13", "#17383: 14", "#17384: 15", "", "Thief Skills", "#9460: 0",
        "#9462: 0", "#9463: 0", "#9461: 0", "#34120: 0", "#34121: 0", "#34122: 0", "#12128: 0", "", "#1001",
        "", "Inventory", "Quantity\tItem", "   1\t\t#5001", "   2\t\t#5010", "   1\t\t#5020", "   1\t\t#5030",
        "", "lSpellBook", "Level\tSpell", "" });
    EXPECT_EQ(ReadFile(sOut), sExpected);
    // The export must leave the current folder as it was, since the game's files are found through
    // it.
    EXPECT_EQ(std::string(GetCurrentDir()), folder.Folder().Dir().Path());

    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/SELKA.CHR").c_str()));
    pForm->actSaveAs->Execute();
    const std::string sSelka = ReadFile(sOut);
    // Spells are ordered by level first: #6003 of level 1 stands before #6002 of level 2.
    EXPECT_NE(
        sSelka.find("Level\tSpell\r\n  1\t#6001\r\n  1\t#6003\r\n  2\t#6002\r\n\r\n"), std::string::npos);
    EXPECT_NE(sSelka.find("#9556\r\n\r\n#9563\r\n\r\n#9561\r\n\r\nInventory"), std::string::npos);

    // Line feeds leave lMissile's caption; a memo keeps its own line breaks.
    pForm->lMissile->SetCaption("Missile\nAdjust");
    pForm->mAbilities1->SetText("First\r\nSecond");
    pForm->actSaveAs->Execute();
    const std::string sChanged = ReadFile(sOut);
    EXPECT_NE(sChanged.find("\r\nMissileAdjust: 1\r\n"), std::string::npos);
    EXPECT_NE(sChanged.find("\r\n\r\nFirst\r\nSecond\r\n\r\n#9563\r\n"), std::string::npos);
    // The caption is put back and SELKA opened again to refill the memo, so that arden.txt again
    // equals sSelka, which the checks below compare with.
    pForm->lMissile->SetCaption("#10340");
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/SELKA.CHR").c_str()));
    pForm->actSaveAs->Execute();

    // A file that cannot be written is reported and keeps the old one.
    folder.Folder().WriteFile("arden.txt.tmp/x", std::vector<BYTE>(1, 0));
    VclTakeRecordedBoxes();
    // The handler is called directly under VclGuard, which answers false here and leaves one box
    // naming the file.
    EXPECT_FALSE(VclGuard([&] { pForm->actSaveAsTextExecute(nullptr); }));
    const auto aBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_NE(std::string(aBoxes[0].sText).find("arden.txt"), std::string::npos) << aBoxes[0].sText;
    EXPECT_EQ(ReadFile(sOut), sSelka);

    // A cancelled dialog writes nothing.
    SetVclFileDialogHook([](const VclFileDialogCall&, AnsiString*) { return false; });
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    pForm->actSaveAs->Execute();
    EXPECT_EQ(ReadFile(sOut), sSelka);
    // The first hook referred to locals of this test; no hook may stay behind for the next one.
    SetVclFileDialogHook(nullptr);
}

} // namespace
