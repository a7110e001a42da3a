// The starting engine's own frame on a real display: the whole back surface and the presented
// picture against composed ones.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CStartupEngine.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "ScreensFixture.h"
#include "VidRef.h"
#include "dx/DDrawTestHooks.h"

namespace {

const WORD SENTINEL = 0x1234;

class CStartupEngineFrameTest : public ScreensFixture {
protected:
    void TearDown() override
    {
        if (g_pTavrelTessel != nullptr && Mode() != nullptr) {
            Mode()->SetPointer(NULL, FALSE, 0);
        }
        m_pPointer.reset();
        if (g_pTavrelTessel != nullptr) {
            App().m_pActiveEngine = nullptr;
        }
        m_pEngine.reset();
        ScreensFixture::TearDown();
    }

    // The pointer picture as the reference draws it.
    static VidRef::Cell PointerCell(const BamBuilder& bam)
    {
        VidRef::Cell cell;
        cell.frame = VidRef::MakeFrame(bam.Frames()[0], bam.GetRleIndex());
        for (const RGBQUAD& q : bam.GetPalette()) {
            cell.palette.push_back(VidRef::Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
        }
        cell.palette.resize(256);
        return cell;
    }

    std::unique_ptr<CStartupEngine> m_pEngine;
    std::unique_ptr<CVidCell> m_pPointer;
};

// Black, "Master Engine" at (30, 30) in white in the system font, nothing else on the back
// surface; the presented picture also holds the pointer, its centre at the mouse.
TEST_F(CStartupEngineFrameTest, FrameMatchesTheComposedPicture)
{
    const BamBuilder bam = BamBuilder::Pointer();
    Override("PTR.BAM", bam.Bam());
    Start();
    m_pEngine = std::make_unique<CStartupEngine>();
    Activate(m_pEngine.get());
    m_pPointer = std::make_unique<CVidCell>();
    ASSERT_TRUE(Mode()->SetPointer(m_pPointer.get(), CString("PTR"), FALSE, -1));
    Mode()->m_bPointerVisible = TRUE;
    App().m_csPointer.Lock();
    App().m_ptPointer = { 100, 120 };
    App().m_bPointerDrawn = FALSE;
    App().m_csPointer.Unlock();
    PlResetDDrawTestHooks();
    PlDDrawKeepPresentedFrames(TRUE);

    Fill(SENTINEL);
    m_pEngine->TimerSynchronousUpdate();

    const VidRef::Display display(EVidFormat::RGB565);
    VidRef::Image expected(640, 480, 2);
    const std::string sText = "Master Engine";
    VidRef::GdiTextOut(expected, display, VidRef::GdiFont {}, 30, 30, std::u32string(sText.begin(), sText.end()),
        0xFFFFFF, nullptr);
    EXPECT_EQ(CompareBack(expected, "startup-back"), "");

    const VidRef::Rect rScreen { 0, 0, 640, 480 };
    VidRef::RenderSurface(expected, 100, 120, rScreen, {}, PointerCell(bam), display, 0, -1);
    EXPECT_EQ(ComparePresented(expected), "");
}

} // namespace
