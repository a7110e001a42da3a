// The load screen's own controls (CHU "GUILOAD"): the Load (26-29), Delete (30-33) and Cancel (34)
// buttons and the rows' scroll bar (25) of the main panel, and the deletion question's buttons
// (panel 1, 1-2). Each reaches the screen through the application object and calls one of its
// operations; the row of a button follows from its id.
//
// TEMPORARY (spell books, area map, store and load/save controls): the least the screen
// needs of its controls: the buttons call their operation, the scroll bar's arrows, pages and
// knob move the row window; the pictures of the rows are not drawn.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"

class CUIControlButtonLoadLoad : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonLoadLoad(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonLoadDelete : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonLoadDelete(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonLoadCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonLoadCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

// The deletion question's buttons: they act only while their panel is on top (or none is).
class CUIControlButtonLoadError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonLoadError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

// The rows' scroll bar: up and down by one row, pages by at most three, the knob across the list.
class CUIControlScrollBarLoadGames : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarLoadGames(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
};

// The row window a scroll-bar action leads to, for a list of nNumGameSlots rows with the window at
// nTop: nLines rows up (negative) or down, pages moving at most three; the knob at nKnobPos of
// nKnobRange. Shared by the load and save screens' scroll bars.
INT GameSlotsTopAfterLines(INT nTop, INT nNumGameSlots, INT nLines);
INT GameSlotsTopAfterKnob(INT nNumGameSlots, INT nKnobPos, INT nKnobRange);
