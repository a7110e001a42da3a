// Bevels: drawn boxes and lines.
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"

#include "VclFrame3D.h"

// Draws a bevel as a widget that reads shape and style from its TBevel at each paint. The setters
// store the new value and ask for a repaint, so the next paintEvent picks it up. The pointer back
// to the TBevel is not owned; ~TBevel clears it, and from then on the widget paints nothing.
class VclBevelWidget : public QWidget {
public:
    explicit VclBevelWidget(TBevel* pOwner)
        : m_pOwner(pOwner)
    {
        // Clicks go through to whatever lies beneath the bevel.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    TBevel* m_pOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(this);
        // Every style but bsLowered is drawn as raised, with the two colours swapped.
        TColor nFirst = m_pOwner->m_nStyle == bsLowered ? clBtnShadow : clBtnHighlight;
        TColor nSecond = m_pOwner->m_nStyle == bsLowered ? clBtnHighlight : clBtnShadow;
        int w = width();
        int h = height();
        auto line = [&](TColor nColor, int x1, int y1, int x2, int y2) {
            painter.setPen(VclQColor(nColor));
            painter.drawLine(x1, y1, x2, y2);
        };
        switch (m_pOwner->m_nShape) {
        case bsBox: {
            QRect rect(0, 0, w, h);
            Frame3D(painter, rect, nFirst, nSecond);
            break;
        }
        case bsFrame: {
            // Two frames of one colour each, a pixel apart, look like a groove or ridge: in a 10
            // by 10 widget the outer one spans 0 to 8, the inner one 1 to 9.
            QRect outer(0, 0, w - 1, h - 1);
            Frame3D(painter, outer, nFirst, nFirst);
            QRect inner(1, 1, w - 1, h - 1);
            Frame3D(painter, inner, nSecond, nSecond);
            break;
        }
        case bsTopLine:
            line(nFirst, 0, 0, w - 1, 0);
            line(nSecond, 0, 1, w - 1, 1);
            break;
        case bsBottomLine:
            // The last two rows: 18 and 19 at a height of 20.
            line(nFirst, 0, h - 2, w - 1, h - 2);
            line(nSecond, 0, h - 1, w - 1, h - 1);
            break;
        case bsLeftLine:
            line(nFirst, 0, 0, 0, h - 1);
            line(nSecond, 1, 0, 1, h - 1);
            break;
        case bsRightLine:
            line(nFirst, w - 2, 0, w - 2, h - 1);
            line(nSecond, w - 1, 0, w - 1, h - 1);
            break;
        default:
            break;
        }
    }
};

TBevel::TBevel(TComponent* pOwner)
    : TControl(pOwner)
{
    SetWidget(new VclBevelWidget(this));
}

TBevel::~TBevel()
{
    if (auto* pBevel = static_cast<VclBevelWidget*>(Widget()))
        pBevel->m_pOwner = nullptr;
}

void TBevel::SetShape(TBevelShape nShape)
{
    m_nShape = nShape;
    if (Widget())
        Widget()->update();
}

void TBevel::SetStyle(TBevelStyle nStyle)
{
    m_nStyle = nStyle;
    if (Widget())
        Widget()->update();
}
