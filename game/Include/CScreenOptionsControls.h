// The options screen's own controls (CHU "GUIOPT"): the check boxes, radio buttons and sliders of
// the option popups, the buttons that act (main panel, popups that open others, the key map), the
// popups' Done and Cancel, the message popups' buttons and the help hot spots beside the options.
// Each reaches the screen through the application object and calls one of its operations; what a
// control changes follows from its panel and id (CScreenOptions_Popups.cpp). Every button answers
// the left mouse button only.
//
// Threads: the game-loop thread (input); the changes run under the UI manager's render lock.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlSlider.h"

// A check box of an option popup: toggles, then stores the option, shows its help and refills the
// popup. Frames: pressed 1, selected 2, disabled 3.
class CUIControlButtonOptionsToggle : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsToggle(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsToggle() override;
    void OnLButtonClick(int x, int y) override;
};

// A radio button of an option popup (the colour depth, the two sound frequencies). Frames as the
// check box, and 4 for a selected radio that is disabled.
class CUIControlButtonOptionsRadio : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    static constexpr WORD FRAME_SELECTED_DISABLED = 4;
    CUIControlButtonOptionsRadio(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsRadio() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
};

// A slider of an option popup: moving and letting go of the knob both store the value.
class CUIControlSliderOptions : public CUIControlSlider {
public:
    using Record = CHU_CONTROL_SLIDER;
    CUIControlSliderOptions(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo);
    ~CUIControlSliderOptions() override;
    void OnThumbChange() override;
    void OnThumbFinalChange() override;

private:
    void OnChange();
};

// A button that acts (CScreenOptions::OnMenuButtonClick): the main panel's Load, Save, Graphics,
// Sound, Gameplay, Quit and Return, and the popups' character sounds, feedback, auto-pause and key
// map. Its text by panel and id.
class CUIControlButtonOptionsMenu : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsMenu(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsMenu() override;
    void OnLButtonClick(int x, int y) override;
    // The text of a (panel, id) pair; -1 for one that is not a menu button.
    static STRREF TextOf(DWORD nPanel, DWORD nControl);
};

// Done of an option popup.
class CUIControlButtonOptionsDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsDone() override;
    void OnLButtonClick(int x, int y) override;
};

// Cancel of an option popup.
class CUIControlButtonOptionsCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsCancel() override;
    void OnLButtonClick(int x, int y) override;
};

// A button of the message popups: OnErrorButtonClick with its id.
class CUIControlButtonOptionsError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonOptionsError() override;
    void OnLButtonClick(int x, int y) override;
};

// The invisible hot spot over an option's caption: the press shows the option's help text.
class CUIControlButtonOptionsHelp : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonOptionsHelp() override;
    void OnLButtonPressed(int x, int y) override;
};
