// Page controls and tab sheets, the status bar and the list view.
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// ---- page controls ---------------------------------------------------------------------------
TPageControl::TPageControl(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pTabs = new QTabWidget;
    pTabs->setUsesScrollButtons(true);
    SetWidget(pTabs);
    // Qt emits currentChanged for changes made by code too, including the first tab added and the
    // removal of the current one, so OnChange is not limited to clicks by the user.
    QObject::connect(pTabs, &QTabWidget::currentChanged, [this](int) {
        if (OnChange)
            VclGuard([&] { OnChange(this); });
    });
}

// The sheets are not deleted here, only let go: a sheet destroyed later finds a null page control
// and does not call RemovePage on a control that is gone.
TPageControl::~TPageControl()
{
    for (TTabSheet* pPage : m_lPages)
        pPage->m_pPageControl = nullptr;
    m_lPages.clear();
}

// Answers null for any index out of range; ActivePage relies on this when ActivePageIndex gives
// -1.
TTabSheet* TPageControl::Pages(int nIndex) const
{
    if (nIndex < 0 || nIndex >= PageCount())
        return nullptr;
    return m_lPages[static_cast<size_t>(nIndex)];
}

TTabSheet* TPageControl::ActivePage() const
{
    return Pages(ActivePageIndex());
}

// Compares widgets instead of using the tab widget's own index: a sheet without a widget is in
// m_lPages but has no tab, so the two numberings can differ.
int TPageControl::ActivePageIndex() const
{
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs == nullptr)
        return -1;
    QWidget* pCurrent = pTabs->currentWidget();
    for (int i = 0; i < PageCount(); ++i)
        if (m_lPages[static_cast<size_t>(i)]->Widget() == pCurrent)
            return i;
    return -1;
}

// Ignores null and sheets that belong to another control. A real change of tab comes back through
// currentChanged and so fires OnChange.
void TPageControl::SetActivePage(TTabSheet* pPage)
{
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs && pPage && pPage->m_pPageControl == this && pPage->Widget())
        pTabs->setCurrentWidget(pPage->Widget());
}

void TPageControl::InsertPage(TTabSheet* pPage)
{
    // The list is filled before the tab is added: the first addTab emits currentChanged at once,
    // and an OnChange handler asking for ActivePage must already find the sheet.
    m_lPages.push_back(pPage);
    if (auto* pTabs = static_cast<QTabWidget*>(Widget()))
        if (pPage->Widget())
            pTabs->addTab(pPage->Widget(), VclToQt(pPage->Caption()));
}

// Leaves the sheet's m_pPageControl as it is; the callers, SetPageControl and the sheet's
// destructor, deal with it. The sheet leaves the list first, so an OnChange fired by removeTab no
// longer sees it among the pages.
void TPageControl::RemovePage(TTabSheet* pPage)
{
    m_lPages.erase(std::remove(m_lPages.begin(), m_lPages.end(), pPage), m_lPages.end());
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs && pPage->Widget()) {
        int nIndex = pTabs->indexOf(pPage->Widget());
        if (nIndex >= 0)
            pTabs->removeTab(nIndex);
        // removeTab does not delete the page or give it up as a child; without this the tab widget
        // would still own it and delete it along with itself.
        pPage->Widget()->setParent(nullptr);
    }
}

// A page's widget: the tab widget sizes it; the sheet follows.
class VclPageWidget : public QWidget {
public:
    explicit VclPageWidget(TTabSheet* pOwner)
        : m_pOwner(pOwner)
    {
    }

    // Set to null by the sheet's destructor, as the widget can outlive the sheet; resizeEvent
    // checks it.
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
    // The widget is cut off first, so that a resize caused by the removal below cannot call into a
    // sheet that is being destroyed.
    if (auto* pPage = static_cast<VclPageWidget*>(Widget()))
        pPage->m_pOwner = nullptr;
    if (m_pPageControl)
        m_pPageControl->RemovePage(this);
}

void TTabSheet::PageResized(int nLeft, int nTop, int nWidth, int nHeight)
{
    BoundsFromWidget(nLeft, nTop, nWidth, nHeight);
}

void TTabSheet::SetPageControl(TPageControl* pPageControl)
{
    // Setting the same control again must do nothing: otherwise the sheet would be removed and
    // added anew, which moves its tab to the end.
    if (pPageControl == m_pPageControl)
        return;
    if (m_pPageControl)
        m_pPageControl->RemovePage(this);
    // Set before InsertPage, since adding the tab can fire OnChange, and SetActivePage called from
    // there accepts only sheets whose m_pPageControl is already this control.
    m_pPageControl = pPageControl;
    if (m_pPageControl)
        m_pPageControl->InsertPage(this);
}

// The position in the control's list of sheets, found by search; -1 when the sheet is on no
// control.
int TTabSheet::PageIndex() const
{
    if (m_pPageControl == nullptr)
        return -1;
    for (int i = 0; i < m_pPageControl->PageCount(); ++i)
        if (m_pPageControl->Pages(i) == this)
            return i;
    return -1;
}

// With no control there is no tab to rename, and nothing is lost: InsertPage reads the caption
// when the tab is made.
void TTabSheet::CaptionChanged()
{
    if (m_pPageControl == nullptr || Widget() == nullptr)
        return;
    if (auto* pTabs = static_cast<QTabWidget*>(m_pPageControl->Widget())) {
        int nIndex = pTabs->indexOf(Widget());
        if (nIndex >= 0)
            pTabs->setTabText(nIndex, VclToQt(Caption()));
    }
}

// ---- status bar ------------------------------------------------------------------------------
class VclStatusWidget : public QWidget {
public:
    explicit VclStatusWidget(TStatusBar* pOwner)
        : m_pOwner(pOwner)
    {
    }

    TStatusBar* m_pOwner;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VclQColor(clBtnFace));
        // One sunken panel over the whole bar, with the text inside it.
        QRect panel = rect().adjusted(0, 2, -1, -1);
        // For a bar of 200 by 20 the panel spans x 0 to 198 and y 2 to 18, which leaves the top
        // two rows, the last row and the last column in the face colour.
        painter.setPen(VclQColor(clBtnShadow));
        painter.drawLine(panel.topLeft(), panel.topRight());
        painter.drawLine(panel.topLeft(), panel.bottomLeft());
        // The light edges come second and take the bottom left and top right corners from the dark
        // ones.
        painter.setPen(VclQColor(clBtnHighlight));
        painter.drawLine(panel.bottomLeft(), panel.bottomRight());
        painter.drawLine(panel.topRight(), panel.bottomRight());
        if (m_pOwner) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(panel.adjusted(3, 1, -2, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, VclToQt(m_pOwner->SimpleText()));
        }
    }
};

TStatusBar::TStatusBar(TComponent* pOwner)
    : TWinControl(pOwner)
{
    SetWidget(new VclStatusWidget(this));
}

TStatusBar::~TStatusBar()
{
    // The widget may still be painted after the bar is gone; with a null owner it draws the empty
    // panel.
    if (auto* pStatus = static_cast<VclStatusWidget*>(Widget()))
        pStatus->m_pOwner = nullptr;
}

void TStatusBar::SetSimpleText(const AnsiString& sText)
{
    // Stored before the update, because the widget keeps no copy and reads SimpleText each time it
    // paints.
    m_sSimpleText = sText;
    if (Widget())
        Widget()->update();
}

// ---- list views ------------------------------------------------------------------------------
// A report-style list with grid lines between rows and columns.
class VclListViewWidget : public QTreeWidget {
public:
    explicit VclListViewWidget(TListView* pOwner)
        : m_pOwner(pOwner)
    {
        setRootIsDecorated(false);
        setItemsExpandable(false);
        // Lets Qt measure one row and use its height for all, instead of asking every item.
        setUniformRowHeights(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setAllColumnsShowFocus(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Row n of the widget must stand for m_lItems[n]. If Qt sorted the rows by itself,
        // RefreshItem would write into the wrong ones; AlphaSort orders the items instead.
        setSortingEnabled(false);
        header()->setSectionsMovable(false);
        header()->setStretchLastSection(false);
    }

    TListView* m_pOwner;

protected:
    void drawRow(
        QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is painted first, so that the grid lines lie over its background and selection.
        QTreeWidget::drawRow(pPainter, option, index);
        if (m_pOwner == nullptr || !m_pOwner->GridLines)
            return;
        // The same painter goes on to the other rows, so the pen is put back afterwards.
        pPainter->save();
        pPainter->setPen(VclQColor(clSilver));
        QRect row = option.rect;
        pPainter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
        for (int i = 0; i < header()->count(); ++i) {
            // The last pixel of each column, in viewport coordinates, so the lines follow
            // horizontal scrolling. A first column 50 wide gives x = 49, or 29 when scrolled by
            // 20.
            int x = header()->sectionViewportPosition(i) + header()->sectionSize(i) - 1;
            pPainter->drawLine(x, row.top(), x, row.bottom());
        }
        pPainter->restore();
    }
};

namespace {

Qt::Alignment QtAlignment(TAlignment nAlignment)
{
    switch (nAlignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TListItem::TListItem(TListView* pOwner)
    : m_pOwner(pOwner)
{
    // A change in the sub-items redraws the row just as a new caption does. The callback holds
    // this item's address, which stays valid because the list keeps its items by unique_ptr.
    m_subItems.OnChange = [this] { m_pOwner->RefreshItem(this); };
}

TListItem::~TListItem()
{
    // Keeps the string list from calling RefreshItem for an item that is being destroyed.
    m_subItems.OnChange = nullptr;
}

void TListItem::SetCaption(const AnsiString& sCaption)
{
    m_sCaption = sCaption;
    m_pOwner->RefreshItem(this);
}

void TListItem::SetImageIndex(int nIndex)
{
    m_nImageIndex = nIndex;
    m_pOwner->RefreshItem(this);
}

// Searched for on each call instead of stored, so deleting and sorting need no renumbering.
// Answers -1 while the item is not in the list, as during its construction.
int TListItem::Index() const
{
    for (int i = 0; i < m_pOwner->ItemCount(); ++i)
        if (m_pOwner->Item(i) == this)
            return i;
    return -1;
}

void TListColumn::SetCaption(const AnsiString& sCaption)
{
    m_sCaption = sCaption;
    // A column without an owner only stores the value; AddColumn sets the owner and then
    // refreshes.
    if (m_pOwner)
        m_pOwner->RefreshColumns();
}

void TListColumn::SetWidth(int nWidth)
{
    m_nWidth = nWidth;
    if (m_pOwner)
        m_pOwner->RefreshColumns();
}

void TListColumn::SetAlignment(TAlignment nAlignment)
{
    m_nAlignment = nAlignment;
    if (m_pOwner) {
        // Alignment is kept in the header and also in each row's cells, so both are refreshed;
        // caption and width concern the header alone.
        m_pOwner->RefreshColumns();
        m_pOwner->RefreshAll();
    }
}

TListView::TListView(TComponent* pOwner)
    : TWinControl(pOwner)
{
    m_pList = new VclListViewWidget(this);
    SetWidget(m_pList);
    // Qt deletes a widget together with its parent, which can happen before this object goes.
    // Clearing the pointer turns the later refreshes into no-ops.
    QObject::connect(m_pList, &QObject::destroyed, [this] { m_pList = nullptr; });
}

TListView::~TListView()
{
    if (m_pList)
        m_pList->m_pOwner = nullptr;
    // The image list is not owned here and may live on; its callback holds this view's address and
    // must not fire after this point.
    if (m_pSmallImages)
        m_pSmallImages->OnChange = nullptr;
}

TListColumn* TListView::AddColumn()
{
    auto pColumn = std::make_unique<TListColumn>();
    pColumn->m_pOwner = this;
    // Taken before the column is appended, so it equals the column's position: 0 for the first.
    pColumn->m_nIndex = ColumnCount();
    m_lColumns.push_back(std::move(pColumn));
    RefreshColumns();
    return m_lColumns.back().get();
}

TListColumn* TListView::Column(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ColumnCount())
        return nullptr;
    return m_lColumns[static_cast<size_t>(nIndex)].get();
}

TListItem* TListView::AddItem()
{
    m_lItems.push_back(std::make_unique<TListItem>(this));
    // The item and its row are both appended at the end and so share an index, which RefreshItem
    // needs to find the row.
    if (m_pList)
        m_pList->addTopLevelItem(new QTreeWidgetItem);
    RefreshItem(m_lItems.back().get());
    return m_lItems.back().get();
}

TListItem* TListView::Item(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemCount())
        return nullptr;
    return m_lItems[static_cast<size_t>(nIndex)].get();
}

void TListView::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= ItemCount())
        return;
    m_lItems.erase(m_lItems.begin() + nIndex);
    // takeTopLevelItem removes the row and hands its ownership to the caller, hence the delete.
    // Item and row must go together, or all later rows would show the wrong items.
    if (m_pList)
        delete m_pList->takeTopLevelItem(nIndex);
}

void TListView::ClearItems()
{
    m_lItems.clear();
    // Removes the rows only; the header and its columns stay.
    if (m_pList)
        m_pList->clear();
}

void TListView::SetSmallImages(TImageList* pImages)
{
    // The former image list is unhooked first, so that its changes no longer refresh this view.
    if (m_pSmallImages)
        m_pSmallImages->OnChange = nullptr;
    m_pSmallImages = pImages;
    if (m_pSmallImages) {
        m_pSmallImages->OnChange = [this] { RefreshAll(); };
        if (m_pList)
            m_pList->setIconSize(QSize(m_pSmallImages->Width(), m_pSmallImages->Height()));
    }
    // Also needed for null: RefreshItem then sets an empty icon on each row and so clears the old
    // ones.
    RefreshAll();
}

void TListView::AlphaSort()
{
    // A negative result puts a before b. A handler that leaves nCompare at 0 declares the two
    // equal, and the stable sort then keeps their present order.
    auto compare = [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
        int nCompare = 0;
        if (OnCompare)
            OnCompare(this, a.get(), b.get(), 0, nCompare);
        else
            nCompare = a->Caption().CompareNoCase(b->Caption());
        return nCompare < 0;
    };
    std::stable_sort(m_lItems.begin(), m_lItems.end(), compare);
    // Only m_lItems was reordered. The rows stay where they are and have their contents rewritten
    // to match.
    RefreshAll();
}

void TListView::RefreshColumns()
{
    if (m_pList == nullptr)
        return;
    // At least one column, so that captions show even before any column has been added.
    m_pList->setColumnCount(std::max(ColumnCount(), 1));
    auto* pHeader = m_pList->headerItem();
    for (int i = 0; i < ColumnCount(); ++i) {
        const TListColumn* pColumn = Column(i);
        pHeader->setText(i, VclToQt(pColumn->Caption()));
        pHeader->setTextAlignment(i, QtAlignment(pColumn->Alignment()));
        // A negative width stands for the default of 50 pixels: -1 gives 50, while 80 stays 80.
        m_pList->setColumnWidth(i, pColumn->Width() < 0 ? 50 : pColumn->Width());
    }
}

void TListView::RefreshItem(TListItem* pItem)
{
    if (m_pList == nullptr)
        return;
    // An item not yet in the list has index -1, for which topLevelItem answers null, and the
    // refresh ends there.
    int nIndex = pItem->Index();
    QTreeWidgetItem* pRow = m_pList->topLevelItem(nIndex);
    if (pRow == nullptr)
        return;
    int nColumns = std::max(ColumnCount(), 1);
    pRow->setText(0, VclToQt(pItem->Caption()));
    // Column 0 is the caption, so column i shows sub-item i - 1. With three columns and one
    // sub-item, column 1 gets it and column 2 is blanked; the blank must be written, as the row
    // may hold another item's text after a sort.
    for (int i = 1; i < nColumns; ++i)
        pRow->setText(
            i, i - 1 < pItem->SubItems()->Count() ? VclToQt((*pItem->SubItems())[i - 1]) : QString());
    for (int i = 0; i < ColumnCount(); ++i)
        pRow->setTextAlignment(i, QtAlignment(Column(i)->Alignment()));
    const TBitmap* pImage = m_pSmallImages ? m_pSmallImages->Get(pItem->ImageIndex()) : nullptr;
    // An empty icon is set on purpose when there is no image, to remove one shown earlier.
    pRow->setIcon(0, pImage ? QIcon(QPixmap::fromImage(VclToQImage(*pImage))) : QIcon());
}

void TListView::RefreshAll()
{
    if (m_pList == nullptr)
        return;
    // Read again each time, because this also runs when the image list reports a change, and its
    // size may be what changed.
    if (m_pSmallImages)
        m_pList->setIconSize(QSize(m_pSmallImages->Width(), m_pSmallImages->Height()));
    for (auto& pItem : m_lItems)
        RefreshItem(pItem.get());
}
