// The viewer's window on a real X server, as a person sees it: the demo set's characters are
// opened in the demo's folder (FIGVIEW_DEMO_DIR), the window is shown on each page in turn and
// read back with XGetImage after XSync. The portrait's 110 x 170 pixels must equal the portrait
// bitmap, and every icon the lists show (as far as its column shows it) must equal the icon
// decoded here, independently of the viewer, from its sprite: cycle 0, position 0, plain or run-length
// pixels, the transparent index and runs of it as the window's face colour, stretched to 32 x 32 by nearest
// neighbour. The pictures read back are saved as PNG files in FIGVIEW_SHOTS_DIR (or a folder of the test's
// temporary folder). Runs under xvfb-run with VCL_TEST_QT_PLATFORM=xcb; skipped elsewhere.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CResRetrieve.h"
#include "FigviewTestText.h"
#include "TempDir.h"
#include "TfrmFrame.h"
#include "vcl/Graphics.h"
#include "vcl/VclTestHooks.h"

#include "XServerPicture.h"

namespace {

using SPicture = SXPicture;

uint32_t U16(const std::string& s, size_t n)
{
    return n + 2 <= s.size() ? static_cast<uint8_t>(s[n]) | static_cast<uint8_t>(s[n + 1]) << 8 : 0;
}

uint32_t U32(const std::string& s, size_t n)
{
    return U16(s, n) | U16(s, n + 2) << 16;
}

uint8_t U8(const std::string& s, size_t n)
{
    return n < s.size() ? static_cast<uint8_t>(s[n]) : 0;
}

// An uncompressed BMP of 8 or 24 bits per pixel, bottom-up.
SPicture DecodeBmp(const std::string& s)
{
    SPicture pic;
    if (s.size() < 54 || s.compare(0, 2, "BM") != 0)
        return pic;
    const uint32_t nOffset = U32(s, 10);
    const uint32_t nHeaderSize = U32(s, 14);
    pic.nWidth = static_cast<int>(U32(s, 18));
    pic.nHeight = static_cast<int>(U32(s, 22));
    const uint32_t nBits = U16(s, 28);
    const size_t nStride = ((static_cast<size_t>(pic.nWidth) * nBits + 31) / 32) * 4;
    pic.aPixels.resize(static_cast<size_t>(pic.nWidth) * pic.nHeight);
    for (int y = 0; y < pic.nHeight; ++y) {
        const size_t nRow = nOffset + static_cast<size_t>(pic.nHeight - 1 - y) * nStride;
        for (int x = 0; x < pic.nWidth; ++x) {
            size_t n = 0;
            if (nBits == 24) {
                n = nRow + 3 * static_cast<size_t>(x);
            } else {
                n = 14 + nHeaderSize + 4 * static_cast<size_t>(U8(s, nRow + x));
            }
            pic.aPixels[static_cast<size_t>(y) * pic.nWidth + x]
                = static_cast<uint32_t>(U8(s, n + 2)) << 16 | U8(s, n + 1) << 8 | U8(s, n);
        }
    }
    return pic;
}

// The 32 x 32 icon of a sprite ("BAM V1  ", or "BAMC" with its zlib stream).
SPicture DecodeBamIcon(std::string s, uint32_t nBackground)
{
    SPicture icon;
    if (s.compare(0, 4, "BAMC") == 0) {
        uLongf nSize = U32(s, 8);
        std::string sInflated(nSize, '\0');
        if (uncompress(reinterpret_cast<Bytef*>(&sInflated[0]), &nSize,
                reinterpret_cast<const Bytef*>(s.data() + 12), static_cast<uLong>(s.size() - 12))
            != Z_OK)
            return icon;
        s = sInflated.substr(0, nSize);
    }
    const uint32_t nFrames = U16(s, 8);
    const uint8_t nTransparent = U8(s, 11);
    const uint32_t nFrameEntries = U32(s, 12);
    const uint32_t nPalette = U32(s, 16);
    const uint32_t nLookup = U32(s, 20);
    const uint32_t nCycle0 = nFrameEntries + 12 * nFrames;
    const uint32_t nFirst = U16(s, nCycle0 + 2);
    const int16_t nFrame = static_cast<int16_t>(U16(s, nLookup + 2 * nFirst));
    if (nFrame < 0)
        return icon;
    const uint32_t nEntry = nFrameEntries + 12 * static_cast<uint32_t>(nFrame);
    const int nWidth = static_cast<int>(U16(s, nEntry));
    const int nHeight = static_cast<int>(U16(s, nEntry + 2));
    const uint32_t nData = U32(s, nEntry + 8);
    const bool bPlain = (nData & 0x80000000u) != 0;
    size_t nAt = nData & 0x7FFFFFFFu;
    std::vector<uint32_t> aFrame(static_cast<size_t>(nWidth) * nHeight, nBackground);
    size_t nPixel = 0;
    while (nPixel < aFrame.size() && nAt < s.size()) {
        const uint8_t nByte = U8(s, nAt++);
        if (nByte == nTransparent) {
            size_t nRun = 1;
            if (!bPlain)
                nRun = static_cast<size_t>(U8(s, nAt++)) + 1;
            nPixel += nRun;
            continue;
        }
        const size_t n = nPalette + 4 * static_cast<size_t>(nByte);
        aFrame[nPixel++] = static_cast<uint32_t>(U8(s, n + 2)) << 16 | U8(s, n + 1) << 8 | U8(s, n);
    }
    icon.nWidth = 32;
    icon.nHeight = 32;
    icon.aPixels.resize(32 * 32);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            icon.aPixels[static_cast<size_t>(j) * 32 + i]
                = aFrame[static_cast<size_t>(j * nHeight / 32) * nWidth
                    + static_cast<size_t>(i * nWidth / 32)];
    return icon;
}

// The places where the picture lies, pixel for pixel, inside the screen picture.
std::vector<std::pair<int, int>> Find(const SPicture& screen, const SPicture& pic)
{
    std::vector<std::pair<int, int>> aFound;
    if (pic.nWidth == 0)
        return aFound;
    for (int y = 0; y + pic.nHeight <= screen.nHeight; ++y)
        for (int x = 0; x + pic.nWidth <= screen.nWidth; ++x) {
            bool bSame = true;
            for (int j = 0; j < pic.nHeight && bSame; ++j)
                bSame = std::memcmp(&screen.aPixels[static_cast<size_t>(y + j) * screen.nWidth + x],
                            &pic.aPixels[static_cast<size_t>(j) * pic.nWidth], sizeof(uint32_t) * pic.nWidth)
                    == 0;
            if (bSame)
                aFound.emplace_back(x, y);
        }
    return aFound;
}

// What the list views show of an icon: the whole icon, at the left edge of the 33-pixel icon
// column, left of its grid line.
constexpr int kVisibleIconColumns = 32;

SPicture VisiblePart(const SPicture& icon)
{
    SPicture part;
    part.nWidth = kVisibleIconColumns;
    part.nHeight = icon.nHeight;
    for (int y = 0; y < icon.nHeight; ++y)
        for (int x = 0; x < kVisibleIconColumns; ++x)
            part.aPixels.push_back(icon.At(x, y));
    return part;
}

// Lets the window draw what it now shows and reads it back.
SPicture Settle(Display* pDisplay, TForm* pForm)
{
    return XSettleWindow(
        pDisplay, [] { Application->ProcessMessages(); },
        [pDisplay, pForm] {
            return XFindWindowBelow(pDisplay, DefaultRootWindow(pDisplay), std::string(pForm->Caption()));
        });
}

std::string ResourceBytes(CResRetrieve* pRes, const char* szName, WORD nType)
{
    std::unique_ptr<TMemoryStream> pStream(pRes->GetResource(szName, nType));
    if (!pStream || pStream->Size() == 0)
        return std::string();
    return std::string(pStream->Memory(), static_cast<size_t>(pStream->Size()));
}

// A character of the demo set and what its window shows: the portrait (a resource of the key, or
// a file of the portraits folder) and, per sprite, how many rows of the lists show its icon.
struct SShownCharacter {
    const char* szFile;
    const char* szPortraitResource;
    const char* szPortraitFile;
    std::vector<std::pair<const char*, size_t>> aIcons;
};

TEST(FigviewXvfbTest, PagesPortraitAndIconsReadBackFromTheServer)
{
    const char* szDemo = getenv("FIGVIEW_DEMO_DIR");
    const char* szPlatform = getenv("VCL_TEST_QT_PLATFORM");
    if (szDemo == nullptr || *szDemo == 0 || szPlatform == nullptr || std::string(szPlatform) != "xcb")
        GTEST_SKIP() << "needs FIGVIEW_DEMO_DIR and VCL_TEST_QT_PLATFORM=xcb (under xvfb-run)";
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr) << "no X display";
    EXPECT_EQ(DisplayWidth(pDisplay, DefaultScreen(pDisplay)), 1024);
    EXPECT_EQ(DisplayHeight(pDisplay, DefaultScreen(pDisplay)), 768);
    EXPECT_EQ(DefaultDepth(pDisplay, DefaultScreen(pDisplay)), 24);

    TempDir temp;
    std::string sShots = temp.Path() + "/shots";
    if (const char* szShots = getenv("FIGVIEW_SHOTS_DIR"); szShots != nullptr && *szShots != 0)
        sShots = szShots;
    mkdir(sShots.c_str(), 0777);
    const std::string sDemo = szDemo;
    const std::string sOldDir(GetCurrentDir());
    ASSERT_TRUE(SetCurrentDir(sDemo.c_str()));
    SetVclExeName((temp.Path() + "/Figview").c_str());
    std::unique_ptr<TfrmFrame> pForm(new TfrmFrame(nullptr));
    pForm->DoCreate();
    EXPECT_TRUE(VclTakeRecordedBoxes().empty());
    pForm->SetBounds(0, 0, 800, 600);
    pForm->Show();

    // Harlo's "L" portrait has its "M" twin in the archive; Ysolde's lies in portraits/ only;
    // Dagmar has none. Harlo's cap and shield share one sprite; Ysolde's spark spell takes the
    // "B" twin of its icon, her other spells have none.
    const std::vector<SShownCharacter> aCharacters = {
        { "HARLO.CHR", "VWHARM", nullptr, { { "IVWBROTH", 1 }, { "IVWAXE", 1 }, { "IVWGEAR", 2 } } },
        { "YSOLDE.CHR", nullptr, "portraits/VWYSOL.bmp",
            { { "IVWBROTH", 1 }, { "VWSPARKB", 1 }, { "VWVEILC", 1 }, { "VWWARDC", 1 } } },
        { "DAGMAR.CHR", nullptr, nullptr, { { "IVWAXE", 1 }, { "IVWGEAR", 1 } } },
    };
    TTabSheet* aPages[]
        = { pForm->tsCharacterInfo, pForm->tsAbilities, pForm->tsSavingThrows, pForm->tsSpells };
    std::vector<std::pair<int, int>> aPortraitPlaces;
    for (const SShownCharacter& character : aCharacters) {
        SCOPED_TRACE(character.szFile);
        const std::string sPath = sDemo + "/characters/" + character.szFile;
        ASSERT_TRUE(pForm->OpenCharacterFile(sPath.c_str()));
        for (const auto& box : VclTakeRecordedBoxes())
            ADD_FAILURE() << box.sText;
        for (int nPage = 0; nPage < 4; ++nPage) {
            pForm->PageControl1->SetActivePage(aPages[nPage]);
            const SPicture screen = Settle(pDisplay, pForm.get());
            ASSERT_GT(screen.nWidth, 0) << "the window cannot be read back";
            const std::string sBase
                = std::string(character.szFile).substr(0, std::string(character.szFile).find('.'));
            EXPECT_TRUE(
                WritePicturePng(screen, sShots + "/" + sBase + "-page" + std::to_string(nPage + 1) + ".png"));

            if (nPage == 0) {
                // The portrait, pixel for pixel, once; always at the same place of the window.
                std::string sBmp;
                if (character.szPortraitResource != nullptr)
                    sBmp = ResourceBytes(pForm->ResRetrieve, character.szPortraitResource, 1);
                else if (character.szPortraitFile != nullptr)
                    sBmp = ReadFile(sDemo + "/" + character.szPortraitFile);
                if (sBmp.empty()) {
                    EXPECT_FALSE(pForm->iPortrait->Visible());
                    continue;
                }
                const SPicture portrait = DecodeBmp(sBmp);
                ASSERT_EQ(portrait.nWidth, 110);
                ASSERT_EQ(portrait.nHeight, 170);
                const auto aFound = Find(screen, portrait);
                ASSERT_EQ(aFound.size(), 1u) << "the portrait is not shown as its bitmap";
                aPortraitPlaces.push_back(aFound[0]);
                EXPECT_EQ(aPortraitPlaces[0], aFound[0]);
            }
            if (nPage == 3) {
                // Every icon, as its sprite decodes, once per row that shows it.
                for (const auto& [szBam, nRows] : character.aIcons) {
                    const std::string sBam = ResourceBytes(pForm->ResRetrieve, szBam, 1000);
                    ASSERT_FALSE(sBam.empty()) << szBam;
                    const SPicture icon = DecodeBamIcon(sBam, clBtnFace & 0xFFFFFF);
                    ASSERT_EQ(icon.nWidth, 32) << szBam;
                    EXPECT_EQ(Find(screen, VisiblePart(icon)).size(), nRows) << szBam;
                }
            }
        }
    }
    pForm.reset();
    XCloseDisplay(pDisplay);
    SetVclExeName("");
    SetCurrentDir(sOldDir.c_str());
}

} // namespace
