// CUIControlSlider: a horizontal slider with a fixed number of positions.
#pragma once

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidMosaic.h"

class CUIControlSlider : public CUIControlBase {
public:
    CUIControlSlider(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo);
    ~CUIControlSlider() override;

    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // The position changed / a change is complete; empty here.
    virtual void OnThumbChange();
    virtual void OnThumbFinalChange();

    // The owner fills in the rest of the members.
    std::atomic<SHORT> m_nValue;
};
