// The main window: its frame, start, page navigation, Apply, OK and Cancel, closing and layout.
#include "TfrmMain.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "TfrmSplash.h"

// Null at the start. The destructor sets it back to null, but only if it still points at the
// window being destroyed.
TfrmMain* frmMain = nullptr;

namespace {

// The info-tip background of the help memo.
constexpr TColor COLOR_INFO_BACKGROUND = RGB(255, 255, 225);

// The window's smallest size.
constexpr int MIN_FORM_WIDTH = 640;
// Both minimums are used twice: as the form's constraints and, in FormCreate, as the floor for a
// stored size.
constexpr int MIN_FORM_HEIGHT = 480;

// Creates a named component. The owner decides how long it lives, the parent where it is shown.
// Types that are not controls, such as TActionList, go through the same helper because the parent
// step is not compiled for them.
template <class T> T* Make(TComponent* pOwner, TWinControl* pParent, const char* pszName)
{
    T* p = new T(pOwner);
    p->SetName(pszName);
    if constexpr (std::is_base_of_v<TControl, T>) {
        // With a null parent the control stays unplaced; makePage relies on this and places its
        // sheet through SetPageControl.
        if (pParent)
            p->SetParent(pParent);
    }
    return p;
}

// The caption is cleared after Make has set the name, because in the VCL naming a new panel also
// gives it that name as its caption.
TPanel* MakeBarePanel(TComponent* pOwner, TWinControl* pParent, const char* pszName, TAlign nAlign)
{
    TPanel* p = Make<TPanel>(pOwner, pParent, pszName);
    p->SetBevelOuter(bvNone);
    p->SetCaption("");
    p->SetAlign(nAlign);
    return p;
}

} // namespace

// Builds the controls first, then the objects they work on. The options hold only their defaults
// until FormCreate runs actLoadOptionsExecute.
TfrmMain::TfrmMain(TComponent* pOwner)
    : TForm(pOwner)
{
    // 1. The form and its controls.
    BuildFrame();

    // 2. The splash window paints while the rest is read.
    Application->ProcessMessages();

    // 3. - 5. The language file and the lists.
    KeymapOnly = false;
    Language = std::make_unique<TStringList>();
    LanguageValues = std::make_unique<TStringList>();
    ReadLanguage();
    KeyNames = std::make_unique<TStringList>();
    PlainAssignments = std::make_unique<TStringList>();
    CtrlAssignments = std::make_unique<TStringList>();
    TreeIndexNames = std::make_unique<TStringList>();
    // A list that already exists at this point is kept together with its contents; making a new
    // one regardless would drop them. The same goes for KeyFunctions.
    if (!FunctionKeys)
        FunctionKeys = std::make_unique<TStringList>();
    if (!KeyFunctions)
        KeyFunctions = std::make_unique<TStringList>();

    // 6. - 7. The settings record (nothing read yet) and the key map's ini file.
    Options = std::make_unique<TOptions>();
    // Gives the same path as Options->KeymapPath(), but is worked out once; a later change of
    // Options->Folder does not move it.
    KeymapPath = Options->Folder + "keymap.ini";
    KeymapIni = std::make_unique<TIniFile>(KeymapPath);

    // 8. The Display page's radio buttons in their order.
    if (rb640 && rb800 && rb1024 && rb1280 && rb1600 && rb2048)
        ResolutionButtons = { rb640, rb800, rb1024, rb1280, rb1600, rb2048 };
    // Filled all at once or not at all, so a position keeps its meaning: 0 is 16 bit, 1 is 24 bit
    // and 2 is 32 bit.
    if (rb16bit && rb24bit && rb32bit)
        ColorDepthButtons = { rb16bit, rb24bit, rb32bit };

    // 9. The advice and the video test are still due.
    VideoTestPassed = true;
    // tvMainChange clears each flag when its page is first opened. The flags live in memory only,
    // so the advice comes back in the next run.
    ShowDisplayAdvice = true;
    ShowAdvancedAdvice = true;

    // 10. "-keymap" (exactly, as the first argument) shows the key-map editor alone.
    if (ParamCount() >= 1 && ParamStr(1) == "-keymap") {
        // With the tree gone the user cannot change pages. KeymapOnly then makes FormCreate open
        // the Keyboard page and ApplyChanges write "keymap.ini" alone.
        tvMain->Hide();
        mInfo->Hide();
        Splitter1->Hide();
        Splitter2->Hide();
        KeymapOnly = true;
    }
}

TfrmMain::~TfrmMain()
{
    // The controls go while the lists their handlers read still exist, and no navigation runs
    // while the tree and the pages go away.
    if (tvMain) {
        tvMain->OnChanging = nullptr;
        tvMain->OnChange = nullptr;
    }
    if (pcMain) {
        pcMain->OnChanging = nullptr;
        pcMain->OnChange = nullptr;
    }
    // Nor any layout or pointer handler: removing a page resizes the others, whose handlers would
    // reach controls already gone.
    for (int i = 0; i < ComponentCount(); ++i) {
        // Components that are not controls, such as the action list and its actions, fail the cast
        // and are skipped.
        if (auto* pControl = dynamic_cast<TControl*>(Components(i))) {
            pControl->OnResize = nullptr;
            pControl->OnMouseMove = nullptr;
        }
    }
    // Must be called here and not left to the base class: C++ destroys this class's members before
    // its base, so the lists and Options would be gone while controls still existed.
    DestroyComponents();
    if (frmMain == this)
        frmMain = nullptr;
}

// Works from the outside in, since each control needs its parent first. The page builders run
// last, when the sheets they fill and the action list exist.
void TfrmMain::BuildFrame()
{
    SetName("frmMain");
    SetCaption("frmMain");
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    // A negative VCL font height is the character height in pixels. 8 points at 96 dots per inch
    // are 8 * 96 / 72 = 10.67, rounded to 11.
    Font()->SetHeight(-11); // 8 points
    SetBounds(0, 0, 800, 600);
    SetConstraints(MIN_FORM_WIDTH, MIN_FORM_HEIGHT);
    Constraints.MinWidth = MIN_FORM_WIDTH;
    Constraints.MinHeight = MIN_FORM_HEIGHT;
    ShowHint = true;
    // Only attached here. FormCreate uses Options and the lists, which the constructor makes after
    // BuildFrame, so it must not be run from this method.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

    ActionList1 = Make<TActionList>(this, nullptr, "ActionList1");

    // The buttons at the bottom, right-aligned by pBottomResize.
    pBottom = Make<TPanel>(this, this, "pBottom");
    pBottom->SetCaption("");
    pBottom->SetHeight(41);
    pBottom->SetAlign(alBottom);
    // Attached after the height and alignment are set, so that those changes cannot call
    // pBottomResize before the three buttons exist.
    pBottom->OnResize = [this](TObject* Sender) { pBottomResize(Sender); };
    bApply = Make<TButton>(this, pBottom, "bApply");
    bApply->SetCaption("Apply");
    // The three left edges, 545, 630 and 715, are what pBottomResize works out for a panel 800
    // wide.
    bApply->SetBounds(545, 8, 75, 25);
    bApply->OnClick = [this](TObject* Sender) { bApplyClick(Sender); };
    bCancel = Make<TButton>(this, pBottom, "bCancel");
    bCancel->SetCaption("Cancel");
    bCancel->SetBounds(630, 8, 75, 25);
    bCancel->OnClick = [this](TObject* Sender) { bCancelClick(Sender); };
    bOK = Make<TButton>(this, pBottom, "bOK");
    bOK->SetCaption("OK");
    bOK->SetBounds(715, 8, 75, 25);
    bOK->OnClick = [this](TObject* Sender) { bOKClick(Sender); };

    // The tree on the left, the page and the help memo on the right.
    pMain = MakeBarePanel(this, this, "pMain", alClient);
    pMain->Constraints.MinWidth = 632;

    tvMain = Make<TTreeView>(this, pMain, "tvMain");
    tvMain->SetWidth(150);
    tvMain->Constraints.MinWidth = 150;
    tvMain->SetAlign(alLeft);
    tvMain->ReadOnly = true;
    tvMain->SetHideSelection(false);
    tvMain->SetIndent(19);
    {
        // The order of these calls fixes each node's absolute index: Basic 0, Difficulty 1,
        // Hardware 2, Hot Keys 3, Keyboard 4 and so on. NodeName looks names up by that index and
        // FormCreate selects item 1, so a node inserted in the middle shifts both.
        TTreeNodes* pItems = tvMain->Items();
        TTreeNode* pBasic = pItems->AddChild(nullptr, "Basic");
        pItems->AddChild(pBasic, "Difficulty");
        pItems->AddChild(pBasic, "Hardware");
        TTreeNode* pHotKeys = pItems->AddChild(nullptr, "Hot Keys");
        pItems->AddChild(pHotKeys, "Keyboard");
        pItems->AddChild(pHotKeys, "Function List");
        TTreeNode* pGameplay = pItems->AddChild(nullptr, "Gameplay");
        pItems->AddChild(pGameplay, "Audio");
        pItems->AddChild(pGameplay, "Visual");
        pItems->AddChild(pGameplay, "GameMisc");
        pItems->AddChild(pGameplay, "Automated Performance Options");
        TTreeNode* pGraphics = pItems->AddChild(nullptr, "Graphics");
        pItems->AddChild(pGraphics, "Display");
        pItems->AddChild(pGraphics, "AdvancedGraphics");
    }
    tvMain->OnChanging = [this](TObject* Sender, TTreeNode* Node, bool& AllowChange) {
        tvMainChanging(Sender, Node, AllowChange);
    };
    tvMain->OnChange = [this](TObject* Sender, TTreeNode* Node) { tvMainChange(Sender, Node); };

    Splitter1 = Make<TSplitter>(this, pMain, "Splitter1");
    Splitter1->SetWidth(3);
    Splitter1->SetAlign(alLeft);
    Splitter1->MinSize = 150;

    pRight = MakeBarePanel(this, pMain, "pRight", alClient);

    mInfo = Make<TMemo>(this, pRight, "mInfo");
    mInfo->SetHeight(62);
    mInfo->SetAlign(alBottom);
    mInfo->SetReadOnly(true);
    mInfo->SetColor(COLOR_INFO_BACKGROUND);
    mInfo->SetScrollBars(ssVertical);
    mInfo->SetText("");

    Splitter2 = Make<TSplitter>(this, pRight, "Splitter2");
    Splitter2->SetHeight(3);
    Splitter2->SetAlign(alBottom);

    pRightMain = MakeBarePanel(this, pRight, "pRightMain", alClient);

    pcMain = Make<TPageControl>(this, pRightMain, "pcMain");
    pcMain->SetAlign(alClient);
    pcMain->OnChanging = [this](TObject* Sender, bool& AllowChange) { pcMainChanging(Sender, AllowChange); };

    // The pages, each without a tab: only the program changes the page shown.
    auto makePage = [this](const char* pszName, const char* pszCaption) {
        TTabSheet* pPage = Make<TTabSheet>(this, nullptr, pszName);
        pPage->SetPageControl(pcMain);
        pPage->SetCaption(pszCaption);
        pPage->SetTabVisible(false);
        return pPage;
    };
    tsBlank = makePage("tsBlank", "Blank");
    tsDifficulty = makePage("tsDifficulty", "Difficulty");
    tsHardware = makePage("tsHardware", "Hardware");
    tsKeyboard = makePage("tsKeyboard", "Keyboard");
    tsGameMisc = makePage("tsGameMisc", "GameMisc");
    tsDisplay = makePage("tsDisplay", "Display");
    tsAutomatedSpeedAdjustment = makePage("tsAutomatedSpeedAdjustment", "Automated Performance Options");
    tsFunctionList = makePage("tsFunctionList", "Function List");
    tsAudio = makePage("tsAudio", "Audio");
    tsVisual = makePage("tsVisual", "Visual");
    tsAdvancedGraphics = makePage("tsAdvancedGraphics", "AdvancedGraphics");
    // The blank page has no branch in actLoadTabExecute or actSaveTabExecute, so leaving it for
    // the first real page stores nothing over the options.
    pcMain->SetActivePage(tsBlank);
    tsHardware->OnResize = [this](TObject* Sender) { tsHardwareResize(Sender); };

    // The help memo shows the help of these controls under the pointer (the pages' own controls
    // are wired by their pages).
    for (TControl* pControl : std::initializer_list<TControl*> {
             tvMain, pcMain, tsBlank, tsDifficulty, tsHardware, tsAdvancedGraphics })
        pControl->OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
            ControlShowInfo(Sender, Shift, X, Y);
        };

    // This aspect's actions.
    AddAction("actLoadTab", [this](TObject* Sender) { actLoadTabExecute(Sender); });
    AddAction("actSaveTab", [this](TObject* Sender) { actSaveTabExecute(Sender); });
    AddAction("actLoadOptions", [this](TObject* Sender) { actLoadOptionsExecute(Sender); });
    // The bool result is dropped when this runs as an action; by then ShowSaveFailure has already
    // told the user of a failure.
    AddAction("actSaveOptions", [this](TObject* Sender) { actSaveOptionsExecute(Sender); });
    AddAction("actLoadTreeNames", [this](TObject* Sender) { actLoadTreeNamesExecute(Sender); });
    AddAction("actChangeLabels", [this](TObject* Sender) { actChangeLabelsExecute(Sender); });
    AddAction("actDisplayHelp", [this](TObject* Sender) { actDisplayHelpExecute(Sender); });

    // Each page's controls, in the pages' order.
    BuildDifficultyPage();
    BuildHardwarePage();
    BuildKeyboardPage();
    BuildGameMiscPage();
    BuildDisplayPage();
    BuildAutomatedPage();
    BuildFunctionListPage();
    BuildAudioPage();
    BuildVisualPage();
    BuildAdvancedGraphicsPage();
}

// The form owns the action, so DestroyComponents removes it. ActionList1 has to exist before the
// first call, which is why BuildFrame makes it ahead of everything else.
TAction* TfrmMain::AddAction(const AnsiString& sName, const TNotifyEvent& fn)
{
    auto* pAction = new TAction(this);
    pAction->SetName(sName);
    pAction->SetActionList(ActionList1);
    pAction->OnExecute = fn;
    return pAction;
}

// ---- start -----------------------------------------------------------------------------------

void TfrmMain::FormCreate(TObject* Sender)
{
    (void)Sender;
    // 1. - 4.
    Screen->SetCursor(crHourGlass);
    // TreeIndexNames starts empty and has to be filled before step 5, because tvMainChange finds
    // its page by name and does nothing for an empty one.
    actLoadTreeNamesExecute(this);
    actChangeLabelsExecute(this);
    actDetectVideoExecute(this);
    // Has to come before the first page is opened and before the window is sized, since
    // ConfigWidth and ConfigHeight are read from Options below.
    actLoadOptionsExecute(this);

    // 5. The Difficulty page, selected as a user would select it.
    if (TTreeNode* pNode = tvMain->Items()->Item(1))
        tvMain->SetSelected(pNode);

    // 6. The size stored, or the default size for the monitor. The window's size is its frame's
    // (title bar and borders included, as the stored size is), so a stored size never grows by
    // the frame.
    const TMonitor monitor = Screen->MonitorFromWindow(this);
    // -1 is what LoadOptions gives when no width is stored. Only a monitor exactly 640 wide gets
    // 640; any other gets 800. Width and height are decided separately.
    if (Options->ConfigWidth == -1)
        Options->ConfigWidth = monitor.Width == 640 ? 640 : 800;
    if (Options->ConfigHeight == -1)
        Options->ConfigHeight = monitor.Height == 480 ? 480 : 600;
    // Raises the size used for the window, not the value in Options: a stored width of 500 opens
    // at 640 while ConfigWidth stays 500.
    const int nWidth = std::max(Options->ConfigWidth, MIN_FORM_WIDTH);
    const int nHeight = std::max(Options->ConfigHeight, MIN_FORM_HEIGHT);
    SetBounds(Left(), Top(), nWidth, nHeight);
    if (Width() > 640)
        tvMain->SetWidth(150);

    // 7. Centred on a monitor wider than 800, else maximised.
    if (monitor.Width > 800) {
        // A window of 800 by 600 on a monitor of 1920 by 1080 lands 560 from the left and 240 from
        // the top, counted from that monitor's own corner. The floor of 0 keeps the top left
        // corner on the monitor when the window is larger than it.
        const int nTop = std::max(0, (monitor.Height - Height()) / 2);
        const int nLeft = std::max(0, (monitor.Width - Width()) / 2);
        SetBounds(monitor.Left + nLeft, monitor.Top + nTop, Width(), Height());
    } else {
        // A monitor exactly 800 wide comes here too.
        SetWindowState(wsMaximized);
    }

    // 8. - 9.
    actSetUpKeyboardExecute(this);
    // Replaces the Difficulty page chosen in step 5. The page is set directly and not through the
    // tree, so tvMainChange does not run and the tab has to be loaded by hand.
    if (KeymapOnly) {
        pcMain->SetActivePage(tsKeyboard);
        actLoadTabExecute(this);
    }

    // 10. The large resolutions warn before they are taken.
    for (TRadioButton* pButton : { rb1024, rb1280, rb1600, rb2048 })
        if (pButton)
            pButton->OnClick = [this](TObject* Sender) { actUnsupportedResolutionExecute(Sender); };

    // 11. - 13.
    actUpdateSettingsExecute(this);
    tvMain->FullExpand();
    Screen->SetCursor(crDefault);

    // 14. The splash window goes; this window is the application's main window from now on.
    if (frmSplash) {
        // The global is cleared before the delete, so code that runs while the splash window goes
        // away does not find a half-destroyed object through it.
        TfrmSplash* pSplash = frmSplash;
        frmSplash = nullptr;
        delete pSplash;
    }
}

// ---- navigation ------------------------------------------------------------------------------

AnsiString TfrmMain::NodeName(TTreeNode* pNode) const
{
    // Looks the node up by its position, not by its text, so a changed caption does not disturb
    // navigation. A null node, a missing list or an unlisted index gives an empty name, which
    // matches no page and no category.
    if (pNode == nullptr || !TreeIndexNames)
        return "";
    return TreeIndexNames->Values(IntToStr(pNode->AbsoluteIndex()));
}

void TfrmMain::tvMainChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange)
{
    const AnsiString sName = NodeName(Node);
    // The categories hold pages; they cannot be selected themselves.
    for (const char* pszCategory : { "Basic", "Hot Keys", "Graphics", "Gameplay", "Performance" }) {
        if (sName == pszCategory) {
            // Returning here skips pcMainChanging, so a click on a category neither stores the
            // current page nor brings up the difficulty message.
            AllowChange = false;
            return;
        }
    }
    // The page being left is checked and stored before the selection moves; tvMainChange then
    // shows and loads the new one.
    pcMainChanging(Sender, AllowChange);
}

void TfrmMain::tvMainChange(TObject* Sender, TTreeNode* Node)
{
    (void)Sender;
    const AnsiString sName = NodeName(Node);
    struct TNodePage {
        const char* pszName;
        TTabSheet* pPage;
        // Points at the window's own flag, so the loop below can clear it; null for a page without
        // advice.
        bool* pbAdvice;
    };
    const TNodePage aPages[] = {
        { "Difficulty", tsDifficulty, nullptr },
        { "Hardware", tsHardware, nullptr },
        { "Keyboard", tsKeyboard, nullptr },
        { "Function List", tsFunctionList, nullptr },
        { "Audio", tsAudio, nullptr },
        { "Visual", tsVisual, nullptr },
        { "GameMisc", tsGameMisc, nullptr },
        { "Display", tsDisplay, &ShowDisplayAdvice },
        { "AdvancedGraphics", tsAdvancedGraphics, &ShowAdvancedAdvice },
        { "Automated Performance Options", tsAutomatedSpeedAdjustment, nullptr },
    };
    for (const TNodePage& page : aPages) {
        // A name that matches no row runs through the whole loop and leaves the shown page as it
        // is.
        if (sName != page.pszName)
            continue;
        pcMain->SetActivePage(page.pPage);
        // The flag is cleared before the box opens, so a page change handled while the box is up
        // cannot show it again. Display and AdvancedGraphics have separate flags and share one
        // message, so a user who visits both sees it twice.
        if (page.pbAdvice && *page.pbAdvice) {
            *page.pbAdvice = false;
            ShowLanguageBox("msgAdvanced", "", MB_OK);
        }
        actLoadTabExecute(this);
        return;
    }
}

void TfrmMain::pcMainChanging(TObject* Sender, bool& AllowChange)
{
    (void)Sender;
    // Overwrites whatever the caller had in AllowChange, which is why tvMainChanging returns at
    // once after its own refusal.
    AllowChange = true;
    // While pChooseDifficulty is visible the Difficulty page cannot be left, and its controls are
    // not stored either.
    if (pcMain->ActivePage() == tsDifficulty && pChooseDifficulty && pChooseDifficulty->Visible()) {
        ShowLanguageBox("MsgChooseDifficulty", "", MB_OK | MB_ICONWARNING);
        AllowChange = false;
    }
    if (AllowChange)
        actSaveTabExecute(this);
}

// Picks the fill routine by comparing the shown page's pointer; a page without a branch is left
// alone. A new page needs a branch here, one in actSaveTabExecute and a row in tvMainChange.
void TfrmMain::actLoadTabExecute(TObject* Sender)
{
    (void)Sender;
    TTabSheet* pPage = pcMain->ActivePage();
    if (pPage == nullptr)
        return;
    if (pPage == tsDifficulty)
        actGetDifficultyExecute(this);
    else if (pPage == tsHardware)
        actGetHardwareExecute(this);
    else if (pPage == tsGameMisc)
        actGetGameMiscExecute(this);
    else if (pPage == tsAudio)
        actGetAudioExecute(this);
    else if (pPage == tsVisual)
        actGetVisualExecute(this);
    else if (pPage == tsAutomatedSpeedAdjustment)
        actGetAutomatedSpeedAdjustmentExecute(this);
    else if (pPage == tsDisplay)
        actGetDisplayExecute(this);
    else if (pPage == tsAdvancedGraphics)
        actGetAdvancedGraphicsExecute(this);
    else if (pPage == tsKeyboard)
        actLoadKeymapExecute(this);
    else if (pPage == tsFunctionList)
        actGetFunctionListExecute(this);
}

// Counterpart of actLoadTabExecute. Pages left through the tree were stored on leaving, so storing
// the shown one is enough to bring Options up to date before a save.
void TfrmMain::actSaveTabExecute(TObject* Sender)
{
    (void)Sender;
    TTabSheet* pPage = pcMain->ActivePage();
    if (pPage == nullptr)
        return;
    if (pPage == tsDifficulty)
        actSetDifficultyExecute(this);
    else if (pPage == tsHardware)
        actSetHardwareExecute(this);
    else if (pPage == tsGameMisc)
        actSetGameMiscExecute(this);
    else if (pPage == tsAudio)
        actSetAudioExecute(this);
    else if (pPage == tsVisual)
        actSetVisualExecute(this);
    else if (pPage == tsAutomatedSpeedAdjustment)
        actSetAutomatedSpeedAdjustmentExecute(this);
    else if (pPage == tsDisplay)
        actSetDisplayExecute(this);
    else if (pPage == tsAdvancedGraphics)
        actSetAdvancedGraphicsExecute(this);
    else if (pPage == tsKeyboard)
        actSaveKeymapExecute(this);
    else if (pPage == tsFunctionList)
        actSetFunctionListExecute(this);
}

// ---- reading and writing the options ---------------------------------------------------------

void TfrmMain::actLoadOptionsExecute(TObject* Sender)
{
    (void)Sender;
    Options->LoadOptions();
    if (cbCountry) {
        for (int i = 0; i < Options->CountryCodes->Count(); ++i)
            cbCountry->Items()->Add(Options->CountryCodes->ValueFromIndex(i));
    }
    // Only 1 to 5 count as a chosen level. The default of -1 selects nothing, and
    // ValidateBeforeSave later refuses to save it.
    if (Options->DifficultyLevel >= 1 && Options->DifficultyLevel <= 5)
        actSelectDifficultyExecute(this);
    actGetGLDriversExecute(this);
}

// Takes in the shown page first, so it also works when run as an action. After ApplyChanges this
// repeats the step that ValidateBeforeSave has already made.
bool TfrmMain::actSaveOptionsExecute(TObject* Sender)
{
    (void)Sender;
    actSaveTabExecute(this);
    TSaveFailure failure;
    if (!Options->SaveOptions(&failure)) {
        ShowSaveFailure(failure);
        return false;
    }
    return true;
}

// Joins up to three lines: the message, the path and the reason. An empty part leaves no blank
// line, so without a language text the box begins with the path.
void TfrmMain::ShowSaveFailure(const TSaveFailure& failure)
{
    AnsiString sText = LanguageText("msgCannotSave");
    for (const AnsiString& sLine : { failure.sPath, failure.sReason }) {
        if (sLine.IsEmpty())
            continue;
        if (!sText.IsEmpty())
            sText += "\n";
        sText += sLine;
    }
    Application->MessageBox(sText, Caption(), MB_OK | MB_ICONERROR);
}

// The shown page is stored first because the checks below read Options, not the controls. In a
// keymap-only run the difficulty and video checks are passed over, as only "keymap.ini" will be
// written.
bool TfrmMain::ValidateBeforeSave()
{
    actSaveTabExecute(this);
    if (KeymapOnly)
        return true;
    if (Options->DifficultyLevel == -1) {
        // The application's title stands in the original's box, and it has none.
        ShowLanguageBox("MsgChooseDifficulty", "", MB_OK | MB_ICONWARNING);
        // The page is set without going through the tree's change handler, so it has to be loaded
        // by hand.
        pcMain->SetActivePage(tsDifficulty);
        actLoadTabExecute(this);
        return false;
    }
    // Kept in a variable so that the check runs even when VideoTestPassed is already false, and so
    // that the flag is read only after the check has finished. Folding both into one condition
    // with the flag first would skip the check.
    const bool bChecked = CheckGraphicsSettings();
    if (!bChecked || !VideoTestPassed) {
        ShowLanguageBox("msgResetVideo", Caption(), MB_OK | MB_ICONINFORMATION);
        actLoadTabExecute(this);
        return false;
    }
    return true;
}

// Shared by Apply and OK. True means that the checks passed and every file due was written:
// "keymap.ini" alone in a keymap-only run, otherwise both files through Options->SaveOptions.
bool TfrmMain::ApplyChanges()
{
    if (!ValidateBeforeSave())
        return false;
    if (KeymapOnly) {
        TSaveFailure failure;
        if (!Options->SaveKeymap(&failure)) {
            ShowSaveFailure(failure);
            return false;
        }
        return true;
    }
    return actSaveOptionsExecute(this);
}

void TfrmMain::bApplyClick(TObject* Sender)
{
    (void)Sender;
    ApplyChanges();
}

void TfrmMain::bOKClick(TObject* Sender)
{
    (void)Sender;
    // After a refusal or a failed write the window stays open, so the user's entries are not lost.
    if (ApplyChanges())
        Close();
}

void TfrmMain::bCancelClick(TObject* Sender)
{
    (void)Sender;
    // Edits held in Options are not written, but FormClose still stores the window size.
    Close();
}

// Runs on every close, Cancel included, and writes straight to the file because SaveOptions skips
// these two keys. FormCreate hands the numbers to SetBounds at the next start.
void TfrmMain::FormClose(TObject* Sender, TCloseAction& Action)
{
    (void)Sender;
    (void)Action;
    // The window's size is its client area; a write that fails loses nothing the user asked for.
    AnsiString sFolder = Options->Folder;
    // Folder may have been set without its trailing separator: "game" becomes "game\", while "./"
    // stays as it is. An empty folder stays empty, which leaves a bare file name.
    if (!sFolder.IsEmpty() && sFolder.Right(1) != "/" && sFolder.Right(1) != "\\")
        sFolder += "\\";
    TIniFile ini(sFolder + "tavrel.ini");
    ini.WriteInteger("Config", "ConfigWidth", Width());
    ini.WriteInteger("Config", "ConfigHeight", Height());
}

// Reports a replaced value once per section and key for the life of the window. The name is
// lower-cased, so "Config" with "CacheSize" and "config" with "cachesize" count as one.
void TfrmMain::NoteHeldValue(
    const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sRead, int nUsed)
{
    // The line break between the parts keeps pairs apart that would otherwise join to the same
    // text, such as "ab" with "c" and "a" with "bc".
    AnsiString sNoted = sSection + "\n" + sKey;
    sNoted.MakeLower();
    // Only the name is compared, so a second bad value for the same key is not printed, even if
    // the number differs.
    if (std::find(NotedHeldValues.begin(), NotedHeldValues.end(), sNoted) != NotedHeldValues.end())
        return;
    NotedHeldValues.push_back(sNoted);
    // The casts are needed because fprintf takes its arguments untyped and cannot convert an
    // AnsiString object to text.
    std::fprintf(stderr, "tavrel.ini: [%s] %s=%s is out of range; %d is used\n",
        static_cast<const char*>(sSection), static_cast<const char*>(sKey), static_cast<const char*>(sRead),
        nUsed);
}

// ---- layout ----------------------------------------------------------------------------------

void TfrmMain::pBottomResize(TObject* Sender)
{
    (void)Sender;
    // Each button is placed from the one to its right, so the order matters. With buttons 75 wide
    // and a panel of 1000, OK goes to 915, Cancel to 830 and Apply to 745.
    bOK->SetLeft(pBottom->Width() - bOK->Width() - 10);
    bCancel->SetLeft(bOK->Left() - bCancel->Width() - 10);
    bApply->SetLeft(bCancel->Left() - bApply->Width() - 10);
}

// Moves pInner without changing its size; the position counts from the corner of pBox, so pInner
// should be its child. A control of 200 by 100 in a box of 400 by 300 goes to 100, 100. One larger
// than the box is put at 0, so its top left corner stays in view.
void TfrmMain::CentreIn(TControl* pBox, TControl* pInner)
{
    if (pBox == nullptr || pInner == nullptr)
        return;
    pInner->SetBounds(std::max(0, (pBox->Width() - pInner->Width()) / 2),
        std::max(0, (pBox->Height() - pInner->Height()) / 2), pInner->Width(), pInner->Height());
}

void TfrmMain::tsHardwareResize(TObject* Sender)
{
    (void)Sender;
    // BuildFrame attaches this handler before it calls BuildHardwarePage, so a resize can arrive
    // while mSettings does not exist yet.
    if (mSettings == nullptr)
        return;
    // The top left corner stays and the other edges stretch to 8 pixels short of the page: with
    // Left at 8, a page 600 wide gives a width of 584. The floor of 0 prevents a negative size
    // while the page is very small.
    mSettings->SetBounds(mSettings->Left(), mSettings->Top(),
        std::max(0, tsHardware->Width() - mSettings->Left() - 8),
        std::max(0, tsHardware->Height() - mSettings->Top() - 8));
}
