// Labels, edits and memos.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// ---- labels ----------------------------------------------------------------------------------
// A label's widget: tells the label when its font (its own or its parent's) changes.
class VclLabelWidget : public QLabel {
public:
    // The pointer is only stored, so a TLabel can pass itself in while it is still being
    // constructed.
    explicit VclLabelWidget(TLabel* pOwner)
        : m_pOwner(pOwner)
    {
    }
    void changeEvent(QEvent* pEvent) override
    {
        QLabel::changeEvent(pEvent);
        // The null test covers the time after ~TLabel has cleared the pointer, when a font change
        // can still arrive.
        if (m_pOwner && pEvent->type() == QEvent::FontChange)
            m_pOwner->AdjustBounds();
    }

    // Not owned; the label clears it as it goes.
    TLabel* m_pOwner;
};

TLabel::TLabel(TComponent* pOwner)
    : TControl(pOwner)
{
    auto* pLabel = new VclLabelWidget(this);
    // Without this QLabel guesses the format, and a caption such as "<b>x</b>" would be shown as
    // markup while AdjustBounds measures the raw characters.
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Margins, indent and frame space stay at zero because AdjustBounds sizes the label to the
    // bare text; any padding would cut the text off.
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
    // The parent comes first: the label may take its font from it, and AdjustBounds measures with
    // the font the widget has by then.
    TControl::SetParent(pParent);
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
        // AdjustBounds splits at line feeds alone, so "One\r\nTwo" has to lose its carriage return
        // to be measured and shown as two clean lines.
        s.remove(QLatin1Char('\r'));
        // The stripped text goes into the widget, and AdjustBounds measures that text, not
        // Caption().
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
    int nWidth = 0;
    for (const QString& sLine : lLines)
        nWidth = std::max(nWidth, metrics.horizontalAdvance(sLine));
    int nHeight = metrics.height() * static_cast<int>(lLines.size());
    int nLeft = Left();
    // With Left 100, Width 50 and a new text 30 wide, the left edge moves to 120 and the right
    // edge stays at 150. Left-aligned and centred labels keep their left edge instead.
    if (m_nAlignment == taRightJustify)
        nLeft = Left() + Width() - nWidth; // the right edge stays where it is
    SetBounds(nLeft, Top(), nWidth, nHeight);
}

// ---- edits -----------------------------------------------------------------------------------
TEdit::TEdit(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pEdit = new QLineEdit;
    pEdit->setFrame(true);
    SetWidget(pEdit);
    // textEdited fires for the user's typing but not for setText, so a text set by CaptionChanged
    // does not come back through here.
    QObject::connect(pEdit, &QLineEdit::textEdited, [this](const QString& s) {
        // What the user typed: kept without another change event.
        AnsiString sText = VclFromQt(s);
        // The guard shows an exception in a box instead of letting it pass through Qt's signal
        // code.
        VclGuard([&] { SetCaption(sText); });
    });
}

void TEdit::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (auto* pEdit = static_cast<QLineEdit*>(Widget()))
        pEdit->setReadOnly(bReadOnly);
}

void TEdit::CaptionChanged()
{
    if (auto* pEdit = static_cast<QLineEdit*>(Widget())) {
        QString s = VclToQt(Text());
        // A text equal to the widget's is left alone, since setText would move the cursor away
        // from where the user is typing.
        if (pEdit->text() != s) {
            pEdit->setText(s);
            // setText leaves the cursor at the end, which would scroll a long text to its tail.
            pEdit->setCursorPosition(0);
        }
    }
}

// ---- memos -----------------------------------------------------------------------------------
TMemo::TMemo(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pMemo = new QPlainTextEdit;
    pMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetWidget(pMemo);
}

void TMemo::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (auto* pMemo = static_cast<QPlainTextEdit*>(Widget()))
        pMemo->setReadOnly(bReadOnly);
}

void TMemo::SetScrollBars(TScrollStyle nStyle)
{
    if (auto* pMemo = static_cast<QPlainTextEdit*>(Widget())) {
        bool bVertical = nStyle == ssVertical || nStyle == ssBoth;
        bool bHorizontal = nStyle == ssHorizontal || nStyle == ssBoth;
        // A chosen bar is shown even when the text fits.
        pMemo->setVerticalScrollBarPolicy(bVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pMemo->setHorizontalScrollBarPolicy(bHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Long lines wrap unless there is a horizontal bar to reach their ends with.
        pMemo->setLineWrapMode(bHorizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void TMemo::CaptionChanged()
{
    if (auto* pMemo = static_cast<QPlainTextEdit*>(Widget())) {
        QString s = VclToQt(Text());
        // Pairs go first: if lone carriage returns were replaced before them, each "\r\n" would
        // turn into two line breaks.
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        pMemo->setPlainText(s);
    }
}
