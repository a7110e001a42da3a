// CGLVideoFixture (see the header).
#include "CGLVideoFixture.h"

#include "CVidFont.h"
#include "win32/Resources.h"

std::vector<DEVMODE> CGLVideoFixture::s_aModes;
std::vector<LONG> CGLVideoFixture::s_aChangePlan;
std::vector<SModeChange> CGLVideoFixture::s_aChanges;
std::vector<std::string> CGLVideoFixture::s_aEvents;
RecordingGL* CGLVideoFixture::s_pRec = nullptr;

const char* const CGLTestApp::CHOOSE_PIXEL_FORMAT_TEXT = "ChoosePixelFormat failed.";
const char* const CGLTestApp::SET_PIXEL_FORMAT_TEXT = "SetPixelFormat failed.";
const char* const CGLTestApp::OPENGL_DLL_TEXT = "Can not open OpenGL DLL.";
const char* const CGLTestApp::RESOLUTION_TEXT
    = "Can not set game resolution, user must change desktop resolution through Control Panel.";
const char* const CGLTestApp::BIT_DEPTH_TEXT
    = "Can not set game bit depth, user must change desktop bit depth through Control Panel.";

namespace {

void Note(const char* szEvent)
{
    const size_t nCalls = CGLVideoFixture::s_pRec != nullptr ? CGLVideoFixture::s_pRec->Calls().size() : 0;
    CGLVideoFixture::s_aEvents.push_back(std::string(szEvent) + "@" + std::to_string(nCalls));
}

BOOL ListModes(LPCSTR, DWORD iModeNum, DEVMODE* pDevMode)
{
    if (iModeNum >= CGLVideoFixture::s_aModes.size()) {
        return FALSE;
    }
    *pDevMode = CGLVideoFixture::s_aModes[iModeNum];
    return TRUE;
}

LONG ChangeMode(DEVMODE* pDevMode, DWORD dwFlags)
{
    SModeChange change {};
    change.bNull = pDevMode == nullptr;
    if (pDevMode != nullptr) {
        change.dmFields = pDevMode->dmFields;
        change.dmBitsPerPel = pDevMode->dmBitsPerPel;
        change.dmPelsWidth = pDevMode->dmPelsWidth;
        change.dmPelsHeight = pDevMode->dmPelsHeight;
        change.dmDisplayFrequency = pDevMode->dmDisplayFrequency;
    }
    change.dwFlags = dwFlags;
    CGLVideoFixture::s_aChanges.push_back(change);
    Note(change.bNull ? "ChangeDisplaySettings(null)" : "ChangeDisplaySettings");
    const size_t n = CGLVideoFixture::s_aChanges.size() - 1;
    return n < CGLVideoFixture::s_aChangePlan.size() ? CGLVideoFixture::s_aChangePlan[n]
                                                     : DISP_CHANGE_SUCCESSFUL;
}

} // namespace

CGLTestApp::CGLTestApp(const char* szFolder)
    : CVidTestApp(szFolder)
{
    PlSetStringTableEntry(1, CHOOSE_PIXEL_FORMAT_TEXT);
    PlSetStringTableEntry(2, SET_PIXEL_FORMAT_TEXT);
    PlSetStringTableEntry(7, OPENGL_DLL_TEXT);
    PlSetStringTableEntry(9, RESOLUTION_TEXT);
    PlSetStringTableEntry(10, BIT_DEPTH_TEXT);
}

void CGLTestApp::RegisterFonts3d()
{
    Note("RegisterFonts3d");
}

void CGLTestApp::UnregisterFonts3d()
{
    Note("UnregisterFonts3d");
    CVidTestApp::UnregisterFonts3d();
}

DEVMODE CGLVideoFixture::DisplayMode(DWORD nBits, DWORD nWidth, DWORD nHeight, DWORD nRate)
{
    DEVMODE mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmBitsPerPel = nBits;
    mode.dmPelsWidth = nWidth;
    mode.dmPelsHeight = nHeight;
    mode.dmDisplayFrequency = nRate;
    return mode;
}

void CGLVideoFixture::SetUp()
{
    CVideoFixture::SetUp();
    s_aModes.clear();
    s_aChangePlan.clear();
    s_aChanges.clear();
    s_aEvents.clear();
    s_pRec = &m_rec;
    CVideo::SetDisplaySettingsFunctions(ListModes, ChangeMode);
}

void CGLVideoFixture::TearDown()
{
    // A test that ends with the OpenGL mode still active leaves the mode's debug-text font in the
    // process's font registrations, where a later test of the same process counts them: give it
    // back as the mode's deactivation would.
    if (m_pApp && Video().m_b3dAccelerated && Video().GetVideoMode(0) != nullptr) {
        Mode().m_font.UnregisterFont();
    }
    // The application goes while the recording table still answers its OpenGL clean-up.
    CVideoFixture::TearDown();
    CVideo::SetDisplaySettingsFunctions(nullptr, nullptr);
    s_pRec = nullptr;
}

void CGLVideoFixture::MakeGLApp(BOOL bFullScreen, const CTestIni& extra)
{
    CTestIni ini = extra;
    ini.Set("Program Options", "Full Screen", bFullScreen ? 1 : 0);
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
    m_pApp = std::make_unique<CGLTestApp>(m_dir.Path().c_str());
}

void CGLVideoFixture::Open3d(BOOL bFullScreen, const CTestIni& extra)
{
    // The window is made in a window: the 2D display leaves the desktop's mode alone.
    CTestIni ini = extra;
    MakeGLApp(FALSE, ini);
    ASSERT_TRUE(OpenWindow());
    Video().CleanUp();
    App().m_bFullScreen = bFullScreen ? 1 : 0;
    Video().m_b3dAccelerated = TRUE;
    s_aEvents.clear();
    m_rec.Clear();
}

void CGLVideoFixture::Activate3d(BOOL bFullScreen, const CTestIni& extra)
{
    Open3d(bFullScreen, extra);
    if (bFullScreen && s_aModes.empty()) {
        s_aModes.push_back(DisplayMode(32, 640, 480, 60));
    }
    ASSERT_TRUE(Video().Initialize3d(Window(), bFullScreen, FALSE));
    m_pEngine = std::make_unique<CTestEngine>("engine");
    ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
    App().SelectEngine(m_pEngine.get());
    ASSERT_EQ(Video().m_pCurrentVidMode, static_cast<CVidMode*>(&Mode()));
}
