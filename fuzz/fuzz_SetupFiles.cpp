// Fuzzes the configuration tool's files: the input is split at the lines "=====" into
// "tavrel.ini", "keymap.ini", "language.txt" and an import file, written into a scratch game folder
// (missing parts give missing files). On Qt's offscreen platform the main window is built there and
// starts; the Keyboard and Function List pages are shown and left, the import runs (the file dialog
// answers with the import file), Apply saves (boxes are recorded and answered No), and a fresh
// settings record reads the result.
//
// Checked on every input, besides the sanitizers: the settings record's own save is stable (what a
// load and save wrote, a second load and save writes again byte for byte), and a save that fails
// leaves the file as it was.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds the tests' default folder
// and the demo set's key map and language file as seeds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CSetupFolder.h"
#include "FuzzSeeds.h"
#include "TOptions.h"
#include "TfrmMain.h"
#include "vcl/VclTestHooks.h"

namespace {

const char* const SEPARATOR = "\n=====\n";
const char* const FILE_NAMES[] = { "tavrel.ini", "keymap.ini", "language.txt", "import.ini" };

struct SProgramEnd { };

std::string g_sFolder;

std::string ReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const std::string& sPath, const std::string& sBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = sBytes.empty() || fwrite(sBytes.data(), 1, sBytes.size(), pFile) == sBytes.size();
    return fclose(pFile) == 0 && bWritten;
}

std::vector<BYTE> Seed(const std::vector<std::string>& lParts)
{
    std::string s;
    for (size_t i = 0; i < lParts.size(); ++i)
        s += (i > 0 ? SEPARATOR : "") + lParts[i];
    return std::vector<BYTE>(s.begin(), s.end());
}

void AddSeeds(const std::string& sCorpus)
{
    const std::string sSettings
        = "[Game Options]\r\nDifficulty Level=3\r\n[Program Options]\r\nResolution=1024\r\n"
          "[Local]\r\nZip= 12345\r\n[Config]\r\nConfigWidth=800\r\n";
    WriteFuzzSeed(sCorpus, "default",
        Seed({ sSettings, CSetupFolder::DefaultKeymap(), CSetupFolder::DefaultLanguage(),
            CSetupFolder::DefaultImport() }));
    WriteFuzzSeed(sCorpus, "no-keyboard",
        Seed({ "", "[Keymap Page]\r\nInventory=CTRL-Q\r\nJournal=Home\r\nMap=Ctrl-\r\n",
            CSetupFolder::DefaultLanguage(), "" }));
#ifdef TAVREL_SOURCE_DIR
    const std::string sDemo = TAVREL_SOURCE_DIR "/data/demo/";
    WriteFuzzSeed(sCorpus, "demo",
        Seed({ ReadFile(sDemo + "demo-ini.txt"), ReadFile(sDemo + "keymap-ini.txt"),
            ReadFile(sDemo + "setup/language.txt") + ReadFile(sDemo + "language.txt"),
            CSetupFolder::DefaultImport() }));
#endif
}

// The input's parts, at most four; the last takes the rest.
std::vector<std::string> Split(const std::string& sInput)
{
    std::vector<std::string> l;
    size_t nAt = 0;
    while (l.size() < 3) {
        const size_t n = sInput.find(SEPARATOR, nAt);
        if (n == std::string::npos)
            break;
        l.push_back(sInput.substr(nAt, n - nAt));
        nAt = n + strlen(SEPARATOR);
    }
    l.push_back(sInput.substr(nAt));
    return l;
}

void SelectNode(TfrmMain* pForm, const char* pszName)
{
    if (pForm->TreeIndexNames == nullptr || pForm->tvMain == nullptr)
        return;
    for (int i = 0; i < pForm->TreeIndexNames->Count(); ++i) {
        if (pForm->TreeIndexNames->ValueFromIndex(i) == pszName) {
            TTreeNode* pNode = pForm->tvMain->Items()->Item(StrToIntDef(pForm->TreeIndexNames->Names(i), -1));
            if (pNode != nullptr)
                pForm->tvMain->SetSelected(pNode);
            return;
        }
    }
}

// The record alone: load and save twice; the second save writes what the first did.
void RecordIsStable()
{
    const std::string sIni = g_sFolder + "/tavrel.ini";
    const std::string sKeymap = g_sFolder + "/keymap.ini";
    const std::string sIniBefore = ReadFile(sIni);
    const std::string sKeymapBefore = ReadFile(sKeymap);
    TOptions first;
    first.Folder = (g_sFolder + "/").c_str();
    first.LoadOptions();
    TSaveFailure failure;
    if (!first.SaveOptions(&failure)) {
        // A refused save leaves the file it could not write as it was.
        const std::string sFailed(failure.sPath);
        if ((sFailed == sIni && ReadFile(sIni) != sIniBefore)
            || (sFailed == sKeymap && ReadFile(sKeymap) != sKeymapBefore))
            abort();
        return;
    }
    const std::string sIniOnce = ReadFile(sIni);
    const std::string sKeymapOnce = ReadFile(sKeymap);
    TOptions second;
    second.Folder = first.Folder;
    second.LoadOptions();
    if (!second.SaveOptions() || ReadFile(sIni) != sIniOnce || ReadFile(sKeymap) != sKeymapOnce)
        abort();
}

void ThroughTheWindow()
{
    const char* aArgs[] = { "TKSetup" };
    VclSetArguments(1, aArgs);
    SetVclRecordBoxes(true, IDNO);
    TfrmMain* pForm = nullptr;
    // A missing or unreadable language file stops the construction.
    if (VclGuard([&] { Application->CreateForm(frmMain); })) {
        pForm = frmMain;
        VclGuard([&] { pForm->actSelectDifficultyExecute(nullptr); });
        for (const char* pszPage : { "Keyboard", "Function List", "Keyboard" })
            VclGuard([&] { SelectNode(pForm, pszPage); });
        VclGuard([&] { pForm->bImportClick(nullptr); });
        VclGuard([&] { pForm->bApplyClick(nullptr); });
    }
    (void)VclTakeRecordedBoxes();
    delete frmMain;
    frmMain = nullptr;
}

} // namespace

// The font configuration that fontconfig builds once for Qt's font database is kept for the life
// of the process (as in the form library's window tests). Weak: the platform's font layer, which
// the test build's fixture library brings in, says the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    VclInitTestApplication();
    SetVclRecordBoxes(true, IDNO);
    SetVclExitHook([](int) { throw SProgramEnd(); });

    char szTemplate[] = "/tmp/fuzz_SetupFiles.XXXXXX";
    if (mkdtemp(szTemplate) == nullptr || chdir(szTemplate) != 0)
        abort();
    g_sFolder = szTemplate;
    const std::string sImport = g_sFolder + "/import.ini";
    SetVclFileDialogHook([sImport](const VclFileDialogCall&, AnsiString* psPath) {
        *psPath = sImport.c_str();
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    const std::vector<std::string> lParts = Split(std::string(reinterpret_cast<const char*>(pInput), nInput));
    for (size_t i = 0; i < 4; ++i) {
        const std::string sPath = g_sFolder + "/" + FILE_NAMES[i];
        std::remove(sPath.c_str());
        if (i < lParts.size() && !WriteFile(sPath, lParts[i]))
            abort();
    }
    ThroughTheWindow();
    RecordIsStable();
    return 0;
}
