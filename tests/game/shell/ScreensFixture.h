// ScreensFixture: a game folder with a display for the tests of the shell's own screens.
//
// On top of ShellFixture: resources written as loose files of the folder's override directory
// (2DA texts, BMP, MOS and BAM images), a key file without resources, a talk table whose entries
// the test names, and Start(), which builds the application object, adds the override folder,
// reads the key (the base part of Init only), opens the talk table and opens the main window with
// mode 0 at 16 bits; sleeps of the test thread return at once from then on (PlHookSleep).
// Activate makes an engine active on mode 0. Pixels are read from the back
// surface as the surface stores them (5-6-5).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlTypes.h"
#include "ShellFixture.h"
#include "VidRef.h"

class CEngine;
class CTavrelTessel;
class CVidMode;

class ScreensFixture : public ::testing::Test, public ShellFixture {
protected:
    void TearDown() override;

    // A loose resource file "override/<sFile>".
    void Override(const std::string& sFile, const std::vector<BYTE>& aBytes);
    void OverrideText(const std::string& sFile, const std::string& sText);
    // A talk-table text (entries not named are empty).
    void Text(DWORD nStrref, const std::string& sText) { m_aTexts[nStrref] = sText; }

    // Builds and starts the application at m_nResolution (the ini's "Resolution") with the window
    // and video set up.
    CTavrelTessel& Start();
    // Makes the engine active on mode 0 (the engine outlives the application object's use of it:
    // Release before the end of the test).
    void Activate(CEngine* pEngine);
    CVidMode* Mode();

    // Pixel (x, y) of the back surface; the whole back surface filled with a 16-bit value.
    DWORD Pixel(LONG x, LONG y);
    void Fill(WORD nValue);
    // The whole back surface (5-6-5), and its comparison with a composed picture: empty when
    // equal, else the first difference (the pictures are written to $TMPDIR under szName).
    VidRef::Image BackImage();
    std::string CompareBack(const VidRef::Image& expected, const char* szName);
    // The last presented picture against a composed 5-6-5 picture, each value widened as the
    // display presents it: empty when equal, else the first difference.
    std::string ComparePresented(const VidRef::Image& expected);

    std::map<DWORD, std::string> m_aTexts;
    // The screen width Start asks for (1280 and up give the double-size interface).
    LONG m_nResolution = 640;
    CEngine* m_pActive = nullptr;
};

// 16-bit 5-6-5 values of pure colours.
constexpr DWORD RGB565_RED = 0xF800;
constexpr DWORD RGB565_GREEN = 0x07E0;
constexpr DWORD RGB565_BLUE = 0x001F;
