// Tests of the software pointer of the 2D display mode: choosing it, where its frame and its
// number's digits land, drawing once per position, the mouse outside the window, frames shown
// without trails in both kinds of flip chain and in a window, and a screenshot taken by Flip
// before the pointer is drawn. The BAMs come from the resource manager's override folder.
#include "CVidOmn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CBamWriter.h"
#include "CDimmFixture.h"
#include "CTessel.h"
#include "CTestEngine.h"
#include "CVidCell.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/Rect.h"
#include "win32/User.h"

namespace {

// Palette indexes of the test BAMs: digit d is index d + 2, the pointer's body index 12.
const BYTE POINTER_INDEX = 12;

class CVidPointerTest : public CDimmFixture {
protected:
    // POINTER: 32 x 32, centre (0, 0), a transparent 4 x 4 top-left corner. SMALLPTR: 10 x 10,
    // centre (5, 5). NUMBER: 10 frames of 5 x 7, centre (2, 3), digit d all in index d + 2.
    void BeforeStart() override
    {
        for (int i = 0; i < 256; i++) {
            const COLORREF rgb = Colour(i);
            m_aPalette[i * 4 + 0] = GetBValue(rgb);
            m_aPalette[i * 4 + 1] = GetGValue(rgb);
            m_aPalette[i * 4 + 2] = GetRValue(rgb);
            m_aPalette[i * 4 + 3] = 0;
        }
        std::vector<BYTE> aPointer(32 * 32, POINTER_INDEX);
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 4; x++) {
                aPointer[y * 32 + x] = 0;
            }
        }
        WriteBam("POINTER", { { 32, 32, 0, 0, aPointer } });
        WriteBam("SMALLPTR", { { 10, 10, 5, 5, std::vector<BYTE>(100, POINTER_INDEX) } });
        std::vector<SFrame> aDigits;
        for (int d = 0; d < 10; d++) {
            aDigits.push_back({ 5, 7, 2, 3, std::vector<BYTE>(35, static_cast<BYTE>(d + 2)) });
        }
        WriteBam("NUMBER", aDigits);
    }

    void TearDown() override
    {
        // The cells give their resources back while the resource manager still exists.
        if (m_pMode != nullptr) {
            m_pMode->SetPointer(NULL, FALSE, 0);
        }
        m_pCell.reset();
        m_pOther.reset();
        if (m_pTessel != NULL && m_pTessel->m_pActiveEngine == m_pEngine.get()) {
            m_pTessel->m_pActiveEngine = NULL;
        }
        PlResetDDrawTestHooks();
        CDimmFixture::TearDown();
        m_pEngine.reset();
    }

    struct SFrame {
        WORD nWidth, nHeight;
        SHORT nCentreX, nCentreY;
        std::vector<BYTE> aPixels;
    };

    void WriteBam(const char* szName, const std::vector<SFrame>& aFrames)
    {
        CBamWriter writer;
        std::string sError;
        writer.SetCompressedIndex(0);
        writer.SetPalette(m_aPalette);
        std::vector<WORD> aSequence;
        for (const SFrame& f : aFrames) {
            DWORD nFrame = 0;
            ASSERT_TRUE(writer.AddRleFrame(
                f.nWidth, f.nHeight, f.nCentreX, f.nCentreY, f.aPixels.data(), &nFrame, sError))
                << sError;
            aSequence.push_back(static_cast<WORD>(nFrame));
        }
        ASSERT_TRUE(writer.AddSequence(aSequence, sError)) << sError;
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        ASSERT_TRUE(WriteFile(std::string("hd0:\\override\\") + szName + ".BAM", out.Buffer()));
    }

    // Palette colours: index 12 pure red (the pointer), digits in distinct colours that 565
    // keeps exactly, the rest grey.
    static COLORREF Colour(int nIndex)
    {
        if (nIndex == POINTER_INDEX) {
            return RGB(255, 0, 0);
        }
        if (nIndex >= 2 && nIndex <= 11) {
            return RGB(8 * nIndex, 4 * nIndex, 0);
        }
        return RGB(128, 128, 128);
    }

    // The display on mode 0, full screen or windowed.
    void Activate(BOOL bFullScreen)
    {
        Tessel().m_bFullScreen = static_cast<BYTE>(bFullScreen);
        ASSERT_TRUE(Tessel().InitInstance(NULL, 1));
        Tessel().m_bFullScreen = static_cast<BYTE>(bFullScreen);
        m_pMode = static_cast<CVidOmn*>(Tessel().cVideo.GetVideoMode(0));
        ASSERT_TRUE(m_pMode->ActivateVideoMode(NULL, Tessel().GetWnd()->GetSafeHwnd(), bFullScreen));
        ASSERT_NE(m_pMode->pSurfaces[CVIDOMN_SURFACE_BACK], nullptr);
        // Mode 0 is the current display mode (the active engine's), as the sprite drawing expects.
        m_pEngine = std::make_unique<CTestEngine>("pointer");
        m_pEngine->pVidMode = m_pMode;
        Tessel().m_pActiveEngine = m_pEngine.get();
        if (!bFullScreen) {
            HWND hWnd = Tessel().GetWnd()->GetSafeHwnd();
            GetClientRect(hWnd, &Tessel().m_rClient);
            POINT pt = { 0, 0 };
            ClientToScreen(hWnd, &pt);
            OffsetRect(&Tessel().m_rClient, pt.x, pt.y);
        }
        PlDDrawKeepPresentedFrames(TRUE);
    }

    void ChoosePointer(const char* szBam, INT nNumber)
    {
        ASSERT_TRUE(m_pMode->SetPointer(m_pCell.get(), CString(szBam), FALSE, nNumber));
        m_pMode->m_bPointerVisible = TRUE;
    }

    void MoveTo(LONG x, LONG y)
    {
        Tessel().m_csPointer.Lock();
        Tessel().m_ptPointer = { x, y };
        Tessel().m_bPointerDrawn = FALSE;
        Tessel().m_csPointer.Unlock();
    }

    // The scene: 565 values varying in blue and green over the back surface.
    static WORD Scene(LONG x, LONG y)
    {
        return static_cast<WORD>(((x + 3 * y) & 0x1F) | (((x / 7) & 0x3F) << 5));
    }

    void DrawScene()
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        ASSERT_TRUE(m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        for (LONG y = 0; y < 480; y++) {
            for (LONG x = 0; x < 640; x++) {
                const WORD w = Scene(x, y);
                std::memcpy(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 2, &w, 2);
            }
        }
        m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    }

    DWORD Pixel(LONG x, LONG y)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        EXPECT_TRUE(m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        WORD w = 0;
        std::memcpy(&w, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return w;
    }

    DWORD Surface(int nIndex) { return m_pMode->ConvertToSurfaceRGB(Colour(nIndex)); }

    // A 565 value as presented (bit replication).
    static DWORD Shown(WORD w)
    {
        const DWORD r5 = (w >> 11) & 0x1F;
        const DWORD g6 = (w >> 5) & 0x3F;
        const DWORD b5 = w & 0x1F;
        return (((r5 << 3) | (r5 >> 2)) << 16) | (((g6 << 2) | (g6 >> 4)) << 8) | ((b5 << 3) | (b5 >> 2));
    }

    // The presented frame must be the scene with the 32 x 32 POINTER at (px, py) only.
    void ExpectSceneWithPointerAt(LONG px, LONG py)
    {
        std::vector<DWORD> frame(640 * 480);
        UINT nWidth = 0;
        UINT nHeight = 0;
        ASSERT_TRUE(
            PlDDrawGetPresentedFrame(frame.data(), static_cast<UINT>(frame.size()), &nWidth, &nHeight));
        ASSERT_EQ(nWidth, 640u);
        ASSERT_EQ(nHeight, 480u);
        for (LONG y = 0; y < 480; y++) {
            for (LONG x = 0; x < 640; x++) {
                const LONG dx = x - px;
                const LONG dy = y - py;
                const BOOL bPointer = dx >= 0 && dx < 32 && dy >= 0 && dy < 32 && !(dx < 4 && dy < 4);
                const DWORD dwExpected = bPointer ? 0xFF0000u : Shown(Scene(x, y));
                if (frame[static_cast<size_t>(y) * 640 + x] != dwExpected) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y << "): 0x" << std::hex
                                  << frame[static_cast<size_t>(y) * 640 + x] << " instead of 0x"
                                  << dwExpected;
                    return;
                }
            }
        }
    }

    BYTE m_aPalette[1024];
    CVidOmn* m_pMode = nullptr;
    std::unique_ptr<CTestEngine> m_pEngine;
    // The pointer cells the tests choose from.
    std::unique_ptr<CVidCell> m_pCell = std::make_unique<CVidCell>();
    std::unique_ptr<CVidCell> m_pOther = std::make_unique<CVidCell>();
};

TEST_F(CVidPointerTest, UnknownBamKeepsThePointer)
{
    Activate(TRUE);
    ASSERT_TRUE(m_pMode->SetPointer(m_pCell.get(), CString("POINTER"), TRUE, 3));
    EXPECT_EQ(m_pCell->m_cResCell.GetResRef(), CResRef("POINTER"));
    EXPECT_FALSE(m_pMode->SetPointer(m_pOther.get(), CString("NOSUCH"), FALSE, 9));
    EXPECT_EQ(m_pMode->GetPointer(), m_pCell.get());
    EXPECT_EQ(m_pMode->GetPointerNumber(), 3);
    EXPECT_TRUE(m_pMode->m_bPointerFlipOnly);
    EXPECT_TRUE(m_pMode->SetPointer(m_pOther.get(), FALSE, 9));
    EXPECT_EQ(m_pMode->GetPointer(), m_pOther.get());
    EXPECT_EQ(m_pMode->GetPointerNumber(), 9);
    EXPECT_FALSE(m_pMode->m_bPointerFlipOnly);

    // Choosing a BAM again resets the cell's frame state.
    m_pCell->SetSequence(1);
    m_pCell->SetFrame(3);
    ASSERT_TRUE(m_pMode->SetPointer(m_pCell.get(), CString("POINTER"), FALSE, 0));
    EXPECT_EQ(m_pCell->m_nCurrentSequence, 0);
    EXPECT_EQ(m_pCell->m_nCurrentFrame, 0);
}

TEST_F(CVidPointerTest, DigitsLandRightOfAndBelowThePointer)
{
    Activate(TRUE);
    const struct {
        INT nNumber;
        std::vector<int> aDigitsAt125To115; // digit expected at x 125, 120, 115 (-1: none)
    } cases[] = {
        { 105, { 5, 0, 1 } },
        { 7, { 7, -1, -1 } },
        { 0, { -1, -1, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nNumber);
        RECT rAll = { 0, 0, 640, 480 };
        m_pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(0, 0, 255), 0, rAll);
        ChoosePointer("POINTER", c.nNumber);
        m_pMode->m_rPointer = { 0, 0, 0, 0 };
        MoveTo(100, 100);
        ASSERT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
        EXPECT_EQ(Pixel(100 + 10, 100 + 10), Surface(POINTER_INDEX));
        for (size_t i = 0; i < 3; i++) {
            const LONG x = 125 - 5 * static_cast<LONG>(i);
            const int d = c.aDigitsAt125To115[i];
            // The digit's centre; its left column is x - 2 (the next digit's right column is
            // x - 5 + 2, so the digits overlap by nothing).
            EXPECT_EQ(Pixel(x, 125), (d >= 0) ? Surface(d + 2) : Surface(POINTER_INDEX)) << x;
        }
        // Digits stand 7 rows tall around y 125: rows 122 to 128.
        if (c.nNumber > 0) {
            EXPECT_EQ(Pixel(125, 122), Surface(c.nNumber % 10 + 2));
            EXPECT_EQ(Pixel(125, 128), Surface(c.nNumber % 10 + 2));
        }
        EXPECT_EQ(Pixel(132, 125), m_pMode->ConvertToSurfaceRGB(RGB(0, 0, 255)));
    }
}

TEST_F(CVidPointerTest, DigitsStopLeftOfThePointerFrame)
{
    Activate(TRUE);
    RECT rAll = { 0, 0, 640, 480 };
    m_pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(0, 0, 255), 0, rAll);
    ChoosePointer("SMALLPTR", 12345);
    MoveTo(100, 100);
    ASSERT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    EXPECT_EQ(Pixel(109, 109), Surface(5 + 2));
    EXPECT_EQ(Pixel(104, 109), Surface(4 + 2));
    EXPECT_EQ(Pixel(99, 109), Surface(3 + 2));
    EXPECT_EQ(Pixel(97, 109), Surface(3 + 2)); // the left column of the 3
    EXPECT_EQ(Pixel(94, 109), m_pMode->ConvertToSurfaceRGB(RGB(0, 0, 255))); // no 2 drawn
    EXPECT_EQ(Pixel(92, 109), m_pMode->ConvertToSurfaceRGB(RGB(0, 0, 255)));
    EXPECT_EQ(Pixel(95, 95), Surface(POINTER_INDEX)); // the frame's top-left corner
}

TEST_F(CVidPointerTest, DrawnOncePerPosition)
{
    Activate(TRUE);
    ChoosePointer("POINTER", 0);
    MoveTo(50, 60);
    EXPECT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    EXPECT_TRUE(Tessel().m_bPointerDrawn);
    EXPECT_FALSE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    const RECT rExpected = { 50, 60, 82, 92 };
    EXPECT_TRUE(EqualRect(&m_pMode->m_rPointer, &rExpected));
    MoveTo(51, 60);
    EXPECT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
}

TEST_F(CVidPointerTest, OutsideTheWindowNothingIsDrawnOrRestored)
{
    Activate(TRUE);
    RECT rAll = { 0, 0, 640, 480 };
    m_pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(0, 0, 255), 0, rAll);
    ChoosePointer("POINTER", 0);
    MoveTo(10, 10);
    ASSERT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));

    m_pMode->m_bPointerInWindow = FALSE;
    MoveTo(300, 300);
    EXPECT_FALSE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    EXPECT_FALSE(m_pMode->m_bPointerSaved);
    EXPECT_FALSE(Tessel().m_bPointerDrawn);
    EXPECT_EQ(Pixel(310, 310), m_pMode->ConvertToSurfaceRGB(RGB(0, 0, 255)));

    // The scene changes under the old place; the next draw must not put the old save back.
    m_pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255), 0, rAll);
    m_pMode->m_bPointerInWindow = TRUE;
    MoveTo(300, 300);
    ASSERT_TRUE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    EXPECT_EQ(Pixel(20, 20), m_pMode->ConvertToSurfaceRGB(RGB(255, 255, 255)));

    // Hidden or missing pointers draw nothing either.
    m_pMode->m_bPointerVisible = FALSE;
    MoveTo(200, 200);
    EXPECT_FALSE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    m_pMode->m_bPointerVisible = TRUE;
    m_pMode->SetPointer(NULL, FALSE, 0);
    EXPECT_FALSE(m_pMode->RenderPointer(CVIDOMN_SURFACE_BACK));
    EXPECT_FALSE(m_pMode->m_bPointerSaved);
}

TEST_F(CVidPointerTest, RenderPointerFrontDrawsNothing)
{
    Activate(TRUE);
    RECT rAll = { 0, 0, 640, 480 };
    m_pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(0, 0, 255), 0, rAll);
    ChoosePointer("POINTER", 0);
    MoveTo(10, 10);
    const UINT nPresents = PlDDrawGetPresentCount();
    EXPECT_TRUE(m_pMode->RenderPointerFront());
    EXPECT_FALSE(Tessel().m_bPointerDrawn);
    EXPECT_EQ(PlDDrawGetPresentCount(), nPresents);
}

// Two full frames, then frames that draw nothing while the pointer moves: every shown frame is
// the scene with the pointer at its current place only.
class CVidPointerTrailTest : public CVidPointerTest, public ::testing::WithParamInterface<int> { };

TEST_P(CVidPointerTrailTest, FramesShowThePointerWithoutTrails)
{
    const int nKind = GetParam(); // 0 video-memory chain, 1 system-memory chain, 2 window
    if (nKind == 1) {
        PlDDrawRefuseVideoMemory(TRUE);
    }
    Activate(nKind != 2);
    if (nKind == 0) {
        ASSERT_NE(m_pMode->pSurfaces[CVIDOMN_SURFACE_POINTERSAVE2], nullptr);
    }
    if (nKind == 1) {
        ASSERT_TRUE(m_pMode->m_bPrimaryInSystemMemory);
    }
    ChoosePointer("POINTER", 0);
    const POINT path[] = { { 100, 100 }, { 110, 104 }, { 140, 90 }, { 141, 91 }, { 600, 440 }, { 300, 200 },
        { 300, 200 }, { 5, 5 }, { 20, 0 } };
    int nFrame = 0;
    for (const POINT& pt : path) {
        SCOPED_TRACE(nFrame);
        if (nFrame < 2) {
            DrawScene();
        }
        MoveTo(pt.x, pt.y);
        ASSERT_TRUE(m_pMode->Flip(TRUE));
        ExpectSceneWithPointerAt(pt.x, pt.y);
        if (HasFailure()) {
            return;
        }
        nFrame++;
    }
}

INSTANTIATE_TEST_SUITE_P(ChainKinds, CVidPointerTrailTest, ::testing::Values(0, 1, 2));

TEST_F(CVidPointerTest, FlipScreenshotHoldsTheBackSurfaceBeforeThePointer)
{
    const std::string sSaved = std::filesystem::current_path().string();
    std::filesystem::current_path(Root());
    Activate(TRUE);
    DrawScene();
    ChoosePointer("POINTER", 0);
    MoveTo(100, 100);
    m_pMode->RequestPrintScreen();
    ASSERT_TRUE(m_pMode->Flip(TRUE));
    EXPECT_FALSE(m_pMode->m_bPrintScreen);
    ExpectSceneWithPointerAt(100, 100);
    const std::vector<BYTE> aFile = ReadFile("ScrnShot/Scrn000.bmp");
    std::filesystem::current_path(sSaved);
    ASSERT_EQ(aFile.size(), 54u + 640 * 480 * 3);
    for (LONG y : { 0L, 100L, 110L, 131L, 479L }) {
        for (LONG x : { 0L, 100L, 110L, 131L, 639L }) {
            const size_t n = 54 + static_cast<size_t>(479 - y) * 1920 + static_cast<size_t>(x) * 3;
            const WORD w = Scene(x, y);
            EXPECT_EQ(aFile[n + 0], ((w & 0x1F) * 256) >> 5) << x << ", " << y;
            EXPECT_EQ(aFile[n + 1], (((w >> 5) & 0x3F) * 256) >> 6) << x << ", " << y;
            EXPECT_EQ(aFile[n + 2], 0) << x << ", " << y;
        }
    }
}

// The game loop changes the pointer (its sprite, number and position) while the main thread
// presents frames with it: every change and every draw happens under the pointer locks, so
// nothing is torn (checked by ThreadSanitizer in scripts/test --tsan) and the last choice wins.
class CVidPointerThreadTest : public CVidPointerTest {};

TEST_F(CVidPointerThreadTest, PointerChangedWhileFramesArePresented)
{
    Activate(TRUE);
    DrawScene();
    ChoosePointer("POINTER", 3);
    CVidCell other;
    std::atomic<bool> bStop { false };
    std::thread gameLoop([&] {
        for (int i = 0; i < 200 && !bStop; i++) {
            const BOOL bSmall = (i & 1) != 0;
            EXPECT_TRUE(m_pMode->SetPointer(bSmall ? &other : m_pCell.get(), CString(bSmall ? "SMALLPTR" : "POINTER"),
                FALSE, i));
            MoveTo(40 + i % 300, 30 + (i * 7) % 200);
        }
    });
    for (int i = 0; i < 200; i++) {
        EXPECT_TRUE(m_pMode->Flip(TRUE));
    }
    bStop = true;
    gameLoop.join();
    ASSERT_TRUE(m_pMode->SetPointer(m_pCell.get(), CString("POINTER"), FALSE, 0));
    MoveTo(200, 100);
    EXPECT_TRUE(m_pMode->Flip(TRUE));
    EXPECT_EQ(m_pMode->GetPointer(), m_pCell.get());
    m_pMode->SetPointer(NULL, FALSE, 0);
}

} // namespace
