// Page controls: tabbed pages over a QTabWidget.
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "VclQt.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

TPageControl::TPageControl(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pTabs = new QTabWidget;
    pTabs->setUsesScrollButtons(true);
    SetWidget(pTabs);
    QObject::connect(pTabs, &QTabWidget::currentChanged, [this](int) {
        if (OnChange)
            VclGuard([&] { OnChange(this); });
    });
}

TPageControl::~TPageControl()
{
    for (TTabSheet* pPage : m_lPages)
        pPage->m_pPageControl = nullptr;
    m_lPages.clear();
}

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

void TPageControl::SetActivePage(TTabSheet* pPage)
{
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs && pPage && pPage->m_pPageControl == this && pPage->Widget())
        pTabs->setCurrentWidget(pPage->Widget());
}

void TPageControl::InsertPage(TTabSheet* pPage)
{
    m_lPages.push_back(pPage);
    if (auto* pTabs = static_cast<QTabWidget*>(Widget()))
        if (pPage->Widget())
            pTabs->addTab(pPage->Widget(), VclToQt(pPage->Caption()));
}

void TPageControl::RemovePage(TTabSheet* pPage)
{
    m_lPages.erase(std::remove(m_lPages.begin(), m_lPages.end(), pPage), m_lPages.end());
    auto* pTabs = static_cast<QTabWidget*>(Widget());
    if (pTabs && pPage->Widget()) {
        int nIndex = pTabs->indexOf(pPage->Widget());
        if (nIndex >= 0)
            pTabs->removeTab(nIndex);
        pPage->Widget()->setParent(nullptr);
    }
}
