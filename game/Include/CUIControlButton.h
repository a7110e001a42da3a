// CUIControlButton and CUIControlButton3State: push buttons and buttons with a selected state.
//
// TEMPORARY stand-in (replaced by issue 19): no pictures, no input. SetSelected is recorded in
// CStandInLog as "CUIControlButton3State::SetSelected <panel id> <control id> <0|1>".
#pragma once

#include "CUIControlBase.h"

class CUIControlButton : public CUIControlBase {
public:
    CUIControlButton(CUIPanel* pPanel, DWORD nId);
    ~CUIControlButton() override;
};

class CUIControlButton3State : public CUIControlButton {
public:
    CUIControlButton3State(CUIPanel* pPanel, DWORD nId);
    ~CUIControlButton3State() override;

    // Shows the button selected or not, and repaints it when that changes.
    virtual void SetSelected(BOOL bSelected);

    BOOL m_bSelected;
};
