// Speed buttons over a checkable QToolButton that shows Down as pressed. The button never
// toggles on its own: a left click comes to TSpeedButton::Click, which applies the group rules.
// It never takes the focus. Its hint shows as a tooltip only when it or a parent has ShowHint.
#include <QEvent>
#include <QToolButton>

#include "VclQt.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"

class VclSpeedButtonWidget : public QToolButton {
public:
    explicit VclSpeedButtonWidget(TSpeedButton* pOwner)
        : m_pOwner(pOwner)
    {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    }

    TSpeedButton* m_pOwner;

    void ShowDown(bool bDown)
    {
        const QSignalBlocker block(this);
        setChecked(bDown);
    }

protected:
    void nextCheckState() override
    {
        VclGuard([this] { m_pOwner->Click(); });
        ShowDown(m_pOwner->Down());
    }
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::ToolTip && !ShowsHint())
            return true;
        if (pEvent->type() == QEvent::Paint && autoRaise() != m_pOwner->Flat)
            setAutoRaise(m_pOwner->Flat);
        return QToolButton::event(pEvent);
    }

private:
    bool ShowsHint() const
    {
        if (m_pOwner->ShowHint)
            return true;
        for (TControl* p = m_pOwner->Parent(); p != nullptr; p = p->Parent())
            if (p->ShowHint)
                return true;
        return false;
    }
};

namespace {

VclSpeedButtonWidget* WidgetOf(TSpeedButton* pButton)
{
    return static_cast<VclSpeedButtonWidget*>(pButton->Widget());
}

// The other speed buttons of pButton's group (same parent, same group index).
template <class F> void ForGroup(TSpeedButton* pButton, F f)
{
    if (pButton->Parent() == nullptr || pButton->GroupIndex() == 0)
        return;
    for (int i = 0; i < pButton->Parent()->ControlCount(); ++i) {
        auto* pOther = dynamic_cast<TSpeedButton*>(pButton->Parent()->Controls(i));
        if (pOther && pOther != pButton && pOther->GroupIndex() == pButton->GroupIndex())
            f(pOther);
    }
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* pOwner)
    : TControl(pOwner)
{
    SetWidget(new VclSpeedButtonWidget(this));
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int nIndex)
{
    m_nGroupIndex = nIndex;
    if (nIndex == 0) {
        m_bDown = false;
        if (auto* pWidget = WidgetOf(this))
            pWidget->ShowDown(false);
        return;
    }
    // Joining a group: a pressed button releases the group's others; the group shares AllowAllUp.
    bool bAllowAllUp = m_bAllowAllUp;
    bool bDown = m_bDown;
    ForGroup(this, [&](TSpeedButton* pOther) {
        pOther->m_bAllowAllUp = bAllowAllUp;
        if (bDown && pOther->m_bDown) {
            pOther->m_bDown = false;
            if (auto* pWidget = WidgetOf(pOther))
                pWidget->ShowDown(false);
        }
    });
}

void TSpeedButton::SetAllowAllUp(bool bAllow)
{
    m_bAllowAllUp = bAllow;
    ForGroup(this, [&](TSpeedButton* pOther) { pOther->m_bAllowAllUp = bAllow; });
}

void TSpeedButton::SetDown(bool bDown)
{
    if (m_nGroupIndex == 0)
        bDown = false;
    if (bDown == m_bDown)
        return;
    // The last pressed button of a group stays down unless the group allows all up.
    if (m_bDown && !m_bAllowAllUp)
        return;
    m_bDown = bDown;
    if (auto* pWidget = WidgetOf(this))
        pWidget->ShowDown(bDown);
    if (bDown) {
        ForGroup(this, [](TSpeedButton* pOther) {
            if (pOther->m_bDown) {
                pOther->m_bDown = false;
                if (auto* pWidget = WidgetOf(pOther))
                    pWidget->ShowDown(false);
            }
        });
    }
}

void TSpeedButton::Click()
{
    if (m_nGroupIndex != 0)
        SetDown(!m_bDown);
    if (OnClick) {
        const TNotifyEvent call = OnClick; // the handler may replace itself
        call(this);
    }
}

void TSpeedButton::CaptionChanged()
{
    if (auto* pWidget = WidgetOf(this))
        pWidget->setText(VclToQt(Caption()));
}
