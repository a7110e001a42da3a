/*
 * Runs the application object in a folder of the fixture's own and puts the process back
 * afterwards. The constructor saves the screen layout and the current directory, resets the global
 * state and enters the folder; the destructor destroys the application before undoing these. In
 * between, a test fills the folder and the ini settings, and Construct writes the ini file and
 * builds the object, with Start also calling Init. Files, settings and hooks therefore have to be
 * in place before Start.
 */
#include "ShellFixture.h"

#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "CKeyFixture.h"
#include "CTavrelTessel.h"
#include "CTestTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CVidMode.h"
#include "TavrelLayout.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"
#include "win32/User.h"
#include "stream/CWriteStream.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// What the application object writes into process-wide state, back at its start values.
void ResetApplicationState()
{
    CTestTessel::ResetProcessState();
    g_nTlkVariantMale = 0;
    g_nTlkVariantFemale = 1;
    g_nRedrawCount = 2;
    g_bStrrefOn = 0;
}

// The screen layout the application sets from its options (CTavrelTessel::SetLayoutForResolution):
// kept when a fixture starts and put back when it ends, so that a later test finds the layout it
// found before. Fixtures end in the reverse order of their start, so the saved layouts form a stack.
// The eight viewport rectangles of the layout.
RECT* const s_apShellViewports[8] = { &COmnara::VIEWPORT_RECT_FULL, &COmnara::VIEWPORT_RECT_1,
    &COmnara::VIEWPORT_RECT_2, &COmnara::VIEWPORT_RECT_3, &COmnara::VIEWPORT_RECT_4,
    &COmnara::VIEWPORT_RECT_5, &COmnara::VIEWPORT_RECT_6, &COmnara::VIEWPORT_RECT_7 };

// Creating one is the act of saving: the member initialisers read the globals at that moment. A
// new layout global needs both a member here and a line in Restore.
struct SShellScreenLayout {
    WORD nWidth = CVidMode::SCREENWIDTH;
    WORD nHeight = CVidMode::SCREENHEIGHT;
    WORD nVRamTiles = CVidMode::NUM_VRAM_TILES;
    CString sFrameArtSuffix = g_strFrameArtSuffix;
    RECT aViewports[8];

    SShellScreenLayout()
    {
        for (int i = 0; i < 8; i++) {
            // Index i means the same rectangle here, in Restore and in s_apShellViewports.
            aViewports[i] = *s_apShellViewports[i];
        }
    }

    void Restore() const
    {
        CVidMode::SCREENWIDTH = nWidth;
        CVidMode::SCREENHEIGHT = nHeight;
        CVidMode::NUM_VRAM_TILES = nVRamTiles;
        g_strFrameArtSuffix = sFrameArtSuffix;
        for (int i = 0; i < 8; i++) {
            *s_apShellViewports[i] = aViewports[i];
        }
    }
};
std::vector<SShellScreenLayout> s_aShellScreenLayouts;

} // namespace

ShellFixture::ShellFixture()
{
    // Saves the layout before any application object can change it.
    s_aShellScreenLayouts.emplace_back();
    char szFolder[PATH_MAX];
    if (getcwd(szFolder, sizeof(szFolder)) != nullptr) {
        // Stays empty if getcwd fails, and the destructor then does not try to go back.
        m_sPreviousFolder = szFolder;
    }
    ResetApplicationState();
    if (chdir(m_folder.Path().c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << m_folder.Path();
    }
}

ShellFixture::~ShellFixture()
{
    // The application goes first, while its folder is still current. Whatever its destructor
    // changes in the global state is then covered by the reset and the restore below.
    Destroy();
    ResetApplicationState();
    if (!s_aShellScreenLayouts.empty()) {
        s_aShellScreenLayouts.back().Restore();
        s_aShellScreenLayouts.pop_back();
    }
    if (!m_sPreviousFolder.empty() && chdir(m_sPreviousFolder.c_str()) != 0) {
        ADD_FAILURE() << "cannot return to " << m_sPreviousFolder;
    }
}

CTavrelTessel& ShellFixture::Construct()
{
    // Ends the old object before MakeApp runs. With reset alone the new one would be constructed
    // while the old one still lived.
    Destroy();
    // The file is written only here, so a setting changed later reaches it at the next Construct.
    if (!m_ini.Write(m_folder / "Tavrel.ini")) {
        ADD_FAILURE() << "cannot write Tavrel.ini";
    }
    m_pApp.reset(MakeApp());
    return *m_pApp;
}

CTavrelTessel& ShellFixture::App()
{
    // The test is marked as failed but still gets a valid object, so the reference can be
    // returned. This path writes no ini file and does not call Init.
    if (!m_pApp) {
        ADD_FAILURE() << "the application object was not built";
        m_pApp.reset(MakeApp());
    }
    return *m_pApp;
}

void ShellFixture::Destroy()
{
    m_pApp.reset();
}

CTavrelTessel* ShellFixture::MakeApp()
{
    // The caller takes ownership; Construct and App put the object into m_pApp.
    return new CTavrelTessel();
}

CTavrelTessel& ShellFixture::Start()
{
    CTavrelTessel& app = Construct();
    app.Init();
    return app;
}

void ShellFixture::WriteFile(const std::string& sName, const std::vector<BYTE>& aBytes) const
{
    std::ofstream out(m_folder / sName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    if (!out) {
        ADD_FAILURE() << "cannot write " << sName;
    }
}

std::vector<BYTE> ShellFixture::ReadFile(const std::string& sName) const
{
    std::ifstream in(m_folder / sName, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ShellFixture::WriteKeyFile() const
{
    WriteFile("Tessel.key", CKeyFixture::OneArchiveKey());
}

// SDL and OpenAL Soft read these variables when they start, so this must come before the
// application opens its devices. The final 1 replaces values already set, and they last for the
// whole process.
void ShellFixture::UseDummyDevices()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
}

void ShellFixture::UseDataSet(const std::filesystem::path& set, int nBits, int nResolution)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(set)) {
        // The set's own ini is left out because Construct writes that file from m_ini.
        if (entry.path().filename() == "Tavrel.ini") {
            continue;
        }
        fs::copy(entry.path(), fs::path(m_folder / entry.path().filename().string()),
            fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The relative aliases hold because the constructor made this folder the current directory.
    m_ini.Set("Alias", "HD0:", ".\\");
    m_ini.Set("Alias", "CD1:", ".\\cd1\\");
    m_ini.Set("Program Options", "BitsPerPixel", nBits);
    m_ini.Set("Program Options", "Full Screen", 0);
    m_ini.Set("Program Options", "Resolution", nResolution);
    PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
    PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
    PlHookSleep(TRUE);
    // Turns bits per pixel into whole bytes: 16 gives 2 and 32 gives 4.
    PlDDrawCapVideoMemory(DrawingVideoMemory(nBits / 8));
}

void ShellFixture::SetHd0Alias()
{
    // Uses the folder's path instead of the ".\" that UseDataSet sets.
    m_ini.Set("Alias", "HD0:", m_folder.Path());
}

// Builds a talk table in memory, with entries from 0 to the highest reference in mapTexts. A map
// holding only reference 5 gives 6 entries, the first five with empty texts; an empty map gives
// one empty entry. On failure the test is marked and the result is empty.
std::vector<BYTE> ShellFixture::TalkTable(const std::map<DWORD, std::string>& mapTexts)
{
    CTlkWriter tlk;
    std::string sError;
    const DWORD nLast = mapTexts.empty() ? 0 : mapTexts.rbegin()->first;
    for (DWORD n = 0; n <= nLast; n++) {
        const auto it = mapTexts.find(n);
        const std::string sText = it != mapTexts.end() ? it->second : std::string();
        if (!tlk.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError)) {
            ADD_FAILURE() << sError;
            return {};
        }
    }
    CWriteStream out;
    if (!tlk.Write(out, sError)) {
        ADD_FAILURE() << sError;
        return {};
    }
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}
