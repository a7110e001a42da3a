// The text display and its scroll bar drawn by the main thread while the game-loop thread adds,
// removes, shares, scrolls and highlights: run under ThreadSanitizer with the threaded tests.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CUIManager.h"
#include "TextTestBed.h"

namespace {

// A worker thread plays the game loop for 400 rounds, changing two displays that share one string
// list, while the test's own thread invalidates and renders until an atomic flag ends the frames.
// The state is checked only after the join, when nothing else touches it.
class CUIControlTextDisplayThreadTest : public TextTestBed { };

TEST_F(CUIControlTextDisplayThreadTest, FramesDrawWhileTheGameLoopThreadChangesTheText)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 10, 10, 200, 120, 1));
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(1, 220, 10, 12, 100, 0));
    CUIPanel* pOther = AddPanel(1, 300, 0);
    CUIControlTextDisplay* pSharer = AddDisplay(pOther, DisplayRecord(0, 0, 0, 200, 60), FALSE);
    AddLines(pDisplay, 10);
    pSharer->ShareStrings(pDisplay);
    CUIManager& manager = m_pScreen->m_cUIManager;

    std::atomic<bool> bDone { false };
    // The lambda holds references to locals of this test, so the thread must be joined before they
    // go out of scope; an early return would also destroy a joinable thread and terminate the
    // process.
    std::thread loop([&]() {
        for (int n = 0; n < 400; n++) {
            CString sText;
            sText.Format("line %d of the running text, long enough to wrap onto a second line", n);
            pDisplay->DisplayString(CString(n % 3 == 0 ? "Ann" : ""), sText, 0xFF, 0xFF00, n % 5, FALSE);
            pDisplay->ActivateToolTip(FALSE);
            pSharer->ActivateToolTip(FALSE);
            switch (n % 9) {
            case 0:
                pDisplay->ScrollUp(0xFFFFFFFFu);
                break;
            case 1:
                pDisplay->OnMouseMove(50, 20);
                break;
            case 2:
                pSharer->ShareStrings(pDisplay);
                break;
            case 3:
                // The press follows the knob's current position: with the knob at 30 it lands at y
                // = 50, then the drag goes to 60.
                pBar->OnLButtonDown(225, 10 + 10 + pBar->m_nKnobPos);
                pBar->OnMouseMove(225, 60);
                pBar->OnLButtonUp(225, 60);
                break;
            case 4:
                pDisplay->ScrollLineUp();
                pDisplay->ScrollLineUp();
                break;
            case 5:
                if (POSITION pos = pDisplay->GetParagraphPos(2)) {
                    pDisplay->SetItemText(pos, CString("changed"));
                }
                break;
            case 6:
                if (POSITION pos = pDisplay->GetParagraphPos(1)) {
                    pDisplay->RemoveString(pos);
                }
                break;
            case 7:
                pDisplay->ScrollToBottom();
                break;
            default:
                // Reached when n % 9 is 8, but clears only in rounds 8, 98, 188, 278 and 368, so
                // the text can grow in between.
                if (n % 90 == 8) {
                    pDisplay->RemoveAll();
                }
                break;
            }
        }
        bDone = true;
    });
    int nFrames = 0;
    // At least one frame, however soon the game-loop thread ends.
    do {
        // Without this a clean panel would skip drawing and the frame would not read the changing
        // text.
        manager.InvalidateRect(NULL);
        manager.Render();
        nFrames++;
    } while (!bDone);
    loop.join();
    manager.InvalidateRect(NULL);
    manager.Render();
    EXPECT_GE(nFrames, 1);
    // Round 398 shares the list last, after the final RemoveAll in round 368.
    EXPECT_EQ(pSharer->m_plstStrings, pDisplay->m_plstStrings);
    EXPECT_LE(pDisplay->m_nTopString, pDisplay->GetLineCount());
}

} // namespace
