// Scroll boxes over a QScrollArea.
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

// The scroll area: its widget (the box's client) grows to hold every shown child.
class VclScrollBoxWidget : public QScrollArea {
public:
    explicit VclScrollBoxWidget(QWidget* pClient)
    {
        // The area leaves the client's size alone, so FitClient alone decides it here.
        setWidgetResizable(false);
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pClient->setAutoFillBackground(false);
        setWidget(pClient);
        // The filter hears of children that join the client from now on; each is then watched
        // itself.
        pClient->installEventFilter(this);
    }

    // The client covers the visible part and every shown child.
    void FitClient()
    {
        QWidget* pClient = widget();
        // Resizing the client and the layout request below can lead back here through resizeEvent;
        // the flag ends that recursion.
        if (pClient == nullptr || m_bFitting)
            return;
        m_bFitting = true;
        int nRight = 0;
        int nBottom = 0;
        for (QObject* pObject : pClient->children()) {
            auto* pChild = qobject_cast<QWidget*>(pObject);
            // isHidden tells only of an explicit hide, so children still count while the box
            // itself is not yet on screen.
            if (pChild == nullptr || pChild->isHidden())
                continue;
            nRight = std::max(nRight, pChild->x() + pChild->width());
            nBottom = std::max(nBottom, pChild->y() + pChild->height());
        }
        // Scroll bars take room from the visible part: decide them first, then size the client.
        QSize room = maximumViewportSize();
        // One bar can make the other necessary. With room 100 x 100, bars 16 thick and children
        // reaching 90 x 150, the vertical bar leaves a width of 84; 90 no longer fits, so the
        // horizontal bar takes its 16 too and the client becomes 90 x 150.
        bool bHorizontal = nRight > room.width();
        bool bVertical = nBottom > room.height();
        if (bHorizontal)
            room.rheight() -= horizontalScrollBar()->sizeHint().height();
        if (bVertical)
            room.rwidth() -= verticalScrollBar()->sizeHint().width();
        if (!bHorizontal && nRight > room.width())
            room.rheight() -= horizontalScrollBar()->sizeHint().height();
        if (!bVertical && nBottom > room.height())
            room.rwidth() -= verticalScrollBar()->sizeHint().width();
        QSize size(std::max(nRight, room.width()), std::max(nBottom, room.height()));
        if (pClient->size() != size) {
            pClient->resize(size);
            // The scroll bars show or hide now, not at the next turn of the event loop, so that
            // the box's client size is right at once.
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &layout);
        }
        m_bFitting = false;
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QScrollArea::resizeEvent(pEvent);
        FitClient();
    }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        switch (pEvent->type()) {
        case QEvent::ChildAdded:
            // Watched children report their own children here as well; only the client's direct
            // children get the filter.
            if (pObject == widget())
                if (auto* pChild = qobject_cast<QWidget*>(static_cast<QChildEvent*>(pEvent)->child()))
                    pChild->installEventFilter(this);
            FitClient();
            break;
        case QEvent::ChildRemoved:
            // The child may already be in its destructor, so it is handled as a plain QObject and
            // not cast to a widget.
            if (pObject == widget())
                if (QObject* pChild = static_cast<QChildEvent*>(pEvent)->child())
                    pChild->removeEventFilter(this);
            FitClient();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            // The client's own moves come from scrolling and its resizes from FitClient, so only
            // those of the children call for a new fit.
            if (pObject != widget())
                FitClient();
            break;
        default:
            break;
        }
        // The filter only listens; false lets the event go on to its receiver.
        return false;
    }

private:
    bool m_bFitting = false;
};

TScrollBox::TScrollBox(TComponent* pOwner)
    : TWinControl(pOwner)
{
    m_pClient = new QWidget;
    SetWidget(new VclScrollBoxWidget(m_pClient));
    WatchClient(m_pClient);
}

TScrollBox::~TScrollBox() = default;

QWidget* TScrollBox::ClientWidget() const
{
    // The scroll area owns the client and deletes it with itself, so m_pClient is handed out only
    // while the widget exists.
    return Widget() ? m_pClient : nullptr;
}

int TScrollBox::ClientWidth() const
{
    auto* pArea = static_cast<QScrollArea*>(Widget());
    // The viewport excludes the frame and any scroll bar shown, so this width shrinks when the
    // vertical bar appears.
    return pArea ? pArea->viewport()->width() : Width();
}

int TScrollBox::ClientHeight() const
{
    auto* pArea = static_cast<QScrollArea*>(Widget());
    return pArea ? pArea->viewport()->height() : Height();
}

void TScrollBox::SetBorderStyle(int nStyle)
{
    auto* pArea = static_cast<VclScrollBoxWidget*>(Widget());
    if (pArea == nullptr)
        return;
    if (nStyle == bsNone)
        pArea->setFrameStyle(QFrame::NoFrame);
    else
        pArea->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The frame's thickness changes the room for the viewport, so the client is fitted again.
    pArea->FitClient();
}
