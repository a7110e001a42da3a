// Labels: captions that size themselves to their text.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// A label's widget: tells the label when its font (its own or its parent's) changes.
class VclLabelWidget : public QLabel {
public:
    explicit VclLabelWidget(TLabel* pOwner)
        : m_pOwner(pOwner)
    {
    }
    void changeEvent(QEvent* pEvent) override
    {
        // The base class handles the event first, then the label is measured again in the new
        // font.
        QLabel::changeEvent(pEvent);
        if (m_pOwner && pEvent->type() == QEvent::FontChange)
            m_pOwner->AdjustBounds();
    }

    // Cleared by the label's destructor, so that a widget still alive after it does not call into
    // a dead label.
    TLabel* m_pOwner;
};

TLabel::TLabel(TComponent* pOwner)
    : TControl(pOwner)
{
    auto* pLabel = new VclLabelWidget(this);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Margins and indent are zero because AdjustBounds gives the widget exactly the measured text
    // size; any padding would cut the text off.
    pLabel->setContentsMargins(0, 0, 0, 0);
    pLabel->setIndent(0);
    pLabel->setMargin(0);
    SetWidget(pLabel);
}

TLabel::~TLabel()
{
    if (auto* pLabel = static_cast<VclLabelWidget*>(Widget()))
        pLabel->m_pOwner = nullptr;
}

void TLabel::SetParent(TWinControl* pParent)
{
    TControl::SetParent(pParent);
    // A label without a font of its own takes its parent's, so a new parent can change the size of
    // the text.
    AdjustBounds();
}

void TLabel::SetAutoSize(bool bAutoSize)
{
    m_bAutoSize = bAutoSize;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment nAlignment)
{
    m_nAlignment = nAlignment;
    if (auto* pLabel = static_cast<QLabel*>(Widget())) {
        Qt::Alignment nQt = nAlignment == taRightJustify ? Qt::AlignRight
            : nAlignment == taCenter                     ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
        pLabel->setAlignment(nQt | Qt::AlignTop);
    }
    AdjustBounds();
}

void TLabel::CaptionChanged()
{
    if (auto* pLabel = static_cast<QLabel*>(Widget())) {
        QString s = VclToQt(Caption());
        // Only the line feeds stay, as AdjustBounds splits the shown text at them to count its
        // lines.
        s.remove(QLatin1Char('\r'));
        pLabel->setText(ShowAccelChar ? VclStripAccel(s) : s);
    }
    AdjustBounds();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::Resized() { }

void TLabel::AdjustBounds()
{
    auto* pLabel = static_cast<QLabel*>(Widget());
    if (!m_bAutoSize || pLabel == nullptr)
        return;
    // The size of the text in the label's font (its own, or the one it has from its parent).
    QFontMetrics metrics(pLabel->font());
    QStringList lLines = pLabel->text().split(QLatin1Char('\n'));
    // The widest line gives the width. An empty text splits into one empty line, so the label
    // becomes 0 wide but keeps the height of one line.
    int nWidth = 0;
    for (const QString& sLine : lLines)
        nWidth = std::max(nWidth, metrics.horizontalAdvance(sLine));
    int nHeight = metrics.height() * static_cast<int>(lLines.size());
    int nLeft = Left();
    // With Left 100, Width 50 and a text 30 wide, nLeft becomes 100 + 50 - 30 = 120, and the edge
    // remains at 150. Other alignments keep the left edge.
    if (m_nAlignment == taRightJustify)
        nLeft = Left() + Width() - nWidth; // the right edge stays where it is
    SetBounds(nLeft, Top(), nWidth, nHeight);
}
