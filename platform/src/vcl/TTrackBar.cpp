// Track bars over a QSlider.
#include <QSlider>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// A slider that draws its tick marks every Frequency positions of its track bar.
class VclTrackBarWidget : public QSlider {
public:
    explicit VclTrackBarWidget(TTrackBar* pOwner)
        : m_pOwner(pOwner)
    {
        setTracking(true);
        setSingleStep(1);
        setPageStep(1);
        setFocusPolicy(Qt::StrongFocus);
    }

    TTrackBar* m_pOwner;
    // Set while the track bar moves the slider: no user change to report.
    bool m_bByCode = false;

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        int nFrequency = m_pOwner ? std::max(m_pOwner->Frequency, 1) : 1;
        if (tickInterval() != nFrequency)
            setTickInterval(nFrequency);
        QSlider::paintEvent(pEvent);
    }
};

TTrackBar::TTrackBar(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pSlider = new VclTrackBarWidget(this);
    pSlider->setOrientation(Qt::Horizontal);
    pSlider->setRange(m_nMin, m_nMax);
    pSlider->setValue(m_nPosition);
    pSlider->setTickPosition(QSlider::TicksBelow);
    SetWidget(pSlider);
    SetBounds(0, 0, 150, 45);
    QObject::connect(pSlider, &QSlider::valueChanged, [this, pSlider](int nValue) {
        if (pSlider->m_bByCode)
            return;
        VclGuard([&] { SetPosition(nValue); });
    });
}

namespace {

// Moves the slider without reporting it as the user's change.
void ShowInSlider(QWidget* pWidget, int nMin, int nMax, int nPosition)
{
    auto* pSlider = static_cast<VclTrackBarWidget*>(pWidget);
    if (pSlider == nullptr)
        return;
    pSlider->m_bByCode = true;
    pSlider->setRange(nMin, std::max(nMin, nMax));
    pSlider->setValue(nPosition);
    pSlider->m_bByCode = false;
    pSlider->update();
}

} // namespace

void TTrackBar::SetRange(int nMin, int nMax)
{
    m_nMin = nMin;
    m_nMax = std::max(nMin, nMax);
    int nPosition = std::clamp(m_nPosition, m_nMin, m_nMax);
    bool bChanged = nPosition != m_nPosition;
    m_nPosition = nPosition;
    ShowInSlider(Widget(), m_nMin, m_nMax, m_nPosition);
    if (bChanged && OnChange)
        OnChange(this);
}

void TTrackBar::SetPosition(int nPosition)
{
    nPosition = std::clamp(nPosition, m_nMin, m_nMax);
    if (nPosition == m_nPosition) {
        // A user's move past the range is drawn back where the position stays.
        ShowInSlider(Widget(), m_nMin, m_nMax, m_nPosition);
        return;
    }
    m_nPosition = nPosition;
    ShowInSlider(Widget(), m_nMin, m_nMax, m_nPosition);
    if (OnChange)
        OnChange(this);
}

void TTrackBar::SetOrientation(TTrackBarOrientation nOrientation)
{
    m_nOrientation = nOrientation;
    if (auto* pSlider = static_cast<QSlider*>(Widget())) {
        pSlider->setOrientation(nOrientation == trVertical ? Qt::Vertical : Qt::Horizontal);
        // Min at the top, as the original draws a vertical bar; the keys follow the picture.
        pSlider->setInvertedAppearance(nOrientation == trVertical);
        pSlider->setInvertedControls(nOrientation == trVertical);
    }
}

void TTrackBar::SetTickMarks(TTickMark nMarks)
{
    auto* pSlider = static_cast<QSlider*>(Widget());
    if (pSlider == nullptr)
        return;
    switch (nMarks) {
    case tmTopLeft:
        pSlider->setTickPosition(QSlider::TicksAbove);
        break;
    case tmBoth:
        pSlider->setTickPosition(QSlider::TicksBothSides);
        break;
    default:
        pSlider->setTickPosition(QSlider::TicksBelow);
        break;
    }
}
