// The save screen's own controls (CHU "GUISAVE"): the Save (26-29), Delete (30-33) and Cancel (34)
// buttons and the rows' scroll bar (25) of the main panel; the name panel's field (3), Done (7)
// and Cancel (8); the buttons of the deletion question and of the refused-name message (panels 2
// and 3, 1-2). Each reaches the screen through the application object and calls one of its
// operations.
//
// TEMPORARY (spell books, area map, store and load/save controls): the least the screen
// needs of its controls: the buttons call their operation, the name field has the Done button
// follow the name after each key, the scroll bar moves the row window; the pictures of the rows
// are not drawn.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"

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
