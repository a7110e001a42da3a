// Tree views over a QTreeWidget.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// Reads back the node address that NodeAdded stored in the item, or null for no item. It stays
// valid because NodeRemoved deletes the items before their nodes are deleted.
TTreeNode* NodeOf(const QTreeWidgetItem* pItem)
{
    return pItem ? reinterpret_cast<TTreeNode*>(pItem->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

// The tree's widget. A selection the tree refused is put back after each input event, so the
// widget never shows another node than the tree's Selected.
class VclTreeWidget : public QTreeWidget {
public:
    explicit VclTreeWidget(TTreeView* pOwner)
        : m_pOwner(pOwner)
    {
        setHeaderHidden(true);
        setColumnCount(1);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setRootIsDecorated(true);
        setUniformRowHeights(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Null once the tree view is being destroyed; the handlers then do nothing.
    TTreeView* m_pOwner;
    // Set while the tree view itself changes the widget: no user selection to report.
    bool m_bByCode = false;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        // The base class goes first, since it is what changes the selection; Resync then compares
        // the result with the tree view. The other input handlers keep the same order.
        QTreeWidget::mousePressEvent(pEvent);
        Resync();
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QTreeWidget::mouseMoveEvent(pEvent);
        Resync();
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QTreeWidget::mouseReleaseEvent(pEvent);
        Resync();
    }
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        QTreeWidget::mouseDoubleClickEvent(pEvent);
        Resync();
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        QTreeWidget::keyPressEvent(pEvent);
        Resync();
    }

private:
    // Compares nodes, not items, and leaves the widget alone if they agree. This also brings back
    // the selection when the user has cleared it, as the selection handler ignores an empty one.
    void Resync()
    {
        if (m_pOwner == nullptr)
            return;
        QList<QTreeWidgetItem*> lSelected = selectedItems();
        TTreeNode* pShown = lSelected.isEmpty() ? nullptr : NodeOf(lSelected.first());
        if (pShown != m_pOwner->Selected())
            m_pOwner->ShowSelection();
    }
};

TTreeView::TTreeView(TComponent* pOwner)
    : TWinControl(pOwner)
    , m_nodes(this)
{
    auto* pTree = new VclTreeWidget(this);
    pTree->setIndentation(m_nIndent);
    SetWidget(pTree);
    // Applies the initial value to the new widget's palette, which needs SetWidget to have run.
    SetHideSelection(HideSelection);
    QObject::connect(pTree, &QTreeWidget::itemSelectionChanged, [this, pTree] {
        // Changes made by ShowSelection, NodeAdded and NodeRemoved also raise this signal; without
        // the test they would count as the user's.
        if (pTree->m_bByCode || pTree->m_pOwner == nullptr)
            return;
        QList<QTreeWidgetItem*> lSelected = pTree->selectedItems();
        TTreeNode* pNode = lSelected.isEmpty() ? nullptr : NodeOf(lSelected.first());
        if (pNode == nullptr || pNode == m_pSelected)
            return;
        UserSelected(pNode);
    });
    // The user's expanding and collapsing is written back to the node, so that Expanded() agrees
    // with the picture.
    QObject::connect(pTree, &QTreeWidget::itemExpanded, [pTree](QTreeWidgetItem* pItem) {
        if (TTreeNode* pNode = NodeOf(pItem); pNode && !pTree->m_bByCode)
            pNode->m_bExpanded = true;
    });
    QObject::connect(pTree, &QTreeWidget::itemCollapsed, [pTree](QTreeWidgetItem* pItem) {
        if (TTreeNode* pNode = NodeOf(pItem); pNode && !pTree->m_bByCode)
            pNode->m_bExpanded = false;
    });
}

TTreeView::~TTreeView()
{
    // The widget is silenced before the nodes go, since removing items can raise signals that
    // would reach a tree view in destruction.
    if (auto* pTree = static_cast<VclTreeWidget*>(Widget())) {
        pTree->m_pOwner = nullptr;
        pTree->m_bByCode = true;
    }
    m_pSelected = nullptr;
    // Done here while the tree view is still whole, because NodeRemoved uses it; the later
    // destructor of m_nodes then finds an empty list.
    m_nodes.Clear();
}

// The user's path to a new selection: the widget has already moved, so a refusal must move it
// back. Both handlers run inside VclGuard, as this is called from a Qt signal.
void TTreeView::UserSelected(TTreeNode* pNode)
{
    bool bAllow = true;
    bool bRan = VclGuard([&] {
        if (OnChanging)
            OnChanging(this, pNode, bAllow);
    });
    // If the OnChanging handler did not run through, that counts as a refusal.
    if (!bRan || !bAllow) {
        ShowSelection();
        return;
    }
    // Set before OnChange, so that the handler reads the new node from Selected().
    m_pSelected = pNode;
    ShowSelection();
    VclGuard([&] {
        if (OnChange)
            OnChange(this, pNode);
    });
}

// The program's path: OnChanging may refuse here too, but the widget has not moved yet and needs
// no repair. Null clears the selection and also raises both events.
void TTreeView::SetSelected(TTreeNode* pNode)
{
    if (pNode == m_pSelected)
        return;
    bool bAllow = true;
    if (OnChanging)
        OnChanging(this, pNode, bAllow);
    if (!bAllow)
        return;
    m_pSelected = pNode;
    ShowSelection();
    if (OnChange)
        OnChange(this, pNode);
}

// Makes the widget show m_pSelected; it raises no events of the tree view and never changes
// m_pSelected.
void TTreeView::ShowSelection()
{
    auto* pTree = static_cast<VclTreeWidget*>(Widget());
    if (pTree == nullptr)
        return;
    // The old value is put back at the end rather than false, so that a call nested in another
    // silent change does not end the silence early.
    bool bByCode = pTree->m_bByCode;
    pTree->m_bByCode = true;
    auto* pItem = m_pSelected ? static_cast<QTreeWidgetItem*>(m_pSelected->m_pItem) : nullptr;
    if (pItem) {
        pTree->setCurrentItem(pItem);
        pTree->scrollToItem(pItem);
    } else {
        // Both are needed: the selected item and the current item are separate states in Qt.
        pTree->clearSelection();
        pTree->setCurrentItem(nullptr);
    }
    pTree->m_bByCode = bByCode;
}

void TTreeView::FullExpand()
{
    for (TTreeNode* pRoot : m_nodes.m_lRoots)
        pRoot->Expand(true);
}

void TTreeView::SetHideSelection(bool bHide)
{
    HideSelection = bHide;
    QWidget* pTree = Widget();
    if (pTree == nullptr)
        return;
    // Unfocused, the selection shows as when focused, or hides (drawn as the other rows).
    QPalette palette = pTree->palette();
    // The selected row takes the ordinary background and text colours, so it cannot be told from
    // the others while unfocused.
    if (bHide) {
        palette.setColor(
            QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
        palette.setColor(
            QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    } else {
        palette.setColor(
            QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
            palette.color(QPalette::Active, QPalette::HighlightedText));
    }
    pTree->setPalette(palette);
}

void TTreeView::SetIndent(int nIndent)
{
    m_nIndent = nIndent;
    if (auto* pTree = static_cast<QTreeWidget*>(Widget()))
        pTree->setIndentation(nIndent);
}

void TTreeView::NodeAdded(TTreeNode* pNode)
{
    auto* pTree = static_cast<VclTreeWidget*>(Widget());
    if (pTree == nullptr)
        return;
    bool bByCode = pTree->m_bByCode;
    pTree->m_bByCode = true;
    auto* pItem = new QTreeWidgetItem;
    pItem->setText(0, VclToQt(pNode->Text()));
    // The link from item to node that NodeOf follows; m_pItem below is the link back.
    pItem->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pNode)));
    auto* pParentItem = pNode->Parent() ? static_cast<QTreeWidgetItem*>(pNode->Parent()->m_pItem) : nullptr;
    if (pParentItem)
        pParentItem->addChild(pItem);
    else
        pTree->addTopLevelItem(pItem);
    pNode->m_pItem = pItem;
    // The parent may have been marked expanded while it had no children, so its item is set again
    // now that it has one.
    if (pParentItem && pNode->Parent()->Expanded())
        pParentItem->setExpanded(true);
    pTree->m_bByCode = bByCode;
}

namespace {

// Clears the selection if it is the node or lies anywhere below it; left alone, m_pSelected would
// point to a deleted node.
void ForgetItems(TTreeNode* pNode, TTreeNode** ppSelected)
{
    if (*ppSelected == pNode)
        *ppSelected = nullptr;
    for (int i = 0; i < pNode->Count(); ++i)
        ForgetItems(pNode->Item(i), ppSelected);
}

} // namespace

void TTreeView::NodeRemoved(TTreeNode* pNode)
{
    // A node that goes takes its subtree, the selection within it (no events) and their items.
    ForgetItems(pNode, &m_pSelected);
    std::function<void(TTreeNode*)> forget = [&](TTreeNode* p) {
        p->m_pItem = nullptr;
        for (TTreeNode* pChild : p->m_lChildren)
            forget(pChild);
    };
    // Read before forget sets it to null.
    auto* pItem = static_cast<QTreeWidgetItem*>(pNode->m_pItem);
    forget(pNode);
    auto* pTree = static_cast<VclTreeWidget*>(Widget());
    if (pTree == nullptr)
        return;
    bool bByCode = pTree->m_bByCode;
    pTree->m_bByCode = true;
    // Deleting the item also deletes its child items and takes it out of the widget, so only the
    // top one is deleted here.
    delete pItem;
    pTree->m_bByCode = bByCode;
}

void TTreeView::NodeChanged(TTreeNode* pNode)
{
    // The items went with the widget when it went first.
    if (Widget() == nullptr)
        return;
    if (auto* pItem = static_cast<QTreeWidgetItem*>(pNode->m_pItem))
        pItem->setText(0, VclToQt(pNode->Text()));
}

// Carries the flag from node to item, the reverse of the expand and collapse handlers; m_bByCode
// keeps those from answering.
void TTreeView::NodeExpanded(TTreeNode* pNode)
{
    auto* pTree = static_cast<VclTreeWidget*>(Widget());
    auto* pItem = static_cast<QTreeWidgetItem*>(pNode->m_pItem);
    if (pTree == nullptr || pItem == nullptr)
        return;
    bool bByCode = pTree->m_bByCode;
    pTree->m_bByCode = true;
    pItem->setExpanded(pNode->m_bExpanded);
    pTree->m_bByCode = bByCode;
}
