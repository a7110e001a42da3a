// Tab sheets: the pages of a page control.
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// A page's widget: the tab widget sizes it; the sheet follows.
class VclPageWidget : public QWidget {
public:
    explicit VclPageWidget(TTabSheet* pOwner)
        : m_pOwner(pOwner)
    {
    }

    // Null once the sheet is being destroyed; the widget may still get resize events after that.
    TTabSheet* m_pOwner;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pOwner)
            m_pOwner->PageResized(x(), y(), width(), height());
    }
};

TTabSheet::TTabSheet(TComponent* pOwner)
    : TWinControl(pOwner)
{
    SetWidget(new VclPageWidget(this));
}

TTabSheet::~TTabSheet()
{
    // The page is cut off from the sheet first, so a resize during RemovePage cannot call into a
    // half-destroyed sheet.
    if (auto* pPage = static_cast<VclPageWidget*>(Widget()))
        pPage->m_pOwner = nullptr;
    if (m_pPageControl)
        m_pPageControl->RemovePage(this);
}

void TTabSheet::PageResized(int nLeft, int nTop, int nWidth, int nHeight)
{
    BoundsFromWidget(nLeft, nTop, nWidth, nHeight);
}

// Moves the sheet between page controls; null only takes it out of its present one.
void TTabSheet::SetPageControl(TPageControl* pPageControl)
{
    if (pPageControl == m_pPageControl)
        return;
    if (m_pPageControl)
        m_pPageControl->RemovePage(this);
    // Stored before InsertPage, so that calls back to the sheet find the new control.
    m_pPageControl = pPageControl;
    if (m_pPageControl)
        m_pPageControl->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool bVisible)
{
    if (bVisible == m_bTabVisible)
        return;
    // Kept even without a page control, to be read once the sheet has one.
    m_bTabVisible = bVisible;
    if (m_pPageControl)
        m_pPageControl->TabVisibilityChanged(this);
}

// The position among the control's Pages, or -1 without a control.
int TTabSheet::PageIndex() const
{
    if (m_pPageControl == nullptr)
        return -1;
    for (int i = 0; i < m_pPageControl->PageCount(); ++i)
        if (m_pPageControl->Pages(i) == this)
            return i;
    return -1;
}

void TTabSheet::CaptionChanged()
{
    if (m_pPageControl == nullptr || Widget() == nullptr)
        return;
    if (auto* pTabs = static_cast<QTabWidget*>(m_pPageControl->Widget())) {
        // indexOf gives -1 for a page the tab widget does not hold at the moment; there is then no
        // tab to retitle.
        int nIndex = pTabs->indexOf(Widget());
        if (nIndex >= 0)
            pTabs->setTabText(nIndex, VclToQt(Caption()));
    }
}
