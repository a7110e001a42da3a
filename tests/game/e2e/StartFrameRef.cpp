// shell_startframe: composes the frame the game shows once its start screen has opened the
// campaign choice, for the end-to-end runs under Xvfb to compare the window with, byte for byte:
//
//   shell_startframe SET BITS RESOLUTION POINTER_X POINTER_Y OUT.ppm [PRESSED]
//
//   SET         the demo data set folder tkpack built (its resources, fonts and talk table)
//   BITS        16, 24 or 32: the back surface's depth (the game's BitsPerPixel)
//   RESOLUTION  800 (800 x 600, the 640 x 480 interface centred in its four border panels) or
//               1280 (1280 x 960, the interface at double size, no border art)
//   POINTER_X/Y the pointer's place on the screen; -1 -1 leaves the pointer out
//   PRESSED     the id of the campaign choice's button shown pressed (2, 3 or 4); none when absent
//
// The picture is drawn with the engine's own mosaics, cells and fonts on a back surface of the
// given depth, at the places the interface puts them, each drawn by hand here (nothing of the
// interface manager runs):
//   - the border panels' art (STON08L/R/T/B) at their places when the logical screen is wider
//     than 640;
//   - the main menu (panel 0): its mosaic, its six buttons in their normal frame, all of it
//     shaded with the 2D checkerboard (the panel is disabled while a popup is up);
//   - the campaign choice (panel 7): its mosaic, the title and the description in the two text
//     displays (3 pixels in, lines one line height apart, wrapped at blanks to the display's width
//     less the two indents and the 10 pixels double-byte character support keeps free), and its
//     three buttons with their texts centred in the button font,
//     the pressed one in its pressed frame with its text shifted;
//   - the demo's pointer (CURSORS sequence 0 frame 0, its centre at the pointer).
// Then the picture as the display presents it: 8 bits per channel, 5- and 6-bit channels widened
// by repeating their top bits. Written as a binary PPM.
#include "CShellArtGenerator.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "PpmPixel.h"
#include "ShellFixture.h"
#include "VidPixelFormat.h"
#include "VidRef.h"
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
#include <vector>

namespace fs = std::filesystem;

namespace {

// The interface's design size.
const LONG UI_WIDTH = 640;
const LONG UI_HEIGHT = 480;

// The layout's places (interface coordinates), as the demo set's START layout has them.
struct SButton {
    LONG x, y;
};
const SButton MENU_BUTTONS[] = { { 220, 130 }, { 220, 180 }, { 220, 230 }, { 220, 280 }, { 220, 330 }, { 220, 380 } };
const LONG BUTTON_WIDTH = 200;
const LONG BUTTON_HEIGHT = 30;
const POINT CHOICE_PANEL = { 100, 80 };
const SIZE CHOICE_SIZE = { 440, 320 };
struct SText {
    LONG x, y, nWidth, nHeight;
    STRREF nText;
};
const SText CHOICE_TEXTS[] = { { 20, 15, 400, 30, 73245 }, { 20, 50, 400, 90, 73246 } };
struct SChoiceButton {
    DWORD nId;
    LONG x, y;
    STRREF nText;
};
const SChoiceButton CHOICE_BUTTONS[] = { { 2, 120, 160, 73247 }, { 3, 120, 205, 73248 }, { 4, 120, 250, 13731 } };
const COLORREF TEXT_COLOUR = 0xE0E0E0;
const COLORREF TEXT_BACKGROUND = 0;
// The shade of a disabled panel: every other pixel black.
const DWORD SHADE_COLOUR = 0xFF000000;
const DWORD SHADE_MODE = 2;

// The demo's pointer as the pointer draws it: the arrow's pixels in its colour, the rest
// transparent (palette entry 0, pure green).
VidRef::Cell PointerCell()
{
    VidRef::Cell cell;
    const int nEdge = static_cast<int>(CShellArtGenerator::CURSOR_EDGE);
    cell.frame.nWidth = nEdge;
    cell.frame.nHeight = nEdge;
    cell.frame.nCentreX = 0;
    cell.frame.nCentreY = 0;
    cell.frame.bRle = false;
    cell.frame.aPixels.resize(static_cast<size_t>(nEdge) * nEdge);
    for (int y = 0; y < nEdge; y++) {
        for (int x = 0; x < nEdge; x++) {
            cell.frame.aPixels[static_cast<size_t>(y) * nEdge + x]
                = CShellArtGenerator::IsCursorPixel(static_cast<DWORD>(x), static_cast<DWORD>(y)) ? 1 : 0;
        }
    }
    cell.palette.resize(256);
    cell.palette[0] = VidRef::Entry { 0, 255, 0, 0 };
    cell.palette[1] = VidRef::Entry { CShellArtGenerator::CURSOR_COLOUR[2], CShellArtGenerator::CURSOR_COLOUR[1],
        CShellArtGenerator::CURSOR_COLOUR[0], 0 };
    return cell;
}


// The composer's state: the scale (1, or 2 at double size), the interface's offset on the
// screen and the video mode drawn into.
struct SScreen {
    LONG nScale;
    POINT ptOffset;
    CVidMode* pMode;
    BOOL bDouble;

    RECT Rect(LONG x, LONG y, LONG w, LONG h) const
    {
        return RECT { ptOffset.x + x * nScale, ptOffset.y + y * nScale, ptOffset.x + (x + w) * nScale,
            ptOffset.y + (y + h) * nScale };
    }
};

// A mosaic's top-left at (x, y) of the screen, drawn over rClip.
void DrawMosaic(const SScreen& s, const char* szMosaic, LONG x, LONG y, const RECT& rClip)
{
    CVidMosaic mos;
    mos.m_cResMosaic.SetResRef(CResRef(szMosaic), FALSE, FALSE);
    mos.m_bDoubleSize = s.bDouble;
    RECT rSource = rClip;
    OffsetRect(&rSource, -x, -y);
    if (!mos.Render(0, x, y, rSource, rClip, 1, FALSE)) {
        fprintf(stderr, "shell_startframe: mosaic %s not drawn\n", szMosaic);
    }
}

// The checkerboard over a screen rectangle, from its corner.
void DrawShade(const SScreen& s, const RECT& r)
{
    const WORD w = static_cast<WORD>(r.right - r.left);
    const WORD h = static_cast<WORD>(r.bottom - r.top);
    CVIDPOLY_VERTEX aVertices[4] = { { 0, 0 }, { w, 0 }, { w, h }, { 0, h } };
    CVidPoly poly;
    poly.SetPoly(aVertices, static_cast<SHORT>(4));
    if (!s.pMode->BKLock(r)) {
        fprintf(stderr, "shell_startframe: cannot lock for the shade\n");
        return;
    }
    s.pMode->BKRenderPolygon(&poly, RECT { 0, 0, w, h }, SHADE_COLOUR, SHADE_MODE, POINT { r.left, r.top });
    s.pMode->BKUnlock();
}

// Draws with the back surface locked over r; the callback's coordinates are relative to r's
// corner.
template <class F> void Locked(const SScreen& s, const RECT& r, F draw)
{
    if (!s.pMode->BKLock(r)) {
        fprintf(stderr, "shell_startframe: cannot lock the back surface\n");
        return;
    }
    draw(RECT { 0, 0, r.right - r.left, r.bottom - r.top });
    s.pMode->BKUnlock();
}

// A button of the layout: the STBTN frame at its corner and its text centred (pressed: frame 1,
// the text shifted by the pressed shift).
void DrawButton(const SScreen& s, const RECT& r, const CString& sText, BOOL bPressed)
{
    Locked(s, r, [&](const RECT& rLocal) {
        CVidCell cell(CResRef("STBTN"), s.bDouble);
        cell.SetSequence(0);
        cell.SetFrame(static_cast<SHORT>(bPressed ? 1 : 0));
        cell.RealizePalette(1);
        if (!s.pMode->BKRender(&cell, 0, 0, rLocal, FALSE, 1)) {
            fprintf(stderr, "shell_startframe: STBTN not drawn\n");
        }
        if (sText.IsEmpty()) {
            return;
        }
        CVidFont font;
        font.SetResRef(CResRef("STONESML"), s.bDouble, TRUE);
        const int nLineHeight = font.GetFontHeight(FALSE);
        const int nBase = font.GetBaseHeight(FALSE);
        const int nWidth = font.GetStringLength(sText, FALSE);
        const int nMargin = 2 * static_cast<int>(s.nScale);
        const int nShift = bPressed ? 2 * static_cast<int>(s.nScale) : 0;
        const int w = static_cast<int>(rLocal.right);
        const int h = static_cast<int>(rLocal.bottom);
        const int x = std::max(nMargin, (w - nWidth) / 2) + nShift;
        const int y = (h - nLineHeight) / 2 + nShift;
        s.pMode->TextOut(&font, sText, x, y + nBase, rLocal, 0, FALSE);
    });
}

// The lines of a text in a display of the given inner width: each line takes characters while
// the text up to and including the next one fits; a line that overflows breaks after its last
// blank, which is dropped, or right before the character when it has none.
std::vector<CString> Wrap(CVidFont& font, const std::string& sText, int nWidth)
{
    std::vector<CString> aLines;
    size_t nStart = 0;
    while (nStart < sText.size()) {
        size_t nEnd = nStart;
        size_t nBlank = std::string::npos;
        while (nEnd < sText.size()
            && font.GetStringLength(CString(sText.substr(nStart, nEnd - nStart + 1).c_str()), FALSE) <= nWidth) {
            if (sText[nEnd] == ' ') {
                nBlank = nEnd;
            }
            nEnd++;
        }
        if (nEnd == sText.size()) {
            aLines.emplace_back(sText.substr(nStart).c_str());
            break;
        }
        if (nBlank != std::string::npos) {
            aLines.emplace_back(sText.substr(nStart, nBlank - nStart).c_str());
            nStart = nBlank + 1;
        } else {
            aLines.emplace_back(sText.substr(nStart, nEnd - nStart).c_str());
            nStart = nEnd;
        }
    }
    return aLines;
}

// A text display holding one text: its lines from the top, 3 pixels in (6 at double size).
void DrawTextDisplay(const SScreen& s, const RECT& r, const std::string& sText)
{
    Locked(s, r, [&](const RECT& rLocal) {
        CVidFont font;
        font.SetResRef(CResRef("NORMAL"), s.bDouble, TRUE);
        font.SetColor(TEXT_COLOUR, TEXT_BACKGROUND, FALSE);
        const int nIndent = 3 * static_cast<int>(s.nScale);
        const int nLineHeight = font.GetFontHeight(FALSE);
        const int nBase = font.GetBaseHeight(FALSE);
        int y = 0;
        // With double-byte character support on (as the demo set has it) the wrap keeps 10 pixels
        // free at the end of each line.
        const int nWidth = static_cast<int>(rLocal.right) - 2 * nIndent - 10;
        for (const CString& sLine : Wrap(font, sText, nWidth)) {
            if (y >= rLocal.bottom) {
                break;
            }
            s.pMode->TextOut(&font, sLine, nIndent, y + nBase, rLocal, FALSE, FALSE);
            y += nLineHeight;
        }
    });
}

CString Text(CTavrelTessel& app, STRREF nText)
{
    STR_RES str;
    if (!app.m_cTlkTable.Fetch(nText, str)) {
        fprintf(stderr, "shell_startframe: no text %u in the talk table\n", static_cast<unsigned>(nText));
        return CString();
    }
    return str.szText;
}

void Compose(CTavrelTessel& app, const SScreen& s, int nPressed)
{
    const LONG nWidth = CVidMode::SCREENWIDTH;
    const LONG nHeight = CVidMode::SCREENHEIGHT;
    {
        // Black first: the frame is whole at every resolution here, but a gap would show black.
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        if (s.pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
            for (DWORD y = 0; y < desc.dwHeight; ++y) {
                std::memset(static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch, 0,
                    static_cast<size_t>(desc.dwWidth) * (desc.ddpfPixelFormat.dwRGBBitCount / 8));
            }
            s.pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        }
    }

    // The border panels, in screen coordinates of the logical screen (scaled).
    const LONG nLogicalWidth = nWidth / s.nScale;
    const LONG nLogicalHeight = nHeight / s.nScale;
    if (nLogicalWidth != UI_WIDTH) {
        const LONG nSide = (nLogicalWidth - UI_WIDTH) / 2;
        const LONG nBand = (nLogicalHeight - UI_HEIGHT) / 2;
        const std::string sStem = nLogicalWidth == 800 ? "STON08" : "STON10";
        struct SBorder {
            const char* szSide;
            LONG x, y, w, h;
        };
        const SBorder aBorders[] = {
            { "L", 0, 0, nSide, nLogicalHeight },
            { "R", UI_WIDTH + nSide, 0, nSide, nLogicalHeight },
            { "T", nSide, 0, UI_WIDTH, nBand },
            { "B", nSide, UI_HEIGHT + nBand, UI_WIDTH, nBand },
        };
        for (const SBorder& b : aBorders) {
            const RECT r { b.x * s.nScale, b.y * s.nScale, (b.x + b.w) * s.nScale, (b.y + b.h) * s.nScale };
            DrawMosaic(s, (sStem + b.szSide).c_str(), r.left, r.top, r);
        }
    }

    // The main menu, shaded.
    const RECT rMenu = s.Rect(0, 0, UI_WIDTH, UI_HEIGHT);
    DrawMosaic(s, "START", rMenu.left, rMenu.top, rMenu);
    for (const SButton& b : MENU_BUTTONS) {
        DrawButton(s, s.Rect(b.x, b.y, BUTTON_WIDTH, BUTTON_HEIGHT), CString(), FALSE);
    }
    DrawShade(s, rMenu);

    // The campaign choice.
    const RECT rChoice = s.Rect(CHOICE_PANEL.x, CHOICE_PANEL.y, CHOICE_SIZE.cx, CHOICE_SIZE.cy);
    DrawMosaic(s, "STPOPUP", rChoice.left, rChoice.top, rChoice);
    for (const SText& t : CHOICE_TEXTS) {
        DrawTextDisplay(s, s.Rect(CHOICE_PANEL.x + t.x, CHOICE_PANEL.y + t.y, t.nWidth, t.nHeight),
            std::string(static_cast<const char*>(Text(app, t.nText))));
    }
    for (const SChoiceButton& b : CHOICE_BUTTONS) {
        DrawButton(s, s.Rect(CHOICE_PANEL.x + b.x, CHOICE_PANEL.y + b.y, BUTTON_WIDTH, BUTTON_HEIGHT),
            Text(app, b.nText), static_cast<int>(b.nId) == nPressed);
    }
}

// The back surface as an image of nBpp bytes per pixel.
VidRef::Image ReadBack(CVidMode* pMode, int nBpp)
{
    const int nWidth = static_cast<int>(CVidMode::SCREENWIDTH);
    const int nHeight = static_cast<int>(CVidMode::SCREENHEIGHT);
    VidRef::Image image(nWidth, nHeight, nBpp);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        fprintf(stderr, "shell_startframe: cannot read the back surface\n");
        return image;
    }
    const size_t nRow = static_cast<size_t>(nWidth) * nBpp;
    for (int y = 0; y < nHeight; ++y) {
        std::memcpy(&image.aBytes[y * nRow], static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch,
            nRow);
    }
    pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return image;
}

bool WritePpm(const VidRef::Image& image, int nBpp, const char* szFile)
{
    FILE* pFile = fopen(szFile, "wb");
    if (pFile == nullptr) {
        fprintf(stderr, "shell_startframe: cannot write %s\n", szFile);
        return false;
    }
    const int nWidth = image.nWidth;
    const int nHeight = image.nHeight;
    fprintf(pFile, "P6\n%d %d\n255\n", nWidth, nHeight);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            PutPpmPixel(pFile, &image.aBytes[(static_cast<size_t>(y) * nWidth + x) * nBpp], nBpp);
        }
    }
    return fclose(pFile) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 8) {
        fprintf(stderr, "usage: shell_startframe SET BITS RESOLUTION POINTER_X POINTER_Y OUT.ppm [PRESSED]\n");
        return 2;
    }
    const fs::path set = fs::absolute(argv[1]);
    const int nBits = atoi(argv[2]);
    const int nResolution = atoi(argv[3]);
    const int xPointer = atoi(argv[4]);
    const int yPointer = atoi(argv[5]);
    const std::string sOut = fs::absolute(argv[6]).string();
    const int nPressed = argc == 8 ? atoi(argv[7]) : -1;
    if (nBits != 16 && nBits != 24 && nBits != 32) {
        fprintf(stderr, "shell_startframe: BITS is 16, 24 or 32\n");
        return 2;
    }
    if (nResolution != 800 && nResolution != 1280) {
        fprintf(stderr, "shell_startframe: RESOLUTION is 800 or 1280\n");
        return 2;
    }
    if (!fs::exists(set / "Tessel.key")) {
        fprintf(stderr, "shell_startframe: %s holds no data set\n", set.string().c_str());
        return 2;
    }
    // Drawn in memory: no window is shown.
    ShellFixture::UseDummyDevices();

    int nResult = 0;
    {
        ShellFixture shell;
        // The set in the fixture's folder, its ini replaced by the fixture's.
        shell.UseDataSet(set, nBits, nResolution);
        shell.Ini().Set("Program Options", "Double Byte Character Support", 1);
        CTavrelTessel& app = shell.Construct();
        app.CTessel::Init();
        if (!app.m_cTlkTable.AddTlkFile(CString((shell.Folder() / "dialog.tlk").c_str()), 0, 0, TRUE)) {
            fprintf(stderr, "shell_startframe: cannot open the talk table\n");
            return 1;
        }
        if (!app.InitInstance(NULL, 1)) {
            fprintf(stderr, "shell_startframe: the application did not start\n");
            return 1;
        }
        auto pScreen = std::make_unique<CTavrelEngine>();
        pScreen->SelectVideoMode(0);
        app.SelectEngine(pScreen.get());
        CVidMode* pMode = app.GetCurrentVideoMode();
        if (pMode == NULL) {
            fprintf(stderr, "shell_startframe: no video mode\n");
            return 1;
        }
        SScreen s;
        s.bDouble = app.m_bDoubleSizeInterface;
        s.nScale = s.bDouble ? 2 : 1;
        s.ptOffset = s.bDouble
            ? POINT { CVidMode::SCREENWIDTH / 2 - UI_WIDTH, CVidMode::SCREENHEIGHT / 2 - UI_HEIGHT }
            : POINT { (CVidMode::SCREENWIDTH - UI_WIDTH) / 2, (CVidMode::SCREENHEIGHT - UI_HEIGHT) / 2 };
        s.pMode = pMode;
        Compose(app, s, nPressed);

        const int nBpp = nBits / 8;
        VidRef::Image image = ReadBack(pMode, nBpp);
        if (xPointer >= 0 && yPointer >= 0) {
            const EVidFormat eFormat
                = nBits == 16 ? EVidFormat::RGB565 : nBits == 24 ? EVidFormat::BPP24 : EVidFormat::BPP32;
            const VidRef::Display display(eFormat);
            const VidRef::Rect rScreen { 0, 0, image.nWidth, image.nHeight };
            VidRef::RenderSurface(image, xPointer, yPointer, rScreen, {}, PointerCell(), display, 0, -1);
        }
        nResult = WritePpm(image, nBpp, sOut.c_str()) ? 0 : 1;
        app.m_pActiveEngine = NULL;
        pScreen.reset();
        shell.Destroy();
        PlResetDDrawTestHooks();
        PlResetTestHooks();
    }
    return nResult;
}
