// The splash window.
#include "TfrmSplash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Paints the start-up picture in code, so no image file is read, and shows it in a borderless
// window. The constructor has DrawSplashPicture fill a temporary bitmap, hands that to the image
// control, places the window and shows it last. The picture is built from back to front: sky, sun,
// hills and cogwheel go into one pixel array, which then becomes the bitmap that the text is
// written on.
TfrmSplash* frmSplash = nullptr;

namespace {

// Blends channel by channel. t has to stay within 0 to 1, or a channel could spill into its
// neighbour. Red from 0x1B (27) to 0xD9 (217) at t = 0.5 gives 122.
uint32_t Mix(uint32_t nFrom, uint32_t nTo, double t)
{
    auto channel = [&](int nShift) {
        const double a = (nFrom >> nShift) & 0xFF;
        const double b = (nTo >> nShift) & 0xFF;
        return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << nShift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

} // namespace

TfrmSplash::TfrmSplash(TComponent* pOwner)
    : TForm(pOwner)
{
    SetName("frmSplash");
    SetCaption("");
    SetBorderStyle(bsNone);
    SetColor(clBtnFace);

    // The form owns the image and frees it, so the destructor has nothing to delete.
    imgSplash = new TImage(this);
    imgSplash->SetName("imgSplash");
    imgSplash->SetParent(this);
    imgSplash->SetBounds(0, 0, SPLASH_WIDTH, SPLASH_HEIGHT);
    TBitmap picture;
    DrawSplashPicture(&picture);
    imgSplash->Picture()->Assign(&picture);

    // Centred on the screen, at the picture's size (never scaled).
    const TMonitor monitor = Screen->MonitorFromWindow(this);
    // max keeps the top left corner visible on a small monitor: a width of 400 gives -48, taken as
    // 0.
    SetBounds(monitor.Left + std::max(0, (monitor.Width - SPLASH_WIDTH) / 2),
        monitor.Top + std::max(0, (monitor.Height - SPLASH_HEIGHT) / 2), SPLASH_WIDTH, SPLASH_HEIGHT);
    Show();
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::DrawSplashPicture(TBitmap* pBitmap)
{
    const int nWidth = SPLASH_WIDTH;
    const int nHeight = SPLASH_HEIGHT;
    std::vector<uint32_t> lPixels(static_cast<size_t>(nWidth) * nHeight);
    const uint32_t nSkyTop = 0x1B2240;
    const uint32_t nSkyLow = 0xD9824A;
    const uint32_t nFarHill = 0x3A3457;
    const uint32_t nNearHill = 0x1E1A2C;
    const double dSunX = nWidth * 0.68;
    const double dSunY = nHeight * 0.56;
    for (int y = 0; y < nHeight; ++y) {
        const double t = static_cast<double>(y) / (nHeight - 1);
        // The factor 1.3 ends the blend early: from row 297 down the sky is plain nSkyLow.
        const uint32_t nSky = Mix(nSkyTop, nSkyLow, std::min(1.0, t * 1.3));
        for (int x = 0; x < nWidth; ++x) {
            uint32_t nColour = nSky;
            const double dSun = std::hypot(x - dSunX, y - dSunY);
            if (dSun < 38.0)
                nColour = Mix(0xFFE7A0, 0xF7B45C, dSun / 38.0);
            else if (dSun < 70.0)
                nColour = Mix(0xF7B45C, nSky, (dSun - 38.0) / 32.0);
            const double dFar = nHeight * 0.66 + 22.0 * std::sin(x * 0.021) + 9.0 * std::sin(x * 0.067 + 1.3);
            const double dNear = nHeight * 0.80 + 16.0 * std::sin(x * 0.013 + 2.0) + 6.0 * std::sin(x * 0.05);
            // The near hill is tested first, since rows below its line also lie below the far one.
            if (y > dNear)
                nColour = Mix(nNearHill, 0x0C0A12, (y - dNear) / (nHeight - dNear + 1.0));
            else if (y > dFar)
                nColour = nFarHill;
            lPixels[static_cast<size_t>(y) * nWidth + x] = 0xFF000000u | nColour;
        }
    }
    // A cogwheel at the top left: twelve teeth around a ring with a hole.
    const double dCogX = 86.0;
    const double dCogY = 92.0;
    for (int y = 30; y < 155; ++y) {
        for (int x = 24; x < 150; ++x) {
            const double dx = x - dCogX;
            const double dy = y - dCogY;
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // The cosine peaks twelve times a turn, so about 12 of every 30 degrees are tooth.
            const bool bTooth = std::cos(a * 12.0) > 0.3;
            const double dOuter = bTooth ? 56.0 : 46.0;
            if (r < dOuter && r > 18.0)
                lPixels[static_cast<size_t>(y) * nWidth + x]
                    = 0xFF000000u | Mix(0xC9CED6, 0x7D8595, r / 56.0);
        }
    }
    pBitmap->SetPixels(nWidth, nHeight, std::move(lPixels));

    TCanvas* pCanvas = pBitmap->Canvas();
    pCanvas->SetBrushStyle(bsClear);
    pCanvas->Font()->SetName("MS Sans Serif");
    pCanvas->Font()->SetHeight(-40);
    pCanvas->Font()->SetStyle(fsBold);
    pCanvas->Font()->SetColor(RGB(0xF4, 0xE9, 0xD0));
    pCanvas->TextOut(170, 60, "TKSetup");
    pCanvas->Font()->SetHeight(-14);
    pCanvas->Font()->SetStyle(0);
    pCanvas->TextOut(172, 112, "Options, key map and display settings");
}
