// The interface under two threads: the test thread draws frames in a loop, as the main thread
// does, while a second thread plays the game-loop thread: input, tooltip ticks, repaint requests,
// viewport changes, panels enabled and disabled, panels added, moved and reloaded, controls added
// and removed. Run under the thread checker (label tsan), any unlocked access the two share is a
// report; in the ordinary run it checks that nothing crashes and the frames go on.
#include "CUIManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "COmnGame.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiProbeControl.h"
#include "UiTestBed.h"

namespace {

class UiConcurrencyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(1, 0, 0, 640, 480);
        chu.Panel(2, 100, 100, 200, 100, "BG2");
        chu.Panel(3, 400, 300, 100, 50, "BG3", 1);
        m_bed.Override("UITEST.CHU", chu.Bytes());
        m_bed.Override("BG2.MOS", UiArt::Mos(200, 100, 0x3050A0).Bytes());
        m_bed.Override("BG3.MOS", UiArt::Mos(100, 50, 0xA05030).Bytes());
        m_bed.Start();
        m_bed.SetToolTipDelay(2);
    }

    // The controls of a freshly loaded layout.
    void AddControls()
    {
        CUIManager& manager = m_bed.Manager();
        for (DWORD nPanel : { 1u, 2u, 3u }) {
            CUIPanel* pPanel = manager.GetPanel(nPanel);
            if (pPanel == NULL) {
                continue;
            }
            for (DWORD n = 0; n < 4; n++) {
                UiProbeControl* pProbe = UiProbeControl::Add(
                    pPanel, n, static_cast<WORD>(n * 30), 5, 25, 20, nullptr, n == 0 ? 0x01 : 0x00);
                pProbe->m_bDraw = TRUE;
                pProbe->m_nCaptureOnPress = CUIManager::CAPTURE_LBUTTON;
                pProbe->SetToolTipStrRef(100 + n);
            }
        }
    }

    UiTestBed m_bed;
};

// Frames drawn on the test thread while the game-loop thread changes what they draw.
TEST_F(UiConcurrencyTest, FramesDrawWhileTheGameLoopThreadChangesPanelsAndControls)
{
    m_bed.Load("UITEST");
    AddControls();
    CUIManager& manager = m_bed.Manager();
    std::atomic<bool> bDone { false };
    std::atomic<int> nFrames { 0 };

    std::thread gameLoop([&] {
        for (int nRound = 0; nRound < 60; nRound++) {
            const int x = 100 + (nRound * 7) % 200;
            const int y = 100 + (nRound * 3) % 100;
            manager.OnMouseMove(x, y);
            manager.OnLButtonDown(x, y);
            manager.TimerUpdate();
            manager.OnLButtonUp(x + 1, y);
            manager.OnRButtonDown(410, 310);
            manager.OnRButtonUp(410, 310);
            manager.OnKeyDown('A');
            manager.InvalidateRect(NULL);
            const RECT rViewport { 0, 0, 640, static_cast<LONG>(50 + nRound % 100) };
            manager.SetViewport(rViewport);
            if (CUIPanel* p2 = manager.GetPanel(2)) {
                p2->SetActive(nRound % 2 == 0);
                const RECT rPart { 120, 120, 160, 140 };
                p2->InvalidateRect(&rPart);
                UiProbeControl::Add(p2, 50, 0, 50, 40, 20, nullptr)->m_bDraw = TRUE;
                if (CUIControlBase* pControl = p2->GetControl(1)) {
                    pControl->InvalidateRect();
                    pControl->SetActive(nRound % 3 != 0);
                }
                p2->RemoveControl(50);
            }
            if (CUIPanel* p3 = manager.GetPanel(3)) {
                p3->SetActive(TRUE);
                p3->SetControlsActive(nRound % 4 != 0);
            }
            CHU_PANEL info;
            info.nId = 10 + nRound % 3;
            info.x = 20;
            info.y = 20;
            info.nWidth = 60;
            info.nHeight = 40;
            manager.AddPanel(&info);
            manager.MovePanelAfter(1, 2);
            manager.MovePanelAfter(2, 1);
            if (nRound % 10 == 9) {
                manager.UnInit();
                m_bed.Load("UITEST");
                AddControls();
            }
        }
        bDone = true;
    });

    while (!bDone) {
        manager.Render();
        nFrames++;
    }
    gameLoop.join();
    manager.Render();
    EXPECT_TRUE(manager.m_bLoaded);
    EXPECT_GT(nFrames.load(), 0);
}

} // namespace
