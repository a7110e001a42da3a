// Texts of several lines.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Keeps one text in three places in step: the caption, the list of lines and the Qt editor. A
// change in any of them goes through SetCaption, and CaptionChanged passes it to the others. Four
// flags mark where a change began, so that it is not sent back to its source.
TMemo::TMemo(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pMemo = new QPlainTextEdit;
    pMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetWidget(pMemo);
    m_lines.OnChange = [this] { LinesChanged(); };
    QObject::connect(pMemo, &QPlainTextEdit::textChanged, [this] {
        // Setting the text from CaptionChanged fires this signal too; it is not typing.
        if (m_bShowing)
            return;
        // What the user typed becomes the text and the lines.
        auto* pEdit = static_cast<QPlainTextEdit*>(Widget());
        QString s = pEdit->toPlainText();
        // The editor parts lines with a line feed, the caption with a pair: "a\nb" becomes
        // "a\r\nb".
        s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        const AnsiString sText = VclFromQt(s);
        VclGuard([&] {
            // Writing the text back into the editor while the user types would reset the cursor
            // and the undo history.
            m_bFromUser = true;
            SetCaption(sText);
            m_bFromUser = false;
        });
    });
}

TMemo::~TMemo()
{
    m_lines.OnChange = nullptr;
}

TStringList* TMemo::Lines()
{
    return &m_lines;
}

void TMemo::LinesChanged()
{
    if (m_bFilling)
        return;
    // The text becomes the lines; the list stays as it is.
    m_bFromLines = true;
    SetCaption(m_lines.Text());
    m_bFromLines = false;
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
        pMemo->setVerticalScrollBarPolicy(bVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pMemo->setHorizontalScrollBarPolicy(bHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // Long lines are wrapped unless there is a horizontal bar to scroll them.
        pMemo->setLineWrapMode(bHorizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void TMemo::CaptionChanged()
{
    if (!m_bFromLines) {
        m_bFilling = true;
        // SetText fires the lines' OnChange, which m_bFilling makes LinesChanged ignore.
        m_lines.SetText(Text());
        m_bFilling = false;
    }
    auto* pMemo = static_cast<QPlainTextEdit*>(Widget());
    if (pMemo && !m_bFromUser) {
        QString s = VclToQt(Text());
        // Pairs are replaced before single returns; the other way round, "a\r\nb" would gain an
        // empty line.
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        m_bShowing = true;
        pMemo->setPlainText(s);
        m_bShowing = false;
    }
}
