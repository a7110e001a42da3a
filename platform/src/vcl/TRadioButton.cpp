// Radio buttons over QRadioButton. Qt's own exclusivity is off: the buttons of one parent form
// the group here, and a user's click (mouse or Space) comes to TRadioButton::Click.
#include <QRadioButton>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class VclRadioButtonWidget : public QRadioButton {
public:
    explicit VclRadioButtonWidget(TRadioButton* pOwner)
        : m_pOwner(pOwner)
    {
        setAutoExclusive(false);
    }

    TRadioButton* m_pOwner;

protected:
    void nextCheckState() override
    {
        if (m_pOwner)
            VclGuard([this] { m_pOwner->Click(); });
    }
};

void ShowChecked(QWidget* pWidget, bool bChecked)
{
    if (auto* pButton = static_cast<QRadioButton*>(pWidget)) {
        const QSignalBlocker block(pButton);
        pButton->setChecked(bChecked);
    }
}

} // namespace

TRadioButton::TRadioButton(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pButton = new VclRadioButtonWidget(this);
    SetWidget(pButton);
}

void TRadioButton::SetChecked(bool bChecked)
{
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    ShowChecked(Widget(), bChecked);
    if (!bChecked)
        return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* pOther = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (pOther && pOther != this && pOther->m_bChecked) {
                pOther->m_bChecked = false;
                ShowChecked(pOther->Widget(), false);
            }
        }
    }
    if (OnClick) {
        const TNotifyEvent call = OnClick; // the handler may replace itself
        call(this);
    }
}

void TRadioButton::Click()
{
    if (!m_bChecked) {
        SetChecked(true);
        return;
    }
    // Qt would untick it: it stays ticked and runs OnClick again.
    ShowChecked(Widget(), true);
    if (OnClick) {
        const TNotifyEvent call = OnClick;
        call(this);
    }
}

void TRadioButton::CaptionChanged()
{
    if (auto* pButton = static_cast<QRadioButton*>(Widget()))
        pButton->setText(VclToQt(Caption()));
}
