/*
 * Builds a small game folder, starts the application on it at 16 bits per pixel in a window, and
 * lets tests draw on, read and compare what it shows. Start reads m_aTexts and m_nResolution once,
 * so a test sets them beforehand; Override puts files in the folder that Start registers with the
 * application. Activate then switches to an engine, and the pixel helpers work on whichever video
 * mode is current at the time of the call. CompareBack looks at the back surface, while
 * ComparePresented looks at the frame that was presented.
 */
#include "ScreensFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "CEngine.h"
#include "CKeyFixture.h"
#include "CTavrelTessel.h"
#include "CTlkWriter.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "VideoMemoryCap.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

bool ScreensFixtureWriteBytes(const std::string& sPath, const void* pData, size_t nSize)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(static_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
    return static_cast<bool>(out);
}

} // namespace

// The application goes down first, while the hooks it was started under are still in place. The
// screen size is static and outlives the fixture, so it is put back for the next test.
void ScreensFixture::TearDown()
{
    Destroy();
    CVidMode::SCREENWIDTH = 640;
    CVidMode::SCREENHEIGHT = 480;
    PlResetDDrawTestHooks();
    PlResetTestHooks();
}

void ScreensFixture::Override(const std::string& sFile, const std::vector<BYTE>& aBytes)
{
    std::filesystem::create_directories(Folder() / "override");
    ASSERT_TRUE(ScreensFixtureWriteBytes(Folder() / ("override/" + sFile), aBytes.data(), aBytes.size()))
        << sFile;
}

void ScreensFixture::OverrideText(const std::string& sFile, const std::string& sText)
{
    Override(sFile, std::vector<BYTE>(sText.begin(), sText.end()));
}

CTavrelTessel& ScreensFixture::Start()
{
    std::filesystem::create_directories(Folder() / "override");
    CKeyFixture key;
    key.AddArchive("data\\NONE.bif", 0, 0x001);
    const std::vector<BYTE> aKey = key.Build();
    // The checks here are EXPECT, since ASSERT returns no value and cannot be used in a function
    // that returns a reference; a failed step is recorded and the start goes on.
    EXPECT_TRUE(ScreensFixtureWriteBytes(Folder() / "Tessel.key", aKey.data(), aKey.size()));

    CTlkWriter writer;
    std::string sError;
    const DWORD nLast = m_aTexts.empty() ? 0 : m_aTexts.rbegin()->first;
    // An entry's position is its number, so gaps are filled with empty entries without the text
    // flag. With only text 2 set, entries 0 and 1 are written empty and 2 carries the text; with
    // no texts, a single empty entry 0 is written.
    for (DWORD n = 0; n <= nLast; ++n) {
        const auto it = m_aTexts.find(n);
        const std::string sText = it != m_aTexts.end() ? it->second : std::string();
        EXPECT_TRUE(
            writer.AddEntry(sText.empty() ? 0 : CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError))
            << sError;
    }
    CWriteStream out;
    EXPECT_TRUE(writer.Write(out, sError)) << sError;
    EXPECT_TRUE(ScreensFixtureWriteBytes(Folder() / "dialog.tlk", out.Buffer().data(), out.Buffer().size()));

    Ini().Set("Program Options", "BitsPerPixel", 16);
    Ini().Set("Program Options", "Full Screen", 0);
    // The constructor takes the screen size from the ini; a desktop larger than any resolution
    // keeps the window from being forced to full screen.
    Ini().Set("Program Options", "Resolution", m_nResolution);
    PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
    PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
    // The loading screen's pauses pass at once (the tests read what it asked for).
    PlHookSleep(TRUE);
    CVidMode::NUM_VRAM_TILES = 100;
    PlDDrawCapVideoMemory(DrawingVideoMemory(2));
    CTavrelTessel& app = Construct();
    app.cDimm.AddDirectory(CString(".\\override\\"), FALSE);
    app.CTessel::Init();
    EXPECT_TRUE(app.m_cTlkTable.AddTlkFile(CString((Folder() / "dialog.tlk").c_str()), 0, 0, TRUE));
    EXPECT_TRUE(app.InitInstance(NULL, 1));
    return app;
}

// A failed check returns early and leaves m_pActive as it was. The last check makes sure that
// Mode() now gives this engine's mode.
void ScreensFixture::Activate(CEngine* pEngine)
{
    ASSERT_TRUE(pEngine->SelectVideoMode(0));
    App().SelectEngine(pEngine);
    ASSERT_EQ(App().GetCurrentVideoMode(), pEngine->pVidMode);
    m_pActive = pEngine;
}

CVidMode* ScreensFixture::Mode()
{
    return App().GetCurrentVideoMode();
}

// Locks just the one pixel (right and bottom are exclusive), so lpSurface points straight at it. A
// 16-bit pixel is at most 0xFFFF, which keeps the failure value 0xFFFFFFFF distinct.
DWORD ScreensFixture::Pixel(LONG x, LONG y)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    const RECT r = { x, y, x + 1, y + 1 };
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, &r)) {
        ADD_FAILURE() << "cannot lock the back surface";
        return 0xFFFFFFFF;
    }
    WORD nValue = 0;
    std::memcpy(&nValue, desc.lpSurface, sizeof(nValue));
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return nValue;
}

void ScreensFixture::Fill(WORD nValue)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    ASSERT_TRUE(Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // lPitch counts bytes and may exceed the width times two, so the row is found on a BYTE
        // pointer before it is treated as words.
        WORD* pRow = reinterpret_cast<WORD*>(
            static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            pRow[x] = nValue;
        }
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
}

VidRef::Image ScreensFixture::BackImage()
{
    VidRef::Image image(static_cast<int>(CVidMode::SCREENWIDTH), static_cast<int>(CVidMode::SCREENHEIGHT), 2);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!Mode()->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        ADD_FAILURE() << "cannot lock the back surface";
        return image;
    }
    const size_t nRow = static_cast<size_t>(image.nWidth) * 2;
    // Rows are packed without the pitch's padding, and the loop stops at the shorter of the two
    // heights.
    for (int y = 0; y < image.nHeight && y < static_cast<int>(desc.dwHeight); ++y) {
        std::memcpy(&image.aBytes[static_cast<size_t>(y) * nRow],
            static_cast<BYTE*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch, nRow);
    }
    Mode()->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return image;
}

std::string ScreensFixture::CompareBack(const VidRef::Image& expected, const char* szName)
{
    return VidRef::CompareImages(expected, BackImage(), VidRef::Display(EVidFormat::RGB565), szName);
}

std::string ScreensFixture::ComparePresented(const VidRef::Image& expected)
{
    std::vector<DWORD> aShown(static_cast<size_t>(expected.nWidth) * static_cast<size_t>(expected.nHeight));
    UINT nWidth = 0;
    UINT nHeight = 0;
    if (!PlDDrawGetPresentedFrame(aShown.data(), static_cast<UINT>(aShown.size()), &nWidth, &nHeight)) {
        return "nothing presented";
    }
    // The sizes must agree before the loop, which indexes aShown by the presented width.
    if (nWidth != static_cast<UINT>(expected.nWidth) || nHeight != static_cast<UINT>(expected.nHeight)) {
        return "presented " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
    }
    for (int y = 0; y < expected.nHeight; ++y) {
        for (int x = 0; x < expected.nWidth; ++x) {
            const DWORD w = expected.Get(x, y);
            const DWORD r5 = (w >> 11) & 0x1F;
            const DWORD g6 = (w >> 5) & 0x3F;
            const DWORD b5 = w & 0x1F;
            // Widens 5-6-5 to eight bits per channel by repeating the top bits in the low ones, so
            // full intensity becomes 255. For example, 0x8410 splits into 16, 32, 16 and gives
            // 0x848284.
            const DWORD dwShown = (((r5 << 3) | (r5 >> 2)) << 16) | (((g6 << 2) | (g6 >> 4)) << 8)
                | ((b5 << 3) | (b5 >> 2));
            const DWORD dwActual = aShown[static_cast<size_t>(y) * nWidth + static_cast<size_t>(x)];
            if (dwActual != dwShown) {
                char szMessage[128];
                snprintf(szMessage, sizeof(szMessage), "first difference at (%d, %d): 0x%06X instead of 0x%06X", x,
                    y, static_cast<unsigned>(dwActual), static_cast<unsigned>(dwShown));
                return szMessage;
            }
        }
    }
    return std::string();
}
