// The controls of the generation screen's appearance popups that a "GUICG" of a test needs, so
// that summoning those popups finds what their resets and updates reach: the built-in portrait
// panel's preview (1) and note display (7), the custom-portrait panel's previews (0, 1), lists
// (2, 4), Done (6) and name labels, the sound-set panel's list (45), play button (47) and help display (50),
// the colour panel's paper doll (1) and part buttons (2-5) and the
// colour popup's 34 choices. Button 0 of each panel is the caller's. And the main panel.
#pragma once

#include "ChuBuilder.h"
#include "UiFonts.h"

inline void AddAppearanceControls(ChuBuilder& chu, DWORD nPanel, const CHU_BUTTON_DESC& button)
{
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    text.rgbBackground = 0;
    switch (nPanel) {
    case 11:
        chu.Button(1, 20, 20, 100, 150, button);
        chu.TextDisplay(7, 140, 20, 200, 100, text);
        break;
    case 13:
        chu.Button(1, 20, 20, 128, 160, button);
        for (DWORD nId = 2; nId <= 5; nId++) {
            chu.Button(nId, 200, static_cast<WORD>(20 + 50 * (nId - 2)), 42, 42, button);
        }
        break;
    case 14:
        for (DWORD nId = 1; nId <= 33; nId++) {
            chu.Button(nId, static_cast<WORD>(10 + 44 * (nId % 9)), static_cast<WORD>(10 + 44 * (nId / 9)),
                42, 42, button);
        }
        break;
    case 18:
        chu.Button(1, 20, 20, 60, 80, button);
        chu.TextDisplay(2, 220, 120, 180, 100, text);
        chu.TextDisplay(4, 20, 120, 180, 100, text);
        chu.Button(6, 140, 300, 100, 30, button);
        for (DWORD nLabel : { 0x10000007u, 0x10000008u }) {
            CHU_LABEL_DESC label;
            label.sFont = UiFonts::MONO12;
            label.rgbText = 0xE0E0E0;
            chu.Label(nLabel, static_cast<WORD>(nLabel == 0x10000007u ? 220 : 20), 230, 180, 20, label);
        }
        break;
    case 19:
        chu.TextDisplay(45, 20, 20, 200, 200, text);
        chu.Button(47, 240, 20, 100, 30, button);
        chu.TextDisplay(50, 240, 60, 180, 100, text);
        break;
    default:
        break;
    }
}

// The main panel (0) the popups return to: the step buttons and Accept (0-8), the summary (9) and
// Back, portrait, Import, Cancel and Biography (11, 12, 13, 15, 16).
inline void AddCreateCharMainPanel(ChuBuilder& chu, const CHU_BUTTON_DESC& button)
{
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    chu.Panel(0, 0, 0, 640, 480);
    for (DWORD n = 0; n < 9; n++) {
        chu.Button(n, 20, static_cast<WORD>(20 + 40 * n), 100, 30, button);
    }
    chu.TextDisplay(9, 300, 20, 300, 400, text);
    for (DWORD n : { 11, 12, 13, 15, 16 }) {
        chu.Button(n, 150, static_cast<WORD>(20 + 40 * (n - 10)), 100, 30, button);
    }
}
