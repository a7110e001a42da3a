// Push buttons.
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// The form the control lies on, or null.
TForm* FormOf(TControl* pControl)
{
    for (TControl* p = pControl; p != nullptr; p = p->Parent()) {
        if (auto* pForm = dynamic_cast<TForm*>(p))
            return pForm;
    }
    return nullptr;
}

// A key that clicks the button from anywhere in its window.
void AddWindowKey(TButton* pButton, QWidget* pWidget, Qt::Key nKey)
{
    auto* pShortcut = new QShortcut(QKeySequence(nKey), pWidget);
    pShortcut->setContext(Qt::WindowShortcut);
    QObject::connect(pShortcut, &QShortcut::activated, [pButton, nKey] {
        const bool bStill = nKey == Qt::Key_Escape ? pButton->Cancel() : pButton->Default();
        if (bStill && pButton->Showing() && pButton->Enabled())
            VclGuard([pButton] { pButton->Click(); });
    });
}

} // namespace

TButton::TButton(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pButton = new QPushButton;
    pButton->setAutoDefault(false);
    SetWidget(pButton);
    QObject::connect(pButton, &QPushButton::clicked, [this] { VclGuard([this] { Click(); }); });
}

void TButton::SetDefault(bool bDefault)
{
    if (bDefault && !m_bDefault) {
        if (auto* pButton = static_cast<QPushButton*>(Widget())) {
            AddWindowKey(this, pButton, Qt::Key_Return);
            AddWindowKey(this, pButton, Qt::Key_Enter);
        }
    }
    m_bDefault = bDefault;
    if (auto* pButton = static_cast<QPushButton*>(Widget()))
        pButton->setDefault(bDefault);
}

void TButton::SetCancel(bool bCancel)
{
    if (bCancel && !m_bCancel) {
        if (auto* pButton = static_cast<QPushButton*>(Widget()))
            AddWindowKey(this, pButton, Qt::Key_Escape);
    }
    m_bCancel = bCancel;
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
    if (ModalResult != mrNone) {
        if (TForm* pForm = FormOf(this))
            pForm->SetModalResult(ModalResult);
    }
}

void TButton::CaptionChanged()
{
    if (auto* pButton = static_cast<QPushButton*>(Widget()))
        pButton->setText(VclToQt(Caption()));
}
