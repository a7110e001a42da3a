// CVideoFixture: the shared fixture of the video tests.
//
// It builds a test application (CVidTestApp) over a temporary folder whose ini the test writes,
// puts the surface layer's test controls, the video globals and the message boxes (recorded,
// answered IDOK) back to their start around each test, and offers the steps the tests share:
// the main window with the display set up, mode 0, and surface reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CMessageBoxRecorder.h"
#include "CTestEngine.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "CVidOmn.h"
#include "TempDir.h"

// The test application of the video tests: it saves the depth in its ini as the game does,
// records SetNumDisplayBuffers and answers the exclusive-mode error id with the game's text.
class CVidTestApp : public CTestTessel {
public:
    static const UINT EXCLUSIVE_MODE_ERROR_ID = 40;
    static const char* const EXCLUSIVE_MODE_ERROR_TEXT;

    explicit CVidTestApp(const char* szFolder);

    void SaveBitsPerPixel(WORD nBitsPerPixel) override;
    void SetNumDisplayBuffers(BYTE nBuffers) override;
    UINT GetExclusiveModeErrorId() override;

    std::vector<WORD> m_aSavedDepths;
    std::vector<BYTE> m_aDisplayBuffers;
};

class CVideoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the ini (with "Full Screen") and builds the application; no window yet.
    void MakeApp(BOOL bFullScreen, const CTestIni& extra = CTestIni());
    // The main window with the display set up on it (CTessel::InitInstance); its result. The
    // sound device is given back at once (no video test plays sound), so no sound thread runs.
    BOOL OpenWindow();
    // The window, an engine of its own made active on mode 0: the mode is activated.
    void MakeActive(BOOL bFullScreen, const CTestIni& extra = CTestIni());

    CVidTestApp& App() { return *m_pApp; }
    CVideo& Video() { return m_pApp->cVideo; }
    CVidOmn& Mode() { return *static_cast<CVidOmn*>(m_pApp->cVideo.GetVideoMode(0)); }
    HWND Window() { return m_pApp->GetWnd()->GetSafeHwnd(); }

    // The description of surface nSurface of mode 0 (all zero when it does not exist).
    DDSURFACEDESC Describe(INT nSurface);
    // Pixel (x, y) of surface nSurface of mode 0, as the surface stores it.
    DWORD ReadPixel(INT nSurface, LONG x, LONG y);
    void WritePixel(INT nSurface, LONG x, LONG y, DWORD dwValue);

    // Set (in SetUp) by tests that look at no optional VRAM tile: MakeActive activates under the
    // video-memory cap of VideoMemoryCap.h, sized for 32 bits, instead of making all 4800 tiles.
    BOOL m_bCapVideoMemory = FALSE;

    TempDir m_dir;
    std::unique_ptr<CMessageBoxRecorder> m_pBoxes;
    std::unique_ptr<CVidTestApp> m_pApp;
    std::unique_ptr<CTestEngine> m_pEngine;
};
