// CUIControlScrollBar: the scroll bar beside a text display or edit field.
//
// TEMPORARY stand-in (replaced by issue 19): OnPageUp and OnPageDown are recorded in CStandInLog
// as "CUIControlScrollBar::OnPageUp <panel id> <control id> <lines>" (and OnPageDown).
#pragma once

#include "CUIControlBase.h"

class CUIControlScrollBar : public CUIControlBase {
public:
    CUIControlScrollBar(CUIPanel* pPanel, DWORD nId);
    ~CUIControlScrollBar() override;

    // Scrolls the linked control up by nLines lines.
    virtual void OnPageUp(DWORD nLines);
    // Scrolls the linked control down by nLines lines.
    virtual void OnPageDown(DWORD nLines);

    DWORD m_nTextId; // the linked text display or edit field, -1 none
};
