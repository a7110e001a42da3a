// The configuration tool's main window: a tree of pages on the left, the page shown on the right,
// a help memo under it and Apply, Cancel and OK at the bottom. Every page loads its controls from
// the settings record (TOptions) when it is shown and stores them back when it is left.
//
// The window's parts are split by aspect over several sources:
//   TfrmMain.cpp            construction, start, navigation, Apply/OK/Cancel, closing, layout
//   TfrmMain_Language.cpp   the language file, relabelling, tree texts and the help memo
//   TfrmMain_Checks.cpp     the key-map helpers of the Keyboard and Function List pages
//   TfrmMain_Pages.cpp      Difficulty, Hardware, GameMisc, Automated, Audio and Visual pages
//   TfrmMain_Presets.cpp    the hardware presets and the settings summary
//   TfrmMain_Display.cpp    the Display and AdvancedGraphics pages, the video test, the installer
//   TfrmMain_Keyboard.cpp   the Keyboard page (the key-map editor)
//   TfrmMain_FunctionList.cpp  the Function List page
// Each page's controls are made by its own source's Build...Page.
#pragma once

#include <memory>
#include <vector>

#include "TOptions.h"
#include "vcl/ActnList.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* pOwner);
    ~TfrmMain() override;

    AnsiString ClassName() const override { return "TfrmMain"; }

    // ==== start, window, navigation (TfrmMain.cpp) ====
    TPanel* pBottom = nullptr;
    TButton* bApply = nullptr;
    TButton* bCancel = nullptr;
    TButton* bOK = nullptr;
    TPanel* pMain = nullptr;
    TTreeView* tvMain = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* pRight = nullptr;
    TPanel* pRightMain = nullptr;
    TSplitter* Splitter2 = nullptr;
    TMemo* mInfo = nullptr;
    TPageControl* pcMain = nullptr;
    TTabSheet* tsBlank = nullptr;
    TTabSheet* tsDifficulty = nullptr;
    TTabSheet* tsHardware = nullptr;
    TTabSheet* tsKeyboard = nullptr;
    TTabSheet* tsGameMisc = nullptr;
    TTabSheet* tsDisplay = nullptr;
    TTabSheet* tsAutomatedSpeedAdjustment = nullptr;
    TTabSheet* tsFunctionList = nullptr;
    TTabSheet* tsAudio = nullptr;
    TTabSheet* tsVisual = nullptr;
    TTabSheet* tsAdvancedGraphics = nullptr;
    TActionList* ActionList1 = nullptr;

    bool KeymapOnly = false;
    std::unique_ptr<TOptions> Options;
    std::unique_ptr<TStringList> TreeIndexNames;
    bool ShowDisplayAdvice = true;
    bool ShowAdvancedAdvice = true;
    bool VideoTestPassed = true;
    bool DifficultyUnset = false;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void bApplyClick(TObject* Sender);
    void bOKClick(TObject* Sender);
    void bCancelClick(TObject* Sender);
    void tvMainChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
    void tvMainChange(TObject* Sender, TTreeNode* Node);
    void pcMainChanging(TObject* Sender, bool& AllowChange);
    void pBottomResize(TObject* Sender);
    void tsHardwareResize(TObject* Sender);
    // Centres pInner in pBox (the page scroll boxes' resize handlers).
    static void CentreIn(TControl* pBox, TControl* pInner);

    void actLoadTabExecute(TObject* Sender);
    void actSaveTabExecute(TObject* Sender);
    void actLoadOptionsExecute(TObject* Sender);
    // Stores the page shown and writes "tavrel.ini", then "keymap.ini"; false (after the error
    // box) when a file cannot be written.
    bool actSaveOptionsExecute(TObject* Sender);
    // Shows the error box of a file that could not be written.
    void ShowSaveFailure(const TSaveFailure& failure);
    // The checks Apply and OK run before anything is written.
    bool ValidateBeforeSave();

    // Makes an action of ActionList1 named sName whose OnExecute runs fn.
    TAction* AddAction(const AnsiString& sName, const TNotifyEvent& fn);
    // One line on standard error when a page shows a value read from a file other than it was
    // read (held to its control's range), once per section and key and run.
    void NoteHeldValue(
        const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sRead, int nUsed);

    // What Apply and OK do: the save check, then the writes. True when the files were written.
    bool ApplyChanges();
    // The name of a tree node (TreeIndexNames: its text before relabelling), "" for none.
    AnsiString NodeName(TTreeNode* pNode) const;
    // Makes the window's frame: the bottom panel with its buttons, the tree, the splitters, the
    // help memo, the page control and its pages, then each page's controls.
    void BuildFrame();
    // The section and key of every value NoteHeldValue has reported ("section\nkey", lower case).
    std::vector<AnsiString> NotedHeldValues;

    // ==== language texts, labels and help (TfrmMain_Language.cpp) ====
    std::unique_ptr<TStringList> Language;
    std::unique_ptr<TStringList> LanguageValues;
    // Language[name]: the text after the first '=' of the first line named sName (ignoring
    // case), "" when none.
    AnsiString LanguageText(const AnsiString& sName) const;
    // Reads "language.txt" into Language; EFOpenError naming the file when it cannot be read.
    void ReadLanguage();
    void actLoadTreeNamesExecute(TObject* Sender);
    void actChangeLabelsExecute(TObject* Sender);
    void ControlShowInfo(TObject* Sender, TShiftState Shift, int X, int Y);
    void actDisplayHelpExecute(TObject* Sender);
    // A message box (Application->MessageBox) whose text is Language[sText] when the language
    // file has a line named sText, else sText itself (a text joined from several messages).
    int ShowLanguageBox(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags);
    // The path of "language.txt" in the program's folder.
    AnsiString LanguagePath() const;

    // ==== key-map helpers of the two key pages (TfrmMain_Checks.cpp) ====
    void SetKeymapValue(const AnsiString& sSection, const AnsiString& sName, const AnsiString& sKey);
    void GetKeymapSection(const AnsiString& sSection, TStringList* pList);
    void AssignFunctionKey(const AnsiString& sKey, bool bCtrl);
    void FillGroupList(const AnsiString& sSection, TStringList* pItems);
    // The key-map section of a group of the Keyboard page ("Keymap " + group name; index as
    // GroupCombos, 0..6), "" outside.
    static AnsiString KeymapSectionOfGroup(int nGroup);
    // The function name (a name of "language.txt") of the text sItem shown in the list of group
    // nGroup: the line of Language whose LanguageValues entry is the text with the group's spell
    // prefix; a line naming a function of the group's section is preferred to another line with
    // the same text. "" when no line has that text.
    // pIndex (from MakeGroupFunctionIndex) makes the look-up quick for long lists.
    struct TGroupFunctionIndex;
    AnsiString FunctionOfGroupItem(
        int nGroup, const AnsiString& sItem, const TGroupFunctionIndex* pIndex = nullptr) const;
    std::shared_ptr<TGroupFunctionIndex> MakeGroupFunctionIndex() const;
    // Asks a Yes/No question titled with the window's caption; true on Yes.
    bool AskQuestion(const AnsiString& sText);

    // ==== Difficulty, Hardware, GameMisc, Automated, Audio, Visual (TfrmMain_Pages.cpp) ====
    void BuildDifficultyPage();
    void BuildHardwarePage();
    void BuildGameMiscPage();
    void BuildAutomatedPage();
    void BuildAudioPage();
    void BuildVisualPage();
    // Gives pControl the help memo's mouse-move handler (ControlShowInfo); nothing for null.
    void ShowsHelp(TControl* pControl);
    // nValue (a field as read from the file) held to nMin..nMax; a value that changes is reported
    // through NoteHeldValue under its section and key.
    int HoldLoadedValue(const char* pszSection, const char* pszKey, int nValue, int nMin, int nMax);
    TScrollBox* sbDifficulty = nullptr;
    TPanel* pDifficulty = nullptr;
    TTrackBar* tbDifficulty = nullptr;
    TLabel* lExpert = nullptr;
    TLabel* lHard = nullptr;
    TLabel* lNormal = nullptr;
    TLabel* lEasy = nullptr;
    TLabel* lNovice = nullptr;
    TPanel* pChooseDifficulty = nullptr;
    TButton* bSelectDifficulty = nullptr;
    TTrackBar* tbGeneral = nullptr;
    TTrackBar* tbGraphics = nullptr;
    TTrackBar* tbSound = nullptr;
    TLabel* lGeneral = nullptr;
    TLabel* lGraphics = nullptr;
    TLabel* lSound = nullptr;
    TCheckBox* cb3dAcceleration2 = nullptr;
    TCheckBox* cbAutomatedSpeedAdjustment2 = nullptr;
    TMemo* mSettings = nullptr;
    TScrollBox* ScrollBox2 = nullptr;
    TPanel* pGameMisc = nullptr;
    TGroupBox* gbCacheOptions = nullptr;
    TPanel* pCacheOptions = nullptr;
    TEdit* eCacheSize = nullptr;
    TUpDown* udCacheSize = nullptr;
    TGroupBox* gbAIOptions = nullptr;
    TPanel* pAIOptions = nullptr;
    TLabel* lFrameRate = nullptr;
    TEdit* eMaximumFrameRate = nullptr;
    TUpDown* udMaximumFrameRate = nullptr;
    TLabel* lPathSearchNodes = nullptr;
    TEdit* ePathSearchNodes = nullptr;
    TUpDown* udPathSearchNodes = nullptr;
    TCheckBox* cbEnhancedPathfinding = nullptr;
    TGroupBox* gbGameSpy = nullptr;
    TPanel* pGameSpy = nullptr;
    TCheckBox* cbGameSpy = nullptr;
    TEdit* eZipCode = nullptr;
    TComboBox* cbCountry = nullptr;
    TScrollBox* sbAutomated = nullptr;
    TPanel* pAutomated = nullptr;
    TCheckBox* cbAutomatedSpeedAdjustment1 = nullptr;
    TGroupBox* gbAutomatedSpeedAdjustment = nullptr;
    // The fourteen rows of the Automated Performance Options page, in page order.
    struct TAutomatedRow {
        TLabel* pLabel = nullptr;
        TEdit* pEdit = nullptr;
        TUpDown* pUpDown = nullptr;
        int TOptions::*pField = nullptr;
        const char* pszKey = nullptr; // the [Game Options] key
    };
    std::vector<TAutomatedRow> AutomatedRows;
    TScrollBox* sbAudio = nullptr;
    TGroupBox* gbAudio = nullptr;
    TCheckBox* cbFootsteps = nullptr;
    TCheckBox* cbAttackSounds = nullptr;
    TCheckBox* cbLowMemSounds1 = nullptr;
    TCheckBox* cbLowMemSounds2 = nullptr;
    TCheckBox* cbDisableVVCSounds = nullptr;
    TCheckBox* cbDisablePlacedSoundsDuringCombat = nullptr;
    TCheckBox* cbDisableFootstepsDuringCombat = nullptr;
    TScrollBox* sbVisual = nullptr;
    TGroupBox* gbVisual = nullptr;
    TCheckBox* cbCriticalHit = nullptr;
    TCheckBox* cbTranslucentShadows = nullptr;
    TCheckBox* cbLowEndMachine = nullptr;
    TCheckBox* cbLowEndMachine2 = nullptr;
    TCheckBox* cbPausingMap = nullptr;
    TCheckBox* cbExtraFeedback = nullptr;
    TCheckBox* cbDisplaySubtitles = nullptr;
    TCheckBox* cbDuplicateFloatingText = nullptr;
    TCheckBox* cbDisableCastingGlows = nullptr;
    TCheckBox* cbDisableVidCells = nullptr;
    TCheckBox* cbForce50Transparency = nullptr;
    TCheckBox* cbDisableStaticsDuringCombat = nullptr;
    TCheckBox* cbFasterBlur = nullptr;
    TCheckBox* cbAllLearnSpellInfo = nullptr;
    TCheckBox* cbDisableBrighten = nullptr;
    TCheckBox* cbMidLevelBrighten = nullptr;
    TCheckBox* cbHighLevelBrighten = nullptr;
    TLabel* lTilesPrecache = nullptr;
    TEdit* eTilesPrecache = nullptr;
    TUpDown* udTilesPrecache = nullptr;

    void actGetDifficultyExecute(TObject* Sender);
    void actSetDifficultyExecute(TObject* Sender);
    void actGetHardwareExecute(TObject* Sender);
    void actSetHardwareExecute(TObject* Sender);
    void actGetGameMiscExecute(TObject* Sender);
    void actSetGameMiscExecute(TObject* Sender);
    void actGetAutomatedSpeedAdjustmentExecute(TObject* Sender);
    void actSetAutomatedSpeedAdjustmentExecute(TObject* Sender);
    void actGetAudioExecute(TObject* Sender);
    void actSetAudioExecute(TObject* Sender);
    void actGetVisualExecute(TObject* Sender);
    void actSetVisualExecute(TObject* Sender);
    void actSelectDifficultyExecute(TObject* Sender);
    void tbDifficultyChange(TObject* Sender);
    void udPathSearchNodesClick(TObject* Sender, TUDBtnType Button);
    void ePathSearchNodesChange(TObject* Sender);
    void ePathSearchNodesExit(TObject* Sender);
    void cbGameSpyClick(TObject* Sender);
    void cbAutomatedSpeedAdjustment1Click(TObject* Sender);
    void cbDisableBrightenClick(TObject* Sender);

    // ==== hardware presets and the settings summary (TfrmMain_Presets.cpp) ====
    void actChangeGeneralSystemExecute(TObject* Sender);
    void actChangeGraphicsSystemExecute(TObject* Sender);
    void actChangeSoundSystemExecute(TObject* Sender);
    void actUpdateSettingsExecute(TObject* Sender);

    // ==== Display and AdvancedGraphics (TfrmMain_Display.cpp) ====
    void BuildDisplayPage();
    void BuildAdvancedGraphicsPage();
    TScrollBox* ScrollBox3 = nullptr;
    TPanel* pDisplay = nullptr;
    TGroupBox* gbGameResolution = nullptr;
    TRadioButton* rb640 = nullptr;
    TRadioButton* rb800 = nullptr;
    TRadioButton* rb1024 = nullptr;
    TRadioButton* rb1280 = nullptr;
    TRadioButton* rb1600 = nullptr;
    TRadioButton* rb2048 = nullptr;
    TCheckBox* cbUnlockModes = nullptr;
    TGroupBox* gbColorDepth = nullptr;
    TRadioButton* rb16bit = nullptr;
    TRadioButton* rb24bit = nullptr;
    TRadioButton* rb32bit = nullptr;
    TGroupBox* gbWindowMode = nullptr;
    TRadioButton* rbFullScreen = nullptr;
    TRadioButton* rbWindowed = nullptr;
    TButton* bTest = nullptr;
    TScrollBox* sbAdvancedGraphics = nullptr;
    TPanel* pAdvancedGraphics = nullptr;
    TGroupBox* gb2d16bitOptions = nullptr;
    TCheckBox* cbSoftwareMirror = nullptr;
    TCheckBox* cbSoftware = nullptr;
    TCheckBox* cbSoftwareTransparent = nullptr;
    TGroupBox* gb3dOptions = nullptr;
    TCheckBox* cb3dAnimations = nullptr;
    TCheckBox* cb3dAcceleration = nullptr;
    TLabel* lGLDrivers = nullptr;
    TComboBox* cbGLDrivers = nullptr;
    TCheckBox* cb32bitTextures = nullptr;
    TButton* bGLSetup = nullptr;
    TCheckBox* cbDisableVertexPadding = nullptr;
    TButton* bTest2 = nullptr;

    std::vector<TRadioButton*> ResolutionButtons;
    std::vector<TRadioButton*> ColorDepthButtons;
    bool ModeSupported[18] = {};
    bool DepthSupported[3] = {};

    void actDetectVideoExecute(TObject* Sender);
    void actGetGLDriversExecute(TObject* Sender);
    void actGetDisplayExecute(TObject* Sender);
    void actSetDisplayExecute(TObject* Sender);
    void actGetAdvancedGraphicsExecute(TObject* Sender);
    void actSetAdvancedGraphicsExecute(TObject* Sender);
    void actColorDepthsExecute(TObject* Sender);
    void cbUnlockModesClick(TObject* Sender);
    void actUnsupportedResolutionExecute(TObject* Sender);
    void actToggle3DAccelerationExecute(TObject* Sender);
    void actTestVideoSettingsExecute(TObject* Sender);
    void actGLSetupExecute(TObject* Sender);
    void actAdjustResolutionExecute(TObject* Sender);
    void actValidate16bitExecute(TObject* Sender);
    bool CheckGraphicsSettings();

    TLabel* lSupported = nullptr;
    TLabel* lUnsupported = nullptr;
    void ScrollBox3Resize(TObject* Sender);
    void sbAdvancedGraphicsResize(TObject* Sender);
    // The video test program the 3D choice picks: "tkgltest.exe" or "tkdxtest.exe".
    AnsiString VideoTestProgram() const;
    // The host path of the outside program sName in sFolder, also looked for without ".exe";
    // "" when there is no such file. The buttons that start one are enabled only when it is
    // there, since the start would fail without a word.
    static AnsiString FindOutsideProgram(const AnsiString& sFolder, const AnsiString& sName);
    // Enables bTest, bTest2 and bGLSetup by their programs (bGLSetup also only with 3D on) and
    // sets the tooltips that say why one is off.
    void UpdateProgramButtons();

private:
    // Takes the click handlers off rb1024 .. rb2048 while code ticks them, so that only a
    // user's click warns; puts them back when it goes out of scope.
    class TUnsupportedClicksDetached {
    public:
        explicit TUnsupportedClicksDetached(TfrmMain* pForm);
        ~TUnsupportedClicksDetached();
        TUnsupportedClicksDetached(const TUnsupportedClicksDetached&) = delete;
        TUnsupportedClicksDetached& operator=(const TUnsupportedClicksDetached&) = delete;

    private:
        TfrmMain* m_pForm;
        TNotifyEvent m_aSaved[4];
    };
    // The index r of the ticked resolution button, else of Options->Resolution's button.
    int TickedResolutionIndex() const;
    // The hints the three program buttons had before a tooltip replaced them.
    struct TProgramButtonHint {
        TButton* pButton = nullptr;
        AnsiString sOwnHint;
        bool bOwnShowHint = false;
        bool bReplaced = false;
    };
    // Without its program the button is off with the tooltip sWhyOff; with it, bEnabled says.
    void SetProgramButton(
        TProgramButtonHint& rButton, bool bProgramThere, bool bEnabled, const AnsiString& sWhyOff);
    TProgramButtonHint m_aProgramButtons[3];

public:
    // ==== Keyboard page (TfrmMain_Keyboard.cpp) ====
    void BuildKeyboardPage();
    TScrollBox* sbKeyboard = nullptr;
    TPanel* pKeyboard = nullptr;
    TSpeedButton* sbCtrlLeft = nullptr;
    TSpeedButton* sbCtrlRight = nullptr;
    TRadioButton* rbPage = nullptr;
    TRadioButton* rbActions = nullptr;
    TRadioButton* rbMiscellaneous = nullptr;
    TRadioButton* rbQuickSlots = nullptr;
    TRadioButton* rbWizardSpells = nullptr;
    TRadioButton* rbPriestSpells = nullptr;
    TComboBox* cbPage = nullptr;
    TComboBox* cbActions = nullptr;
    TComboBox* cbMiscellaneous = nullptr;
    TComboBox* cbQuickSlots = nullptr;
    TComboBox* cbWizardSpells = nullptr;
    TComboBox* cbPriestSpells = nullptr;
    TComboBox* cbFixed = nullptr;
    TCheckBox* cbConfirmDeletions = nullptr;
    TCheckBox* cbConfirmKey = nullptr;
    TCheckBox* cbConfirmSpell = nullptr;
    TLabel* lDelete = nullptr;
    TButton* bImport = nullptr;
    TOpenDialog* openImport = nullptr;

    std::vector<TSpeedButton*> KeyButtons;
    std::vector<TSpeedButton*> ReservedButtons;
    std::vector<TSpeedButton*> AssignableButtons;
    std::vector<TRadioButton*> GroupRadios;
    std::vector<TComboBox*> GroupCombos;
    std::unique_ptr<TStringList> KeyNames;
    std::unique_ptr<TStringList> PlainAssignments;
    std::unique_ptr<TStringList> CtrlAssignments;
    TStringList* CurrentAssignments = nullptr;
    int SelectedKeyIndex = 0;
    int SelectedGroupIndex = 0;
    TSpeedButton* CurrentButton = nullptr;
    TSpeedButton* PreviousButton = nullptr;
    bool LastDownState = false;
    TComboBox* ActiveGroupCombo = nullptr;
    AnsiString KeymapPath;
    std::unique_ptr<TIniFile> KeymapIni;

    void actSetUpKeyboardExecute(TObject* Sender);
    void actLoadKeymapExecute(TObject* Sender);
    void actSaveKeymapExecute(TObject* Sender);
    void actSetButtonsExecute(TObject* Sender);
    void actDisableButtonsExecute(TObject* Sender);
    void actMapButtonExecute(TObject* Sender);
    void sbDummyMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void sbDummyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void actDisabledButtonExecute(TObject* Sender);
    void actCtrlClickExecute(TObject* Sender);
    void actHotKeyGroupsExecute(TObject* Sender);
    void actConfigureHotKeysExecute(TObject* Sender);
    void bImportClick(TObject* Sender);

    // The key index of a key of the key map (a key name proper, or "Ctrl-" and one character):
    // -1 when the key has no button that can hold a binding (not among the key names, an empty
    // name, no character after "Ctrl-", a name past the key buttons, or Esc). *pbCtrl tells
    // whether the key is a Ctrl binding.
    int KeyIndexOfBinding(const AnsiString& sKey, bool* pbCtrl) const;
    // Key[k], "" outside KeyNames.
    AnsiString KeyNameAt(int nIndex) const;
    // Entry k of an assignment list, "" outside it; setting outside the list does nothing.
    static AnsiString AssignmentAt(const TStringList* pList, int nIndex);
    static void SetAssignment(TStringList* pList, int nIndex, const AnsiString& sText);
    // The key button of index k, null outside KeyButtons.
    TSpeedButton* KeyButtonAt(int nIndex) const;
    int KeyIndexOfButton(const TSpeedButton* pButton) const;
    bool IsReservedButton(const TSpeedButton* pButton) const;
    // The deletion of a right mouse-up on a pressed key that is not reserved (the question when
    // cbConfirmDeletions is ticked).
    void DeleteKeyBinding(TSpeedButton* pButton);
    // One line on standard error for a binding that has no key button (once per run for each).
    void NoteUnplacedBinding(const AnsiString& sWhere, const AnsiString& sSection,
        const AnsiString& sFunction, const AnsiString& sKey);
    // Functions whose binding could not be shown at the last load ("section\nfunction" in lower
    // case): storing the page leaves their lines as they stand unless the user bound them.
    std::unique_ptr<TStringList> UnplacedFunctions;
    std::unique_ptr<TStringList> ReportedUnplaced;

    // ==== Function List page (TfrmMain_FunctionList.cpp) ====
    void BuildFunctionListPage();
    TPanel* pFunctionList = nullptr;
    TStringGrid* sgFunctionMap = nullptr;
    TLabel* lFunctionToMap = nullptr;
    TEdit* eKeyMap = nullptr;
    TPanel* pFunctionTypes = nullptr;
    TRadioButton* rbPage2 = nullptr;
    TRadioButton* rbActions2 = nullptr;
    TRadioButton* rbMiscellaneous2 = nullptr;
    TRadioButton* rbQuickSlots2 = nullptr;
    TRadioButton* rbWizardSpells2 = nullptr;
    TRadioButton* rbPriestSpells2 = nullptr;
    TButton* bRemoveKeyMapping = nullptr;
    std::unique_ptr<TStringList> FunctionKeys;
    std::unique_ptr<TStringList> KeyFunctions;

    void actGetFunctionListExecute(TObject* Sender);
    void actSetFunctionListExecute(TObject* Sender);
    void actShowFunctionMapExecute(TObject* Sender);
    void sgFunctionMapClick(TObject* Sender);
    void eKeyMapKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void actRemoveKeymappingExecute(TObject* Sender);
    void pFunctionListResize(TObject* Sender);
};

extern TfrmMain* frmMain;
