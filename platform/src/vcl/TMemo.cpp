// Texts of several lines.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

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
        pMemo->setVerticalScrollBarPolicy(bVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pMemo->setHorizontalScrollBarPolicy(bHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pMemo->setLineWrapMode(bHorizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void TMemo::CaptionChanged()
{
    if (auto* pMemo = static_cast<QPlainTextEdit*>(Widget())) {
        QString s = VclToQt(Text());
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        pMemo->setPlainText(s);
    }
}
