// shell_textstrip: draws a line of text with the engine's own font drawing, for the end-to-end runs
// under Xvfb to compare a label in the window with:
//
//   shell_textstrip SET FONT TEXT OUT.ppm
//
//   SET   the demo data set folder tkpack built (its fonts)
//   FONT  the font's resource name (e.g. NORMAL)
//   TEXT  the line
//
// The text is drawn in light grey (0xE0E0E0) on black at 32 bits per pixel, its base line at the
// font's base height, and the strip as wide as the font says the text is and one line high is
// written as a binary PPM.
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "ShellFixture.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const COLORREF TEXT_COLOUR = 0xE0E0E0;

// The back surface cleared to black.
bool ClearBack(CVidMode* pMode)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return false;
    }
    for (DWORD y = 0; y < CVidMode::SCREENHEIGHT; ++y) {
        std::memset(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch, 0,
            static_cast<size_t>(CVidMode::SCREENWIDTH) * 4);
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return true;
}

// The strip of nWidth x nHeight at the back surface's corner, as a PPM.
bool WriteStrip(CVidMode* pMode, int nWidth, int nHeight, const char* szFile)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        fprintf(stderr, "shell_textstrip: cannot read the back surface\n");
        return false;
    }
    FILE* pFile = fopen(szFile, "wb");
    if (pFile == nullptr) {
        pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        fprintf(stderr, "shell_textstrip: cannot write %s\n", szFile);
        return false;
    }
    fprintf(pFile, "P6\n%d %d\n255\n", nWidth, nHeight);
    for (int y = 0; y < nHeight; y++) {
        const BYTE* pRow = static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (int x = 0; x < nWidth; x++) {
            fputc(pRow[4 * x + 2], pFile);
            fputc(pRow[4 * x + 1], pFile);
            fputc(pRow[4 * x + 0], pFile);
        }
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return fclose(pFile) == 0;
}

// The text drawn in the font at the back surface's corner and written as the strip.
bool DrawStrip(CVidMode* pMode, const std::string& sFont, const CString& sText, const std::string& sOut)
{
    CVidFont font;
    font.SetResRef(CResRef(sFont.c_str()), FALSE, TRUE);
    font.SetColor(TEXT_COLOUR, 0, FALSE);
    const int nLineHeight = font.GetFontHeight(FALSE);
    const int nBase = font.GetBaseHeight(FALSE);
    const int nWidth = font.GetStringLength(sText, FALSE);
    if (nLineHeight <= 0 || nWidth <= 0 || nWidth > static_cast<int>(CVidMode::SCREENWIDTH)) {
        fprintf(stderr, "shell_textstrip: the font %s draws no line of \"%s\"\n", sFont.c_str(),
            static_cast<const char*>(sText));
        return false;
    }
    const RECT rStrip = { 0, 0, nWidth, nLineHeight };
    if (!pMode->BKLock(rStrip)) {
        fprintf(stderr, "shell_textstrip: cannot lock the back surface\n");
        return false;
    }
    pMode->TextOut(&font, sText, 0, nBase, rStrip, 0, FALSE);
    pMode->BKUnlock();
    return WriteStrip(pMode, nWidth, nLineHeight, sOut.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: shell_textstrip SET FONT TEXT OUT.ppm\n");
        return 2;
    }
    const fs::path set = fs::absolute(argv[1]);
    const std::string sFont = argv[2];
    const CString sText(argv[3]);
    const std::string sOut = fs::absolute(argv[4]).string();
    if (!fs::exists(set / "Tessel.key")) {
        fprintf(stderr, "shell_textstrip: %s holds no data set\n", set.string().c_str());
        return 2;
    }
    // Drawn in memory: no window is shown.
    ShellFixture::UseDummyDevices();

    int nResult = 0;
    {
        ShellFixture shell;
        // The set in the fixture's folder, its ini replaced by the fixture's.
        shell.UseDataSet(set, 32, 800);
        CTavrelTessel& app = shell.Construct();
        app.CTessel::Init();
        if (!app.InitInstance(NULL, 1)) {
            fprintf(stderr, "shell_textstrip: the application did not start\n");
            return 1;
        }
        auto pScreen = std::make_unique<CTavrelEngine>();
        pScreen->SelectVideoMode(0);
        app.SelectEngine(pScreen.get());
        CVidMode* pMode = app.GetCurrentVideoMode();
        if (pMode == NULL || !ClearBack(pMode)) {
            fprintf(stderr, "shell_textstrip: no video mode\n");
            return 1;
        }
        // The font lives in the call, so it goes before the application that holds its resource.
        nResult = DrawStrip(pMode, sFont, sText, sOut) ? 0 : 1;
        app.m_pActiveEngine = NULL;
        pScreen.reset();
        shell.Destroy();
        PlResetDDrawTestHooks();
        PlResetTestHooks();
    }
    return nResult;
}
