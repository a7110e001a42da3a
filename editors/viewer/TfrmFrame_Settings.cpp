// The settings file and the recent-file list.
//
// The settings are an ini file beside the program: the program's path with its extension
// replaced by ".ini" ("Figview.ini"), or with ".ini" appended when it has none. [Application]
// keeps the window's state and bounds, [Directories] two folder values that only pass through,
// [Recent Files] MRU0 (the newest) to MRU4.
#include "TfrmFrame.h"

#include <memory>

#include "TdlgOptions.h"

namespace {

const char* const SECTION_APPLICATION = "Application";
const char* const SECTION_DIRECTORIES = "Directories";
const char* const SECTION_RECENT_FILES = "Recent Files";
const char* const DEFAULT_OVERRIDE_DIR = "d:\\tools\\builder\\projects\\base01\\override\\";
const char* const DEFAULT_SOURCE_DIR = "d:\\tools\\builder\\projects\\base01\\source\\";

} // namespace

AnsiString TfrmFrame::SettingsPath()
{
    return ChangeFileExt(Application->ExeName(), ".ini");
}

void TfrmFrame::LoadSettings()
{
    TIniFile ini(SettingsPath());
    const int nState = ini.ReadInteger(SECTION_APPLICATION, "State", wsNormal);
    const int nTop = ini.ReadInteger(SECTION_APPLICATION, "Top", 1);
    const int nLeft = ini.ReadInteger(SECTION_APPLICATION, "Left", 1);
    const int nHeight = ini.ReadInteger(SECTION_APPLICATION, "Height", 480);
    const int nWidth = ini.ReadInteger(SECTION_APPLICATION, "Width", 640);
    // The bounds first, so that a maximised window keeps them for when it is restored.
    SetBounds(nLeft, nTop, nWidth, nHeight);
    if (nState == wsMaximized || nState == wsMinimized || nState == wsNormal)
        SetWindowState(static_cast<TWindowState>(nState));

    (void)ini.ReadBool(SECTION_DIRECTORIES, "Enabled", false);
    OverrideDir = ini.ReadString(SECTION_DIRECTORIES, "Override", DEFAULT_OVERRIDE_DIR);
    SourceDir = ini.ReadString(SECTION_DIRECTORIES, "Source", DEFAULT_SOURCE_DIR);

    // Oldest first, each put at the head: the stored order, less the files that are gone.
    for (int i = MRU_MAX - 1; i >= 0; --i) {
        const AnsiString sPath = ini.ReadString(SECTION_RECENT_FILES, "MRU" + IntToStr(i), "");
        if (!sPath.IsEmpty())
            AddToMRU(sPath);
    }
}

void TfrmFrame::SaveSettings()
{
    TIniFile ini(SettingsPath());
    const TWindowState nState = WindowState();
    ini.WriteInteger(SECTION_APPLICATION, "State", nState);
    if (nState != wsMaximized) {
        ini.WriteInteger(SECTION_APPLICATION, "Top", Top());
        ini.WriteInteger(SECTION_APPLICATION, "Left", Left());
        ini.WriteInteger(SECTION_APPLICATION, "Height", Height());
        ini.WriteInteger(SECTION_APPLICATION, "Width", Width());
    }
    ini.WriteString(SECTION_DIRECTORIES, "Override", OverrideDir);
    ini.WriteString(SECTION_DIRECTORIES, "Source", SourceDir);
    ini.EraseSection(SECTION_RECENT_FILES);
    for (int i = 0; i < MRUList->Count(); ++i)
        ini.WriteString(SECTION_RECENT_FILES, "MRU" + IntToStr(i), MRUList->Strings(i));
}

void TfrmFrame::AddToMRU(const AnsiString& sPath)
{
    if (!FileExists(sPath))
        return;
    const int nIndex = MRUList->IndexOf(sPath);
    if (nIndex >= 0)
        MRUList->Delete(nIndex);
    MRUList->Insert(0, sPath);
}

void TfrmFrame::slMRUListChange()
{
    if (MRUList->Count() == MRU_MAX + 1)
        MRUList->Delete(MRU_MAX);
    // Every recent-file item and their separator, never miFileExit.
    for (int i = miFile->Count() - 2; i >= MRU_MENU_POSITION; --i)
        delete miFile->Items(i);
    if (MRUList->Count() == 0)
        return;
    for (int i = 0; i < MRUList->Count(); ++i) {
        auto* pItem = new TMenuItem(miFile);
        pItem->SetName("MRU" + IntToStr(i));
        pItem->SetCaption("&" + IntToStr(i + 1) + " " + MRUList->Strings(i));
        pItem->OnClick = [this](TObject* Sender) { miMRUFileClick(Sender); };
        miFile->Insert(MRU_MENU_POSITION + i, pItem);
    }
    auto* pSeparator = new TMenuItem(miFile);
    pSeparator->SetName("MRUSeparator");
    pSeparator->SetCaption("-");
    miFile->Insert(MRU_MENU_POSITION + MRUList->Count(), pSeparator);
}

void TfrmFrame::miMRUFileClick(TObject* Sender)
{
    auto* pItem = dynamic_cast<TMenuItem*>(Sender);
    if (pItem == nullptr)
        return;
    const AnsiString sCaption = pItem->Caption();
    const int nBlank = sCaption.Find(' ');
    OpenCharacterFile(nBlank < 0 ? AnsiString() : sCaption.Mid(nBlank + 1));
}

// The options dialog has nothing to set, and its menu item is hidden and the action has no
// shortcut: it is shown only through the action itself. Closed with OK, the window reads the
// settings file again.
void TfrmFrame::actOptionsExecute(TObject*)
{
    std::unique_ptr<TdlgOptions> pDialog = std::make_unique<TdlgOptions>(Application);
    if (pDialog->ShowModal() == mrOk)
        LoadSettings();
}
