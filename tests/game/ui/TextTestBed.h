// TextTestBed: a started application with a 640 x 480 window, one active screen and the fonts and
// scroll-bar art of the text display and scroll bar tests, written into the game folder.
//
//   UIMONO12  every glyph 6 x 12 (one opaque colour), line height 12, base 9
//   UIZERO    the same glyphs with a line height of 0
//   UISCRL    one sequence of six flat frames: up arrow 12 x 10 (red), pressed (blue), down arrow
//             12 x 10 (white), pressed (yellow), trough tile 8 x 5 (magenta), knob 12 x 10 (cyan)
//
// Panels are added to the screen's manager; controls are made from records filled here.
#pragma once

#include <string>
#include <vector>

#include "../shell/ScreensFixture.h"
#include "CTavrelEngine.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"

// 5-6-5 values of the scroll-bar art.
constexpr DWORD SCRL_UP = 0xF800;
constexpr DWORD SCRL_UP_PRESSED = 0x001F;
constexpr DWORD SCRL_DOWN = 0xFFFF;
constexpr DWORD SCRL_DOWN_PRESSED = 0xFFE0;
constexpr DWORD SCRL_TROUGH = 0xF81F;
constexpr DWORD SCRL_KNOB = 0x07FF;
// The fill that shows "nothing drawn".
constexpr WORD TEXT_MARKER = 0x0841;

class TextTestBed : public ScreensFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A panel with that id at (x, y), 640 x 480, added on top.
    CUIPanel* AddPanel(LONG nId, WORD x = 0, WORD y = 0);

    static CHU_CONTROL_TEXTDISPLAY DisplayRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight,
        DWORD nScrollBarId = 0xFFFFFFFFu, const char* szTextFont = "UIMONO12", const char* szNameFont = "UIMONO12");
    static CHU_CONTROL_SCROLLBAR ScrollBarRecord(
        DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, DWORD nLinkId, const char* szBam = "UISCRL");

    // A display (own lines unless bOwn is FALSE) and a scroll bar added to the panel.
    template <class T = CUIControlTextDisplay>
    T* AddDisplay(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY& record, BOOL bOwn = TRUE)
    {
        T* pDisplay = new T(pPanel, &record, bOwn);
        pPanel->AddControl(pDisplay);
        return pDisplay;
    }
    template <class T = CUIControlScrollBar> T* AddScrollBar(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR& record)
    {
        T* pBar = new T(pPanel, &record);
        pPanel->AddControl(pBar);
        return pBar;
    }

    // n one-line items "0", "1", ...
    static void AddLines(CUIControlTextDisplay* pDisplay, int n);
    // The control's screen rectangle as its clip, then a forced render over the marker fill.
    BOOL RenderAlone(CUIControlBase* pControl);
    // The back surface, row by row.
    std::vector<WORD> Snapshot();
    // Bounding box of the pixels other than the marker within r (empty when none).
    RECT ChangedBox(const RECT& r);

    CTavrelEngine* m_pScreen = nullptr;
};
