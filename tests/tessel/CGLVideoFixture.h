// CGLVideoFixture: the video fixture on the recording OpenGL table.
//
// The test application (CGLTestApp) answers the OpenGL error ids with the game's texts and
// records its font calls. Open3d makes the main window with the 2D display, takes that display
// down again and turns OpenGL on, so that the test calls the OpenGL set-up itself with every
// OpenGL call recorded. The display's mode list and mode changes go through the video object's
// display-settings seam: the test lists the modes, and each change is recorded and answered
// from the test's plan (success once the plan is used up).
#pragma once

#include <string>
#include <vector>

#include "CVideoFixture.h"
#include "RecordingGL.h"
#include "win32/DisplaySettings.h"

class CGLTestApp : public CVidTestApp {
public:
    static const char* const CHOOSE_PIXEL_FORMAT_TEXT; // id 1
    static const char* const SET_PIXEL_FORMAT_TEXT; // id 2
    static const char* const OPENGL_DLL_TEXT; // id 7
    static const char* const RESOLUTION_TEXT; // id 9
    static const char* const BIT_DEPTH_TEXT; // id 10

    explicit CGLTestApp(const char* szFolder);

    UINT GetOpenGLDllErrorId() override { return 7; }
    UINT GetChoosePixelFormatErrorId() override { return 1; }
    UINT GetSetPixelFormatErrorId() override { return 2; }
    UINT GetResolutionErrorId() override { return 9; }
    UINT GetBitDepthErrorId() override { return 10; }
    // Each noted in the fixture's event list, with the number of OpenGL calls recorded by then.
    void RegisterFonts3d() override;
    void UnregisterFonts3d() override;
};

// One mode change asked for.
struct SModeChange {
    bool bNull; // ChangeDisplaySettings(NULL, ...)
    DWORD dmFields;
    DWORD dmBitsPerPel, dmPelsWidth, dmPelsHeight, dmDisplayFrequency;
    DWORD dwFlags;
};

class CGLVideoFixture : public CVideoFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the ini and builds the OpenGL test application; no window yet.
    void MakeGLApp(BOOL bFullScreen, const CTestIni& extra = CTestIni());
    // The application, its main window (made with the 2D display, then taken down) and OpenGL on;
    // nothing recorded yet.
    void Open3d(BOOL bFullScreen, const CTestIni& extra = CTestIni());
    // Open3d, Initialize3d, and mode 0 activated through an engine of its own.
    void Activate3d(BOOL bFullScreen, const CTestIni& extra = CTestIni());

    CGLTestApp& GLApp() { return static_cast<CGLTestApp&>(App()); }

    // A display mode of the size, depth and rate, all four fields valid.
    static DEVMODE DisplayMode(DWORD nBits, DWORD nWidth, DWORD nHeight, DWORD nRate);

public:
    // Shared with the seam functions and the application.
    static std::vector<DEVMODE> s_aModes;
    static std::vector<LONG> s_aChangePlan;
    static std::vector<SModeChange> s_aChanges;
    // "<event>@<number of OpenGL calls recorded before it>".
    static std::vector<std::string> s_aEvents;
    static RecordingGL* s_pRec;

protected:
    RecordingGL m_rec;
};
