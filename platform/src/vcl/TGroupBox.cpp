// Group boxes over QGroupBox, drawn as the form library's own look has them: an etched frame whose
// top line runs through the middle of the caption, the caption over it. The children sit in a
// client widget inside the frame, under the caption (the caption's height from the top, the
// frame's two pixels on the other sides), so that the room a layout gives a box is the room its
// children get.
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "VclQt.h"
#include "vcl/StdCtrls.h"

namespace {

class VclGroupBoxWidget : public QGroupBox {
public:
    VclGroupBoxWidget()
        : m_pClient(new QWidget(this))
    {
    }
    QWidget* Client() const { return m_pClient; }
    void PlaceClient()
    {
        const int nCaption = fontMetrics().height();
        m_pClient->setGeometry(QRect(
            FRAME, nCaption, std::max(0, width() - 2 * FRAME), std::max(0, height() - nCaption - FRAME)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int nLine = metrics.height() / 2;
        // The etched frame: a shadow rectangle with a highlight one a pixel to the lower right.
        const QRect frame(0, nLine, width() - 2, height() - nLine - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
        const QString sTitle = title();
        if (sTitle.isEmpty())
            return;
        const int nFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        QRect text = metrics.boundingRect(QRect(0, 0, width(), metrics.height()), nFlags, sTitle);
        text.moveTo(CAPTION_LEFT, 0);
        painter.fillRect(text, palette().color(QPalette::Window));
        style()->drawItemText(&painter, text, nFlags, palette(), isEnabled(), sTitle, QPalette::WindowText);
    }
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QGroupBox::resizeEvent(pEvent);
        PlaceClient();
    }
    void changeEvent(QEvent* pEvent) override
    {
        QGroupBox::changeEvent(pEvent);
        if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange)
            PlaceClient();
    }

private:
    static constexpr int FRAME = 2; // the etched frame's width
    static constexpr int CAPTION_LEFT = 8; // where the caption starts on the frame's top line

    QWidget* m_pClient;
};

} // namespace

TGroupBox::TGroupBox(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pBox = new VclGroupBoxWidget;
    m_pClient = pBox->Client();
    SetWidget(pBox);
    WatchClient(m_pClient);
}

TGroupBox::~TGroupBox() = default;

QWidget* TGroupBox::ClientWidget() const
{
    return Widget() ? m_pClient : nullptr;
}

void TGroupBox::CaptionChanged()
{
    if (auto* pBox = static_cast<VclGroupBoxWidget*>(Widget())) {
        pBox->setTitle(VclToQt(Caption()));
        pBox->PlaceClient();
    }
}
