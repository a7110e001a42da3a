// Splitters: thin bars that resize their aligned neighbour when dragged.
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <climits>

#include "VclQt.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

// The bar: the pointer shows the direction it moves in; a drag with the left button resizes the
// splitter's control as the pointer moves.
class VclSplitterWidget : public QWidget {
public:
    explicit VclSplitterWidget(TSplitter* pOwner)
        : m_pOwner(pOwner)
    {
        // Moves arrive without a pressed button too, which is why mouseMoveEvent tests both the
        // drag flag and the button.
        setMouseTracking(true);
        setAutoFillBackground(false);
    }

    // Cleared by ~TSplitter, so a widget that outlives its splitter finds null and its handlers do
    // nothing with it.
    TSplitter* m_pOwner;

protected:
    // True for a bar that lies flat and moves up and down; Height is then the size a drag changes,
    // otherwise Width.
    bool Horizontal() const
    {
        return m_pOwner && (m_pOwner->Align() == alTop || m_pOwner->Align() == alBottom);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), VclQColor(m_pOwner->Color()));
    }
    // The shape is chosen at each entry, since the alignment may have changed since the last one.
    void enterEvent(QEnterEvent*) override { setCursor(Horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor); }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (m_pOwner == nullptr || pEvent->button() != Qt::LeftButton)
            return;
        TControl* pControl = m_pOwner->FindControl();
        if (pControl == nullptr)
            return;
        setCursor(Horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
        m_bDragging = true;
        // Global coordinates, because the bar itself moves during the drag and a position relative
        // to it would shift along.
        m_start = pEvent->globalPosition().toPoint();
        m_nStartSize = Horizontal() ? pControl->Height() : pControl->Width();
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (m_pOwner == nullptr || !m_bDragging || !(pEvent->buttons() & Qt::LeftButton))
            return;
        // Found again at each move (the splitter follows its control), so no pointer is kept.
        TControl* pControl = m_pOwner->FindControl();
        if (pControl == nullptr)
            return;
        // Measured from the press, not from the last move, so that a size held at a limit adds no
        // error: the bar meets the pointer again when it comes back.
        QPoint delta = pEvent->globalPosition().toPoint() - m_start;
        TAlign nAlign = m_pOwner->Align();
        int nDelta = Horizontal() ? delta.y() : delta.x();
        // Here the control lies beyond the bar: dragging an alRight splitter 20 pixels to the
        // right takes a control from 100 to 80.
        if (nAlign == alRight || nAlign == alBottom)
            nDelta = -nDelta;
        TSplitter* pOwner = m_pOwner;
        int nSize = m_nStartSize + nDelta;
        VclGuard([&] { pOwner->ResizeControl(pControl, nSize); });
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_bDragging = false; }

private:
    bool m_bDragging = false;
    QPoint m_start;
    int m_nStartSize = 0;
};

TSplitter::TSplitter(TComponent* pOwner)
    : TControl(pOwner)
{
    SetWidget(new VclSplitterWidget(this));
    SetBounds(0, 0, 3, 100);
    // The base version is enough, as 3 x 100 already suits a vertical bar.
    TControl::SetAlign(alLeft);
}

TSplitter::~TSplitter()
{
    if (auto* pBar = static_cast<VclSplitterWidget*>(Widget()))
        pBar->m_pOwner = nullptr;
}

// Keeps the bar's thickness when it turns: a 3 x 100 splitter set to alTop gets height 3. The
// thickness is set before the base call, while Align() still gives the old direction.
void TSplitter::SetAlign(TAlign nAlign)
{
    auto bHorizontal = [](TAlign n) { return n == alTop || n == alBottom; };
    auto bVertical = [](TAlign n) { return n == alLeft || n == alRight; };
    TAlign nOld = Align();
    if (bVertical(nOld) && bHorizontal(nAlign))
        SetHeight(Width());
    else if (bHorizontal(nOld) && bVertical(nAlign))
        SetWidth(Height());
    TControl::SetAlign(nAlign);
}

TControl* TSplitter::FindControl() const
{
    TWinControl* pParent = Parent();
    if (pParent == nullptr)
        return nullptr;
    // The visible control of the same alignment whose edge touches the splitter's near side.
    for (int i = 0; i < pParent->ControlCount(); ++i) {
        TControl* pControl = pParent->Controls(i);
        // Only a visible control with the splitter's own alignment can be its neighbour.
        if (pControl == this || !pControl->Visible() || pControl->Align() != Align())
            continue;
        bool bTouches = false;
        switch (Align()) {
        case alLeft:
            // The edges must meet exactly: a control at Left 0 with Width 120 belongs to a
            // splitter at Left 120, not 121.
            bTouches = pControl->Left() + pControl->Width() == Left();
            break;
        case alRight:
            bTouches = pControl->Left() == Left() + Width();
            break;
        case alTop:
            bTouches = pControl->Top() + pControl->Height() == Top();
            break;
        case alBottom:
            bTouches = pControl->Top() == Top() + Height();
            break;
        default:
            break;
        }
        // The first match in the parent's order wins. Alignments other than the four sides match
        // nothing, and then no drag starts.
        if (bTouches)
            return pControl;
    }
    return nullptr;
}

// Limits the size to what the neighbour and the remaining space allow, then lays the parent out
// again.
void TSplitter::ResizeControl(TControl* pControl, int nSize)
{
    TWinControl* pParent = Parent();
    if (pParent == nullptr || pControl == nullptr)
        return;
    bool bHorizontal = Align() == alTop || Align() == alBottom;
    int nMin
        = std::max(MinSize, bHorizontal ? pControl->Constraints.MinHeight : pControl->Constraints.MinWidth);
    int nCurrent = bHorizontal ? pControl->Height() : pControl->Width();
    // The space left to the control that fills the rest keeps MinSize and its own constraint.
    int nMax = INT_MAX;
    for (int i = 0; i < pParent->ControlCount(); ++i) {
        TControl* pRest = pParent->Controls(i);
        if (pRest->Align() != alClient || !pRest->Visible())
            continue;
        int nRestMin
            = std::max(MinSize, bHorizontal ? pRest->Constraints.MinHeight : pRest->Constraints.MinWidth);
        // The control can grow by what the client control can give up: at 100 now, with 300 beside
        // it of which 30 must stay, the limit is 370.
        nMax = nCurrent + (bHorizontal ? pRest->Height() : pRest->Width()) - nRestMin;
        break;
    }
    // INT_MAX still here means no visible alClient control was found; the limit is then the
    // parent's client size less the bar, such as 400 - 3 = 397.
    if (nMax == INT_MAX)
        nMax = (bHorizontal ? pParent->ClientHeight() : pParent->ClientWidth())
            - (bHorizontal ? Height() : Width());
    nSize = std::min(nSize, nMax);
    // Applied after the upper limit, so the minimum wins when the two conflict: limits of 30 and
    // 20 give 30.
    nSize = std::max(nSize, nMin);
    if (nSize == nCurrent)
        return;
    if (bHorizontal)
        pControl->SetHeight(nSize);
    else
        pControl->SetWidth(nSize);
    pParent->Realign();
}
