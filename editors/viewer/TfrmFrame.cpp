// The main window: construction and destruction, the create event, the File commands, opening a
// character file by any of its three paths, closing it, the caption and the status-bar hints.
#include "TfrmFrame.h"

#include <climits>
#include <cstring>

#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "TDataFile.h"

TfrmFrame* frmFrame = nullptr;

const char* const TfrmFrame::APPLICATION_TITLE = "Tavrelgard II Character Viewer";

namespace {

// The three signatures of a character file, tested in this order.
const char* const SIGNATURES[3] = { "CHR V2.1", "CHR V2.0", "CHR V1.0" };

// The error box of a message built from a language value. When the language file has no text
// for the key, the box says so in our words instead of showing nothing.
void LanguageBox(const AnsiString& sValue, const AnsiString& sKey, const AnsiString& sAbout)
{
    if (!sValue.IsEmpty()) {
        FigviewErrorBox(sValue);
        return;
    }
    FigviewErrorBox(Format("%s (Language.txt has no text \"%s\" in [Character Viewer])", sAbout, sKey));
}

} // namespace

TfrmFrame::TfrmFrame(TComponent* pOwner)
    : TForm(pOwner)
{
    CreateComponents();
    WindowTitle = AnsiString(APPLICATION_TITLE) + " v" + GetAppVersionString("FileVersion");
    try {
        MRUList = new TStringList;
        MRUList->Duplicates = dupIgnore;
        MRUList->OnChange = [this] { slMRUListChange(); };
        LoadSettings();
        DragAcceptFiles(this, true);
        actCloseExecute(this);
        Application->OnHint = [this](TObject* Sender) { AppHint(Sender); };
        ResRetrieve = new CResRetrieve;
        StartDir = GetCurrentDir();
        LanguageStrings = new TStringList;
        LanguageStrings->Name = "Language.txt";
    } catch (...) {
        // A constructor that fails ends the program after its box: nothing of the window stays
        // behind, and the settings file is left as it was.
        Application->OnHint = nullptr;
        DragAcceptFiles(this, false);
        delete MRUList;
        MRUList = nullptr;
        throw;
    }
}

TfrmFrame::~TfrmFrame()
{
    actCloseExecute(this);
    SaveSettings();
    delete MRUList;
    MRUList = nullptr;
    DragAcceptFiles(this, false);
    delete ResRetrieve;
    ResRetrieve = nullptr;
    delete LanguageStrings;
    LanguageStrings = nullptr;
    if (Application && Application->OnHint)
        Application->OnHint = nullptr;
    if (frmFrame == this)
        frmFrame = nullptr;
}

void TfrmFrame::FormCreate(TObject*)
{
    // The hourglass goes back to the arrow however the event ends: an error here is reported and
    // the program goes on.
    struct SArrow {
        ~SArrow() { Screen->SetCursor(crArrow); }
    } arrow;
    Screen->SetCursor(crHourGlass);
    // The sheet is emptied before the language lines are applied, so that a line for one of the
    // class labels (lClassType, say) shows until a character is opened.
    ClearSheet();
    ApplyLanguage();
    WindowTitle = Lang("ApplicationName") + " v" + GetAppVersionString("FileVersion");
    SetCaption(WindowTitle);
    SetTalkTableCaptions();
    lAbilityScores->SetLeft(Panel2->Width() / 2 - lAbilityScores->Width() / 2);
}

void TfrmFrame::FormCloseQuery(TObject*, bool& CanClose)
{
    actCloseExecute(this);
    CanClose = true;
}

// Never enabled: the viewer makes no files.
void TfrmFrame::actNewExecute(TObject*) { }

// Never enabled: the viewer writes no character file.
void TfrmFrame::actSaveExecute(TObject*) { }

void TfrmFrame::actOpenExecute(TObject*)
{
    dlgOpen->InitialDir = "./characters";
    dlgOpen->Filter = "Character Files (*.CHR)|*.chr";
    dlgOpen->DefaultExt = ".chr";
    if (!dlgOpen->Execute())
        return;
    SetCurrentDir(StartDir);
    const AnsiString sPath = dlgOpen->FileName;
    if (!OpenCharacterFile(sPath)) {
        const AnsiString sValue = Lang("CantOpenFile");
        LanguageBox(sValue.IsEmpty() ? sValue : sValue + " " + ExtractFileName(sPath), "CantOpenFile",
            "Cannot open " + ExtractFileName(sPath));
    }
}

void TfrmFrame::actCloseExecute(TObject*)
{
    actClose->SetEnabled(false);
    actSave->SetEnabled(false);
    actSaveAs->SetEnabled(false);
    actPrint->SetEnabled(false);
    SetCaption(WindowTitle + " - No File");
    CurrentFile = "";
    delete DataFile;
    DataFile = nullptr;
    ClearSheet();
}

void TfrmFrame::actExitExecute(TObject*)
{
    Close();
}

void TfrmFrame::AppHint(TObject*)
{
    sbFrame->SetSimpleText(GetLongHint(Application->Hint()));
}

void TfrmFrame::Dispatch(TMessage& message)
{
    if (message.Msg == WM_DROPFILES)
        WMDropFiles(message);
    else
        TForm::Dispatch(message);
}

void TfrmFrame::WMDropFiles(TMessage& message)
{
    HDROP hDrop = reinterpret_cast<HDROP>(message.WParam);
    // Room for any path of the file system; further dropped files are ignored.
    char szFile[PATH_MAX] = {};
    if (DragQueryFile(hDrop, 0, szFile, sizeof szFile) == 0)
        return;
    SetCurrentDir(StartDir);
    OpenCharacterFile(szFile);
}

bool TfrmFrame::OpenCharacterFile(const AnsiString& sPath)
{
    actCloseExecute(this);
    SetCurrentDir(StartDir);
    std::unique_ptr<TMemoryStream> pStream(new TMemoryStream);

    // The stream goes and the pointer comes back however the open ends.
    struct SCursor {
        TCursor nSaved;
        ~SCursor() { Screen->SetCursor(nSaved); }
    } cursor { Screen->Cursor() };
    Screen->SetCursor(crHourGlass);

    pStream->LoadFromFile(sPath);
    DataFile = new TDataFile;

    char szSignature[TDataFile::SIGNATURE_SIZE + 1] = {};
    pStream->Position = 0;
    pStream->Read(szSignature, TDataFile::SIGNATURE_SIZE);
    DataFile->SetSignature(AnsiString(szSignature));
    const AnsiString sSignature = DataFile->GetSignature();
    bool bValid = false;
    for (const char* szKnown : SIGNATURES)
        if (sSignature == szKnown)
            bValid = true;
    // A file too short for its creature header, or whose spell or item tables lie outside it, is
    // refused like one of another kind.
    if (bValid
        && (pStream->Size() > 0xFFFFFFFFLL
            || !DataFile->LoadFromImage(reinterpret_cast<const BYTE*>(pStream->Memory()),
                static_cast<DWORD>(pStream->Size()), sPath)))
        bValid = false;
    if (!bValid) {
        LanguageBox(Lang("InvalidFile"), "InvalidFile", ExtractFileName(sPath) + " is not a character file");
        return false;
    }
    pStream->Position = 0;
    FillSheet(pStream.get());

    actClose->SetEnabled(true);
    actSaveAsText->SetEnabled(true);
    actSaveAs->SetEnabled(true);
    actPrint->SetEnabled(true);
    actSave->SetEnabled(false);
    CurrentFile = sPath;
    SetCaption(WindowTitle + " - " + ExtractFileName(sPath));
    AddToMRU(sPath);
    return true;
}

AnsiString TfrmFrame::Lang(const AnsiString& sKey) const
{
    return LanguageStrings ? LanguageStrings->Values(sKey) : AnsiString();
}
