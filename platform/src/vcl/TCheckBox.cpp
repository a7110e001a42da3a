// Check boxes over QCheckBox. The box never changes its state on its own: a user's click (mouse
// or Space) comes to TCheckBox::Click, which applies the library's rules.
#include <QCheckBox>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class VclCheckBoxWidget : public QCheckBox {
public:
    explicit VclCheckBoxWidget(TCheckBox* pOwner)
        : m_pOwner(pOwner)
    {
    }

    TCheckBox* m_pOwner;

protected:
    void nextCheckState() override
    {
        if (m_pOwner)
            VclGuard([this] { m_pOwner->Click(); });
    }
};

} // namespace

TCheckBox::TCheckBox(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pBox = new VclCheckBoxWidget(this);
    SetWidget(pBox);
}

void TCheckBox::SetState(TCheckBoxState nState)
{
    if (nState == m_nState)
        return;
    m_nState = nState;
    if (auto* pBox = static_cast<VclCheckBoxWidget*>(Widget())) {
        const QSignalBlocker block(pBox);
        pBox->setTristate(nState == cbGrayed);
        pBox->setCheckState(nState == cbChecked ? Qt::Checked
                : nState == cbGrayed            ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
    }
    if (OnClick) {
        const TNotifyEvent call = OnClick; // the handler may replace itself
        call(this);
    }
}

void TCheckBox::Click()
{
    SetChecked(m_nState != cbChecked);
}

void TCheckBox::CaptionChanged()
{
    if (auto* pBox = static_cast<QCheckBox*>(Widget()))
        pBox->setText(VclToQt(Caption()));
}
