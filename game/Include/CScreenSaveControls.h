// The save screen's own controls (CHU "GUISAVE"): the rows' screenshots (1-4) and portraits
// (40-63), the Save (26-29), Delete (30-33) and Cancel (34) buttons and the rows' scroll bar (25)
// of the main panel; the name panel's screenshot (0), portraits (40-45), field (3), Done (7) and
// Cancel (8); the buttons of the deletion question and of the refused-name message (panels 2 and
// 3, 1-2). Each reaches the screen through the application object and calls one of its
// operations.
#pragma once

#include "CScreenLoadControls.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"

// The screenshot of record top + id - 1 (panel 0; a double click saves over it) or of the name
// panel's record (panel 1; a double click does nothing).
class CUIControlButtonSaveScreenShot : public CUIControlButtonGameSlotPicture {
public:
    using CUIControlButtonGameSlotPicture::CUIControlButtonGameSlotPicture;
    ~CUIControlButtonSaveScreenShot() override;
    void OnLButtonDoubleClick(int x, int y) override;

protected:
    BOOL Draw(const POINT& pt, const RECT& rClip) override;
};

// Portrait (id - 40) mod 6 of record top + (id - 40) / 6 (panel 0), or portrait id - 40 of the name
// panel's record (panel 1).
class CUIControlButtonSavePortrait : public CUIControlButtonGameSlotPicture {
public:
    using CUIControlButtonGameSlotPicture::CUIControlButtonGameSlotPicture;
    ~CUIControlButtonSavePortrait() override;

protected:
    BOOL Draw(const POINT& pt, const RECT& rClip) override;
};

class CUIControlButtonSaveSave : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSaveSave(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonSaveDelete : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSaveDelete(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonSaveCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSaveCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonSaveDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSaveDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonSavePopupCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSavePopupCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonSaveError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonSaveError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

class CUIControlEditSaveName : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditSaveName(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    void OnKeyDown(WORD nKey) override;
};

class CUIControlScrollBarSaveGames : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarSaveGames(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
};
