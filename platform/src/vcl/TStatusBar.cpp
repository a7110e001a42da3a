// The status bar.
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// Paints a status bar as one sunken panel with a single line of text. The text lives in
// TStatusBar: SetSimpleText stores it and requests a repaint, and paintEvent reads it back through
// m_pOwner. The destructor clears that pointer, so a widget that outlives its control still paints
// the panel, without text.
class VclStatusWidget : public QWidget {
public:
    explicit VclStatusWidget(TStatusBar* pOwner)
        : m_pOwner(pOwner)
    {
    }

    TStatusBar* m_pOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VclQColor(clBtnFace));
        // One sunken panel over the whole bar, with the text inside it.
        QRect panel = rect().adjusted(0, 2, -1, -1);
        // Dark lines at the top and left with light ones at the bottom and right make the panel
        // look sunken.
        painter.setPen(VclQColor(clBtnShadow));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        painter.setPen(VclQColor(clBtnHighlight));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        if (m_pOwner) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(panel.adjusted(3, 1, -2, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, VclToQt(m_pOwner->SimpleText()));
        }
    }
};

TStatusBar::TStatusBar(TComponent* pOwner)
    : TWinControl(pOwner)
{
    SetWidget(new VclStatusWidget(this));
}

TStatusBar::~TStatusBar()
{
    if (auto* pStatus = static_cast<VclStatusWidget*>(Widget()))
        pStatus->m_pOwner = nullptr;
}

void TStatusBar::SetSimpleText(const AnsiString& sText)
{
    m_sSimpleText = sText;
    // update() only schedules the paint, so several changes in a row can share one repaint.
    if (Widget())
        Widget()->update();
}
