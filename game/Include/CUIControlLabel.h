// CUIControlLabel: a block of static text on a panel, from a talk-table reference, aligned by its
// record flags.
#pragma once

#include "CUIControlBase.h"
#include "CVidFont.h"

class CUIControlLabel : public CUIControlBase {
public:
    CUIControlLabel(CUIPanel* pPanel, const CHU_CONTROL_LABEL* pControlInfo);
    ~CUIControlLabel() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // Sets the text and repaints the label.
    virtual void SetText(const CString& sText);
    // Sets the text colour (with record flag 0x0001 only) and repaints the label.
    virtual void SetForegroundColor(COLORREF rgbColor);

    // The owner fills in the rest of the members.
    CString m_sText;
    COLORREF m_rgbForegroundColor;
    COLORREF m_rgbBackgroundColor;
};
