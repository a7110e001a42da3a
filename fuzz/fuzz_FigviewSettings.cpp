// The character viewer's two text files from outside, through its main window: the settings file
// beside the program (Figview.ini: the window's state and bounds, two folders, the recent files)
// and the language file of the start folder (Language.txt: the viewer's words and a caption, hint
// or tab text for any component named in it).
//
// Input: a 16-bit little-endian length, that many bytes of settings, the rest the language file.
// The window reads the settings (LoadSettings) and the language (its creation step: the language
// lines, the title and the talk-table captions), writes the settings back, reads them again and
// writes them again. What must hold: nothing is read or written outside memory it owns
// (AddressSanitizer) and nothing overflows (UndefinedBehaviourSanitizer); the recent-file list
// keeps at most five names; the second write gives the same file as the first.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the settings the
// viewer writes, recent files that exist and do not, and a language file with every kind of line.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "FuzzCheck.h"
#include "FuzzFigviewStart.h"
#include "FuzzSeeds.h"
#include "TfrmFrame.h"
#include "vcl/VclTestHooks.h"

namespace {

struct SFigviewSettingsEnd { };

std::string g_sSettingsFolder;
TfrmFrame* g_pSettingsForm = nullptr;

std::vector<BYTE> SettingsInput(const std::string& sSettings, const std::string& sLanguage)
{
    std::vector<BYTE> a = { static_cast<BYTE>(sSettings.size()), static_cast<BYTE>(sSettings.size() >> 8) };
    a.insert(a.end(), sSettings.begin(), sSettings.end());
    a.insert(a.end(), sLanguage.begin(), sLanguage.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "seed-written",
        SettingsInput("[Application]\r\nState=0\r\nTop=10\r\nLeft=20\r\nHeight=480\r\nWidth=640\r\n"
                      "[Directories]\r\nOverride=d:\\o\\\r\nSource=d:\\s\\\r\n"
                      "[Recent Files]\r\nMRU0=characters/ARDEN.CHR\r\nMRU1=/no/such.chr\r\n",
            ""));
    WriteFuzzSeed(sCorpus, "seed-maximised-language",
        SettingsInput("[Application]\r\nState=2\r\nTop=-5\r\nWidth=2147483647\r\n",
            "[Character Viewer]\r\nApplicationName=Viewer\r\nlName=Name:\r\ntsStats=Stats\r\n"
            "miFile=&File\r\nactOpen=Open a file\r\nCantOpenFile=no\r\n"));
    WriteFuzzSeed(sCorpus, "seed-odd-lines",
        SettingsInput("[Recent Files]\r\nMRU4=characters/SELKA.CHR\r\nMRU0=characters/SELKA.CHR\r\nMRU9=x\r\n[\r\n=\r\n",
            "[Character Viewer]\r\n=nameless\r\nlRace\r\nlRace=\r\n[Other]\r\nlName=not here\r\n"));
}

void WriteText(const std::string& sPath, const BYTE* pData, size_t nSize)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr);
    Check(nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize);
    Check(fclose(pFile) == 0);
}

std::string ReadText(const std::string& sPath)
{
    std::string s;
    FILE* pFile = fopen(sPath.c_str(), "rb");
    if (pFile == nullptr) {
        return s;
    }
    char aBlock[4096];
    size_t nRead;
    while ((nRead = fread(aBlock, 1, sizeof aBlock, pFile)) > 0) {
        s.append(aBlock, nRead);
    }
    fclose(pFile);
    return s;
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
    SetFigviewLogQuiet(true);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    // One application for the process; the fixture game folder is the current folder (the
    // language file's) and the program's (the settings file's).
    g_sSettingsFolder = FuzzFigviewStart<SFigviewSettingsEnd>("fuzz_FigviewSettings");
    g_pSettingsForm = new TfrmFrame(nullptr);
    g_pSettingsForm->DoCreate();
    (void)VclTakeRecordedBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < 2 || nInput > 0x10000) {
        return 0;
    }
    const size_t nSettings = std::min<size_t>(pInput[0] | (pInput[1] << 8), nInput - 2);
    const std::string sSettingsPath = g_sSettingsFolder + "/Figview.ini";
    WriteText(sSettingsPath, pInput + 2, nSettings);
    WriteText(g_sSettingsFolder + "/Language.txt", pInput + 2 + nSettings, nInput - 2 - nSettings);

    TfrmFrame& form = *g_pSettingsForm;
    VclGuard([&] { form.LoadSettings(); });
    VclGuard([&] { form.FormCreate(nullptr); });
    Check(form.MRUList->Count() <= TfrmFrame::MRU_MAX);
    VclGuard([&] { form.SaveSettings(); });
    const std::string sFirst = ReadText(sSettingsPath);
    VclGuard([&] { form.LoadSettings(); });
    Check(form.MRUList->Count() <= TfrmFrame::MRU_MAX);
    VclGuard([&] { form.SaveSettings(); });
    Check(ReadText(sSettingsPath) == sFirst);
    (void)VclTakeRecordedBoxes();
    return 0;
}
