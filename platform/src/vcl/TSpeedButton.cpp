// Speed buttons over a checkable QToolButton that shows Down as pressed. The button never
// toggles on its own: a left click comes to TSpeedButton::Click, which applies the group rules.
// It never takes the focus. Its hint shows as a tooltip only when it or a parent has ShowHint.
// The caption is drawn over the whole face inside the button's frame; a caption wider than that
// is drawn in a smaller size of the button's font, so that it shows whole (a key named "Equals"
// on a key of one letter's width).
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyleOptionToolButton>
#include <QStylePainter>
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

    // The face the caption is drawn in: the button less its frame.
    QRect Face() const { return rect().adjusted(FRAME, FRAME, -FRAME, -FRAME); }
    // The font the caption is drawn in: the button's own, or the largest smaller size of it (down
    // to MIN_PIXELS) in which the caption fits the face's width.
    QFont CaptionFont() const
    {
        QFont font = this->font();
        const QString sText = text();
        int nPixels = QFontInfo(font).pixelSize();
        while (nPixels > MIN_PIXELS
            && QFontMetrics(font).boundingRect(Face(), FLAGS, sText).width() > Face().width()) {
            font.setPixelSize(--nPixels);
        }
        return font;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QString sText = option.text;
        option.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        if (sText.isEmpty())
            return;
        const QFont font = CaptionFont();
        setProperty(VCL_CAPTION_FONT_PROPERTY, font); // what VclShownCaptionWidth measures with
        painter.setFont(font);
        style()->drawItemText(&painter, Face(), FLAGS, palette(), isEnabled(), sText, QPalette::ButtonText);
    }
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
    static constexpr int FRAME = 1; // the button's frame, inside which the caption is drawn
    static constexpr int MIN_PIXELS = 7; // the smallest size a caption is shrunk to
    static constexpr int FLAGS = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;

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
