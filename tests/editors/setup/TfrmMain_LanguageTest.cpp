// The language file: lookups, the tree's texts, relabelling by class, the display texts of the
// key-map functions and the help memo.
#include "SetupFormTest.h"

#include <cstdio>

namespace {

// The component of the form named pszName, made (owned by the form, on pParent) when the page
// that makes it is not there.
template <class T> T* Ensure(TfrmMain* pForm, T*& rMember, const char* pszName, TWinControl* pParent)
{
    // A control its page has already made is kept, so the test then works on the page's own
    // control. Only a null member is filled.
    if (rMember == nullptr) {
        // The member is taken by reference, so the new control lands in the form's own field,
        // where the form's handlers find it. The form owns it, and no test deletes it.
        rMember = new T(pForm);
        // The name is what ties a control to its line in the language file, so it has to be set
        // before the labels are changed.
        rMember->SetName(pszName);
        rMember->SetParent(pParent);
    }
    return rMember;
}

} // namespace

class TfrmMain_LanguageTest : public SetupFormTest { };

// Names match without regard to case, and the first match in the file wins: "MsgOne" gives
// "First", and the later "MSGONE=Second" is not reached.
TEST_F(TfrmMain_LanguageTest, LooksUpTheFirstLineOfANameInAnySection)
{
    WriteLanguage({
        "[Messages]",
        "msgOne=First",
        "bApply=Use",
        "[Other]",
        "MSGONE=Second",
        "bApply=Not this",
        "msgEquals=a=b",
        "msgEmpty=",
    });
    // The form reads the language file while it is being made, so the file has to be written
    // before this call.
    MakeForm();
    ASSERT_NE(Form, nullptr);
    struct Case {
        const char* pszName;
        const char* pszText;
    };
    // A line is split at its first equals sign, so "msgEquals=a=b" gives "a=b". An empty value and
    // a missing name both give an empty text, and a section's title is not a name.
    const Case aCases[] = {
        { "msgOne", "First" },
        { "MsgOne", "First" },
        { "msgEquals", "a=b" },
        { "msgEmpty", "" },
        { "msgMissing", "" },
        { "Messages", "" },
    };
    for (const Case& c : aCases)
        EXPECT_EQ(Form->LanguageText(c.pszName), c.pszText) << c.pszName;
    // Making the form already labels its controls. The first "bApply" line is used here too,
    // although the second stands in another section.
    EXPECT_EQ(Form->bApply->Caption(), "Use");
    // The list keeps the file line by line, the two section titles included: two titles and six
    // entries make 8.
    EXPECT_EQ(Form->Language->Count(), 8);

    // A box names its message, or carries a text of its own.
    TakeBoxes();
    // "msgOne" has a line in the file, so the box shows "First". The next text matches no name, so
    // it is shown as it stands.
    Form->ShowLanguageBox("msgOne", "T", MB_OK);
    Form->ShowLanguageBox("'Q' is taken", "T", MB_YESNO);
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 2u);
    EXPECT_EQ(lBoxes[0].sText, "First");
    EXPECT_EQ(lBoxes[1].sText, "'Q' is taken");
    EXPECT_EQ(lBoxes[1].nFlags, MB_YESNO);
}

TEST_F(TfrmMain_LanguageTest, AMissingOrUnreadableLanguageFileStopsTheWindowNamingTheFile)
{
    // The order matters: the first round takes the file away, and the second puts a folder of the
    // same name in its place.
    for (bool bFolder : { false, true }) {
        SCOPED_TRACE(bFolder ? "a folder" : "missing");
        std::remove((Folder / "language.txt").c_str());
        if (bFolder)
            Folder.WriteFile("language.txt/inside", "x");
        // Stays empty when nothing is thrown, so the search for the file name below then fails as
        // well.
        AnsiString sMessage;
        try {
            MakeForm();
        } catch (const Exception& e) {
            sMessage = e.Message;
        }
        // The exception leaves MakeForm before there is a window to keep, so neither the fixture's
        // pointer nor the global one may be set.
        EXPECT_EQ(Form, nullptr);
        EXPECT_EQ(frmMain, nullptr);
        EXPECT_GE(sMessage.Find("language.txt"), 0) << static_cast<const char*>(sMessage);
        // Starts the second round from null even when a check of the first one failed.
        Form = nullptr;
    }
}

TEST_F(TfrmMain_LanguageTest, RelabelsEachClassItsOwnWay)
{
    // The probes share one text, so the differences checked below come from the class of the
    // control and not from the file.
    WriteLanguage({
        "lProbe=Short|Long",
        "gbProbe=Short|Long",
        "cbProbe=Short|Long",
        "tsAudio=Short|Long",
        "bOK=Short|Long",
        "pBottom=Short|Long",
        "eProbe=Short|Long",
        "tvMain=Tree|Pick a page",
        "fConfig=Setup Tool",
    });
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // The probes are made after the form has labelled itself, so they keep their own texts until
    // the labels are changed again below. The form owns them and frees them.
    auto* pLabel = new TLabel(Form);
    pLabel->SetName("lProbe");
    pLabel->SetParent(Form->tsAudio);
    pLabel->SetCaption("label");
    auto* pGroup = new TGroupBox(Form);
    pGroup->SetName("gbProbe");
    pGroup->SetParent(Form->tsAudio);
    auto* pCheck = new TCheckBox(Form);
    pCheck->SetName("cbProbe");
    pCheck->SetParent(Form->tsAudio);
    auto* pEdit = new TEdit(Form);
    pEdit->SetName("eProbe");
    pEdit->SetParent(Form->tsAudio);
    // An edit's caption is its text. Relabelling must leave alone what the user typed, though the
    // file has a line for "eProbe".
    pEdit->SetText("typed");
    Form->actChangeLabelsExecute(Form);

    struct Case {
        TControl* pControl;
        const char* pszCaption;
        const char* pszHint;
    };
    // For "Short|Long", labels and check boxes take the short part as caption and the whole text
    // as hint. A group box pads its caption with spaces, while a tab sheet keeps its caption and
    // pads the hint. A button takes the whole text as caption and no hint. Panels and the tree
    // take only the hint.
    const Case aCases[] = {
        { pLabel, "Short", "Short|Long" },
        { pGroup, " Short ", "Short|Long" },
        { pCheck, "Short", "Short|Long" },
        { Form->tsAudio, "Audio", " Short|Long " },
        { Form->bOK, "Short|Long", "" },
        { Form->pBottom, "", "Short|Long" },
        { pEdit, "typed", "" },
        { Form->tvMain, "", "Tree|Pick a page" },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.pControl->Caption(), c.pszCaption) << c.pControl->Name();
        EXPECT_EQ(c.pControl->Hint(), c.pszHint) << c.pControl->Name();
    }
    EXPECT_EQ(Form->Caption(), "Setup Tool");
}

TEST_F(TfrmMain_LanguageTest, DisplayTextsKeepPriestAndWizardSpellsApart)
{
    // Both spells have the same text, so only the prefix taken from the kind of name, SPPR or
    // SPWI, can tell them apart in a list.
    WriteLanguage({
        "[Functions]",
        "SPPR101=Ember Ward",
        "SPWI101=Ember Ward",
        "Rest=Rest",
        "[Again]",
        "rest=Sleep",
        "no equals sign",
    });
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // One value for each line of the file, at the same index. Section titles and the line without
    // an equals sign give an empty text. "rest=Sleep" gives "Rest", because its name finds the
    // earlier "Rest=Rest" first.
    const char* aValues[] = { "", "P Ember Ward", "W Ember Ward", "Rest", "", "Rest", "" };
    // The two lists are read by one shared index, so their lengths have to agree before the loop
    // runs.
    ASSERT_EQ(Form->LanguageValues->Count(), Form->Language->Count());
    ASSERT_EQ(Form->LanguageValues->Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Form->LanguageValues->Strings(i), aValues[i]) << i;
}

TEST_F(TfrmMain_LanguageTest, TreeTextsComeFromTreeNamesAndNavigationKeepsTheNames)
{
    struct Case {
        std::vector<std::string> lLanguage;
        const char* pszDifficultyText;
        const char* pszAudioText;
    };
    // Tree texts are read from [TreeNames] alone, unlike the other lookups, which take any
    // section. A node without a line there, such as Audio in the first case, shows its own name.
    const Case aCases[] = {
        { { "[TreeNames]", "Difficulty=Challenge", "Graphics=Pictures" }, "Challenge", "Audio" },
        { { "[Other]", "Difficulty=Not a tree text" }, "Difficulty", "Audio" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszDifficultyText);
        WriteLanguage(c.lLanguage);
        // With a level chosen, the Difficulty page can be left for another one.
        Folder.WriteFile("tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
        MakeForm();
        ASSERT_NE(Form, nullptr);
        TTreeNodes* pItems = Form->tvMain->Items();
        EXPECT_EQ(pItems->Item(1)->Text(), c.pszDifficultyText);
        EXPECT_EQ(pItems->Item(7)->Text(), c.pszAudioText);
        // The key is the node's index written as text, and the value is the untranslated name, so
        // "1" stays "Difficulty" while the node shows "Challenge".
        EXPECT_EQ(Form->TreeIndexNames->Values("1"), "Difficulty");
        EXPECT_EQ(Form->TreeIndexNames->Values("11"), "Graphics");
        // Navigation goes by the names, whatever the tree shows.
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
        // Selecting Graphics leaves the page that was showing, so Difficulty is still active until
        // Audio is selected.
        SelectNode("Graphics");
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
        SelectNode("Audio");
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsAudio);
        SelectNode("Difficulty");
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
        // The next case writes another language file, which only a newly made form reads.
        DestroyForm();
    }
}

TEST_F(TfrmMain_LanguageTest, TheHelpMemoShowsTheLongPartOfTheHintUnderThePointer)
{
    WriteLanguage({ "tvMain=A|B" });
    MakeForm();
    ASSERT_NE(Form, nullptr);
    struct Case {
        const char* pszHint;
        const char* pszShown;
    };
    // The hint is cut at its first bar, so "A|B|C" shows "B|C". Without a bar the whole hint is
    // shown.
    const Case aCases[] = { { "A|B", "B" }, { "AB", "AB" }, { "", "" }, { "A|B|C", "B|C" } };
    for (const Case& c : aCases) {
        // A text left over from before shows that an empty hint clears the memo and does not just
        // leave it alone.
        Form->mInfo->SetText("before");
        Form->tvMain->SetHint(c.pszHint);
        VclSendMouseMove(Form->tvMain, 5, 5);
        EXPECT_EQ(Form->mInfo->Text(), c.pszShown) << c.pszHint;
    }
    // The page control and the pages show their own help (where no control of a page covers
    // them).
    for (TControl* pControl : std::initializer_list<TControl*> {
             Form->pcMain, Form->tsBlank, Form->tsDifficulty, Form->tsHardware, Form->tsAdvancedGraphics }) {
        pControl->SetHint("x|help of " + pControl->Name());
        // The handler is called directly below, so a control without one has to stop the test
        // here.
        ASSERT_TRUE(pControl->OnMouseMove) << pControl->Name();
        pControl->OnMouseMove(pControl, 0, 1, 1);
        EXPECT_EQ(Form->mInfo->Text(), "help of " + pControl->Name());
    }
}

TEST_F(TfrmMain_LanguageTest, RelabellingHandsCaptionsAndHintsOn)
{
    // Only one control of each pair or group has a line here. The others, such as "rbPage2" or
    // "cbPage", can get their texts only from their partner.
    WriteLanguage({
        "rbPage=Page|Page functions",
        "rbActions=Actions",
        "rbMiscellaneous=Miscellaneous",
        "rbQuickSlots=Quick Slots",
        "rbWizardSpells=Wizard Spells",
        "rbPriestSpells=Priest Spells",
        "cb3dAcceleration=3D|Use the 3D card",
        "bTest=Test|Try the settings",
        "sgFunctionMapFunction=Function",
        "sgFunctionMapKey=Key",
        "sbKeyboard=kb|Keyboard help",
        "pFunctionList=fl|Function list help",
        "pDifficulty=d|Difficulty help",
        "sbAudio=a|Audio help",
        "sbVisual=v|Visual help",
        "gbCacheOptions=c|Cache help",
        "gbGameSpy=g|Lobby help",
        "gbAIOptions=ai|AI help",
        "lPathSearchNodes=p|Path help",
        "fConfig=Setup Tool",
    });
    // The pages' controls, made here when their pages do not make them.
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // Ensure takes the members by reference, so whatever it makes becomes the form's own control.
    TfrmMain& f = *Form;
    TTabSheet* pPage = f.tsKeyboard;
    Ensure(Form, f.rbPage, "rbPage", pPage);
    Ensure(Form, f.rbActions, "rbActions", pPage);
    Ensure(Form, f.rbMiscellaneous, "rbMiscellaneous", pPage);
    Ensure(Form, f.rbQuickSlots, "rbQuickSlots", pPage);
    Ensure(Form, f.rbWizardSpells, "rbWizardSpells", pPage);
    Ensure(Form, f.rbPriestSpells, "rbPriestSpells", pPage);
    Ensure(Form, f.cbPage, "cbPage", pPage);
    Ensure(Form, f.cbActions, "cbActions", pPage);
    Ensure(Form, f.cbMiscellaneous, "cbMiscellaneous", pPage);
    Ensure(Form, f.cbQuickSlots, "cbQuickSlots", pPage);
    Ensure(Form, f.cbWizardSpells, "cbWizardSpells", pPage);
    Ensure(Form, f.cbPriestSpells, "cbPriestSpells", pPage);
    Ensure(Form, f.cbFixed, "cbFixed", pPage);
    Ensure(Form, f.sbKeyboard, "sbKeyboard", pPage);
    Ensure(Form, f.pKeyboard, "pKeyboard", pPage);
    pPage = f.tsFunctionList;
    Ensure(Form, f.rbPage2, "rbPage2", pPage);
    Ensure(Form, f.rbActions2, "rbActions2", pPage);
    Ensure(Form, f.rbMiscellaneous2, "rbMiscellaneous2", pPage);
    Ensure(Form, f.rbQuickSlots2, "rbQuickSlots2", pPage);
    Ensure(Form, f.rbWizardSpells2, "rbWizardSpells2", pPage);
    Ensure(Form, f.rbPriestSpells2, "rbPriestSpells2", pPage);
    Ensure(Form, f.pFunctionList, "pFunctionList", pPage);
    Ensure(Form, f.sgFunctionMap, "sgFunctionMap", pPage);
    Ensure(Form, f.cb3dAcceleration, "cb3dAcceleration", f.tsAdvancedGraphics);
    Ensure(Form, f.bTest, "bTest", f.tsDisplay);
    Ensure(Form, f.cb3dAcceleration2, "cb3dAcceleration2", f.tsHardware);
    Ensure(Form, f.bTest2, "bTest2", f.tsAdvancedGraphics);
    Ensure(Form, f.sbDifficulty, "sbDifficulty", f.tsDifficulty);
    Ensure(Form, f.pDifficulty, "pDifficulty", f.tsDifficulty);
    Ensure(Form, f.sbAudio, "sbAudio", f.tsAudio);
    Ensure(Form, f.gbAudio, "gbAudio", f.tsAudio);
    Ensure(Form, f.sbVisual, "sbVisual", f.tsVisual);
    Ensure(Form, f.gbVisual, "gbVisual", f.tsVisual);
    Ensure(Form, f.gbCacheOptions, "gbCacheOptions", f.tsGameMisc);
    Ensure(Form, f.pCacheOptions, "pCacheOptions", f.tsGameMisc);
    Ensure(Form, f.gbGameSpy, "gbGameSpy", f.tsGameMisc);
    Ensure(Form, f.pGameSpy, "pGameSpy", f.tsGameMisc);
    Ensure(Form, f.gbAIOptions, "gbAIOptions", f.tsGameMisc);
    Ensure(Form, f.pAIOptions, "pAIOptions", f.tsGameMisc);
    Ensure(Form, f.lPathSearchNodes, "lPathSearchNodes", f.tsGameMisc);
    Ensure(Form, f.ePathSearchNodes, "ePathSearchNodes", f.tsGameMisc);
    // Runs once more because the controls made above were not there when the form first labelled
    // itself.
    f.actChangeLabelsExecute(Form);

    // Hints pass from the control named in the file to its partner, as from "rbPage" to "cbPage".
    // The direction varies: "sbDifficulty" takes the hint of its panel, "gbAudio" that of its
    // scroll box. "Fixed" has no line in the file, so its text does not come from there.
    const std::pair<TControl*, const char*> aHints[] = {
        { f.cbPage, "Page|Page functions" },
        { f.cbActions, "Actions" },
        { f.cbMiscellaneous, "Miscellaneous" },
        { f.cbQuickSlots, "Quick Slots" },
        { f.cbWizardSpells, "Wizard Spells" },
        { f.cbPriestSpells, "Priest Spells" },
        { f.cbFixed, "Fixed" },
        { f.pKeyboard, "kb|Keyboard help" },
        { f.sgFunctionMap, "fl|Function list help" },
        { f.sbDifficulty, "d|Difficulty help" },
        { f.gbAudio, "a|Audio help" },
        { f.gbVisual, "v|Visual help" },
        { f.pCacheOptions, "c|Cache help" },
        { f.pGameSpy, "g|Lobby help" },
        { f.pAIOptions, "ai|AI help" },
        { f.ePathSearchNodes, "p|Path help" },
    };
    for (const auto& hint : aHints)
        EXPECT_EQ(hint.first->Hint(), hint.second) << hint.first->Name();
    // The second control of a pair ends up with the same kind of caption as the first. The check
    // box hands on the short "3D", while radio buttons and buttons hand on the whole text with its
    // bar.
    const std::pair<TControl*, const char*> aCaptions[] = {
        { f.rbPage2, "Page|Page functions" },
        { f.rbActions2, "Actions" },
        { f.rbMiscellaneous2, "Miscellaneous" },
        { f.rbQuickSlots2, "Quick Slots" },
        { f.rbWizardSpells2, "Wizard Spells" },
        { f.rbPriestSpells2, "Priest Spells" },
        { f.cb3dAcceleration2, "3D" },
        { f.bTest2, "Test|Try the settings" },
    };
    for (const auto& caption : aCaptions)
        EXPECT_EQ(caption.first->Caption(), caption.second) << caption.first->Name();
    // The first index is the column, so these are the two titles in the grid's top row.
    EXPECT_EQ(f.sgFunctionMap->Cells(0, 0), "Function");
    EXPECT_EQ(f.sgFunctionMap->Cells(1, 0), "Key");
    EXPECT_EQ(f.Caption(), "Setup Tool");
}
