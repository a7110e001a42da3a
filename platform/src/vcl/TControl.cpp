// Controls placed by pixels inside their parent.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

#include "VclInput.h"
#include "VclQt.h"
#include "vcl/Forms.h"

TControl::TControl(TComponent* pOwner)
    : TComponent(pOwner)
{
    m_font.OnChange = [this] {
        m_bOwnFont = true;
        FontChanged();
    };
}

TControl::~TControl()
{
    VclForgetControl(this);
    if (m_pParent) {
        auto& lSiblings = m_pParent->m_lControls;
        lSiblings.erase(std::remove(lSiblings.begin(), lSiblings.end(), this), lSiblings.end());
        m_pParent = nullptr;
    }
    if (m_pWidget) {
        QWidget* pWidget = m_pWidget;
        // The widget's signals reach the control's handlers: none may run while it goes away.
        pWidget->disconnect();
        // Its input no longer reaches the control.
        VclWatchInput(pWidget, nullptr);
        m_pWidget = nullptr;
        delete pWidget;
    }
}

void TControl::SetWidget(QWidget* pWidget)
{
    m_pWidget = pWidget;
    QObject::connect(pWidget, &QObject::destroyed, [this] { m_pWidget = nullptr; });
    pWidget->setAttribute(Qt::WA_DontShowOnScreen, false);
    pWidget->hide();
    VclWatchInput(pWidget, this);
    ApplyBounds();
}

void TControl::SetParent(TWinControl* pParent)
{
    if (pParent == m_pParent)
        return;
    if (m_pParent) {
        auto& lSiblings = m_pParent->m_lControls;
        lSiblings.erase(std::remove(lSiblings.begin(), lSiblings.end(), this), lSiblings.end());
    }
    m_pParent = pParent;
    if (m_pParent)
        m_pParent->m_lControls.push_back(this);
    if (m_pWidget) {
        m_pWidget->setParent(m_pParent ? m_pParent->ClientWidget() : nullptr);
        ApplyBounds();
        if (m_pParent)
            m_pWidget->setVisible(m_bVisible);
    }
    if (m_pParent && m_nAlign != alNone)
        m_pParent->Realign();
}

void TControl::SetBounds(int nLeft, int nTop, int nWidth, int nHeight)
{
    const int nOldWidth = m_nWidth;
    const int nOldHeight = m_nHeight;
    bool bResized = true;
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nWidth = std::max({ nWidth, Constraints.MinWidth, 0 });
    m_nHeight = std::max({ nHeight, Constraints.MinHeight, 0 });
    bResized = bResized && (m_nWidth != nOldWidth || m_nHeight != nOldHeight);
    ApplyBounds();
    if (bResized)
        DoResize();
}

void TControl::DoResize()
{
    Resized();
    if (OnResize) {
        const TNotifyEvent call = OnResize; // the handler may replace itself
        VclGuard([&] { call(this); });
    }
}

void TControl::Repaint()
{
    if (m_pWidget)
        m_pWidget->repaint();
}

void TControl::Invalidate()
{
    if (m_pWidget)
        m_pWidget->update();
}

void TControl::ApplyBounds()
{
    if (m_pWidget == nullptr)
        return;
    if (m_pWidget->isWindow()) {
        // A window's bounds are its frame's, title bar and borders included, as a form's are:
        // the window itself gets what its frame leaves (all of it until a window manager has
        // framed it, when the form places itself again). The user cannot make it smaller than its
        // constraints.
        int nFrameWidth = 0;
        int nFrameHeight = 0;
        if (const auto* pForm = dynamic_cast<const TForm*>(this))
            pForm->FrameMargins(&nFrameWidth, &nFrameHeight);
        if (Constraints.MinWidth > 0 || Constraints.MinHeight > 0)
            m_pWidget->setMinimumSize(std::max(0, Constraints.MinWidth - nFrameWidth),
                std::max(0, Constraints.MinHeight - nFrameHeight));
        m_pWidget->move(m_nLeft, m_nTop);
        m_pWidget->resize(std::max(0, m_nWidth - nFrameWidth), std::max(0, m_nHeight - nFrameHeight));
    } else {
        const QSize oldSize = m_pWidget->size();
        m_pWidget->setGeometry(m_nLeft, m_nTop, m_nWidth, m_nHeight);
        // A widget not on screen gets its resize event only when shown: it comes now, so that
        // what lies inside it (a panel's client area) has its size before the children are placed.
        if (m_pWidget->testAttribute(Qt::WA_PendingResizeEvent) && oldSize != m_pWidget->size()) {
            QResizeEvent event(m_pWidget->size(), oldSize);
            QApplication::sendEvent(m_pWidget, &event);
            m_pWidget->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
}

void TControl::BoundsFromWidget(int nLeft, int nTop, int nWidth, int nHeight)
{
    bool bResized = nWidth != m_nWidth || nHeight != m_nHeight;
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (bResized)
        DoResize();
}

void TControl::SetAlign(TAlign nAlign)
{
    m_nAlign = nAlign;
    if (m_pParent)
        m_pParent->Realign();
}

void TControl::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    if (m_pWidget && m_pParent)
        m_pWidget->setVisible(bVisible);
    if (!bVisible)
        LoseFocus();
    if (m_pParent && m_nAlign != alNone)
        m_pParent->Realign();
}

bool TControl::Showing() const
{
    if (!m_bVisible)
        return false;
    return m_pParent ? m_pParent->Showing() : true;
}

void TControl::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (m_pWidget)
        m_pWidget->setEnabled(bEnabled);
    if (!bEnabled)
        LoseFocus();
}

void TControl::LoseFocus()
{
    // A control that is disabled or hidden, or lies in one, loses the focus (OnExit). A window
    // that hides keeps its focused control, as a window that goes to the back does.
    if (m_pWidget && m_pWidget->isWindow())
        return;
    TWinControl* pFocused = VclFocusedControl();
    for (TControl* p = pFocused; p != nullptr; p = p->m_pParent) {
        if (p == this) {
            VclFocusLeft(pFocused);
            return;
        }
    }
}

void TControl::SetCaption(const AnsiString& sCaption)
{
    if (sCaption == m_sCaption)
        return;
    m_sCaption = sCaption;
    CaptionChanged();
}

void TControl::SetHint(const AnsiString& sHint)
{
    m_sHint = sHint;
    if (m_pWidget)
        m_pWidget->setToolTip(VclToQt(GetShortHint(sHint)));
}

TFont* TControl::Font()
{
    if (!m_bOwnFont) {
        // Until it has its own, a control shows its parent's font.
        std::function<void()> onChange = std::move(m_font.OnChange);
        m_font.OnChange = nullptr;
        if (m_pParent)
            m_font.Assign(*m_pParent->Font());
        m_font.OnChange = std::move(onChange);
    }
    return &m_font;
}

void TControl::FontChanged()
{
    if (m_pWidget) {
        QPalette palette = m_pWidget->palette();
        palette.setColor(QPalette::WindowText, VclQColor(m_font.Color()));
        palette.setColor(QPalette::Text, VclQColor(m_font.Color()));
        m_pWidget->setPalette(palette);
        m_pWidget->setFont(VclQFont(m_font));
    }
}

void TControl::SetColor(TColor nColor)
{
    m_nColor = nColor;
    m_bOwnColor = true;
    ColorChanged();
}

void TControl::ColorChanged()
{
    if (m_pWidget) {
        QPalette palette = m_pWidget->palette();
        palette.setColor(QPalette::Window, VclQColor(m_nColor));
        palette.setColor(QPalette::Base, VclQColor(m_nColor));
        m_pWidget->setPalette(palette);
        m_pWidget->setAutoFillBackground(true);
    }
}
