// Panels: containers with the original's bevels and border.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"

#include "VclFrame3D.h"

// A panel's widget; its children sit in an inner client widget inside the border.
class VclPanelWidget : public QWidget {
public:
    // The client is a Qt child of this widget, so it is deleted along with it.
    explicit VclPanelWidget(TPanel* pOwner)
        : m_pOwner(pOwner)
        , m_pClient(new QWidget(this))
    {
        setAutoFillBackground(true);
    }
    QWidget* Client() const { return m_pClient; }
    // The 2 pixels match the two frames that paintEvent draws for bsSingle.
    int BorderWidth() const { return m_pOwner && m_pOwner->m_nBorderStyle == bsSingle ? 2 : 0; }
    void PlaceClient()
    {
        // Only the border is left out, not the bevels. With bsSingle a 100 x 50 panel gives a
        // client of 96 x 46 at (2, 2).
        m_pClient->setGeometry(rect().adjusted(BorderWidth(), BorderWidth(), -BorderWidth(), -BorderWidth()));
    }

    // Not owned. ~TPanel sets it to null, and from then on paintEvent draws nothing and
    // BorderWidth() is 0.
    TPanel* m_pOwner;

protected:
    void resizeEvent(QResizeEvent*) override { PlaceClient(); }
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(this);
        QRect rect = this->rect();
        TColor nFace = m_pOwner->Color();
        painter.fillRect(rect, VclQColor(nFace));
        // The frames go from the outside in: border, outer bevel, inner bevel, with the caption
        // last.
        if (m_pOwner->m_nBorderStyle == bsSingle) {
            Frame3D(painter, rect, clBtnShadow, clBtnHighlight);
            Frame3D(painter, rect, DARK_SHADOW, nFace);
        }
        TColor nTopLeft = nFace;
        TColor nBottomRight = nFace;
        if (m_pOwner->m_nBevelOuter != bvNone) {
            BevelColors(m_pOwner->m_nBevelOuter, nFace, &nTopLeft, &nBottomRight);
            Frame3D(painter, rect, nTopLeft, nBottomRight);
        }
        if (m_pOwner->m_nBevelInner != bvNone) {
            BevelColors(m_pOwner->m_nBevelInner, nFace, &nTopLeft, &nBottomRight);
            Frame3D(painter, rect, nTopLeft, nBottomRight);
        }
        if (!m_pOwner->Caption().IsEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect, Qt::AlignCenter, VclStripAccel(VclToQt(m_pOwner->Caption())));
        }
    }

private:
    QWidget* m_pClient;
};

TPanel::TPanel(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pPanel = new VclPanelWidget(this);
    SetWidget(pPanel);
    WatchClient(pPanel->Client());
}

QWidget* TPanel::ClientWidget() const
{
    // The cast relies on the constructor having given SetWidget a VclPanelWidget.
    auto* pPanel = static_cast<VclPanelWidget*>(Widget());
    return pPanel ? pPanel->Client() : nullptr;
}

TPanel::~TPanel()
{
    // The base class destructors run after this one, so a late paint or resize of the widget must
    // not reach the panel's members.
    if (auto* pPanel = static_cast<VclPanelWidget*>(Widget()))
        pPanel->m_pOwner = nullptr;
}

void TPanel::SetBevelInner(TPanelBevel nBevel)
{
    m_nBevelInner = nBevel;
    if (Widget())
        Widget()->update();
}

void TPanel::SetBevelOuter(TPanelBevel nBevel)
{
    m_nBevelOuter = nBevel;
    if (Widget())
        Widget()->update();
}

void TPanel::SetBorderStyle(TBorderStyle nStyle)
{
    m_nBorderStyle = nStyle;
    if (auto* pPanel = static_cast<VclPanelWidget*>(Widget())) {
        // A new border changes the client's inset but not the panel's size, so no resizeEvent
        // would place the client again.
        pPanel->PlaceClient();
        pPanel->update();
    }
}

void TPanel::CaptionChanged()
{
    // The text is not stored in the widget: paintEvent reads Caption() at each repaint.
    if (Widget())
        Widget()->update();
}
