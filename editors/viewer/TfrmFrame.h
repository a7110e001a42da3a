// TfrmFrame: the viewer's one main window. It holds at most one character file at a time and
// shows it as a read-only character sheet of four pages; it prints the sheet and exports it as
// text. It never writes a character file.
//
// The window is split by aspect:
//   TfrmFrame.cpp           construction, the create event, the actions, opening and closing
//   TfrmFrame_Form.cpp      the form resource: every component, in resource order
//   TfrmFrame_Sheet.cpp     filling and clearing the sheet, thief skills, portrait, list order
//   TfrmFrame_Classes.cpp   class panels, experience, the version tag, hit-point bonus
//   TfrmFrame_Settings.cpp  the settings file and the recent-file list
//   TfrmFrame_Language.cpp  Language.txt and the talk-table captions
//   TfrmFrame_Print.cpp     the printout
//   TfrmFrame_Export.cpp    the text export
//
// The window owns its components (through the form), the game-data reader, the record of the
// last file read, the recent-file list and the language strings. Everything runs on the window
// thread; errors inside a handler are exceptions that the form library's wrapper reports.
#pragma once

#include <memory>

#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"

class CResRetrieve;
class TDataFile;

class TfrmFrame : public TForm {
public:
    explicit TfrmFrame(TComponent* pOwner);
    ~TfrmFrame() override;

    AnsiString ClassName() const override { return "TfrmFrame"; }

    // ---- components of the form resource ----------------------------------------------------
    TBevel* Bevel1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    // Character Info
    TTabSheet* tsCharacterInfo = nullptr;
    TLabel *lName = nullptr, *lAlign = nullptr, *lRace = nullptr, *lGender = nullptr, *lClassType = nullptr;
    TEdit *eName = nullptr, *eAlign = nullptr, *eRace = nullptr, *eGender = nullptr;
    TPanel *pClass1 = nullptr, *pClass2 = nullptr, *pClass3 = nullptr;
    TLabel *lClass1 = nullptr, *lLevel1 = nullptr, *lExperience1 = nullptr, *lNextLevel1 = nullptr;
    TLabel *lClass2 = nullptr, *lLevel2 = nullptr, *lExperience2 = nullptr, *lNextLevel2 = nullptr;
    TLabel *lClass3 = nullptr, *lLevel3 = nullptr, *lExperience3 = nullptr, *lNextLevel3 = nullptr;
    TMemo *mAbilities1 = nullptr, *mAbilities2 = nullptr, *mAbilities3 = nullptr;
    TPanel* pPortraitBorder = nullptr;
    TImage* iPortrait = nullptr;
    // Abilities
    TTabSheet* tsAbilities = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel *lAbilityScores = nullptr, *lSTR = nullptr, *lDEX = nullptr, *lCON = nullptr, *lINT = nullptr,
           *lWIS = nullptr, *lCHR = nullptr;
    TEdit *eSTR = nullptr, *eDEX = nullptr, *eCON = nullptr, *eINT = nullptr, *eWIS = nullptr,
          *eCHR = nullptr;
    TPanel* Panel4 = nullptr;
    TLabel *lAbilityScoreBonuses = nullptr, *lHit = nullptr, *lDamage = nullptr, *lOpenDoors = nullptr,
           *lWeightAllowance = nullptr, *lMissile = nullptr, *lReactionAdjust = nullptr, *lReaction = nullptr;
    TEdit *eHit = nullptr, *eDamage = nullptr, *eOpenDoors = nullptr, *eWeightAllowance = nullptr,
          *eMissile = nullptr, *eReactionAdjust = nullptr, *eReaction = nullptr;
    TBevel *Bevel2 = nullptr, *Bevel3 = nullptr;
    TLabel *lArmor = nullptr, *lHitPoints = nullptr, *lTHACO = nullptr;
    TEdit *eArmor = nullptr, *eHitPoints = nullptr, *eHitPointsMax = nullptr, *eTHACO = nullptr;
    // Saving Throws & Statistics
    TTabSheet* tsSavingThrows = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel *lSavingThrows = nullptr, *lDeath = nullptr, *lWand = nullptr, *lPoly = nullptr,
           *lBreath = nullptr, *lSpells = nullptr;
    TEdit *eDeath = nullptr, *eWand = nullptr, *ePoly = nullptr, *eBreath = nullptr, *eSpells = nullptr;
    TPanel* pProficiencies = nullptr;
    TLabel *lThiefSkills = nullptr, *lOpenLocks = nullptr, *lFindTraps = nullptr, *lPickPockets = nullptr,
           *lMoveSilently = nullptr, *lHideInShadows = nullptr, *lDetectIllusions = nullptr,
           *lSetTraps = nullptr, *lBackstab = nullptr;
    TEdit *eOpenLocks = nullptr, *eFindTraps = nullptr, *ePickPockets = nullptr, *eMoveSilently = nullptr,
          *eHideInShadows = nullptr, *eDetectIllusions = nullptr, *eSetTraps = nullptr, *eBackstab = nullptr;
    TPanel* Panel3 = nullptr;
    TLabel *lStats = nullptr, *lNumberAttacks = nullptr, *lLore = nullptr, *lMagicResistance = nullptr;
    TEdit *eNumberAttacks = nullptr, *eLore = nullptr, *eMagicResistance = nullptr;
    // Spells & Items
    TTabSheet* tsSpells = nullptr;
    TLabel *lSpellBook = nullptr, *lInventory = nullptr;
    TListView *lvSpells = nullptr, *lvInventory = nullptr;
    // The status bar and the non-visual components.
    TStatusBar* sbFrame = nullptr;
    TActionList* alFrame = nullptr;
    TAction *actNew = nullptr, *actOpen = nullptr, *actSave = nullptr, *actSaveAs = nullptr,
            *actClose = nullptr, *actCopy = nullptr, *actCut = nullptr, *actPaste = nullptr,
            *actExit = nullptr, *actOptions = nullptr, *actPrint = nullptr, *actSaveAsText = nullptr;
    TMainMenu* mmFrame = nullptr;
    TMenuItem *miFile = nullptr, *miFileNew = nullptr, *miFileOpen = nullptr, *miFileSeparator1 = nullptr,
              *miFileSave = nullptr, *miFileSaveAs = nullptr, *miFileSeparator2 = nullptr,
              *miFilePrint = nullptr, *miFileSeparator3 = nullptr, *miFileClose = nullptr,
              *miFileSeparator4 = nullptr, *miFileOptions = nullptr, *miFileSeparator5 = nullptr,
              *miFileExit = nullptr;
    TOpenDialog* dlgOpen = nullptr;
    TSaveDialog* dlgSaveAs = nullptr;
    TPrintDialog* PrintDialog = nullptr;
    TImageList *ilFrame = nullptr, *ilSpells = nullptr, *ilInventory = nullptr;

    // ---- events and actions ------------------------------------------------------------------
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void actNewExecute(TObject* Sender);
    void actOpenExecute(TObject* Sender);
    void actSaveExecute(TObject* Sender);
    void actCloseExecute(TObject* Sender);
    void actExitExecute(TObject* Sender);
    void actOptionsExecute(TObject* Sender);
    void actPrintExecute(TObject* Sender);
    void actSaveAsExecute(TObject* Sender);
    void actSaveAsTextExecute(TObject* Sender);
    void AppHint(TObject* Sender);
    void Dispatch(TMessage& message) override;
    void WMDropFiles(TMessage& message);
    void ListViewCompare(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare);
    void slMRUListChange();
    void miMRUFileClick(TObject* Sender);

    // ---- opening and the sheet ---------------------------------------------------------------
    // Closes the current file, reads the file at sPath and shows it; true when it was valid.
    bool OpenCharacterFile(const AnsiString& sPath);
    void FillSheet(TMemoryStream* pStream);
    void ClearSheet();
    void FillThiefSkills();

    // ---- classes (TfrmFrame_Classes.cpp) -------------------------------------------------------
    void SetTwoClasses(DWORD nFirstFlags, DWORD nSecondFlags, int nFirst, int nSecond);
    void SetDualClass(int nFirst, int nSecond, int nFormer);
    void SetMultiClass2(int nFirst, int nSecond);
    void SetMultiClass3(int nFirst, int nSecond, int nThird);
    void FillClassPanel(int nPanel);
    void CapExperience();
    AnsiString GetVersionTag();
    AnsiString GetKitName(int nClass);
    int GetLevelExperience(const AnsiString& sSymbol, int nLevel);
    AnsiString GetClassDisplayName(const AnsiString& sSymbol);
    int GetConHitPointBonus(int nCapClass, int nLevel, int nColumnClass);
    void FillHitPoints();

    // ---- settings and language ---------------------------------------------------------------
    void LoadSettings();
    void SaveSettings();
    void AddToMRU(const AnsiString& sPath);
    void ApplyLanguage();
    void SetTalkTableCaptions();
    // The language value of a key ("" when Language.txt lacks it).
    AnsiString Lang(const AnsiString& sKey) const;
    // The settings file's path: the program's path with its extension replaced by ".ini".
    static AnsiString SettingsPath();
    friend class TdlgOptions;

    // ---- printout and export -----------------------------------------------------------------
    void PrintLabelledBlock(TPrinter* pPrinter, TStringList* pLabels, TStringList* pValues, int x, int y);
    void PrintFirstPage(TPrinter* pPrinter);
    void PrintInventory(TPrinter* pPrinter);
    void PrintClassTextsAndSpells(TPrinter* pPrinter);
    double PrintWrappedText(const AnsiString& sText, TPrinter* pPrinter, double x, double y, int nWidth);
    void PrintSpellList(TPrinter* pPrinter, double x, double y);

    // ---- the window's data -------------------------------------------------------------------
    AnsiString CurrentFile;
    AnsiString OverrideDir;
    AnsiString SourceDir;
    AnsiString ClassIdsName[3];
    AnsiString ClassKit[3];
    AnsiString ClassXP[3];
    AnsiString ClassLevel[3];
    AnsiString StartDir;
    bool Class1Inactive = false;
    bool Class2Inactive = false;
    CResRetrieve* ResRetrieve = nullptr;
    int ClassId[3] = { 0, 0, 0 };
    TDataFile* DataFile = nullptr;
    TStringList* MRUList = nullptr;
    TStringList* LanguageStrings = nullptr;
    // The title every caption begins with.
    AnsiString WindowTitle;
    // The experience as the sheet uses it: the record's, clamped for "CHR V2.0" files.
    DWORD Experience = 0;

    // Module constants.
    static const char* const APPLICATION_TITLE;
    static const int MRU_MAX = 5;
    static const int MRU_MENU_POSITION = 12;

private:
    // The form resource (TfrmFrame_Form.cpp).
    void CreateComponents();
    // The header field at a creature-image offset.
    BYTE CreByte(DWORD nOffset) const;
    WORD CreWord(DWORD nOffset) const;
    SHORT CreShort(DWORD nOffset) const;
    DWORD CreDword(DWORD nOffset) const;
    // The lines of a game table (2DA) or IDS list.
    std::unique_ptr<TStringList> Table(const char* szName);
    // The symbol of a value in an IDS list.
    AnsiString IdsName(const char* szList, int nValue);
    // The class caption kinds.
    bool IsSingleClass() const;
    bool IsDualClass() const;
    bool IsMultiClass() const;
    AnsiString m_sSingleClassText;
    AnsiString m_sDualClassText;
    AnsiString m_sMultiClassText;
    // Print scale: device pixels per millimetre, per axis.
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    int m_nWidthMM = 0;
    int m_nHeightMM = 0;
    void ReadDeviceCaps(TPrinter* pPrinter);
    int Px(double dMM) const;
    int Py(double dMM) const;
    void PageFrame(TPrinter* pPrinter);
    void TextAt(TPrinter* pPrinter, int x, int y, unsigned nAlign, const AnsiString& sText);
    void LineMM(TPrinter* pPrinter, double x1, double y1, double x2, double y2);
};

extern TfrmFrame* frmFrame;

// The program's version strings (the program's file only; every other file answers "").
AnsiString GetFileVersionString(const AnsiString& sFile, const AnsiString& sKey);
AnsiString GetAppVersionString(const AnsiString& sKey);

// Word nWord (from 1) of line nLine of a game table; the list's index error names the table.
AnsiString FigviewTableWord(const TStringList& table, int nLine, int nWord);
// The same as a number; the conversion error names the table, the line, the word and its text.
int FigviewTableNumber(const TStringList& table, int nLine, int nWord);
