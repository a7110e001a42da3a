// CUIControlLabel: a line of text on a panel.
//
// TEMPORARY stand-in (replaced by issue 19): keeps its text and colours, draws nothing.
#pragma once

#include "CUIControlBase.h"
#include "afx/CString.h"

class CUIControlLabel : public CUIControlBase {
public:
    CUIControlLabel(CUIPanel* pPanel, DWORD nId);
    ~CUIControlLabel() override;

    // Sets the text and repaints the label.
    virtual void SetText(const CString& sText);
    // Sets the text colour (red in the low byte) and repaints the label.
    virtual void SetForegroundColor(COLORREF rgbColor);

    CString m_sText;
    COLORREF m_rgbForegroundColor;
    COLORREF m_rgbBackgroundColor;
};
