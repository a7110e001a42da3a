// Menu items over QAction and QMenu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "VclQt.h"
#include "VclShortCut.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// Keeps a tree of menu items and mirrors it into Qt, where an item is shown through one QAction:
// its submenu's, else its TAction's, else one of its own. Insert and Delete keep m_lItems and the
// child's m_pParent in step, and Attach puts the child's QAction into the parent's QMenu or the
// form's menu bar. When an item gains a submenu or another TAction, Replace swaps the shown
// QAction in place. Setters store the value here and also pass it to the QAction in use.
TMenuItem::TMenuItem(TComponent* pOwner)
    : TComponent(pOwner)
{
}

TMenuItem::~TMenuItem()
{
    // Items this one owns go first (they take themselves out of their menus), then the items
    // that others own are let go.
    DestroyComponents();
    for (TMenuItem* pChild : m_lItems)
        pChild->m_pParent = nullptr;
    m_lItems.clear();
    // Must come before the deletes below: Remove reaches Delete, which asks this item for its
    // QtAction() to take it out of the container.
    if (m_pParent)
        m_pParent->Remove(this);
    delete m_pMenu;
    delete m_pOwnAction;
}

// A caption of "-" makes the item a separator line. The line has no text: a style draws the
// text of a separator beside its line, which would show the "-".
static void ShowCaption(QAction* pAction, const AnsiString& sCaption)
{
    const bool bSeparator = sCaption == "-";
    pAction->setSeparator(bSeparator);
    pAction->setText(bSeparator ? QString() : VclToQt(sCaption));
}

QAction* TMenuItem::OwnAction()
{
    // Made on first need from the stored values. Until then the setters only store, and from then
    // on they update this QAction directly.
    if (m_pOwnAction == nullptr) {
        m_pOwnAction = new QAction;
        ShowCaption(m_pOwnAction, m_sCaption);
        m_pOwnAction->setVisible(m_bVisible);
        m_pOwnAction->setEnabled(m_bEnabled);
        m_pOwnAction->setShortcut(VclKeySequence(m_nShortCut));
        m_pOwnAction->setStatusTip(VclToQt(GetLongHint(m_sHint)));
        QObject::connect(m_pOwnAction, &QAction::triggered, [this] { Click(); });
        QObject::connect(m_pOwnAction, &QAction::hovered, [this] {
            AnsiString sHint = m_sHint;
            VclGuard([&] { Application->SetHint(sHint); });
        });
    }
    return m_pOwnAction;
}

QAction* TMenuItem::QtAction() const
{
    // The order matters: a submenu hides the TAction, and the TAction hides the item's own
    // QAction. The setters test in the same order.
    if (m_pMenu)
        return m_pMenu->menuAction();
    if (m_pAction)
        return m_pAction->Action();
    return const_cast<TMenuItem*>(this)->OwnAction();
}

// The widget that shows this item: the form's menu bar for a top-level item, the parent's menu
// otherwise; none while the item is not in a shown menu.
static QWidget* Container(const TMenuItem* pItem)
{
    TMenuItem* pParent = pItem->Parent();
    if (pParent == nullptr)
        return nullptr;
    if (pParent->Menu())
        return pParent->Menu();
    return nullptr;
}

QWidget* TMenuItem::ContainerWidget() const
{
    if (m_pParent == nullptr)
        return nullptr;
    // Children of a main menu's root sit on the form's menu bar, so there is no container until
    // the menu has a form. Other children sit in their parent's QMenu.
    if (m_pParent->m_pMainMenu && m_pParent->m_pMainMenu->m_pRoot == m_pParent)
        return m_pParent->m_pMainMenu->m_pForm ? m_pParent->m_pMainMenu->m_pForm->MenuBar() : nullptr;
    return Container(this);
}

void TMenuItem::Attach(int nIndex)
{
    QWidget* pContainer = ContainerWidget();
    if (pContainer == nullptr)
        return;
    QAction* pBefore = nullptr;
    // The item is already in the parent's list, so its next sibling is at nIndex + 1. Inserting X
    // at 1 into A, B gives A, X, B, and X goes before B at index 2. For the last item pBefore
    // stays null, which makes insertAction append.
    if (nIndex + 1 < m_pParent->Count())
        pBefore = m_pParent->m_lItems[static_cast<size_t>(nIndex + 1)]->QtAction();
    if (pBefore && !pContainer->actions().contains(pBefore))
        pBefore = nullptr;
    pContainer->insertAction(pBefore, QtAction());
}

void TMenuItem::Replace(QAction* pOld)
{
    // The item shows another QAction now (it became a submenu or got an action): put the new one
    // where the old one was.
    QWidget* pContainer = ContainerWidget();
    if (pContainer == nullptr)
        return;
    if (pOld && pContainer->actions().contains(pOld))
        pContainer->removeAction(pOld);
    // m_pParent cannot be null here, because ContainerWidget() returned a widget.
    Attach(m_pParent->IndexOf(this));
}

void TMenuItem::EnsureMenu()
{
    // The root of a main menu gets no QMenu, since its children are shown on the menu bar.
    if (m_pMenu || (m_pMainMenu && m_pMainMenu->m_pRoot == this))
        return;
    // Must be read before m_pMenu is set: after that QtAction() returns the submenu's action, and
    // Replace could not find the old one to remove.
    QAction* pOld = QtAction();
    m_pMenu = new QMenu;
    m_pMenu->setTitle(VclToQt(Caption()));
    m_pMenu->menuAction()->setVisible(m_bVisible);
    m_pMenu->menuAction()->setEnabled(m_bEnabled);
    // A submenu's own shortcut is not bound: its entries carry theirs.
    Replace(pOld);
}

AnsiString TMenuItem::Caption() const
{
    if (m_pAction && !m_pMenu)
        return m_pAction->Caption();
    return m_sCaption;
}

void TMenuItem::SetCaption(const AnsiString& sCaption)
{
    m_sCaption = sCaption;
    if (m_pMenu)
        m_pMenu->setTitle(VclToQt(sCaption));
    else if (m_pAction)
        m_pAction->SetCaption(sCaption);
    else if (m_pOwnAction) {
        ShowCaption(m_pOwnAction, sCaption);
    }
}

AnsiString TMenuItem::Hint() const
{
    return m_pAction ? m_pAction->Hint() : m_sHint;
}

void TMenuItem::SetHint(const AnsiString& sHint)
{
    m_sHint = sHint;
    if (m_pAction)
        m_pAction->SetHint(sHint);
    else if (m_pOwnAction)
        m_pOwnAction->setStatusTip(VclToQt(GetLongHint(sHint)));
}

TShortCut TMenuItem::ShortCut() const
{
    return m_pAction ? m_pAction->ShortCut() : m_nShortCut;
}

void TMenuItem::SetShortCut(TShortCut nShortCut)
{
    m_nShortCut = nShortCut;
    if (m_pMenu)
        return;
    if (m_pAction)
        m_pAction->SetShortCut(nShortCut);
    else if (m_pOwnAction)
        m_pOwnAction->setShortcut(VclKeySequence(nShortCut));
}

bool TMenuItem::Visible() const
{
    if (m_pAction && !m_pMenu)
        return m_pAction->Visible();
    return m_bVisible;
}

void TMenuItem::SetVisible(bool bVisible)
{
    // The item's own value is kept even when a TAction shows instead, because a submenu created
    // later takes its visibility from this field.
    m_bVisible = bVisible;
    if (m_pMenu)
        m_pMenu->menuAction()->setVisible(bVisible);
    else if (m_pAction)
        m_pAction->SetVisible(bVisible);
    else if (m_pOwnAction)
        m_pOwnAction->setVisible(bVisible);
}

bool TMenuItem::Enabled() const
{
    if (m_pAction && !m_pMenu)
        return m_pAction->Enabled();
    return m_bEnabled;
}

void TMenuItem::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (m_pMenu)
        m_pMenu->menuAction()->setEnabled(bEnabled);
    else if (m_pAction)
        m_pAction->SetEnabled(bEnabled);
    else if (m_pOwnAction)
        m_pOwnAction->setEnabled(bEnabled);
}

void TMenuItem::SetAction(TAction* pAction)
{
    if (pAction == m_pAction)
        return;
    // Read before m_pAction changes, so that Replace knows which QAction to take out of the
    // container.
    QAction* pOld = QtAction();
    m_pAction = pAction;
    // With a submenu the item goes on showing the menu's action, so nothing is swapped. A null
    // pAction brings back the item's own QAction, created now if it never was.
    if (m_pMenu == nullptr && pOld != QtAction())
        Replace(pOld);
}

TMenuItem* TMenuItem::Items(int nIndex) const
{
    // A bad index gives null here, while Insert and Delete throw for one.
    if (nIndex < 0 || nIndex >= Count())
        return nullptr;
    return m_lItems[static_cast<size_t>(nIndex)];
}

int TMenuItem::IndexOf(const TMenuItem* pItem) const
{
    auto it = std::find(m_lItems.begin(), m_lItems.end(), pItem);
    return it == m_lItems.end() ? -1 : static_cast<int>(it - m_lItems.begin());
}

int TMenuItem::MenuIndex() const
{
    return m_pParent ? m_pParent->IndexOf(this) : -1;
}

void TMenuItem::Add(TMenuItem* pItem)
{
    Insert(Count(), pItem);
}

void TMenuItem::Insert(int nIndex, TMenuItem* pItem)
{
    if (pItem == nullptr)
        return;
    if (nIndex < 0 || nIndex > Count())
        throw EStringListError(Format(
            "Position %d of the menu \"%s\" does not exist (it has %d items)", nIndex, Name(), Count()));
    if (pItem->m_pParent)
        pItem->m_pParent->Remove(pItem);
    // Creates this item's QMenu if it has none yet, so that Attach finds a container for the
    // child.
    EnsureMenu();
    // Both links are set before Attach, which finds the container through m_pParent and the next
    // sibling through m_lItems.
    pItem->m_pParent = this;
    m_lItems.insert(m_lItems.begin() + nIndex, pItem);
    pItem->Attach(nIndex);
}

// Only takes the item out of this menu. The object itself lives on without a parent, and its owner
// still has to destroy it.
void TMenuItem::Delete(int nIndex)
{
    if (nIndex < 0 || nIndex >= Count())
        throw EStringListError(Format(
            "Position %d of the menu \"%s\" does not exist (it has %d items)", nIndex, Name(), Count()));
    TMenuItem* pItem = m_lItems[static_cast<size_t>(nIndex)];
    // Done while m_pParent is still set, because ContainerWidget() finds the widget through it.
    if (QWidget* pContainer = pItem->ContainerWidget())
        pContainer->removeAction(pItem->QtAction());
    m_lItems.erase(m_lItems.begin() + nIndex);
    pItem->m_pParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* pItem)
{
    int nIndex = IndexOf(pItem);
    if (nIndex >= 0)
        Delete(nIndex);
}

void TMenuItem::Click()
{
    // With a TAction the click goes to its Execute, and this item's OnClick is not called.
    if (m_pAction) {
        m_pAction->Execute();
        return;
    }
    if (OnClick)
        VclGuard([&] { OnClick(this); });
}
