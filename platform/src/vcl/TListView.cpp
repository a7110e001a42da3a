// List views in report style over a QTreeWidget, with their rows and columns.
#include <QHeaderView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

// The first column's icon is drawn at the cell's left edge, at the list's icon size, as the
// report view of the original does: the style's own item drawing puts it a few pixels in, where
// a column as wide as the icon (and its grid line) would cover the icon's right edge.
class VclListIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option passed in is const and not yet filled from the model, so a copy is completed
        // with the cell's text, icon and state.
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QIcon icon = item.icon;
        if (icon.isNull()) {
            QStyledItemDelegate::paint(pPainter, option, index);
            return;
        }
        // The icon is taken out of the copy before the style draws the cell, or it would appear
        // twice: once where the style puts it and once at the left edge.
        item.icon = QIcon();
        item.features &= ~QStyleOptionViewItem::HasDecoration;
        item.decorationSize = QSize(0, 0);
        const QWidget* pWidget = item.widget;
        QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
        pStyle->drawControl(QStyle::CE_ItemViewItem, &item, pPainter, pWidget);
        const auto* pView = qobject_cast<const QAbstractItemView*>(pWidget);
        // The view's icon size follows the image list (see RefreshAll); the option's own size
        // serves only when the widget is not an item view.
        const QSize size = pView ? pView->iconSize() : option.decorationSize;
        const QPixmap pixmap = icon.pixmap(size);
        // The icon is centred in height: a 16 pixel pixmap in a row 20 high starts 2 pixels below
        // the row's top.
        pPainter->drawPixmap(
            option.rect.left(), option.rect.top() + (option.rect.height() - pixmap.height()) / 2, pixmap);
    }
};

// A report-style list with grid lines between rows and columns.
class VclListViewWidget : public QTreeWidget {
public:
    explicit VclListViewWidget(TListView* pOwner)
        : m_pOwner(pOwner)
    {
        // The tree is used as a flat table: no branch marks, nothing to expand, whole rows
        // selected one at a time.
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setAllColumnsShowFocus(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Row n of the widget has to show item n of the list view, because RefreshItem finds the
        // row by the item's index. Sorting by the widget itself would break that; AlphaSort orders
        // the items instead.
        setSortingEnabled(false);
        header()->setSectionsMovable(false);
        header()->setStretchLastSection(false);
        // The view does not take ownership of a delegate, so the widget is given as its parent and
        // deletes it. Only column 0 needs it, as RefreshItem sets icons nowhere else.
        setItemDelegateForColumn(0, new VclListIconDelegate(this));
    }

    TListView* m_pOwner;

protected:
    void drawRow(
        QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is painted first, so that the grid lines lie on top of its background and
        // selection.
        QTreeWidget::drawRow(pPainter, option, index);
        if (m_pOwner == nullptr || !m_pOwner->GridLines)
            return;
        // The same painter goes on to draw other rows, so the pen is put back afterwards.
        pPainter->save();
        pPainter->setPen(VclQColor(clSilver));
        QRect row = option.rect;
        pPainter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
        for (int i = 0; i < header()->count(); ++i) {
            // The line takes the column's last pixel: a section at 100 that is 50 wide gets it at
            // x = 149. The viewport position already allows for horizontal scrolling.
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
    // A change to the sub-items redraws the row at once. The owner is used without a test here and
    // in the setters, so an item needs a list view that is not null.
    m_subItems.OnChange = [this] { m_pOwner->RefreshItem(this); };
}

TListItem::~TListItem()
{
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

int TListItem::Index() const
{
    // The position is searched for rather than stored, so sorting and deleting need no
    // renumbering. An item that is not in the list gives -1.
    for (int i = 0; i < m_pOwner->ItemCount(); ++i)
        if (m_pOwner->Item(i) == this)
            return i;
    return -1;
}

void TListColumn::SetCaption(const AnsiString& sCaption)
{
    m_sCaption = sCaption;
    // A column has no owner until AddColumn sets it; before that the setters only store the value.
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
        m_pOwner->RefreshColumns();
        // RefreshColumns aligns the header only; the cells carry their own alignment, which
        // RefreshItem sets for each row.
        m_pOwner->RefreshAll();
    }
}

TListView::TListView(TComponent* pOwner)
    : TWinControl(pOwner)
{
    m_pList = new VclListViewWidget(this);
    SetWidget(m_pList);
    QObject::connect(m_pList, &QObject::destroyed, [this] { m_pList = nullptr; });
}

TListView::~TListView()
{
    if (m_pList)
        m_pList->m_pOwner = nullptr;
    // The callback captures this view, so it is taken off the image list before the view goes
    // away.
    if (m_pSmallImages)
        m_pSmallImages->OnChange = nullptr;
}

TListColumn* TListView::AddColumn()
{
    auto pColumn = std::make_unique<TListColumn>();
    pColumn->m_pOwner = this;
    // The index is read before the column is appended, so the first column gets 0.
    pColumn->m_nIndex = ColumnCount();
    m_lColumns.push_back(std::move(pColumn));
    RefreshColumns();
    // The vector holds pointers to the columns, so the address returned stays valid when more
    // columns are added.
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
    // The item and its empty row are both appended before RefreshItem runs: it looks up the item's
    // index and then the row at that index, and does nothing if either is lacking.
    m_lItems.push_back(std::make_unique<TListItem>(this));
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
    // Taking the row out of the tree hands its ownership to the caller, hence the delete. Item and
    // row go together, which keeps the later indexes matched.
    if (m_pList)
        delete m_pList->takeTopLevelItem(nIndex);
}

void TListView::ClearItems()
{
    m_lItems.clear();
    // This removes the rows but leaves the header, so the columns remain.
    if (m_pList)
        m_pList->clear();
}

void TListView::SetSmallImages(TImageList* pImages)
{
    // The former image list must stop calling this view before the pointer to it is replaced.
    if (m_pSmallImages)
        m_pSmallImages->OnChange = nullptr;
    m_pSmallImages = pImages;
    if (m_pSmallImages) {
        m_pSmallImages->OnChange = [this] { RefreshAll(); };
        if (m_pList)
            m_pList->setIconSize(QSize(m_pSmallImages->Width(), m_pSmallImages->Height()));
    }
    RefreshAll();
}

void TListView::AlphaSort()
{
    auto compare = [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
        // A handler that leaves nCompare at 0 declares the two items equal, and the stable sort
        // then keeps their order. A negative result puts a before b.
        int nCompare = 0;
        if (OnCompare)
            OnCompare(this, a.get(), b.get(), 0, nCompare);
        else
            nCompare = a->Caption().CompareNoCase(b->Caption());
        return nCompare < 0;
    };
    std::stable_sort(m_lItems.begin(), m_lItems.end(), compare);
    // Only the items were reordered; the rows stay in place and are filled again from the items
    // now at their indexes.
    RefreshAll();
}

void TListView::RefreshColumns()
{
    if (m_pList == nullptr)
        return;
    // At least one column is kept, so that captions have a cell even before a column is added.
    m_pList->setColumnCount(std::max(ColumnCount(), 1));
    auto* pHeader = m_pList->headerItem();
    for (int i = 0; i < ColumnCount(); ++i) {
        const TListColumn* pColumn = Column(i);
        pHeader->setText(i, VclToQt(pColumn->Caption()));
        pHeader->setTextAlignment(i, QtAlignment(pColumn->Alignment()));
        // A negative width, such as -1, is shown as 50 pixels; the column itself keeps the value
        // it was given.
        m_pList->setColumnWidth(i, pColumn->Width() < 0 ? 50 : pColumn->Width());
    }
}

void TListView::RefreshItem(TListItem* pItem)
{
    if (m_pList == nullptr)
        return;
    int nIndex = pItem->Index();
    QTreeWidgetItem* pRow = m_pList->topLevelItem(nIndex);
    // An item outside the list has index -1, for which the tree has no row.
    if (pRow == nullptr)
        return;
    int nColumns = std::max(ColumnCount(), 1);
    pRow->setText(0, VclToQt(pItem->Caption()));
    // Sub-item i - 1 goes to column i. With three columns and one sub-item, column 1 shows it and
    // column 2 is set to blank, which also wipes a text left from before.
    for (int i = 1; i < nColumns; ++i)
        pRow->setText(
            i, i - 1 < pItem->SubItems()->Count() ? VclToQt((*pItem->SubItems())[i - 1]) : QString());
    for (int i = 0; i < ColumnCount(); ++i)
        pRow->setTextAlignment(i, QtAlignment(Column(i)->Alignment()));
    // Get gives null for an index out of range, so an image index of -1 means no icon.
    const TBitmap* pImage = m_pSmallImages ? m_pSmallImages->Get(pItem->ImageIndex()) : nullptr;
    pRow->setIcon(0, pImage ? QIcon(QPixmap::fromImage(VclToQImage(*pImage))) : QIcon());
}

void TListView::RefreshAll()
{
    if (m_pList == nullptr)
        return;
    // The image list calls this method after its SetSize too, so the icon size is read again here.
    if (m_pSmallImages)
        m_pList->setIconSize(QSize(m_pSmallImages->Width(), m_pSmallImages->Height()));
    for (auto& pItem : m_lItems)
        RefreshItem(pItem.get());
}
