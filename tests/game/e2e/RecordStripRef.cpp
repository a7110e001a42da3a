// shell_recordstrip: composes a box of the character record's panels as the game draws it on an
// 800 x 600 screen, for the end-to-end record run under Xvfb to compare the window with, byte for
// byte:
//
//   shell_recordstrip SET BITS MOSAIC PANEL_X PANEL_Y BOX_X BOX_Y BOX_W BOX_H KIND TEXT OUT.ppm
//
//   SET          the demo data set folder tkpack built (its mosaics, fonts)
//   BITS         16, 24 or 32: the back surface's depth (the game's BitsPerPixel)
//   MOSAIC       the panel's mosaic (its top-left at the panel's corner)
//   PANEL_X/Y    the panel's corner in interface coordinates (the 640 x 480 interface, centred)
//   BOX_X/Y/W/H  the control's box in the panel
//   KIND         "label": one line as a label with the left flag draws it (at the box's left,
//                centred in its height); "centred": one line as a label without alignment flags
//                draws it (centred in its width and height); "lineN": line N (from 0) of a text
//                display scrolled to its top (3 pixels in, lines one line height apart from the
//                box's top)
//   TEXT         the line
//
// The picture written is the label's whole box, or the band of the text display's line (its
// line's height, cut to the box); its place in the window is printed as "box X Y W H". The text is
// drawn in the NORMAL font in light grey (0xE0E0E0) over a black gradient base, as the
// record's layout gives its labels and text displays, over the panel's mosaic; the box is written
// as the display presents it (8 bits per channel, 5- and 6-bit channels widened by repeating
// their top bits) as a binary PPM. Nothing of the interface manager runs: the mosaic, the font and
// the places are each drawn by hand here.
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "PpmPixel.h"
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

const LONG UI_WIDTH = 640;
const LONG UI_HEIGHT = 480;
const COLORREF TEXT_COLOUR = 0xE0E0E0;
const COLORREF TEXT_BACKGROUND = 0;
// The text display's first line starts this far in from the box's left.
const int DISPLAY_INDENT = 3;


struct SRequest {
    std::string sMosaic;
    POINT ptPanel;
    RECT rBox; // in the panel
    int nLine; // -1: a label at the left, -2: a centred label
    CString sText;
};

// The mosaic over the box and the line in it, with the back surface locked over the box; rOut is
// the part of the screen to write (the box, or the line's band in it).
bool Compose(CVidMode* pMode, const POINT& ptOffset, const SRequest& r, RECT& rOut)
{
    const LONG xPanel = ptOffset.x + r.ptPanel.x;
    const LONG yPanel = ptOffset.y + r.ptPanel.y;
    const RECT rScreen
        = { xPanel + r.rBox.left, yPanel + r.rBox.top, xPanel + r.rBox.right, yPanel + r.rBox.bottom };
    CVidMosaic mos;
    mos.m_cResMosaic.SetResRef(CResRef(r.sMosaic.c_str()), FALSE, FALSE);
    RECT rSource = rScreen;
    OffsetRect(&rSource, -xPanel, -yPanel);
    if (!mos.Render(0, xPanel, yPanel, rSource, rScreen, 1, FALSE)) {
        fprintf(stderr, "shell_recordstrip: mosaic %s not drawn\n", r.sMosaic.c_str());
        return false;
    }
    if (!pMode->BKLock(rScreen)) {
        fprintf(stderr, "shell_recordstrip: cannot lock the back surface\n");
        return false;
    }
    const RECT rLocal = { 0, 0, rScreen.right - rScreen.left, rScreen.bottom - rScreen.top };
    CVidFont font;
    font.SetResRef(CResRef("NORMAL"), FALSE, TRUE);
    font.SetColor(TEXT_COLOUR, TEXT_BACKGROUND, FALSE);
    const int nLineHeight = UIFontHeight(font, FALSE);
    const int nBase = UIFontBaseHeight(font, FALSE);
    int x = 0;
    int y = 0;
    rOut = rScreen;
    if (r.nLine < 0) {
        y = (static_cast<int>(rLocal.bottom) >> 1) - (nLineHeight >> 1);
        if (r.nLine == -2) {
            const int w = font.GetStringLength(r.sText, TRUE);
            x = std::max(0, (static_cast<int>(rLocal.right) >> 1) - (w >> 1));
        }
    } else {
        x = DISPLAY_INDENT;
        y = r.nLine * nLineHeight;
        rOut.top = std::min(rScreen.bottom, rScreen.top + y);
        rOut.bottom = std::min(rScreen.bottom, rOut.top + std::max(nLineHeight, 1));
    }
    pMode->TextOut(&font, r.sText, x, y + nBase, rLocal, 0, FALSE);
    pMode->BKUnlock();
    if (rOut.bottom <= rOut.top) {
        fprintf(stderr, "shell_recordstrip: line %d lies below the box\n", r.nLine);
        return false;
    }
    return true;
}

// The box of the back surface as the display presents it, as a PPM.
bool WriteBox(CVidMode* pMode, const RECT& rScreen, const char* szFile)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        fprintf(stderr, "shell_recordstrip: cannot read the back surface\n");
        return false;
    }
    const int nBpp = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    FILE* pFile = fopen(szFile, "wb");
    if (pFile == nullptr) {
        pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        fprintf(stderr, "shell_recordstrip: cannot write %s\n", szFile);
        return false;
    }
    fprintf(pFile, "P6\n%ld %ld\n255\n", static_cast<long>(rScreen.right - rScreen.left),
        static_cast<long>(rScreen.bottom - rScreen.top));
    for (LONG y = rScreen.top; y < rScreen.bottom; y++) {
        const BYTE* pRow = static_cast<const BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (LONG x = rScreen.left; x < rScreen.right; x++) {
            PutPpmPixel(pFile, pRow + static_cast<ptrdiff_t>(x) * nBpp, nBpp);
        }
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return fclose(pFile) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 13) {
        fprintf(stderr,
            "usage: shell_recordstrip SET BITS MOSAIC PANEL_X PANEL_Y BOX_X BOX_Y BOX_W BOX_H KIND TEXT "
            "OUT.ppm\n");
        return 2;
    }
    const fs::path set = fs::absolute(argv[1]);
    const int nBits = atoi(argv[2]);
    SRequest request;
    request.sMosaic = argv[3];
    request.ptPanel = POINT { atoi(argv[4]), atoi(argv[5]) };
    const LONG xBox = atoi(argv[6]);
    const LONG yBox = atoi(argv[7]);
    request.rBox = RECT { xBox, yBox, xBox + atoi(argv[8]), yBox + atoi(argv[9]) };
    const std::string sKind = argv[10];
    if (sKind == "label") {
        request.nLine = -1;
    } else if (sKind == "centred") {
        request.nLine = -2;
    } else if (sKind.rfind("line", 0) == 0 && sKind.size() > 4) {
        request.nLine = atoi(sKind.c_str() + 4);
    } else {
        fprintf(stderr, "shell_recordstrip: KIND is label, centred or lineN\n");
        return 2;
    }
    request.sText = CString(argv[11]);
    const std::string sOut = fs::absolute(argv[12]).string();
    if (nBits != 16 && nBits != 24 && nBits != 32) {
        fprintf(stderr, "shell_recordstrip: BITS is 16, 24 or 32\n");
        return 2;
    }
    if (request.rBox.right <= request.rBox.left || request.rBox.bottom <= request.rBox.top
        || request.ptPanel.x + request.rBox.right > UI_WIDTH
        || request.ptPanel.y + request.rBox.bottom > UI_HEIGHT || request.ptPanel.x + request.rBox.left < 0
        || request.ptPanel.y + request.rBox.top < 0) {
        fprintf(stderr, "shell_recordstrip: the box lies outside the interface\n");
        return 2;
    }
    if (!fs::exists(set / "Tessel.key")) {
        fprintf(stderr, "shell_recordstrip: %s holds no data set\n", set.string().c_str());
        return 2;
    }
    // Drawn in memory: no window is shown.
    ShellFixture::UseDummyDevices();

    int nResult = 0;
    {
        ShellFixture shell;
        // The set in the fixture's folder, its ini replaced by the fixture's.
        shell.UseDataSet(set, nBits, 800);
        CTavrelTessel& app = shell.Construct();
        app.CTessel::Init();
        if (!app.InitInstance(NULL, 1)) {
            fprintf(stderr, "shell_recordstrip: the application did not start\n");
            return 1;
        }
        auto pScreen = std::make_unique<CTavrelEngine>();
        pScreen->SelectVideoMode(0);
        app.SelectEngine(pScreen.get());
        CVidMode* pMode = app.GetCurrentVideoMode();
        if (pMode == NULL) {
            fprintf(stderr, "shell_recordstrip: no video mode\n");
            return 1;
        }
        // The interface centred on the screen, as the record's game init places its panels.
        const POINT ptOffset = { (static_cast<LONG>(CVidMode::SCREENWIDTH) - UI_WIDTH) / 2,
            (static_cast<LONG>(CVidMode::SCREENHEIGHT) - UI_HEIGHT) / 2 };
        // The font and mosaic live in the calls, so they go before the application that holds
        // their resources.
        RECT rOut = {};
        nResult = Compose(pMode, ptOffset, request, rOut) && WriteBox(pMode, rOut, sOut.c_str()) ? 0 : 1;
        if (nResult == 0) {
            printf("box %ld %ld %ld %ld\n", static_cast<long>(rOut.left), static_cast<long>(rOut.top),
                static_cast<long>(rOut.right - rOut.left), static_cast<long>(rOut.bottom - rOut.top));
        }
        app.m_pActiveEngine = NULL;
        pScreen.reset();
        shell.Destroy();
        PlResetDDrawTestHooks();
        PlResetTestHooks();
    }
    return nResult;
}
