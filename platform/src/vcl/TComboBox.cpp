// Drop-down lists over QComboBox. The items live in the control's string list and are shown
// again after each change of it; only the user's choice (Qt's activated signal: a click in the
// list, arrow keys, the wheel) runs OnChange.
#include <QAbstractItemView>
#include <QComboBox>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

TComboBox::TComboBox(TComponent* pOwner)
    : TWinControl(pOwner)
{
    auto* pCombo = new QComboBox;
    pCombo->setEditable(false);
    pCombo->setMaxVisibleItems(8);
    SetWidget(pCombo);
    QObject::connect(pCombo, QOverload<int>::of(&QComboBox::activated),
        [this](int nIndex) { VclGuard([&] { Choose(nIndex); }); });
    m_items.OnChange = [this] { ItemsChanged(); };
}

TComboBox::~TComboBox()
{
    m_items.OnChange = nullptr;
}

void TComboBox::SetItemIndex(int nIndex)
{
    m_nItemIndex = nIndex >= 0 && nIndex < m_items.Count() ? nIndex : -1;
    if (auto* pCombo = static_cast<QComboBox*>(Widget())) {
        const QSignalBlocker block(pCombo);
        pCombo->setCurrentIndex(m_nItemIndex);
    }
}

AnsiString TComboBox::Text() const
{
    return m_nItemIndex >= 0 && m_nItemIndex < m_items.Count() ? m_items[m_nItemIndex] : AnsiString();
}

void TComboBox::SetText(const AnsiString& sText)
{
    SetItemIndex(sText.IsEmpty() ? -1 : m_items.IndexOf(sText));
}

void TComboBox::SetSorted(bool bSorted)
{
    m_items.Sorted = bSorted;
    if (bSorted)
        m_items.Sort();
}

bool TComboBox::DroppedDown() const
{
    auto* pCombo = static_cast<QComboBox*>(Widget());
    return pCombo && pCombo->view() && pCombo->view()->isVisible();
}

void TComboBox::Choose(int nIndex)
{
    SetItemIndex(nIndex);
    if (OnChange) {
        const TNotifyEvent call = OnChange; // the handler may replace itself
        call(this);
    }
}

void TComboBox::ItemsChanged()
{
    // The chosen index stays while it is inside the list.
    if (m_nItemIndex >= m_items.Count())
        m_nItemIndex = -1;
    auto* pCombo = static_cast<QComboBox*>(Widget());
    if (pCombo == nullptr)
        return;
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    QStringList lItems;
    lItems.reserve(m_items.Count());
    for (int i = 0; i < m_items.Count(); ++i)
        lItems.append(VclToQt(m_items[i]));
    pCombo->addItems(lItems);
    pCombo->setCurrentIndex(m_nItemIndex);
}
