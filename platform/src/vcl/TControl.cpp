// Controls placed by pixels, and controls that hold controls.
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/Forms.h"

namespace {

// Places a control's aligned children again when its client widget changes size.
class VclResizeWatcher : public QObject {
public:
    VclResizeWatcher(TWinControl* pControl, QObject* pParent)
        : QObject(pParent)
        , m_pControl(pControl)
    {
    }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Resize)
            m_pControl->Realign();
        return false;
    }

private:
    TWinControl* m_pControl;
};

} // namespace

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
    if (m_pParent) {
        auto& lSiblings = m_pParent->m_lControls;
        lSiblings.erase(std::remove(lSiblings.begin(), lSiblings.end(), this), lSiblings.end());
        m_pParent = nullptr;
    }
    if (m_pWidget) {
        QWidget* pWidget = m_pWidget;
        // The widget's signals reach the control's handlers: none may run while it goes away.
        pWidget->disconnect();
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
    bool bResized = nWidth != m_nWidth || nHeight != m_nHeight;
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nWidth = std::max(nWidth, 0);
    m_nHeight = std::max(nHeight, 0);
    ApplyBounds();
    if (bResized)
        Resized();
}

void TControl::ApplyBounds()
{
    if (m_pWidget == nullptr)
        return;
    if (m_pWidget->isWindow()) {
        // A window's position is its frame's, its size the window's own.
        m_pWidget->move(m_nLeft, m_nTop);
        m_pWidget->resize(m_nWidth, m_nHeight);
    } else {
        m_pWidget->setGeometry(m_nLeft, m_nTop, m_nWidth, m_nHeight);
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
        Resized();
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

// ---- containers --------------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* pOwner)
    : TControl(pOwner)
{
}

TWinControl::~TWinControl()
{
    // Children that outlive their parent (their owner deletes them later) are taken off it.
    for (TControl* pControl : m_lControls)
        pControl->m_pParent = nullptr;
    m_lControls.clear();
}

TControl* TWinControl::Controls(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ControlCount())
        return nullptr;
    return m_lControls[static_cast<size_t>(nIndex)];
}

void TWinControl::WatchClient(QWidget* pClient)
{
    pClient->installEventFilter(new VclResizeWatcher(this, pClient));
}

void TWinControl::Realign()
{
    QWidget* pClient = ClientWidget();
    if (pClient == nullptr)
        return;
    int nLeft = 0;
    int nTop = 0;
    int nRight = pClient->width();
    int nBottom = pClient->height();
    // Top, bottom, left and right edges in that order, each in the children's order; the client
    // control takes what is left.
    const TAlign order[] = { alTop, alBottom, alLeft, alRight, alClient };
    for (TAlign nAlign : order) {
        for (TControl* pControl : m_lControls) {
            if (pControl->m_nAlign != nAlign || !pControl->m_bVisible)
                continue;
            switch (nAlign) {
            case alTop:
                pControl->SetBounds(nLeft, nTop, nRight - nLeft, pControl->m_nHeight);
                nTop += pControl->m_nHeight;
                break;
            case alBottom:
                nBottom -= pControl->m_nHeight;
                pControl->SetBounds(nLeft, nBottom, nRight - nLeft, pControl->m_nHeight);
                break;
            case alLeft:
                pControl->SetBounds(nLeft, nTop, pControl->m_nWidth, nBottom - nTop);
                nLeft += pControl->m_nWidth;
                break;
            case alRight:
                nRight -= pControl->m_nWidth;
                pControl->SetBounds(nRight, nTop, pControl->m_nWidth, nBottom - nTop);
                break;
            default:
                pControl->SetBounds(nLeft, nTop, nRight - nLeft, nBottom - nTop);
                break;
            }
        }
    }
}
