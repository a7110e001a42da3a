// CVideoFixture (see the header).
#include "CVideoFixture.h"

#include <cstring>

#include "win32/Resources.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

const char* const CVidTestApp::EXCLUSIVE_MODE_ERROR_TEXT
    = "This program needs to run in \nDirect Draw Exclusive Mode\n\nPlease restart after closing other "
      "\nDirect "
      "Draw programs.";

CVidTestApp::CVidTestApp(const char* szFolder)
    : CTestTessel(szFolder)
{
    // Registers the text under the number that GetExclusiveModeErrorId returns, so that looking
    // the number up in the string table finds it.
    PlSetStringTableEntry(EXCLUSIVE_MODE_ERROR_ID, EXCLUSIVE_MODE_ERROR_TEXT);
}

// Keeps the depth twice: in a list, so that a test can see every save in order, and in the ini
// file, where a later save overwrites the earlier one.
void CVidTestApp::SaveBitsPerPixel(WORD nBitsPerPixel)
{
    m_aSavedDepths.push_back(nBitsPerPixel);
    CString sValue;
    sValue.Format("%d", static_cast<int>(nBitsPerPixel));
    WritePrivateProfileString("Program Options", "BitsPerPixel", sValue, GetIniFileName());
}

void CVidTestApp::SetNumDisplayBuffers(BYTE nBuffers)
{
    m_aDisplayBuffers.push_back(nBuffers);
}

UINT CVidTestApp::GetExclusiveModeErrorId()
{
    return EXCLUSIVE_MODE_ERROR_ID;
}

// The sizes, the tile count and the refresh limit are statics shared by the whole process, so each
// test starts by setting them again before it makes an application.
void CVideoFixture::SetUp()
{
    CTestTessel::ResetProcessState();
    PlResetDDrawTestHooks();
    CVidMode::SCREENWIDTH = 640;
    CVidMode::SCREENHEIGHT = 480;
    CVidMode::NUM_VRAM_TILES = 100;
    CVidMode::REFRESH_LIMIT = 60;
    g_sProductName = "VidTest";
    m_pBoxes = std::make_unique<CMessageBoxRecorder>(IDOK);
}

void CVideoFixture::TearDown()
{
    // The application goes before the engine, because SelectEngine gave it a plain pointer to an
    // engine that the fixture owns.
    m_pApp.reset();
    m_pEngine.reset();
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        // Removing WM_PAINT with PeekMessage does not clear the window's update region, so without
        // ValidateRect the same message would come back and the loop would not end.
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, NULL);
        }
    }
    // The recorder outlives the application, so a box shown while that is destroyed is still
    // caught.
    m_pBoxes.reset();
    PlResetDDrawTestHooks();
    PlResetTestHooks();
    g_pTessel = nullptr;
    g_sProductName.Empty();
    CVidMode::REFRESH_LIMIT = 60;
}

void CVideoFixture::MakeApp(BOOL bFullScreen, const CTestIni& extra)
{
    CTestIni ini = extra;
    // Set after the copy, so bFullScreen wins over a "Full Screen" entry in extra. The file is
    // written before the application is made.
    ini.Set("Program Options", "Full Screen", bFullScreen ? 1 : 0);
    ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
    m_pApp = std::make_unique<CVidTestApp>(m_dir.Path().c_str());
}

BOOL CVideoFixture::OpenWindow()
{
    const BOOL bResult = m_pApp->InitInstance(NULL, 1);
    // The video tests play no sound: the mixer gives its device back at once, so that no sound
    // thread runs and their death tests may fork the process (CForkDeathTests).
    if (bResult) {
        m_pApp->cSoundMixer.CleanUp();
    }
    return bResult;
}

void CVideoFixture::MakeActive(BOOL bFullScreen, const CTestIni& extra)
{
    MakeApp(bFullScreen, extra);
    if (m_bCapVideoMemory) {
        // The cap has to stand before OpenWindow and the mode selection, so that it is in force
        // when surfaces are made.
        PlDDrawCapVideoMemory(DrawingVideoMemory(4));
    }
    ASSERT_TRUE(OpenWindow());
    m_pEngine = std::make_unique<CTestEngine>("engine");
    // The engine needs its mode before the application selects it, since the selection is expected
    // to make that mode current.
    ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
    m_pApp->SelectEngine(m_pEngine.get());
    ASSERT_EQ(Video().m_pCurrentVidMode, &Mode());
    if (m_bCapVideoMemory) {
        // Exactly the required tiles when they are kept in system memory (no optional ones are
        // made then); otherwise the spare ones too, so no other surface missed video memory.
        const INT nTiles = Mode().GetNumVRamSurfaces();
        // With the fixture's 100 tiles the count must be exactly 100, or at least 100 plus the
        // spare ones; anything between means that memory ran out part of the way.
        ASSERT_TRUE(nTiles == CVidMode::NUM_VRAM_TILES
            || nTiles >= CVidMode::NUM_VRAM_TILES + VIDEO_MEMORY_SPARE_TILES_SEEN)
            << nTiles;
    }
}

// Returns an all-zero description when there is no such surface, so a dwSize of 0 marks that case.
// The check for a negative index comes before the cast, which would turn -1 into a huge number.
DDSURFACEDESC CVideoFixture::Describe(INT nSurface)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    if (Mode().pSurfaces != NULL && nSurface >= 0 && static_cast<DWORD>(nSurface) < Mode().m_nSurfaces
        && Mode().pSurfaces[nSurface] != NULL) {
        desc.dwSize = sizeof(desc);
        Mode().pSurfaces[nSurface]->GetSurfaceDesc(&desc);
    }
    return desc;
}

DWORD CVideoFixture::ReadPixel(INT nSurface, LONG x, LONG y)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // The right and bottom edges are exclusive, so this locks one pixel and lpSurface points
    // straight at it, with no pitch to work out.
    RECT r = { x, y, x + 1, y + 1 };
    LPDIRECTDRAWSURFACE pSurface = Mode().pSurfaces[nSurface];
    EXPECT_EQ(pSurface->Lock(&r, &desc, DDLOCK_WAIT, NULL), DD_OK);
    DWORD dwValue = 0;
    // Copies only the pixel's own bytes, 2 at 16 bits and 4 at 32. The value starts at 0, so the
    // upper half of a 16-bit result is 0.
    std::memcpy(&dwValue, desc.lpSurface, desc.ddpfPixelFormat.dwRGBBitCount / 8);
    pSurface->Unlock(desc.lpSurface);
    return dwValue;
}

void CVideoFixture::WritePixel(INT nSurface, LONG x, LONG y, DWORD dwValue)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    RECT r = { x, y, x + 1, y + 1 };
    LPDIRECTDRAWSURFACE pSurface = Mode().pSurfaces[nSurface];
    EXPECT_EQ(pSurface->Lock(&r, &desc, DDLOCK_WAIT, NULL), DD_OK);
    // On a 16-bit surface only the first two bytes of dwValue are written, the low half on a
    // little-endian machine, so the neighbouring pixel stays as it was.
    std::memcpy(desc.lpSurface, &dwValue, desc.ddpfPixelFormat.dwRGBBitCount / 8);
    pSurface->Unlock(desc.lpSurface);
}
