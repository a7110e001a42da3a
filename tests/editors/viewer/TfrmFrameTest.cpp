// Tests of the main window: the settings file and the recent files, the language file and the
// talk-table captions, and the window's commands (open, drop, close, a failed start).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "FigviewTestText.h"
#include "TdlgOptions.h"
#include "TfrmFrameTestFolder.h"
#include "vcl/VclTestHooks.h"

namespace {

TEST(TfrmFrameTest, SettingsWithoutAFileAndWhenMaximised)
{
    // The folder is declared before the window and so outlives it: locals are destroyed in reverse
    // order, and the window still writes Figview.ini into this folder when it goes.
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    EXPECT_EQ(pForm->Left(), 1);
    EXPECT_EQ(pForm->Top(), 1);
    EXPECT_EQ(pForm->Width(), 640);
    EXPECT_EQ(pForm->Height(), 480);
    // Thirteen entries are the File menu without recent files; RecentFiles counts its additions
    // from this number.
    EXPECT_EQ(pForm->miFile->Count(), 13);
    // Destroying the window is what writes the settings file, so it has to happen before the block
    // below reads the file.
    pForm.reset();
    {
        TIniFile ini(folder.Path("Figview.ini").c_str());
        // The default of -1 differs from the expected values, so a key that was never written
        // fails here instead of passing by accident.
        EXPECT_EQ(ini.ReadInteger("Application", "State", -1), 0);
        EXPECT_EQ(ini.ReadInteger("Application", "Top", -1), 1);
        EXPECT_EQ(ini.ReadInteger("Application", "Left", -1), 1);
        EXPECT_EQ(ini.ReadInteger("Application", "Width", -1), 640);
        EXPECT_EQ(ini.ReadInteger("Application", "Height", -1), 480);
        EXPECT_EQ(std::string(ini.ReadString("Directories", "Override", "")),
            "d:\\tools\\builder\\projects\\base01\\override\\");
        EXPECT_EQ(std::string(ini.ReadString("Directories", "Source", "")),
            "d:\\tools\\builder\\projects\\base01\\source\\");
        // Changed while no window exists. A living window would write its own Top over the 77 at
        // its end; this way the next window has to read it.
        ini.WriteInteger("Application", "Top", 77);
    }
    pForm.reset(folder.MakeForm());
    EXPECT_EQ(pForm->Top(), 77);
    pForm->SetWindowState(wsMaximized);
    pForm.reset();
    TIniFile ini(folder.Path("Figview.ini").c_str());
    EXPECT_EQ(ini.ReadInteger("Application", "State", -1), 2);
    // Maximising changes State to 2 (wsMaximized) but leaves the stored Top at 77, so the place of
    // the restored window is not lost.
    EXPECT_EQ(ini.ReadInteger("Application", "Top", -1), 77);
}

// The list starts from the settings file, changes with each opened file and goes back to the
// settings file when the window is destroyed. The test follows one list through these three
// stages, so its steps build on each other and cannot be reordered.
TEST(TfrmFrameTest, RecentFiles)
{
    TfrmFrameTestFolder folder;
    std::string aPaths[6];
    for (int i = 0; i < 6; ++i)
        aPaths[i] = folder.WriteCharacter(
            "R" + std::to_string(i) + ".CHR", "R", TfrmFrameTestFolder::Arden(), "CHR V2.0");
    {
        // The settings are written before the window is made, since it reads them at its start.
        // MRU2 names a file that was never written, and R2 itself stays out of the list until it
        // is opened below.
        TIniFile ini(folder.Path("Figview.ini").c_str());
        for (int i = 0; i < 5; ++i)
            ini.WriteString("Recent Files", ("MRU" + std::to_string(i)).c_str(),
                i == 2 ? folder.Path("characters/GONE.CHR").c_str() : aPaths[i].c_str());
    }
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    TMenuItem* pFile = pForm->miFile;
    // Four entries and one separator are added: the missing file gets no entry, and the later ones
    // close up, so R3 becomes "&3" and R4 "&4".
    ASSERT_EQ(pFile->Count(), 13 + 5);
    const int aShown[4] = { 0, 1, 3, 4 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(pFile->Items(12 + i)->Caption()),
            "&" + std::to_string(i + 1) + " " + aPaths[aShown[i]]);
    EXPECT_EQ(std::string(pFile->Items(16)->Caption()), "-");
    // The recent files go in before Exit. Without them Exit is item 12; with four entries at 12 to
    // 15 and the separator at 16 it is item 17.
    EXPECT_EQ(pFile->Items(17), pForm->miFileExit);

    // The same file again, in another case: one entry, at the head. A sixth file pushes out
    // the oldest. A click opens the file after the caption's first blank.
    std::string sUpper = aPaths[3];
    // The last six characters, "R3.CHR", are replaced, so the path differs from the listed one in
    // the extension's case alone.
    sUpper.replace(sUpper.size() - 6, 6, "R3.chr");
    ASSERT_TRUE(pForm->OpenCharacterFile(sUpper.c_str()));
    // The list is now R3.chr, R0, R1, R4: still four entries, and the head has taken the new
    // spelling.
    EXPECT_EQ(pForm->MRUList->Count(), 4);
    EXPECT_EQ(std::string(pForm->MRUList->Strings(0)), sUpper);
    ASSERT_TRUE(pForm->OpenCharacterFile(aPaths[2].c_str()));
    ASSERT_TRUE(pForm->OpenCharacterFile(aPaths[5].c_str()));
    // Opening R2 gives R2, R3.chr, R0, R1, R4. Opening R5 then puts R5 in front and drops R4, as
    // the list holds five.
    EXPECT_EQ(pForm->MRUList->Count(), 5);
    EXPECT_EQ(pForm->MRUList->IndexOf(aPaths[4].c_str()), -1);
    EXPECT_EQ(pFile->Count(), 13 + 6);
    // Item 14 is the third entry, R3.chr. Opening it through the menu moves it to the head as
    // well, which gives R3.chr, R5, R2, R0, R1, the order read from the settings file below.
    pFile->Items(12 + 2)->Click();
    EXPECT_EQ(std::string(pForm->CurrentFile), sUpper);
    pForm.reset();
    TIniFile ini(folder.Path("Figview.ini").c_str());
    EXPECT_EQ(std::string(ini.ReadString("Recent Files", "MRU0", "")), sUpper);
    EXPECT_EQ(std::string(ini.ReadString("Recent Files", "MRU1", "")), aPaths[5]);
    EXPECT_EQ(std::string(ini.ReadString("Recent Files", "MRU4", "")), aPaths[1]);
}

TEST(TfrmFrameTest, LanguageLines)
{
    // Made with bWrite false, because the language text has to be set before Write puts the files
    // on disk.
    TfrmFrameTestFolder folder(55001, false);
    folder.SetLanguage(
        "[Character Viewer]\r\nAPPLICATIONNAME=Test Viewer\r\nlName=My Name\r\nlClassType=Kind\r\n"
        "tsSpells=S\r\nactOpen=O|Opens\r\neName=E\r\nPageControl1=P\r\n");
    folder.Write();
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    // The key is written in capitals in the language text and is still found, so the case of a key
    // does not matter.
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0");
    // The talk table wins over the language file: lName has a line of its own but ends with text
    // 1047. lClassType shows its line until a character is opened.
    EXPECT_EQ(std::string(pForm->lName->Caption()), "#1047");
    EXPECT_EQ(std::string(pForm->lClassType->Caption()), "Kind");
    // The tab's caption gets a blank on both sides of the language file's text.
    EXPECT_EQ(std::string(pForm->tsSpells->Caption()), " S ");
    // Lines for an edit field and for the page control are ignored; neither takes its text from
    // the language file.
    EXPECT_EQ(std::string(pForm->eName->Text()), "");
    EXPECT_EQ(std::string(pForm->PageControl1->Caption()), "");
    // Of the line "O|Opens" the part after the bar becomes the hint, which hovering shows in the
    // status bar. The part before it does not replace the action's caption.
    VclHoverAction(pForm->actOpen);
    EXPECT_EQ(std::string(pForm->sbFrame->SimpleText()), "Opens");
    EXPECT_EQ(std::string(pForm->actOpen->Caption()), "&Open");
    EXPECT_EQ(std::string(pForm->miFileOpen->Caption()), "&Open");
    // The label is centred on x = 88 whatever its text: a width of 60 would give a Left of 58.
    EXPECT_EQ(pForm->lAbilityScores->Left(), 88 - pForm->lAbilityScores->Width() / 2);
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    EXPECT_EQ(std::string(pForm->lClassType->Caption()), "");
}

TEST(TfrmFrameTest, LanguageLineOfAMenuItem)
{
    TfrmFrameTestFolder folder(FigviewGameFolder::TLK_ENTRIES, false);
    folder.SetLanguage("[Character Viewer]\r\nApplicationName=Test Viewer\r\nmiFileOpen=Open it\r\n");
    folder.Write();
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    // A line under the menu item's own name does change its caption, whereas the line for actOpen
    // in LanguageLines left it at "&Open".
    EXPECT_EQ(std::string(pForm->miFileOpen->Caption()), "Open it");
}

TEST(TfrmFrameTest, WithoutLanguageFile)
{
    TfrmFrameTestFolder folder(55001, false);
    folder.SetLanguage("");
    folder.Write();
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    // The application's name is empty without the file, so the caption begins with the blank that
    // stands before the version.
    EXPECT_EQ(std::string(pForm->Caption()), " v1.0.0.0");
    // Taking the boxes also empties the record, so the count below covers this one open.
    VclTakeRecordedBoxes();
    folder.Folder().WriteFile("characters/BAD.CHR", FigviewBytes("chr v2.0 and nothing more"));
    EXPECT_FALSE(pForm->OpenCharacterFile(folder.Path("characters/BAD.CHR").c_str()));
    const auto aBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_NE(std::string(aBoxes[0].sText).find("InvalidFile"), std::string::npos);
    EXPECT_NE(std::string(aBoxes[0].sText).find("BAD.CHR"), std::string::npos);
    EXPECT_EQ(std::string(pForm->Caption()), " v1.0.0.0 - No File");
}

TEST(TfrmFrameTest, ShortTalkTableStopsTheCreateEvent)
{
    // A table of 10000 entries has the texts that the start asks for first but not higher ones,
    // such as the #12135 that the export test finds with the default table.
    TfrmFrameTestFolder folder(10000);
    VclTakeRecordedBoxes();
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    const auto aBoxes = VclTakeRecordedBoxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].nFlags & MB_ICONERROR, MB_ICONERROR);
    // The captions show where the event stopped: lAlign already has its talk-table text, while
    // lGender and lAbilityScoreBonuses keep the texts they were designed with.
    EXPECT_EQ(std::string(pForm->lAlign->Caption()), "#1049");
    EXPECT_EQ(std::string(pForm->lGender->Caption()), "Gender");
    EXPECT_EQ(std::string(pForm->lAbilityScoreBonuses->Caption()), "Ability Score Bonuses");
    // The arrow is back even though the event ended early; a start that left its wait cursor
    // behind would fail here.
    EXPECT_EQ(VclShownCursor(), crArrow);
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0");
}

TEST(TfrmFrameTest, OpenDropAndClose)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));

    // A cancelled open dialog changes nothing.
    SetVclFileDialogHook([](const VclFileDialogCall&, AnsiString*) { return false; });
    // The hook answers false, as a cancelled dialog does. ARDEN must stay open, with its caption
    // and its fields untouched.
    pForm->actOpen->Execute();
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - ARDEN.CHR");
    EXPECT_EQ(std::string(pForm->eName->Text()), "Arden");

    // Three dropped files: the first opens.
    pForm->DropFiles({ folder.Path("characters/TOVAN.CHR").c_str(),
        folder.Path("characters/SELKA.CHR").c_str(), folder.Path("characters/ARDEN.CHR").c_str() });
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - TOVAN.CHR");

    // An invalid file after a valid one leaves no file open; the Open command adds its box.
    folder.Folder().WriteFile("characters/BAD.CHR", FigviewBytes("CHR V2.2"));
    const std::string sBad = folder.Path("characters/BAD.CHR");
    // The hook refers to sBad and not to a copy, so it is removed below before the test's locals
    // go.
    SetVclFileDialogHook([&](const VclFileDialogCall& call, AnsiString* psPath) {
        EXPECT_EQ(std::string(call.sFilter), "Character Files (*.CHR)|*.chr");
        *psPath = sBad.c_str();
        return true;
    });
    VclTakeRecordedBoxes();
    pForm->actOpen->Execute();
    SetVclFileDialogHook(nullptr);
    const auto aBoxes = VclTakeRecordedBoxes();
    // Two boxes in a fixed order: opening the file reports that it is invalid, then the Open
    // command reports that it could not open it. A direct call of OpenCharacterFile gives the
    // first one alone.
    ASSERT_EQ(aBoxes.size(), 2u);
    EXPECT_EQ(std::string(aBoxes[0].sText), "InvalidFile");
    EXPECT_EQ(std::string(aBoxes[1].sText), "CantOpenFile BAD.CHR");
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - No File");
    EXPECT_EQ(std::string(pForm->eName->Text()), "");
    EXPECT_FALSE(pForm->actClose->Enabled());

    // Closing never asks.
    ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
    // CloseQuery does more than answer: it closes the character too, which the caption shows
    // afterwards.
    EXPECT_TRUE(pForm->CloseQuery());
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());
    EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - No File");
}

TEST(TfrmFrameTest, SignaturesAndShortFiles)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    const std::vector<BYTE> aArden
        = TfrmFrameTestFolder::CharacterBytes("Arden", TfrmFrameTestFolder::Arden(), "CHR V2.0");
    // A creature without spells or items needs no more than its header.
    CCreWriter::SCreature bare = TfrmFrameTestFolder::Tovan();
    bare.aItems.clear();
    const std::vector<BYTE> aTovan = TfrmFrameTestFolder::CharacterBytes("Tovan", bare, "CHR V2.0");
    struct SCase {
        std::string sSignature;
        size_t nSize; // 0: the whole file
        bool bOpens;
    };
    // The signature must match in case and version. The one with zero bytes is built with an
    // explicit length, since a plain literal would end at the first zero after five characters,
    // and the copy below needs eight. The last two rows set the size limit: 823 bytes are refused,
    // 824 open.
    const SCase aCases[] = { { "CHR V2.0", 0, true }, { "CHR V2.1", 0, true }, { "CHR V1.0", 0, true },
        { "chr v2.0", 0, false }, { "CHR V2.2", 0, false }, { std::string("CHR V\0\0\0", 8), 0, false },
        { "CHR V2.0", 7, false }, { "CHR V2.0", 823, false }, { "CHR V2.0", 824, true } };
    for (const SCase& c : aCases) {
        // Arden's items lie behind the header and would be cut off at 824 bytes, so that case uses
        // the creature without items.
        std::vector<BYTE> aBytes = c.nSize == 824 ? aTovan : aArden;
        memcpy(aBytes.data(), c.sSignature.data(), 8);
        // The cut comes after the signature is copied in, because the copy needs eight bytes to
        // write to; the case of 7 bytes then loses the signature's last one.
        if (c.nSize != 0)
            aBytes.resize(c.nSize);
        folder.Folder().WriteFile("characters/CASE.CHR", aBytes);
        // A valid character is opened first, so that the empty name and the disabled Print action
        // of a refused case prove that the old content was cleared.
        ASSERT_TRUE(pForm->OpenCharacterFile(folder.Path("characters/ARDEN.CHR").c_str()));
        VclTakeRecordedBoxes();
        EXPECT_EQ(pForm->OpenCharacterFile(folder.Path("characters/CASE.CHR").c_str()), c.bOpens)
            << c.sSignature << " " << c.nSize;
        const auto aBoxes = VclTakeRecordedBoxes();
        if (c.bOpens) {
            EXPECT_TRUE(aBoxes.empty());
            EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - CASE.CHR");
        } else {
            ASSERT_EQ(aBoxes.size(), 1u);
            EXPECT_EQ(std::string(aBoxes[0].sText), "InvalidFile");
            EXPECT_EQ(std::string(pForm->Caption()), "Test Viewer v1.0.0.0 - No File");
            EXPECT_EQ(std::string(pForm->eName->Text()), "");
            EXPECT_FALSE(pForm->actPrint->Enabled());
        }
    }
}

TEST(TfrmFrameTest, EveryTruncationOpensOrIsRefused)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    const std::vector<BYTE> aBytes
        = TfrmFrameTestFolder::CharacterBytes("Selka", TfrmFrameTestFolder::Selka(), "CHR V1.0");
    const std::string sPath = folder.Path("characters/CUT.CHR");
    // A cut that leaves the spell tables whole opens (the item-slot block then reads as zeros),
    // and so does every longer one.
    bool bOpenedBefore = false;
    // Below the creature header's end the size alone refuses a file: a few cuts there, then
    // every cut up to the end of the spell table, then every seventh (each open fills a sheet).
    std::vector<size_t> aCuts = { 0, 7, 8, 99, 100, 500, 823 };
    // The step falls back to one near the end so that the full length is always among the cuts.
    // With 1000 bytes the sevens run 880, 887 up to 999, and the next step is 1 and reaches 1000.
    for (size_t n = 824; n <= aBytes.size(); n += (n < 880 || n + 7 > aBytes.size()) ? 1 : 7)
        aCuts.push_back(n);
    for (size_t n : aCuts) {
        folder.Folder().WriteFile(
            "characters/CUT.CHR", std::vector<BYTE>(aBytes.begin(), aBytes.begin() + n));
        VclTakeRecordedBoxes();
        const bool bOpened = pForm->OpenCharacterFile(sPath.c_str());
        const auto aBoxes = VclTakeRecordedBoxes();
        if (bOpened) {
            EXPECT_TRUE(aBoxes.empty()) << n;
        } else {
            ASSERT_EQ(aBoxes.size(), 1u) << n;
            EXPECT_EQ(std::string(aBoxes[0].sText), "InvalidFile") << n;
        }
        // Refused cuts may come first, but after the first that opens no longer one may be
        // refused.
        EXPECT_TRUE(bOpened || !bOpenedBefore) << n;
        bOpenedBefore = bOpened;
    }
    // The last cut is the whole file, so the result carried out of the loop is that of the
    // complete character.
    EXPECT_TRUE(bOpenedBefore);
}

TEST(TfrmFrameTest, MissingKeyFileEndsTheStartAndLeavesTheSettings)
{
    TfrmFrameTestFolder folder(100, false);
    // The fixture is changed before Write, which then puts a game folder without its key file on
    // disk.
    folder.Game().m_bKeyFile = FALSE;
    folder.Write();
    // The comment line in the settings acts as a marker: the whole text is compared at the end, so
    // a rewrite that dropped or reordered anything would show.
    folder.Folder().WriteFile("Figview.ini", FigviewBytes("[Application]\r\n; kept\r\nState=0\r\n"));
    try {
        // The window is made directly because its constructor is expected to throw. C++ runs no
        // destructor for an object whose constructor failed, so the writing of the settings at a
        // window's end does not take place.
        TfrmFrame form(nullptr);
        ADD_FAILURE() << "the window was made";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.Message).find("tessel.key"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(ReadFile(folder.Path("Figview.ini")), "[Application]\r\n; kept\r\nState=0\r\n");
}

// The hidden Options action shows the options dialog modally; closed with OK the window reads the
// settings file again, closed with Cancel it does not. The dialog itself reads and writes nothing.
TEST(TfrmFrameTest, OptionsDialogReadsTheSettingsAgainOnOK)
{
    TfrmFrameTestFolder folder;
    std::unique_ptr<TfrmFrame> pForm(folder.MakeForm());
    ASSERT_EQ(pForm->Top(), 1);
    {
        TIniFile ini(folder.Path("Figview.ini").c_str());
        // The file is changed behind the open window: Top is 1 in the window and 55 in the file,
        // so the two answers of the dialog can be told apart.
        ini.WriteInteger("Application", "Top", 55);
    }
    const std::string sSettings = ReadFile(folder.Path("Figview.ini"));
    // Cancel has to come first: OK sets Top to 55, and a Cancel after it could no longer be seen
    // to leave it at 1.
    for (const bool bOK : { false, true }) {
        SCOPED_TRACE(bOK ? "OK" : "Cancel");
        int nShown = 0;
        SetVclModalHook([&](TForm* pShown) {
            // Counted before the checks, because a failed ASSERT leaves just this lambda; the
            // count outside still tells that the dialog was shown.
            ++nShown;
            auto* pDialog = dynamic_cast<TdlgOptions*>(pShown);
            ASSERT_NE(pDialog, nullptr);
            EXPECT_EQ(std::string(pDialog->Name()), "dlgOptions");
            EXPECT_EQ(std::string(pDialog->Caption()), "Options");
            EXPECT_EQ(pDialog->Width(), 378);
            EXPECT_EQ(pDialog->Height(), 263);
            ASSERT_EQ(pDialog->ComponentCount(), 4);
            const char* const aNames[] = { "pcOptions", "tsGeneral", "bOK", "bCancel" };
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(std::string(pDialog->Components(i)->Name()), aNames[i]);
            EXPECT_EQ(std::string(pDialog->tsGeneral->Caption()), "General");
            // Enter presses the default button and Esc the cancel button, so both keys close the
            // dialog with the matching answer.
            EXPECT_TRUE(pDialog->bOK->Default());
            EXPECT_TRUE(pDialog->bCancel->Cancel());
            EXPECT_EQ(std::string(pDialog->bOK->ClassName()), "TButton");
            (bOK ? pDialog->bOK : pDialog->bCancel)->Click();
        });
        EXPECT_TRUE(pForm->actOptions->Execute());
        // The hook refers to nShown and bOK of this pass, so it must be gone before the pass ends.
        SetVclModalHook(nullptr);
        EXPECT_EQ(nShown, 1);
        EXPECT_EQ(pForm->Top(), bOK ? 55 : 1);
        EXPECT_EQ(ReadFile(folder.Path("Figview.ini")), sSettings);
    }
}

} // namespace
