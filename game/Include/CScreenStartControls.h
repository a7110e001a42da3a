// The control classes of the start screen (panel set "START"). The control factory builds them
// from (panel id, control id); each click reaches the start screen through the application.
#pragma once

#include "CUIControlButton.h"
#include "UIControlInfo.h"

// Declares a start-screen button class: constructed from (panel, record), acting on a left click.
#define START_BUTTON_CLASS(T)                                                                                \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        ~T() override;                                                                                       \
        void OnLButtonClick(int x, int y) override;                                                          \
    }

// Panel 0, controls 0-5: the main menu's buttons, acting by page and control id.
START_BUTTON_CLASS(CUIControlButtonStartMenu);
// The message popups' buttons (panels 1-3, 5, 6, 8 and 9), acting by the top popup's id.
START_BUTTON_CLASS(CUIControlButtonStartError);
// Panel 4, control 2: closes the version popup.
START_BUTTON_CLASS(CUIControlButtonStartDone);
// Panel 7, controls 2, 3 and 4: the base campaign, the expansion, the end of the program.
START_BUTTON_CLASS(CUIControlButtonStartBaseGame);
START_BUTTON_CLASS(CUIControlButtonStartExpansion);
START_BUTTON_CLASS(CUIControlButtonStartExit);

#undef START_BUTTON_CLASS
