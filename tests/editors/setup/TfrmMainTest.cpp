// The main window's start, window placement, page navigation, Apply, OK, Cancel, closing and
// layout handlers, and the splash window.
#include "SetupFormTest.h"

#include <sys/stat.h>

#include "TempDir.h"
#include "TfrmSplash.h"

namespace {

// The settings record reads its files. The cases that rest on stored settings assert it first, so
// that a record that read nothing fails them instead of letting them check nothing.
bool SettingsRecordReadsFiles()
{
    // The folder lasts as long as this call, so the record has to be loaded and compared before
    // the function returns.
    TempDir dir;
    dir.WriteFile("tavrel.ini", "[Config]\r\nConfigWidth=777\r\n");
    TOptions options;
    // The slash at the end is needed because file names are appended straight to Folder, with no
    // separator put in between.
    options.Folder = (dir.Path() + "/").c_str();
    options.LoadOptions();
    // 777 is an odd width on purpose: a record that skipped the file could match it only by
    // chance.
    return options.ConfigWidth == 777;
}

// The tests compare box texts and captions with these strings letter for letter, so a text changed
// here must be changed in the expectations too. The caption "Setup Tool" comes from fConfig.
const std::vector<std::string> BASIC_LANGUAGE = {
    "fConfig=Setup Tool",
    "MsgChooseDifficulty=Choose a difficulty first.",
    "msgAdvanced=Advanced settings ahead.",
    "msgResetVideo=Video settings were reset.",
    "msgCannotSave=Cannot save:",
};

// Compares the whole text, so a box that merely contains pszText is not counted.
int CountBoxes(const std::vector<VclRecordedBox>& lBoxes, const char* pszText)
{
    int n = 0;
    for (const VclRecordedBox& box : lBoxes)
        n += box.sText == pszText ? 1 : 0;
    return n;
}

} // namespace

// Each test gets a fixture with the language file already written but no window yet. The test
// writes its own "tavrel.ini" if it needs one and then calls MakeForm, since stored values are
// picked up while the window starts.
class TfrmMainTest : public SetupFormTest {
protected:
    void SetUp() override
    {
        SetupFormTest::SetUp();
        WriteLanguage(BASIC_LANGUAGE);
    }
    // The index runs through the whole tree from top to bottom, children included: 0 is the
    // category Basic and 1 is its page Difficulty, which the tests use as the starting point.
    TTreeNode* Node(int nIndex) const { return Form->tvMain->Items()->Item(nIndex); }
};

TEST_F(TfrmMainTest, BuildsTheFrameWithFourteenNodesAndElevenHiddenPages)
{
    MakeForm();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Name(), "frmMain");
    EXPECT_EQ(Form->Font()->Name(), "MS Sans Serif");
    for (TButton* pButton : { Form->bApply, Form->bCancel, Form->bOK }) {
        EXPECT_EQ(pButton->Parent(), Form->pBottom);
        EXPECT_EQ(pButton->Width(), 75);
        EXPECT_EQ(pButton->Height(), 25);
    }
    EXPECT_EQ(Form->pBottom->Height(), 41);
    EXPECT_EQ(Form->pBottom->Align(), alBottom);
    EXPECT_EQ(Form->mInfo->Height(), 62);
    EXPECT_TRUE(Form->mInfo->ReadOnly());
    EXPECT_EQ(Form->tvMain->Constraints.MinWidth, 150);
    EXPECT_EQ(Form->pMain->Constraints.MinWidth, 632);

    // Tree order, with children straight after their category. TreeIndexNames must hold the same
    // order as "index=name" lines, from "0=Basic" to "13=AdvancedGraphics", or a node would lead
    // to the wrong name.
    const char* aNodes[] = { "Basic", "Difficulty", "Hardware", "Hot Keys", "Keyboard", "Function List",
        "Gameplay", "Audio", "Visual", "GameMisc", "Automated Performance Options", "Graphics", "Display",
        "AdvancedGraphics" };
    ASSERT_EQ(Form->tvMain->Items()->Count(), 14);
    ASSERT_EQ(Form->TreeIndexNames->Count(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(Node(i)->Text(), aNodes[i]) << i;
        EXPECT_EQ(Form->TreeIndexNames->Strings(i), IntToStr(i) + "=" + aNodes[i]);
        // A node without children has nothing to expand, so it passes by its count of 0.
        EXPECT_TRUE(Node(i)->Expanded() || Node(i)->Count() == 0) << i;
    }
    // The pages have an order of their own, unlike the tree's. The counts fit together: 14 nodes
    // less the 4 categories (Basic, Hot Keys, Gameplay, Graphics) give 10 pages, and tsBlank,
    // which has no node, makes 11.
    const char* aPages[] = { "tsBlank", "tsDifficulty", "tsHardware", "tsKeyboard", "tsGameMisc", "tsDisplay",
        "tsAutomatedSpeedAdjustment", "tsFunctionList", "tsAudio", "tsVisual", "tsAdvancedGraphics" };
    ASSERT_EQ(Form->pcMain->PageCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Form->pcMain->Pages(i)->Name(), aPages[i]);
        EXPECT_FALSE(Form->pcMain->Pages(i)->TabVisible()) << aPages[i];
    }
    // Started: the Difficulty page, the splash's cursor gone, the caption from the file.
    EXPECT_EQ(Form->tvMain->Selected(), Node(1));
    EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(Form->Caption(), "Setup Tool");
    for (const char* pszAction : { "actLoadTab", "actSaveTab", "actLoadOptions", "actSaveOptions",
             "actLoadTreeNames", "actChangeLabels", "actDisplayHelp" }) {
        auto* pAction = FindControl<TAction>(pszAction);
        ASSERT_NE(pAction, nullptr) << pszAction;
        EXPECT_EQ(pAction->ActionList(), Form->ActionList1);
    }
}

TEST_F(TfrmMainTest, OnlyAnExactFirstArgumentKeymapShowsTheKeyboardPageAlone)
{
    struct Case {
        std::vector<std::string> lArguments;
        bool bKeymapOnly;
    };
    // The switch counts only as the first argument and in lower case: "-KEYMAP" fails by its case,
    // and "x", "-keymap" by its position.
    const Case aCases[] = {
        { { "-keymap" }, true },
        { { "-KEYMAP" }, false },
        { { "x", "-keymap" }, false },
        { {}, false },
    };
    for (const Case& c : aCases) {
        // back() on an empty vector is undefined, so the case without arguments needs a name of
        // its own.
        SCOPED_TRACE(c.lArguments.empty() ? std::string("none") : c.lArguments.back());
        MakeForm(c.lArguments);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->KeymapOnly, c.bKeymapOnly);
        // The list type is spelled out because the four controls have different classes, from
        // which the compiler could not deduce a common element type.
        for (TControl* pControl :
            std::initializer_list<TControl*> { Form->tvMain, Form->mInfo, Form->Splitter1, Form->Splitter2 })
            EXPECT_EQ(pControl->Visible(), !c.bKeymapOnly) << pControl->Name();
        EXPECT_EQ(Form->pcMain->ActivePage(), c.bKeymapOnly ? Form->tsKeyboard : Form->tsDifficulty);
        // The arguments matter at the start only, so the window goes before the next case builds
        // its own.
        DestroyForm();
    }
}

TEST_F(TfrmMainTest, SizesAndPlacesTheWindowForTheMonitorAndTheStoredSize)
{
    ASSERT_TRUE(SettingsRecordReadsFiles());
    struct Case {
        int nMonitorWidth, nMonitorHeight;
        int nStoredWidth, nStoredHeight;
        int nLeft, nTop, nWidth, nHeight; // left and top -1: not looked at
        bool bMaximised;
    };
    // Width and height are worked out separately. A stored -1 gives the default 800 x 600, so 1024
    // x 768 puts the window at (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. A stored 300 x 200
    // is raised to 640 x 480. A stored 2000 x 1500 is kept although the monitor is smaller, and
    // its left edge, (1280 - 2000) / 2 = -360, is held at 0. On monitors of 640 x 480 and 800 x
    // 600 the window is maximised.
    const Case aCases[] = {
        { 640, 480, -1, -1, -1, -1, 640, 480, true },
        { 1024, 768, -1, -1, 112, 84, 800, 600, false },
        { 1280, 1024, 1000, -1, 140, 212, 1000, 600, false },
        { 1280, 1024, 2000, 1500, 0, 0, 2000, 1500, false },
        { 1280, 1024, 300, 200, 320, 272, 640, 480, false },
        { 800, 600, -1, -1, -1, -1, 800, 600, true },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nMonitorWidth << "x" << c.nMonitorHeight << ", stored "
                                        << c.nStoredWidth << "x" << c.nStoredHeight);
        // The monitor size and the file must both be set before MakeForm, which places the window
        // from them.
        SetVclMonitorSize(c.nMonitorWidth, c.nMonitorHeight);
        Folder.WriteFile("tavrel.ini",
            "[Config]\r\nConfigWidth=" + std::to_string(c.nStoredWidth)
                + "\r\nConfigHeight=" + std::to_string(c.nStoredHeight) + "\r\n");
        MakeForm();
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Width(), c.nWidth);
        EXPECT_EQ(Form->Height(), c.nHeight);
        if (c.nLeft != -1) {
            EXPECT_EQ(Form->Left(), c.nLeft);
            EXPECT_EQ(Form->Top(), c.nTop);
        }
        EXPECT_EQ(Form->WindowState() == wsMaximized, c.bMaximised);
        // The minimum widths of the tree (150) and the page area (632) come to 782. A window of
        // 640 cannot hold both, so the tree's width is checked in the wider ones, here 800 and up.
        if (c.nWidth > 640) {
            EXPECT_EQ(Form->tvMain->Width(), 150);
        }
        DestroyForm();
    }
}

TEST_F(TfrmMainTest, NavigatesByNodeNamesAndRefusesCategoriesAndAnUnchosenDifficulty)
{
    // Without a chosen difficulty the Difficulty page could not be left, and the page loop below
    // would stay on it.
    Folder.WriteFile("tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // Empties the record of boxes, so that what is taken later comes from the navigation and not
    // from the start.
    TakeBoxes();

    // Category nodes cannot be selected.
    for (const char* pszCategory : { "Basic", "Hot Keys", "Gameplay", "Graphics" }) {
        SelectNode(pszCategory);
        EXPECT_EQ(Form->tvMain->Selected(), Node(1)) << pszCategory;
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty) << pszCategory;
    }
    EXPECT_TRUE(TakeBoxes().empty());

    // Every page node shows its page.
    struct Case {
        const char* pszNode;
        // A pointer to member names the page without a window; it is resolved against Form in the
        // loop.
        TTabSheet* TfrmMain::*pPage;
    };
    // Display and AdvancedGraphics come twice on purpose. Their second visits must add no advice
    // box, so the count below is 2 and not 4. Difficulty comes last to show that the way back
    // works too.
    const Case aPages[] = {
        { "Hardware", &TfrmMain::tsHardware },
        { "Keyboard", &TfrmMain::tsKeyboard },
        { "Function List", &TfrmMain::tsFunctionList },
        { "Audio", &TfrmMain::tsAudio },
        { "Visual", &TfrmMain::tsVisual },
        { "GameMisc", &TfrmMain::tsGameMisc },
        { "Automated Performance Options", &TfrmMain::tsAutomatedSpeedAdjustment },
        { "Display", &TfrmMain::tsDisplay },
        { "AdvancedGraphics", &TfrmMain::tsAdvancedGraphics },
        { "Display", &TfrmMain::tsDisplay },
        { "AdvancedGraphics", &TfrmMain::tsAdvancedGraphics },
        { "Difficulty", &TfrmMain::tsDifficulty },
    };
    for (const Case& c : aPages) {
        SelectNode(c.pszNode);
        EXPECT_EQ(Form->pcMain->ActivePage(), Form->*c.pPage) << c.pszNode;
    }
    // The advice comes at the first opening of Display and of AdvancedGraphics only.
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    EXPECT_EQ(CountBoxes(lBoxes, "Advanced settings ahead."), 2);
    for (const VclRecordedBox& box : lBoxes) {
        if (box.sText == "Advanced settings ahead.") {
            EXPECT_EQ(box.nFlags, MB_OK);
            EXPECT_EQ(box.sCaption, "");
        }
    }
    // Both flags start the advice and are cleared by the first visit, which is what keeps the
    // second one quiet.
    EXPECT_FALSE(Form->ShowDisplayAdvice);
    EXPECT_FALSE(Form->ShowAdvancedAdvice);
}

TEST_F(TfrmMainTest, LeavingTheDifficultyPageWhileTheChooserShowsIsRefused)
{
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // The panel is made here if the window has none, with Form as its owner, so it is deleted
    // together with the window.
    if (Form->pChooseDifficulty == nullptr) {
        Form->pChooseDifficulty = new TPanel(Form);
        Form->pChooseDifficulty->SetName("pChooseDifficulty");
        Form->pChooseDifficulty->SetParent(Form->tsDifficulty);
    }
    // The visible chooser is what marks the difficulty as still open; the refusal has to come from
    // it.
    Form->pChooseDifficulty->Show();
    TakeBoxes();

    SelectNode("Audio");
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "Choose a difficulty first.");
    EXPECT_EQ(lBoxes[0].nFlags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(lBoxes[0].sCaption, "");
    // The refusal must undo the tree's selection as well as keep the page, or the tree and the
    // page shown would disagree.
    EXPECT_EQ(Form->tvMain->Selected(), Node(1));
    EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
}

TEST_F(TfrmMainTest, ApplyWithoutADifficultyShowsTheDifficultyPageAndWritesNothing)
{
    // The comment line and the exact line ends make any rewriting of the file visible, even one
    // that leaves the values as they are.
    const std::string sIni = "; kept\r\n[Game Options]\r\nDifficulty Level=-1\r\n";
    Folder.WriteFile("tavrel.ini", sIni);
    Folder.WriteFile("keymap.ini", "");
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // Set on the page control itself, because a move through the tree would be refused while no
    // difficulty is chosen. Starting from Audio also lets the test see Apply switch to the
    // Difficulty page.
    Form->pcMain->SetActivePage(Form->tsAudio);
    TakeBoxes();

    Form->bApplyClick(Form->bApply);
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "Choose a difficulty first.");
    EXPECT_EQ(lBoxes[0].nFlags, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(lBoxes[0].sCaption, "");
    EXPECT_EQ(Form->pcMain->ActivePage(), Form->tsDifficulty);
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sIni);
    EXPECT_EQ(Folder.ReadFile("keymap.ini"), "");
}

TEST_F(TfrmMainTest, KeymapOnlyApplyWritesTheKeyMapWithoutTheChecks)
{
    // A read-only key map shows that Apply writes it (and fails), with no difficulty check
    // before and nothing of "tavrel.ini" after.
    const std::string sIni = "[Game Options]\r\nDifficulty Level=-1\r\n";
    const std::string sKeymap = "[Keymap Page]\r\nQuick Save=Q\r\n";
    Folder.WriteFile("tavrel.ini", sIni);
    Folder.WriteFile("keymap.ini", sKeymap);
    // The test rests on the mode bits stopping the write, which they do not do for root.
    ASSERT_EQ(chmod((Folder / "keymap.ini").c_str(), 0444), 0);
    MakeForm({ "-keymap" });
    ASSERT_NE(Form, nullptr);
    TakeBoxes();

    Form->bApplyClick(Form->bApply);
    const std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    EXPECT_EQ(CountBoxes(lBoxes, "Choose a difficulty first."), 0);
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sIni);
    EXPECT_EQ(Folder.ReadFile("keymap.ini"), sKeymap);
    ASSERT_TRUE(SettingsRecordReadsFiles());
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].nFlags, MB_OK | MB_ICONERROR);
    // Find gives the position of the text or -1, so 0 or more means that the file is named
    // somewhere in the box.
    EXPECT_GE(lBoxes[0].sText.Find("keymap.ini"), 0);
    // Makes the file writable again for whatever uses the folder next.
    ASSERT_EQ(chmod((Folder / "keymap.ini").c_str(), 0644), 0);
}

TEST_F(TfrmMainTest, CancelWritesOnlyTheWindowSize)
{
    Folder.WriteFile("tavrel.ini",
        "; kept\r\n[Game Options]\r\nDifficulty "
        "Level=3\r\n[Config]\r\nConfigWidth=-1\r\nConfigHeight=-1\r\n");
    MakeForm();
    ASSERT_NE(Form, nullptr);
    SelectNode("Audio");
    // Changes that were never applied. Cancel must drop them, so neither value may turn up in the
    // file.
    Form->Options->CacheSize = 5000;
    Form->Options->Resolution = 1024;

    Form->bCancelClick(Form->bCancel);
    // The whole file is compared: the two -1 values become the window's 800 x 600, while the
    // comment, the order of the sections and the difficulty stay, and no key is added.
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"),
        "; kept\r\n[Game Options]\r\nDifficulty "
        "Level=3\r\n[Config]\r\nConfigWidth=800\r\nConfigHeight=600\r\n");
}

// A window that was shown, with every page visited, goes away without running a handler on a
// control that is already gone (the sanitizer sees any such use).
TEST_F(TfrmMainTest, AShownWindowWithEveryPageVisitedIsDeletedCleanly)
{
    Folder.WriteFile("tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
    MakeForm();
    ASSERT_NE(Form, nullptr);
    Form->Show();
    for (const char* pszPage : { "Hardware", "Keyboard", "Function List", "Audio", "Visual",
             "GameMisc", "Automated Performance Options", "Display", "AdvancedGraphics",
             "Difficulty" })
        SelectNode(pszPage);
    // Handles what the visits left in the message queue while the controls still exist.
    Application->ProcessMessages();
    DestroyForm();
    // The global pointer must be cleared along with the window, or later code would reach a
    // deleted form.
    EXPECT_EQ(frmMain, nullptr);
}

// Every control in a group box lies inside the part of the box that shows its children (under
// the caption, inside the frame): none is cut off by its box (the Test button of the
// AdvancedGraphics page was, by its lower part).
TEST_F(TfrmMainTest, EveryControlInAGroupBoxLiesInsideWhatTheBoxShows)
{
    Folder.WriteFile("tavrel.ini", "[Game Options]\r\nDifficulty Level=3\r\n");
    MakeForm();
    ASSERT_NE(Form, nullptr);
    Form->Show();
    for (const char* pszPage : { "Hardware", "Audio", "Visual", "GameMisc", "Automated Performance Options",
             "Display", "AdvancedGraphics" })
        SelectNode(pszPage);
    Application->ProcessMessages();
    int nChecked = 0;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        auto* pControl = dynamic_cast<TControl*>(Form->Components(i));
        // Not every component is a control (actions are not), and only direct children of a group
        // box are of interest. Both casts give null for the rest, a control without a parent
        // included.
        auto* pBox = pControl != nullptr ? dynamic_cast<TGroupBox*>(pControl->Parent()) : nullptr;
        if (pBox == nullptr)
            continue;
        int nWidth = 0;
        int nHeight = 0;
        // The size inside frame and caption is smaller than the box's own Width and Height, so
        // comparing with those would let a control be cut off unnoticed.
        VclShownClientSize(pBox, &nWidth, &nHeight);
        const std::string sWhere = std::string(pControl->Name()) + " in " + std::string(pBox->Name());
        EXPECT_GE(pControl->Left(), 0) << sWhere;
        EXPECT_GE(pControl->Top(), 0) << sWhere;
        EXPECT_LE(pControl->Left() + pControl->Width(), nWidth) << sWhere;
        EXPECT_LE(pControl->Top() + pControl->Height(), nHeight) << sWhere;
        ++nChecked;
    }
    // Keeps the test from passing when the loop found few or no controls to check.
    EXPECT_GE(nChecked, 20);
}

TEST_F(TfrmMainTest, ASaveThatFailsShowsTheFileAndItsReasonAndKeepsTheWindow)
{
    MakeForm();
    ASSERT_NE(Form, nullptr);
    TakeBoxes();
    // A failure made by hand fixes the layout of the text: the language text, the path and the
    // reason, each on its own line, under the window's caption.
    TSaveFailure failure;
    failure.sPath = "./tavrel.ini";
    failure.sReason = "Permission denied";
    Form->ShowSaveFailure(failure);
    std::vector<VclRecordedBox> lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].sText, "Cannot save:\n./tavrel.ini\nPermission denied");
    EXPECT_EQ(lBoxes[0].nFlags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(lBoxes[0].sCaption, "Setup Tool");

    ASSERT_TRUE(SettingsRecordReadsFiles());
    // A read-only "tavrel.ini": Apply stops with the box; the file stays as it was.
    const std::string sIni = "[Game Options]\r\nDifficulty Level=3\r\n";
    Folder.WriteFile("tavrel.ini", sIni);
    ASSERT_EQ(chmod((Folder / "tavrel.ini").c_str(), 0444), 0);
    // With the blank page active, no page's controls stand against the values set straight in
    // Options below.
    Form->pcMain->SetActivePage(Form->tsBlank);
    // The window read its settings before this "tavrel.ini" was written, so the difficulty has to
    // be set in the record as well; otherwise Apply would stop at the difficulty check and never
    // try to save.
    Form->Options->DifficultyLevel = 3;
    Form->Options->CacheSize = 4321;
    Form->bApplyClick(Form->bApply);
    lBoxes = TakeBoxes();
    ASSERT_EQ(lBoxes.size(), 1u);
    EXPECT_EQ(lBoxes[0].nFlags, MB_OK | MB_ICONERROR);
    // Position 0: the text must begin with the message, while the file name may stand anywhere
    // after it.
    EXPECT_EQ(lBoxes[0].sText.Find("Cannot save:"), 0);
    EXPECT_GE(lBoxes[0].sText.Find("tavrel.ini"), 0);
    EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sIni);
    // The failed save leaves the changed value in the record, so the user can press Apply again
    // without losing it.
    EXPECT_EQ(Form->Options->CacheSize, 4321);
    ASSERT_EQ(chmod((Folder / "tavrel.ini").c_str(), 0644), 0);
}

TEST_F(TfrmMainTest, LayoutHandlersPlaceTheButtonsCentreTheBoxesAndFitTheSummary)
{
    MakeForm();
    ASSERT_NE(Form, nullptr);
    // The handler is called directly after the new bounds. OK ends 10 from the right edge: 800 -
    // 75 - 10 = 715. Cancel and Apply follow to its left in steps of 85, a button and a gap of 10:
    // 630 and 545.
    Form->pBottom->SetBounds(0, 0, 800, 41);
    Form->pBottomResize(Form->pBottom);
    EXPECT_EQ(Form->bOK->Left(), 715);
    EXPECT_EQ(Form->bCancel->Left(), 630);
    EXPECT_EQ(Form->bApply->Left(), 545);

    // No owner, since both panels live on the stack and must not be deleted by another component.
    TPanel box(nullptr);
    TPanel inner(nullptr);
    struct Case {
        int nBoxWidth, nBoxHeight, nInnerWidth, nInnerHeight, nLeft, nTop;
    };
    // Odd space is rounded down: (401 - 100) / 2 and (301 - 50) / 2 give 150 and 125, as in the
    // even case. An inner control larger than its box would get (100 - 300) / 2 = -100 and is held
    // at 0, so its top left corner stays visible.
    const Case aCases[] = {
        { 400, 300, 100, 50, 150, 125 },
        { 401, 301, 100, 50, 150, 125 },
        { 100, 40, 300, 200, 0, 0 },
    };
    for (const Case& c : aCases) {
        box.SetBounds(0, 0, c.nBoxWidth, c.nBoxHeight);
        // Starts off at 7, 9, a place no case expects, so a call that moves nothing fails.
        inner.SetBounds(7, 9, c.nInnerWidth, c.nInnerHeight);
        TfrmMain::CentreIn(&box, &inner);
        EXPECT_EQ(inner.Left(), c.nLeft);
        EXPECT_EQ(inner.Top(), c.nTop);
        EXPECT_EQ(inner.Width(), c.nInnerWidth);
    }

    if (Form->mSettings == nullptr) {
        Form->mSettings = new TMemo(Form);
        Form->mSettings->SetName("mSettings");
        Form->mSettings->SetParent(Form->tsHardware);
    }
    // The summary keeps its corner and is stretched to 8 short of the page's edges: 500 - 20 - 8 =
    // 472 wide and 400 - 200 - 8 = 192 high. On a page of 10 x 10 both results would be negative
    // and are held at 0.
    Form->mSettings->SetBounds(20, 200, 10, 10);
    Form->tsHardware->SetBounds(0, 0, 500, 400);
    Form->tsHardwareResize(Form->tsHardware);
    EXPECT_EQ(Form->mSettings->Width(), 472);
    EXPECT_EQ(Form->mSettings->Height(), 192);
    Form->tsHardware->SetBounds(0, 0, 10, 10);
    Form->tsHardwareResize(Form->tsHardware);
    EXPECT_EQ(Form->mSettings->Width(), 0);
    EXPECT_EQ(Form->mSettings->Height(), 0);
}

TEST_F(TfrmMainTest, AHeldValueIsReportedOncePerSectionAndKey)
{
    MakeForm();
    ASSERT_NE(Form, nullptr);
    testing::internal::CaptureStderr();
    Form->NoteHeldValue("Game Options", "Cache Size", "99999", 10000);
    // The same section and key in other letter case count as already reported, even with another
    // value, so three calls give two lines.
    Form->NoteHeldValue("game options", "CACHE SIZE", "5", 150);
    Form->NoteHeldValue("Game Options", "Maximum Frame Rate", "99", 60);
    const std::string sErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sErr,
        "tavrel.ini: [Game Options] Cache Size=99999 is out of range; 10000 is used\n"
        "tavrel.ini: [Game Options] Maximum Frame Rate=99 is out of range; 60 is used\n");
}

TEST_F(TfrmMainTest, TheSplashShowsBeforeTheMainWindowAndGoesWhenItsStartEnds)
{
    // Set before the splash is created, because its place is worked out from the monitor.
    SetVclMonitorSize(1024, 768);
    Application->CreateForm(frmSplash);
    ASSERT_NE(frmSplash, nullptr);
    // This copy may be used only until MakeForm, after which the splash is gone.
    TfrmSplash* pSplash = frmSplash;
    EXPECT_TRUE(pSplash->Visible());
    EXPECT_EQ(pSplash->Width(), 497);
    EXPECT_EQ(pSplash->Height(), 386);
    // Centred (a frame that the window system adds may shift it by its margin).
    EXPECT_NEAR(pSplash->Left(), (1024 - 497) / 2, 2);
    // The expected place is 263, 191: (1024 - 497) / 2 rounded down, and (768 - 386) / 2.
    EXPECT_NEAR(pSplash->Top(), (768 - 386) / 2, 2);
    ASSERT_NE(pSplash->imgSplash, nullptr);
    ASSERT_NE(pSplash->imgSplash->Picture()->Graphic(), nullptr);
    EXPECT_EQ(pSplash->imgSplash->Picture()->Width(), 497);
    EXPECT_EQ(pSplash->imgSplash->Picture()->Height(), 386);

    MakeForm();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(frmSplash, nullptr);
    // The splash was created first, yet it must not end up as the application's main form.
    EXPECT_EQ(Application->MainForm(), Form);
}
