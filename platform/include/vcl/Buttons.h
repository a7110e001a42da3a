// Speed buttons.
#pragma once

#include "vcl/Controls.h"

// A flat button that can stay pressed. With GroupIndex 0 it springs back after a click. With a
// GroupIndex it is a toggle of that group (the speed buttons of the same parent with the same
// GroupIndex): pressing one releases the others of its group; a click on a pressed button
// releases it only when AllowAllUp is true (otherwise it stays pressed and OnClick still runs).
// Setting Down by code follows the same rules and runs no OnClick. Only the left button clicks;
// OnMouseDown, OnMouseMove and OnMouseUp (vcl/Controls.h) see every button. The hint shows as a
// tooltip when ShowHint is set.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* pOwner);
    ~TSpeedButton() override;

    AnsiString ClassName() const override { return "TSpeedButton"; }

    int GroupIndex() const { return m_nGroupIndex; }
    void SetGroupIndex(int nIndex);
    bool AllowAllUp() const { return m_bAllowAllUp; }
    void SetAllowAllUp(bool bAllow);
    bool Down() const { return m_bDown; }
    void SetDown(bool bDown);
    bool Flat = false;
    TNotifyEvent OnClick;

    // A user's left click (inside VclGuard when it comes from Qt): the toggle rules above, then
    // OnClick.
    void Click();

protected:
    void CaptionChanged() override;

private:
    friend class VclSpeedButtonWidget;
    int m_nGroupIndex = 0;
    bool m_bAllowAllUp = false;
    bool m_bDown = false;
};
