// The load screen's own controls (CHU "GUILOAD"): the rows' screenshots (1-4) and portraits
// (40-63), the Load (26-29), Delete (30-33) and Cancel (34) buttons and the rows' scroll bar (25)
// of the main panel, and the deletion question's buttons (panel 1, 1-2). Each reaches the screen
// through the application object and calls one of its operations; the row of a button follows
// from its id. The pictures are drawn by the screens' DrawScreenShot and DrawPortrait (shared with
// the save screen through DrawGameSlotPicture).
#pragma once

#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"

class CGameSlot;
class CUIManager;

// A picture of a saved game's row: drawn (when shown and a repaint is pending or forced) at the
// control's place, clipped to it and to the area being redrawn, by Draw.
class CUIControlButtonGameSlotPicture : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonGameSlotPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonGameSlotPicture() override;
    BOOL Render(BOOL bForce) override;

protected:
    virtual BOOL Draw(const POINT& pt, const RECT& rClip) = 0;
};

// The screenshot of row id - 1; a double click loads that save.
class CUIControlButtonLoadScreenShot : public CUIControlButtonGameSlotPicture {
public:
    using CUIControlButtonGameSlotPicture::CUIControlButtonGameSlotPicture;
    ~CUIControlButtonLoadScreenShot() override;
    void OnLButtonDoubleClick(int x, int y) override;

protected:
    BOOL Draw(const POINT& pt, const RECT& rClip) override;
};

// Portrait (id - 40) mod 6 of row (id - 40) / 6.
class CUIControlButtonLoadPortrait : public CUIControlButtonGameSlotPicture {
public:
    using CUIControlButtonGameSlotPicture::CUIControlButtonGameSlotPicture;
    ~CUIControlButtonLoadPortrait() override;

protected:
    BOOL Draw(const POINT& pt, const RECT& rClip) override;
};

// Draws a saved game's screenshot (nPicture -1) or portrait nPicture (0-5) at pt within rClip, at
// the manager's double size. A screenshot without data draws the default picture "TAVREL"; a
// portrait without data draws nothing (FALSE). A picture of the save folder that cannot be drawn
// is logged once for the record and picture: a screenshot then draws "TAVREL", a portrait
// nothing (FALSE).
BOOL DrawGameSlotPicture(CUIManager& manager, CGameSlot& slot, INT nPicture, const POINT& pt, const RECT& rClip);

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
