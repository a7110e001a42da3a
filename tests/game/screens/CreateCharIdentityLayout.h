// The controls of the generation screen's identity and ability popups for a "GUICG" layout made
// by a test: the choice buttons, the help displays the resets write to, the ability panel's
// plus/minus buttons, row labels, Reroll, Store, Recall and score labels, the hated-race rows and
// scroll bar and the kit buttons. Called right after ChuBuilder::Panel for each popup.
#pragma once

#include <initializer_list>
#include <string>

#include "ChuBuilder.h"
#include "UiFonts.h"

namespace CreateCharIdentityLayout {

// The scroll bar's picture the layout names ("CGSCRL": UiArt::ScrollBar()).
constexpr const char* SCROLL_BAR_BAM = "CGSCRL";

inline void AddPanelControls(ChuBuilder& chu, DWORD nPanel, const CHU_BUTTON_DESC& button, const CHU_TEXTDISPLAY_DESC& text)
{
    CHU_TEXTDISPLAY_DESC help = text;
    help.nScrollBarId = 0xFFFFFFFF;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xFFFFFF;
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = SCROLL_BAR_BAM;
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    bar.nTextDisplayId = 0xFFFFFFFF;
    WORD nSlot = 0;
    auto buttons = [&](std::initializer_list<DWORD> ids) {
        for (DWORD nId : ids) {
            chu.Button(nId, static_cast<WORD>(10 + 44 * (nSlot % 9)), static_cast<WORD>(10 + 24 * (nSlot / 9)), 40,
                20, button);
            nSlot++;
        }
    };
    auto range = [&](DWORD nFirst, DWORD nLast) {
        for (DWORD nId = nFirst; nId <= nLast; nId++) {
            buttons({ nId });
        }
    };
    switch (nPanel) {
    case 1:
        range(2, 3);
        chu.TextDisplay(5, 20, 200, 400, 60, help);
        break;
    case 2:
        range(2, 10);
        range(15, 17);
        chu.TextDisplay(13, 20, 200, 400, 60, help);
        break;
    case 3:
        range(2, 10);
        chu.TextDisplay(11, 20, 200, 400, 60, help);
        break;
    case 4:
        buttons({ 2 });
        range(16, 27);
        range(30, 35);
        buttons({ 37, 38 });
        chu.TextDisplay(29, 20, 200, 400, 60, help);
        for (DWORD nLabel = 0x10000002; nLabel <= 0x10000008; nLabel++) {
            chu.Label(nLabel, static_cast<WORD>(10 + 50 * (nLabel - 0x10000002)), 150, 48, 16, label);
        }
        break;
    case 8:
        range(2, 8);
        chu.TextDisplay(12, 20, 200, 400, 60, help);
        break;
    case 10:
        range(2, 11);
        chu.TextDisplay(12, 20, 200, 400, 60, help);
        break;
    case 12:
        range(2, 9);
        range(13, 14);
        chu.TextDisplay(11, 20, 200, 400, 60, help);
        break;
    case 15:
        chu.ScrollBar(1, 420, 10, 12, 100, bar);
        chu.TextDisplay(2, 20, 200, 400, 60, help);
        range(5, 16);
        break;
    case 22:
        range(1, 4);
        range(9, 14);
        chu.TextDisplay(5, 20, 200, 400, 60, help);
        buttons({ 7 });
        break;
    default:
        break;
    }
}

} // namespace CreateCharIdentityLayout
