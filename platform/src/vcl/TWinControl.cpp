// Controls that hold controls, and the alignment of their children.
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "VclInput.h"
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

void TWinControl::SetFocus()
{
    QWidget* pWidget = Widget();
    if (pWidget == nullptr || !pWidget->isEnabled())
        return;
    pWidget->setFocus(Qt::OtherFocusReason);
    // In a window that is not active (or not shown) Qt only notes the focus for later: the
    // control gets it now all the same.
    VclMoveFocusTo(this);
}

bool TWinControl::Focused() const
{
    return VclFocusedControl() == this;
}
