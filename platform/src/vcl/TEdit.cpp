// One-line edits.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

TEdit::TEdit(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pEdit = new QLineEdit;
    pEdit->setFrame(true);
    SetWidget(pEdit);
    QObject::connect(pEdit, &QLineEdit::textEdited, [this](const QString& s) {
        // What the user typed becomes the text (OnChange runs as for a change by code).
        AnsiString sText = VclFromQt(s);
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
        if (pEdit->text() != s) {
            pEdit->setText(s);
            pEdit->setCursorPosition(0);
        }
    }
    if (OnChange) {
        const TNotifyEvent call = OnChange; // the handler may replace itself
        call(this);
    }
}
