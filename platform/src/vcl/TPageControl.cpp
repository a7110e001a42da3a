// Page controls: tabbed pages over a QTabWidget.
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// The tab widget. Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up go to the next or
// previous page that shows a tab, as the original does (Qt's own keys would reach pages without
// one); with no other such page they do nothing.
class VclTabWidget : public QTabWidget {
protected:
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        const bool bCtrl = (pEvent->modifiers() & Qt::ControlModifier) != 0;
        int nStep = 0;
        if (bCtrl && (pEvent->key() == Qt::Key_Tab || pEvent->key() == Qt::Key_PageDown))
            nStep = (pEvent->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        else if (bCtrl && (pEvent->key() == Qt::Key_Backtab || pEvent->key() == Qt::Key_PageUp))
            nStep = -1;
        if (nStep == 0) {
            QTabWidget::keyPressEvent(pEvent);
            return;
        }
        pEvent->accept();
        const int nCount = count();
        int nTab = currentIndex();
        for (int nPass = 1; nPass < nCount; ++nPass) {
            nTab = (nTab + nStep + nCount) % nCount;
            if (isTabVisible(nTab) && isTabEnabled(nTab)) {
                setCurrentIndex(nTab);
                return;
            }
        }
    }
};

} // namespace

TPageControl::TPageControl(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pTabs = new VclTabWidget;
    pTabs->setUsesScrollButtons(true);
    SetWidget(pTabs);
    QObject::connect(pTabs, &QTabWidget::currentChanged, [this](int nTab) {
        if (m_bByCode)
            return;
        // A handler's exception leaves the active page where it was.
        if (!VclGuard([&] { UserChanged(nTab); }))
            ShowActive();
    });
}

TPageControl::~TPageControl()
{
    for (TTabSheet* pPage : m_lPages)
        pPage->m_pPageControl = nullptr;
    m_lPages.clear();
    m_pActive = nullptr;
}

TTabSheet* TPageControl::Pages(int nIndex) const
{
    if (nIndex < 0 || nIndex >= PageCount())
        return nullptr;
    return m_lPages[static_cast<size_t>(nIndex)];
}

TTabSheet* TPageControl::ActivePage() const
{
    return m_pActive;
}

int TPageControl::ActivePageIndex() const
{
    for (int i = 0; i < PageCount(); ++i)
        if (m_lPages[static_cast<size_t>(i)] == m_pActive)
            return i;
    return -1;
}

void TPageControl::SetActivePage(TTabSheet* pPage)
{
    if (pPage == nullptr || pPage->m_pPageControl != this)
        return;
    m_pActive = pPage;
    ShowActive();
}

void TPageControl::UserChanged(int nTab)
{
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs == nullptr)
        return;
    TTabSheet* pPage = nullptr;
    for (TTabSheet* p : m_lPages)
        if (p->Widget() && p->Widget() == pTabs->widget(nTab))
            pPage = p;
    if (pPage == nullptr || pPage == m_pActive)
        return;
    // A page without a tab is reached by code only (Qt's tab keys would step onto it).
    if (!pPage->TabVisible()) {
        ShowActive();
        return;
    }
    bool bAllow = true;
    if (OnChanging)
        OnChanging(this, bAllow);
    if (!bAllow) {
        ShowActive();
        return;
    }
    m_pActive = pPage;
    ShowActive();
    if (OnChange)
        OnChange(this);
}

void TPageControl::ShowActive()
{
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs == nullptr)
        return;
    bool bByCode = m_bByCode;
    m_bByCode = true;
    bool bAnyTab = false;
    for (TTabSheet* pPage : m_lPages) {
        if (pPage->Widget() == nullptr)
            continue;
        int nTab = pTabs->indexOf(pPage->Widget());
        if (nTab >= 0 && pTabs->isTabVisible(nTab) != pPage->TabVisible())
            pTabs->setTabVisible(nTab, pPage->TabVisible());
        bAnyTab = bAnyTab || pPage->TabVisible();
    }
    // With pages but no visible tab the pages fill the control, drawn without the tabs' frame.
    bool bTabRow = bAnyTab || m_lPages.empty();
    pTabs->tabBar()->setVisible(bTabRow);
    pTabs->setDocumentMode(!bTabRow);
    // Hiding a tab moves the widget's current page: the active page stays.
    if (m_pActive && m_pActive->Widget() && pTabs->currentWidget() != m_pActive->Widget())
        pTabs->setCurrentWidget(m_pActive->Widget());
    m_bByCode = bByCode;
}

void TPageControl::InsertPage(TTabSheet* pPage)
{
    m_lPages.push_back(pPage);
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs && pPage->Widget()) {
        bool bByCode = m_bByCode;
        m_bByCode = true;
        pTabs->addTab(pPage->Widget(), VclToQt(pPage->Caption()));
        m_bByCode = bByCode;
    }
    // The first page becomes the active one.
    if (m_pActive == nullptr)
        m_pActive = pPage;
    ShowActive();
}

void TPageControl::RemovePage(TTabSheet* pPage)
{
    m_lPages.erase(std::remove(m_lPages.begin(), m_lPages.end(), pPage), m_lPages.end());
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    bool bByCode = m_bByCode;
    m_bByCode = true;
    if (pTabs && pPage->Widget()) {
        int nIndex = pTabs->indexOf(pPage->Widget());
        if (nIndex >= 0)
            pTabs->removeTab(nIndex);
        pPage->Widget()->setParent(nullptr);
    }
    m_bByCode = bByCode;
    if (m_pActive == pPage) {
        // The page the widget shows now takes its place.
        m_pActive = nullptr;
        for (TTabSheet* p : m_lPages)
            if (pTabs && p->Widget() && p->Widget() == pTabs->currentWidget())
                m_pActive = p;
        if (m_pActive == nullptr && !m_lPages.empty())
            m_pActive = m_lPages.front();
    }
    ShowActive();
}

void TPageControl::TabVisibilityChanged(TTabSheet*)
{
    ShowActive();
}
