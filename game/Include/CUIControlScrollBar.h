// CUIControlScrollBar: the vertical scroll bar linked to a text display (or, as
// CUIControlScrollBarSimple, to a multi-line edit field) of its panel.
#pragma once

#include "CUIControlBase.h"
#include "CVidCell.h"

class CUIControlScrollBar : public CUIControlBase {
public:
    CUIControlScrollBar(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBar() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // Places the knob for (first line, total lines, visible lines).
    void AdjustScrollBar(int nTop, int nTotal, int nVisible);
    // Scrolls the linked control up or down by nLines lines.
    virtual void OnPageUp(DWORD nLines);
    virtual void OnPageDown(DWORD nLines);

    // The owner fills in the rest of the members.
    DWORD m_nScrollControlId; // the linked control, -1 none
};
